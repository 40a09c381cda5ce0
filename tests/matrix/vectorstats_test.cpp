// Vector statistics, histograms and integration: reference fixtures and the edge cases.
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include "foundation/combsort.h"
#include "foundation/errors.h"
#include "foundation/openarrays_stats.h"
#include "testhelpers.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>

namespace {
// The file is read and parsed once, on the first call. The lambda returns a value, so it can only
// use EXPECT and not ASSERT; if the file does not open, the callers get an empty object.
QJsonObject Fixture() {
  static const QJsonObject root = [] {
    QFile f((VareloTestData() + QStringLiteral("/vectorstats.json")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
  }();
  return root;
}

// Values() counts from 0, while element numbers in the calls below count from 1. The cast drops
// any fraction when V holds integers, so only whole numbers suit such a vector.
template <class V>
void SetValues(V &v, const QJsonArray &values) {
  v.Resize(values.size());
  for (int i = 0; i < values.size(); ++i)
    v.Values()[i] = static_cast<typename V::TElem>(values[i].toDouble());
}

// The tolerance is relative for large values and absolute for small ones: 5e-8 when 5000 is
// wanted, but 1e-11 when 0.001 is.
void ExpectClose(double got, double want, const char *what) {
  EXPECT_NEAR(got, want, 1e-11 * std::max(1.0, std::fabs(want))) << what;
}

// Runs every statistic over the range 0, 0, which means the whole vector, and compares it with the
// fixture. Skewness and the geometric mean are checked only when the fixture has their keys, so a
// misspelt key would skip them silently.
template <class V>
void CheckDescription(const QJsonObject &c) {
  V v;
  SetValues(v, c["values"].toArray());
  ExpectClose(v.Sum(0, 0), c["sum"].toDouble(), "sum");
  double mean, var;
  v.MeanVar(0, 0, mean, var);
  ExpectClose(mean, c["mean"].toDouble(), "mean");
  ExpectClose(var, c["variance"].toDouble(), "variance");
  double q[3];
  EXPECT_TRUE(v.Quartiles(0, 0, q[0], q[1], q[2]));
  for (int i = 0; i < 3; ++i) ExpectClose(q[i], c["quartiles"][i].toDouble(), "quartile");
  for (const QJsonValue &p : c["percentiles"].toArray())
    ExpectClose(v.Percentile(p[0].toDouble(), 0, 0), p[1].toDouble(), "percentile");
  // The mode is one of the stored values and not a computed one, so it has to match exactly.
  EXPECT_EQ(v.Mode(0, 0), c["mode"].toDouble());
  if (c.contains("skew")) {
    double skew, kurt;
    v.SkewKurt(0, 0, skew, kurt);
    ExpectClose(skew, c["skew"].toDouble(), "skewness");
    ExpectClose(kurt, c["kurt"].toDouble(), "kurtosis");
    v.SkewKurtSample(0, 0, skew, kurt);
    ExpectClose(skew, c["skewSample"].toDouble(), "sample skewness");
    ExpectClose(kurt, c["kurtSample"].toDouble(), "sample kurtosis");
  }
  if (c.contains("geometric")) {
    ExpectClose(v.GeometricMean(0, 0), c["geometric"].toDouble(), "geometric mean");
    ExpectClose(v.HarmonicMean(0, 0), c["harmonic"].toDouble(), "harmonic mean");
  }
}
}  // namespace

class VectorDescription : public testing::TestWithParam<const char *> {};

TEST_P(VectorDescription, MatchesReference) {
  const QJsonObject c = Fixture()["describe"][QString::fromLatin1(GetParam())].toObject();
  // A name missing from the fixture yields an empty object, whose numbers would all read as 0.
  // Stopping here gives a clear failure instead.
  ASSERT_FALSE(c.isEmpty());
  CheckDescription<TVector>(c);
  // The whole numbers run a second time through TIntVector, which must give the same reference
  // results.
  if (QStringLiteral("integers") == GetParam()) CheckDescription<TIntVector>(c);
}

INSTANTIATE_TEST_SUITE_P(Fixture, VectorDescription,
                         testing::Values("four", "seven", "normal50", "lognormal1000", "ties",
                                         "integers"));

TEST(VectorStats, RangesAreNormalised) {
  TVector v;
  // The outer values 100 and -100 make a range that is off by one element stand out.
  SetValues(v, {100, 2, 4, 6, -100});
  double mean, var;
  // Reversed bounds are swapped, so this covers 2, 4 and 6: the mean is 4 and the variance (4 + 0
  // + 4) / 2 = 4.
  v.MeanVar(4, 2, mean, var);
  EXPECT_EQ(mean, 4.0);
  EXPECT_EQ(var, 4.0);
  // A lower bound under 1 is raised to 1, giving 100 + 2 + 4 = 106.
  EXPECT_EQ(v.Sum(-7, 3), 106.0);
  EXPECT_EQ(v.Percentile(100, 2, 4), 6.0);
}

struct MeanVarCase {
  const char *name;
  std::vector<double> values;
  double mean, variance;
};

class VectorMeanVar : public testing::TestWithParam<MeanVarCase> {};

// The divisor is n - 1: for 2 and 4 the squared deviations add up to 1 + 1, and 2 / 1 = 2. The
// comparison is exact because all cases use small whole numbers.
TEST_P(VectorMeanVar, SampleVariance) {
  TVector v;
  v.Resize(static_cast<int>(GetParam().values.size()));
  std::copy(GetParam().values.begin(), GetParam().values.end(), v.Values());
  double mean, var;
  v.MeanVar(0, 0, mean, var);
  EXPECT_EQ(mean, GetParam().mean);
  EXPECT_EQ(var, GetParam().variance);
}

// Two values get their computed variance; one value reports 1.
INSTANTIATE_TEST_SUITE_P(Cases, VectorMeanVar,
                         testing::Values(MeanVarCase{"Two", {2, 4}, 3, 2},
                                         MeanVarCase{"Three", {2, 4, 6}, 4, 4},
                                         MeanVarCase{"One", {5}, 5, 1},
                                         MeanVarCase{"Constant", {3, 3, 3}, 3, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(VectorStats, QuartileAndPercentileEdges) {
  TVector v;
  double q1, q2, q3;
  SetValues(v, {3, 1, 2});
  // Quartile p lies at position (n + 1) * p of the sorted values, counted from 1. Three values put
  // the quartiles at 1, 2 and 3, with nothing to interpolate.
  v.Quartiles(0, 0, q1, q2, q3);
  EXPECT_EQ(std::vector<double>({q1, q2, q3}), std::vector<double>({1, 2, 3}));
  SetValues(v, {7});
  v.Quartiles(0, 0, q1, q2, q3);
  EXPECT_EQ(std::vector<double>({q1, q2, q3}), std::vector<double>({7, 7, 7}));
  SetValues(v, {2, 1});
  // The positions are 0.75, 1.5 and 2.25. The first lies ahead of the lowest value and the last
  // beyond the highest, so both are held at the ends, and the median is halfway between.
  v.Quartiles(0, 0, q1, q2, q3);
  EXPECT_EQ(std::vector<double>({q1, q2, q3}), std::vector<double>({1, 1.5, 2}));
  // The quartiles must not reorder the vector they are taken from.
  EXPECT_EQ(ValuesOf(v), std::vector<double>({2, 1}));
  SetValues(v, {4, 2, 3, 1});
  // Percentiles use another position than quartiles, p * (n - 1) / 100 counted from 0. Here that
  // is 1.5, halfway between 2 and 3.
  EXPECT_EQ(v.Percentile(50, 0, 0), 2.5);
  // Percentages outside 0 to 100 are held at the nearer end, and a NaN gives the lowest value.
  EXPECT_EQ(v.Percentile(-5, 0, 0), 1.0);
  EXPECT_EQ(v.Percentile(250, 0, 0), 4.0);
  EXPECT_EQ(v.Percentile(NAN, 0, 0), 1.0);
  // The position is a hair below 3, the last index, so the result is interpolated between 3 and 4
  // and equals 4 only up to rounding.
  EXPECT_DOUBLE_EQ(v.Percentile(std::nextafter(100.0, 0.0), 0, 0), 4.0);
}

// The order statistics are selected, not sorted: every size and sub-range with ties must give
// what the rules give on the sorted values; a NaN takes the sorting path.
TEST(VectorStats, SelectedOrderStatisticsFollowTheSortedRules) {
  for (int n = 1; n <= 23; ++n) {
    std::vector<double> x(n);
    // The two remainders give many ties, and all values are multiples of 0.5 and therefore exact.
    // That allows the strict comparisons below.
    for (int i = 0; i < n; ++i) x[i] = static_cast<double>((i * 7919) % 5) - 0.5 * (i % 3);
    TVector v;
    v.Resize(n);
    std::copy(x.begin(), x.end(), v.Values());
    for (int low = 1; low <= std::min(n, 3); ++low) {
      // The element number low counts from 1 and the iterator from 0, hence the - 1.
      std::vector<double> s(x.begin() + low - 1, x.end());
      std::sort(s.begin(), s.end());
      const int m = static_cast<int>(s.size());
      // The expected quartile, worked out on sorted values. For m = 4 and p = 0.25 the position is
      // 1.25, which gives s[0] plus a quarter of the step to s[1]. Position 0 and positions from m
      // up have no neighbour to interpolate with and return the end value.
      auto rule = [&](double p) {
        const double pos = (m + 1) * p;
        const int k = static_cast<int>(pos);
        if (k == 0) return s[0];
        if (k >= m) return s[m - 1];
        return s[k - 1] + (s[k] - s[k - 1]) * (pos - k);
      };
      double q1, q2, q3;
      ASSERT_TRUE(v.Quartiles(low, n, q1, q2, q3));
      EXPECT_EQ(std::vector<double>({q1, q2, q3}),
                std::vector<double>({rule(0.25), rule(0.5), rule(0.75)}))
          << n << " values from " << low;
      const double pos = 30.0 * (m - 1) / 100;
      // The cap at m - 2 keeps s[k + 1] inside the array. A single value has no neighbour at all
      // and is handled apart on the next line.
      const int k = std::min(static_cast<int>(pos), std::max(m - 2, 0));
      const double expected = m == 1 ? s[0] : s[k] + (s[k + 1] - s[k]) * (pos - k);
      EXPECT_EQ(v.Percentile(30, low, n), expected) << n << " values from " << low;
    }
  }
  TVector v;
  SetValues(v, {3, NAN, 1, 2});
  double q1, q2, q3;
  // Only completion is checked here; the values with a NaN present are compared in the test of a
  // long range below.
  EXPECT_TRUE(v.Quartiles(0, 0, q1, q2, q3));
}

// Long ranges take their order statistics from one read bracketed by a sample; where the sample
// misleads (values repeating with its stride, long runs of ties, a NaN) the selection must still
// give the sorted rules' values.
struct TLongRange {
  const char *Name;
  // A plain function pointer is enough, as the lambdas in the table capture nothing.
  double (*Value)(int i);
};

// GoogleTest finds this function through the namespace of its argument and prints the name of the
// case instead of the raw bytes, so it has to stay in the same namespace as the struct.
void PrintTo(const TLongRange &c, std::ostream *os) {
  *os << c.Name;
}

class LongRanges : public testing::TestWithParam<TLongRange> {};

// The value in thousandths as an integer; an infinity at its end of the integers.
int32_t Thousandths(double x) {
  const double t = std::floor(x * 1000);
  if (t >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (t <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(t);
}

// Equal values, or both not a number (an interpolation between infinities).
testing::AssertionResult Same(double got, double want) {
  // Equality is tested directly instead of through a difference, because two equal infinities
  // differ by a NaN.
  if (got == want || (std::isnan(got) && std::isnan(want))) return testing::AssertionSuccess();
  return testing::AssertionFailure() << got << " against " << want;
}

// Compares elements low to n with the rules applied to a sorted copy. n is the number of the last
// element, not a count, and the range needs at least two elements for the percentile part. Integer
// vectors are copied into doubles, so one set of rules serves both kinds.
template <class V>
void ExpectSortedRules(const V &v, int low, int n) {
  std::vector<double> s(v.Values() + low - 1, v.Values() + n);
  std::sort(s.begin(), s.end());
  const int m = static_cast<int>(s.size());
  auto quartile = [&](double p) {
    const double pos = (m + 1) * p;
    const int k = static_cast<int>(pos);
    return k == 0 ? s[0] : k >= m ? s[m - 1] : s[k - 1] + (s[k] - s[k - 1]) * (pos - k);
  };
  double q1, q2, q3;
  ASSERT_TRUE(v.Quartiles(low, n, q1, q2, q3));
  EXPECT_TRUE(Same(q1, quartile(0.25)));
  EXPECT_TRUE(Same(q2, quartile(0.5)));
  EXPECT_TRUE(Same(q3, quartile(0.75)));
  for (const double prob : {0.0, 0.1, 37.5, 99.99, 100.0}) {
    const double pos = prob * (m - 1) / 100;
    const int k = std::min(static_cast<int>(pos), m - 2);
    // 100 percent is taken straight from the last value. Interpolating towards it would give a NaN
    // where the two highest values are both infinite.
    const double want = prob == 100 ? s[m - 1] : s[k] + (s[k + 1] - s[k]) * (pos - k);
    EXPECT_TRUE(Same(v.Percentile(prob, low, n), want)) << prob;
  }
}

TEST_P(LongRanges, FollowTheSortedRules) {
  // Over the whole range the quartile positions are whole: 200004 / 4 = 50001. The range from 7 to
  // n - 5 holds 199992 values and puts the first quartile at 49998.25, so it also covers the
  // interpolation.
  constexpr int n = 200003;
  TVector v;
  v.Resize(n);
  TIntVector w;
  w.Resize(n);
  for (int i = 0; i < n; ++i) {
    v.Values()[i] = GetParam().Value(i);
    w.Values()[i] = Thousandths(GetParam().Value(i));
  }
  ExpectSortedRules(v, 1, n);
  ExpectSortedRules(v, 7, n - 5);
  ExpectSortedRules(w, 1, n);
}

// Each case shapes the values so that a sample can mislead: ordered runs, a huge value at every
// sixth place, or nine values out of ten equal. The integer vector gets the same shapes in
// thousandths, which adds further ties where small differences are rounded away.
INSTANTIATE_TEST_SUITE_P(
    Values, LongRanges,
    testing::Values(
        TLongRange{"Scattered", [](int i) { return std::sin(0.37 * i) + (i * 7919 % 1000) / 1e3; }},
        TLongRange{"Ascending", [](int i) { return i * 0.5 - 1000; }},
        TLongRange{"Descending", [](int i) { return -std::sqrt(double(i)); }},
        TLongRange{"RepeatingWithTheSampleStride", [](int i) { return i % 6 == 3 ? 1e6 : i % 97; }},
        TLongRange{"MostlyTies", [](int i) { return i % 10 == 0 ? i * 1e-3 : 2.0; }},
        TLongRange{"InfinitiesAtBothEnds",
                   [](int i) {
                     // About 4000 infinities lie at each end. The percentiles 0, 0.1 and 99.99
                     // therefore fall between two equal infinities, where the interpolation gives
                     // a NaN on both sides of the comparison.
                     return i % 50 == 0 ? HUGE_VAL : i % 50 == 1 ? -HUGE_VAL : std::cos(i);
                   }},
        TLongRange{"ZerosOfBothSignsAndSubnormals", [](int i) {
                     return i % 3 == 0 ? 0.0 : i % 3 == 1 ? 4e-320 * (i % 7) : -1e-310;
                   }}));

// A NaN has no place in an ordering: a long range with one gives the quartiles of the sorted
// values, as a short one does.
TEST(VectorStats, ALongRangeWithANaNIsSorted) {
  constexpr int n = 100000;
  TVector v;
  v.Resize(n);
  for (int i = 0; i < n; ++i) v.Values()[i] = std::sin(double(i));
  v.Values()[77777] = NAN;
  std::vector<double> s(v.Values(), v.Values() + n);
  // std::sort needs a consistent ordering, and a NaN breaks it, so its behaviour would be
  // undefined. CombSortDoubles supplies the reference order instead.
  CombSortDoubles(s, true);
  // No end checks are needed: with 100000 values the positions run from 25000.25 to 75000.75, well
  // inside the array.
  const auto rule = [&](double p) {
    const double pos = (n + 1) * p;
    const int k = static_cast<int>(pos);
    return s[k - 1] + (s[k] - s[k - 1]) * (pos - k);
  };
  double q1, q2, q3;
  ASSERT_TRUE(v.Quartiles(0, 0, q1, q2, q3));
  // Comparing bits also works if a quartile is itself a NaN, which would never compare equal as a
  // double.
  EXPECT_EQ(std::bit_cast<uint64_t>(q1), std::bit_cast<uint64_t>(rule(0.25)));
  EXPECT_EQ(std::bit_cast<uint64_t>(q2), std::bit_cast<uint64_t>(rule(0.5)));
  EXPECT_EQ(std::bit_cast<uint64_t>(q3), std::bit_cast<uint64_t>(rule(0.75)));
}

// Skewness and kurtosis have no unit: tiny and huge values, whose fourth powers are no doubles,
// give those of the same values near 1.
TEST(VectorStats, SkewnessAndKurtosisAtAnyScale) {
  const std::vector<double> values = {1.4, 1.3, 6.0, 5.1, 5.9, 4.6, 4.0, 1.6, 5.4, 5.0, 1.5, 5.2};
  TVector v;
  v.Resize(int(values.size()));
  std::copy(values.begin(), values.end(), v.Values());
  double skew, kurt;
  v.SkewKurt(0, 0, skew, kurt);
  // Scaling by a power of two changes only the exponent, so the expected results stay the same.
  // Even the squares leave the range of a double here: 2 to the power -1080 vanishes and 2 to the
  // power 1040 overflows, so the deviations have to be scaled before they are multiplied.
  for (const int e : {-540, 520}) {
    for (size_t i = 0; i < values.size(); ++i) v.Values()[i] = std::ldexp(values[i], e);
    double s, k;
    v.SkewKurt(0, 0, s, k);
    EXPECT_NEAR(s, skew, 1e-12) << e;
    EXPECT_NEAR(k, kurt, 1e-12) << e;
  }
}

TEST(VectorStats, ModeAndSmallSamples) {
  TVector v;
  // 2 and 3 both occur twice, and the smaller one wins. The same rule gives 1 in the next case,
  // where each value occurs once.
  SetValues(v, {3, 1, 3, 2, 2});
  EXPECT_EQ(v.Mode(0, 0), 2.0);
  SetValues(v, {4, 1, 9});
  EXPECT_EQ(v.Mode(0, 0), 1.0);
  // Starting from -1 proves that the calls store their 0 and do not just leave the arguments
  // alone. Three values are too few for either version.
  double skew = -1, kurt = -1;
  v.SkewKurt(0, 0, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
  v.SkewKurtSample(0, 0, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
  // Equal values have no spread to divide by, so both results are defined as 0.
  SetValues(v, {2, 2, 2, 2});
  v.SkewKurt(0, 0, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
}

TEST(VectorStats, GeometricAndHarmonicMeanErrors) {
  TVector v;
  v.setObjectName("V");
  SetValues(v, {1, 0, 4});
  // A zero makes the product zero, which is a valid geometric mean. The harmonic mean divides by
  // each value and must refuse the same data.
  EXPECT_EQ(v.GeometricMean(0, 0), 0.0);
  try {
    v.HarmonicMean(0, 0);
    FAIL() << "no exception";
  } catch (const EQKTVectorError &e) {
    EXPECT_EQ(e.Message(), "Component \"V\": negative or zero argument passed to HarmonicMean");
  }
  SetValues(v, {1, -1});
  try {
    v.GeometricMean(0, 0);
    FAIL() << "no exception";
  } catch (const EQKTVectorError &e) {
    EXPECT_EQ(e.Message(), "Component \"V\": negative argument passed to GeometricMean");
  }
  // The exception must leave the values as they were.
  EXPECT_EQ(ValuesOf(v), std::vector<double>({1, -1}));
  // The range 1, 1 is only the first element, so the -1 behind it does not matter.
  EXPECT_DOUBLE_EQ(v.GeometricMean(1, 1), 1.0);
}

TEST(VectorNormalise, CentreStandardiseAndQNormalise) {
  TVector v;
  SetValues(v, {1, 2, 3, 6});
  EXPECT_EQ(v.MeanCenter(), 3.0);
  EXPECT_EQ(ValuesOf(v), std::vector<double>({-2, -1, 0, 3}));
  SetValues(v, {2, 4, 6});
  double mean, sd;
  v.Standardize(mean, sd);
  EXPECT_EQ(mean, 4.0);
  EXPECT_EQ(sd, 2.0);
  EXPECT_EQ(ValuesOf(v), std::vector<double>({-1, 0, 1}));
  // The mean is 2 and the variance 2, so the second element becomes 1 / sqrt(2), the square root
  // of 0.5.
  SetValues(v, {1, 3});
  v.Standardize(mean, sd);
  EXPECT_DOUBLE_EQ(v.Elem(2), std::sqrt(0.5));
  // A single value reports a variance of 1, so it is centred to 0 and no division by zero arises.
  SetValues(v, {5});
  v.Standardize(mean, sd);
  EXPECT_EQ(sd, 1.0);
  EXPECT_EQ(v.Elem(1), 0.0);
  // With a standard deviation of 0 the values are left entirely alone; they are not even centred
  // to 0.
  SetValues(v, {7, 7, 7});
  v.Standardize(mean, sd);
  EXPECT_EQ(ValuesOf(v), std::vector<double>({7, 7, 7}));
  SetValues(v, {1, 2, 3, 4, 5});
  double median, diff;
  // The 25th and 75th percentiles of 1 to 5 are 2 and 4. The returned diff is half their distance,
  // 1, and each value becomes (x - 3) / 1.
  v.QNormalize(25, median, diff);
  EXPECT_EQ(median, 3.0);
  EXPECT_EQ(diff, 1.0);
  EXPECT_EQ(ValuesOf(v), std::vector<double>({-2, -1, 0, 1, 2}));
  // Here the percentiles coincide, and as with Standardize the values stay unchanged.
  SetValues(v, {4, 4});
  v.QNormalize(10, median, diff);
  EXPECT_EQ(ValuesOf(v), std::vector<double>({4, 4}));
}

// Unlike loading from a file or stream, these methods change the values in place without logging
// an event, so code that waits for one will not hear of them.
TEST(VectorNormalise, NoEventFromTheNormalisations) {
  TVector v;
  SetValues(v, {1, 2, 3, 6});
  TEventLog log;
  log.Watch(v);
  double a, b;
  v.MeanCenter();
  v.Standardize(a, b);
  v.QNormalize(10, a, b);
  EXPECT_EQ(log.events, "");
}

class VectorHistogramFixture : public testing::TestWithParam<int> {};

TEST_P(VectorHistogramFixture, MatchesReference) {
  const QJsonObject h = Fixture()["histogram"][GetParam()].toObject();
  TVector v;
  SetValues(v, h["values"].toArray());
  // The old entry 99 and the -1 values below show that the call replaces its outputs and does not
  // add to them.
  TIntArray counts{99};
  int under = -1, over = -1, maxCnt = -1;
  // The range has to be spelt out as 1 to NrOfElem. Histogram does not read 0, 0 as the whole
  // vector, in contrast to the statistics above.
  ASSERT_TRUE(v.Histogram(1, v.NrOfElem(), h["first"].toDouble(), h["last"].toDouble(),
                          h["width"].toDouble(), counts, under, over, maxCnt));
  const QJsonArray want = h["counts"].toArray();
  ASSERT_EQ(counts.size(), static_cast<size_t>(want.size()));
  int wantMax = 0;
  for (int i = 0; i < want.size(); ++i) {
    EXPECT_EQ(counts[i], want[i].toInt()) << "bin " << i;
    // The maximum covers the bins only; underflow and overflow do not count towards it.
    wantMax = std::max(wantMax, want[i].toInt());
  }
  EXPECT_EQ(under, h["underflow"].toInt());
  EXPECT_EQ(over, h["overflow"].toInt());
  EXPECT_EQ(maxCnt, wantMax);
}

INSTANTIATE_TEST_SUITE_P(Fixture, VectorHistogramFixture, testing::Values(0, 1, 2, 3));

TEST(VectorHistogram, BinsLimitsAndElementsAsGiven) {
  TVector v;
  SetValues(v, {0, 0.5, 2.9, 3});
  TIntArray h;
  int under, over, maxCnt;
  // The last bin is given by its start, so 0 to 2 with width 1 makes three bins and the top one
  // reaches up to 3. 0 and 0.5 fall into the first, 2.9 into the third, and 3 is already overflow.
  ASSERT_TRUE(v.Histogram(1, 4, 0, 2, 1, h, under, over, maxCnt));
  EXPECT_EQ(h, TIntArray({2, 0, 1}));
  EXPECT_EQ(under, 0);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 2);
  // Element numbers outside the vector read as 0; reversed counts nothing.
  ASSERT_TRUE(v.Histogram(-1, 2, 0, 2, 1, h, under, over, maxCnt));
  // Elements -1 and 0 read as 0 and join the stored 0 and 0.5 in the first bin.
  EXPECT_EQ(h, TIntArray({4, 0, 0}));
  ASSERT_TRUE(v.Histogram(3, 1, 0, 2, 1, h, under, over, maxCnt));
  EXPECT_EQ(h, TIntArray({0, 0, 0}));
  // A last bin at 499 makes 500 bins, the most allowed; 500 would make 501 and is refused below.
  EXPECT_TRUE(v.Histogram(1, 4, 0, 499, 1, h, under, over, maxCnt));
  EXPECT_EQ(h.size(), 500u);
  // These marker values show that a refused call leaves all its outputs alone.
  h = {7};
  under = over = maxCnt = -3;
  EXPECT_FALSE(v.Histogram(1, 4, 0, 600, 1, h, under, over, maxCnt));
  EXPECT_FALSE(v.Histogram(1, 4, 0, 500, 1, h, under, over, maxCnt));
  EXPECT_FALSE(v.Histogram(1, 4, 0, 5, 0, h, under, over, maxCnt));
  EXPECT_FALSE(v.Histogram(1, 4, 0, 5, NAN, h, under, over, maxCnt));
  EXPECT_EQ(h, TIntArray({7}));
  EXPECT_EQ(under, -3);
  // A LastBin below FirstBin leaves no value inside the bins.
  EXPECT_TRUE(v.Histogram(1, 4, 3, 0, 1, h, under, over, maxCnt));
  // The distance of 3 between the limits still gives 3 + 1 = 4 bins, all empty. 0, 0.5 and 2.9 lie
  // below FirstBin and count as underflow, and 3 counts as overflow.
  EXPECT_EQ(h, TIntArray({0, 0, 0, 0}));
  EXPECT_EQ(under, 3);
  EXPECT_EQ(over, 1);
}

TEST(VectorHistogram, IntoAnIntegerVector) {
  TVector v;
  SetValues(v, {0, 0.5, 2.9, 3});
  TIntVector counts;
  TEventLog log;
  log.Watch(counts);
  int under, over, maxCnt;
  EXPECT_TRUE(v.Histogram(1, 4, 0, 2, 1, &counts, under, over, maxCnt));
  EXPECT_EQ(counts.NrOfElem(), 3);
  EXPECT_EQ(counts.Elem(1), 2);
  EXPECT_EQ(counts.Elem(3), 1);
  // The single successful call logs C twice, so a handler has to cope with being called more than
  // once.
  EXPECT_EQ(log.events, "CC");
  // 901 bins are too many, and the target keeps its size of 3.
  EXPECT_FALSE(v.Histogram(1, 4, 0, 900, 1, &counts, under, over, maxCnt));
  EXPECT_EQ(counts.NrOfElem(), 3);
  // A null target is accepted and the call still reports success. The cast is needed to choose
  // between the overloads.
  EXPECT_TRUE(v.Histogram(1, 4, 0, 2, 1, static_cast<TIntVector *>(nullptr), under, over, maxCnt));
}

TEST(VectorHistogram, IntegerBins) {
  TIntVector v;
  v.setObjectName("Counts");
  v.Resize(6);
  const int values[] = {-1, 0, 2, 3, 11, 13};
  std::copy(std::begin(values), std::end(values), v.Values());
  TIntArray h;
  int under, over, maxCnt;
  // The bins start at 0, 3, 6 and 9, and the last covers 9 to 11. So 11 is counted although it
  // exceeds the limit of 10, while 13 is overflow and -1 underflow.
  ASSERT_TRUE(v.Histogram(1, 6, 0, 10, 3, h, under, over, maxCnt));
  EXPECT_EQ(h, TIntArray({2, 1, 0, 1}));
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(maxCnt, 2);
  // For integers a width of 0 works as 1, giving the bins 0 to 3. The version for real values
  // refuses such a width.
  ASSERT_TRUE(v.Histogram(1, 3, 0, 3, 0, h, under, over, maxCnt));
  EXPECT_EQ(h, TIntArray({1, 0, 1, 0}));
  try {
    // 501 bins raise an exception here, where the version for real values returns false. Callers
    // that switch between the vector types must handle both.
    v.Histogram(1, 3, 0, 500, 1, h, under, over, maxCnt);
    FAIL() << "no exception";
  } catch (const EQKTVectorError &e) {
    EXPECT_EQ(e.Message(), "Component \"Counts.Histogram\": invalid number of bins");
  }
  TIntVector target;
  // The bins are 0 to 1, 2 to 3 and 4 to 5: 0 falls into the first, 2 and 3 into the second, and
  // 11 and 13 are overflow.
  ASSERT_TRUE(v.Histogram(1, 6, 0, 4, 2, &target, under, over, maxCnt));
  EXPECT_EQ(target.NrOfElem(), 3);
  EXPECT_EQ(target.Elem(1), 1);
  EXPECT_EQ(target.Elem(2), 2);
  EXPECT_EQ(over, 2);
  // The range is taken as given: (0, 0) is one element outside the vector, read as 0.
  ASSERT_TRUE(v.Histogram(0, 0, 0, 4, 2, h, under, over, maxCnt));
  EXPECT_EQ(h, TIntArray({1, 0, 0}));
}

TEST(VectorIntegrate, EdgeCasesOfTheRules) {
  TVector v;
  SetValues(v, {0, 1, 2});
  // Samples are one unit apart, so the two strips add up to 0.5 + 1.5 = 2. Bounds outside the
  // vector are cut to 1 and 3, and reversed bounds give the same value without a change of sign.
  EXPECT_EQ(v.Integrate(1, 3, imTrapezoidal), 2.0);
  EXPECT_EQ(v.Integrate(0, 99, imTrapezoidal), 2.0);
  EXPECT_EQ(v.Integrate(3, 1, imTrapezoidal), 2.0);
  SetValues(v, {0, 1, 4});
  // Simpson's rule on three samples: (0 + 4 * 1 + 4) / 3 = 8 / 3.
  EXPECT_DOUBLE_EQ(v.Integrate(1, 3, imSimpson), 8.0 / 3);
  SetValues(v, {2, 4});
  EXPECT_EQ(v.Integrate(1, 2, imSimple), 3.0);
  // Both bounds between two samples.
  EXPECT_EQ(v.Integrate(1.25, 1.75, imSimple), 1.5);
  // The interpolated values at the bounds are 2.5 and 3.5, so the strip of width 0.5 has the area
  // 0.5 * 3 = 1.5. No whole strip lies in between, and all three methods must agree.
  EXPECT_EQ(v.Integrate(1.25, 1.75, imTrapezoidal), 1.5);
  EXPECT_EQ(v.Integrate(1.25, 1.75, imSimpson), 1.5);
  // A method outside the enumeration gives 0 and raises no error.
  EXPECT_EQ(v.Integrate(1, 2, static_cast<TIntegMethod>(7)), 0.0);
  TVector one;
  one.SetVal(1, 5);
  // An interval without width has no area, and a NaN as a bound also gives 0.
  EXPECT_EQ(one.Integrate(1, 1, imTrapezoidal), 0.0);
  EXPECT_EQ(one.Integrate(NAN, 3, imSimpson), 0.0);
}

TEST(VectorIntegrate, MatchesReference) {
  const QJsonObject integ = Fixture()["integrate"].toObject();
  TVector v;
  SetValues(v, integ["samples"].toArray());
  for (const QJsonValue &f : integ["fractional"].toArray()) {
    const double lo = f["lo"].toDouble(), hi = f["hi"].toDouble();
    ExpectClose(v.Integrate(lo, hi, imSimple), f["simple"].toDouble(), "simple");
    // The bounds are swapped on purpose, to check against the reference that their order does not
    // matter.
    ExpectClose(v.Integrate(hi, lo, imTrapezoidal), f["trapezoidal"].toDouble(), "trapezoidal");
  }
  // Exact for a cubic over whole samples: Simpson, three-eighths, Boole and the extended rule.
  for (const QJsonValue &w : integ["simpsonWhole"].toArray())
    ExpectClose(v.Integrate(w[0].toDouble(), w[1].toDouble(), imSimpson), w[2].toDouble(),
                "simpson");
  // With partial strips at the ends, Simpson is the straight-line ends plus the exact interior.
  const QJsonArray fractional = integ["fractional"].toArray();
  for (int i : {0, 4}) {
    const QJsonObject f = fractional[i].toObject();
    const double lo = f["lo"].toDouble(), hi = f["hi"].toDouble();
    // The interior runs between the whole samples inside the bounds, for instance from 2 to 6 for
    // bounds 1.5 and 6.25. Its own value was checked in the loop above, which leaves only the ends
    // to be tested here.
    const double interior = v.Integrate(std::ceil(lo), std::floor(hi), imSimpson);
    ExpectClose(v.Integrate(lo, hi, imSimpson), f["ends"].toDouble() + interior, "simpson ends");
  }
}

// Block statistics of values with a large common offset and small differences: those of the
// differences, the offset added back to a mean.
struct TOffsetStat {
  const char *name;
  bool isMean;  // the statistic moves with the offset
  std::function<double(const TDoubleArray &, const TDoubleArray &)> of;
};

// Column 1 gets x and column 2 gets y. SetVal takes the column ahead of the row, both counted from
// 1, and y must be at least as long as x.
void TwoColumns(TMatrix &m, const TDoubleArray &x, const TDoubleArray &y) {
  m.Resize(2, int(x.size()));
  for (int r = 1; r <= int(x.size()); ++r) m.SetVal(1, r, x[r - 1]), m.SetVal(2, r, y[r - 1]);
}

void AsVector(TVector &v, const TDoubleArray &x) {
  v.Resize(int(x.size()));
  for (int i = 1; i <= int(x.size()); ++i) v.SetVal(i, x[i - 1]);
}

// Mean and variance of x as a vector.
std::pair<double, double> VectorMeanVar(const TDoubleArray &x) {
  TVector v;
  AsVector(v, x);
  double mean, var;
  v.MeanVar(1, int(x.size()), mean, var);
  return {mean, var};
}

const TOffsetStat OffsetStats[] = {
    {"VectorMean", true,
     [](const TDoubleArray &x, const TDoubleArray &) { return VectorMeanVar(x).first; }},
    {"VectorVariance", false,
     [](const TDoubleArray &x, const TDoubleArray &) { return VectorMeanVar(x).second; }},
    {"VectorCorrelation", false,
     [](const TDoubleArray &x, const TDoubleArray &y) {
       TVector a, b;
       AsVector(a, x);
       AsVector(b, y);
       return a.PearsonCorrCoeff(&b);
     }},
    {"MatrixVariance", false,
     [](const TDoubleArray &x, const TDoubleArray &y) {
       TMatrix m;
       TwoColumns(m, x, y);
       double mean, var;
       // The block spans both columns, so the variance is that of x and y taken together.
       m.MeanVar(1, 1, 2, int(x.size()), mean, var);
       return var;
     }},
    {"MatrixCorrelation", false,
     [](const TDoubleArray &x, const TDoubleArray &y) {
       TMatrix a, b;
       // Each matrix holds its list twice, so correlating the two blocks gives the correlation of
       // x with y.
       TwoColumns(a, x, x);
       TwoColumns(b, y, y);
       return a.Correlate(&b);
     }},
    {"ColumnStdDevs", false,
     [](const TDoubleArray &x, const TDoubleArray &y) {
       TMatrix m;
       TwoColumns(m, x, y);
       TVector sd;
       m.EdgeVector(orHoriz, eopStdDev, &sd);
       // The factor 10 folds both results into one number while keeping them apart: a swap of the
       // two columns would change the sum.
       return sd.GetVal(1) + 10 * sd.GetVal(2);
     }},
    {"ArrayMean", true,
     [](const TDoubleArray &x, const TDoubleArray &) {
       double mean, var;
       // The array functions take positions from 0 to size - 1, in contrast to the element numbers
       // of vectors and matrices.
       MeanVarOf1DArray(x, 0, int(x.size()) - 1, mean, var);
       return mean;
     }},
    {"ArrayVariance", false,
     [](const TDoubleArray &x, const TDoubleArray &) {
       double mean, var;
       MeanVarOf1DArray(x, 0, int(x.size()) - 1, mean, var);
       return var;
     }},
    {"ArrayStdDev", false,
     [](const TDoubleArray &x, const TDoubleArray &) {
       double sd;
       StdDevOf1DArray(x, 0, int(x.size()) - 1, sd);
       return sd;
     }},
};

class OffsetBlockStats : public testing::TestWithParam<TOffsetStat> {};

// At an offset of 1e12 the squares are near 1e24, where a double can no longer resolve differences
// of 1 to 3. A variance formed from the sum of squares would lose them, so the functions have to
// work with differences. Adding the offset itself loses nothing, as all the sums are whole numbers
// that a double holds exactly.
TEST_P(OffsetBlockStats, AreThoseOfTheDifferences) {
  const TDoubleArray k1 = {1, 2, 1, 2, 3, 1, 2, 2, 3, 1}, k2 = {2, 1, 1, 3, 3, 2, 2, 1, 3, 2};
  const double small = GetParam().of(k1, k2);
  for (const double offset : {1e12, -1e9, 1e6}) {
    TDoubleArray x = k1, y = k2;
    for (double &v : x) v += offset;
    for (double &v : y) v += offset;
    const double got = GetParam().of(x, y);
    // A mean must be the double nearest to the shifted value, as in 1e12 + 1.8 for the first list.
    // The other statistics do not move with the offset and may differ only by a relative 1e-13.
    if (GetParam().isMean)
      EXPECT_EQ(got, offset + small) << offset;
    else
      EXPECT_NEAR(got, small, 1e-13 * std::fabs(small)) << offset;
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, OffsetBlockStats, testing::ValuesIn(OffsetStats),
                         [](const auto &info) { return std::string(info.param.name); });
