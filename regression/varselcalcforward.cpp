// Forward selection's updated scores and its background fits of the chosen sub-models.
#include "regression/varselcalcforward.h"

#include "foundation/spreadsums.h"

#include <algorithm>
#include <cmath>

namespace {

// Scores the candidates of a forward step without refitting the whole model, and fits the chosen
// sub-models in the background. TForwardUpdates keeps an orthonormal basis of the taken columns
// and the target's residual; Score tries a column against them and Take adds it for good. Score
// calls may run in parallel for different columns, but not beside Take, which changes the shared
// basis. TRowFits queues sub-models under one lock and hands their fits back in the order added.
constexpr double NoErrorT = 0.99 * VarSelHuge;
// A candidate whose residual keeps less than this share of its sum of squares is left to the
// full fit, which treats near-collinear columns as its decomposition does.
constexpr double MinResidualShare = 1e-8;

double Dot(const double *x, const double *y, size_t n) {
  double s = 0;
  for (size_t r = 0; r < n; ++r) s += x[r] * y[r];
  return s;
}

}  // namespace

// SSE belongs to the target divided by 2^KY, so for KY = 3 RMS is multiplied by 8 and the
// logarithm grows by 6 ln 2. n - k - c must be positive. With n = 20, k = 2, c = 1 and R2 = 0.8, F
// is 4 * 17 / 2 = 34.
void SetSubModelScores(TSubModelFit &Fit, int n, int k, int c, double SSE, double r, int KY) {
  Fit.Fitted = true;
  Fit.R2 = r * r;
  Fit.RMS = std::ldexp(std::sqrt(SSE / (n - k - c)), KY);
  const double logMS = std::log(SSE / n) + 2.0 * KY * std::log(2.0);
  Fit.AIC = n * logMS + 2.0 * (k + c);
  Fit.BIC = n * logMS + std::log(double(n)) * (k + c);
  if (k == 0)
    Fit.F = 0;
  else if (std::fabs(1.0 - Fit.R2) < 1e-8)
    Fit.F = 99999999.0;
  else
    Fit.F = Fit.R2 / (1.0 - Fit.R2) * (n - k - c) / k;
}

void SetSubModelT(TSubModelFit &Fit, const double *B, const double *D, int k, int KY) {
  Fit.MinT = k == 0 ? VarSelHuge : NoErrorT;
  Fit.AbsT.resize(size_t(k));
  // Back to the scaled target's units, in which B and D are given: B = 2, D = 0.5 and rms = 0.8
  // give t = 5.
  const double rms = std::ldexp(Fit.RMS, -KY);
  for (int j = 0; j < k; ++j) {
    const double t = rms == 0 || D[j] == 0 ? NoErrorT : std::fabs(B[j]) / (rms * D[j]);
    Fit.AbsT[size_t(j)] = t;
    Fit.MinT = std::min(Fit.MinT, t);
  }
}

TForwardUpdates::TForwardUpdates(const TVarSelProblem &P, const std::vector<int> &Columns)
    : FN(P.n), FC(P.ThroughOrigin ? 0 : 1) {
  const size_t n = size_t(FN);
  FIndex.assign(size_t(P.NV) + 1, -1);
  FTracked.resize(Columns.size());
  for (size_t i = 0; i < Columns.size(); ++i) {
    FIndex[size_t(Columns[i])] = int(i);
    TTracked &t = FTracked[i];
    t.Z = P.X[size_t(Columns[i] - 1)];
    t.Z.resize(n, 0.0);
    ScaleNearOne(t.Z);
    // Taken before centring, so a column that is nearly constant keeps a tiny share of it and
    // fails the test in Products.
    t.Raw2 = Dot(t.Z.data(), t.Z.data(), n);
    if (FC) {
      double mean = 0;
      for (double x : t.Z) mean += x;
      mean /= FN;
      for (double &x : t.Z) x -= mean;
    }
  }
  FR = P.Y;
  FR.resize(n, 0.0);
  FKY = ScaleNearOne(FR);
  const double mean = ArraySpreadSums(FR.data(), long(n)).MeanX;
  if (FC) {
    for (double &y : FR) y -= mean;
  } else {
    // Through the origin the residual keeps the target's offset, while the correlation needs
    // deviations from the mean, held here separately.
    FYc = FR;
    for (double &y : FYc) y -= mean, FDYc += y, FSYcYc += y * y;
  }
  FSSE = FSST = Dot(FR.data(), FR.data(), n);
  for (double e : FR) FSumR += e;
}

// The size of H tells how many basis vectors are already removed from Z, so only newer ones are
// processed. Each h comes from the Z already reduced, which limits rounding errors.
void TForwardUpdates::CatchUp(TTracked &T) const {
  const size_t n = size_t(FN);
  for (size_t m = T.H.size(); m < FQ.size(); ++m) {
    const double *q = FQ[m].data();
    const double h = Dot(q, T.Z.data(), n);
    double *z = T.Z.data();
    for (size_t r = 0; r < n; ++r) z[r] -= h * q[r];
    T.H.push_back(h);
  }
}

bool TForwardUpdates::Products(const TTracked &T, double &a, double &b, double &s) const {
  const double *z = T.Z.data(), *e = FR.data();
  a = b = s = 0;
  for (size_t r = 0; r < size_t(FN); ++r) {
    a += z[r] * e[r];
    b += z[r] * z[r];
    s += z[r];
  }
  // The strict comparison also rejects a column of zeros.
  return b > MinResidualShare * T.Raw2;
}

// Gives the coefficients of the candidate on the taken columns. H must be complete, so CatchUp has
// to run first.
TDoubleArray TForwardUpdates::Solved(const TTracked &T) const {
  TDoubleArray u(FQ.size(), 0.0);
  for (size_t j = 0; j < FQ.size(); ++j)
    for (size_t i = 0; i <= j; ++i) u[i] += FRi[j][i] * T.H[j];
  return u;
}

// True with an unfitted Fit means that no degrees of freedom are left; false asks the caller for a
// full fit.
bool TForwardUpdates::Score(int Column, bool WithT, TSubModelFit &Fit) {
  Fit = TSubModelFit();
  const int k = int(FQ.size()) + 1;
  if (FN - k - FC <= 0) return true;
  TTracked &t = Tracked(Column);
  CatchUp(t);
  double a, b, s;
  if (!Products(t, a, b, s)) return false;
  const double alpha = a / b;
  double sse = FSSE - a * alpha, sumR = FSumR - alpha * s;
  // Where most of the residual goes, its sum of squares is summed anew rather than subtracted.
  if (!(sse >= 0.1 * FSSE)) {
    // With FSSE = 100 and a reduction of 95, subtracting would lose digits, so the remaining 5 is
    // summed directly.
    sse = sumR = 0;
    for (size_t r = 0; r < size_t(FN); ++r) {
      const double e = FR[r] - alpha * t.Z[r];
      sse += e * e;
      sumR += e;
    }
  }
  // The correlation of fitted and actual values: with a constant the fitted values' variation
  // about the mean is SST - SSE; through the origin from the fitted values about their mean,
  // y - e - (mean y - mean e), which a large common offset of the target leaves exact.
  double r;
  if (FC) {
    const double vx = FSST - sse;
    r = vx > 0 && FSST > 0 ? vx / std::sqrt(vx * FSST) : 0.0;
  } else {
    const double eMean = sumR / FN, *yc = FYc.data(), *e = FR.data(), *z = t.Z.data();
    double du = 0, suu = 0, suv = 0;
    for (size_t i = 0; i < size_t(FN); ++i) {
      const double u = yc[i] - (e[i] - alpha * z[i] - eMean);
      du += u, suu += u * u, suv += u * yc[i];
    }
    r = CorrectedSums(FN, 0, 0, du, FDYc, suu, FSYcYc, suv).Correlation();
  }
  SetSubModelScores(Fit, FN, k, FC, sse, r, FKY);
  if (!WithT) return true;
  const TDoubleArray u = Solved(t);
  TDoubleArray coef(static_cast<size_t>(k)), d(static_cast<size_t>(k));
  for (size_t j = 0; j + 1 < size_t(k); ++j) {
    // The same changes that Take makes to FBeta and FRowNorm2, here on copies.
    coef[j] = FBeta[j] - u[j] * alpha;
    d[j] = std::sqrt(FRowNorm2[j] + u[j] * u[j] / b);
  }
  coef[size_t(k - 1)] = alpha;
  d[size_t(k - 1)] = 1 / std::sqrt(b);
  SetSubModelT(Fit, coef.data(), d.data(), k, FKY);
  return true;
}

// On false the basis and the residual are unchanged.
bool TForwardUpdates::Take(int Column) {
  TTracked &t = Tracked(Column);
  CatchUp(t);
  double a, b, s;
  if (!Products(t, a, b, s)) return false;
  const double rho = std::sqrt(b), alpha = a / b;
  const TDoubleArray u = Solved(t);
  TDoubleArray ri(u.size() + 1);
  for (size_t j = 0; j < u.size(); ++j) {
    FBeta[j] -= u[j] * alpha;
    FRowNorm2[j] += u[j] * u[j] / b;
    ri[j] = -u[j] / rho;
  }
  ri.back() = 1 / rho;
  FBeta.push_back(alpha);
  FRowNorm2.push_back(1 / b);
  FRi.push_back(std::move(ri));
  // Must precede the division by rho, because alpha belongs to the unscaled Z.
  for (size_t r = 0; r < size_t(FN); ++r) FR[r] -= alpha * t.Z[r];
  FSSE = Dot(FR.data(), FR.data(), size_t(FN));
  FSumR = 0;
  for (double e : FR) FSumR += e;
  for (double &z : t.Z) z /= rho;
  FQ.push_back(std::move(t.Z));
  FIndex[size_t(Column)] = -1;
  return true;
}

// Starts one worker fewer than Threads, as the searching thread helps in Next.
TRowFits::TRowFits(const TVarSelProblem &P, int Threads) : FP(P) {
  for (int i = 1; i < Threads; ++i)
    FWorkers.emplace_back([this](std::stop_token Stop) { Work(Stop); });
}

void TRowFits::Add(const std::vector<int> &Model, std::optional<TSubModelFit> Known) {
  if (FWorkers.empty() && !Known) Known = FitSubModel(FP, Model);
  {
    std::lock_guard guard(FLock);
    FModels.push_back(Model);
    FTaken.push_back(Known.has_value());
    FQueued += Known ? 0 : 1;
    FFits.push_back(std::move(Known));
  }
  FWake.notify_one();
}

// Takes the newest open job; the lock must be held. FQueued above 0 guarantees that the loop finds
// one.
int TRowFits::TakeJob() {
  if (FQueued == 0) return -1;
  int j = int(FModels.size()) - 1;
  while (FTaken[size_t(j)]) --j;
  FTaken[size_t(j)] = 1;
  --FQueued;
  return j;
}

void TRowFits::RunJob(int J, std::unique_lock<std::mutex> &Lock) {
  // A copy, because Add may move the elements of FModels while the lock is released.
  const std::vector<int> model = FModels[size_t(J)];
  Lock.unlock();
  TSubModelFit fit = FitSubModel(FP, model);
  Lock.lock();
  FFits[size_t(J)] = std::move(fit);
  FReady.notify_all();
}

void TRowFits::Work(std::stop_token Stop) {
  std::unique_lock lock(FLock);
  for (;;) {
    // Returns false only when a stop is requested and no job is queued.
    if (!FWake.wait(lock, Stop, [&] { return FQueued > 0; })) return;
    RunJob(TakeJob(), lock);
  }
}

bool TRowFits::Next(bool Wait, std::vector<int> &Model, TSubModelFit &Fit) {
  std::unique_lock lock(FLock);
  if (FHanded >= FModels.size()) return false;
  if (!Wait && !FFits[FHanded]) return false;
  // Instead of idling, the caller runs queued jobs itself. With none queued, a worker already has
  // the fit in hand and will signal FReady.
  while (!FFits[FHanded]) {
    const int job = TakeJob();
    if (job >= 0)
      RunJob(job, lock);
    else
      FReady.wait(lock);
  }
  Model = FModels[FHanded];
  Fit = *FFits[FHanded];
  ++FHanded;
  return true;
}
