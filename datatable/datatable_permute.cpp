// Reordering the rows or the columns of a table by a permutation, everything moving along.
#include "datatable/datatable_internal.h"
#include "foundation/largeblocks.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <new>
#include <vector>

namespace {

// Order holds each of 1..n once.
bool IsPermutation(const TIntArray &Order, int n) {
  if (static_cast<int>(Order.size()) != n) return false;
  std::vector<bool> seen(static_cast<size_t>(n), false);
  for (int ix : Order) {
    if (ix < 1 || ix > n || seen[static_cast<size_t>(ix - 1)]) return false;
    seen[static_cast<size_t>(ix - 1)] = true;
  }
  return true;
}

template <class T>
void Gather(T *data, const TIntArray &Order, std::vector<T> &scratch) {
  const size_t n = Order.size();
  scratch.assign(std::make_move_iterator(data), std::make_move_iterator(data + n));
  for (size_t k = 0; k < n; ++k) data[k] = std::move(scratch[static_cast<size_t>(Order[k] - 1)]);
}

// Data[First + k] := old Data[First + Order[k]]: gathered into Scratch, which then takes the
// place of the whole array (the old one becomes the next column's scratch, its pages already
// mapped) or is copied back into the range. A new scratch gets huge pages as the columns do.
template <class T>
void GatherRange(std::vector<T> &Data, size_t First, const std::vector<int32_t> &Order,
                 std::vector<T> &Scratch) {
  const T *from = Data.data() + First;
  Scratch.clear();
  ReserveLarge(Scratch, Order.size());
  for (const int32_t k : Order) Scratch.push_back(from[k]);
  if (First == 0 && Order.size() == Data.size())
    Data.swap(Scratch);
  else
    std::copy(Scratch.begin(), Scratch.end(), Data.begin() + std::ptrdiff_t(First));
}

// Everything moved: values, states, attributes, names and the setup.
void AnnounceReordering(TDataTable &t) {
  t.ChangedData();
  t.ChangedCellStates();
  t.ChangedAttrib();
  t.ChangedNames();
  t.ChangedSetup();
}

}  // namespace

void TDataTable::MoveRowsToOrder(int LowRow, const std::vector<int32_t> &Order,
                                 const std::vector<int> &Cols, bool Headings) {
  const size_t first = size_t(LowRow - 1);
  // Job 0 is the headings when they move: the names are the largest job, so it starts first.
  const int skip = Headings ? 1 : 0, jobs = int(Cols.size()) + skip;
  std::atomic<int> next{0};
  const auto lane = [&](int) {
    std::vector<double> values;
    std::vector<uint8_t> states;
    for (int j = next++; j < jobs; j = next++) {
      if (j < skip) {
        std::vector<TDTNameBuf> names;
        GatherRange(FRowName, first, Order, names);
        TIntArray attribs;
        GatherRange(FRowAtt, first, Order, attribs);
        continue;
      }
      const int c = Cols[size_t(j - skip)];
      GatherRange(FNumericData->Mat[size_t(c - 1)], first, Order, values);
      GatherRange(FCState[size_t(c - 1)], first, Order, states);
    }
  };
  const int lanes = PassThreads(int64_t(Order.size()) * jobs, jobs);
  if (lanes == 1) {
    lane(0);
    return;
  }
  // The progress hook may let the window paint, which must not meet the table half moved.
  const TQuietCalcProgress quiet;
  if (!TWorkPool(lanes, lane).Run(lanes, false)) throw std::bad_alloc();
}

bool TDataTable::PermuteRows(const TIntArray &Order) {
  if (!IsPermutation(Order, FNrOfRows)) return false;
  TTableUpdate once(*this);
  std::vector<int32_t> order(Order.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = Order[k] - 1;
  std::vector<int> columns(static_cast<size_t>(FNrOfCols));
  for (int c = 1; c <= FNrOfCols; ++c) columns[size_t(c - 1)] = c;
  MoveRowsToOrder(1, order, columns, true);
  AnnounceReordering(*this);
  return true;
}

bool TDataTable::PermuteColumns(const TIntArray &Order) {
  if (!IsPermutation(Order, FNrOfCols)) return false;
  TTableUpdate once(*this);
  std::vector<TDoubleArray> columns;
  Gather(FNumericData->Mat.data(), Order, columns);
  std::vector<std::vector<uint8_t>> states;
  Gather(FCState.data(), Order, states);
  std::vector<int> attribs;
  Gather(FColAtt.data(), Order, attribs);
  std::vector<TDTNameBuf> names;
  Gather(FColName.data(), Order, names);
  std::vector<TVTypeSpec> types;
  Gather(FVType.data(), Order, types);
  AnnounceReordering(*this);
  return true;
}
