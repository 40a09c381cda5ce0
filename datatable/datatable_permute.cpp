// Reordering the rows or the columns of a table by a permutation, everything moving along.
#include "datatable/datatable_internal.h"
#include "foundation/largeblocks.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <utility>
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

std::vector<int32_t> ZeroBased(const TIntArray &Order) {
  std::vector<int32_t> order(Order.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = Order[k] - 1;
  return order;
}

template <class T>
void Gather(T *data, const TIntArray &Order, std::vector<T> &scratch) {
  const size_t n = Order.size();
  scratch.assign(std::make_move_iterator(data), std::make_move_iterator(data + n));
  for (size_t k = 0; k < n; ++k) data[k] = std::move(scratch[static_cast<size_t>(Order[k] - 1)]);
}

// The cycles of a permutation of 0 .. n - 1 as the positions each one visits, cycle after cycle;
// fixed points are left out. Every array the rows take along moves in place along them, so a
// reordering maps no new memory, whose first writes cost more than the moves.
struct TCycles {
  std::vector<int32_t> Walk;
  std::vector<size_t> Ends;  // one past each cycle's last position in Walk
};

// Order is used up: each position visited is marked in it, so a step of the walk reads one
// array only.
TCycles CyclesOf(std::vector<int32_t> &Order) {
  const size_t n = Order.size();
  TCycles c;
  ReserveLarge(c.Walk, n);
  int32_t *order = Order.data();
  for (size_t s = 0; s < n; ++s) {
    if (order[s] < 0 || order[s] == int32_t(s)) continue;
    size_t p = s;
    do {
      const int32_t next = order[p];
      order[p] = -1;
      c.Walk.push_back(int32_t(p));
      p = size_t(next);
    } while (p != s);
    c.Ends.push_back(c.Walk.size());
  }
  return c;
}

// The elements of an array as slots of a move along cycles; TNameColumn::TSlots are the others.
template <class T>
struct TArraySlots {
  T *Data;
  T Take(size_t i) const { return Data[i]; }
  void Move(size_t To, size_t From) const { Data[To] = Data[From]; }
  void Put(size_t i, const T &v) const { Data[i] = v; }
};

// Slot k := old slot Order[k]: along a cycle each position takes the next one's element, the
// last the first's.
template <class Slots>
void MoveAlong(const Slots &S, const TCycles &C) {
  const int32_t *walk = C.Walk.data();
  size_t b = 0;
  for (const size_t e : C.Ends) {
    const auto first = S.Take(size_t(walk[b]));
    for (size_t i = b; i + 1 < e; ++i) S.Move(size_t(walk[i]), size_t(walk[i + 1]));
    S.Put(size_t(walk[e - 1]), first);
    b = e;
  }
}

template <class T>
void MoveAlong(T *Data, const TCycles &C) {
  MoveAlong(TArraySlots<T>{Data}, C);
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

void TDataTable::MoveRowsToOrder(int LowRow, std::vector<int32_t> Order,
                                 const std::vector<int> &Cols, bool Headings) {
  const size_t first = size_t(LowRow - 1);
  const TCycles cycles = CyclesOf(Order);
  // Job 0 is the headings when they move: the names are the largest job, so it starts first.
  const int skip = Headings ? 1 : 0, jobs = int(Cols.size()) + skip;
  std::atomic<int> next{0};
  const auto lane = [&](int) {
    for (int j = next++; j < jobs; j = next++) {
      if (j < skip) {
        MoveAlong(FRowName.Slots(first), cycles);
        MoveAlong(FRowAtt.data() + first, cycles);
        continue;
      }
      const int c = Cols[size_t(j - skip)];
      MoveAlong(FNumericData->Mat[size_t(c - 1)].data() + first, cycles);
      MoveAlong(FCState[size_t(c - 1)].data() + first, cycles);
    }
  };
  const int lanes = PassThreads(int64_t(Order.size()) * jobs, jobs);
  if (lanes == 1) {
    lane(0);
    return;
  }
  // The progress hook may let the window paint, which must not meet the table half moved.
  const TQuietCalcProgress quiet;
  TWorkPool(lanes, lane).Run(lanes, false);
}

bool TDataTable::PermuteRows(const TIntArray &Order) {
  if (!IsPermutation(Order, FNrOfRows)) return false;
  TTableUpdate once(*this);
  std::vector<int32_t> order = ZeroBased(Order);
  std::vector<int> columns(static_cast<size_t>(FNrOfCols));
  for (int c = 1; c <= FNrOfCols; ++c) columns[size_t(c - 1)] = c;
  MoveRowsToOrder(1, std::move(order), columns, true);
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
  FColName.Reorder(ZeroBased(Order));
  std::vector<TVTypeSpec> types;
  Gather(FVType.data(), Order, types);
  AnnounceReordering(*this);
  return true;
}
