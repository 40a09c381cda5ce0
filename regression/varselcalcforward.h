// The pieces that make forward selection fast: candidates scored from an orthogonal basis of the
// chosen columns kept up to date (one updated column per candidate instead of a whole fit), and
// the full fits of the chosen sub-models on background threads, handed back in step order.
#pragma once

#include "foundation/spreadsums.h"
#include "regression/varselcalc.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

// The scores of a sub-model from its SSE, the correlation r of fitted and actual values and, when
// given, the coefficients B and standard-error factors D of its k variables. The fits work on
// the target times 2^-KY (and the columns times powers of two): SSE, B and D are those of the
// scaled data, the RMS, AIC and BIC those of the data as given.
void SetSubModelScores(TSubModelFit &Fit, int n, int k, int c, double SSE, double r, int KY);
void SetSubModelT(TSubModelFit &Fit, const double *B, const double *D, int k, int KY);

// Modified Gram-Schmidt on the centred columns (raw ones through the origin) and the target: the
// residual of each tracked column and of the target against the chosen ones, and the inverse of
// the triangular factor for the t values. Score and Take of distinct columns may run on
// different threads; Take must not run beside any Score.
class TForwardUpdates {
 public:
  TForwardUpdates(const TVarSelProblem &P, const std::vector<int> &Columns);
  // The fit of the chosen columns plus Column (a tracked, not chosen one); AbsT and MinT only
  // WithT. False when Column is too close to the chosen ones for the update to be trusted.
  bool Score(int Column, bool WithT, TSubModelFit &Fit);
  // Chooses Column; false (and nothing changes) when it is too close to the chosen ones.
  bool Take(int Column);

 private:
  struct TTracked {
    TDoubleArray Z;   // residual against the basis vectors applied so far
    TDoubleArray H;   // its projections on them
    double Raw2 = 0;  // sum of squares of the column as given
  };
  TTracked &Tracked(int Column) { return FTracked[size_t(FIndex[size_t(Column)])]; }
  void CatchUp(TTracked &T) const;
  // a = z'r, b = z'z, s = sum z of a caught-up column; false when b is too small.
  bool Products(const TTracked &T, double &a, double &b, double &s) const;
  // The coefficients of the chosen columns against T: u = R^-1 H.
  TDoubleArray Solved(const TTracked &T) const;

  int FN, FC;
  std::vector<int> FIndex;  // column -> index into FTracked, -1 when not tracked
  std::vector<TTracked> FTracked;
  std::vector<TDoubleArray> FQ;   // orthonormal basis of the chosen centred columns
  std::vector<TDoubleArray> FRi;  // column j of R^-1, rows 0..j
  TDoubleArray FRowNorm2, FBeta;  // row norms of R^-1 squared; the chosen model's coefficients
  TDoubleArray FR;                // residual of the target
  double FSSE = 0, FSumR = 0;     // its sum of squares and sum
  double FSST = 0;
  // Through the origin: the target about its mean, that deviation's sum and sum of squares.
  TDoubleArray FYc;
  double FDYc = 0, FSYcYc = 0;
  // The target and every column are taken near 1 by ScaleNearOne; FKY is the target's exponent.
  int FKY = 0;
};

// Full fits of sub-models queued in order; with one thread each runs at once on the caller.
// With more, Threads - 1 workers fit beside the search and the caller joins them while it waits.
// The newest model goes first: models grow step by step, so the largest fits start earliest and
// the last ones do not trail alone.
class TRowFits {
 public:
  TRowFits(const TVarSelProblem &P, int Threads);
  // Queues Model; Known, when given, is its fit already made.
  void Add(const std::vector<int> &Model, std::optional<TSubModelFit> Known = std::nullopt);
  // The fit of the oldest model not yet handed back: when Wait, fits queued models on the caller
  // until it is ready, otherwise false when it is not ready or there is none.
  bool Next(bool Wait, std::vector<int> &Model, TSubModelFit &Fit);
  int Outstanding() const { return int(FModels.size() - FHanded); }

 private:
  void Work(std::stop_token Stop);
  // The newest queued model not yet taken by a thread, or -1; called under FLock.
  int TakeJob();
  // Fits job J outside the lock (held by Lock on entry and exit) and stores its fit.
  void RunJob(int J, std::unique_lock<std::mutex> &Lock);

  const TVarSelProblem &FP;
  std::vector<std::vector<int>> FModels;
  std::vector<std::optional<TSubModelFit>> FFits;
  std::vector<char> FTaken;
  size_t FHanded = 0;
  int FQueued = 0;  // models neither known nor taken
  std::mutex FLock;
  std::condition_variable_any FWake, FReady;
  std::vector<std::jthread> FWorkers;
};
