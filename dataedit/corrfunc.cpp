// The correlation function of two signal columns.
#include "dataedit/corrfunc.h"

#include "datatable/datatable.h"
#include "foundation/processors.h"
#include "foundation/spreadsums.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Scale is the power of two that brings the signal's largest finite magnitude near 1.
void ReadSignal(const TDataTable &Data, int Col, TDoubleArray &V, std::vector<uint8_t> &Valid,
                bool &Finite, double &Scale) {
  const int n = Data.NrOfRows();
  V.assign(n, 0.0);
  Valid.assign(n, 0);
  if (Col < 1 || Col > Data.NrOfColumns()) return;
  double largest = 0;
  for (int r = 1; r <= n; ++r) {
    if (!Data.IsNumber(Col, r)) continue;
    V[r - 1] = Data.Elem(Col, r);
    Valid[r - 1] = 1;
    if (!std::isfinite(V[r - 1]))
      Finite = false;
    else
      largest = std::max(largest, std::fabs(V[r - 1]));
  }
  Scale = std::ldexp(1.0, -MomentScale(largest));
}

// Sums of the counting pairs of one shift in two passes: the first gives the count and the
// sums, whose means centre the second; the second sums the deviations from those centres, so
// that a large common offset costs no digits. T is a double or four lanes of a vector.
template <class T>
struct TPairSums {
  T n{}, sx{}, sy{}, cx{}, cy{}, dx{}, dy{}, sxx{}, syy{}, sxy{};
};

// f(a, b) on the matching fields of two sums.
template <class A, class B, class F>
void ForFields(A &a, B &b, F &&f) {
  f(a.n, b.n), f(a.sx, b.sx), f(a.sy, b.sy), f(a.cx, b.cx), f(a.cy, b.cy);
  f(a.dx, b.dx), f(a.dy, b.dy), f(a.sxx, b.sxx), f(a.syy, b.syy), f(a.sxy, b.sxy);
}

// One pair with its masks a and b (1 counts, 0 not). Cells that do not count hold 0 and add +0
// or -0 to each sum, which leaves its value as the sum over the counting pairs alone would have
// it.
template <int Pass, class T>
[[gnu::always_inline]] inline void AddPair(TPairSums<T> &s, T a, T b, T x, T y) {
  if constexpr (Pass == 1) {
    s.n += a * b;
    s.sx += x * b;
    s.sy += y * a;
  } else {
    const T ab = a * b, u = (x - s.cx) * ab, v = (y - s.cy) * ab;
    s.dx += u;
    s.dy += v;
    s.sxx += u * u;
    s.syy += v * v;
    s.sxy += u * v;
  }
}

// Rows lo..hi (from 1) added to s in their order.
template <int Pass>
void AddMasked(const TSignalPair &S, int Shift, int lo, int hi, TPairSums<double> &s) {
  const double *x = S.X.data(), *y = S.Y.data() + Shift, fx = S.ScaleX, fy = S.ScaleY;
  const uint8_t *mx = S.ValidX.data(), *my = S.ValidY.data() + Shift;
  for (int r = lo - 1; r < hi; ++r)
    AddPair<Pass>(s, double(mx[r]), double(my[r]), x[r] * fx, y[r] * fy);
}

// The same over the counting pairs alone, for signals that are not all finite.
template <int Pass>
void AddPlain(const TSignalPair &S, int Shift, int lo, int hi, TPairSums<double> &s) {
  for (int r = lo - 1; r < hi; ++r)
    if (S.ValidX[r] && S.ValidY[r + Shift])
      AddPair<Pass>(s, 1.0, 1.0, S.X[r] * S.ScaleX, S.Y[r + Shift] * S.ScaleY);
}

// The centres of the second pass from the sums of the first.
template <class T>
void SetCentres(TPairSums<T> &s) {
  s.cx = s.n > 0 ? s.sx / s.n : 0;
  s.cy = s.n > 0 ? s.sy / s.n : 0;
}

// Four shifts at once, one in each lane of a vector, over rows all four cover: every lane keeps
// its sums in row order, so each equals the shift's sums alone.
using TLanes = double __attribute__((vector_size(32)));

template <int Pass>
[[gnu::always_inline]] inline void LanesBody(const TSignalPair &S, const int *Shift, int lo, int hi,
                                             TPairSums<TLanes> &s) {
  const double *x = S.X.data(), *y = S.Y.data(), fx = S.ScaleX, fy = S.ScaleY;
  const uint8_t *mx = S.ValidX.data(), *my = S.ValidY.data();
  const int d0 = Shift[0], d1 = Shift[1], d2 = Shift[2], d3 = Shift[3];
  for (int r = lo - 1; r < hi; ++r) {
    const TLanes a = TLanes{} + double(mx[r]), xv = TLanes{} + x[r] * fx;
    const TLanes yv = TLanes{y[r + d0], y[r + d1], y[r + d2], y[r + d3]} * fy;
    const TLanes b = {double(my[r + d0]), double(my[r + d1]), double(my[r + d2]),
                      double(my[r + d3])};
    AddPair<Pass>(s, a, b, xv, yv);
  }
}

[[gnu::target_clones("avx2", "default")]] void FirstPassLanes(const TSignalPair &S,
                                                              const int *Shift, int lo, int hi,
                                                              TPairSums<TLanes> &s) {
  LanesBody<1>(S, Shift, lo, hi, s);
}

[[gnu::target_clones("avx2", "default")]] void SecondPassLanes(const TSignalPair &S,
                                                               const int *Shift, int lo, int hi,
                                                               TPairSums<TLanes> &s) {
  LanesBody<2>(S, Shift, lo, hi, s);
}

// The rows of the stretch whose partner row lies in 1..N.
void ShiftRows(const TSignalPair &S, int Shift, int First, int Last, int &lo, int &hi) {
  lo = std::max({First, 1, 1 - Shift});
  hi = std::min({Last, S.N, S.N - Shift});
}

// Pearson's r of the centred sums, within -1..1; 0 when either signal has no spread.
double Coefficient(const TPairSums<double> &s) {
  return CorrectedSums(s.n, s.cx, s.cy, s.dx, s.dy, s.sxx, s.syy, s.sxy).Correlation();
}

// One pass of four shifts (ascending): the rows all four cover in four lanes, the rows before
// and after them shift by shift. The lanes go on from the sums of the rows before, so every sum
// keeps its row order.
template <int Pass>
void FourShiftPass(const TSignalPair &S, const int *Shift, const int *lo, const int *hi,
                   TPairSums<double> *t) {
  const int from = lo[0], to = hi[3];
  TPairSums<TLanes> lanes;
  for (int k = 0; k < 4; ++k) {
    AddMasked<Pass>(S, Shift[k], lo[k], from - 1, t[k]);
    ForFields(lanes, t[k], [k](TLanes &l, double v) { l[k] = v; });
  }
  if constexpr (Pass == 1)
    FirstPassLanes(S, Shift, from, to, lanes);
  else
    SecondPassLanes(S, Shift, from, to, lanes);
  for (int k = 0; k < 4; ++k) {
    ForFields(lanes, t[k], [k](TLanes &l, double &v) { v = l[k]; });
    AddMasked<Pass>(S, Shift[k], to + 1, hi[k], t[k]);
  }
}

// The coefficients of four shifts (ascending).
void CorrCoeffsAtFourShifts(const TSignalPair &S, const int *Shift, int First, int Last,
                            double *Result) {
  int lo[4], hi[4];
  for (int k = 0; k < 4; ++k) ShiftRows(S, Shift[k], First, Last, lo[k], hi[k]);
  if (lo[0] > hi[3]) {
    for (int k = 0; k < 4; ++k) Result[k] = CorrCoeffAtShift(S, Shift[k], First, Last);
    return;
  }
  TPairSums<double> t[4];
  FourShiftPass<1>(S, Shift, lo, hi, t);
  for (auto &s : t) SetCentres(s);
  FourShiftPass<2>(S, Shift, lo, hi, t);
  for (int k = 0; k < 4; ++k) Result[k] = Coefficient(t[k]);
}

}  // namespace

TSignalPair ReadSignalPair(const TDataTable &Data, int F1Ix, int F2Ix) {
  TSignalPair s;
  s.N = Data.NrOfRows();
  ReadSignal(Data, F1Ix, s.X, s.ValidX, s.Finite, s.ScaleX);
  ReadSignal(Data, F2Ix, s.Y, s.ValidY, s.Finite, s.ScaleY);
  return s;
}

TUncounted UncountedCells(const TSignalPair &S, int First, int Last) {
  TUncounted u;
  for (int r = std::max(First, 1); r <= std::min(Last, S.N); ++r) u.X += S.ValidX[r - 1] ? 0 : 1;
  u.Y = static_cast<int>(std::count(S.ValidY.begin(), S.ValidY.end(), uint8_t(0)));
  return u;
}

double CorrCoeffAtShift(const TSignalPair &S, int Shift, int First, int Last) {
  int lo, hi;
  ShiftRows(S, Shift, First, Last, lo, hi);
  if (lo > hi) return 0;
  TPairSums<double> s;
  if (S.Finite) {
    AddMasked<1>(S, Shift, lo, hi, s);
    SetCentres(s);
    AddMasked<2>(S, Shift, lo, hi, s);
  } else {
    AddPlain<1>(S, Shift, lo, hi, s);
    SetCentres(s);
    AddPlain<2>(S, Shift, lo, hi, s);
  }
  return Coefficient(s);
}

std::vector<int> ChartShifts(int N) {
  std::vector<int> shifts;
  const int h = N / 2;
  for (int shift = -h; shift < h;) {
    shifts.push_back(shift);
    shift += std::max(1, static_cast<int>(std::nearbyint(std::abs(shift) / 250.0)));
  }
  return shifts;
}

std::vector<int> TableShifts(int N) {
  std::vector<int> shifts(std::max(0, N));
  for (int k = 1; k <= N; ++k) shifts[k - 1] = k - 1 - N / 2;
  return shifts;
}

int CorrCoeffsAtShifts(const TSignalPair &S, const std::vector<int> &Shifts, int First, int Last,
                       std::vector<double> &Result, const TCorrPoll &Poll, int Threads) {
  const int total = static_cast<int>(Shifts.size());
  Result.assign(total, 0.0);
  if (total == 0) return 0;
  int workers = Threads > 0 ? Threads : UsableProcessorCount();
  workers = std::clamp(workers, 1, total);
  std::atomic<int> next{0}, done{0};
  std::atomic<bool> stop{false};
  std::vector<int> finished(total, 0);
  std::mutex m;
  std::condition_variable cv;
  // Shifts are handed out four at a time, summed together when the signals are finite.
  auto work = [&] {
    for (int i; !stop && (i = next.fetch_add(4)) < total;) {
      const int n = std::min(4, total - i);
      if (n == 4 && S.Finite && std::is_sorted(Shifts.begin() + i, Shifts.begin() + i + 4))
        CorrCoeffsAtFourShifts(S, Shifts.data() + i, First, Last, Result.data() + i);
      else
        for (int k = i; k < i + n; ++k) Result[k] = CorrCoeffAtShift(S, Shifts[k], First, Last);
      std::fill(finished.begin() + i, finished.begin() + i + n, 1);
      if (done.fetch_add(n) + n == total) {
        std::lock_guard lock(m);
        cv.notify_all();
      }
    }
  };
  if (!Poll) {
    // Nobody asks about progress: the calling thread is one of the workers.
    std::vector<std::jthread> pool;
    for (int t = 1; t < workers; ++t) pool.emplace_back(work);
    work();
  } else {
    std::vector<std::jthread> pool;
    for (int t = 0; t < workers; ++t) pool.emplace_back(work);
    std::unique_lock lock(m);
    while (done < total && !stop) {
      cv.wait_for(lock, std::chrono::milliseconds(50));
      if (done >= total) break;
      lock.unlock();
      if (!Poll(done, total)) stop = true;
      lock.lock();
    }
  }
  int prefix = 0;
  while (prefix < total && finished[prefix]) ++prefix;
  return prefix;
}

QString ShortColumnName(const QString &Name) {
  return Name.size() > 10 ? Name.left(8) + QStringLiteral("..") : Name;
}

void StoreCorrFunction(TDataTable &Table, const std::vector<int> &Shifts,
                       const std::vector<double> &Coeffs, int F1Ix, int F2Ix) {
  const int n = static_cast<int>(Shifts.size());
  TTableUpdate once(Table);
  Table.Resize(2, std::max(1, n));
  Table.Clear();
  for (int k = 1; k <= n; ++k) {
    Table.SetRowName(k, QStringLiteral("R-") + QString::number(k));
    Table.SetRowAttrib(k, 0);
    Table.SetElem(1, k, Shifts[k - 1]);
    Table.SetElem(2, k, k - 1 < static_cast<int>(Coeffs.size()) ? Coeffs[k - 1] : 0.0);
  }
  Table.SetColAttrib(1, 0);
  Table.SetColName(1, QStringLiteral("shift"));
  Table.SetColName(2, QStringLiteral("r(%1,%2)").arg(F1Ix).arg(F2Ix));
}
