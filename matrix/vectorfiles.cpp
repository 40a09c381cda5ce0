// TVector as an ASC file, a list file, a plain list of numbers and a stream block of reals.
#include "matrix/vector.h"

#include "foundation/declaredsize.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/matrixbinfile.h"
#include "foundation/textfile.h"
#include "foundation/textwriter.h"
#include "matrix/fileparts.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace {

// The value of a list file line in the width and form Precision selects.
QString ListValue(double v, int Precision) {
  // Values below -2 count as 2 and those above 20 as 20, while -1 and -2 pass through to pick the
  // two forms below.
  const int p = Precision < -2 ? 2 : std::min(Precision, 20);
  if (p == -1) return strff(v, 13, -1);
  if (p == -2) return strff(v, 26, -1);
  if (std::fabs(v) > 0x1p119) return strff(v, 10, -1);
  return strff(v, 1, p);
}

// As for the matrices (fileparts.h): false when the source cannot vouch for n cells.
bool ResizeFromFile(TVector &v, int64_t n, int64_t sourceBytes) {
  // Checked before Resize, so that a large count declared by a short source is refused without
  // asking for its storage.
  if (!TDeclaredStorage().Arrays({std::max<int64_t>(n, 0)}, 8).FitsSource(sourceBytes))
    return false;
  try {
    v.Resize(int(n));
  } catch (const EQKTError &) {
    return false;
  }
  return true;
}

// Only 0 to 9 count, so a blank line or a word such as nan adds nothing to the line count in
// LoadFromFile.
bool HasDigit(const QString &line) {
  return std::any_of(line.begin(), line.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

int TVector::ExportAsASC(const QString &FName, int Precision, const QString &Comment) const {
  const bool saved = SaveTextFile(FName, [&](TTextWriter &out) {
    WriteASCHeader(out, Comment,
                   QStringLiteral("Exported by QKT TVector component: ") + FileNameOfPath(FName), 1,
                   NrOfElem());
    for (int i = 0; i < NrOfElem(); ++i)
      out.WriteLn(strffKeepingDigits(Values()[i], 12, Precision));
  });
  return saved ? 0 : -1;
}

int TVector::ImportASC(const QString &FName, QString &Comment) {
  FReadFailure.Clear();
  TASCLayout layout;
  TTextFile F;
  const int opened = OpenASCFile(FName, Comment, layout, F, FReadFailure);
  if (opened != ascOK) return opened;
  // Refused before the resize, so the vector keeps its size and values.
  if (layout.NFeat > 1) {
    FReadFailure = TextReadFailure(
        2, 1, QStringLiteral("the header says %1 columns, a vector file has 1").arg(layout.NFeat));
    return ascNotOneColumn;
  }
  if (!ResizeFromFile(*this, layout.NObj, FileLength(FName))) {
    FReadFailure = ASCSizeFailure(layout);
    return ascBadRowCount;
  }
  int lastRow = 0;
  const int result = ReadASCBody(
      F, layout, lastRow, [this](int, int r, double v) { SetVal(r, v); }, FReadFailure);
  // A failed read cuts the vector to lastRow: with 10 rows declared and lastRow 4 it ends with 4
  // elements. With lastRow 0 it keeps all 10, since Resize refuses counts below 1.
  if (result != ascOK && lastRow < layout.NObj) Resize(lastRow);
  return result;
}

bool TVector::StoreOnFile(int FirstElem, int LastElem, int Precision,
                          const QString &FileName) const {
  if (LastElem < FirstElem) std::swap(FirstElem, LastElem);
  // Bounds 9 and 3 on five elements end as 3..5, so the first line reads "3 5" and three values
  // follow. The element numbers are kept, which lets LoadFromFile store the values at the same
  // places.
  MakeValidElemRange(FirstElem, LastElem);
  return SaveTextFile(FileName, [&](TTextWriter &out) {
    out.WriteLn(QStringLiteral("%1 %2").arg(FirstElem).arg(LastElem));
    for (int i = FirstElem; i <= LastElem; ++i) out.WriteLn(ListValue(GetVal(i), Precision));
  });
}

bool TVector::LoadFromFile(const QString &FileName, bool AdjustVectorSize) {
  TTextFile F;
  if (!F.Open(FileName)) return false;
  int lo = 0, hi = 0;
  if (!ReadTextInt(F, lo) || !ReadTextInt(F, hi)) return false;
  if (!CountFitsFile(std::max<int64_t>(int64_t(hi) - lo + 1, 0), FileLength(FileName)))
    return false;
  // Sized to hi and not to the count: a file headed "3 5" needs five elements, of which 1 and 2
  // are not read from it.
  if (AdjustVectorSize && !ResizeFromFile(*this, hi, FileLength(FileName))) return false;
  const bool result = NrOfElem() >= hi;
  if (result) {
    for (int64_t i = lo; i <= hi; ++i) {
      double v = 0;
      if (ReadTextReal(F, v)) SetVal(int(i), v);
    }
  }
  Changed();
  return result;
}

bool TVector::LoadFromFile(const QString &FileName, bool AdjustVectorSize, bool AutoDetect) {
  if (!AutoDetect) return LoadFromFile(FileName, AdjustVectorSize);
  TTextFile F;
  if (!F.Open(FileName)) return false;
  int64_t count = 0;
  // Lines are counted, not numbers, so a line "1 2" adds one element. The loop after the reset
  // then asks for one number per element.
  while (!F.Eof())
    if (HasDigit(F.ReadLine())) ++count;
  if (AdjustVectorSize && count > 0 && !ResizeFromFile(*this, count, FileLength(FileName)))
    return false;
  F.Reset();
  for (int i = 1; i <= NrOfElem(); ++i) {
    double v = 0;
    if (ReadTextReal(F, v)) SetVal(i, v);
  }
  Changed();
  return true;
}

bool TVector::SaveToStream(QBuffer *&OutStream, int LowElem, int HighElem, TRealWidth Width) const {
  // A new buffer has no parent and is handed back through the reference, so the caller has to
  // delete it.
  if (!OutStream) {
    OutStream = new QBuffer;
    OutStream->open(QIODevice::ReadWrite);
  }
  // The cast selects the QIODevice overload; passing the QBuffer pointer itself would call this
  // method again without end.
  return SaveToStream(static_cast<QIODevice *>(OutStream), LowElem, HighElem, Width);
}

bool TVector::SaveToStream(QIODevice *OutStream, int LowElem, int HighElem,
                           TRealWidth Width) const {
  if (!OutStream) return false;
  MakeValidElemRange(LowElem, HighElem);
  QByteArray bytes;
  // The bounds go out as reals of the same width as the data: elements 2..4 make five reals, 2, 4
  // and the three values.
  const double bounds[2] = {double(LowElem), double(HighElem)};
  AppendReals(bytes, bounds, 2, Width);
  AppendReals(bytes, Values() + (LowElem - 1), HighElem - LowElem + 1, Width);
  return OutStream->write(bytes) == bytes.size();
}

bool TVector::LoadFromStream(QIODevice *InStream, bool AdjustVectorSize, TRealWidth Width) {
  if (!InStream) return false;
  int lo = 0, hi = 0;
  if (!ReadStreamBound(*InStream, Width, lo) || !ReadStreamBound(*InStream, Width, hi))
    return false;
  const int64_t count = std::max<int64_t>(int64_t(hi) - lo + 1, 0);
  if (!StreamHolds(*InStream, count, Width)) return false;
  if (AdjustVectorSize && !ResizeFromFile(*this, hi, BytesLeft(*InStream))) return false;
  bool result = NrOfElem() >= hi;
  if (result) {
    TDoubleArray values;
    // After a short read whatever arrived in values is still stored, from element lo on, though
    // the result is false.
    if (ReadReals(*InStream, values, count, Width) < count) result = false;
    for (size_t k = 0; k < values.size(); ++k) SetVal(int(lo + int64_t(k)), values[k]);
  }
  Changed();
  return result;
}
