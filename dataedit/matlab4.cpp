// Level-4 MAT files. A header is taken in the byte order in which its type code reads as a
// level-4 code; every count is checked against the file before anything is allocated.
#include "dataedit/matlab4.h"

#include "dataedit/matvalues.h"
#include "foundation/readfailure.h"
#include "foundation/stringutils.h"

#include <QFile>

namespace {

// Five 32-bit words: type code, rows, columns, imaginary flag and name length. The name follows
// directly.
constexpr int HeaderSize = 20;

struct THeaderWords {
  int32_t type, mrows, ncols, imagf, namlen;
};

void SetFailure(TReadFailure *failure, int64_t at, const QString &reason) {
  if (failure) *failure = BinaryReadFailure(at, reason);
}

bool ValidTypeCode(int32_t type) {
  if (type < 0 || type > 4052) return false;
  // The decimal digits are checked one by one: thousands for the number format, hundreds 0, tens
  // for the data format, units for the matrix type. 1052 thus reads as big-endian, UInt8, sparse.
  return (type % 1000) / 100 == 0 && (type % 100) / 10 <= 5 && type % 10 <= 2;
}

THeaderWords WordsOf(const char *p, bool swap) {
  return {MatNumber<int32_t>(p, swap), MatNumber<int32_t>(p + 4, swap),
          MatNumber<int32_t>(p + 8, swap), MatNumber<int32_t>(p + 12, swap),
          MatNumber<int32_t>(p + 16, swap)};
}

TMatNumKind KindOf(TMatlab4DatFormat format) {
  // Indexed by the precision digit, so the order has to follow TMatlab4DatFormat. ValidTypeCode
  // keeps the digit of a file within 0 to 5.
  static constexpr TMatNumKind kinds[] = {mnkDouble, mnkSingle, mnkInt32,
                                          mnkInt16,  mnkUInt16, mnkUInt8};
  return kinds[format];
}

// The header's words and byte order; ml4BadHeader when the type code reads in neither order,
// ml4Damaged when it names VAX or Cray numbers or contradicts the order it reads in.
int DecodeHeader(const char *p, THeaderWords &words, QString &reason) {
  THeaderWords little = WordsOf(p, false), big = WordsOf(p, true);
  // Little-endian wins when both orders read, as with type code 0. A 1000 stored big-endian is
  // negative when read little-endian, so the swapped words are taken.
  const bool swap = !ValidTypeCode(little.type);
  words = swap ? big : little;
  if (!ValidTypeCode(words.type)) {
    reason = QStringLiteral("the type code %1 is not one of a level-4 matrix").arg(little.type);
    return ml4BadHeader;
  }
  const int machine = words.type / 1000;
  if (machine >= mtl4nfVAXDFloat) {
    reason = QStringLiteral("VAX and Cray numbers are not read");
    return ml4Damaged;
  }
  // The thousands digit must agree with the order found by trial: a 1000 stored little-endian
  // reads without swapping, yet names big-endian, and is refused.
  if ((machine == mtl4nfBigEndian) != swap) {
    reason = QStringLiteral("the type code %1 contradicts the byte order it is stored in")
                 .arg(words.type);
    return ml4Damaged;
  }
  return ml4OK;
}

// The bytes of the real part, or -1 when the counts are negative or overflow.
int64_t RealPartBytes(const THeaderWords &w) {
  if (w.mrows < 0 || w.ncols < 0) return -1;
  const int size = ML4ElementSize(TMatlab4DatFormat((w.type % 100) / 10));
  int64_t bytes = 0;
  // The product of two 32-bit counts fits 64 bits; only the multiplication by the element size can
  // overflow.
  if (__builtin_mul_overflow(int64_t(w.mrows) * int64_t(w.ncols), int64_t(size), &bytes)) return -1;
  return bytes;
}

int CheckedHeader(QFile &IFile, int64_t Offset, TMatlab4MatrixInfo &info, QString &reason) {
  const int64_t fileSize = IFile.size();
  char p[HeaderSize];
  // Comparing with fileSize - HeaderSize also refuses files shorter than a header, as the
  // difference is then negative, and avoids adding to a huge Offset.
  if (Offset < 0 || Offset > fileSize - HeaderSize || !IFile.seek(Offset) ||
      IFile.read(p, HeaderSize) != HeaderSize) {
    reason = QStringLiteral("the matrix header ends early");
    return ml4Damaged;
  }
  THeaderWords w;
  if (const int code = DecodeHeader(p, w, reason)) return code;
  const int64_t real = RealPartBytes(w);
  // The name length counts a terminating zero, so even an unnamed matrix needs 1.
  if (real < 0 || w.namlen < 1) {
    reason = QStringLiteral("bad counts: %1 rows, %2 columns, name of %3 bytes")
                 .arg(w.mrows)
                 .arg(w.ncols)
                 .arg(w.namlen);
    return ml4Damaged;
  }
  const int64_t left = fileSize - Offset - HeaderSize - w.namlen;
  // The imaginary part is as long as the real one. Subtracting instead of doubling cannot
  // overflow: with 100 bytes left, a real part of 60 fails because 60 > 40.
  if (left < 0 || real > left || (w.imagf == 1 && real > left - real)) {
    reason = QStringLiteral("the matrix reaches beyond the end of the file");
    return ml4Damaged;
  }
  const QByteArray name = IFile.read(w.namlen);
  if (name.size() != w.namlen || !IFile.seek(Offset + HeaderSize)) {
    reason = QStringLiteral("the name cannot be read");
    return ml4Damaged;
  }
  info.NumericFormat = TMatlab4NumFormat(w.type / 1000);
  info.DataFormat = TMatlab4DatFormat((w.type % 100) / 10);
  info.MatrixType = TMatlab4MatrixType(w.type % 10);
  info.Offset = Offset;
  info.NrOfRows = w.mrows;
  info.NrOfColumns = w.ncols;
  info.Imaginary = w.imagf == 1;
  info.NameLength = w.namlen;
  info.DataSize = w.namlen + real;
  info.MatrixName = QString::fromLatin1(name.left(w.namlen - 1));
  return ml4OK;
}

}  // namespace

int ML4ElementSize(TMatlab4DatFormat Format) {
  return MatNumKindSize(KindOf(Format));
}

bool IsML4File(QFile &IFile) {
  if (CountSubstr(QStringLiteral(".mat"), IFile.fileName(), true) != 1) return false;
  char p[4];
  if (!IFile.seek(0) || IFile.read(p, 4) != 4) return false;
  // A type code up to 4052 fits two bytes, so a level-4 header has zero bytes here in either
  // order, while a level-5 file starts with text.
  return p[0] == 0 || p[1] == 0 || p[2] == 0 || p[3] == 0;
}

int GetML4MatrixInfo(QFile &IFile, int64_t Offset, TMatlab4MatrixInfo &Info,
                     TReadFailure *failure) {
  TMatlab4MatrixInfo info;
  QString reason;
  const int code = CheckedHeader(IFile, Offset, info, reason);
  if (code != ml4OK) {
    SetFailure(failure, Offset, reason);
    return code;
  }
  Info = info;
  if (failure) failure->Clear();
  return ml4OK;
}

int CountML4Matrices(QFile &IFile, std::vector<int64_t> &Offsets, TReadFailure *failure) {
  TMatlab4MatrixInfo info;
  if (const int code = GetML4MatrixInfo(IFile, 0, info, failure)) return code;
  std::vector<int64_t> found{0};
  // A real 2 x 3 matrix of doubles with a 3-byte name has DataSize 3 + 48 = 51, so from offset 0
  // the next header lies at 71; an imaginary part moves it on by another 48.
  const auto nextOf = [](const TMatlab4MatrixInfo &m) {
    return m.Offset + HeaderSize + m.DataSize + (m.Imaginary ? m.DataSize - m.NameLength : 0);
  };
  // The name length is at least 1, so every step moves forward by 21 bytes or more and the loop
  // ends.
  for (int64_t next = nextOf(info); next < IFile.size(); next = nextOf(info)) {
    // failure is not passed on here: a bad later header only ends the count, and the result is
    // still a success.
    if (GetML4MatrixInfo(IFile, next, info) != ml4OK) break;
    found.push_back(next);
  }
  Offsets = std::move(found);
  return int(Offsets.size());
}

int LoadML4Matrix(QFile &IFile, int64_t Offset, TDouble2DArray &DataArr, QString &MName,
                  TReadFailure *failure) {
  TMatlab4MatrixInfo info;
  if (const int code = GetML4MatrixInfo(IFile, Offset, info, failure)) return code;
  const int64_t start = Offset + HeaderSize + info.NameLength;
  const int size = ML4ElementSize(info.DataFormat);
  const bool swap = info.NumericFormat == mtl4nfBigEndian;
  // The file stores column after column, which matches the [column][row] layout, so each column is
  // read and converted in one piece. MatrixType plays no part: text arrives as its character
  // codes.
  TDouble2DArray data(size_t(info.NrOfColumns), TDoubleArray(size_t(info.NrOfRows), 0.0));
  QByteArray column(qsizetype(info.NrOfRows) * size, Qt::Uninitialized);
  for (int c = 0; c < info.NrOfColumns; ++c) {
    // One seek is enough, since each read leaves the stream at the next column.
    if ((c == 0 && !IFile.seek(start)) ||
        IFile.read(column.data(), column.size()) != column.size()) {
      SetFailure(failure, start + int64_t(c) * column.size(),
                 QStringLiteral("the values cannot be read"));
      return ml4Damaged;
    }
    ConvertMatValues(column.constData(), info.NrOfRows, KindOf(info.DataFormat), swap,
                     data[c].data());
  }
  // The caller's variables are replaced only after the last column has been read, so a failure
  // midway leaves them alone.
  DataArr = std::move(data);
  MName = info.MatrixName;
  return ml4OK;
}
