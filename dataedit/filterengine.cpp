// The filter engine: coefficient tables and the filtering of series of a data table.
#include "dataedit/filterengine.h"

#include "datatable/datatable.h"
#include "foundation/largeblocks.h"
#include "foundation/processors.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <set>
#include <thread>

namespace {

// An empty cell inside a series; it spreads to every output that reads it.
constexpr double Gap = std::numeric_limits<double>::quiet_NaN();

// Offset of the first coefficient row: row j (1..L) reads position i + j - q.
int HalfWindow(int L) {
  return (L + 1) / 2;
}

// Outputs computed together in the convolution's inner loop; each keeps the row order of its
// sum, so the result equals the one-by-one sum bit for bit.
constexpr int ConvBlock = 256;

// Outputs First..Last of the linear kinds without feedback: a centred convolution whose window
// skips positions before First and reads 0 beyond the series.
void Convolve(const TDoubleArray &A, std::span<const double> X, int First, int Last,
              TDoubleArray &Y) {
  const int L = static_cast<int>(A.size()), q = HalfWindow(L), nx = static_cast<int>(X.size());
  auto one = [&](int i) {
    double s = 0;
    for (int j = 1; j <= L; ++j) {
      const int n = i + j - q;
      if (n < First) continue;
      s = s + A[j - 1] * (n <= nx ? X[n - 1] : 0.0);
    }
    Y[i - 1] = s;
  };
  const int lo = std::max(First, First + q - 1), hi = std::min(Last, nx - L + q);
  for (int i = First; i <= Last && i < lo; ++i) one(i);
  double acc[ConvBlock];
  for (int i0 = lo; i0 <= hi; i0 += ConvBlock) {
    const int cnt = std::min(ConvBlock, hi - i0 + 1);
    std::fill(acc, acc + cnt, 0.0);
    for (int j = 1; j <= L; ++j) {
      const double a = A[j - 1];
      const double *x = X.data() + (i0 + j - q - 1);
      for (int t = 0; t < cnt; ++t) acc[t] = acc[t] + a * x[t];
    }
    std::copy(acc, acc + cnt, Y.begin() + (i0 - 1));
  }
  for (int i = std::max({First, lo, hi + 1}); i <= Last; ++i) one(i);
}

// The general recursion: rows before q weigh the outputs already computed.
void Recurse(const TDoubleArray &A, const TDoubleArray &B, std::span<const double> X, int First,
             int Last, TDoubleArray &Y) {
  const int L = static_cast<int>(A.size()), q = HalfWindow(L), nx = static_cast<int>(X.size());
  for (int i = First; i <= Last; ++i) {
    double s = 0;
    for (int j = 1; j <= L; ++j) {
      const int n = i + j - q;
      if (n < First) continue;
      const double x = n <= nx ? X[n - 1] : 0.0;
      const double y = n < i ? Y[n - 1] : 0.0;
      s = s + A[j - 1] * x - B[j - 1] * y;
    }
    Y[i - 1] = s;
  }
}

// The median of a sorted window; the mean of the two middle values for an even count.
double SortedMedian(const double *w, int c) {
  return c % 2 ? w[c / 2] : (w[c / 2 - 1] + w[c / 2]) / 2;
}

// Moving median: a margin window is sorted anew, the full window slides as a sorted array.
// Gaps sort as 0; the outputs of their windows are made NaN afterwards.
void MovingMedian(int L, std::span<const double> X, int First, int Last, TDoubleArray &Y) {
  const int q = HalfWindow(L), nx = static_cast<int>(X.size());
  auto x = [&](int n) { return n <= nx && !std::isnan(X[n - 1]) ? X[n - 1] : 0.0; };
  std::vector<double> w;
  w.reserve(L);
  const int full = First + q - 1;
  for (int i = First; i <= Last && i < full; ++i) {
    w.clear();
    for (int n = First; n <= i + L - q; ++n) w.push_back(x(n));
    std::sort(w.begin(), w.end());
    Y[i - 1] = SortedMedian(w.data(), static_cast<int>(w.size()));
  }
  if (full > Last) return;
  w.clear();
  for (int n = full - q + 1; n <= full + L - q; ++n) w.push_back(x(n));
  std::sort(w.begin(), w.end());
  Y[full - 1] = SortedMedian(w.data(), L);
  for (int i = full + 1; i <= Last; ++i) {
    const double out = x(i - q), in = x(i + L - q);
    auto gone = std::lower_bound(w.begin(), w.end(), out);
    if (gone == w.end() || *gone != out) gone = std::find(w.begin(), w.end(), out);
    w.erase(gone);
    w.insert(std::upper_bound(w.begin(), w.end(), in), in);
    Y[i - 1] = SortedMedian(w.data(), L);
  }
}

// NaN for every output First..Last whose window (positions i + 1 - q .. i + L - q from First
// on) holds a NaN input.
void MaskGapWindows(int L, std::span<const double> X, int First, int Last, TDoubleArray &Y) {
  const int q = HalfWindow(L), nx = static_cast<int>(X.size());
  std::vector<int> gaps(size_t(nx) + 1, 0);  // gaps[n]: NaN inputs among positions 1..n
  for (int n = 1; n <= nx; ++n) gaps[n] = gaps[n - 1] + (std::isnan(X[n - 1]) ? 1 : 0);
  for (int i = First; i <= Last; ++i) {
    const int lo = std::max(First, i + 1 - q), hi = std::min(nx, i + L - q);
    if (hi >= lo && gaps[hi] > gaps[lo - 1]) Y[i - 1] = Gap;
  }
}

int Gcd(int a, int b) {
  return std::gcd(a < 0 ? -a : a, b < 0 ? -b : b);
}

struct TSeriesIO {
  bool Cols;
  int First, Last;
  // Values as Elem reads them, NaN for an empty cell: a metric column without empty cells is
  // read in place, the others through a copy in x.
  std::span<const double> Read(const TDataTable &t, int ix, TDoubleArray &x) const {
    const bool metric = Cols && ix >= 1 && ix <= t.NrOfColumns() && !t.IsCategorial(ix);
    if (metric && !t.IfColHasCellState(ix, csEmpty))
      return {t.NumericData()->Mat[ix - 1].data(), size_t(t.NrOfRows())};
    if (!Cols) {
      t.CopyDataRowToArray(ix, x);
    } else if (metric) {
      const double *v = t.NumericData()->Mat[ix - 1].data();
      x.assign(v, v + t.NrOfRows());
    } else {
      t.CopyDataColumnToArray(ix, x);
    }
    for (int k = 1; k <= static_cast<int>(x.size()); ++k)
      if (Cols ? t.IsEmpty(ix, k) : t.IsEmpty(k, ix)) x[k - 1] = Gap;
    return x;
  }
  // The NaN outputs among First..Last, made 0: they are written as empty cells.
  std::vector<int> TakeGaps(TDoubleArray &y) const {
    std::vector<int> gaps;
    for (int i = First; i <= Last; ++i)
      if (std::isnan(y[i - 1])) {
        y[i - 1] = 0;
        gaps.push_back(i);
      }
    return gaps;
  }
  // The outputs First..Last, Gaps as empty cells. Gives the number of gaps in Lo..Hi. A whole
  // column trades its storage with y rather than copying.
  int Write(TDataTable &t, int ix, TDoubleArray &y, const std::vector<int> &gaps, int Lo,
            int Hi) const {
    TDoubleArray *column =
        Cols && ix >= 1 && ix <= t.NrOfColumns() ? &t.NumericData()->Mat[ix - 1] : nullptr;
    if (column && First == 1 && Last == t.NrOfRows() && column->size() == y.size()) {
      column->swap(y);
      t.ChangedData();
    } else if (Cols) {
      t.CopyDataFromArray(y, First - 1, Last - 1, ix, First, true);
    } else {
      t.CopyDataFromArray(y, First - 1, Last - 1, First, ix, false);
    }
    for (size_t k = 0; k < gaps.size();) {
      size_t e = k;
      while (e + 1 < gaps.size() && gaps[e + 1] == gaps[e] + 1) ++e;
      MarkEmpty(t, ix, gaps[k], gaps[e]);
      k = e + 1;
    }
    return static_cast<int>(
        std::count_if(gaps.begin(), gaps.end(), [&](int i) { return i >= Lo && i <= Hi; }));
  }
  QString Name(const TDataTable &t, int ix) const { return Cols ? t.ColName(ix) : t.RowName(ix); }
  void SetName(TDataTable &t, int ix, const QString &name) const {
    if (Cols)
      t.SetColName(ix, name);
    else
      t.SetRowName(ix, name);
  }
  void MarkEmpty(TDataTable &t, int ix, int lo, int hi) const {
    if (lo > hi) return;
    if (Cols)
      t.SetCellStates(ix, lo, ix, hi, csEmpty, loOR);
    else
      t.SetCellStates(lo, ix, hi, ix, csEmpty, loOR);
  }
};

// The target table prepared by the write mode; Base is the target index of entry 0 minus 1.
TDataTable *PrepareTarget(const TFilterJob &Job, TDataTable &Data, TDataTable *Clip, int &Base) {
  const int count = static_cast<int>(Job.VarList.size());
  Base = 0;
  if (Job.OverWriteMode == 1) {
    Base = Job.ColNotRow ? Data.NrOfColumns() : Data.NrOfRows();
    if (Job.ColNotRow)
      Data.Resize(Base + count, Data.NrOfRows());
    else
      Data.Resize(Data.NrOfColumns(), Base + count);
    return &Data;
  }
  if (Job.OverWriteMode != 2 || !Clip) return &Data;
  if (Job.ColNotRow) {
    Clip->Resize(count, Data.NrOfRows());
    Clip->Clear();
    for (int r = 1; r <= Data.NrOfRows(); ++r) Clip->SetRowName(r, Data.RowName(r));
  } else {
    Clip->Resize(Data.NrOfColumns(), count);
    Clip->Clear();
    for (int c = 1; c <= Data.NrOfColumns(); ++c) Clip->SetColName(c, Data.ColName(c));
  }
  return Clip;
}

}  // namespace

bool IsPolynomialFilter(TLZIFilterMode Mode) {
  return Mode == fltSavgol || Mode == fltDeriv1 || Mode == fltDeriv2;
}

QString FilterKindCode(TLZIFilterMode Mode) {
  static const char *const codes[] = {"FIR", "IIR", "MA", "WA", "MD", "POL", "1DV", "2DV"};
  return Mode >= fltFIR && Mode <= fltDeriv2 ? QString::fromLatin1(codes[Mode]) : QString();
}

QString FilteredSeriesName(TLZIFilterMode Mode, int FiltLeng, const QString &SourceName) {
  return QStringLiteral("F-") + FilterKindCode(Mode) + QString::number(FiltLeng) +
         QStringLiteral(" (") + SourceName + u')';
}

bool PolynomialFilterTable(TLZIFilterMode Mode, int FiltLeng, TIntArray &Numerators, int &Norm) {
  if ((Mode != fltSavgol && Mode != fltDeriv2) || FiltLeng < MinPolyFilterLength ||
      FiltLeng > MaxPolyFilterLength || FiltLeng % 2 == 0)
    return false;
  const int m = FiltLeng / 2;
  Numerators.assign(FiltLeng, 0);
  int norm = 0;
  for (int k = -m; k <= m; ++k) {
    Numerators[k + m] = Mode == fltSavgol ? 3 * (3 * m * m + 3 * m - 1) - 15 * k * k
                                          : 30 * (3 * k * k - m * (m + 1));
  }
  norm = Mode == fltSavgol ? (2 * m - 1) * (2 * m + 1) * (2 * m + 3)
                           : m * (m + 1) * (2 * m - 1) * (2 * m + 1) * (2 * m + 3);
  int g = norm;
  for (int v : Numerators) g = Gcd(g, v);
  for (int &v : Numerators) v /= g;
  Norm = norm / g;
  return true;
}

void SetFilterCoeffs(TLZIFilterMode FiltMode, int FiltLeng, TDataTable &Coeffs) {
  const int N = std::max(1, FiltLeng);
  TTableUpdate once(Coeffs);
  Coeffs.Resize(2, N);
  if (FiltMode != fltIIR)
    for (int i = 1; i <= N; ++i) Coeffs.SetElem(2, i, 0);
  switch (FiltMode) {
    case fltMavg:
      for (int i = 1; i <= N; ++i) Coeffs.SetElem(1, i, 1.0 / N);
      break;
    case fltWavg: {
      const int h = (N + 1) / 2, S = N * N / 4 + h;
      for (int i = 1; i <= h; ++i) {
        Coeffs.SetElem(1, i, double(i) / S);
        Coeffs.SetElem(1, N + 1 - i, double(i) / S);
      }
      break;
    }
    case fltDeriv1: {
      const int m = N / 2, sum = m * (m + 1) * (2 * m + 1) / 3;
      for (int i = 1; i <= N; ++i) Coeffs.SetElem(1, i, (i - N / 2.0 - 0.5) / sum);
      break;
    }
    case fltSavgol:
    case fltDeriv2: {
      TIntArray num;
      int norm = 1;
      if (!PolynomialFilterTable(FiltMode, N, num, norm)) break;
      for (int i = 1; i <= N; ++i) Coeffs.SetElem(1, i, double(num[i - 1]) / norm);
      break;
    }
    default:
      break;
  }
}

void FilterSeries(TLZIFilterMode Mode, const TDoubleArray &A, const TDoubleArray &B,
                  std::span<const double> X, int First, int Last, TDoubleArray &Y) {
  // Every kind writes each output First..Last: only the rest is cleared, so an array reused is
  // written once, and a fresh one gets huge pages.
  ReserveLarge(Y, X.size());
  Y.resize(X.size());
  const int L = static_cast<int>(A.size());
  First = std::max(First, 1);
  Last = std::min(Last, static_cast<int>(X.size()));
  if (L < 1 || First > Last) {
    std::fill(Y.begin(), Y.end(), 0.0);
    return;
  }
  std::fill(Y.begin(), Y.begin() + (First - 1), 0.0);
  std::fill(Y.begin() + Last, Y.end(), 0.0);
  if (Mode == fltMedian) {
    MovingMedian(L, X, First, Last, Y);
    return MaskGapWindows(L, X, First, Last, Y);
  }
  const int q = HalfWindow(L);
  const bool feedback = std::any_of(B.begin(), B.begin() + std::min<size_t>(B.size(), q - 1),
                                    [](double b) { return b != 0; });
  if (feedback)
    Recurse(A, B, X, First, Last, Y);
  else
    Convolve(A, X, First, Last, Y);
}

bool FilterLeavesOutput(int FiltLeng, int First, int Last) {
  return Last - First + 1 > 2 * HalfWindow(FiltLeng);
}

int PerformFiltering(const TFilterJob &Job, TDataTable &Data, TDataTable *ClipBdMat,
                     const TDataTable &Coeffs, const TFilterProgress &Progress, int Threads,
                     int *GapOutputs) {
  const int L = Coeffs.NrOfRows(), q = HalfWindow(L);
  TDoubleArray A(L), B(L);
  for (int r = 1; r <= L; ++r) {
    A[r - 1] = Coeffs.Elem(1, r);
    B[r - 1] = Coeffs.Elem(2, r);
  }
  const int count = static_cast<int>(Job.VarList.size());
  if (count == 0 || L < 1) return 0;
  TTableUpdate dataOnce(Data);
  int base = 0;
  TDataTable *target = PrepareTarget(Job, Data, ClipBdMat, base);
  TTableUpdate targetOnce(*target);
  const TSeriesIO io{Job.ColNotRow, Job.First, Job.Last};
  const int n = Job.ColNotRow ? Data.NrOfRows() : Data.NrOfColumns();
  const bool distinct =
      std::set<int>(Job.VarList.begin(), Job.VarList.end()).size() == Job.VarList.size();
  // A column listed twice is read again after its first result replaced it.
  int batch = Threads > 0 ? Threads : UsableProcessorCount();
  if (batch < 1 || (!distinct && Job.OverWriteMode == 0)) batch = 1;
  std::vector<TDoubleArray> xs(batch), ys(batch);
  std::vector<std::vector<int>> gaps(batch);
  int done = 0;
  if (GapOutputs) *GapOutputs = 0;
  // The margins are empty anyway: only the outputs between them count as lost to a gap.
  const int innerLo = Job.EmptyMargins ? Job.First + q : Job.First;
  const int innerHi = Job.EmptyMargins ? Job.Last - q : Job.Last;
  for (int p0 = 0; p0 < count; p0 += batch) {
    const int cnt = std::min(batch, count - p0);
    auto work = [&](int t) {
      FilterSeries(Job.Filter, A, B, io.Read(Data, Job.VarList[p0 + t], xs[t]), Job.First,
                   Job.Last, ys[t]);
      gaps[t] = io.TakeGaps(ys[t]);
    };
    if (cnt == 1) {
      work(0);
    } else {
      std::vector<std::jthread> pool;
      for (int t = 0; t < cnt; ++t) pool.emplace_back(work, t);
    }
    for (int t = 0; t < cnt; ++t) {
      const int src = Job.VarList[p0 + t];
      const int dst = Job.OverWriteMode == 0 ? src : base + p0 + t + 1;
      const int lost = io.Write(*target, dst, ys[t], gaps[t], innerLo, innerHi);
      if (GapOutputs) *GapOutputs += lost;
      io.SetName(*target, dst, FilteredSeriesName(Job.Filter, L, io.Name(Data, src)));
      if (Job.EmptyMargins) {
        io.MarkEmpty(*target, dst, Job.First, std::min(Job.Last, Job.First + q - 1));
        io.MarkEmpty(*target, dst, std::max(Job.First, Job.Last - q + 1), Job.Last);
        if (Job.OverWriteMode != 0) {
          io.MarkEmpty(*target, dst, 1, Job.First - 1);
          io.MarkEmpty(*target, dst, Job.Last + 1, n);
        }
      }
      ++done;
      if (Progress && !Progress(done, count)) return done;
    }
  }
  return done;
}
