// Binomial distribution (probability, cumulative probability, quantile) and the hypergeometric
// probability.
#pragma once

#include <cstdint>

// Probability of exactly k successes in SampleSize trials of success probability FractionA.
// SampleSize below 1 counts as 1, FractionA is clamped to [0, 1], k to 0 .. SampleSize.
double BinomDistriDensity(int32_t SampleSize, double FractionA, int32_t k);
// Probability of at most k successes; the same clamping (a k above SampleSize sums all terms).
double BinomDistriIntegral(int32_t SampleSize, double FractionA, int32_t k);
// Probability of more than k successes, the same clamping: the regularised incomplete beta
// I_p(k + 1, n - k), so that a far tail keeps its relative digits down to the smallest double
// (1 - BinomDistriIntegral would lose them, or fall below 0). 0 for k >= n, 1 for k < 0.
double BinomDistriUpperTail(int32_t SampleSize, double FractionA, int32_t k);
// Smallest k whose cumulative probability reaches p (-1 for p <= 0); ActualProb receives that
// cumulative probability.
int32_t BinomDistriQuantile(int32_t SampleSize, double FractionA, double p, double &ActualProb);

// Probability of k successes in a sample of nsample drawn without replacement from npop objects
// of which round(p * npop) are successes. Raises EQKTStatisError for p outside [0, 1],
// npop <= 0, nsample > npop or nsample <= 0.
double HyperGeoDistriDensity(double p, int32_t npop, int32_t nsample, int32_t k);
