// The grid axis's runs of cell sizes.
#include "datatable/grid/gridaxis.h"

// Holds the axis as sorted runs whose length is not stored: a run ends where the next one starts,
// or at FCount. A lookup bisects the run starts. An edit splits the runs at the borders of the
// cell, changes one run and then joins neighbours that have become equal.
size_t TAxisSizes::RunOf(int i) const {
  const auto after = std::upper_bound(FRuns.begin(), FRuns.end(), i,
                                      [](int cell, const TRun &r) { return cell < r.Start; });
  return static_cast<size_t>(after - FRuns.begin()) - 1;
}

int TAxisSizes::operator[](int i) const {
  return FRuns[RunOf(i)].Size;
}

size_t TAxisSizes::SplitAt(int i) {
  if (i >= FCount) return FRuns.size();
  const size_t k = RunOf(i);
  if (FRuns[k].Start == i) return k;
  FRuns.insert(FRuns.begin() + static_cast<std::ptrdiff_t>(k) + 1, {i, FRuns[k].Size});
  return k + 1;
}

void TAxisSizes::JoinBefore(size_t k) {
  if (k == 0 || k >= FRuns.size() || FRuns[k - 1].Size != FRuns[k].Size) return;
  FRuns.erase(FRuns.begin() + static_cast<std::ptrdiff_t>(k));
}

void TAxisSizes::ShiftFrom(size_t k, int By) {
  for (; k < FRuns.size(); ++k) FRuns[k].Start += By;
}

void TAxisSizes::Assign(int Count, int Size) {
  FCount = std::max(Count, 0);
  FRuns.clear();
  if (FCount > 0) FRuns.push_back({0, Size});
}

void TAxisSizes::Set(int i, int Size) {
  if ((*this)[i] == Size) return;
  SplitAt(i + 1);
  const size_t k = SplitAt(i);
  FRuns[k].Size = Size;
  // The join behind k comes first, since joining k erases it and moves the later runs down. Set(4,
  // 30) on ten cells of 20 leaves runs starting at 0, 4 and 5.
  JoinBefore(k + 1);
  JoinBefore(k);
}

void TAxisSizes::Resize(int Count, int Size) {
  Count = std::max(Count, 0);
  if (Count < FCount) {
    // FCount must still hold the old count here, because SplitAt compares with it.
    FRuns.resize(SplitAt(Count));
    FCount = Count;
  } else if (Count > FCount) {
    FRuns.push_back({FCount, Size});
    FCount = Count;
    JoinBefore(FRuns.size() - 1);
  }
}

void TAxisSizes::Insert(int i, int Size) {
  const size_t k = SplitAt(i);
  // Shifting before the insertion leaves the new run's own start at i.
  ShiftFrom(k, 1);
  FRuns.insert(FRuns.begin() + static_cast<std::ptrdiff_t>(k), {i, Size});
  ++FCount;
  JoinBefore(k + 1);
  JoinBefore(k);
}

void TAxisSizes::Erase(int i) {
  SplitAt(i + 1);
  const size_t k = SplitAt(i);
  FRuns.erase(FRuns.begin() + static_cast<std::ptrdiff_t>(k));
  ShiftFrom(k, -1);
  --FCount;
  JoinBefore(k);
}
