// TIntMatrix as a plain text block, a stream block of 32-bit integers, an ASC file and the sparse
// matrix text file.
#include "matrix/intmatrix.h"

#include "foundation/filesys.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/textfile.h"
#include "foundation/textwriter.h"
#include "matrix/fileparts.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {
// A real of an ASC cell as a cell value: missing values are 0, others rounded half to even and
// clamped into the 32-bit range.
int AscCell(double v) {
  // Missing values must leave before the clamp: std::clamp passes a NaN through, and converting a
  // NaN to int is undefined.
  if (std::isnan(v)) return 0;
  constexpr double lo = std::numeric_limits<int32_t>::min(),
                   hi = std::numeric_limits<int32_t>::max();
  // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The clamp comes before the cast
  // because a value such as 3e9 does not fit an int; it ends as 2147483647.
  return static_cast<int>(std::clamp(std::nearbyint(v), lo, hi));
}

// "%6d": right-aligned in six characters, wider numbers unpadded.
QString Field6(int v) {
  return QStringLiteral("%1").arg(v, 6);
}
}  // namespace

// The bounds are by-value copies, so putting them into a valid range does not reach the caller.
// The lambda fetches cells through GetVal, which keeps the text writer independent of how the
// cells are stored.
bool TIntMatrix::StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString &FileName) const {
  MakeValidColRange(LoC, HiC);
  MakeValidRowRange(LoR, HiR);
  return WriteTextBlockFile(FileName, LoC, LoR, HiC, HiR,
                            [this](int c, int r) { return QString::number(GetVal(c, r)); });
}

bool TIntMatrix::LoadFromFile(const QString &FileName, bool AdjustMatrixSize) {
  return ReadTextBlockFile(*this, FileName, AdjustMatrixSize, FReadFailure,
                           [this](TTextFile &F, int c, int r) {
                             int v = 0;
                             // A cell whose number cannot be read keeps its old value; the 0 in v
                             // is not stored for it.
                             if (ReadTextInt(F, v)) SetVal(c, r, v);
                           });
}

// A null OutStream is replaced by a new open buffer without a parent, which the caller then owns.
// The buffer is left positioned behind the written block, so it has to be rewound before it is
// read.
bool TIntMatrix::SaveToStream(QBuffer *&OutStream, int LoC, int LoR, int HiC, int HiR) const {
  if (!OutStream) {
    OutStream = new QBuffer;
    OutStream->open(QIODevice::ReadWrite);
  }
  return SaveToStream(static_cast<QIODevice *>(OutStream), LoC, LoR, HiC, HiR);
}

// Writes four bounds and then the cells row by row. LoadFromStream depends on exactly this order.
bool TIntMatrix::SaveToStream(QIODevice *OutStream, int LoC, int LoR, int HiC, int HiR) const {
  if (!OutStream) return false;
  MakeValidColRange(LoC, HiC);
  MakeValidRowRange(LoR, HiR);
  // Rows come before columns here, unlike in the parameter list. The chain stops at the first
  // failed write, and ok then keeps the row loop from starting.
  bool ok = WriteIntToStream(*OutStream, LoR) && WriteIntToStream(*OutStream, HiR) &&
            WriteIntToStream(*OutStream, LoC) && WriteIntToStream(*OutStream, HiC);
  TIntArray row;
  for (int r = LoR; r <= HiR && ok; ++r) {
    row.clear();
    for (int c = LoC; c <= HiC; ++c) row.push_back(GetVal(c, r));
    // One write per row: three columns make 12 bytes. A short write counts as a failure and ends
    // the loop.
    const qint64 bytes = qint64(row.size() * sizeof(int32_t));
    ok = OutStream->write(reinterpret_cast<const char *>(row.data()), bytes) == bytes;
  }
  return ok;
}

// Reads the block that SaveToStream writes. Bad bounds or an oversized block end the call early,
// while a misfit or a stream that ends among the cells still reaches the notifications at the end.
bool TIntMatrix::LoadFromStream(QIODevice *InStream, bool AdjustMatrixSize) {
  FReadFailure.Clear();
  if (!InStream) {
    FReadFailure = NoStream();
    return false;
  }
  int bounds[4];
  for (int k = 0; k < 4; ++k) {
    // The position is taken before the read, so that a failure names where the missing bound
    // starts and not where reading stopped.
    const int64_t at = InStream->pos();
    bool error = false;
    bounds[k] = ReadIntFromStream(*InStream, error);
    if (error) {
      FReadFailure = BinaryReadFailure(at, BlockBoundNotRead(k));
      return false;
    }
  }
  // The names follow the order in the stream, rows first. Swapping them would transpose the block.
  const auto [LoR, HiR, LoC, HiC] = bounds;
  const int64_t cells = BlockCells(LoR, HiR, LoC, HiC);
  // The order of the tests matters: the announced size is held against the cell limit and, where
  // the device knows its size, against the bytes left at 4 per cell. Only then may ResizeFromFile
  // allocate, so absurd bounds do not lead to a huge matrix.
  if (cells > MaxCellsFromFile ||
      (!InStream->isSequential() && cells * 4 > InStream->size() - InStream->pos()) ||
      (AdjustMatrixSize && !ResizeFromFile(*this, HiC, HiR, BytesLeft(*InStream)))) {
    FReadFailure = BinaryReadFailure(InStream->pos(), BlockTooLarge(cells));
    return false;
  }
  // Without AdjustMatrixSize the matrix must already reach the upper bounds: one with 10 columns
  // takes a block ending at column 10 but not at 11. On a misfit no cell is read.
  bool result = FNRow >= HiR && FNCol >= HiC;
  if (!result)
    FReadFailure = BinaryReadFailure(InStream->pos(), BlockMisfit(HiR, HiC, FNRow, FNCol));
  // a reversed range of columns would leave the rows to run empty
  if (result && cells > 0) {
    for (int r = LoR; r <= HiR; ++r)
      for (int c = LoC; c <= HiC; ++c) {
        bool error = false;
        const int v = ReadIntFromStream(*InStream, error);
        if (!error) {
          // Cells that cannot be read keep their value. Only the first failure is recorded; the
          // loop goes on without replacing it.
          SetVal(c, r, v);
        } else if (result) {
          result = false;
          FReadFailure = StreamEndsInCells(*InStream);
        }
      }
  }
  // Sent for a failed load too, since cells or size may have changed by then.
  Changed();
  Resized();
  return result;
}

// An empty array stands for no custom data.
int TIntMatrix::ExportAsASC(const QString &FName, const QString &Comment) const {
  return ExportAsASC(FName, Comment, TStr2DArray());
}

int TIntMatrix::ExportAsASC(const QString &FName, const QString &Comment,
                            const TStr2DArray &CustData) const {
  return WriteASCFile(
      FName, Comment, QStringLiteral("Exported by QKT TMatrix component: ") + FileNameOfPath(FName),
      FNCol, FNRow, CustData, [this](int c, int r) { return QString::number(GetVal(c, r)); });
}

// The nullptr tells ReadASCFile that no custom data is wanted. Cells arrive as reals and are
// narrowed by AscCell.
int TIntMatrix::ImportASC(const QString &FName, QString &Comment) {
  return ReadASCFile(*this, FName, Comment, nullptr, FReadFailure,
                     [this](int c, int r, double v) { SetVal(c, r, AscCell(v)); });
}

int TIntMatrix::ImportASC(const QString &FName, QString &Comment, TStr2DArray &CustData) {
  return ReadASCFile(*this, FName, Comment, &CustData, FReadFailure,
                     [this](int c, int r, double v) { SetVal(c, r, AscCell(v)); });
}

// A dense matrix still produces a file, holding one line that says so, but the result is false.
bool TIntMatrix::StoreSparseMat(const QString &FileName) const {
  const bool saved = SaveTextFile(FileName, [this](TTextWriter &out) {
    if (!FIsSparse) {
      out.WriteLn(QStringLiteral("this matrix is not a sparse matrix"));
      return;
    }
    out.WriteLn(QStringLiteral("QKT_sparse_matrix"));
    out.WriteLn(Field6(SparseNumElem()) +
                QStringLiteral("     // number of elements in sparse matrix"));
    out.WriteLn(Field6(FSparseLowCol) + u' ' + Field6(FSparseHighCol) +
                QStringLiteral("   // lowest and highest column"));
    out.WriteLn(Field6(FSparseLowRow) + u' ' + Field6(FSparseHighRow) +
                QStringLiteral("   // lowest and highest row"));
    // Elements are written in list order, for example [3,7]=12 for column 3, row 7.
    for (const TSpMatElemInt &e : SpMat)
      out.WriteLn(QStringLiteral("[%1,%2]=%3").arg(e.colidx).arg(e.rowidx).arg(e.value));
  });
  return saved && FIsSparse;
}

// Reads the layout of StoreSparseMat: heading, element count, two range lines, then one element
// per line. Elements are stored as they are read, so a failure further down leaves the earlier
// ones in the matrix.
bool TIntMatrix::LoadSparseMat(const QString &FileName) {
  FReadFailure.Clear();
  TTextFile F;
  if (!F.Open(FileName)) {
    FReadFailure = FileNotOpened();
    return false;
  }
  int lineNo = 1;
  // Keeps the first reason only, and returns false so that callers can return its result directly.
  const auto fail = [&](int line, const QString &reason) {
    if (!FReadFailure.IsSet()) FReadFailure = TextReadFailure(line, 0, reason);
    return false;
  };
  try {
    const QString first = F.ReadLine();
    if (!AsciiLowerCase(first).contains(QStringLiteral("qkt_sparse_matrix")))
      return fail(1, QStringLiteral("the first line is %1, expected QKT_sparse_matrix")
                         .arg(QuotedFound(first)));
    int pos = 1;
    lineNo = 2;
    // Scan positions count from 1. A count of 0 skips the elements and succeeds; a negative one
    // also skips them but fails the test on n below.
    const int announced = ScanIntAt(F.ReadLine(), pos);
    int n = announced;
    if (n > 0) {
      // The column and row ranges are skipped; nothing is taken from them.
      F.ReadLine();
      F.ReadLine();
      lineNo = 4;
      while (!F.Eof()) {
        const QString line = F.ReadLine();
        ++lineNo;
        // Every line after the header counts, even one without "=". With 3 announced and 5 lines
        // found n ends at -2, and announced - n gives back the 5 for the message.
        --n;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) {
          fail(lineNo, QStringLiteral("an element line without \"=\": %1").arg(QuotedFound(line)));
          continue;
        }
        // indexOf counts from 0 and ScanIntAt from 1, hence + 2 to reach the character after "=".
        // In [12,3]=45 eq is 6 and the value starts at position 8. The column starts at 2, behind
        // the bracket, and the extra step after it passes the comma.
        int at = int(eq) + 2;
        const int value = ScanIntAt(line, at);
        at = 2;
        const int col = ScanIntAt(line, at);
        ++at;
        const int row = ScanIntAt(line, at);
        SetVal(col, row, value);
      }
    }
    if (n != 0)
      fail(2, QStringLiteral("the file announces %1 elements and holds %2")
                  .arg(announced)
                  .arg(announced - n));
    return !FReadFailure.IsSet();
  } catch (const std::exception &) {
    // Cleared first because fail would otherwise keep a reason recorded for an earlier line.
    FReadFailure.Clear();
    return fail(lineNo, QStringLiteral("a number of the line is out of range"));
  }
}
