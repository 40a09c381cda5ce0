// Nearest sample rows and the local estimates of scattered data.
#include "statistics/nnestimation.h"

#include "foundation/calcprogress.h"
#include "foundation/sortedinsert.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/nearesttree.h"
#include "statistics/svd.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kEmptyDistance = 1.7e38;

// A block of rows is searched in runs of kRowRun rows, one bit of a mask each.
constexpr int kRowRun = 32;
constexpr int kRowBlock = 32 * kRowRun;

// s[i] := the sum over the point's elements of the squared differences to row r0 + i (0-based)
// of the columns 0..p-1 (zeros beyond), for i = 0..m-1, in the order of the elements. Built for
// the wider vector units too, picked when the program starts.
[[gnu::target_clones("avx2", "default")]] void SumsOfSquares(const TDouble2DArray &Cols, int p,
                                                             const double *q, int nq, int r0, int m,
                                                             double *s) {
  std::fill(s, s + m, 0.0);
  for (int c = 0; c < p; ++c) {
    const double *col = Cols[c].data() + r0;
    const double qc = q[c];
    for (int i = 0; i < m; ++i) s[i] += (col[i] - qc) * (col[i] - qc);
  }
  for (int c = p; c < nq; ++c)
    for (int i = 0; i < m; ++i) s[i] += q[c] * q[c];
}

// Bit j set when a sum of run j (s[j * kRowRun ..], Runs full runs) is at most limit.
[[gnu::target_clones("avx512f", "avx2", "default")]] std::uint32_t RunsAtMost(const double *s,
                                                                              int Runs,
                                                                              double limit) {
  std::uint32_t mask = 0;
  for (int j = 0; j < Runs; ++j) {
    // As wide as a sum, so the flags stay in the vector lanes.
    std::int64_t hit = 0;
    for (int i = 0; i < kRowRun; ++i) hit |= s[j * kRowRun + i] <= limit;
    mask |= std::uint32_t(hit != 0) << j;
  }
  return mask;
}

// clang (the fuzz build) clones no templates: there they are built for the default target only.
#if defined(__clang__)
#define VARELO_TEMPLATE_CLONES
#else
#define VARELO_TEMPLATE_CLONES [[gnu::target_clones("avx512f", "avx2", "default")]]
#endif

// SumsOfSquares for a point of P elements and data of at least P columns in one pass over the
// rows: each sum stays in a register over its P terms (the same terms in the same order).
template <int P>
VARELO_TEMPLATE_CLONES void SumsOfSquaresOf(const TDouble2DArray &Cols, const double *q, int r0,
                                            int m, double *s) {
  const double *col[P];
  for (int c = 0; c < P; ++c) col[c] = Cols[c].data() + r0;
  for (int i = 0; i < m; ++i) {
    double t = (col[0][i] - q[0]) * (col[0][i] - q[0]);
    for (int c = 1; c < P; ++c) t += (col[c][i] - q[c]) * (col[c][i] - q[c]);
    s[i] = t;
  }
}

using TSumsOfSquares = void (*)(const TDouble2DArray &Cols, const double *q, int r0, int m,
                                double *s);

// The one-pass sums for points of few elements that the data's columns all reach.
TSumsOfSquares OnePassSums(int p, int nq) {
  if (p != nq) return nullptr;
  switch (p) {
    case 1:
      return SumsOfSquaresOf<1>;
    case 2:
      return SumsOfSquaresOf<2>;
    case 3:
      return SumsOfSquaresOf<3>;
    case 4:
      return SumsOfSquaresOf<4>;
    default:
      return nullptr;
  }
}

// The linear search: the sums of squares of a block of rows side by side (in the order of terms
// of the distance, the point's elements beyond the data's columns counting as against zeros);
// only a sum whose root may reach the list's last entry goes to Insert, which compares the roots.
void SearchRows(int k, const TMatrix *Data, int FirstRow, int LastRow, const TVector *Point,
                TNearestList &List) {
  List.Reset(k, kEmptyDistance);
  FirstRow = std::max(FirstRow, 1);
  LastRow = std::min(LastRow, Data->NrOfRows());
  const int p = std::min(Point->NrOfElem(), Data->NrOfColumns());
  const double *q = Point->Values();
  const TSumsOfSquares onePass = OnePassSums(p, Point->NrOfElem());
  double s[kRowBlock];
  for (int r0 = FirstRow - 1; r0 < LastRow; r0 += kRowBlock) {
    const int m = std::min(kRowBlock, LastRow - r0), runs = (m + kRowRun - 1) / kRowRun;
    // Above this no root comes out at or below the last entry.
    double limit = List.Dist.back() * List.Dist.back() * (1 + 1e-14);
    if (onePass)
      onePass(Data->Mat, q, r0, m, s);
    else
      SumsOfSquares(Data->Mat, p, q, Point->NrOfElem(), r0, m, s);
    // The last run of the data filled up with sums beyond every limit.
    std::fill(s + m, s + runs * kRowRun, HUGE_VAL);
    for (std::uint32_t mask = RunsAtMost(s, runs, limit); mask != 0; mask &= mask - 1) {
      const int i0 = std::countr_zero(mask) * kRowRun;
      for (int i = i0; i < i0 + kRowRun; ++i)
        if (s[i] <= limit) {
          List.Insert(std::sqrt(s[i]), r0 + i + 1);
          limit = List.Dist.back() * List.Dist.back() * (1 + 1e-14);
        }
    }
  }
}

// Columns 1, x_1..x_p, x_1^2..x_p^2, x_i x_j (i < j) of one point.
TDoubleArray QuadraticTerms(const double *x, int p) {
  TDoubleArray t = {1.0};
  for (int i = 0; i < p; ++i) t.push_back(x[i]);
  for (int i = 0; i < p; ++i) t.push_back(x[i] * x[i]);
  for (int i = 0; i < p; ++i)
    for (int j = i + 1; j < p; ++j) t.push_back(x[i] * x[j]);
  return t;
}

double LocalQuadratic(const TMatrix *Data, const TVector *Values, const TNearestList &nb,
                      const double *Point, int NPoint) {
  const int p = std::min(NPoint, Data->NrOfColumns());
  const int k = int(nb.Obj.size());
  const TDoubleArray at = QuadraticTerms(Point, p);
  TDouble2DArray design(at.size(), TDoubleArray(k));
  TDoubleArray target(k);
  std::vector<double> x(p);
  for (int j = 0; j < k; ++j) {
    for (int c = 0; c < p; ++c) x[c] = Data->Mat[c][nb.Obj[j] - 1];
    const TDoubleArray t = QuadraticTerms(x.data(), p);
    for (size_t c = 0; c < t.size(); ++c) design[c][j] = t[c];
    target[j] = Values->GetVal(nb.Obj[j]);
  }
  TDoubleArray coeffs;
  bool nearSingular = false;
  if (!MultiLinReg(design, target, coeffs, nullptr, nearSingular)) return 0;
  double e = 0;
  for (size_t c = 0; c < at.size(); ++c) e += coeffs[c] * at[c];
  return e;
}

// The estimate of EstimateByNearestNb from the neighbour list nb of the point.
void EstimateFromList(const TMatrix *Data, const TVector *Values, const TNearestList &nb, int Mode,
                      double Smoothing, const double *Point, int NPoint, double &Estimate,
                      double &MeanDist) {
  const int k = int(nb.Obj.size());
  double sum = 0;
  for (double d : nb.Dist) sum += d;
  MeanDist = sum / k;
  const double D = MeanDist == 0 ? 0.001 : MeanDist;
  auto value = [&](int j) { return Values->GetVal(nb.Obj[j]); };
  double sw = 0, swv = 0;
  switch (Mode) {
    case 0:
      for (int j = 0; j < k; ++j) {
        const double q = Smoothing * nb.Dist[j] / D;
        const double w = std::exp(-q * q);
        sw += w;
        swv += w * value(j);
      }
      Estimate = sw > 0 ? swv / sw : 0;
      break;
    case 1:
      for (int j = 0; j < k; ++j) swv += value(j);
      Estimate = swv / k;
      break;
    case 2: {
      TVector v;
      v.Resize(k);
      for (int j = 0; j < k; ++j) v.Values()[j] = value(j);
      double q1, q3;
      v.Quartiles(1, k, q1, Estimate, q3);
      break;
    }
    case 3:
      for (int j = 0; j < k; ++j) {
        const double w = 1 - nb.Dist[j] / (D * Smoothing);
        if (w > 0) {
          sw += w;
          swv += w * value(j);
        }
      }
      Estimate = sw > 0 ? swv / sw : 0;
      break;
    case 4:
      Estimate = LocalQuadratic(Data, Values, nb, Point, NPoint);
      break;
    default:
      break;
  }
}

}  // namespace

void TNearestList::Reset(int Length, double Empty) {
  Dist.assign(std::max(Length, 0), Empty);
  Obj.assign(std::max(Length, 0), 0);
}

void TNearestList::Insert(double Dist_, int Obj_) {
  if (Dist.empty() || !(Dist_ <= Dist.back())) return;
  const int pos = FindInsertPos(std::span<double>(Dist), true, Dist_, true);
  if (pos >= 0) InsertIntoIntArray(std::span<int32_t>(Obj), Obj_, pos);
}

void FindNearestRows(int k, const TMatrix *Data, int FirstRow, int LastRow, const TVector *Point,
                     TMatrix *Result) {
  k = std::min({k, MaxNearestRows, Data->NrOfRows()});
  if (k < 1) return;
  TNearestList nb;
  SearchRows(k, Data, FirstRow, LastRow, Point, nb);
  if (Result->NrOfColumns() < 2 || Result->NrOfRows() < k)
    Result->Resize(std::max(Result->NrOfColumns(), 2), std::max(Result->NrOfRows(), k));
  for (int j = 0; j < k; ++j) {
    Result->Mat[0][j] = nb.Obj[j];
    Result->Mat[1][j] = nb.Dist[j];
  }
  Result->Changed();
}

void EstimateByNearestNb(const TMatrix *Data, const TVector *Values, int k, int Mode,
                         double Smoothing, const TVector *Point, double &Estimate,
                         double &MeanDist) {
  k = std::min(k, Data->NrOfRows());
  if (k < 1) return;
  TNearestList nb;
  SearchRows(k, Data, 1, Data->NrOfRows(), Point, nb);
  EstimateFromList(Data, Values, nb, Mode, Smoothing, Point->Values(), Point->NrOfElem(), Estimate,
                   MeanDist);
}

bool EstimateByNearestNbs(const TMatrix *Data, const TVector *Values, int k, int Mode,
                          double Smoothing, const TMatrix *Points, TVector *Estimates,
                          TVector *MeanDists, const std::function<bool(int Done)> &Progress) {
  const int m = Points->NrOfRows(), np = Points->NrOfColumns();
  if (Estimates->NrOfElem() != m) Estimates->Resize(m);
  if (MeanDists->NrOfElem() != m) MeanDists->Resize(m);
  k = std::min(k, Data->NrOfRows());
  if (k < 1 || m < 1) return true;
  // The points row by row, and the data's columns they reach.
  const int p = std::min(np, Data->NrOfColumns()), n = Data->NrOfRows();
  std::vector<double> q(size_t(m) * np);
  for (int c = 0; c < np; ++c)
    for (int r = 0; r < m; ++r) q[size_t(r) * np + c] = Points->Mat[c][r];
  std::vector<const double *> columns(static_cast<size_t>(p));
  for (int c = 0; c < p; ++c) columns[size_t(c)] = Data->Mat[c].data();
  const TNearestTree tree(columns, n, false, k, kEmptyDistance);
  std::atomic<int> done{0};
  std::atomic<bool> stopped{false};
  ForEachQueryRun(m, [&](int first, int last) {
    // The local fits tick the program's progress; on the workers they only count.
    const TQuietCalcProgress quiet;
    TNearestList nb;
    nb.Reset(k, kEmptyDistance);
    for (int r = first; r <= last && !stopped; ++r) {
      const double *point = q.data() + size_t(r) * np;
      tree.Nearest(point, nb.Obj.data(), nb.Dist.data(), point + p, np - p);
      EstimateFromList(Data, Values, nb, Mode, Smoothing, point, np, Estimates->Values()[r],
                       MeanDists->Values()[r]);
      if (Progress && !Progress(++done)) stopped = true;
    }
  });
  Estimates->Changed();
  MeanDists->Changed();
  return !stopped;
}
