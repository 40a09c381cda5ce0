// t, chi-square and F tests, Bartlett, Levene and one-way ANOVA.
#include "statistics/meantests.h"

#include "foundation/spreadsums.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/continuousdistributions.h"
#include "statistics/testsupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using testsupport::SampleMeanVar;
using testsupport::TailProb;

constexpr double LnOfNothing = -9999999;
constexpr double InfiniteF = 1.7e38;

// p of a t statistic: the tail beyond |t|, doubled unless OneSided.
double tTestP(double t, double nu, bool OneSided) {
  const double tail = tDistriUpperTail(std::fabs(t), nu);
  return TailProb(1 - tail, tail, OneSided);
}

// Means and standard deviations of two samples.
void DescribeTwo(const TDoubleArray &Data1, const TDoubleArray &Data2, double &Mean1, double &Mean2,
                 double &Stdv1, double &Stdv2) {
  double v1, v2;
  Stdv1 = SampleMeanVar(Data1, Mean1, v1);
  Stdv2 = SampleMeanVar(Data2, Mean2, v2);
}

// The two deviations divided by the larger of them (0 and 0 when both are 0): their squares and
// ratios then hold at any scale of the data, where the variances may overflow or underflow.
struct TRelativeSpreads {
  double Scale = 0, U1 = 0, U2 = 0;
};
TRelativeSpreads RelativeSpreads(double Stdv1, double Stdv2) {
  TRelativeSpreads r;
  r.Scale = std::max(Stdv1, Stdv2);
  if (r.Scale > 0) r.U1 = Stdv1 / r.Scale, r.U2 = Stdv2 / r.Scale;
  return r;
}

// Groups of a level vector in order of first appearance: index of each value's group.
struct TGroups {
  std::vector<int> of;
  std::vector<int> count;
};
TGroups GroupsOf(const TIntVector &levels) {
  TGroups g;
  std::vector<int> seen;
  for (int i = 1; i <= levels.NrOfElem(); ++i) {
    const int level = levels.GetVal(i);
    int ix = 0;
    while (ix < static_cast<int>(seen.size()) && seen[ix] != level) ++ix;
    if (ix == static_cast<int>(seen.size())) {
      seen.push_back(level);
      g.count.push_back(0);
    }
    g.of.push_back(ix);
    ++g.count[ix];
  }
  return g;
}

// Codes shared by Levene and ANOVA; 0 when the groups can be compared.
int GroupCheck(const TVector &Data, const TIntVector &TmLevel, const TGroups &g) {
  if (Data.NrOfElem() != TmLevel.NrOfElem()) return -4;
  const int k = static_cast<int>(g.count.size());
  if (k <= 1) return -1;
  if (k >= Data.NrOfElem()) return -2;
  return 0;
}

std::vector<double> Values(const TVector &v) {
  return std::vector<double>(v.Values(), v.Values() + v.NrOfElem());
}

// The values as deviations from the mean of all, with the mean deviation of each group and of
// all: near a large common offset the deviations are exact, so the sums of squares keep the
// digits the differences carry. A group of equal values gets its common deviation as its mean,
// so that it adds exactly 0 to the error sum of squares.
// The deviations are taken times 2^-Scale, near 1, so that their squares neither overflow nor
// underflow.
struct TCentred {
  std::vector<double> d, groupMean;
  double mean = 0;
  int Scale = 0;
};
TCentred CentredValues(const std::vector<double> &x, const TGroups &g) {
  TCentred c;
  const double centre = ArraySpreadSums(x.data(), long(x.size())).MeanX;
  double largest = 0;
  for (const double v : x) largest = std::max(largest, std::fabs(v));
  c.Scale = MomentScale(largest);
  const double f = std::ldexp(1.0, -c.Scale), fc = centre * f;
  const size_t k = g.count.size();
  std::vector<double> first(k);
  std::vector<bool> seen(k, false), equal(k, true);
  c.groupMean.assign(k, 0.0);
  double sum = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const size_t j = size_t(g.of[i]);
    c.d.push_back(x[i] * f - fc);
    c.groupMean[j] += c.d[i];
    sum += c.d[i];
    if (seen[j] && first[j] != c.d[i]) equal[j] = false;
    if (!seen[j]) seen[j] = true, first[j] = c.d[i];
  }
  bool allEqual = true;
  for (size_t j = 0; j < k; ++j) {
    c.groupMean[j] = equal[j] ? first[j] : c.groupMean[j] / g.count[j];
    allEqual = allEqual && equal[j] && first[j] == first[0];
  }
  c.mean = allEqual && k > 0 ? first[0] : sum / double(x.size());
  return c;
}

// Each value's deviation from the mean of its group.
std::vector<double> GroupDeviations(const std::vector<double> &x, const TGroups &g) {
  const TCentred c = CentredValues(x, g);
  std::vector<double> e(x.size());
  for (size_t i = 0; i < x.size(); ++i)
    e[i] = std::ldexp(c.d[i] - c.groupMean[size_t(g.of[i])], c.Scale);
  return e;
}

// The F ratio of two mean squares and its p; an empty denominator gives 1.7e38 and p 0, no
// spread at all -3.
double FRatio(double between, double within, int df1, int df2, double &FStat) {
  if (within != 0) {
    FStat = between / within;
    return FDistriUpperTail(FStat, df1, df2);
  }
  if (between != 0) {
    FStat = InfiniteF;
    return 0;
  }
  FStat = 0;
  return -3;
}

// One-way analysis of variance of x by groups; sums of squares about the means of the centred
// values, so that constant groups give exactly 0.
double OneWay(const std::vector<double> &x, const TGroups &g, double &SSTm, double &SSErr,
              double &SSTotal, double &FStat) {
  const int N = static_cast<int>(x.size()), k = static_cast<int>(g.count.size());
  const TCentred c = CentredValues(x, g);
  SSTm = SSErr = SSTotal = 0;
  for (int i = 0; i < N; ++i) {
    const double e = c.d[i] - c.groupMean[g.of[i]], t = c.d[i] - c.mean;
    SSErr += e * e;
    SSTotal += t * t;
  }
  for (int j = 0; j < k; ++j) {
    const double b = c.groupMean[j] - c.mean;
    SSTm += g.count[j] * b * b;
  }
  const double p = FRatio(SSTm / (k - 1), SSErr / (N - k), k - 1, N - k, FStat);
  SSTm = std::ldexp(SSTm, 2 * c.Scale);
  SSErr = std::ldexp(SSErr, 2 * c.Scale);
  SSTotal = std::ldexp(SSTotal, 2 * c.Scale);
  return p;
}

}  // namespace

double Perform1SampleTTest(const TDoubleArray &data, double RefMean, bool OneSided, double &Mean,
                           double &StdDev, double &tStatistic, int &df) {
  Mean = StdDev = tStatistic = 0;
  df = 0;
  const int n = static_cast<int>(data.size());
  if (n < 2) return -1;
  double variance;
  StdDev = SampleMeanVar(data, Mean, variance);
  if (StdDev == 0) return -2;
  df = n - 1;
  tStatistic = std::sqrt(double(n)) * (Mean - RefMean) / StdDev;
  return tTestP(tStatistic, df, OneSided);
}

double Perform1SampleChi2Test(const TDoubleArray &data, double RefStdDev, bool OneSided,
                              double &Mean, double &StdDev, double &Chi2Statistic, int &df) {
  Mean = StdDev = Chi2Statistic = 0;
  df = 0;
  const int n = static_cast<int>(data.size());
  if (n < 3) return -1;
  if (RefStdDev <= 0) return -2;
  double variance;
  StdDev = SampleMeanVar(data, Mean, variance);
  df = n - 1;
  const double ratio = StdDev / RefStdDev;
  Chi2Statistic = ratio * ratio * (n - 1);
  return TailProb(Chi2DistriIntegral(Chi2Statistic, df), Chi2DistriUpperTail(Chi2Statistic, df),
                  OneSided);
}

double WelchDegreesOfFreedom(int N1, double StdDev1, int N2, double StdDev2) {
  const TRelativeSpreads s = RelativeSpreads(StdDev1, StdDev2);
  const double v1 = s.U1 * s.U1 / N1, v2 = s.U2 * s.U2 / N2, v = v1 + v2;
  return v * v / (v1 * v1 / (N1 - 1) + v2 * v2 / (N2 - 1));
}

double Perform2SampleTTest(const TDoubleArray &Data1, const TDoubleArray &Data2,
                           TtTestVersion TestType, bool OneSided, double &Mean1, double &Mean2,
                           double &Stdv1, double &Stdv2, double &MeanDiff, double &StdDiff,
                           double &tStatistic, int &df) {
  Mean1 = Mean2 = Stdv1 = Stdv2 = MeanDiff = StdDiff = tStatistic = 0;
  df = 0;
  const int N1 = static_cast<int>(Data1.size()), N2 = static_cast<int>(Data2.size());
  DescribeTwo(Data1, Data2, Mean1, Mean2, Stdv1, Stdv2);
  if (N1 < 2 || N2 < 2) return -1;
  const TRelativeSpreads u = RelativeSpreads(Stdv1, Stdv2);
  double nu;
  switch (TestType) {
    case ttPaired: {
      if (N1 != N2) return -3;
      TDoubleArray d(N1);
      for (int i = 0; i < N1; ++i) d[i] = Data1[i] - Data2[i];
      double vd;
      StdDiff = SampleMeanVar(d, MeanDiff, vd);
      if (StdDiff == 0) return -4;
      tStatistic = std::sqrt(double(N1)) * std::fabs(MeanDiff) / StdDiff;
      nu = df = N1 - 1;
      break;
    }
    case ttHomoScedastic: {
      const double s =
          u.Scale * std::sqrt(((N1 - 1) * u.U1 * u.U1 + (N2 - 1) * u.U2 * u.U2) / (N1 + N2 - 2));
      StdDiff = s;
      if (s == 0) return -2;
      tStatistic = (Mean1 - Mean2) / (s * std::sqrt(1.0 / N1 + 1.0 / N2));
      nu = df = N1 + N2 - 2;
      break;
    }
    default: {
      const double v = u.U1 * u.U1 / N1 + u.U2 * u.U2 / N2;
      if (v == 0) return -2;
      tStatistic = std::fabs(Mean1 - Mean2) / (u.Scale * std::sqrt(v));
      nu = WelchDegreesOfFreedom(N1, Stdv1, N2, Stdv2);
      df = static_cast<int>(nu);
    }
  }
  return tTestP(tStatistic, nu, OneSided);
}

double PerformFTest(const TDoubleArray &Data1, const TDoubleArray &Data2, bool OneSided,
                    double &Mean1, double &Mean2, double &Stdv1, double &Stdv2, double &FStatistic,
                    int &df1, int &df2) {
  Mean1 = Mean2 = Stdv1 = Stdv2 = FStatistic = 0;
  df1 = df2 = 0;
  const int N1 = static_cast<int>(Data1.size()), N2 = static_cast<int>(Data2.size());
  DescribeTwo(Data1, Data2, Mean1, Mean2, Stdv1, Stdv2);
  if (N1 < 3 || N2 < 3) return -1;
  if (Stdv1 == 0 || Stdv2 == 0) return -2;
  // The ratio of the deviations, squared: the variances may overflow or underflow.
  if (Stdv1 > Stdv2) {
    FStatistic = Stdv1 / Stdv2, df1 = N1 - 1, df2 = N2 - 1;
  } else {
    FStatistic = Stdv2 / Stdv1, df1 = N2 - 1, df2 = N1 - 1;
  }
  FStatistic *= FStatistic;
  const double p = FDistriUpperTail(FStatistic, df1, df2);
  return OneSided ? p : std::min(1.0, 2 * p);
}

double BartlettTest(const TDouble2DArray &Data, const TIntArray &NSampleData, double &Chi2) {
  int code = 0;
  if (Data.size() != NSampleData.size()) code = -1;
  for (int n : NSampleData)
    if (n < 6) code = -2;
  if (code != 0) return code;
  const int k = static_cast<int>(Data.size());
  // From the deviations over the largest: the variances of tiny or huge data are no normal
  // doubles, and the logarithms of the data's unit, which cancel, would cost digits.
  TDoubleArray sd(size_t(k), 0.0);
  double invSum = 0, largest = 0;
  int N = 0;
  for (int i = 0; i < k; ++i) {
    const int ni = NSampleData[i];
    if (ni > static_cast<int>(Data[i].size())) return -2;
    double mean, variance;
    sd[size_t(i)] = SampleMeanVar(Data[i].data(), ni, mean, variance);
    largest = std::max(largest, sd[size_t(i)]);
    invSum += 1.0 / (ni - 1);
    N += ni;
  }
  double S = 0, L = 0;
  for (int i = 0; i < k; ++i) {
    const double r = largest > 0 ? sd[size_t(i)] / largest : 0.0;
    S += (NSampleData[i] - 1) * r * r;
    L += (NSampleData[i] - 1) * (r > 0 ? 2 * std::log(r) : LnOfNothing);
  }
  Chi2 = (N - k) * (S > 0 ? std::log(S / (N - k)) : LnOfNothing) - L;
  Chi2 /= 1 + (invSum - 1.0 / (N - k)) / (3.0 * (k - 1));
  return Chi2DistriUpperTail(Chi2, k - 1);
}

double LeveneTest(const TVector &Data, const TIntVector &TmLevel, double &FStat) {
  const TGroups g = GroupsOf(TmLevel);
  if (const int code = GroupCheck(Data, TmLevel, g)) return code;
  std::vector<double> z = GroupDeviations(Values(Data), g);
  for (double &v : z) v = std::fabs(v);
  double SSTm, SSErr, SSTotal;
  return OneWay(z, g, SSTm, SSErr, SSTotal, FStat);
}

TDoubleArray DeviationsFromGroupMeans(const TVector &Data, const TIntVector &TmLevel) {
  if (Data.NrOfElem() != TmLevel.NrOfElem()) return {};
  return GroupDeviations(Values(Data), GroupsOf(TmLevel));
}

double Anova1F(const TVector &Data, const TIntVector &TmLevel, double &SSTm, double &SSErr,
               double &SSTotal, int &DFTm, int &DFErr, int &DFTotal, double &FStat) {
  const TGroups g = GroupsOf(TmLevel);
  if (const int code = GroupCheck(Data, TmLevel, g)) return code;
  const int N = Data.NrOfElem(), k = static_cast<int>(g.count.size());
  DFTm = k - 1;
  DFErr = N - k;
  DFTotal = N - 1;
  return OneWay(Values(Data), g, SSTm, SSErr, SSTotal, FStat);
}
