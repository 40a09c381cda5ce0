// TMatrix as a plain text block, a table of numbers, an ASC file with custom data, and a stream
// block of reals.
#include "matrix/matrix.h"

#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/htmlsupport.h"
#include "foundation/matrixbinfile.h"
#include "foundation/stringutils.h"
#include "foundation/textfile.h"
#include "foundation/textwriter.h"
#include "matrix/fileparts.h"

#include <QBuffer>

#include <algorithm>

namespace {

// Rows per piece of a stream block.
constexpr int StreamTileRows = 256;

int64_t BlockCells(int lo1, int hi1, int lo2, int hi2) {
  const auto extent = [](int lo, int hi) { return std::max<int64_t>(int64_t(hi) - lo + 1, 0); };
  return extent(lo1, hi1) * extent(lo2, hi2);
}

// Resize for a reader: false when the size is beyond the file limit or cannot be had.
bool ResizeFromFile(TMatrix &m, int Nc, int Nr) {
  if (int64_t(Nc) * Nr > MaxCellsFromFile) return false;
  try {
    m.Resize(Nc, Nr);
  } catch (const EQKTError &) {
    return false;
  }
  return true;
}

// Number of words of a line, words separated by blanks and tabs.
int WordCount(const QString &line) {
  const auto sep = [](QChar c) { return c == u' ' || c == u'\t'; };
  const QString text = line + u' ';
  int n = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (!sep(text[i]) && sep(text[i + 1])) ++n;
  return n;
}

// The block "<CUSTDATA>", one line "<key>value</key>" per key (keys and values escaped),
// "</CUSTDATA>".
void WriteCustData(TTextWriter &out, const TStr2DArray &CustData) {
  out.WriteLn(QStringLiteral("<CUSTDATA>"));
  for (size_t i = 0; i < CustData[0].size(); ++i) {
    const QString key = EncodeForOneLine(CustData[0][i]);
    const QString value = i < CustData[1].size() ? EncodeForOneLine(CustData[1][i]) : QString();
    out.WriteLn(u'<' + key + u'>' + value + QStringLiteral("</") + key + u'>');
  }
  out.WriteLn(QStringLiteral("</CUSTDATA>"));
}

// One line "<key>value</key>" of a custom-data block; false for other lines. end is set by the
// line whose first tag is "/custdata".
bool ParseCustDataLine(const QString &line, QString &key, QString &value, bool &end) {
  const qsizetype open = line.indexOf(u'<'), close = line.indexOf(u'>');
  if (open < 0 || close < open) return false;
  const QString rawKey = line.mid(open + 1, close - open - 1);
  end = AsciiLowerCase(rawKey) == u"/custdata";
  if (end) return false;
  const QString rest = line.mid(close + 1);
  const qsizetype open2 = rest.indexOf(u'<'), close2 = rest.indexOf(u'>');
  if (open2 < 0 || close2 < open2) return false;
  if (AsciiLowerCase(QStringView(rest).mid(open2 + 1, close2 - open2 - 1)) !=
      u'/' + AsciiLowerCase(rawKey))
    return false;
  key = AsciiLowerCase(DecodeHTMLEntities(rawKey));
  value = DecodeHTMLEntities(rest.left(open2));
  return true;
}

// The pairs of the block behind the rows (two entries, keys and values), empty without a block.
TStr2DArray ReadCustData(TTextFile &F) {
  bool found = false;
  while (!found && !F.Eof())
    found = AsciiLowerCase(F.ReadLine()).contains(QStringLiteral("<custdata>"));
  if (!found) return {};
  TStr2DArray pairs(2);
  bool end = false;
  while (!end && !F.Eof()) {
    QString key, value;
    if (ParseCustDataLine(F.ReadLine(), key, value, end)) {
      pairs[0].push_back(key);
      pairs[1].push_back(value);
    }
  }
  return pairs;
}

// Reads the cells of a stream block, row by row, into m; false when the stream ends early (the
// cells not reached keep their values). Without a change listener a block inside the matrix is
// stored column by column, a tile of rows at a time.
bool ReadStreamCells(QIODevice &in, TMatrix &m, int LoC, int LoR, int HiC, int HiR,
                     TRealWidth Width) {
  if (HiC < LoC || HiR < LoR) return true;
  const int nc = HiC - LoC + 1;
  const bool direct = !m.OnChange && LoC >= 1 && LoR >= 1;
  TDoubleArray tile;
  for (int r0 = LoR; r0 <= HiR; r0 += StreamTileRows) {
    const int nr = std::min(StreamTileRows, HiR - r0 + 1);
    const int64_t want = int64_t(nr) * nc;
    const int64_t got = ReadReals(in, tile, want, Width);
    if (direct && got == want) {
      for (int c = 0; c < nc; ++c) {
        double *col = m.Mat[size_t(LoC - 1 + c)].data() + (r0 - 1);
        for (int r = 0; r < nr; ++r) col[r] = tile[size_t(r) * size_t(nc) + size_t(c)];
      }
    } else {
      for (int64_t k = 0; k < got; ++k)
        m.SetVal(LoC + int(k % nc), r0 + int(k / nc), tile[size_t(k)]);
    }
    if (got < want) return false;
  }
  return true;
}

int ImportASCInto(TMatrix &m, const QString &FName, QString &Comment, TStr2DArray *CustData) {
  TASCLayout layout;
  TTextFile F;
  const int opened = OpenASCFile(FName, Comment, layout, F);
  if (opened != 0) return opened;
  if (!ResizeFromFile(m, layout.NFeat, layout.NObj)) return -2;
  int lastRow = 0;
  const int result =
      ReadASCBody(F, layout, lastRow, [&m](int c, int r, double v) { m.SetVal(c, r, v); });
  m.SetNrOfRows(result != 0 ? lastRow : layout.NObj);
  m.SetNrOfColumns(layout.NFeat);
  if (CustData) *CustData = ReadCustData(F);
  return result;
}

}  // namespace

bool TMatrix::StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString &FileName) const {
  MakeValidColRange(LoC, HiC);
  MakeValidRowRange(LoR, HiR);
  return SaveTextFile(FileName, [&](TTextWriter &out) {
    out.WriteLn(QStringLiteral("%1 %2").arg(LoR).arg(HiR));
    out.WriteLn(QStringLiteral("%1 %2").arg(LoC).arg(HiC));
    QString line;
    for (int r = LoR; r <= HiR; ++r) {
      line.clear();
      for (int c = LoC; c <= HiC; ++c)
        line += strff(Mat[c - 1][r - 1], FPrecis[0], FPrecis[1]) + u' ';
      out.WriteLn(line);
    }
  });
}

bool TMatrix::LoadFromFile(const QString &FileName, bool AdjustMatrixSize) {
  TTextFile F;
  if (!F.Open(FileName)) return false;
  int LoR = 0, HiR = 0, LoC = 0, HiC = 0;
  if (!ReadTextInt(F, LoR) || !ReadTextInt(F, HiR) || !ReadTextInt(F, LoC) || !ReadTextInt(F, HiC))
    return false;
  if (!CountFitsFile(BlockCells(LoR, HiR, LoC, HiC), FileLength(FileName))) return false;
  if (AdjustMatrixSize && !ResizeFromFile(*this, HiC, HiR)) return false;
  const bool result = FNRow >= HiR && FNCol >= HiC;
  if (result) {
    for (int r = LoR; r <= HiR; ++r)
      for (int c = LoC; c <= HiC; ++c) {
        double v = 0;
        if (ReadTextReal(F, v)) SetVal(c, r, v);
      }
  }
  Changed();
  Resized();
  return result;
}

bool TMatrix::LoadFromFile(const QString &FileName, bool AdjustMatrixSize, bool AutoDetect) {
  if (!AutoDetect) return LoadFromFile(FileName, AdjustMatrixSize);
  TTextFile F;
  if (!F.Open(FileName)) return false;
  const int NC = WordCount(F.ReadLine());
  const int NR = std::max(CountLinesOfTextFile(F), 1);
  if (!CountFitsFile(int64_t(NC) * NR, FileLength(FileName))) return false;
  if (AdjustMatrixSize && !ResizeFromFile(*this, NC, NR)) return false;
  for (int r = 1; r <= NR; ++r)
    for (int c = 1; c <= NC; ++c) {
      double v = 0;
      if (ReadTextReal(F, v)) SetVal(c, r, v);
    }
  Changed();
  Resized();
  return true;
}

int TMatrix::ExportAsASC(const QString &FName, int Precision, const QString &Comment) const {
  return ExportAsASC(FName, Precision, Comment, TStr2DArray());
}

int TMatrix::ExportAsASC(const QString &FName, int Precision, const QString &Comment,
                         const TStr2DArray &CustData) const {
  const bool saved = SaveTextFile(FName, [&](TTextWriter &out) {
    WriteASCHeader(out, Comment, QStringLiteral("Exported by QKT TMatrix component: ") + FName,
                   FNCol, FNRow);
    QString line;
    for (int r = 0; r < FNRow; ++r) {
      line.clear();
      for (int c = 0; c < FNCol; ++c) line += u'\t' + strff(Mat[c][r], 12, Precision);
      out.WriteLn(line);
    }
    if (CustData.size() == 2 && !CustData[0].empty()) WriteCustData(out, CustData);
  });
  if (!saved) return -1;
  return (!CustData.empty() && CustData.size() != 2) ? -2 : 0;
}

int TMatrix::ImportASC(const QString &FName, QString &Comment) {
  return ImportASCInto(*this, FName, Comment, nullptr);
}

int TMatrix::ImportASC(const QString &FName, QString &Comment, TStr2DArray &CustData) {
  return ImportASCInto(*this, FName, Comment, &CustData);
}

bool TMatrix::SaveToStream(QBuffer *&OutStream, int LoC, int LoR, int HiC, int HiR,
                           TRealWidth Width) const {
  if (!OutStream) {
    OutStream = new QBuffer;
    OutStream->open(QIODevice::ReadWrite);
  }
  return SaveToStream(static_cast<QIODevice *>(OutStream), LoC, LoR, HiC, HiR, Width);
}

bool TMatrix::SaveToStream(QIODevice *OutStream, int LoC, int LoR, int HiC, int HiR,
                           TRealWidth Width) const {
  if (!OutStream) return false;
  MakeValidColRange(LoC, HiC);
  MakeValidRowRange(LoR, HiR);
  QByteArray bytes;
  const double bounds[4] = {double(LoR), double(HiR), double(LoC), double(HiC)};
  AppendReals(bytes, bounds, 4, Width);
  bool ok = OutStream->write(bytes) == bytes.size();
  // The cells go row by row; a tile of rows is gathered column by column to keep the reads of
  // each column contiguous.
  const int nc = HiC - LoC + 1;
  TDoubleArray tile;
  for (int r0 = LoR; r0 <= HiR && ok; r0 += StreamTileRows) {
    const int nr = std::min(StreamTileRows, HiR - r0 + 1);
    tile.resize(size_t(nr) * size_t(nc));
    for (int c = 0; c < nc; ++c) {
      const double *col = Mat[size_t(LoC - 1 + c)].data() + (r0 - 1);
      for (int r = 0; r < nr; ++r) tile[size_t(r) * size_t(nc) + size_t(c)] = col[r];
    }
    bytes.clear();
    AppendReals(bytes, tile.data(), int64_t(tile.size()), Width);
    ok = OutStream->write(bytes) == bytes.size();
  }
  return ok;
}

bool TMatrix::LoadFromStream(QIODevice *InStream, bool AdjustMatrixSize, TRealWidth Width) {
  if (!InStream) return false;
  int LoR = 0, HiR = 0, LoC = 0, HiC = 0;
  if (!ReadStreamBound(*InStream, Width, LoR) || !ReadStreamBound(*InStream, Width, HiR) ||
      !ReadStreamBound(*InStream, Width, LoC) || !ReadStreamBound(*InStream, Width, HiC))
    return false;
  if (!StreamHolds(*InStream, BlockCells(LoR, HiR, LoC, HiC), Width)) return false;
  if (AdjustMatrixSize && !ResizeFromFile(*this, HiC, HiR)) return false;
  const bool fits = FNRow >= HiR && FNCol >= HiC;
  const bool result = fits && ReadStreamCells(*InStream, *this, LoC, LoR, HiC, HiR, Width);
  Changed();
  Resized();
  return result;
}
