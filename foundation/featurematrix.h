// TFeatureMatrix, a table of objects by features in which every feature has a declared kind and
// descriptive properties (TFeatMatProps) and every value is held as text, and its text file.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/readfailure.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TTextFile;

// Ordinals are stored by scripts: never reorder.
enum TFeatKind : int { fkUndefined = 0, fkInteger = 1, fkDouble = 2, fkString = 3, fkTriState = 4 };

// "undefined", "integer", "double", "string", "tristate".
extern const std::array<QString, 5> FeatKindNames;
// "fkUndefined" ... "fkTriState", the kind names of the text file.
extern const std::array<QString, 5> FeatKindIdents;

// The properties of one feature.
class TFeatMatProps : public QObject {
  Q_OBJECT

 public:
  // In the cleared state.
  explicit TFeatMatProps(QObject *owner = nullptr);

  // FeatNum 0, FeatName "undefined", fkUndefined, empty comment and presets, not sorted, no
  // GUI element.
  void Clear();
  // All seven properties from another TFeatMatProps; else std::invalid_argument.
  void Assign(const QObject *Source);

  int FeatNum() const { return FFeatNum; }
  void SetFeatNum(int v) { FFeatNum = v; }
  QString FeatName() const { return FFeatName; }
  void SetFeatName(const QString &v) { FFeatName = v; }
  TFeatKind FeatKind() const { return FFeatKind; }
  void SetFeatKind(TFeatKind v) { FFeatKind = v; }
  QString Comment() const { return FComment; }
  void SetComment(const QString &v) { FComment = v; }
  QString PresetValues() const { return FPresetValues; }
  void SetPresetValues(const QString &v) { FPresetValues = v; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool v) { FSorted = v; }
  // A reference for the user interface; never stored in files.
  void *GUIElem() const { return FGUIElem; }
  void SetGUIElem(void *v) { FGUIElem = v; }

 private:
  int FFeatNum = 0;
  QString FFeatName;
  TFeatKind FFeatKind = fkUndefined;
  QString FComment;
  QString FPresetValues;
  bool FSorted = false;
  void *FGUIElem = nullptr;
};

// The result codes of TFeatureMatrix::LoadFromOpenFile and of TFeatureMatrix::Load.
enum TFeatMatReadResult : int { fmrOK = 0, fmrNothingFound = -1, fmrBadContent = -2 };
enum TFeatMatLoadResult : int {
  fmlOK = 0,
  fmlNoFile = -1,
  fmlNothingFound = -2,
  fmlBadContent = -3  // also a file that cannot be opened
};

// Features and objects count from 1. Reads outside the matrix give empty values, writes there do
// nothing; a value that does not fit its feature's kind raises EQKTDStructError in the component
// form, changing nothing. Every change fires OnChange unless a comment says otherwise.
class TFeatureMatrix : public QObject {
  Q_OBJECT

 public:
  explicit TFeatureMatrix(QObject *owner = nullptr);
  ~TFeatureMatrix() override;

  TNotifyEvent OnChange;

  int NFeatures() const { return FNFeats; }
  // Features beyond Value lose their properties; new ones are cleared and empty. Negative values
  // are ignored.
  void SetNFeatures(int Value);
  int NObjects() const { return FNObjs; }
  void SetNObjects(int Value);
  // Objects first, then features; false for negative counts or when memory runs out.
  bool Resize(int NFeats, int NObjs);
  void Clear();
  // Every value := the default of its kind ("0" for numbers, else empty).
  void ResetToDefault();
  void Changed();

  // The matrix's own properties object (not to be freed by the caller); outside 1..NFeatures a
  // scratch object of the matrix in the cleared state, which changes nothing when written.
  TFeatMatProps *FeatProps(int fix) { return GetFeatProps(fix); }
  TFeatMatProps *GetFeatProps(int fix);
  // The matrix takes FeatMatProps itself over and frees the object it replaces (pointers to that
  // one are void from then on). Ignored for nullptr and for an object the matrix holds already.
  void SetFeatProps(int fix, TFeatMatProps *FeatMatProps);
  // (0, 0) means all features; values are not touched; no event.
  void SetFeatType(int IxFrom, int IxTo, TFeatKind FeatKind);
  void RenumberFeatures(int IxFrom, int IxTo, int FirstNum, int Delta);
  // Names from a template with the placeholders <%Dw%> running number, <%Iw%> feature index,
  // <%Hw%> hexadecimal running number, <%Tformat%> date and time. 0 done, -1 bad range, -2 a
  // template error (features before it keep their new names); no event.
  int GenerateFeatNames(const QString &Template, int IxFrom, int IxTo, int FirstNum, int Delta);
  // The first match, names compared with A-Z folded; -1 when none.
  int FindFeatName(const QString &Name) const;
  int FindFeatNum(int Num) const;

  QString FeatVal(int fix, int obj) const { return GetFeatValStr(fix, obj); }
  void SetFeatVal(int fix, int obj, const QString &v) { SetFeatValStr(fix, obj, v); }
  QString GetFeatValStr(int fix, int obj) const;
  void SetFeatValStr(int fix, int obj, const QString &FeatVal);
  // A value outside 32 bits raises EConvertError.
  int64_t GetFeatValInt(int fix, int obj) const;
  void SetFeatValint(int fix, int obj, int64_t FeatVal);
  // A text that begins with a number but is not one raises EConvertError.
  double GetFeatValDouble(int fix, int obj) const;
  void SetFeatValDouble(int fix, int obj, double FeatVal);
  TTriState GetFeatValTriState(int fix, int obj) const;
  void SetFeatValTriState(int fix, int obj, TTriState FeatVal);
  int64_t FeatValAsInt(int fix, int obj) const { return GetFeatValInt(fix, obj); }
  double FeatValAsDouble(int fix, int obj) const { return GetFeatValDouble(fix, obj); }
  TTriState FeatValAsTriState(int fix, int obj) const { return GetFeatValTriState(fix, obj); }

  // Every object of feature fix; false (no error) outside 1..NFeatures.
  bool Fill(int fix, const QString &FeatVal);
  bool Fill(int fix, int64_t FeatVal);
  bool Fill(int fix, int FeatVal) { return Fill(fix, int64_t(FeatVal)); }
  bool Fill(int fix, double FeatVal);
  bool Fill(int fix, TTriState FeatVal);

  void InsertObject(int obj);
  void RemoveObject(int obj);
  // feat may be NFeatures + 1, which appends.
  void InsertFeature(int feat);
  void RemoveFeature(int feat);
  void ClearObject(int obj);
  void ClearFeature(int feat);
  void CopyObject(int Source, int Target);

  // The featdef, featvals and featend blocks; false when a write fails.
  bool SaveToOpenFile(QIODevice &OutFile) const;
  // Through a temporary file: a failed save leaves an existing file as it was.
  bool Save(const QString &FName) const;
  // Clears and reads: fmrOK, fmrNothingFound no featdef or featvals line, fmrBadContent a
  // reading error. The value block's feature count wins over the definitions' (missing features
  // come cleared).
  int LoadFromOpenFile(TTextFile &InFile);
  // A TFeatMatLoadResult: LoadFromOpenFile's code less one.
  int Load(const QString &FName);
  // Where the last read failed and why; empty after a success.
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // Properties, values and the OnChange handler of another TFeatureMatrix; else
  // std::invalid_argument.
  void Assign(const QObject *Source);
  void AssignTo(QObject *Dest) const;

 private:
  bool ValidFeat(int fix) const { return fix >= 1 && fix <= FNFeats; }
  bool ValidCell(int fix, int obj) const { return ValidFeat(fix) && obj >= 1 && obj <= FNObjs; }
  TFeatKind Kind(int fix) const { return FFeatProps[size_t(fix - 1)]->FeatKind(); }
  QString &Cell(int fix, int obj) { return FFeatVals[size_t(fix - 1)][size_t(obj - 1)]; }
  const QString &Cell(int fix, int obj) const {
    return FFeatVals[size_t(fix - 1)][size_t(obj - 1)];
  }
  QString DefaultOf(int fix) const;
  [[noreturn]] void Raise(const QString &msg) const;
  void CheckText(int fix, const QString &v, bool allowEmptyNumber) const;
  bool FillText(int fix, const QString &v);
  bool ValidRange(int &IxFrom, int &IxTo) const;
  void ResizeFeatures(int Value);
  void ResizeObjects(int Value);
  int ReadBlocks(TTextFile &InFile);
  bool ReadFeatDef(TTextFile &InFile, int h);
  bool ReadFeatVals(TTextFile &InFile, int nf, int no);
  bool FailAt(const TTextFile &InFile, qint64 at, const QString &reason);
  // Owned through the pointers; the matrix is their QObject parent as well.
  std::unique_ptr<TFeatMatProps> NewProps();
  bool HoldsProps(const TFeatMatProps *Props) const;

  int FNFeats = 0;
  int FNObjs = 0;
  std::vector<std::unique_ptr<TFeatMatProps>> FFeatProps;
  std::vector<std::vector<QString>> FFeatVals;
  std::unique_ptr<TFeatMatProps> FScratch;
  TReadFailure FReadFailure;
};
