// TransformMatrixData: group statistics from the table's routines, then one map per group
// written straight into the value store, announced once.
#include "shell/matrixscaling.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/numerics.h"
#include "foundation/openarrays_rescale.h"
#include "foundation/processors.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr uint8_t csMarked = csMarkA | csMarkB;
constexpr double Tiny = 1e-100;
// Rows of a column one worker thread maps at a time.
constexpr int RowsPerRun = 1 << 16;

// A block of the table (a whole dimension as 1..count) and whether only its marked cells count.
struct TGroup {
  int LowCol, LowRow, HighCol, HighRow;
  bool Marked;
};

// What a group's cells become: P, Q and the mean are the group's numbers for the type (see Apply).
struct TCellMap {
  int Type;
  double P = 0, Q = 1;
  double A = 0, B = 0;
  TTwoPartMean Mean;
};

double Apply(const TCellMap &m, double x) {
  switch (m.Type) {
    case sctMeanCenter:
      return m.Mean.Less(x);
    case sctStandardize:
      return m.Mean.Less(x) / m.Q;
    case sctQNormalize:
      return (x - m.P) / m.Q;
    case sctConstSum:
    case sctMaxAbs:
      return m.A * x / m.Q;
    case sctConstSquaredSum:
      return x * m.P;
    case sctRange:
      // From the minimum Q: a large common offset of the group costs no digits.
      return m.A + (x - m.Q) * m.P;
    default:
      return Squash(x, m.A, m.B, 1);
  }
}

// Order statistics of values by selection: each rank asked for is placed by a partial sort of
// the stretch between the ranks placed before, so that later ranks cost less.
class TOrderStatistics {
 public:
  explicit TOrderStatistics(std::vector<double> v) : FV(std::move(v)) {}
  size_t Count() const { return FV.size(); }
  double At(size_t rank) {
    auto hi = std::lower_bound(FPlaced.begin(), FPlaced.end(), rank);
    if (hi != FPlaced.end() && *hi == rank) return FV[rank];
    const size_t from = hi == FPlaced.begin() ? 0 : *(hi - 1) + 1;
    const size_t to = hi == FPlaced.end() ? FV.size() : *hi;
    if (rank == from)  // the smallest of the stretch: one scan
      std::iter_swap(FV.begin() + rank, std::min_element(FV.begin() + from, FV.begin() + to));
    else
      std::nth_element(FV.begin() + from, FV.begin() + rank, FV.begin() + to);
    FPlaced.insert(hi, rank);
    return FV[rank];
  }

 private:
  std::vector<double> FV;
  std::vector<size_t> FPlaced;
};

// The table's percentile rule, prob in percent within (0, 100]: interpolated at the position
// (n - 1) prob / 100 of the ascending values; 0 without values. By selection instead of the
// table's sort, which costs seconds on a million rows; the value is the same.
double SelectPercentile(TOrderStatistics &v, double prob) {
  const size_t n = v.Count();
  if (n == 0) return 0;
  if (n == 1 || prob >= 100) return v.At(n - 1);
  const double pos = (n - 1) * prob / 100;
  const size_t k = static_cast<size_t>(pos);
  const double lo = v.At(k);
  return lo + (pos - k) * (v.At(k + 1) - lo);
}

bool IsMetric(const TDataTable &t, int c) {
  const TMScaleType s = t.MScaleType(c);
  return s == stInterval || s == stRatio;
}

// Progress steps, handed on about every 65536 cells, so that a million short rows do not call
// the hook a million times while every long column does.
class TSteps {
 public:
  explicit TSteps(int CellsPerStep) : FBatch(std::max(1, 65536 / std::max(1, CellsPerStep))) {}
  ~TSteps() { Flush(); }
  void Step() {
    if (++FPending == FBatch) Flush();
  }

 private:
  void Flush() {
    if (FPending) AdvanceCalcProgress(FPending);
    FPending = 0;
  }
  int FBatch;
  int FPending = 0;
};

class TScaler {
 public:
  TScaler(TDataTable &t, int Mode, int Type, double A, double B)
      : T(t), FRowsOfMarks(Mode == sgMarkedRows) {
    FMap.Type = Type;
    FMap.A = A;
    FMap.B = B;
  }

  int Flags = 0;
  bool Written = false;

  // The map of the group, computed before any of its cells changes; false (with the flag of the
  // reason) when the group stays as it is.
  bool Prepare(const TGroup &g) { return Prepare(g, FMap, Flags); }

  // The same into Map and Flags of the caller: reads the table only, so that several groups
  // may be prepared at once.
  bool Prepare(const TGroup &g, TCellMap &Map, int &Flags) const {
    Map.Type = FMap.Type;
    Map.A = FMap.A;
    Map.B = FMap.B;
    switch (Map.Type) {
      case sctMeanCenter: {
        const std::vector<double> v = NumberCells(g);
        Map.Mean = ArrayTwoPartMean(v.data(), long(v.size()));
        return true;
      }
      case sctStandardize:
        return PrepareStandardize(g, Map, Flags);
      case sctConstSum: {
        int n = 0;
        Map.Q = g.Marked ? T.SumOfMarkedCells(g.LowCol, g.LowRow, g.HighCol, g.HighRow, csMarked, n)
                         : T.SumOfNumCells(g.LowCol, g.LowRow, g.HighCol, g.HighRow, n);
        return Check(std::fabs(Map.Q) >= Tiny, sfSumZero, Flags);
      }
      case sctConstSquaredSum: {
        const double Q = SumOfSquares(g);
        Map.P = std::sqrt(Map.A) / std::sqrt(Q);
        return Check(std::fabs(Q) >= Tiny, sfSumZero, Flags);
      }
      case sctMaxAbs: {
        double lo = 0, hi = 0;
        const int n = MinMax(g, lo, hi);
        Map.Q = n == 0 ? 0 : std::max(std::fabs(lo), std::fabs(hi));
        return Check(Map.Q != 0, sfMaxAbsZero, Flags);
      }
      case sctRange:
        return PrepareRange(g, Map, Flags);
      case sctQNormalize: {
        TOrderStatistics v(NumberCells(g));
        Map.P = SelectPercentile(v, 50);
        Map.Q = std::fabs(Map.P - SelectPercentile(v, Map.A));
        return Check(Map.Q >= Tiny, sfVarianceZero, Flags);
      }
      default:
        return true;
    }
  }

  // Rows LowRow..HighRow of column c, only the marked cells when asked. A cell's new value
  // depends on itself and the map only, so long columns are shared out in runs of rows.
  void WriteColumn(int c, int LowRow, int HighRow, bool Marked) {
    WriteColumn(c, LowRow, HighRow, Marked, FMap);
  }
  void WriteColumn(int c, int LowRow, int HighRow, bool Marked, const TCellMap &Map) {
    double *v = T.NumericData()->Mat[c - 1].data();
    const bool rounded = T.IsCategorial(c);
    const auto rows = [&](int from, int to) {
      for (int r = from; r <= to; ++r)
        if (!Marked || (T.CellState(c, r) & csMarked))
          v[r - 1] = Apply(Map, rounded ? T.Elem(c, r) : v[r - 1]);
    };
    Written = true;
    // A row's cell is one run: asking for the processors (a system call) would cost more.
    const int runs = (HighRow - LowRow) / RowsPerRun + 1;
    const int threads = runs < 2 ? 1 : std::min(runs, UsableProcessorCount());
    if (threads < 2) return rows(LowRow, HighRow);
    TWorkPool pool(runs, [&](int run) {
      const int from = LowRow + run * RowsPerRun;
      rows(from, std::min(HighRow, from + RowsPerRun - 1));
    });
    pool.Run(threads, false);
  }

  void WriteRow(int r, bool Marked) {
    for (int c = 1; c <= T.NrOfColumns(); ++c) WriteColumn(c, r, r, Marked);
  }

 private:
  static bool Check(bool ok, int flag, int &Flags) {
    if (!ok) Flags |= flag;
    return ok;
  }

  double SumOfSquares(const TGroup &g) const {
    int n = 0;
    return g.Marked
               ? T.SumOfSquaredMarkedCells(g.LowCol, g.LowRow, g.HighCol, g.HighRow, csMarked, n)
               : T.SumOfSquaredNumCells(g.LowCol, g.LowRow, g.HighCol, g.HighRow, n);
  }

  int MinMax(const TGroup &g, double &lo, double &hi) const {
    return g.Marked
               ? T.MinMaxOfMarkedCells(g.LowCol, g.LowRow, g.HighCol, g.HighRow, csMarked, lo, hi)
               : T.MinMaxOfNumCells(g.LowCol, g.LowRow, g.HighCol, g.HighRow, lo, hi);
  }

  // The cells the table's means and percentiles count: numbers of interval and ratio columns,
  // in the table's order.
  std::vector<double> NumberCells(const TGroup &g) const {
    std::vector<double> v;
    v.reserve(static_cast<size_t>(g.HighCol - g.LowCol + 1) * (g.HighRow - g.LowRow + 1));
    for (int c = g.LowCol; c <= g.HighCol; ++c) {
      if (!IsMetric(T, c)) continue;
      const double *x = T.NumericData()->Mat[c - 1].data();
      for (int r = g.LowRow; r <= g.HighRow; ++r) {
        const uint8_t s = T.CellState(c, r);
        if (!(s & csNotNumber) && (!g.Marked || (s & csMarked))) v.push_back(x[r - 1]);
      }
    }
    return v;
  }

  // The table's deviation counts 1 below three values; two values have a sample variance. The
  // deviation is taken itself: the variance of tiny or huge data is no normal double.
  bool PrepareStandardize(const TGroup &g, TCellMap &Map, int &Flags) const {
    const std::vector<double> v = NumberCells(g);
    const TSpreadSums s = ArraySpreadSums(v.data(), long(v.size()));
    Map.Mean = ArrayTwoPartMean(v.data(), long(v.size()));
    Map.Q = v.size() == 2 ? s.StdDevX() : StdDevOrOne(s);
    return Check(Map.Q != 0, sfVarianceZero, Flags);
  }

  // Minimum to A, maximum to B; a group without numbers has no range.
  bool PrepareRange(const TGroup &g, TCellMap &Map, int &Flags) const {
    double lo = 0, hi = 0;
    const double r = MinMax(g, lo, hi) == 0 ? 0 : hi - lo;
    if (!Check(FRowsOfMarks ? std::fabs(r) >= Tiny : r != 0, sfRangeZero, Flags)) return false;
    Map.P = (Map.B - Map.A) / r;
    Map.Q = lo;
    return true;
  }

  TDataTable &T;
  TCellMap FMap;
  bool FRowsOfMarks;
};

bool Aborted(TScaler &s) {
  if (CalcAbort) s.Flags |= sfAborted;
  return CalcAbort;
}

bool AnyCategorial(const TDataTable &t, bool OnlyMarkedColumns) {
  for (int c = 1; c <= t.NrOfColumns(); ++c)
    if (t.IsCategorial(c) && (!OnlyMarkedColumns || t.IfColHasCellState(c, csMarked))) return true;
  return false;
}

// A column's map, prepared ahead of its writing.
struct TColumnMap {
  TCellMap Map;
  int Flags = 0;
  bool Ok = false;
};

// The maps of Items[First .. First + Count - 1] (columns outside the table or not metric are
// left alone), on the pool when the columns are long: each is its own job with the table's own
// order of terms, so the maps do not depend on the threads.
std::vector<TColumnMap> PrepareColumns(const TScaler &s, const TDataTable &t,
                                       const TIntArray &Items, size_t First, int Count) {
  std::vector<TColumnMap> maps(static_cast<size_t>(Count));
  std::vector<std::exception_ptr> failed(maps.size());
  const auto prepare = [&](int i) {
    const int c = Items[First + i];
    if (c < 1 || c > t.NrOfColumns() || !IsMetric(t, c)) return;
    TColumnMap &m = maps[static_cast<size_t>(i)];
    try {
      m.Ok = s.Prepare({c, 1, c, t.NrOfRows(), false}, m.Map, m.Flags);
    } catch (...) {
      failed[static_cast<size_t>(i)] = std::current_exception();
    }
  };
  const int threads = std::min(Count, UsableProcessorCount());
  if (threads < 2 || t.NrOfRows() < RowsPerRun) {
    for (int i = 0; i < Count; ++i) prepare(i);
  } else {
    TWorkPool pool(Count, prepare);
    pool.Run(threads, false);
  }
  for (const std::exception_ptr &e : failed)
    if (e) std::rethrow_exception(e);
  return maps;
}

// How many items from First on make the next batch: at most one per core, and no column twice,
// since its second map is taken from the values the first one wrote.
int BatchSize(const TIntArray &Items, size_t First) {
  size_t end = First;
  const size_t cores = size_t(UsableProcessorCount());
  while (end < Items.size() && end - First < cores &&
         std::find(Items.begin() + First, Items.begin() + end, Items[end]) == Items.begin() + end)
    ++end;
  return static_cast<int>(end - First);
}

// Columns are prepared a batch at a time, then written one by one, so that an abort still falls
// between two columns.
void ScaleColumns(TScaler &s, const TDataTable &t, const TIntArray &Items) {
  TSteps steps(t.NrOfRows());
  for (size_t first = 0; first < Items.size();) {
    if (Aborted(s)) return;
    const int count = BatchSize(Items, first);
    const std::vector<TColumnMap> maps = PrepareColumns(s, t, Items, first, count);
    for (int i = 0; i < count; ++i) {
      if (Aborted(s)) return;
      steps.Step();
      const int c = Items[first + i];
      if (c < 1 || c > t.NrOfColumns()) continue;
      if (!IsMetric(t, c)) {
        s.Flags |= sfCategorial;
        continue;
      }
      const TColumnMap &m = maps[static_cast<size_t>(i)];
      s.Flags |= m.Flags;
      if (m.Ok) s.WriteColumn(c, 1, t.NrOfRows(), false, m.Map);
    }
    first += static_cast<size_t>(count);
  }
}

void ScaleRows(TScaler &s, const TDataTable &t, const TIntArray &Items) {
  TSteps steps(t.NrOfColumns());
  if (AnyCategorial(t, false)) s.Flags |= sfCategorial;
  for (const int r : Items) {
    if (Aborted(s)) return;
    steps.Step();
    if (r < 1 || r > t.NrOfRows()) continue;
    if (s.Prepare({1, r, t.NrOfColumns(), r, false})) s.WriteRow(r, false);
  }
}

// Modes 2 and 5: one statistic for every written column.
void ScaleTable(TScaler &s, const TDataTable &t, bool Marked) {
  TSteps steps(t.NrOfRows());
  const bool ok = s.Prepare({1, 1, t.NrOfColumns(), t.NrOfRows(), Marked});
  if (Aborted(s)) return;
  for (int c = 1; c <= t.NrOfColumns(); ++c) {
    steps.Step();
    if (Marked && !t.IfColHasCellState(c, csMarked)) continue;
    if (!IsMetric(t, c))
      s.Flags |= sfCategorial;
    else if (ok)
      s.WriteColumn(c, 1, t.NrOfRows(), Marked);
  }
}

void ScaleMarkedColumns(TScaler &s, const TDataTable &t) {
  TSteps steps(t.NrOfRows());
  for (int c = 1; c <= t.NrOfColumns(); ++c) {
    if (Aborted(s)) return;
    steps.Step();
    if (!t.IfColHasCellState(c, csMarked)) continue;
    if (!IsMetric(t, c)) {
      s.Flags |= sfCategorial;
      continue;
    }
    if (s.Prepare({c, 1, c, t.NrOfRows(), true})) s.WriteColumn(c, 1, t.NrOfRows(), true);
  }
}

void ScaleMarkedRows(TScaler &s, const TDataTable &t) {
  TSteps steps(t.NrOfColumns());
  if (AnyCategorial(t, true)) s.Flags |= sfCategorial;
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    if (Aborted(s)) return;
    steps.Step();
    if (t.IfRowHasCellState(r, csMarked) && s.Prepare({1, r, t.NrOfColumns(), r, true}))
      s.WriteRow(r, true);
  }
}

}  // namespace

int TransformMatrixData(int Mode, int ScalingType, const TIntArray &Items, double ParA, double ParB,
                        TDataTable &Table) {
  if (ScalingType == sctQNormalize && (ParA <= 0 || ParA >= 100)) return sfBadPercentile;
  if (ScalingType == sctConstSquaredSum && ParA < 0) return sfNegativeSquareSum;
  if (Mode < sgColumns || Mode > sgMarkedTable || ScalingType < sctMeanCenter ||
      ScalingType > sctSquash)
    return 0;
  TTableUpdate once(Table);
  TScaler s(Table, Mode, ScalingType, ParA, ParB);
  switch (Mode) {
    case sgColumns:
      ScaleColumns(s, Table, Items);
      break;
    case sgRows:
      ScaleRows(s, Table, Items);
      break;
    case sgTable:
      ScaleTable(s, Table, false);
      break;
    case sgMarkedColumns:
      ScaleMarkedColumns(s, Table);
      break;
    case sgMarkedRows:
      ScaleMarkedRows(s, Table);
      break;
    default:
      ScaleTable(s, Table, true);
  }
  if (s.Written) Table.ChangedData();
  return s.Flags;
}

int TransformMatrixDataSteps(int Mode, const TIntArray &Items, const TDataTable &Table) {
  switch (Mode) {
    case sgColumns:
    case sgRows:
      return static_cast<int>(Items.size());
    case sgMarkedRows:
      return Table.NrOfRows();
    default:
      return Table.NrOfColumns();
  }
}
