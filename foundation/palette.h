// TColorArray: a numbered palette of colours with a backup copy, filled by interpolation between
// key colours, reshaped, searched for the nearest colour and stored as a small text file.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/readfailure.h"

#include <QObject>
#include <QString>

#include <vector>

class QIODevice;

// Entries 1..Size (Size >= 1). A new palette has 1000 entries running from dark violet through
// blue, cyan, green, yellow and red to dark red, and a backup of them.
// Text file: the line "FirstElem LastElem", then one line per entry with eight upper-case hex
// digits; 8-bit text, CR LF line ends.
class TColorArray : public QObject {
 public:
  // Raises EQKTColArrayError "not enough memory on heap" when the storage cannot be had.
  explicit TColorArray(QObject *owner = nullptr);

  TNotifyEvent OnChange;
  void Changed();

  // Copies the size, the entries and the backup; neither OnChange nor an event.
  void Assign(const TColorArray &Source);
  void AssignTo(TColorArray &Dest) const { Dest.Assign(*this); }
  // Same size and entries (the backups are not compared); false for nullptr.
  bool IsEqual(const TColorArray *OtherColorArray) const;

  int Size() const { return FNColors; }
  // Values below 1 and the current size are ignored; otherwise both arrays are resized, new
  // entries black, and OnChange fires. Raises EQKTColArrayError "not enough memory".
  void SetSize(int value);

  // ix is clamped into 1..Size.
  TColor ColorElem(int ix) const;
  // Stores and fires for 1 <= ix <= Size; other indices are ignored without an event.
  void SetColorElem(int ix, TColor Value);

  void Fill(TColor Color);
  // Interpolates between the key colours (in order) over the whole palette, snapped to
  // DiscreteLevels steps when that is above 0. Fewer than two key colours change nothing.
  void FillByInterpolation(int DiscreteLevels, const std::vector<TColor> &Colors);
  // Spreads the low end logarithmically; Gamma is clamped to 0..1 (0 keeps the entries). A
  // palette of one entry stays as it is. Fires OnChange in every case.
  void LogTransform(double Gamma);
  void MirrorColors();
  void InvertColors();
  void ReverseRGB();
  // Backup fires no event, Restore does.
  void Backup();
  void Restore();

  // The first entry strictly nearest to cl by ColorDistance and that distance; 1 and distance 1
  // when no entry is nearer than 1.
  int ColorToIndex(TColor cl, double &distance) const;

  // Copies source entries SourceElemLo..SourceElemHi (clamped into the source, put in order) to
  // DestElem onwards, skipping targets outside 1..Size; fires once. Nothing for nullptr.
  void CopyFrom(const TColorArray *ColArraySource, int SourceElemLo, int SourceElemHi,
                int DestElem);

  // Writes entries FirstElem..LastElem (put in order, clamped into 1..Size) in the text layout
  // at the device's position; false when a write fails.
  bool WriteToOpenTextFile(QIODevice &TxtFile, int FirstElem, int LastElem) const;
  // The file is replaced only when it was written completely.
  bool StoreOnFile(int FirstElem, int LastElem, const QString &FileName) const;

  // Reads the text layout from the device's position. False, without any change or event, when
  // the two header numbers cannot be read or AdjustSize would grow the palette beyond
  // MaxFileColors. With AdjustSize the palette first takes LastElem entries. False when LastElem
  // exceeds Size (no entry is read); otherwise the listed entries are stored, lines missing at
  // the end giving black. OnChange fires after the entries in both cases.
  bool ReadFromOpenTextFile(QIODevice &TxtFile, bool AdjustSize);
  bool LoadFromFile(const QString &FileName, bool AdjustSize);
  // Why the last read gave false (the first line of the layout holds the numbers it names);
  // empty after a true.
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // The largest size a file may give the palette.
  static constexpr int MaxFileColors = 1 << 20;

 private:
  void ResizeArrays(int size, const QString &msg);

  int FNColors = 0;
  std::vector<TColor> FColArray;
  std::vector<TColor> FColArrayBak;
  TReadFailure FReadFailure;
};
