// TDataTable in-place standardising and centring, covariance-type matrices, contingency tables,
// category counts and serialising into one stacked column.
#include "datatable/datatable.h"

#include "datatable/datatable_internal.h"
#include "foundation/calcprogress.h"
#include "foundation/processors.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <thread>

namespace {
void SetEntry(TVector *v, int ix, double value) {
  if (v) v->SetVal(ix, value);
}

// The number cells of a run about their mean, taken so that far from the origin they keep their
// digits (x - mean alone carries the mean's rounding), each then divided by Scale.
void CentreNumbers(double *v, const uint8_t *s, int n, double Scale) {
  TDoubleArray x;
  for (int r = 0; r < n; ++r)
    if ((s[r] & csNotNumber) == 0) x.push_back(v[r]);
  CentreOnMean(x);
  size_t i = 0;
  for (int r = 0; r < n; ++r)
    if ((s[r] & csNotNumber) == 0) v[r] = x[i++] / Scale;
}
}  // namespace

void TDataTable::CheckNoCategorialColumn(const char *msg) const {
  for (int c = 1; c <= FNrOfCols; ++c)
    if (IsCategorial(c)) RaiseComponentError<EQKTDataTableError>(this, msg);
}

void TDataTable::RowMeanStdDevsOfNumCells(TDoubleArray &Mean, TDoubleArray &StdDev) const {
  // visit(r, x) for the number cells of the metric columns.
  const auto cells = [this](auto visit) {
    for (int c = 1; c <= FNrOfCols; ++c) {
      if (!IsMetric(c)) continue;
      const double *v = Values(c);
      const uint8_t *s = States(c);
      for (int r = 0; r < FNrOfRows; ++r)
        if ((s[r] & csNotNumber) == 0) visit(r, v[r]);
    }
  };
  // Each row's deviations are taken times the power of two that brings its values near 1.
  TDoubleArray n(size_t(FNrOfRows), 0.0), centre(n), d(n), q(n), largest(n), f(n);
  std::vector<TCompensatedSum> sum(static_cast<size_t>(FNrOfRows));
  cells([&](int r, double x) {
    n[r] += 1, sum[r].Add(x);
    largest[r] = std::max(largest[r], std::fabs(x));
  });
  std::vector<int> k(size_t(FNrOfRows), 0);
  for (int r = 0; r < FNrOfRows; ++r) {
    centre[r] = n[r] > 0 ? sum[r].Value() / n[r] : 0.0;
    k[r] = MomentScale(largest[r]);
    f[r] = std::ldexp(1.0, -k[r]);
  }
  cells([&](int r, double x) {
    const double u = x * f[r] - centre[r] * f[r];
    d[r] += u, q[r] += u * u;
  });
  Mean.assign(size_t(FNrOfRows), 0.0);
  StdDev.assign(size_t(FNrOfRows), 0.0);
  for (int r = 0; r < FNrOfRows; ++r) {
    const TSpreadSums s = CorrectedSums(n[r], centre[r], 0, d[r], 0, q[r], 0, 0, k[r]);
    Mean[r] = s.MeanX;
    StdDev[r] = StdDevOrOne(s);
  }
}

void TDataTable::CentreRows(const TDoubleArray &Scale) {
  // Each row's number cells of the metric columns about their mean as CentreNumbers takes them;
  // the other number cells less that mean. Rows of no spread (Scale 0) stay.
  std::vector<TDoubleArray> rows(static_cast<size_t>(FNrOfRows));
  for (int c = 1; c <= FNrOfCols; ++c) {
    if (!IsMetric(c)) continue;
    const double *v = Values(c);
    const uint8_t *s = States(c);
    for (int r = 0; r < FNrOfRows; ++r)
      if ((s[r] & csNotNumber) == 0) rows[size_t(r)].push_back(v[r]);
  }
  TDoubleArray mean(static_cast<size_t>(FNrOfRows), 0.0);
  for (int r = 0; r < FNrOfRows; ++r) mean[size_t(r)] = CentreOnMean(rows[size_t(r)]);
  std::vector<size_t> next(static_cast<size_t>(FNrOfRows), 0);
  for (int c = 1; c <= FNrOfCols; ++c) {
    const bool metric = IsMetric(c);
    double *v = Values(c);
    const uint8_t *s = States(c);
    for (int r = 0; r < FNrOfRows; ++r) {
      const size_t i = size_t(r);
      if ((s[r] & csNotNumber) != 0 || !(Scale[i] > 0)) continue;
      const double x = metric ? rows[i][next[i]++] : v[r] - mean[i];
      v[r] = x / Scale[i];
    }
  }
}

void TDataTable::StandardizeNumCellColumns(TVector *Means, TVector *StdDevs) {
  bool changed = false;
  for (int c = 1; c <= FNrOfCols; ++c) {
    if (!IsMetric(c)) continue;
    double mean, sd;
    MeanStdDevOfNumCells(c, 0, c, 0, mean, sd);
    if (sd > 0) {
      CentreNumbers(Values(c), States(c), FNrOfRows, sd);
      changed = true;
    }
    SetEntry(Means, c, mean);
    SetEntry(StdDevs, c, sd);
  }
  if (changed) ChangedData();
}

void TDataTable::StandardizeNumCellRows(TVector *Means, TVector *StdDevs) {
  CheckNoCategorialColumn(
      "standardization of rows is not possible with nominal or ordinal variables");
  TDoubleArray mean, scale;
  RowMeanStdDevsOfNumCells(mean, scale);
  for (int r = 0; r < FNrOfRows; ++r) {
    SetEntry(Means, r + 1, mean[r]);
    SetEntry(StdDevs, r + 1, scale[r]);
  }
  CentreRows(scale);
  ChangedData();
}

void TDataTable::MeanCenterNumCellColumns(TVector *Means) {
  for (int c = 1; c <= FNrOfCols; ++c) {
    if (!IsMetric(c)) continue;
    double mean, var;
    MeanVarOfNumCells(c, 0, c, 0, mean, var);
    CentreNumbers(Values(c), States(c), FNrOfRows, 1.0);
    SetEntry(Means, c, mean);
  }
  ChangedData();
}

void TDataTable::MeanCenterNumCellRows(TVector *Means) {
  CheckNoCategorialColumn(
      "mean centering of rows is not possible with nominal or ordinal variables");
  TDoubleArray mean, sd;
  RowMeanStdDevsOfNumCells(mean, sd);
  for (int r = 0; r < FNrOfRows; ++r) SetEntry(Means, r + 1, mean[r]);
  CentreRows(TDoubleArray(size_t(FNrOfRows), 1.0));
  ChangedData();
}

// ---- covariance-type matrices ----

namespace {
// One column as CalcCovar reads it: values through Elem, and cells outside the table read as
// numbers of value 0, as the accessors do.
struct TColumnView {
  const double *v = nullptr;
  const uint8_t *s = nullptr;
  bool rounded = false;
  int rows = 0;

  bool Number(int r) const { return !v || r < 1 || r > rows || (s[r - 1] & csNotNumber) == 0; }
  double Value(int r) const {
    if (!v || r < 1 || r > rows) return 0;
    return rounded ? RoundHalfEven(v[r - 1]) : v[r - 1];
  }
};

// The power of two that brings a column's deviations from Mean near 1 for the correlation modes,
// so that their squares and products neither underflow nor overflow (r does not change); 1 for
// the other modes and for ordinary data.
double CorrelationScale(const TColumnView &c, int LoR, int HiR, double Mean, int Mode) {
  if (Mode != 2 && Mode != 3) return 1;
  double largest = 0;
  for (int r = LoR; r <= HiR; ++r)
    if (c.Number(r)) largest = std::max(largest, std::fabs(c.Value(r) - Mean));
  return std::ldexp(1.0, -MomentScale(largest));
}

// Sums of a pair of columns over the rows where both hold numbers: raw products, deviations from
// the column means (x, y) with their squares and products (centred), squared distances.
struct TPairSums {
  int n = 0;
  double xy = 0, x = 0, y = 0, xx = 0, yy = 0, centred = 0, dist = 0;
};

// r of the deviations, corrected by their mean over the pair's rows; 0 below three rows.
double Correlation(const TPairSums &p) {
  if (p.n < 3) return 0;
  return CorrectedSums(p.n, 0, 0, p.x, p.y, p.xx, p.yy, p.centred).Correlation();
}

// The value of a pair in modes 0 to 4.
double PairValue(const TPairSums &sums, int Mode) {
  // Fewer than two usable rows give 0 where the formula would divide by n - 1 <= 0.
  const double div = sums.n - 1;
  switch (Mode) {
    case 0:
      return div > 0 ? sums.xy / div : 0;
    case 1:
      // About the pair's own means: the deviations from the column means, corrected by their
      // mean over the pair's rows (0 where the column has no gap).
      return div > 0 ? (sums.centred - sums.x * sums.y / sums.n) / div : 0;
    case 2:
      return Correlation(sums);
    case 3:
      return Correlation(sums) * Correlation(sums);
    case 4:
      return div > 0 ? sums.dist / div : 0;
    default:
      return 0;
  }
}

// Sum of a[k] * b[k] over four interleaved lanes.
struct TLanes {
  double s[4] = {0, 0, 0, 0};
  double Sum() const { return (s[0] + s[1]) + (s[2] + s[3]); }
};

void AddProducts(const double *a, const double *b, int n, TLanes &acc) {
  int k = 0;
  for (; k + 4 <= n; k += 4)
    for (int l = 0; l < 4; ++l) acc.s[l] += a[k + l] * b[k + l];
  for (; k < n; ++k) acc.s[k % 4] += a[k] * b[k];
}

// Modes 0 to 3 on columns that hold a number in every row: the rows as contiguous runs (rounded
// for categorial columns, centred for modes 1 to 3), the products of every pair summed in four
// lanes over blocks of rows that stay in the cache, on worker threads for large tables. One
// progress step per column, reported from the calling thread as the rows are done; false after an
// abort.
bool CompleteColumnsCovar(const std::vector<TColumnView> &cols, const TDoubleArray &means, int LoR,
                          int HiR, int Mode, TMatrix &Out) {
  const int p = int(cols.size()), n = HiR - LoR + 1;
  std::vector<TDoubleArray> owned(static_cast<size_t>(p));
  std::vector<const double *> run(static_cast<size_t>(p));
  std::vector<TPairSums> single(static_cast<size_t>(p));
  // Each column's run and sums on their own, so the same whatever thread makes them.
  RunQuietJobs(p, PassThreads(int64_t(p) * n, p), [&](int i) {
    const TColumnView &c = cols[size_t(i)];
    const double *v = c.v + (LoR - 1);
    if (c.rounded || Mode >= 1) {
      const double mean = Mode >= 1 ? means[size_t(i)] : 0;
      const double scale = CorrelationScale(c, LoR, HiR, mean, Mode);
      TDoubleArray &copy = owned[size_t(i)];
      copy.resize(size_t(n));
      for (int r = 0; r < n; ++r)
        copy[size_t(r)] = ((c.rounded ? RoundHalfEven(v[r]) : v[r]) - mean) * scale;
      v = copy.data();
    }
    run[size_t(i)] = v;
    if (Mode >= 2) {
      TLanes sq;
      AddProducts(v, v, n, sq);
      for (int r = 0; r < n; ++r) single[size_t(i)].x += v[r];
      single[size_t(i)].xx = sq.Sum();
    }
  });
  // The rows fall into a fixed number of segments whatever the number of threads, each summed
  // block by block for every pair at once (the block's columns stay in the cache), the segments
  // added in their order: the values do not depend on the threads that ran.
  constexpr int Block = 1024;
  const int segments = std::clamp((n + 65535) / 65536, 1, 16);
  const int perSegment = (n + segments - 1) / segments;
  const size_t pairs = size_t(p) * size_t(p + 1) / 2;
  std::vector<std::vector<TLanes>> partial(static_cast<size_t>(segments),
                                           std::vector<TLanes>(pairs));
  const auto segment = [&](int g) {
    std::vector<TLanes> &acc = partial[size_t(g)];
    const int end = std::min(n, (g + 1) * perSegment);
    for (int r0 = g * perSegment; r0 < end && !CalcAbort; r0 += Block) {
      const int len = std::min(Block, end - r0);
      for (int i = 0, k = 0; i < p; ++i)
        for (int j = 0; j <= i; ++j, ++k)
          AddProducts(run[size_t(i)] + r0, run[size_t(j)] + r0, len, acc[size_t(k)]);
    }
  };
  const double work = double(n) * double(pairs);
  const int helpers = work < 1e7 ? 0 : std::clamp(UsableProcessorCount() - 1, 0, segments - 1);
  std::atomic<int> next{0}, done{0};
  const auto share = [&] {
    for (int g = next++; g < segments && !CalcAbort; g = next++) {
      segment(g);
      ++done;
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < helpers; ++t) pool.emplace_back(share);
  int reported = 0;
  const auto report = [&] {
    for (const int steps = p * done / segments; reported < steps; ++reported) AdvanceCalcProgress();
  };
  for (int g = next++; g < segments && !CalcAbort; g = next++) {
    segment(g);
    ++done;
    report();
  }
  for (std::thread &t : pool) t.join();
  if (CalcAbort) return false;
  report();
  for (int i = 0, k = 0; i < p; ++i)
    for (int j = 0; j <= i; ++j, ++k) {
      TPairSums sums;
      sums.n = n;
      for (int g = 0; g < segments; ++g) sums.xy += partial[size_t(g)][size_t(k)].Sum();
      sums.centred = sums.xy;
      sums.x = single[size_t(i)].x, sums.xx = single[size_t(i)].xx;
      sums.y = single[size_t(j)].x, sums.yy = single[size_t(j)].xx;
      double value = PairValue(sums, Mode);
      if ((Mode == 2 || Mode == 3) && i == j) value = 1;
      Out.Mat[size_t(j)][size_t(i)] = value;
      Out.Mat[size_t(i)][size_t(j)] = value;
    }
  Out.Changed();
  return !CalcAbort;
}
}  // namespace

bool TDataTable::CalcCovar(TMatrix *CovarMat, int LoC, int HiC, int LoR, int HiR, int Mode) {
  CalcAbort = false;
  const int p = HiC - LoC + 1;
  if (!CovarMat || p < 1 || CovarMat->NrOfColumns() < p || CovarMat->NrOfRows() < p) return false;
  std::vector<TColumnView> cols(p);
  TDoubleArray means(p, 0.0);
  for (int i = 0; i < p; ++i)
    if (InCols(LoC + i))
      cols[i] = {Values(LoC + i), States(LoC + i), IsCategorial(LoC + i), FNrOfRows};
  if (Mode > 0) {
    // The columns' means one by one on the threads: each is the same whatever thread takes it.
    RunQuietJobs(p, PassThreads(int64_t(p) * std::max(HiR - LoR + 1, 0), p), [&](int i) {
      double var;
      if (InCols(LoC + i)) MeanVarOfNumCells(LoC + i, LoR, LoC + i, HiR, means[i], var);
    });
    for (int i = 0; i < p; ++i) AdvanceCalcProgress();
  }
  const bool complete = Mode >= 0 && Mode <= 3 && LoR >= 1 && HiR <= FNrOfRows && LoR <= HiR &&
                        std::all_of(cols.begin(), cols.end(), [&](const TColumnView &c) {
                          return c.v && std::all_of(c.s + (LoR - 1), c.s + HiR, [](uint8_t st) {
                                   return (st & csNotNumber) == 0;
                                 });
                        });
  if (complete) return CompleteColumnsCovar(cols, means, LoR, HiR, Mode, *CovarMat);
  TDoubleArray scale(p);
  for (int i = 0; i < p; ++i) scale[i] = CorrelationScale(cols[i], LoR, HiR, means[i], Mode);
  for (int i = 0; i < p && !CalcAbort; ++i) {
    AdvanceCalcProgress();
    for (int j = 0; j <= i; ++j) {
      TPairSums sums;
      for (int r = LoR; r <= HiR; ++r) {
        if (!cols[i].Number(r) || !cols[j].Number(r)) continue;
        const double x = cols[i].Value(r), y = cols[j].Value(r);
        const double u = (x - means[i]) * scale[i], v = (y - means[j]) * scale[j];
        ++sums.n;
        sums.xy += x * y;
        sums.x += u, sums.y += v, sums.xx += u * u, sums.yy += v * v, sums.centred += u * v;
        sums.dist += (x - y) * (x - y);
      }
      double value = PairValue(sums, Mode);
      if ((Mode == 2 || Mode == 3) && i == j) value = 1;
      CovarMat->Mat[j][i] = value;
      CovarMat->Mat[i][j] = value;
    }
  }
  CovarMat->Changed();
  return !CalcAbort;
}

// ---- categories ----

int TDataTable::CreateContingencyTable(int Col1, int Col2, int LowRow, int HighRow,
                                       TInt2DArray &ContTab) const {
  int low1, low2;
  return CreateContingencyTable(Col1, Col2, LowRow, HighRow, ContTab, low1, low2);
}

int TDataTable::CreateContingencyTable(int Col1, int Col2, int LowRow, int HighRow,
                                       TInt2DArray &ContTab, int &Low1, int &Low2) const {
  Low1 = Low2 = 0;
  if (!InCols(Col1) || !InCols(Col2)) return -1;
  if (!IsCategorial(Col1) || !IsCategorial(Col2)) return -2;
  MakeValidRowRange(LowRow, HighRow);
  TInt2DArray counts(NrOfNominalSlots, TIntArray(NrOfNominalSlots, 0));
  int lowG = MaxNominalOrdinal, highG = 0, lowH = MaxNominalOrdinal, highH = 0, res = 0;
  bool any = false;
  for (int r = LowRow; r <= HighRow; ++r) {
    // A cell without a number is skipped whatever it stores: it is no value outside the range.
    if ((States(Col1)[r - 1] & csNotNumber) || (States(Col2)[r - 1] & csNotNumber)) continue;
    const double g = RoundHalfEven(Values(Col1)[r - 1]), h = RoundHalfEven(Values(Col2)[r - 1]);
    if (!(g >= 0 && g <= MaxNominalOrdinal && h >= 0 && h <= MaxNominalOrdinal)) {
      res = -3;
      continue;
    }
    const int gi = static_cast<int>(g), hi = static_cast<int>(h);
    ++counts[gi][hi];
    lowG = std::min(lowG, gi), highG = std::max(highG, gi);
    lowH = std::min(lowH, hi), highH = std::max(highH, hi);
    any = true;
  }
  if (!any) lowG = highG + 1, lowH = highH + 1;
  const int G = highG - lowG + 1, H = highH - lowH + 1;
  ContTab.assign(G + 1, TIntArray(H + 1, 0));
  for (int j = 0; j < G; ++j)
    for (int k = 0; k < H; ++k) {
      const int n = counts[lowG + j][lowH + k];
      ContTab[j][k] = n;
      ContTab[G][k] += n;
      ContTab[j][H] += n;
      ContTab[G][H] += n;
    }
  Low1 = any ? lowG : 0;
  Low2 = any ? lowH : 0;
  return res;
}

int TDataTable::ScanForCatValues(int ACol, int LowRow, int HighRow, TIntArray &OrdList) const {
  if (!InCols(ACol)) return -1;
  if (!IsCategorial(ACol)) return 0;
  MakeValidRowRange(LowRow, HighRow);
  OrdList.assign(NrOfNominalSlots, 0);
  int outside = 0;
  const double *v = Values(ACol);
  for (int r = LowRow; r <= HighRow; ++r) {
    const double x = RoundHalfEven(v[r - 1]);
    if (x >= 0 && x <= MaxNominalOrdinal)
      ++OrdList[static_cast<int>(x)];
    else
      ++outside;
  }
  return outside;
}

// ---- serialising ----

void TDataTable::Serialize(bool ColHeadsAsVar, bool IncludeColRowNumbers) {
  const int C = FNrOfCols, R = FNrOfRows;
  const int q = 1 + (ColHeadsAsVar ? 1 : 0) + (IncludeColRowNumbers ? 2 : 0);
  // Built beside this table and swapped in; every name is written below, as numbering 10^7 fresh
  // rows first would cost more than the rest. The index columns hold plain numbers.
  TDataTable out;
  // The row headings, most of the table, are appended (the names into fresh zero pages) rather
  // than zeroed first and overwritten; the resize then finds them at their size.
  const size_t n = static_cast<size_t>(C) * R;
  try {
    out.FRowName.Reset(n, FRowName.Width());
    out.FRowAtt.clear();
    out.FRowAtt.reserve(n);
    for (int r = 1; r <= C; ++r) {
      out.FRowName.CopyFrom(size_t(r - 1) * R, FRowName, 0, size_t(R));
      out.FRowAtt.insert(out.FRowAtt.end(), FRowAtt.begin(), FRowAtt.begin() + R);
    }
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTDataTableError>(this, MsgNotEnoughMemory);
  }
  out.ResizeTo(q, C * R, false);
  out.FComment = FComment;
  if (ColHeadsAsVar) {
    for (int r = 1; r <= C && r <= NrOfNominalSlots; ++r)
      out.AddNominalID(1, QString::number(r) + u':' + ColName(r));
    out.FVType[0].MScaleType = stNominal;
    out.SetColName(1, QStringLiteral("(column)"));
  }
  if (IncludeColRowNumbers) {
    out.SetColName(q - 2, QStringLiteral("(col. index)"));
    out.SetColName(q - 1, QStringLiteral("(row index)"));
  }
  out.SetColName(q, QStringLiteral("(data)"));
  out.FVType[q - 1].MScaleType = FindHighestMLevel(0, 0);
  double *heads = ColHeadsAsVar ? out.Values(1) : nullptr;
  double *colIx = IncludeColRowNumbers ? out.Values(q - 2) : nullptr;
  double *rowIx = IncludeColRowNumbers ? out.Values(q - 1) : nullptr;
  double *data = out.Values(q);
  uint8_t *states = out.States(q);
  for (int r = 1; r <= C; ++r) {
    const size_t k0 = static_cast<size_t>(r - 1) * R;
    const double *src = Values(r);
    const bool categorial = IsCategorial(r);
    for (int a = 0; a < R; ++a) {
      if (heads) heads[k0 + a] = r - 1;
      if (colIx) {
        colIx[k0 + a] = r;
        rowIx[k0 + a] = a + 1;
      }
      data[k0 + a] = categorial ? RoundHalfEven(src[a]) : src[a];
    }
    std::copy_n(States(r), R, states + k0);
  }
  TTableUpdate once(*this);
  SwapContents(out);
  ChangedSize(C, R);
  ChangedData();
  ChangedCellStates();
  ChangedSetup();
  ChangedNames();
  ChangedAttrib();
}
