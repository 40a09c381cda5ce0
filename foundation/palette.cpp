// The colour palette TColorArray: fills, reshaping, search and the text file.
#include "foundation/palette.h"

#include "foundation/colors.h"
#include "foundation/errors.h"
#include "foundation/intoverflow.h"
#include "foundation/numtotext.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace {

const std::vector<TColor> DefaultKeyColors = {0x00400020, 0x00800060, 0x00EF1200, 0x00F56E00,
                                              0x00FFF400, 0x0000FF18, 0x0000F6FF, 0x0000C1FF,
                                              0x000013FF, 0x0000008D, 0x00000040};

bool IsBlankByte(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next word (after blanks, tabs and line ends) as a 32-bit decimal integer; the character
// behind it stays unread. False when the device ends first or the word is no such integer.
bool ReadFreeInteger(QIODevice &dev, int &value) {
  char c = 0;
  do {
    if (!dev.getChar(&c)) return false;
  } while (IsBlankByte(c));
  // The first character that is not blank has already been taken from the device, so the word
  // starts with it.
  QByteArray bytes(1, c);
  while (dev.getChar(&c)) {
    if (IsBlankByte(c)) {
      // Put back because it may be the line end that SkipRestOfLine looks for; if it were lost,
      // the first colour line would be skipped.
      dev.ungetChar(c);
      break;
    }
    bytes += c;
  }
  const QString word = QString::fromLatin1(bytes);
  // The check covers the form of the word; a number too large for an int shows up as the exception
  // below.
  if (!IsValidInteger(word)) return false;
  try {
    int pos = 1;
    value = ScanIntAt(word, pos);
  } catch (const EIntOverflow &) {
    return false;
  }
  return true;
}

void SkipRestOfLine(QIODevice &dev) {
  char c = 0;
  while (dev.getChar(&c) && c != '\n') {
  }
}

}  // namespace

TColorArray::TColorArray(QObject *owner) : QObject(owner) {
  // Size, fill and backup in this order, so that Restore has the default colours to return to.
  ResizeArrays(1000, MsgNotEnoughMemory);
  FillByInterpolation(0, DefaultKeyColors);
  Backup();
}

// Keeps the colours and their backup at the same length, with new entries set to 0. FNColors
// changes only after both have been resized; if memory runs out, both go back to the old length
// before the error is raised.
void TColorArray::ResizeArrays(int size, const QString &msg) {
  try {
    FColArray.resize(size_t(size), 0);
    FColArrayBak.resize(size_t(size), 0);
  } catch (const std::bad_alloc &) {
    FColArray.resize(size_t(FNColors));
    FColArrayBak.resize(size_t(FNColors));
    RaiseComponentError<EQKTColArrayError>(this, msg);
  }
  FNColors = size;
}

void TColorArray::Changed() {
  if (OnChange) OnChange(this);
}

void TColorArray::Assign(const TColorArray &Source) {
  // Takes over the backup too, so a later Restore returns to the source's saved colours. OnChange
  // is not called.
  FNColors = Source.FNColors;
  FColArray = Source.FColArray;
  FColArrayBak = Source.FColArrayBak;
}

bool TColorArray::IsEqual(const TColorArray *OtherColorArray) const {
  // Only the current colours count, not the backup; a null pointer is unequal.
  return OtherColorArray && OtherColorArray->FColArray == FColArray;
}

void TColorArray::SetSize(int value) {
  if (value < 1 || value == FNColors) return;
  ResizeArrays(value, QStringLiteral("not enough memory"));
  Changed();
}

TColor TColorArray::ColorElem(int ix) const {
  // Reading outside 1..FNColors gives the nearest end, whereas SetColorElem ignores such an index.
  return FColArray[size_t(std::clamp(ix, 1, FNColors) - 1)];
}

void TColorArray::SetColorElem(int ix, TColor Value) {
  if (ix < 1 || ix > FNColors) return;
  FColArray[size_t(ix - 1)] = Value;
  Changed();
}

void TColorArray::Fill(TColor Color) {
  std::fill(FColArray.begin(), FColArray.end(), Color);
  Changed();
}

void TColorArray::FillByInterpolation(int DiscreteLevels, const std::vector<TColor> &Colors) {
  if (Colors.size() < 2) return;
  const int K = int(Colors.size()) - 1;
  const double N = FNColors, L = DiscreteLevels;
  for (int i = 1; i <= FNColors; ++i) {
    // Rounding is to nearest with halves to even (std::nearbyint in the default mode).
    const double a = L <= 0 ? i : std::nearbyint(std::nearbyint(i / N * L) * (N / L));
    // Using a - 1 keeps the last entry in the last segment, with f = 1, so Colors[idx + 1] always
    // exists.
    const int idx = std::clamp(int(std::trunc(K * (a - 1) / N)), 0, K - 1);
    const double f = K * a / N - idx;
    FColArray[size_t(i - 1)] = InterpolateColor(Colors[size_t(idx)], Colors[size_t(idx + 1)], f);
  }
  Changed();
}

void TColorArray::LogTransform(double Gamma) {
  // Gamma is limited to 0..1, and NaN counts as 0. At 0 the formula gives j = i and the palette
  // stays as it is.
  const double g = Gamma > 0 ? std::min(Gamma, 1.0) : 0.0;
  // A single entry would divide by log(1), which is 0.
  if (FNColors > 1) {
    const double N = FNColors;
    // j >= i throughout, so each entry is read before it is overwritten.
    for (int i = 1; i <= FNColors; ++i) {
      // With g = 1 and 1000 entries, entry 10 takes the old entry 334, as log(10) / log(1000) is a
      // third. The last i gives 1001, which is cut to 1000 below.
      const int j = int(std::nearbyint(std::log(i) * g * N / std::log(N) + (1 - g) * (i - 1))) + 1;
      FColArray[size_t(i - 1)] = FColArray[size_t(std::min(j, FNColors) - 1)];
    }
  }
  Changed();
}

void TColorArray::MirrorColors() {
  std::reverse(FColArray.begin(), FColArray.end());
  Changed();
}

void TColorArray::InvertColors() {
  std::transform(FColArray.begin(), FColArray.end(), FColArray.begin(), InvertColor);
  Changed();
}

void TColorArray::ReverseRGB() {
  std::transform(FColArray.begin(), FColArray.end(), FColArray.begin(), ReverseRGBColor);
  Changed();
}

void TColorArray::Backup() {
  FColArrayBak = FColArray;
}

void TColorArray::Restore() {
  // The lengths agree even after a resize, because ResizeArrays treats both arrays alike.
  FColArray = FColArrayBak;
  Changed();
}

int TColorArray::ColorToIndex(TColor cl, double &distance) const {
  // The search starts at distance 1 and index 1, which is also the answer when no entry is nearer
  // than that. Of equally near entries the lowest index wins.
  distance = 1;
  int best = 1;
  for (int i = 1; i <= FNColors; ++i) {
    const double d = ColorDistance(cl, FColArray[size_t(i - 1)]);
    if (d < distance) {
      distance = d;
      best = i;
    }
  }
  return best;
}

void TColorArray::CopyFrom(const TColorArray *ColArraySource, int SourceElemLo, int SourceElemHi,
                           int DestElem) {
  if (!ColArraySource) return;
  // DestElem belongs to the first entry after clamping: a source range of -3..5 with DestElem 1
  // fills entries 1 to 5.
  int lo = std::clamp(SourceElemLo, 1, ColArraySource->FNColors);
  int hi = std::clamp(SourceElemHi, 1, ColArraySource->FNColors);
  if (lo > hi) std::swap(lo, hi);
  // A copy of the range first, so that copying within one palette does not smear.
  const std::vector<TColor> part(ColArraySource->FColArray.begin() + (lo - 1),
                                 ColArraySource->FColArray.begin() + hi);
  for (int k = lo; k <= hi; ++k) {
    // Computed in 64 bits because DestElem may lie close to the int limit. Entries that land
    // outside this palette are dropped.
    const int64_t dest = int64_t(DestElem) + (k - lo);
    if (dest >= 1 && dest <= FNColors) FColArray[size_t(dest - 1)] = part[size_t(k - lo)];
  }
  Changed();
}

bool TColorArray::WriteToOpenTextFile(QIODevice &TxtFile, int FirstElem, int LastElem) const {
  if (FirstElem > LastElem) std::swap(FirstElem, LastElem);
  FirstElem = std::max(FirstElem, 1);
  LastElem = std::min(LastElem, FNColors);
  // The first line holds the limited range, not the one asked for, so it agrees with the number of
  // colour lines that follow.
  bool ok = WriteLnToStream(
      TxtFile, QString::number(FirstElem) + QLatin1Char(' ') + QString::number(LastElem));
  for (int i = FirstElem; i <= LastElem && ok; ++i)
    ok = WriteLnToStream(TxtFile, Hex(int(FColArray[size_t(i - 1)]), 8));
  return ok;
}

bool TColorArray::StoreOnFile(int FirstElem, int LastElem, const QString &FileName) const {
  // The target file is replaced only by commit, so a failed write leaves an existing file as it
  // was.
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!WriteToOpenTextFile(file, FirstElem, LastElem)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool TColorArray::ReadFromOpenTextFile(QIODevice &TxtFile, bool AdjustSize) {
  // Remembered so that a failure can be reported relative to where the palette text begins.
  const qint64 start = TxtFile.pos();
  const auto fail = [&](const QString &reason) {
    FReadFailure = DeviceReadFailureAt(TxtFile, start, reason, false);
    return false;
  };
  FReadFailure.Clear();
  int lo = 0, hi = 0;
  if (!ReadFreeInteger(TxtFile, lo) || !ReadFreeInteger(TxtFile, hi))
    return fail(QStringLiteral("expected the first and the last entry as two whole numbers"));
  // Checked before SetSize, so an excessive number in the file never leads to an allocation.
  if (AdjustSize && hi > MaxFileColors)
    return fail(QStringLiteral("the last entry is %1, more than the %2 a palette may have")
                    .arg(hi)
                    .arg(MaxFileColors));
  SkipRestOfLine(TxtFile);
  // SetSize ignores values below 1, so the palette then keeps its size.
  if (AdjustSize) SetSize(hi);
  const bool fits = FNColors >= hi;
  // Records the failure without returning: the colours stay untouched, but Changed is still called
  // below.
  if (!fits) fail(QStringLiteral("the last entry is %1, the palette has %2").arg(hi).arg(FNColors));
  if (fits) {
    bool atEnd = false;
    for (int64_t ix = lo; ix <= hi; ++ix) {
      if (atEnd) {
        // The missing lines read as empty: black for the entries still inside the palette.
        ix = std::max<int64_t>(ix, 1);
        if (ix > std::min(hi, FNColors)) break;
        SetColorElem(int(ix), 0);
        continue;
      }
      const QString line = ReadLineFromStream(TxtFile, atEnd, 0);
      int pos = 1;
      const TColor value = TColor(ScanHexAt(line, pos));
      // A line for an entry outside the palette is read and dropped, which keeps the following
      // lines matched to their entries.
      if (ix >= 1 && ix <= FNColors) SetColorElem(int(ix), value);
    }
  }
  Changed();
  return fits;
}

bool TColorArray::LoadFromFile(const QString &FileName, bool AdjustSize) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly)) {
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return false;
  }
  return ReadFromOpenTextFile(file, AdjustSize);
}
