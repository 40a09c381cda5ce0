// TCurveFit data store and bivariate statistics: sums, removal, flipping, ranks and the ASC file.
#include "statistics/curvefit.h"

#include "curvefitfixture.h"
#include "matrix/vector.h"
#include "statistics/contingency.h"
#include "statistics/errors.h"
#include "tests/common/scaledsamples.h"
#include "tests/common/readfailurecheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

namespace {

// Every fit's outputs (or its message), to compare two stores whose sums must agree.
std::vector<double> AllFitOutputs(TCurveFit &f) {
  std::vector<double> out;
  // Each entry stores its values after the fit has returned, so a fit that throws contributes
  // nothing of its own and leaves no uninitialised numbers in the list.
  const std::vector<std::function<void()>> fits = {
      [&] {
        double a, b, q;
        f.CalcLinFit(a, b, q);
        out.insert(out.end(), {a, b, q});
      },
      [&] {
        double a, b, c, q;
        f.CalcParabolFit(a, b, c, q);
        out.insert(out.end(), {a, b, c, q});
      },
      [&] {
        double a, b, c, q;
        f.CalcGaussFit(a, b, c, q);
        out.insert(out.end(), {a, b, c, q});
      },
      [&] {
        double a, b, q;
        f.CalcReciLinFit(a, b, q);
        out.insert(out.end(), {a, b, q});
      },
      [&] {
        double a, b, q;
        f.CalcHyperbolFit(a, b, q);
        out.insert(out.end(), {a, b, q});
      },
      [&] {
        double a, b, q;
        f.CalcReciHyperbolFit(a, b, q);
        out.insert(out.end(), {a, b, q});
      },
      [&] {
        double a, b, q;
        f.CalcLogFit(a, b, q);
        out.insert(out.end(), {a, b, q});
      },
      [&] {
        double a, b, q;
        f.CalcReciLogFit(a, b, q);
        out.insert(out.end(), {a, b, q});
      },
      [&] {
        double a, b, q;
        f.CalcPowerFit(a, b, q);
        out.insert(out.end(), {a, b, q});
      },
      [&] {
        double a, b, q;
        f.CalcExponentialFit(a, b, q);
        out.insert(out.end(), {a, b, q});
      },
      [&] {
        double a, b, c, q;
        f.CalcHoerlFit(a, b, c, q);
        out.insert(out.end(), {a, b, c, q});
      },
      [&] {
        double r, x, y;
        f.CalcCircleFit(r, x, y);
        out.insert(out.end(), {r, x, y});
      },
  };
  for (const auto &fit : fits) {
    try {
      fit();
    } catch (const EQKTError &) {
      // A refused fit adds a single NaN in place of three or four values. Two stores that refuse
      // different fits therefore differ in length or in where the NaNs stand.
      out.push_back(NAN);
    }
  }
  double p = 0;
  // Elements of a braced list are evaluated from left to right, so p is read after KendallsTau has
  // set it. Moving p forward would record the 0 it starts with.
  out.insert(out.end(), {f.MeanX(), f.MeanY(), f.StdDevX(), f.StdDevY(), f.MeanDiff(),
                         f.StdDevDiff(), f.RMSDiff(), f.CorrCoeff(), f.KendallsTau(p), p,
                         f.SpearmanRankCorr(), double(f.ErrIndic()), double(f.NumData())});
  return out;
}

void ExpectSameOutputs(const std::vector<double> &a, const std::vector<double> &b) {
  // The fatal check leaves this helper before the loop could index past the end of the shorter
  // list.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    // The second list is the reference. Where it holds NaN the first must too; elsewhere the
    // tolerance is relative for values above 1 and absolute below. A NaN facing a number fails, as
    // it is near nothing.
    if (std::isnan(b[i]))
      EXPECT_TRUE(std::isnan(a[i])) << "output " << i;
    else
      EXPECT_NEAR(a[i], b[i], 1e-12 * std::max(1.0, std::fabs(b[i]))) << "output " << i;
  }
}

TEST(CurveFitStore, StatisticsOfAnExactLine) {
  TCurveFit f;
  EnterPairs(f, {1, 2, 3}, {2, 4, 6});
  EXPECT_EQ(f.NumData(), 3);
  EXPECT_DOUBLE_EQ(f.CorrCoeff(), 1);
  // The differences x - y are -1, -2 and -3: mean -2, deviation 1 with divisor n - 1, and root
  // mean square sqrt((1 + 4 + 9) / 3).
  EXPECT_DOUBLE_EQ(f.MeanDiff(), -2);
  EXPECT_DOUBLE_EQ(f.StdDevDiff(), 1);
  EXPECT_DOUBLE_EQ(f.RMSDiff(), std::sqrt(14.0 / 3));
  int n;
  double mx, my, sx, sy, md, sd, r;
  f.CalcStatistics(n, mx, my, sx, sy, md, sd, r);
  EXPECT_EQ(n, 3);
  EXPECT_DOUBLE_EQ(mx, 2);
  EXPECT_DOUBLE_EQ(my, 4);
  EXPECT_DOUBLE_EQ(sx, 1);
  EXPECT_DOUBLE_EQ(sy, 2);
  EXPECT_DOUBLE_EQ(md, -2);
  EXPECT_DOUBLE_EQ(sd, 1);
  EXPECT_DOUBLE_EQ(r, 1);
  EXPECT_EQ(f.MinX(), 1);
  EXPECT_EQ(f.MaxY(), 6);
  EXPECT_EQ(f.DataY(2), 4);
  // Pairs are numbered from 1. Positions 0 and 4 lie just outside the three pairs and read as 0
  // instead of failing.
  EXPECT_EQ(f.DataX(0), 0);
  EXPECT_EQ(f.DataX(4), 0);
}

TEST(CurveFitStore, SmallAndEmptyStoresGiveZero) {
  TCurveFit f;
  // The extremes of an empty store are the opposite ends of the double range, so whichever value
  // is entered first replaces both.
  EXPECT_EQ(f.MinX(), DBL_MAX);
  EXPECT_EQ(f.MaxX(), -DBL_MAX);
  // All outputs start at 1 so that the zeros, and the -1 that stands for no p value, must come
  // from the calls.
  double q1 = 1, q2 = 1, q3 = 1, p = 1;
  EXPECT_FALSE(f.QuartilesX(q1, q2, q3));
  EXPECT_EQ(q2, 0);
  EXPECT_EQ(f.MeanX(), 0);
  EXPECT_EQ(f.RMSDiff(), 0);
  EXPECT_EQ(f.PercentileY(50), 0);
  EXPECT_EQ(f.MeanAngleX(), 0);
  EXPECT_EQ(f.KendallsTau(p), 0);
  EXPECT_EQ(p, -1);
  EXPECT_EQ(f.KruskalGamma(), 0);
  EXPECT_EQ(f.SkewnessX(), 0);
  // Two pairs have a mean but are still too few for deviations and correlations, which stay 0; the
  // three pairs of the test above are enough.
  EnterPairs(f, {1, 5}, {3, 4});
  EXPECT_EQ(f.StdDevX(), 0);
  EXPECT_EQ(f.CorrCoeff(), 0);
  EXPECT_EQ(f.SpearmanRankCorr(), 0);
  EXPECT_DOUBLE_EQ(f.MeanX(), 3);
}

struct TErrBitCase {
  const char *Name;
  double x, y;
  uint8_t Bits;
};

class CurveFitErrBits : public testing::TestWithParam<TErrBitCase> {};

TEST_P(CurveFitErrBits, PairRaisesItsBits) {
  TCurveFit f;
  // A harmless pair goes in first and raises nothing, so the bits seen afterwards belong to the
  // second pair alone.
  f.EnterStatValue(2, 3);
  EXPECT_EQ(f.ErrIndic(), 0);
  f.EnterStatValue(GetParam().x, GetParam().y);
  EXPECT_EQ(f.ErrIndic(), GetParam().Bits);
}

// Values as small as 1e-31 count as zero although they are positive. The two sides differ here: a
// tiny y also raises eiYNotPositive, while a tiny x raises eiXZero alone. The value 15 is all four
// bits together.
INSTANTIATE_TEST_SUITE_P(Pairs, CurveFitErrBits,
                         testing::Values(TErrBitCase{"YZero", 1, 0, eiYNotPositive | eiYZero},
                                         TErrBitCase{"XZero", 0, 1, eiXNotPositive | eiXZero},
                                         TErrBitCase{"XNegative", -1, 2, eiXNotPositive},
                                         TErrBitCase{"YNegative", 2, -3, eiYNotPositive},
                                         TErrBitCase{"XTinyPositive", 1e-31, 1, eiXZero},
                                         TErrBitCase{"YTinyPositive", 1, 1e-31,
                                                     eiYZero | eiYNotPositive},
                                         TErrBitCase{"BothZero", 0, 0, 15}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(CurveFitStore, EnteringZeroYRefusesTheFitsOfLnYAndOneByY) {
  TCurveFit f;
  EnterPairs(f, {1, 2, 3, 4}, {1, 0, 2, 3});
  double a, b, q;
  // The zero in y rules out 1 / y and ln y, but the logarithmic fit transforms x alone, so it runs
  // and becomes the current model.
  EXPECT_THROW(f.CalcReciLinFit(a, b, q), EQKTError);
  EXPECT_THROW(f.CalcPowerFit(a, b, q), EQKTError);
  EXPECT_NO_THROW(f.CalcLogFit(a, b, q));
  EXPECT_EQ(f.RegModel(), rmLog);
}

TEST(CurveFitStore, RemovingAPairLeavesTheSumsOfTheRest) {
  const TDoubleArray x = CurveFitRef("x"), y = CurveFitRef("y");
  TCurveFit removed, fresh;
  for (size_t i = 0; i < x.size(); ++i) {
    removed.EnterStatValue(x[i], y[i]);
    if (i == 7) removed.EnterStatValue(0, -4);  // the pair that forbids every transform
    if (i == 12) removed.EnterStatValue(1e12, 3e-40);
  }
  // Adding and then removing a huge pair must leave nothing behind in the sums or extremes, even
  // when the store becomes empty in between.
  fresh.EnterStatValue(1e12, 3e-40);
  fresh.RemoveStatValue(1);
  EXPECT_EQ(fresh.NumData(), 0);
  EnterPairs(fresh, x, y);
  EXPECT_EQ(removed.ErrIndic(), 15);
  // The first odd pair follows eight good ones, so it is number 9, and the second is number 15.
  // Once the first is gone the second moves down to 14, which is why 14 is removed next.
  removed.RemoveStatValue(9);
  removed.RemoveStatValue(14);
  EXPECT_EQ(removed.ErrIndic(), 0);
  ExpectSameOutputs(AllFitOutputs(removed), AllFitOutputs(fresh));
}

TEST(CurveFitStore, RemovingKeepsTheOrderOfTheFollowingPairs) {
  TCurveFit f;
  for (int i = 1; i <= 300; ++i) f.EnterStatValue(i, 1000 + i);
  f.RemoveStatValue(10);
  ASSERT_EQ(f.NumData(), 299);
  // With pair 10 gone, each later pair moves down by one, so position i holds what was entered as
  // i + 1. Filling the gap with the last pair would break this.
  for (int i = 10; i <= 299; ++i) {
    EXPECT_EQ(f.DataX(i), i + 1);
    EXPECT_EQ(f.DataY(i), 1001 + i);
  }
  EXPECT_EQ(f.DataX(9), 9);
  // Both positions are out of range, 300 because 299 pairs remain, and removing them changes
  // nothing. The mean is then (45150 - 10) / 299.
  f.RemoveStatValue(0);
  f.RemoveStatValue(300);
  EXPECT_EQ(f.NumData(), 299);
  EXPECT_DOUBLE_EQ(f.MeanX(), (300 * 301 / 2 - 10) / 299.0);
}

TEST(CurveFitStore, StoreGrowsBeyondItsFirstThousandRows) {
  TCurveFit f;
  for (int i = 0; i < 2500; ++i) f.EnterStatValue(i, -i);
  EXPECT_EQ(f.NumData(), 2500);
  EXPECT_EQ(f.DataY(2500), -2499);
  f.Init();
  EXPECT_EQ(f.NumData(), 0);
  EXPECT_EQ(f.DataX(1), 0);
  // After Init numbering starts again: the first pair entered returns 1.
  EXPECT_EQ(f.EnterStatValue(4, 5), 1);
}

TEST(CurveFitStore, FlipMirrorsEverySumAndFlipsBack) {
  const TDoubleArray x = CurveFitRef("x"), y = CurveFitRef("y");
  TCurveFit flipped, swapped, original;
  EnterPairs(flipped, x, y);
  EnterPairs(original, x, y);
  EnterPairs(swapped, y, x);
  // A flipped store must match one filled with the columns exchanged, including its extremes and
  // error bits, not just the stored pairs.
  flipped.FlipXY();
  EXPECT_EQ(flipped.MinX(), swapped.MinX());
  EXPECT_EQ(flipped.MaxY(), swapped.MaxY());
  EXPECT_EQ(flipped.DataX(3), y[2]);
  ExpectSameOutputs(AllFitOutputs(flipped), AllFitOutputs(swapped));
  flipped.EnterStatValue(0, -1);
  swapped.EnterStatValue(0, -1);
  // The pair (0, -1) entered into the flipped store becomes (-1, 0) after flipping back, so that
  // is what the original receives.
  original.EnterStatValue(-1, 0);
  ExpectSameOutputs(AllFitOutputs(flipped), AllFitOutputs(swapped));
  flipped.FlipXY();
  ExpectSameOutputs(AllFitOutputs(flipped), AllFitOutputs(original));
}

struct TAngleCase {
  const char *Name;
  TDoubleArray Degrees;
  double Mean;
};

class CurveFitMeanAngle : public testing::TestWithParam<TAngleCase> {};

TEST_P(CurveFitMeanAngle, CircularMean) {
  TCurveFit f;
  const TDoubleArray &d = GetParam().Degrees;
  EnterPairs(f, d, TDoubleArray(d.size(), 1.0));
  // The angles are entered as x and moved to y by the flip, so the angular sums have to change
  // sides as well. The ones entered as y become x, whose mean angle is 1.
  f.FlipXY();
  EXPECT_NEAR(f.MeanAngleY(), GetParam().Mean, 1e-12);
  EXPECT_NEAR(f.MeanAngleX(), 1, 1e-12);
}

// Angles 350 and 10 must give 0, not the plain mean 180. For 80 and 100 the cosines cancel, so
// dividing sine by cosine would fail; for 0 and 180 both sums vanish and the mean is set to 0.
INSTANTIATE_TEST_SUITE_P(Angles, CurveFitMeanAngle,
                         testing::Values(TAngleCase{"AcrossNorth", {350, 10}, 0},
                                         TAngleCase{"SecondQuadrant", {90, 180}, 135},
                                         TAngleCase{"FourthQuadrant", {300, 320}, 310},
                                         TAngleCase{"NorthAndWest", {0, 270}, 315},
                                         TAngleCase{"ZeroCosine", {80, 100}, 90},
                                         TAngleCase{"Cancelling", {0, 180}, 0}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(CurveFitStore, PercentilesQuartilesAndMoments) {
  TCurveFit f;
  EnterPairs(f, {7, 3, 10, 1, 5, 9, 2, 8, 4, 6}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 1});
  // Rank round(10 p / 100) from 0, halves to even.
  const std::vector<std::pair<double, double>> percentiles = {
      {0, 1}, {25, 3}, {35, 5}, {50, 6}, {99, 10}, {100, 10}, {-5, 1}, {250, 10}};
  for (const auto &[prob, value] : percentiles) EXPECT_EQ(f.PercentileX(prob), value) << prob;
  EXPECT_EQ(f.PercentileY(5), 1);
  double q1, q2, q3;
  ASSERT_TRUE(f.QuartilesX(q1, q2, q3));
  // Unlike the percentiles, quartiles interpolate at position (n + 1) / 4 of the sorted values: 11
  // / 4 = 2.75 lies between 2 and 3. In y that position falls between two equal values, so q1 is
  // 2.
  EXPECT_DOUBLE_EQ(q1, 2.75);
  EXPECT_DOUBLE_EQ(q2, 5.5);
  EXPECT_DOUBLE_EQ(q3, 8.25);
  ASSERT_TRUE(f.QuartilesY(q1, q2, q3));
  EXPECT_EQ(q1, 2);
  TCurveFit g;
  EnterRefPairs(g, "x", "y");
  const TDoubleArray m = CurveFitRef("skewkurt");
  EXPECT_NEAR(g.SkewnessX(), m[0], 1e-12);
  EXPECT_NEAR(g.KurtosisX(), m[1], 1e-12);
  EXPECT_NEAR(g.SkewnessY(), m[2], 1e-12);
  EXPECT_NEAR(g.KurtosisY(), m[3], 1e-12);
}

TEST(CurveFitRanks, CorrelationsAgainstScipy) {
  TCurveFit f;
  EnterRefPairs(f, "x", "y");
  double p = 0;
  EXPECT_NEAR(f.CorrCoeff(), CurveFitRef("pearson")[0], 1e-13);
  EXPECT_NEAR(f.SpearmanRankCorr(), CurveFitRef("spearman")[0], 1e-13);
  EXPECT_NEAR(f.KendallsTau(p), CurveFitRef("kendall")[0], 1e-13);
  EXPECT_NEAR(p, CurveFitRef("kendall")[1], 2e-7);
  TCurveFit t;
  EnterRefPairs(t, "xt", "yt");
  EXPECT_NEAR(t.SpearmanRankCorr(), CurveFitRef("spearman_t")[0], 1e-13);
  EXPECT_NEAR(t.KendallsTau(p), CurveFitRef("kendall_t")[0], 1e-13);
}

// The p value of tau-b uses the variance of the score corrected for ties in both variables.
TEST(CurveFitRanks, KendallPValueOnTiesAgainstScipy) {
  // The suffix picks the data set: "t" reads xt, yt and kendall_t. The p limit combines a relative
  // part with an absolute one, so that it stays usable when p is nearly zero.
  for (const char *set : {"t", "k"}) {
    TCurveFit f;
    EnterRefPairs(f, std::string("x") + set, std::string("y") + set);
    const TDoubleArray ref = CurveFitRef(std::string("kendall_") + set);
    double p = 0;
    EXPECT_NEAR(f.KendallsTau(p), ref[0], 1e-13) << set;
    EXPECT_NEAR(p, ref[1], 1e-12 + 1e-9 * ref[1]) << set;
  }
}

TEST(CurveFitRanks, KendallGivesNoPValueBelowThreePairs) {
  const TDoubleArray x = {1, 2, 3}, y = {2, 1, 4};
  for (int n = 1; n <= 3; ++n) {
    TCurveFit f;
    EnterPairs(f, TDoubleArray(x.begin(), x.begin() + n), TDoubleArray(y.begin(), y.begin() + n));
    double p = 0;
    f.KendallsTau(p);
    // For one or two pairs p is the marker -1, which replaces the 0 it was set to; from three
    // pairs on it is a real probability.
    if (n < 3)
      EXPECT_EQ(p, -1) << n;
    else
      EXPECT_GT(p, 0);
  }
}

TEST(CurveFitRanks, SpearmanTieCorrection) {
  TCurveFit f;
  // About the mean rank 2.5 the cross products sum to 4.5 and the squares to 4.5 in x and 5 in y,
  // so r is 4.5 / sqrt(22.5) = 3 / sqrt(10).
  EnterPairs(f, {1, 2, 2, 4}, {1, 2, 3, 4});
  // x ranks 1, 2.5, 2.5, 4: Pearson on the ranks.
  EXPECT_NEAR(f.SpearmanRankCorr(), 3 / std::sqrt(10.0), 1e-15);
  // All y ranks are tied at 2.5 and have no spread, so the correlation is 0 and not a division by
  // zero.
  TCurveFit same;
  EnterPairs(same, {1, 2, 3, 4}, {5, 5, 5, 5});
  EXPECT_EQ(same.SpearmanRankCorr(), 0);
}

TEST(CurveFitRanks, KendallCountsAreRecountedAfterChanges) {
  TCurveFit f;
  EnterPairs(f, {1, 2, 3}, {1, 3, 2});
  double p;
  // Two of the three comparisons agree in order and one, between (2, 3) and (3, 2), does not: (2 -
  // 1) / 3.
  EXPECT_DOUBLE_EQ(f.KendallsTau(p), 1.0 / 3);
  EXPECT_DOUBLE_EQ(f.KruskalGamma(), 1.0 / 3);
  // The new pair agrees with all three others, giving (5 - 1) / 6. Counts kept from the previous
  // call would still answer 1 / 3.
  f.EnterStatValue(4, 4);
  EXPECT_DOUBLE_EQ(f.KruskalGamma(), 4.0 / 6);
  // Pair 2 is (2, 3), the one involved in the disagreement, so the remaining three comparisons all
  // agree.
  f.RemoveStatValue(2);
  EXPECT_DOUBLE_EQ(f.KruskalGamma(), 1);
  f.EnterStatValue(0, 1);  // ties in y with (1, 1)
  // Five of the six comparisons agree and one is tied in y, so tau-b divides by the root of 5 * 6.
  EXPECT_NEAR(f.KendallsTau(p), (5 - 0) / std::sqrt(5.0 * 6), 1e-15);
  EXPECT_GT(p, 0);
}

TEST(CurveFitRanks, RanksWithTiesGivesMidRanksInSourceOrder) {
  TVector source, destination;
  source.Resize(6);
  const double values[] = {3, 1, 3, 2, 3, 0.5};
  std::copy(std::begin(values), std::end(values), source.Values());
  // The three values of 3 share ranks 4, 5 and 6 and each get 5. The return value is the tie term
  // t * t * t - t, here 27 - 3 = 24. The destination was never sized, so the call has to do it.
  EXPECT_DOUBLE_EQ(RanksWithTies(&source, &destination), 24);
  ASSERT_EQ(destination.NrOfElem(), 6);
  const double ranks[] = {5, 2, 5, 3, 5, 1};
  for (int i = 1; i <= 6; ++i) EXPECT_DOUBLE_EQ(destination.GetVal(i), ranks[i - 1]);
  EXPECT_EQ(RanksWithTies(nullptr, &destination), 0);
}

class CurveFitAsc : public testing::Test {
 protected:
  QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
  void Write(const char *name, const QByteArray &content) const {
    QFile file(Path(name));
    // A failed assertion leaves only this helper, not the calling test. The file is closed when it
    // goes out of scope, so its content is on disk before an import starts.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QTemporaryDir dir;
};

TEST_F(CurveFitAsc, ExportWritesTheTableLayout) {
  TCurveFit f;
  EnterPairs(f, {1.5, -2}, {0.125, 1e3});
  // An empty string means success. The line break in the title must become a space, since the
  // header is read by line number, and 0.125 with two decimals is rounded up to 0.13.
  EXPECT_EQ(f.ExportAsASC(Path("a.asc"), QStringLiteral("two\nlines"), 2), QString());
  QFile file(Path("a.asc"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("two lines\r\n2\t;nr. of columns\r\n2\t;nr. of rows\r\n"
                                       "FALSE TRUE FALSE\t;row attributes, column names, row "
                                       "names\r\nx   y\r\n1.50\t0.13\r\n-2.00\t1000.00\r\n"));
  EXPECT_EQ(f.ExportAsASC(Path("b.asc"), QString(), 1), QString());
  QFile b(Path("b.asc"));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  // the file's own name, not its folder
  EXPECT_EQ(b.readLine(), "Exported by QKT TCurveFit component: b.asc\r\n");
}

TEST_F(CurveFitAsc, ExportToAMissingFolderSaysWhy) {
  TCurveFit f;
  f.EnterStatValue(1, 2);
  EXPECT_FALSE(f.ExportAsASC(Path("missing/a.asc"), QString(), 2).isEmpty());
  EXPECT_FALSE(QFile::exists(Path("missing/a.asc")));
}

TEST_F(CurveFitAsc, ImportReadsBackWhatExportWrote) {
  TCurveFit f, g;
  EnterRefPairs(f, "x", "y");
  ASSERT_EQ(f.ExportAsASC(Path("r.asc"), QString(), 6), QString());
  // The store is filled beforehand with values that must vanish: -100 would remain as the minimum,
  // and it and the zero in y would leave error bits set.
  EnterPairs(g, {-100, 7}, {0, 8});
  ASSERT_EQ(g.ImportASC(Path("r.asc")), 0);
  ASSERT_EQ(g.NumData(), f.NumData());
  for (int i = 1; i <= f.NumData(); ++i) {
    // Six decimals were written, so each value may be off by half a unit in the sixth place.
    EXPECT_NEAR(g.DataX(i), f.DataX(i), 5e-7);
    EXPECT_NEAR(g.DataY(i), f.DataY(i), 5e-7);
  }
  EXPECT_EQ(g.ErrIndic(), 0);
  EXPECT_EQ(g.MinX(), f.MinX());
  EXPECT_NEAR(g.CorrCoeff(), f.CorrCoeff(), 1e-9);
}

TEST_F(CurveFitAsc, ImportSkipsAttributesAndNames) {
  // The data mix line ends, tabs and spaces, and the last row has no line end. With all three
  // flags set, each row carries an attribute and a name, quoted or not, before the two values that
  // the column count covers.
  Write("n.asc",
        "comment\r\n2\r\n3\r\nTRUE TRUE TRUE\r\n\"first x\" \"y\"\n"
        "1 \"row one\" 1.5 2\n2 r2 -3e2\t4\r\n1 \"r 3\" 5 6");
  TCurveFit f;
  ASSERT_EQ(f.ImportASC(Path("n.asc")), 0);
  ASSERT_EQ(f.NumData(), 3);
  EXPECT_EQ(f.DataX(2), -300);
  EXPECT_EQ(f.DataY(3), 6);
  EXPECT_EQ(f.ErrIndic(), eiXNotPositive);
}

struct TImportCase {
  const char *Name;
  const char *Content;
  int Code;
};

// CurveFitAsc already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class CurveFitAscErrors : public CurveFitAsc, public testing::WithParamInterface<TImportCase> {};

TEST_P(CurveFitAscErrors, BadFileChangesNothing) {
  Write("bad.asc", GetParam().Content);
  TCurveFit f;
  // Two pairs are present before the import, so a reader that cleared or filled the store before
  // the whole file had been accepted would be noticed.
  EnterPairs(f, {1, 2}, {3, 4});
  EXPECT_EQ(f.ImportASC(Path("bad.asc")), GetParam().Code);
  EXPECT_EQ(f.NumData(), 2);
  EXPECT_EQ(f.DataY(2), 4);
  EXPECT_DOUBLE_EQ(f.MeanX(), 1.5);
}

// Faults in the header have codes of their own, while missing names, missing rows and unreadable
// values share -8. The huge row count must end there too, so memory cannot simply be reserved for
// the number the header claims.
INSTANTIATE_TEST_SUITE_P(
    Files, CurveFitAscErrors,
    testing::Values(TImportCase{"BadColumnCount", "c\nx\n2\nFALSE FALSE FALSE\n1 2\n", -1},
                    TImportCase{"ThreeColumns", "c\n3\n1\nFALSE FALSE FALSE\n1 2 3\n", -5},
                    TImportCase{"NominalFlag", "c\n2\n1\nFALSE FALSE FALSE TRUE\n1 2\n", -7},
                    TImportCase{"RowMissing", "c\n2\n3\nFALSE FALSE FALSE\n1 2\n3 4\n", -8},
                    TImportCase{"HugeRowCount", "c\n2\n2000000000\nFALSE FALSE FALSE\n1 2\n", -8},
                    TImportCase{"NotANumber", "c\n2\n2\nFALSE FALSE FALSE\n1 2\n3 x4\n", -8},
                    TImportCase{"NamesMissing", "c\n2\n1\nFALSE TRUE FALSE\n", -8}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(CurveFitAsc, ImportOfAMissingFileGivesTheHeaderCode) {
  TCurveFit f;
  EXPECT_EQ(f.ImportASC(Path("none.asc")), -4);
}

TEST_F(CurveFitAsc, FailuresNameTheLineAndField) {
  const TFaultCase cases[] = {
      {"ThreeColumns", "c\n3\n1\nFALSE FALSE FALSE\n1 2 3\n", TCurveFit::pfNotTwoColumns, 2, 1,
       "the header says 3 columns, expected 2"},
      {"NominalFlag", "c\n2\n1\nFALSE FALSE FALSE TRUE\n1 2\n", TCurveFit::pfNominal, 4, 4,
       "nominal variables"},
      {"NotANumber", "c\n2\n2\nFALSE FALSE FALSE\n1 2\n3 x4\n", TCurveFit::pfBadRow, 6, 2,
       "a value is \"x4\", expected a number"},
      {"ShortRow", "c\n2\n2\nFALSE FALSE FALSE\n1\n3 4\n", TCurveFit::pfBadRow, 5, 0,
       "a row has 1 value, the header says 2"},
      {"RowMissing", "c\n2\n3\nFALSE FALSE FALSE\n1 2\n3 4\n", TCurveFit::pfBadRow, 6, 0,
       "the data end inside row 3 of 3"},
      {"BadFlag", "c\n2\n3\nFALSE FALS FALSE\n", ascBadFlag, 4, 2, "flag 2 is \"FALS\""},
  };
  for (const TFaultCase &c : cases) {
    Write("bad.asc", c.text);
    TCurveFit f;
    EXPECT_EQ(f.ImportASC(Path("bad.asc")), c.code) << c.name;
    EXPECT_TRUE(FailsAt(f.LastReadFailure(), c.line, c.field, c.reason)) << c.name;
  }
}

}  // namespace

// Pairs with a large common offset give the statistics of their small differences.
class CurveFitOffset : public testing::TestWithParam<double> {};

TEST_P(CurveFitOffset, GivesTheStatisticsOfTheDifferences) {
  const double offset = GetParam();
  const double k1[] = {1, 2, 1, 2, 3, 1, 2, 2, 3, 1}, k2[] = {2, 1, 1, 3, 3, 2, 2, 1, 3, 2};
  TCurveFit small, large;
  for (int i = 0; i < 10; ++i) {
    small.EnterStatValue(k1[i], k2[i]);
    // At 1e12 the squares are near 1e24, where neighbouring doubles are about 1.3e8 apart. Sums of
    // raw squares would lose differences of 1 to 3 completely, so the store has to work with
    // deviations.
    large.EnterStatValue(offset + k1[i], offset + k2[i]);
  }
  EXPECT_EQ(large.MeanX(), offset + small.MeanX());
  EXPECT_EQ(large.MeanY(), offset + small.MeanY());
  const std::pair<double, double> same[] = {{large.StdDevX(), small.StdDevX()},
                                            {large.StdDevY(), small.StdDevY()},
                                            {large.StdDevDiff(), small.StdDevDiff()},
                                            {large.CorrCoeff(), small.CorrCoeff()}};
  for (const auto &[got, want] : same) EXPECT_NEAR(got, want, 1e-13);
  int dfreg, dfres, dftotal;
  // Element 0 of each array takes the result of the small store and element 1 that of the large
  // one.
  double sse[2], ssr[2], sst[2], mse, msr, F;
  small.CalcAnovaReg(1, true, dfreg, dfres, dftotal, sse[0], ssr[0], sst[0], mse, msr, F);
  large.CalcAnovaReg(1, true, dfreg, dfres, dftotal, sse[1], ssr[1], sst[1], mse, msr, F);
  EXPECT_NEAR(sst[1], sst[0], 1e-12);
  EXPECT_NEAR(ssr[1], ssr[0], 1e-12);
}

// Offset 0 is the control case, in which both stores receive the same pairs.
INSTANTIATE_TEST_SUITE_P(Offsets, CurveFitOffset, testing::Values(1e12, -1e9, 0.0));

// A linearised model whose transformed x lie close together: y = 3 + 2 ln x on x near 1e12 that
// differ in the fifth digit.
TEST(CurveFitOffset, LogFitOfCloseValuesFindsTheLine) {
  TCurveFit f;
  for (int k = 1; k <= 20; ++k) {
    const double x = 1e12 * (1 + k * 1e-5);
    f.EnterStatValue(x, 3 + 2 * std::log(x));
  }
  double k0, k1, quality;
  f.CalcLogFit(k0, k1, quality);
  // The intercept is extrapolated from ln x near 27.6 back to 0, so a slope error of 2e-9 grows to
  // about 5.5e-8 there; this is why its limit is wider.
  EXPECT_NEAR(k1, 2, 2e-9);
  EXPECT_NEAR(k0, 3, 6e-8);
  EXPECT_NEAR(quality, 1, 1e-12);
}

// Pearson's r of pairs scaled by 1e-160 (products below the normal doubles) or 1e150 (beyond the
// largest) is r of the pairs themselves, through every routine that gives it; so are the
// deviations.
TEST(CurveFitStatistics, FarFromOneRAndTheDeviationsAreTheScaledOnes) {
  const TDoubleArray x0 = TwelveValues(), y0 = TwelvePartners();
  TCurveFit plain;
  plain.Init();
  for (size_t i = 0; i < x0.size(); ++i) plain.EnterStatValue(x0[i], y0[i]);
  const double r0 = plain.CorrCoeff();
  // This guards the sample itself: the comparisons below would say little if the correlation were
  // close to 0 or 1.
  ASSERT_NEAR(r0, 0.85, 0.01);
  double t0, p0, rt;
  CorrTest(x0, y0, 0.3, rt, t0, p0);
  // The correlation, t and p do not change with the scale and are compared directly with the
  // unscaled results. Deviations grow with the factor, so ScaledNear takes it into account.
  for (const double f : FarScales()) {
    SCOPED_TRACE(f);
    const TDoubleArray x = Times(x0, f), y = Times(y0, f);
    TCurveFit fit;
    fit.Init();
    for (size_t i = 0; i < x.size(); ++i) fit.EnterStatValue(x[i], y[i]);
    EXPECT_NEAR(fit.CorrCoeff(), r0, 1e-13);
    int n;
    double mx, my, sx, sy, md, sd, r;
    fit.CalcStatistics(n, mx, my, sx, sy, md, sd, r);
    EXPECT_NEAR(r, r0, 1e-13);
    EXPECT_TRUE(ScaledNear(sx, plain.StdDevX(), f));
    EXPECT_TRUE(ScaledNear(sy, plain.StdDevY(), f));
    EXPECT_TRUE(ScaledNear(fit.StdDevDiff(), plain.StdDevDiff(), f, 1e-12));
    EXPECT_EQ(PearsonCorrCoeff(x, y, r), 0);
    EXPECT_NEAR(r, r0, 1e-13);
    double t, p;
    CorrTest(x, y, 0.3, r, t, p);
    // The limit for t is relative to its size, while p, which lies between 0 and 1, has an
    // absolute one.
    EXPECT_NEAR(t, t0, 1e-12 * std::fabs(t0));
    EXPECT_NEAR(p, p0, 1e-12);
    TVector u, v;
    u.Resize(12), v.Resize(12);
    std::copy(x.begin(), x.end(), u.Values());
    std::copy(y.begin(), y.end(), v.Values());
    EXPECT_NEAR(u.PearsonCorrCoeff(&v), r0, 1e-13);
  }
}
