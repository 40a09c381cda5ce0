// TMatrix construction, size, precision, events and whole-matrix copies.
#include "matrix/matrix.h"

#include "foundation/errors.h"
#include "foundation/largeblocks.h"
#include "matrix/cellcrc.h"
#include "matrix/rangeclamp.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <new>

namespace {

// Count zero columns of Rows; a million cells and more are zeroed on threads, since their first
// writes, which map the memory, take as long as a pass over the data. A long column lies in huge
// pages where the system offers them, which spares the passes over it most of their address
// translation misses. The columns are taken on the calling thread: a block taken on a worker
// stays with that thread's heap, which keeps it from the system after the matrix is freed.
TDouble2DArray NewColumns(int Count, int Rows) {
  TDouble2DArray columns(static_cast<size_t>(Count));
  for (TDoubleArray &column : columns) ReserveLarge(column, size_t(Rows));
  const auto column = [&](int c) { columns[size_t(c)].resize(size_t(Rows), 0.0); };
  const int threads = PassThreads(int64_t(Count) * Rows, Count);
  if (threads == 1)
    for (int c = 0; c < Count; ++c) column(c);
  else if (!TWorkPool(Count, column).Run(threads, false))
    throw std::bad_alloc();
  return columns;
}

}  // namespace

TMatrix::TMatrix(QObject *owner) : TMatrixCore(owner), Mat(1, TDoubleArray(1, 0.0)) {}

void TMatrix::SetNrOfColumns(int Value) {
  Resize(std::max(Value, 0), FNRow);
}

void TMatrix::SetNrOfRows(int Value) {
  Resize(FNCol, std::max(Value, 0));
}

void TMatrix::SetFPrecis(int ix, int value) {
  FPrecis[ix > 1 ? 1 : 0] = std::clamp(value, -1, 25);
}

bool TMatrix::Resize(int Nc, int Nr) {
  if (Nc <= 0 || Nr <= 0 || (Nc == FNCol && Nr == FNRow)) return false;
  const int kept = std::min<int>(Nc, static_cast<int>(Mat.size()));
  // Everything that can fail is allocated first, so that a failure leaves the matrix as it was.
  TDouble2DArray added;
  try {
    for (int c = 0; c < kept; ++c) Mat[c].reserve(Nr);
    added = NewColumns(Nc - kept, Nr);
    Mat.reserve(Nc);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTMatrixError>(this, MsgNotEnoughMemory);
  }
  Mat.resize(kept);
  for (TDoubleArray &column : Mat) {
    const bool shrinks = static_cast<int>(column.size()) > Nr;
    column.resize(Nr, 0.0);
    if (shrinks) column.shrink_to_fit();
  }
  for (TDoubleArray &column : added) Mat.push_back(std::move(column));
  FNCol = Nc;
  FNRow = Nr;
  Changed();
  Resized();
  return true;
}

bool TMatrix::ResizeAndClear(int Nc, int Nr) {
  if (!Resize(Nc, Nr)) return false;
  Fill(0);
  Changed();
  Resized();
  return true;
}

void TMatrix::SetMatExtentsAfterExternalMatChange() {
  FNCol = static_cast<int>(Mat.size());
  FNRow = Mat.empty() ? 0 : static_cast<int>(Mat[0].size());
  // A ragged replacement would let reads run past a short column: pad those with zeros.
  for (TDoubleArray &column : Mat)
    if (static_cast<int>(column.size()) < FNRow) column.resize(FNRow, 0.0);
}

void TMatrix::Assign(const QObject *Source) {
  const auto *src = qobject_cast<const TMatrix *>(Source);
  if (!src) RaiseAssignError(Source ? Source->metaObject()->className() : "nil", "TMatrix");
  if (src == this) return;
  Mat = src->Mat;
  FNCol = src->FNCol;
  FNRow = src->FNRow;
  FDataID = src->FDataID;
  FPrecis = src->FPrecis;
  OnChange = src->OnChange;
  OnResize = src->OnResize;
  OnSortExchange = src->OnSortExchange;
  OnCalcDistance = src->OnCalcDistance;
  OnPercentDone = src->OnPercentDone;
}

void TMatrix::AssignTo(QObject *Dest) const {
  auto *dest = qobject_cast<TMatrix *>(Dest);
  if (!dest) RaiseAssignError("TMatrix", Dest ? Dest->metaObject()->className() : "nil");
  dest->Assign(this);
}

void TMatrix::Clone(const TMatrix *MatSource) {
  if (!MatSource) return;
  Resize(MatSource->FNCol, MatSource->FNRow);
  // The counts differ only when the source has no cells.
  const int nc = std::min(FNCol, MatSource->FNCol), nr = std::min(FNRow, MatSource->FNRow);
  if (MatSource != this)
    for (int c = 0; c < nc; ++c) std::copy_n(MatSource->Mat[c].data(), nr, Mat[c].data());
  Changed();
  Resized();
}

QString TMatrix::CRCofData() const {
  if (Mat.empty()) return QString();
  // Large matrices: the columns' registers on several threads, joined in column order.
  const int threads = PassThreads(int64_t(FNCol) * FNRow, FNCol);
  std::vector<TCellCRC<double>> columns(static_cast<size_t>(FNCol));
  const auto column = [&](int c) { columns[size_t(c)].Add(Mat[c].data(), FNRow); };
  if (threads == 1)
    for (int c = 0; c < FNCol; ++c) column(c);
  else
    TWorkPool(FNCol, column).Run(threads, false);
  TCellCRC<double> crc;
  for (const TCellCRC<double> &column : columns) crc.Append(column, size_t(FNRow));
  return crc.Text();
}
