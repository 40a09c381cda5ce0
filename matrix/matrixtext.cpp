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

// Number of words of a line, words separated by blanks and tabs.
int WordCount(const QString &line) {
  const auto sep = [](QChar c) { return c == u' ' || c == u'\t'; };
  // A word is counted where it is followed by a separator, so the added blank makes the last word
  // count too. "12 7" gives 2 and an empty line gives 0.
  const QString text = line + u' ';
  int n = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (!sep(text[i]) && sep(text[i + 1])) ++n;
  return n;
}

// Reads the cells of a stream block, row by row, into m; false when the stream ends early (the
// cells not reached keep their values). Without a change listener a block inside the matrix is
// stored column by column, a tile of rows at a time.
bool ReadStreamCells(QIODevice &in, TMatrix &m, int LoC, int LoR, int HiC, int HiR,
                     TRealWidth Width) {
  // An empty block counts as read; leaving here also keeps nc positive for the division further
  // down.
  if (HiC < LoC || HiR < LoR) return true;
  const int nc = HiC - LoC + 1;
  // Cells may bypass SetVal when no listener has to hear of them and the lower bounds are valid
  // indexes. The upper bounds are not tested here: the caller must have checked that the block
  // fits, as LoadFromStream does.
  const bool direct = !m.OnChange && LoC >= 1 && LoR >= 1;
  TDoubleArray tile;
  for (int r0 = LoR; r0 <= HiR; r0 += StreamTileRows) {
    const int nr = std::min(StreamTileRows, HiR - r0 + 1);
    const int64_t want = int64_t(nr) * nc;
    const int64_t got = ReadReals(in, tile, want, Width);
    // The tile holds whole rows one after another, so cell (r, c) sits at r * nc + c. The direct
    // copy needs a full tile; a short one takes the other branch, which stores just the values
    // that arrived.
    if (direct && got == want) {
      for (int c = 0; c < nc; ++c) {
        double *col = m.Mat[size_t(LoC - 1 + c)].data() + (r0 - 1);
        for (int r = 0; r < nr; ++r) col[r] = tile[size_t(r) * size_t(nc) + size_t(c)];
      }
    } else {
      // Rebuilds the position from the running index: with nc = 3, k = 7 is column LoC + 1, row r0
      // + 2.
      for (int64_t k = 0; k < got; ++k)
        m.SetVal(LoC + int(k % nc), r0 + int(k / nc), tile[size_t(k)]);
    }
    if (got < want) return false;
  }
  return true;
}

}  // namespace

bool TMatrix::StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString &FileName) const {
  MakeValidColRange(LoC, HiC);
  MakeValidRowRange(LoR, HiR);
  return WriteTextBlockFile(FileName, LoC, LoR, HiC, HiR, [this](int c, int r) {
    return strffKeepingDigits(Mat[c - 1][r - 1], FPrecis[0], FPrecis[1]);
  });
}

bool TMatrix::LoadFromFile(const QString &FileName, bool AdjustMatrixSize) {
  return ReadTextBlockFile(*this, FileName, AdjustMatrixSize, FReadFailure,
                           [this](TTextFile &F, int c, int r) {
                             double v = 0;
                             // A number that cannot be read leaves the cell at its previous value.
                             if (ReadTextReal(F, v)) SetVal(c, r, v);
                           });
}

bool TMatrix::LoadFromFile(const QString &FileName, bool AdjustMatrixSize, bool AutoDetect) {
  if (!AutoDetect) return LoadFromFile(FileName, AdjustMatrixSize);
  FReadFailure.Clear();
  TTextFile F;
  if (!F.Open(FileName)) {
    FReadFailure = FileNotOpened();
    return false;
  }
  // The first line alone decides the number of columns. The row count is at least 1, even if no
  // lines are counted.
  const int NC = WordCount(F.ReadLine());
  const int NR = std::max(CountLinesOfTextFile(F), 1);
  const int64_t cells = int64_t(NC) * NR;
  // The counts are compared with the file length before any resizing, so an implausible size is
  // refused without allocating for it. The resize itself runs just when that check passes and
  // AdjustMatrixSize is set.
  if (!CountFitsFile(cells, FileLength(FileName)) ||
      (AdjustMatrixSize && !ResizeFromFile(*this, NC, NR, FileLength(FileName)))) {
    FReadFailure = TextReadFailure(1, 0, BlockTooLarge(cells));
    return false;
  }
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
  return WriteASCFile(
      FName, Comment, QStringLiteral("Exported by QKT TMatrix component: ") + FileNameOfPath(FName),
      FNCol, FNRow, CustData,
      [&](int c, int r) { return strffKeepingDigits(Mat[c - 1][r - 1], 12, Precision); });
}

int TMatrix::ImportASC(const QString &FName, QString &Comment) {
  return ReadASCFile(*this, FName, Comment, nullptr, FReadFailure,
                     [this](int c, int r, double v) { SetVal(c, r, v); });
}

int TMatrix::ImportASC(const QString &FName, QString &Comment, TStr2DArray &CustData) {
  return ReadASCFile(*this, FName, Comment, &CustData, FReadFailure,
                     [this](int c, int r, double v) { SetVal(c, r, v); });
}

bool TMatrix::SaveToStream(QBuffer *&OutStream, int LoC, int LoR, int HiC, int HiR,
                           TRealWidth Width) const {
  // A buffer created here belongs to the caller. It is left open and positioned behind the written
  // block, so it must be moved back before reading.
  if (!OutStream) {
    OutStream = new QBuffer;
    OutStream->open(QIODevice::ReadWrite);
  }
  // The cast selects the QIODevice overload; without it this method would call itself endlessly.
  return SaveToStream(static_cast<QIODevice *>(OutStream), LoC, LoR, HiC, HiR, Width);
}

bool TMatrix::SaveToStream(QIODevice *OutStream, int LoC, int LoR, int HiC, int HiR,
                           TRealWidth Width) const {
  if (!OutStream) return false;
  MakeValidColRange(LoC, HiC);
  MakeValidRowRange(LoR, HiR);
  QByteArray bytes;
  // The header stores the clamped bounds as four reals, rows before columns, unlike the parameter
  // order. LoadFromStream unpacks them in this same order and needs the same Width.
  const double bounds[4] = {double(LoR), double(HiR), double(LoC), double(HiC)};
  AppendReals(bytes, bounds, 4, Width);
  bool ok = OutStream->write(bytes) == bytes.size();
  // The cells go row by row; a tile of rows is gathered column by column to keep the reads of
  // each column contiguous.
  const int nc = HiC - LoC + 1;
  TDoubleArray tile;
  // 600 rows are written as tiles of 256, 256 and 88, which bounds the memory needed. A short
  // write clears ok and ends the loop.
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
  FReadFailure.Clear();
  if (!InStream) {
    FReadFailure = NoStream();
    return false;
  }
  int bounds[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    // The position is taken before the read, so a failure points to the start of the bound that
    // could not be read.
    const int64_t at = InStream->pos();
    if (!ReadStreamBound(*InStream, Width, bounds[k])) {
      FReadFailure = BinaryReadFailure(at, BlockBoundNotRead(k));
      return false;
    }
  }
  const auto [LoR, HiR, LoC, HiC] = bounds;
  const int64_t cells = BlockCells(LoR, HiR, LoC, HiC);
  // The cell count taken from the header is checked against the stream before the matrix is
  // resized. The new size is HiC by HiR, not the block's own extent, because the cells go back to
  // their original positions.
  if (!StreamHolds(*InStream, cells, Width) ||
      (AdjustMatrixSize && !ResizeFromFile(*this, HiC, HiR, BytesLeft(*InStream)))) {
    FReadFailure = BinaryReadFailure(InStream->pos(), BlockTooLarge(cells));
    return false;
  }
  // A matrix that was not adjusted may be too small for the block; then no cells are read and the
  // misfit is recorded.
  const bool fits = FNRow >= HiR && FNCol >= HiC;
  if (!fits) FReadFailure = BinaryReadFailure(InStream->pos(), BlockMisfit(HiR, HiC, FNRow, FNCol));
  const bool result = fits && ReadStreamCells(*InStream, *this, LoC, LoR, HiC, HiR, Width);
  if (fits && !result) FReadFailure = StreamEndsInCells(*InStream);
  // Both notifications also follow a misfit or an early end of the stream, since the size or some
  // of the cells may have changed by then.
  Changed();
  Resized();
  return result;
}
