// One axis of the grid: the sizes of its cells and the walks over them that place the cells
// in the viewport. The walks start at the first scrolled cell shown and stop at the viewport's
// end, so they cost what is shown, not what the axis holds.
#pragma once

#include <algorithm>
#include <vector>

// Cell sizes kept as runs of one size: a million rows of the default height are one run, and a
// row of its own height adds at most two.
class TAxisSizes {
 public:
  int size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  // The size of cell i, 0 <= i < size().
  int operator[](int i) const;
  int RunCount() const { return static_cast<int>(FRuns.size()); }

  void Assign(int Count, int Size);
  void Fill(int Size) { Assign(FCount, Size); }
  void Set(int i, int Size);
  // The cells added at the end get Size.
  void Resize(int Count, int Size);
  // A cell of Size before cell i (i == size() appends).
  void Insert(int i, int Size);
  void Erase(int i);

 private:
  struct TRun {
    int Start, Size;
  };
  // The run holding cell i.
  size_t RunOf(int i) const;
  // Makes a run start at cell i and returns it; FRuns.size() for i == size().
  size_t SplitAt(int i);
  // Joins run k to the run before it when both have one size.
  void JoinBefore(size_t k);
  void ShiftFrom(size_t k, int By);

  // Ordered by Start, the first at 0; neighbours differ in size.
  std::vector<TRun> FRuns;
  int FCount = 0;
};

// The walks below take the sizes of the cells, the number of fixed cells at the start of the axis,
// the first scrolled cell shown after them and the extent of the viewport along the axis.

// Start of cell i, -1 when it is scrolled away or lies beyond the extent.
template <class Sizes>
int AxisPos(const Sizes &sizes, int fixed, int first, int i, int extent) {
  const int n = static_cast<int>(sizes.size());
  if (i < 0 || i >= n || (i >= fixed && i < first)) return -1;
  int pos = 0;
  for (int k = 0; k < std::min(i, fixed); ++k) pos += sizes[k];
  for (int k = first; k < i; ++k) {
    pos += sizes[k];
    if (pos > extent) return -1;
  }
  return pos;
}

// Number of scrolled cells wholly inside the extent, at least 1.
template <class Sizes>
int AxisFullyVisible(const Sizes &sizes, int fixed, int first, int extent) {
  const int n = static_cast<int>(sizes.size());
  int pos = 0;
  for (int k = 0; k < fixed && k < n; ++k) pos += sizes[k];
  int count = 0;
  for (int k = first; k < n && pos + sizes[k] <= extent; ++k, ++count) pos += sizes[k];
  return std::max(count, 1);
}

// The cell under coordinate p, -1 when none.
template <class Sizes>
int AxisCellAt(const Sizes &sizes, int fixed, int first, int p) {
  if (p < 0) return -1;
  const int n = static_cast<int>(sizes.size());
  int pos = 0;
  for (int k = 0; k < n; ++k) {
    const int cell = k < fixed ? k : k - fixed + first;
    if (cell >= n) return -1;
    pos += sizes[cell];
    if (p < pos) return cell;
  }
  return -1;
}
