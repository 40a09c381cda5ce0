// TDataTable statistics of cell blocks: counts, sums, moments, extremes, quartiles, percentiles.
#include "datatable/datatable.h"

#include "datatable/datatable_internal.h"
#include "foundation/combsort.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <limits>
#include <vector>

namespace {
// Extremes of no cells; cells beyond it still give their own extremes.
constexpr double StartMinimum = 1.7e38;
// Running extremes start here rather than at StartMinimum, so that cells beyond 1.7e38 still
// replace the start value.
constexpr double Unbounded = std::numeric_limits<double>::infinity();

// The quartile rule on n ascending values, at(i) the i-th (0-based): quartile i (1..3) at the
// position (n + 1) i / 4, kept within the values; 0 without values.
template <class At>
double QuartileRule(int n, int i, At at) {
  if (n == 0) return 0;
  // For n = 4 and i = 1 the position is 1.25: a quarter of the way from the first value to the
  // second. It counts from 1, hence at(k - 1) for the value at position k.
  const double h = (n + 1) * 0.25 * i;
  const int k = static_cast<int>(h);
  const double f = h - k;
  // Few values push the position outside them: n = 1 gives 0.5 for the first quartile and 1.5 for
  // the third, and both then read the single value.
  if (k == 0) return at(0);
  if (k >= n) return at(n - 1);
  return at(k - 1) + f * (at(k) - at(k - 1));
}

// The percentile rule: prob (percent, clamped) interpolated at the position (n - 1) prob / 100.
template <class At>
double PercentileRule(int n, double prob, At at) {
  // Values outside 0..100 are accepted and act as the nearer bound.
  prob = std::clamp(prob, 0.0, 100.0);
  if (n == 0) return 0;
  if (n == 1) return at(0);
  if (prob == 100) return at(n - 1);
  // For n = 5 and prob = 90 the position is 3.6, so the result lies 0.6 of the way from at(3) to
  // at(4). Unlike the quartile rule, this position counts from 0.
  const double pos = (n - 1) * prob / 100;
  const int k = static_cast<int>(pos);
  const double f = pos - k;
  // The test keeps at(k + 1) within the values should the position land on the last one.
  return k + 1 < n ? at(k) + f * (at(k + 1) - at(k)) : at(n - 1);
}

// Every order statistic the box summary reads, through one accessor.
template <class At>
void BoxOrderStatistics(int n, At at, TNumCellsSummary &s) {
  // Which positions are read depends on n alone, never on what at returns. SummaryOfNumCells
  // relies on this when it runs the rules once just to collect the positions.
  s.Q1 = QuartileRule(n, 1, at);
  s.Q2 = QuartileRule(n, 2, at);
  s.Q3 = QuartileRule(n, 3, at);
  s.P10 = PercentileRule(n, 10, at);
  s.P90 = PercentileRule(n, 90, at);
}
}  // namespace

// None when the selection can take no cell at all.
struct TDataTable::TCellFilter {
  // Need 0 demands nothing; otherwise one of its bits is enough. A single bit of Refuse turns the
  // cell down. The defaults take every cell that holds a number.
  uint8_t Need = 0, Refuse = csNotNumber;
  bool MetricOnly = false, None = false;
  bool operator()(uint8_t s) const { return (s & Refuse) == 0 && (Need == 0 || (s & Need) != 0); }
};

// Translates a selection into the test on the state byte and the test on the column. Mask matters
// only for the marked selections.
TDataTable::TCellFilter TDataTable::FilterOf(TCellSel Sel, uint8_t Mask) {
  TCellFilter f;
  switch (Sel) {
    case selNumber:
    case selValid:
      break;
    case selMarkedNumber:
    case selMarkedValid:
      // The two low bits of Mask are ignored. If nothing remains, None has to be set, because Need
      // 0 would otherwise let every number through instead of no cell.
      f.Need = Mask & 0xFC;
      f.None = f.Need == 0;
      break;
    case selEmpty:
      // Refuse is cleared so that the needed bit alone decides; the default would turn down cells
      // that hold no number.
      f.Need = csEmpty, f.Refuse = 0;
      break;
    case selImputed:
      f.Need = csImputed, f.Refuse = 0;
      break;
  }
  // The number selections skip columns that are not metric, whereas the valid, empty and imputed
  // ones take columns of every scale.
  f.MetricOnly = Sel == selNumber || Sel == selMarkedNumber;
  return f;
}

// Calls column once for each column that can contribute, with its values and states and a 0-based,
// half-open row range: rows 3 to 5 arrive as from = 2, to = 5. The cells are not filtered here,
// which is left to the callback.
template <class Column>
void TDataTable::VisitColumns(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                              uint8_t Mask, Column column) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  const TCellFilter f = FilterOf(Sel, Mask);
  if (f.None) return;
  for (int c = LowCol; c <= HighCol; ++c)
    if (!f.MetricOnly || IsMetric(c)) column(c, Values(c), States(c), LowRow - 1, HighRow);
}

// Calls visit for each selected cell, column by column and downwards within a column. Sums and
// collected arrays follow this order.
template <class Visit>
void TDataTable::VisitBlock(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                            uint8_t Mask, Visit visit) const {
  const TCellFilter selected = FilterOf(Sel, Mask);
  VisitColumns(LowCol, LowRow, HighCol, HighRow, Sel, Mask,
               [&](int c, const double *v, const uint8_t *s, int from, int to) {
                 for (int r = from; r < to; ++r)
                   if (selected(s[r])) visit(c, v[r]);
               });
}

// The count comes from a full scan with the same filter as the other block methods, so it matches
// the number of values they visit.
int TDataTable::CountCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                           uint8_t Mask) const {
  int n = 0;
  VisitBlock(LowCol, LowRow, HighCol, HighRow, Sel, Mask, [&](int, double) { ++n; });
  return n;
}

int TDataTable::CountNumCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return CountCells(LowCol, LowRow, HighCol, HighRow, selNumber, 0);
}
int TDataTable::CountValidCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return CountCells(LowCol, LowRow, HighCol, HighRow, selValid, 0);
}
int TDataTable::CountEmptyCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return CountCells(LowCol, LowRow, HighCol, HighRow, selEmpty, 0);
}
// Searches in the order of Columns, all rows of one before the next, so the first hit need not be
// in the leftmost column. Col and Row keep their values when nothing is found.
bool TDataTable::FirstEmptyCell(const std::vector<int> &Columns, int &Col, int &Row) const {
  for (int c : Columns)
    for (int r = 1; r <= NrOfRows(); ++r)
      if (IsEmpty(c, r)) {
        Col = c;
        Row = r;
        return true;
      }
  return false;
}
// A default refusal means that no cell is empty. Otherwise the arguments name the row first and
// then the column.
TInputRefusal TDataTable::RefuseEmptyCell(const std::vector<int> &Columns) const {
  int col = 0, row = 0;
  if (!FirstEmptyCell(Columns, col, row)) return {};
  return {QStringLiteral("MSG_CHOSEN_CELL_EMPTY"), {RowName(row), ColName(col)}};
}
int TDataTable::CountImputedCells(int LowCol, int LowRow, int HighCol, int HighRow) const {
  return CountCells(LowCol, LowRow, HighCol, HighRow, selImputed, 0);
}

// NumData is reset here because the scan only increments it; a block without selected cells gives
// sum 0 and count 0.
double TDataTable::SumCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                            uint8_t Mask, bool Squared, int &NumData) const {
  double S = 0;
  NumData = 0;
  VisitBlock(LowCol, LowRow, HighCol, HighRow, Sel, Mask, [&](int, double x) {
    S += Squared ? x * x : x;
    ++NumData;
  });
  return S;
}

double TDataTable::SumOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                 int &NumData) const {
  return SumCells(LowCol, LowRow, HighCol, HighRow, selNumber, 0, false, NumData);
}
double TDataTable::SumOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                    uint8_t CellState, int &NumData) const {
  return SumCells(LowCol, LowRow, HighCol, HighRow, selMarkedNumber, CellState, false, NumData);
}
double TDataTable::SumOfSquaredNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                        int &NumData) const {
  return SumCells(LowCol, LowRow, HighCol, HighRow, selNumber, 0, true, NumData);
}
double TDataTable::SumOfSquaredMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                           uint8_t CellState, int &NumData) const {
  return SumCells(LowCol, LowRow, HighCol, HighRow, selMarkedNumber, CellState, true, NumData);
}

// The block is handed to SpreadSums as a traversal instead of a collected array, so the values
// need no memory of their own. StdDev may be null.
int TDataTable::MeanVarCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                             uint8_t Mask, double &Mean, double &Variance,
                             double *StdDev) const {
  const TSpreadSums s = SpreadSums([&](auto visit) {
    VisitBlock(LowCol, LowRow, HighCol, HighRow, Sel, Mask, [&](int, double x) { visit(x); });
  });
  MeanVarOrOne(s, Mean, Variance);
  if (StdDev) *StdDev = StdDevOrOne(s);
  return int(s.N);
}

int TDataTable::MeanVarOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Mean,
                                  double &Variance) const {
  return MeanVarCells(LowCol, LowRow, HighCol, HighRow, selNumber, 0, Mean, Variance);
}
int TDataTable::MeanVarOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                     uint8_t CellState, double &Mean, double &Variance) const {
  return MeanVarCells(LowCol, LowRow, HighCol, HighRow, selMarkedNumber, CellState, Mean, Variance);
}
int TDataTable::MeanStdDevOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                     double &Mean, double &StdDev, double *Variance) const {
  // MeanVarCells needs somewhere to put the variance even when the caller passes null, so a local
  // takes it.
  double variance;
  return MeanVarCells(LowCol, LowRow, HighCol, HighRow, selNumber, 0, Mean,
                      Variance ? *Variance : variance, &StdDev);
}
int TDataTable::MeanStdDevOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                        uint8_t CellState, double &Mean, double &StdDev,
                                        double *Variance) const {
  double variance;
  return MeanVarCells(LowCol, LowRow, HighCol, HighRow, selMarkedNumber, CellState, Mean,
                      Variance ? *Variance : variance, &StdDev);
}

// Returns the number of selected cells. Rounded applies to categorial columns only; the others
// keep their exact values in the same scan.
int TDataTable::MinMaxCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                            uint8_t Mask, bool Rounded, double &Minimum, double &Maximum) const {
  // Runs of up to a million rows of a column, scanned on threads; their results combine in the
  // order of a scan of the whole block, which keeps the first of equal extremes (0 and -0).
  struct TRun {
    const double *v;
    const uint8_t *s;
    int from, to;
    bool round;
    // Each run has its own extremes and count, so the threads write to no common variable until
    // the runs are combined.
    double lo = Unbounded, hi = -Unbounded;
    int n = 0;
  };
  // This is 1,048,576 rows: a column block of 2,500,000 rows becomes three runs, the last of
  // 402,848 rows.
  constexpr int runRows = 1 << 20;
  std::vector<TRun> runs;
  int64_t cells = 0;
  VisitColumns(LowCol, LowRow, HighCol, HighRow, Sel, Mask,
               [&](int c, const double *v, const uint8_t *s, int from, int to) {
                 for (int r = from; r < to; r += runRows)
                   runs.push_back({v, s, r, std::min(to, r + runRows), Rounded && IsCategorial(c)});
                 // Counts the rows to be read, selected or not, because that is the work the
                 // number of threads is chosen by.
                 cells += to - from;
               });
  const TCellFilter selected = FilterOf(Sel, Mask);
  const auto scanRun = [&](int k) {
    TRun &run = runs[size_t(k)];
    // The conversion is a parameter so that the choice whether to round is made once per run and
    // not for every cell.
    const auto scan = [&](auto value) {
      for (int r = run.from; r < run.to; ++r) {
        if (!selected(run.s[r])) continue;
        const double x = value(run.v[r]);
        // Strict comparisons keep the earlier of two equal values; the combining loop below does
        // the same across runs.
        if (x < run.lo) run.lo = x;
        if (x > run.hi) run.hi = x;
        ++run.n;
      }
    };
    if (run.round)
      scan([](double x) { return RoundHalfEven(x); });
    else
      scan([](double x) { return x; });
  };
  // A run cannot fail: it only reads.
  RunQuietJobs(int(runs.size()), PassThreads(cells, int(runs.size())), scanRun);
  Minimum = Unbounded;
  Maximum = -Unbounded;
  int n = 0;
  // The runs are combined in the order they were created, not the order in which threads finish,
  // so the result does not depend on the number of threads.
  for (const TRun &run : runs) {
    if (run.lo < Minimum) Minimum = run.lo;
    if (run.hi > Maximum) Maximum = run.hi;
    n += run.n;
  }
  // The count decides whether there were cells, not the extremes, since an infinite cell could
  // leave them at their start values. With no cells the Minimum is larger than the Maximum.
  if (n == 0) Minimum = StartMinimum, Maximum = -StartMinimum;
  return n;
}

int TDataTable::MinMaxOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Minimum,
                                 double &Maximum) const {
  return MinMaxCells(LowCol, LowRow, HighCol, HighRow, selNumber, 0, false, Minimum, Maximum);
}
// Uses the valid selection, so marked cells in columns that are not metric take part as well.
int TDataTable::MinMaxOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                    uint8_t CellState, double &Minimum, double &Maximum) const {
  return MinMaxCells(LowCol, LowRow, HighCol, HighRow, selMarkedValid, CellState, false, Minimum,
                     Maximum);
}
int TDataTable::MinMaxOfValidCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                   double &Minimum, double &Maximum) const {
  return MinMaxCells(LowCol, LowRow, HighCol, HighRow, selValid, 0, true, Minimum, Maximum);
}

// Adds logarithms instead of multiplying, which could overflow: 2 and 8 give exp((ln 2 + ln 8) /
// 2) = 4. One zero makes the result 0, and a negative value raises an error.
double TDataTable::GeometricMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                           int &NumData) const {
  double S = 0;
  bool zero = false;
  NumData = 0;
  VisitBlock(LowCol, LowRow, HighCol, HighRow, selNumber, 0, [&](int, double x) {
    if (x < 0)
      RaiseComponentError<EQKTMatrixError>(this, "negative argument passed to GeometricMean");
    if (x == 0) {
      // A zero is noted and left out of both the sum and NumData. The scan goes on, so a negative
      // value after it still raises the error.
      zero = true;
      return;
    }
    S += std::log(x);
    ++NumData;
  });
  return (zero || NumData == 0) ? 0.0 : std::exp(S / NumData);
}

// The count divided by the sum of reciprocals: 2 and 6 give 2 / (1/2 + 1/6) = 3. Zero is refused
// here, unlike in the geometric mean, because its reciprocal has no finite value.
double TDataTable::HarmonicMeanOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                          int &NumData) const {
  double S = 0;
  NumData = 0;
  VisitBlock(LowCol, LowRow, HighCol, HighRow, selNumber, 0, [&](int, double x) {
    if (x <= 0)
      RaiseComponentError<EQKTMatrixError>(this,
                                           "negative or zero argument passed to HarmonicMean");
    S += 1.0 / x;
    ++NumData;
  });
  return NumData == 0 ? 0.0 : NumData / S;
}

// E is the exception class raised when memory runs out, so each caller reports the failure as its
// own kind of error.
template <class E>
TDoubleArray TDataTable::CollectSorted(int LowCol, int LowRow, int HighCol, int HighRow,
                                       TCellSel Sel, uint8_t Mask) const {
  TDoubleArray work;
  try {
    // Counting first costs a second scan, but then push_back never has to reallocate and memory
    // can run out only inside this try block.
    work.reserve(CountCells(LowCol, LowRow, HighCol, HighRow, Sel, Mask));
  } catch (const std::bad_alloc &) {
    RaiseComponentError<E>(this, MsgNotEnoughMemory);
  }
  VisitBlock(LowCol, LowRow, HighCol, HighRow, Sel, Mask,
             [&](int, double x) { work.push_back(x); });
  // The quartile rule reads by rank, so the values must be ascending.
  CombSortDoubles(work, true);
  return work;
}

// The result is true whenever the method returns; lack of memory raises an error instead. Without
// cells the quartiles and NumData are 0, so NumData tells an empty block from quartiles that are
// really 0.
bool TDataTable::QuartilesCells(int LowCol, int LowRow, int HighCol, int HighRow, TCellSel Sel,
                                uint8_t Mask, double &Q1, double &Q2, double &Q3,
                                int &NumData) const {
  const TDoubleArray x =
      CollectSorted<EQKTDataTableError>(LowCol, LowRow, HighCol, HighRow, Sel, Mask);
  const int n = static_cast<int>(x.size());
  NumData = n;
  const auto at = [&](int i) { return x[i]; };
  Q1 = QuartileRule(n, 1, at);
  Q2 = QuartileRule(n, 2, at);
  Q3 = QuartileRule(n, 3, at);
  return true;
}

bool TDataTable::QuartilesOfNumCells(int LowCol, int LowRow, int HighCol, int HighRow, double &Q1,
                                     double &Q2, double &Q3, int &NumData) const {
  return QuartilesCells(LowCol, LowRow, HighCol, HighRow, selNumber, 0, Q1, Q2, Q3, NumData);
}
bool TDataTable::QuartilesOfMarkedCells(int LowCol, int LowRow, int HighCol, int HighRow,
                                        double &Q1, double &Q2, double &Q3, uint8_t CellState,
                                        int &NumData) const {
  return QuartilesCells(LowCol, LowRow, HighCol, HighRow, selMarkedNumber, CellState, Q1, Q2, Q3,
                        NumData);
}

double TDataTable::PercentileCells(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                                   TCellSel Sel, uint8_t Mask, int &NumData) const {
  TDoubleArray x;
  try {
    x.reserve(CountCells(LowCol, LowRow, HighCol, HighRow, Sel, Mask));
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTMatrixError>(this, MsgNotEnoughMemory);
  }
  VisitBlock(LowCol, LowRow, HighCol, HighRow, Sel, Mask, [&](int, double v) { x.push_back(v); });
  NumData = static_cast<int>(x.size());
  // The rule reads at most two neighbouring order statistics: place only those, not the whole
  // sorted run. Each call puts x[i] in its sorted place, the smaller values before it and the
  // larger ones after it.
  int placed = -1;
  // The value is right whatever the order of the calls; only the cost differs. It is returned as a
  // copy, because a later call may move the elements of x.
  const auto at = [&](int i) {
    if (i == placed) return x[i];
    // With position i - 1 placed, nothing from i on is smaller than it, so the next order
    // statistic is simply the minimum of that tail. Swapping it to i keeps the same property for
    // the following call.
    if (placed >= 0 && i == placed + 1)
      std::iter_swap(x.begin() + i, std::min_element(x.begin() + i, x.end()));
    else
      std::nth_element(x.begin(), x.begin() + i, x.end());
    placed = i;
    return x[i];
  };
  return PercentileRule(NumData, prob, at);
}

double TDataTable::PercentileOfNumCells(double prob, int LowCol, int LowRow, int HighCol,
                                        int HighRow, int &NumData) const {
  return PercentileCells(prob, LowCol, LowRow, HighCol, HighRow, selNumber, 0, NumData);
}
double TDataTable::PercentileOfMarkedCells(double prob, int LowCol, int LowRow, int HighCol,
                                           int HighRow, uint8_t CellState, int &NumData) const {
  return PercentileCells(prob, LowCol, LowRow, HighCol, HighRow, selMarkedNumber, CellState,
                         NumData);
}

// Gathers the block once and derives everything from that copy: extremes during the scan, then the
// mean, then the quartiles and percentiles by partial selection instead of a full sort.
TNumCellsSummary TDataTable::SummaryOfNumCells(int LowCol, int LowRow, int HighCol,
                                               int HighRow) const {
  TNumCellsSummary s;
  TDoubleArray work;
  try {
    work.reserve(CountCells(LowCol, LowRow, HighCol, HighRow, selNumber, 0));
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTDataTableError>(this, MsgNotEnoughMemory);
  }
  double lo = Unbounded, hi = -Unbounded;
  VisitBlock(LowCol, LowRow, HighCol, HighRow, selNumber, 0, [&](int, double x) {
    work.push_back(x);
    if (x < lo) lo = x;
    if (x > hi) hi = x;
  });
  const int n = static_cast<int>(work.size());
  // Without cells the extremes keep the values a new TNumCellsSummary has.
  if (n > 0) s.Minimum = lo, s.Maximum = hi;
  s.NumData = n;
  double variance = 0;
  // Runs before the selections below reorder work, so the values are summed in scan order. The
  // variance is needed only to make the call.
  MeanVarOrOne(ArraySpreadSums(work.data(), n), s.Mean, variance);
  // The rules name at most ten positions: note them, select each in turn from the part above the
  // previous one, then read them.
  std::vector<int> needed;
  // A trial run that reads no data: the accessor notes each position and returns 0, and the zeros
  // it leaves in s are overwritten by the second run. For n = 10 the positions are 0, 1, 2, 4, 5,
  // 7, 8 and 9 once repeats are dropped.
  BoxOrderStatistics(
      n,
      [&](int i) {
        needed.push_back(i);
        return 0.0;
      },
      s);
  // Ascending order without repeats is required by the loop below: from moves past each placed
  // position, so a repeated or smaller one would lie before the range being searched.
  std::sort(needed.begin(), needed.end());
  needed.erase(std::unique(needed.begin(), needed.end()), needed.end());
  auto from = work.begin();
  for (const int i : needed) {
    // Everything before from is no larger than what follows, so selecting within the tail still
    // puts the value of rank i in the whole array at i.
    std::nth_element(from, work.begin() + i, work.end());
    from = work.begin() + i + 1;
  }
  // Only the noted positions of work are sure to hold their sorted values now, and the same n
  // makes the rules read exactly those.
  BoxOrderStatistics(
      n, [&](int i) { return work[i]; }, s);
  return s;
}
