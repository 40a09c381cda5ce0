// The tables, pivots, texts and files of the random number generator.
#include "dataedit/randomprofiles.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "signalfixture.h"
#include "statistics/randgen.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The generator's distribution function: within bin i the density runs linearly from entry i to
// entry i + 1 (0 beyond the last bin), as the rejection sampler draws it.
class TTableCDF {
 public:
  // Area[i] is the sum of the first i trapezoids, measured in bin widths, with Area[0] = 0. The
  // width cancels when dividing by the total, which must not be zero.
  explicit TTableCDF(const TRandGen &g) : G(g), Area(size_t(g.Resolution()) + 1) {
    for (int i = 1; i <= g.Resolution(); ++i)
      Area[size_t(i)] = Area[size_t(i - 1)] + (g.Probability(i) + g.Probability(i + 1)) / 2;
  }
  // Takes 0 to Resolution(), giving 0 at the lower border and 1 at the upper one.
  double AtEdge(int i) const { return Area[size_t(i)] / Area.back(); }
  // Adds the integral of the linear density over the part a of the bin to the area before it. At a
  // = 1 this is (d0 + d1) / 2, the full trapezoid, so neighbouring bins join without a jump. The
  // clamp puts the upper border itself into the last bin with a = 1. Callers keep x within the
  // borders.
  double operator()(double x) const {
    const double w = (G.HighBorder() - G.LowBorder()) / G.Resolution();
    const double t = (x - G.LowBorder()) / w;
    const int i = std::clamp(int(std::floor(t)), 0, G.Resolution() - 1);
    const double a = t - i, d0 = G.Probability(i + 1), d1 = G.Probability(i + 2);
    return (Area[size_t(i)] + a * d0 + a * a * (d1 - d0) / 2) / Area.back();
  }

 private:
  // Held by reference while Area is summed once, so the generator must outlive this object and its
  // table must not change meanwhile.
  const TRandGen &G;
  TDoubleArray Area;
};

// Key selects the reference series "cdf_" + Key in the fixture and also names the test. Type
// decides what the two parameters mean; Low and High are the borders where the distribution is cut
// off.
struct TDistCase {
  const char *Key;
  int Type;
  double Par1, Par2, Low, High;
};

class RandDistribution : public testing::TestWithParam<TDistCase> {};

TEST_P(RandDistribution, TableFollowsTruncatedDistributionAndDrawsFollowTable) {
  const TDistCase &c = GetParam();
  TRandGen gen;
  gen.SetLowBorder(c.Low);
  gen.SetHighBorder(c.High);
  TRandDistParams params{c.Par1, c.Par2};
  TRandPivots pivots = DefaultRandPivots();
  FillRandDistribution(gen, c.Type, params, {}, pivots);
  ASSERT_TRUE(gen.Standardize());
  const TTableCDF cdf(gen);
  const TDoubleArray ref = SignalFixture(QStringLiteral("dataedit_fill.txt"))
                               .value(QStringLiteral("cdf_") + QLatin1String(c.Key));
  ASSERT_EQ(ref.size(), 21u);
  // The 21 references lie 25 bins apart, from edge 0 to edge 500. The tolerance, 0.002, is the
  // share one bin would have in a flat table.
  for (int k = 0; k <= 20; ++k) EXPECT_NEAR(cdf.AtEdge(25 * k), ref[size_t(k)], 1.0 / 500) << k;

  // The rejection sampler and the bulk sampler, each against the table.
  SetRandSeed(62);
  const TRandTableSampler sampler(gen);
  for (const bool bulk : {false, true}) {
    constexpr int n = 100000;
    TDoubleArray x(n);
    for (double &v : x) v = bulk ? sampler.Draw() : gen.Random();
    std::sort(x.begin(), x.end());
    double d = 0;
    for (int i = 0; i < n; ++i) {
      const double f = cdf(x[size_t(i)]);
      // The share of draws steps from i/n to (i + 1)/n at the sorted value i, so the largest gap
      // to the table can lie on either side of the step.
      d = std::max({d, std::abs(f - double(i) / n), std::abs(f - double(i + 1) / n)});
    }
    // For 100000 draws the bound is about 0.0062.
    EXPECT_LT(d, 1.949 / std::sqrt(double(n))) << bulk;  // Kolmogorov-Smirnov, alpha = 0.001
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RandDistribution,
                         testing::Values(TDistCase{"normal", rdNormal, 0.2, 0.3, -1, 1},
                                         TDistCase{"t5", rdStudentT, 5, 0, -4, 4},
                                         TDistCase{"f5_10", rdFisherF, 5, 10, 0, 5},
                                         TDistCase{"chi2_4", rdChiSquare, 4, 0, 0, 20},
                                         TDistCase{"weibull", rdWeibull, 1.5, 1, 0, 4}),
                         [](const auto &info) { return std::string(info.param.Key); });

// The fill writes the corrected parameters back into its argument, which is why the loop takes
// each case by a non-const reference. Degrees of freedom also become whole numbers, 2.6 to 3, and
// chi-square leaves its second parameter, 5, as it was.
TEST(RandProfiles, InvalidParametersAreRaisedToTheirMinimum) {
  struct {
    int Type;
    TRandDistParams In, Out;
  } cases[] = {{rdNormal, {0, -1}, {0, 0.1}},
               {rdStudentT, {0.2, 0}, {1, 0}},
               {rdFisherF, {2.6, -3}, {3, 1}},
               {rdChiSquare, {-2, 5}, {1, 5}},
               {rdWeibull, {-1, 0}, {1.5, 1}}};
  for (auto &c : cases) {
    TRandGen gen;
    gen.SetLowBorder(0);
    gen.SetHighBorder(3);
    TRandPivots pivots = DefaultRandPivots();
    FillRandDistribution(gen, c.Type, c.In, {}, pivots);
    EXPECT_EQ(c.In.Par1, c.Out.Par1) << c.Type;
    EXPECT_EQ(c.In.Par2, c.Out.Par2) << c.Type;
  }
}

TEST(RandProfiles, BimodalPresetHasEqualPeaksNearHalf) {
  TRandGen gen;
  gen.SetLowBorder(-1);
  gen.SetHighBorder(1);
  MakeTwoGaussTable(gen, TwoGaussPreset(rdBimodal));
  ASSERT_TRUE(gen.Standardize());
  // The strict comparison keeps the leftmost bin when several share the highest value.
  const auto peak = [&](int lo, int hi) {
    int best = lo;
    for (int i = lo; i <= hi; ++i)
      if (gen.Probability(i) > gen.Probability(best)) best = i;
    return best;
  };
  // Bins 1 to 250 cover -1 to 0 and the rest 0 to 1, so each half is searched for its own peak. A
  // bin is 0.004 wide, which makes the tolerance of 0.01 two and a half bins.
  const int left = peak(1, 250), right = peak(251, 500);
  EXPECT_NEAR(gen.Lambda(left), -0.5, 0.01);
  EXPECT_NEAR(gen.Lambda(right), 0.5, 0.01);
  EXPECT_NEAR(gen.Probability(left), gen.Probability(right), 1e-3);
  EXPECT_EQ(TwoGaussPreset(rdSkewedLeft).Mean1, -6);
  EXPECT_EQ(TwoGaussPreset(rdPlatykurtic).Mean2, 17);
}

// Chi-square has no density below 0, so the table between -2 and -1 holds nothing to scale. Pivots
// that all have height 0 lead to the same refusal for a user-defined table.
TEST(RandProfiles, NoMassInsideTheBordersCannotBeStandardized) {
  TRandGen gen;
  gen.SetLowBorder(-2);
  gen.SetHighBorder(-1);
  TRandDistParams params{3, 0};
  TRandPivots pivots = DefaultRandPivots();
  FillRandDistribution(gen, rdChiSquare, params, {}, pivots);
  EXPECT_FALSE(gen.Standardize());
  for (TRandPivot &p : pivots) p.Height = 0;
  FillRandDistribution(gen, rdUserDefined, params, {}, pivots);
  EXPECT_FALSE(gen.Standardize());
}

TEST(RandProfiles, PivotsDrawRampsAndLines) {
  TRandGen gen;
  TRandPivots p = DefaultRandPivots();
  // Puts the pivots at bins 50, 100 and so on to 500, all 0.5 high except the last at 1.
  for (int k = 0; k < NrOfRandPivots; ++k) p[size_t(k)] = {50.0 * (k + 1), k == 9 ? 1.0 : 0.5};
  std::swap(p[0], p[4]);  // sorted again by the table
  // Sorts the caller's array in place, so indexes into p may mean other pivots afterwards.
  PivotsToTable(gen, p);
  EXPECT_EQ(p[0].Bin, 50);
  EXPECT_DOUBLE_EQ(gen.Probability(25), 0.25);   // ramp up to pivot 1
  EXPECT_DOUBLE_EQ(gen.Probability(120), 0.5);   // flat between pivots
  EXPECT_DOUBLE_EQ(gen.Probability(475), 0.75);  // line from pivot 9 to pivot 10
  EXPECT_DOUBLE_EQ(gen.Probability(500), 1.0);   // pivot 10 on the upper border
  // Bin 400 now holds two pivots, 0.5 and 1.0 high. The pivot at 450 becomes the last one, and
  // from there the line falls to 0 at bin 500.
  p[9].Bin = 400;
  PivotsToTable(gen, p);
  EXPECT_DOUBLE_EQ(gen.Probability(450), 0.5);  // ramp down to 0 at the border
  EXPECT_DOUBLE_EQ(gen.Probability(500), 0.0);
  for (TRandPivot &q : p) q.Height *= 0.5;
  NormalizePivots(p);
  // Halving left 0.5 as the greatest height, which is scaled back to 1. The two pivots at bin 400
  // kept their order in the sort, so the high one is at index 8.
  EXPECT_DOUBLE_EQ(p[8].Height, 1.0);  // the highest pivot, now sorted before bin 450
}

TEST(RandProfiles, DraggedPivotStaysBetweenItsNeighbours) {
  TRandPivots p = DefaultRandPivots();
  // 0.2 of the range's width of 2 is a tenth, and a tenth of 500 bins is 50.
  DragRandPivot(p, 1, 0.2 - 1, 0.7, -1, 1);  // x -0.8 on -1..1: bin 50
  EXPECT_EQ(p[1].Bin, 50);
  EXPECT_EQ(p[1].Height, 0.7);
  // The position stops at the neighbour's bin 50 and the height at 1, so a drag cannot change the
  // order of the pivots.
  DragRandPivot(p, 2, -1, 2, -1, 1);  // pivot 3 left of pivot 2
  EXPECT_EQ(p[2].Bin, 50);
  EXPECT_EQ(p[2].Height, 1.0);
  // The outer pivots have a neighbour on one side only; bins 1 and 500 bound them on the other.
  DragRandPivot(p, 0, -5, -1, -1, 1);
  EXPECT_EQ(p[0].Bin, 1);
  EXPECT_EQ(p[0].Height, 0.0);
  DragRandPivot(p, 9, 7, 0.5, -1, 1);
  EXPECT_EQ(p[9].Bin, 500);
  EXPECT_DOUBLE_EQ(RandPivotX(p[9], -1, 1), 1.0);
}

TEST(RandProfiles, SettingsTextRoundTrip) {
  const TRandPivots def = DefaultRandPivots();
  const QString text = RandPivotsToText(def);
  EXPECT_TRUE(text.startsWith(QStringLiteral("[45/0.100],[91/0.200],"))) << text.toStdString();
  TRandPivots back{};
  // The eleventh entry has no pivot to go to and must be ignored.
  RandPivotsFromText(text + QStringLiteral(",[7/0.5]"), back);
  for (int k = 0; k < NrOfRandPivots; ++k) {
    // The text holds whole bins and three decimals, so bins come back rounded and heights within
    // half of the last digit.
    EXPECT_EQ(back[size_t(k)].Bin, std::nearbyint(def[size_t(k)].Bin));
    EXPECT_NEAR(back[size_t(k)].Height, def[size_t(k)].Height, 5e-4);
  }
  TRandPivots partial = def;
  // A shorter text replaces only the pivots it lists, here the first, and leaves the others alone.
  RandPivotsFromText(QStringLiteral("[12/0.250]"), partial);
  EXPECT_EQ(partial[0].Bin, 12);
  EXPECT_EQ(partial[0].Height, 0.25);
  EXPECT_EQ(partial[1].Bin, def[1].Bin);
}

TEST(RandProfiles, PivotFileRoundTripAndDamagedFiles) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("p.piv"));
  TRandPivots p = DefaultRandPivots();
  p[3] = {200, 0.35};
  ASSERT_TRUE(SaveRandPivots(name, p));
  TRandPivots back{};
  ASSERT_TRUE(LoadRandPivots(name, back));
  EXPECT_EQ(back[3].Bin, 200);
  EXPECT_EQ(back[3].Height, 0.35);
  EXPECT_NEAR(back[9].Bin, p[9].Bin, 1e-9);

  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray good = f.readAll();
  f.close();
  // Overwrites the same file with the given bytes, then checks that a failed load reports false
  // and leaves the caller's first pivot as it was.
  const auto damaged = [&](const QByteArray &bytes) {
    QFile w(name);
    EXPECT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write(bytes);
    w.close();
    TRandPivots kept = DefaultRandPivots();
    EXPECT_FALSE(LoadRandPivots(name, kept));
    EXPECT_EQ(kept[0].Bin, DefaultRandPivots()[0].Bin);
  };
  // A file that breaks off halfway has to fail as a whole, not hand over the part that could be
  // read.
  damaged(good.left(good.size() / 2));
  damaged(QByteArray("not a matrix"));
  EXPECT_FALSE(LoadRandPivots(dir.filePath(QStringLiteral("missing.piv")), p));
}

TEST(RandProfiles, FillsExactlyTheChosenColumns) {
  TDataTable t;
  t.Resize(4, 100);
  t.SetCellState(2, 5, csEmpty | csMarkA);
  TRandGen gen;
  gen.SetLowBorder(3);
  gen.SetHighBorder(4);
  // The columns need not be in ascending order.
  FillColumnsWithRandom(t, {4, 2}, gen);
  for (int r = 1; r <= 100; ++r) {
    for (const int c : {2, 4}) {
      EXPECT_GE(t.Elem(c, r), 3.0);
      EXPECT_LE(t.Elem(c, r), 4.0);
    }
    EXPECT_EQ(t.Elem(1, r), 0.0);
    EXPECT_EQ(t.Elem(3, r), 0.0);
  }
  // Filling clears the empty flag, because the cell now has a value, but keeps the mark.
  EXPECT_EQ(t.CellState(2, 5), csMarkA);
}

}  // namespace
