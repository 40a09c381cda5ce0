// TMemBasedLearner: distances, neighbour search, local models and the neighbour contingency table.
#include "statistics/mblearner.h"

#include "datatable/datatable.h"
#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "statistics/covariance.h"
#include "statistics/nearesttree.h"
#include "statistics/nnestimation.h"
#include "statistics/svd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

// Predicts target columns of a data table from the rows nearest to a query. BuildSpace turns the
// independent columns into coordinates in which a plain distance is the wanted one, and
// EstimateTargets fits the chosen local model to the neighbours found there. ApplyModel does all
// of this per call with a linear search, while PrepareQuery, QueryNeighbors and
// EstimateFromNeighbors, called in that order, keep the space and a search tree for many queries.
// CalcNNOfModelData stores the neighbours of the model rows themselves, which CalcContingencyTable
// then counts by class. BuildSpace also refreshes FMeanVarRange, which the majority vote reads
// later.
const std::array<QString, 3> MBLDistModeNames = {
    QStringLiteral("Euclidean"), QStringLiteral("Manhattan"), QStringLiteral("Mahalanobis")};
const std::array<QString, 2> MBLScalingModeNames = {QStringLiteral("Unscaled"),
                                                    QStringLiteral("Standardized")};
const std::array<QString, 4> MBLLocalModelNames = {
    QStringLiteral("Average"), QStringLiteral("Weighted Average"), QStringLiteral("Majority Vote"),
    QStringLiteral("Regression")};

namespace {

// Marks an unused place in a neighbour list; as the largest double it sorts behind real distances.
constexpr double kEmptyDist = std::numeric_limits<double>::max();

// L of S = L L' for a symmetric p x p matrix (row-major); false when not positive definite.
bool Cholesky(std::vector<double> &S, int p) {
  double maxDiag = 0;
  for (int i = 0; i < p; ++i) maxDiag = std::max(maxDiag, std::fabs(S[i * p + i]));
  for (int j = 0; j < p; ++j) {
    double d = S[j * p + j];
    for (int k = 0; k < j; ++k) d -= S[j * p + k] * S[j * p + k];
    // The limit is relative to the largest diagonal element, so the units of the data do not
    // matter. The negated comparison also rejects a NaN. For the rows (4, 2) and (2, 5) the factor
    // has 2 and 2 on its diagonal and 1 below it.
    if (!(d > 1e-12 * maxDiag)) return false;
    S[j * p + j] = std::sqrt(d);
    // The lower triangle alone is replaced by the factor; the upper one keeps the old values,
    // which Whiten does not read.
    for (int i = j + 1; i < p; ++i) {
      double v = S[i * p + j];
      for (int k = 0; k < j; ++k) v -= S[i * p + k] * S[j * p + k];
      S[i * p + j] = v / S[j * p + j];
    }
  }
  return true;
}

// Neither "not a number" nor "empty".
bool HoldsNumber(const TDataTable &t, int col, int row) {
  return t.IsNumber(col, row) && !t.IsEmpty(col, row);
}

}  // namespace

// The independent columns of the model data turned into query coordinates: scaled, and for the
// Mahalanobis distance whitened with the training covariance, so that every distance is a plain
// Euclidean or Manhattan one between transformed points.
struct TMemBasedLearner::TSpace {
  TIntArray Indep;  // column numbers
  // Indexed by the place in Indep, not by the column number.
  TDoubleArray Mean, Scale;
  std::vector<double> L;  // Cholesky factor (row-major) for Mahalanobis, else empty
  bool Manhattan = false;
  int n = 0;
  std::vector<double> Z;  // n x p, row-major

  int p() const { return int(Indep.size()); }
  // Objects are counted from 1 like the table's rows, while Z starts at 0.
  const double *Point(int obj) const { return Z.data() + size_t(obj - 1) * p(); }

  // While L is empty this just scales; BuildSpace depends on that for the points from which it
  // computes the covariance.
  void Transform(const double *raw, double *z) const {
    for (int c = 0; c < p(); ++c) z[c] = (raw[c] - Mean[c]) / Scale[c];
    Whiten(z);
  }
  // z := L^-1 z (nothing without L).
  void Whiten(double *z) const {
    const int m = p();
    // Forward substitution in place: z[i] needs the finished z[k] of all k < i, so the order must
    // stay ascending. With L rows (2, 0) and (1, 2), z = (2, 3) becomes 1 and (3 - 1) / 2 = 1.
    for (int i = 0; i < m && !L.empty(); ++i) {
      double v = z[i];
      for (int k = 0; k < i; ++k) v -= L[i * m + k] * z[k];
      z[i] = v / L[i * m + i];
    }
  }
  double Dist(const double *a, const double *b) const {
    double s = 0;
    if (Manhattan) {
      for (int c = 0; c < p(); ++c) s += std::fabs(a[c] - b[c]);
      return s;
    }
    for (int c = 0; c < p(); ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
    return std::sqrt(s);
  }
};

namespace {

// The spread of the distances of a transformed query to all training points but ExcludeObj,
// summed in object order; 0 below three points.
double DistanceSpread(const TMemBasedLearner::TSpace &Space, const double *q, int ExcludeObj) {
  TDoubleArray d;
  d.reserve(size_t(Space.n));
  for (int o = 1; o <= Space.n; ++o)
    if (o != ExcludeObj) d.push_back(Space.Dist(q, Space.Point(o)));
  return d.size() >= 3 ? std::sqrt(ArraySpreadSums(d.data(), long(d.size())).VarianceX()) : 0.0;
}

}  // namespace

TMemBasedLearner::TMemBasedLearner(QObject *owner)
    : QObject(owner), ModelData(std::make_unique<TDataTable>()) {
  ModelData->OnPercentDone = [this](QObject *, int pct) {
    if (OnPercentDone) OnPercentDone(this, pct);
  };
}

TMemBasedLearner::~TMemBasedLearner() = default;

void TMemBasedLearner::SetNumNearestNb(int Value) {
  // The row count is applied first and the lower limit last, so an empty table gives 1. The value
  // is not raised again when rows are added, so it has to be set after the data is loaded.
  Value = std::min(Value, ModelData->NrOfRows());
  FNumNearestNb = std::clamp(Value, 1, MBLMaxNeighbors);
}

TMBLVarType TMemBasedLearner::VarType(int ix) const {
  if (ix < 1 || ix > ModelData->NrOfColumns()) return mblVarIgnore;
  return TMBLVarType(ModelData->ColAttrib(ix));
}

void TMemBasedLearner::SetVarType(int ix, TMBLVarType Value) {
  if (ix >= 1 && ix <= ModelData->NrOfColumns()) ModelData->SetColAttrib(ix, int(Value) & 0x7F);
}

void TMemBasedLearner::SetAllVars(TMBLVarType Value) {
  for (int c = 1; c <= ModelData->NrOfColumns(); ++c) SetVarType(c, Value);
}

int TMemBasedLearner::CountIndependentVars() const {
  int n = 0;
  for (int c = 1; c <= ModelData->NrOfColumns(); ++c) n += VarType(c) == mblVarIndep;
  return n;
}

int TMemBasedLearner::CountTargetVars() const {
  int n = 0;
  for (int c = 1; c <= ModelData->NrOfColumns(); ++c) n += VarType(c) == mblVarTarget;
  return n;
}

bool TMemBasedLearner::BuildSpace(TSpace &Space) const {
  const int nc = ModelData->NrOfColumns();
  Space.n = ModelData->NrOfRows();
  // Covers all columns, targets included, because the majority vote takes its tolerance from the
  // target's variance. A const method writes this member, so two spaces must not be built on one
  // learner at the same time.
  FMeanVarRange.assign(2, TDoubleArray(nc));
  for (int c = 1; c <= nc; ++c)
    ModelData->NumericData()->MeanVar(c, 1, c, Space.n, FMeanVarRange[0][c - 1],
                                      FMeanVarRange[1][c - 1]);
  for (int c = 1; c <= nc; ++c) {
    if (VarType(c) != mblVarIndep) continue;
    Space.Indep.push_back(c);
    const double sd = std::sqrt(FMeanVarRange[1][c - 1]);
    const bool scaled = FScalingMode == mblStandardized;
    Space.Mean.push_back(scaled ? FMeanVarRange[0][c - 1] : 0.0);
    // A constant column has sd = 0; the scale 1 avoids dividing by it, and the column adds nothing
    // to distances between training points.
    Space.Scale.push_back(scaled && sd > 0 ? sd : 1.0);
  }
  const int p = Space.p();
  Space.Manhattan = FDistMode == mblDistManhattan;
  Space.Z.resize(size_t(Space.n) * p);
  std::vector<double> raw(p);
  for (int r = 1; r <= Space.n; ++r) {
    for (int c = 0; c < p; ++c) raw[c] = ModelData->Elem(Space.Indep[c], r);
    Space.Transform(raw.data(), Space.Z.data() + size_t(r - 1) * p);
  }
  if (FDistMode != mblDistMahalanobis || p == 0) return true;
  // The covariance of the scaled training points; the points are whitened with its factor.
  TDouble2DArray cols(p, TDoubleArray(Space.n)), cov(p, TDoubleArray(p));
  for (int c = 0; c < p; ++c)
    for (int r = 0; r < Space.n; ++r) cols[c][r] = Space.Z[size_t(r) * p + c];
  // Must run before L is filled, since the points have to be scaled but not yet whitened here.
  if (!CalcCovCorrMatrix(cols, cov, 0, 0, 0, 0, covCovariance)) return false;
  Space.L.resize(size_t(p) * p);
  for (int i = 0; i < p; ++i)
    for (int j = 0; j < p; ++j) Space.L[i * p + j] = cov[j][i];
  // Fails when independent columns depend linearly on each other, for instance when one is a
  // multiple of another; ApplyModel reports this as -4.
  if (!Cholesky(Space.L, p)) return false;
  for (int r = 0; r < Space.n; ++r) Space.Whiten(Space.Z.data() + size_t(r) * p);
  return true;
}

double TMemBasedLearner::TargetEstimate(const TSpace &Space, int TargetCol, int k,
                                        const TDoubleArray &Sensor, const TIntArray &Nb,
                                        const TDoubleArray &NbDist, double Sigma,
                                        bool &NearSingular) const {
  // Uses the first k entries of Nb as row numbers, so they must be real objects; callers reject k
  // >= n, which leaves enough rows even with one left out.
  TDoubleArray y(k);
  for (int j = 0; j < k; ++j) y[j] = ModelData->Elem(TargetCol, Nb[j]);
  switch (FLocModel) {
    case mblLMWgtGauss:
      if (Sigma > 0) {
        double sw = 0, swy = 0;
        for (int j = 0; j < k; ++j) {
          // A neighbour at distance Sigma weighs 1/e, about 0.37, and one at twice that distance
          // about 0.02. Should all weights underflow to 0, the plain average below is used.
          const double w = std::exp(-(NbDist[j] / Sigma) * (NbDist[j] / Sigma));
          sw += w;
          swy += w * y[j];
        }
        if (sw > 0) return swy / sw;
      }
      // All distances equal: every neighbour weighs the same.
      [[fallthrough]];
    case mblLMAverage:
      return std::accumulate(y.begin(), y.end(), 0.0) / k;
    case mblLMMajority: {
      // The target's standard deviation is the tolerance within which two values count as the same
      // vote. A target without spread has a single value, so that of row 1 serves.
      const double a = std::sqrt(FMeanVarRange[1][TargetCol - 1]);
      if (a == 0) return ModelData->Elem(TargetCol, 1);
      int bestCount = -1;
      double best = 0;
      for (int j = 0; j < k; ++j) {
        int count = 0;
        for (int i = 0; i < k; ++i) count += std::fabs(y[i] - y[j]) < a;
        // The strict comparison keeps the earlier neighbour on a tie. For y = 1, 1, 5 and a = 2
        // the counts are 2, 2, 1 and the result is the first 1.
        if (count > bestCount) bestCount = count, best = y[j];
      }
      return best;
    }
    case mblLMRegress: {
      const int p = Space.p();
      // One column per variable plus a last one left at 1.0, whose coefficient coeffs[p] is the
      // intercept. The regression uses raw table values, so Sensor enters unscaled as well.
      TDouble2DArray design(p + 1, TDoubleArray(k, 1.0));
      for (int c = 0; c < p; ++c)
        for (int j = 0; j < k; ++j) design[c][j] = ModelData->Elem(Space.Indep[c], Nb[j]);
      TDoubleArray coeffs;
      bool singular = false;
      if (!MultiLinReg(design, y, coeffs, nullptr, singular)) return 0;
      // The flag is shared by all targets of a query, so one nearly singular fit is enough to make
      // EstimateTargets return -1.
      NearSingular = NearSingular || singular;
      double e = coeffs[p];
      for (int c = 0; c < p; ++c) e += coeffs[c] * Sensor[Space.Indep[c] - 1];
      return e;
    }
  }
  return 0;
}

int TMemBasedLearner::ApplyModel(TDoubleArray &Sensor, int ExcludeObj, int Tag) {
  const int nc = ModelData->NrOfColumns();
  // Sensor needs one entry per table column, with the independent values filled in; the estimates
  // are written into the target places of the same array.
  if (int(Sensor.size()) != nc) {
    std::fill(Sensor.begin(), Sensor.end(), 0.0);
    return -3;
  }
  TSpace space;
  TNearestList nb;
  // The list has its full length whatever FNumNearestNb is, because OnModelApplied receives all of
  // it; the estimate reads the first FNumNearestNb entries.
  nb.Reset(MBLMaxNeighbors, kEmptyDist);
  int code = 0;
  double sigma = 0;
  if (!BuildSpace(space)) {
    code = -4;
  } else {
    std::vector<double> raw(space.p()), q(space.p());
    for (int c = 0; c < space.p(); ++c) raw[c] = Sensor[space.Indep[c] - 1];
    space.Transform(raw.data(), q.data());
    for (int obj = 1; obj <= space.n; ++obj)
      if (obj != ExcludeObj) nb.Insert(space.Dist(q.data(), space.Point(obj)), obj);
    sigma = DistanceSpread(space, q.data(), ExcludeObj);
    // With 10 rows at most 9 neighbours are allowed, the number left when one object is excluded.
    if (FNumNearestNb >= space.n) code = -2;
  }
  if (code < 0)
    std::fill(Sensor.begin(), Sensor.end(), 0.0);
  else
    code = EstimateTargets(space, FNumNearestNb, Sensor, nb.Obj, nb.Dist, sigma);
  // Also called after the codes -2 and -4, but not after -3, which returns earlier.
  if (OnModelApplied) OnModelApplied(this, Tag, nb.Obj, nb.Dist, code);
  return code;
}

int TMemBasedLearner::EstimateTargets(const TSpace &Space, int k, TDoubleArray &Sensor,
                                      const TIntArray &Nb, const TDoubleArray &NbDist,
                                      double Sigma) const {
  bool nearSingular = false;
  // A column has one type, so writing a target does not change an independent value that the next
  // target's regression reads.
  for (int t = 1; t <= int(Sensor.size()); ++t)
    if (VarType(t) == mblVarTarget)
      Sensor[t - 1] = TargetEstimate(Space, t, k, Sensor, Nb, NbDist, Sigma, nearSingular);
  return nearSingular ? -1 : 0;
}

TMBLQuery::TMBLQuery() = default;
TMBLQuery::~TMBLQuery() = default;

std::unique_ptr<TMBLQuery> TMemBasedLearner::PrepareQuery(int Neighbors) const {
  std::unique_ptr<TMBLQuery> q(new TMBLQuery);
  q->Space = std::make_unique<TSpace>();
  // The coordinates are those of this moment, whereas the estimates read the live table, so a
  // changed table needs a new query.
  if (!BuildSpace(*q->Space)) return nullptr;
  const TSpace &s = *q->Space;
  // One place more, so that a list without the left-out object still has its full length.
  q->Length = std::clamp(Neighbors, 1, MBLMaxNeighbors) + 1;
  q->Tree =
      std::make_unique<TNearestTree>(s.Z.data(), s.n, s.p(), s.Manhattan, q->Length, kEmptyDist);
  return q;
}

void TMemBasedLearner::QueryNeighbors(const TMBLQuery &Query, const TDoubleArray &Sensor,
                                      int ExcludeObj, TMBLNeighbors &Nb) const {
  const TSpace &space = *Query.Space;
  std::vector<double> raw(space.p()), q(space.p());
  // Sensor's size is not checked here; it must reach the highest independent column.
  for (int c = 0; c < space.p(); ++c) raw[c] = Sensor[space.Indep[c] - 1];
  space.Transform(raw.data(), q.data());
  int obj[MBLMaxNeighbors + 1];
  double dist[MBLMaxNeighbors + 1];
  Query.Tree->Nearest(q.data(), obj, dist);
  Nb.Obj.assign(MBLMaxNeighbors, 0);
  Nb.Dist.assign(MBLMaxNeighbors, kEmptyDist);
  // With three neighbours wanted Length is 4: the list 7, 2, 9, 4 gives 2, 9, 4 when object 7 is
  // excluded and 7, 2, 9 when none is.
  for (int i = 0, j = 0; i < Query.Length && j < Query.Length - 1; ++i) {
    if (ExcludeObj > 0 && obj[i] == ExcludeObj) continue;
    Nb.Obj[j] = obj[i];
    Nb.Dist[j++] = dist[i];
  }
  // Only the Gaussian weights need the spread, a pass over all points.
  Nb.Sigma = FLocModel == mblLMWgtGauss ? DistanceSpread(space, q.data(), ExcludeObj) : 0.0;
}

int TMemBasedLearner::EstimateFromNeighbors(const TMBLQuery &Query, const TMBLNeighbors &Nb, int k,
                                            TDoubleArray &Sensor) const {
  if (int(Sensor.size()) != ModelData->NrOfColumns()) {
    std::fill(Sensor.begin(), Sensor.end(), 0.0);
    return -3;
  }
  // k must also not exceed the number of neighbours given to PrepareQuery, as the places after
  // those hold object 0. For Gaussian weights the local model has to be set before QueryNeighbors,
  // which otherwise leaves Sigma at 0.
  if (k >= Query.Space->n) {
    std::fill(Sensor.begin(), Sensor.end(), 0.0);
    return -2;
  }
  return EstimateTargets(*Query.Space, k, Sensor, Nb.Obj, Nb.Dist, Nb.Sigma);
}

bool TMemBasedLearner::CalcNNOfModelData() {
  FNNList.clear();
  FNNDist.clear();
  // Stays 0 until the lists are complete, so after a failure the two readers return -1 instead of
  // stale entries.
  FNNObjects = 0;
  TSpace space;
  if (!BuildSpace(space)) return false;
  FNNList.resize(size_t(space.n) * MBLMaxNeighbors);
  FNNDist.resize(size_t(space.n) * MBLMaxNeighbors);
  // The lists of the linear search (the 100 smallest distances, of equal ones the later object
  // first), a run of objects per worker thread.
  const TNearestTree tree(space.Z.data(), space.n, space.p(), space.Manhattan, MBLMaxNeighbors,
                          kEmptyDist);
  // Each object writes its own block of MBLMaxNeighbors entries, so the threads need no lock. The
  // object itself is not excluded from its list.
  ForEachQueryRun(space.n, [&](int first, int last) {
    for (int o = first; o <= last; ++o)
      tree.Nearest(space.Point(o + 1), FNNList.data() + size_t(o) * MBLMaxNeighbors,
                   FNNDist.data() + size_t(o) * MBLMaxNeighbors);
  });
  FNNObjects = space.n;
  return true;
}

int TMemBasedLearner::kNNOfModelData(int k, int obj) const {
  if (k < 1 || k > MBLMaxNeighbors || obj < 1 || obj > FNNObjects) return -1;
  // Object 3 and k = 2 read entry 2 * MBLMaxNeighbors + 1.
  return FNNList[size_t(obj - 1) * MBLMaxNeighbors + k - 1];
}

double TMemBasedLearner::kNNDistOfModelData(int k, int obj) const {
  if (k < 1 || k > MBLMaxNeighbors || obj < 1 || obj > FNNObjects) return -1;
  return FNNDist[size_t(obj - 1) * MBLMaxNeighbors + k - 1];
}

int TMemBasedLearner::CalcContingencyTable(int VarIx, int NumNb, TInt2DArray &ContTab) {
  if (!ModelData->IsCategorial(VarIx)) return -2;
  // One below the list length, because the count starts at rank 2 and runs to NumNb + 1.
  if (NumNb < 1 || NumNb > MBLMaxNeighbors - 1) return -5;
  const int rows = ModelData->NrOfRows();
  bool any = false;
  int lo = 0, hi = 0;
  for (int r = 1; r <= rows; ++r) {
    if (!HoldsNumber(*ModelData, VarIx, r)) continue;
    const int v = int(std::nearbyint(ModelData->Elem(VarIx, r)));
    lo = any ? std::min(lo, v) : v;
    hi = any ? std::max(hi, v) : v;
    any = true;
  }
  // Also taken when the column holds no number, since lo is then still 0.
  if (lo <= 0) return -4;
  // Classes 3..5 give n = 3, and numbers in between that do not occur get a row and column too.
  const int n = hi - lo + 1;
  if (n > 100 || n < 2) return -3;
  if (!CalcNNOfModelData()) return -5;
  ContTab.assign(n + 1, TIntArray(n + 1, 0));
  // Classes are indexed from the lowest one; objects without a valid class are left out.
  auto classIx = [&](int obj) {
    if (obj < 1 || !HoldsNumber(*ModelData, VarIx, obj)) return -1;
    return int(std::nearbyint(ModelData->Elem(VarIx, obj))) - lo;
  };
  // Rank 1 is skipped as the object itself, which has distance 0 to its own point.
  for (int rank = 2; rank <= NumNb + 1; ++rank)
    for (int o = 1; o <= rows; ++o) {
      const int a = classIx(o), b = classIx(kNNOfModelData(rank, o));
      if (a >= 0 && b >= 0) ++ContTab[a][b];
    }
  // The extra row and column receive the totals: the counts (2, 1) and (0, 3) give row sums 3 and
  // 3, column sums 2 and 4, and 6 in the corner. Both loops stop before n, so totals are not added
  // again.
  for (int u = 0; u < n; ++u)
    for (int v = 0; v < n; ++v) {
      ContTab[u][n] += ContTab[u][v];
      ContTab[n][v] += ContTab[u][v];
      ContTab[n][n] += ContTab[u][v];
    }
  return 0;
}
