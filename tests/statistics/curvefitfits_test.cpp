// TCurveFit fits against numpy least squares, their refusals and the polynomial fits.
#include "statistics/curvefit.h"

#include "curvefitfixture.h"
#include "statistics/errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using TFitCall = std::function<TDoubleArray(TCurveFit &)>;

// Adapts a member fit with three outputs to TFitCall. The results come back in the order of the
// arguments, with the fit quality last, which the reference test relies on when it reads
// out.back(). A fit that throws leaves before the array is built, so the exception reaches the
// caller of the wrapper.
template <class F>
TFitCall Two(F fit) {
  return [fit](TCurveFit &f) {
    double a, b, q;
    (f.*fit)(a, b, q);
    return TDoubleArray{a, b, q};
  };
}

// The same adapter for fits with three coefficients and a quality. The array then has four
// entries, so the fixture line compared with it must hold four numbers.
template <class F>
TFitCall Three(F fit) {
  return [fit](TCurveFit &f) {
    double a, b, c, q;
    (f.*fit)(a, b, c, q);
    return TDoubleArray{a, b, c, q};
  };
}

// One fit and what it must produce: Call runs it on the pairs read from X and Y, and Model is the
// value RegModel() has to report afterwards.
struct TFitCase {
  const char *Name;
  TFitCall Call;
  TRegModel Model;
  // Fixture keys of the data and of the expected outputs in call order.
  const char *X, *Y, *Ref;
  // Upper bound, itself excluded, for RelErr of an output. RelErr divides by at least 1, so for
  // expected values below 1 in magnitude this bounds the absolute error.
  double Tolerance;
};

class CurveFitReference : public testing::TestWithParam<TFitCase> {};

// Runs one fit on reference pairs and checks two things: the returned numbers against the fixture,
// and that the object stored the same model, so that Evaluate and ModelPar work on what the caller
// was given.
TEST_P(CurveFitReference, MatchesLeastSquaresAndStoresTheModel) {
  const TFitCase &c = GetParam();
  TCurveFit f;
  EnterRefPairs(f, c.X, c.Y);
  // CurveFitRef returns an empty array for an unknown key. The size check that follows turns a
  // mistyped key into a failure instead of a loop that compares nothing, and it also keeps ref[i]
  // and out[i] within bounds.
  const TDoubleArray out = c.Call(f), ref = CurveFitRef(c.Ref);
  ASSERT_EQ(out.size(), ref.size());
  for (size_t i = 0; i < ref.size(); ++i)
    EXPECT_LT(RelErr(out[i], ref[i]), c.Tolerance) << "output " << i << ": " << out[i];
  EXPECT_EQ(f.RegModel(), c.Model);
  // Parameter list 2 holds the p-values of the polynomial fits. These models have none, which
  // reads as -1.
  EXPECT_EQ(f.ModelPar(2, 0), -1);
  // The circle has no fit quality, so FitQual() stays 0. Its stored order also differs from the
  // output order: the call returns radius, centre x, centre y, while ModelPar(1, 0) is the centre
  // x and ModelPar(1, 2) the radius.
  if (c.Model == rmCircle) {
    EXPECT_EQ(f.FitQual(), 0);
    EXPECT_EQ(f.ModelPar(1, 0), out[1]);
    EXPECT_EQ(f.ModelPar(1, 2), out[0]);
  } else {
    // Compared exactly, because the stored quality has to be the very number that was returned,
    // not a second calculation of it.
    EXPECT_EQ(f.FitQual(), out.back());
  }
}

// The last argument makes each Name the suffix of its test, so the names must be unique and free
// of spaces and punctuation. The Gaussian and the circle read their own pairs, the other models
// share x and y. Hoerl has the widest tolerance, 1e-9.
INSTANTIATE_TEST_SUITE_P(
    Models, CurveFitReference,
    testing::Values(
        TFitCase{"Linear", Two(&TCurveFit::CalcLinFit), rmLinear, "x", "y", "fit_linear", 1e-12},
        TFitCase{"Parabolic", Three(&TCurveFit::CalcParabolFit), rmParabolic, "x", "y",
                 "fit_parabolic", 1e-11},
        TFitCase{"Gaussian", Three(&TCurveFit::CalcGaussFit), rmGaussian, "gx", "gy", "fit_gauss",
                 1e-11},
        TFitCase{"ReciLin", Two(&TCurveFit::CalcReciLinFit), rmReciLin, "x", "y", "fit_recilin",
                 1e-11},
        TFitCase{"Hyperbolic", Two(&TCurveFit::CalcHyperbolFit), rmHyperbolic, "x", "y",
                 "fit_hyperbolic", 1e-11},
        TFitCase{"ReciHyperbolic", Two(&TCurveFit::CalcReciHyperbolFit), rmReciHyperbolic, "x", "y",
                 "fit_recihyperbolic", 1e-11},
        TFitCase{"Log", Two(&TCurveFit::CalcLogFit), rmLog, "x", "y", "fit_log", 1e-11},
        TFitCase{"ReciLog", Two(&TCurveFit::CalcReciLogFit), rmReciLog, "x", "y", "fit_recilog",
                 1e-11},
        TFitCase{"Power", Two(&TCurveFit::CalcPowerFit), rmPower, "x", "y", "fit_power", 1e-11},
        TFitCase{"Exponential", Two(&TCurveFit::CalcExponentialFit), rmExpo, "x", "y", "fit_expo",
                 1e-11},
        TFitCase{"Hoerl", Three(&TCurveFit::CalcHoerlFit), rmHoerl, "x", "y", "fit_hoerl", 1e-9},
        TFitCase{"Circle",
                 [](TCurveFit &f) {
                   // Written out by hand because the last output is the centre y and not a
                   // quality. This is why the test treats rmCircle separately instead of reading
                   // out.back().
                   double r, dx, dy;
                   f.CalcCircleFit(r, dx, dy);
                   return TDoubleArray{r, dx, dy};
                 },
                 rmCircle, "cx", "cy", "circle", 1e-11}),
    [](const auto &info) { return std::string(info.param.Name); });

// Twelve points on a circle of radius 10 around map coordinates in metres give the circle as
// well as around (3, 4); points near 1e-160 and 1e150 its scaled form.
TEST(CurveFitCircle, FarFromTheOriginAndAtAnyScale) {
  // Centre and scale of each circle. With scale 1e-160 the squared coordinates fall to about
  // 1e-318, below the normal range of a double, and with 1e150 their fourth powers overflow. A fit
  // that forms such products from the raw values loses the circle.
  const struct {
    double X, Y, Scale;
  } cases[] = {{3, 4, 1}, {432000, 5312000, 1}, {3, 4, 1e-160}, {3, 4, 1e150}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << " " << c.Y << " " << c.Scale);
    TCurveFit f;
    f.Init();
    for (int i = 0; i < 12; ++i) {
      // Steps of 30 degrees: acos(-1) is pi, so i = 3 gives pi / 2 and the point (X, Y + 10)
      // before scaling.
      const double a = i * std::acos(-1.0) / 6;
      f.EnterStatValue((c.X + 10 * std::cos(a)) * c.Scale, (c.Y + 10 * std::sin(a)) * c.Scale);
    }
    double r, dx, dy;
    f.CalcCircleFit(r, dx, dy);
    // Dividing by the scale brings the results back to the unscaled circle, so one set of absolute
    // tolerances serves all four cases. At 5312000 neighbouring doubles are about 9.3e-10 apart,
    // so 1e-8 leaves roughly ten steps of rounding.
    EXPECT_NEAR(dx / c.Scale, c.X, 1e-8);
    EXPECT_NEAR(dy / c.Scale, c.Y, 1e-8);
    EXPECT_NEAR(r / c.Scale, 10, 1e-9);
  }
}

// Hoerl's fit of twelve pairs moved away from the origin in x, or scaled in y (whose logarithms
// then share a large offset), against gen_hoerl_far.py.
TEST(CurveFitHoerl, FarFromTheOriginAndAtAnyScale) {
  // Want holds the three coefficients and the quality in call order. The model is k0 * k1^x *
  // x^k2, so a factor on y changes k0 alone: 6.43e150 / 2^500 is about 1.96, the k0 of the
  // unscaled pairs.
  const struct {
    double Offset, Scale, Want[4];
  } cases[] = {
      {30, 1.0, {3.7464918263505749e-17, 0.72436190857455418, 14.145972742256957,
                 0.72790402270989374}},
      {100, 1.0, {6.3560459265186707e-192, 0.35146767333931267, 118.44110357761018,
                  0.7256680428066663}},
      {0, std::ldexp(1.0, 500), {6.4262087758973193e+150, 1.0042805613156229,
                                 0.31719091390926285, 0.75740263503787841}},
  };
  const double y[] = {1.8, 3.1, 2.4, 3.6, 2.9, 3.9, 3.2, 4.4, 3.5, 4.9, 4.1, 4.8};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Offset << " " << c.Scale);
    TCurveFit f;
    f.Init();
    // x runs from Offset + 1 to Offset + 12, for example 31 to 42. Far from the origin x and its
    // logarithm are almost linearly related over such a range, which makes k1 and k2 hard to
    // separate.
    for (int i = 0; i < 12; ++i) f.EnterStatValue(i + 1 + c.Offset, y[i] * c.Scale);
    double k[4];
    f.CalcHoerlFit(k[0], k[1], k[2], k[3]);
    // The tolerance is relative to the wanted value, since k[0] spans 6e-192 to 6e150. RelErr
    // would not do here: it divides by at least 1 and would accept 0 for the tiny coefficients.
    // The wanted values must be positive for the bound to make sense.
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(k[j], c.Want[j], 1e-12 * c.Want[j]) << j;
    EXPECT_NEAR(k[3], c.Want[3], 1e-14);
  }
}

// The pairs lie on y = 2x + 1, so slope, intercept and quality are known without a fixture.
TEST(CurveFitLine, ExactLineAndItsStoredModel) {
  TCurveFit f;
  EnterPairs(f, {0, 1, 2}, {1, 3, 5});
  double k, d, q;
  f.CalcLinFit(k, d, q);
  EXPECT_DOUBLE_EQ(k, 2);
  EXPECT_DOUBLE_EQ(d, 1);
  EXPECT_DOUBLE_EQ(q, 1);
  EXPECT_DOUBLE_EQ(f.FitQual(), 1);
  // The stored order is by rising power, intercept first and slope second, the reverse of the
  // output order of CalcLinFit.
  EXPECT_DOUBLE_EQ(f.ModelPar(1, 0), 1);
  EXPECT_DOUBLE_EQ(f.ModelPar(1, 1), 2);
  EXPECT_EQ(f.ModelPar(2, 0), -1);
  // Reads outside the stored parameters give a fixed value instead of failing: 0 for an index
  // beyond list 1, and -1 for a bad index in list 2 or for a list that does not exist.
  EXPECT_EQ(f.ModelPar(3, 0), -1);
  EXPECT_EQ(f.ModelPar(1, 11), 0);
  EXPECT_EQ(f.ModelPar(2, -1), -1);
  EXPECT_DOUBLE_EQ(f.Evaluate(10), 21);
  // The new pair lies on the fitted line (2 * 3 + 1 = 7), yet entering it still drops the model.
  // What counts is that the data changed, not whether the fit would come out differently.
  f.EnterStatValue(3, 7);
  EXPECT_EQ(f.RegModel(), rmNone);
  EXPECT_EQ(f.FitQual(), 0);
  EXPECT_EQ(f.ModelPar(1, 1), 0);
}

TEST(CurveFitLine, ModelNamesForScripts) {
  // The table is indexed by the enumerator, so its entries must keep the order of TRegModel. A
  // model inserted without its name would shift the entries after it, and the later checks would
  // notice. EXPECT_STREQ compares the text, not the pointers.
  EXPECT_STREQ(RegModelNames[rmNone], "rmNone");
  EXPECT_STREQ(RegModelNames[rmHoerl], "rmHoerl");
  EXPECT_STREQ(RegModelNames[rmCenteredPoly], "rmCenteredPoly");
}

// With constant y the total variation is 0, and a quality formed as a ratio to it would be 0 / 0.
// The expected answer is 1, since the fitted curve meets the pairs.
TEST(CurveFitLine, ConstantYFitsPerfectly) {
  TCurveFit f;
  EnterPairs(f, {1, 2, 3}, {4, 4, 4});
  double k, d, q;
  f.CalcLinFit(k, d, q);
  EXPECT_EQ(k, 0);
  EXPECT_DOUBLE_EQ(d, 4);
  EXPECT_EQ(q, 1);
  double k0, k1, k2;
  // In Hoerl's model a constant 4 means k0 = 4, k1 = 1 and k2 = 0, as 4 * 1^x * x^0 = 4. The
  // logarithms of y are constant too, so this fit meets the same zero variation.
  f.CalcHoerlFit(k0, k1, k2, q);
  EXPECT_DOUBLE_EQ(k0, 4);
  EXPECT_NEAR(k1, 1, 1e-12);
  EXPECT_NEAR(k2, 0, 1e-12);
  EXPECT_EQ(q, 1);
}

// Pairs that a fit must refuse, together with the exact text of the exception.
struct TRefusalCase {
  const char *Name;
  TDoubleArray X, Y;
  TFitCall Call;
  const char *Message;
  // "cannot fit function" leaves the model that was stored before.
  bool KeepsModel;
};

class CurveFitRefusal : public testing::TestWithParam<TRefusalCase> {};

// Fits a line to harmless pairs, clears the object, enters the pairs of the case and expects the
// call to throw. The model is checked afterwards, so a fit that stores its result before refusing
// is caught as well.
TEST_P(CurveFitRefusal, RaisesItsMessage) {
  const TRefusalCase &c = GetParam();
  TCurveFit f;
  EnterPairs(f, {1, 2, 3}, {2, 3, 5});
  double k, d, q;
  f.CalcLinFit(k, d, q);
  // Init has to remove the first three pairs. Otherwise LinOnePair would run on four pairs and
  // would not be refused for their number.
  f.Init();
  EnterPairs(f, c.X, c.Y);
  // Entering pairs has dropped the earlier model, so one is stored again for the cases that must
  // keep it. The line itself has to be possible on the pairs of such a case, because an exception
  // here is outside the try block.
  if (c.KeepsModel) f.CalcLinFit(k, d, q);
  try {
    c.Call(f);
    // ADD_FAILURE does not end the test, so the check of the stored model still runs. An exception
    // of another type is not caught here and is reported by the test framework.
    ADD_FAILURE() << "no exception";
  } catch (const EQKTMath2Error &e) {
    EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
  }
  EXPECT_EQ(f.RegModel(), c.KeepsModel ? rmLinear : rmNone);
}

// Pairs without a zero or negative value. A case that takes one of the two from here can be
// refused only because of the coordinate it supplies itself.
const TDoubleArray kX3 = {1, 2, 3}, kY3 = {2, 3, 5};

// LinVertical uses 0.1 because its sum is rounded, so the computed mean can differ from 0.1 and
// the spread of x need not come out as exactly 0. The YBeforeX cases have faults in both
// coordinates and fix which is reported: in ReciHyperbolYBeforeX the zero x comes in an earlier
// pair than the zero y, yet the message names y. In ExpoUnderflow the slope is 10 and the factor
// e^-1000, which no double can hold; PowerUnderflow needs a factor of 1e-400.
INSTANTIATE_TEST_SUITE_P(
    Fits, CurveFitRefusal,
    testing::Values(TRefusalCase{"LinOnePair",
                                 {1},
                                 {2},
                                 Two(&TCurveFit::CalcLinFit),
                                 "CalcLinFit: not enough data points",
                                 false},
                    TRefusalCase{"LinVertical",
                                 {0.1, 0.1, 0.1},
                                 {1, 2, 3},
                                 Two(&TCurveFit::CalcLinFit),
                                 "CalcLinFit: slope is infinite",
                                 false},
                    TRefusalCase{"ParabolTwoPairs",
                                 {1, 2},
                                 {1, 2},
                                 Three(&TCurveFit::CalcParabolFit),
                                 "CalcParabolFit: not enough data points",
                                 false},
                    TRefusalCase{"GaussTwoPairs",
                                 {1, 2},
                                 {1, 2},
                                 Three(&TCurveFit::CalcGaussFit),
                                 "CalcGaussFit: not enough data points",
                                 false},
                    TRefusalCase{"GaussZeroY",
                                 kX3,
                                 {1, 0, 2},
                                 Three(&TCurveFit::CalcGaussFit),
                                 "CalcGaussFit: y values must not be negative",
                                 false},
                    TRefusalCase{"ReciLinTwoPairs",
                                 {1, 2},
                                 {1, 2},
                                 Two(&TCurveFit::CalcReciLinFit),
                                 "CalcReciLinFit: not enough data points",
                                 false},
                    TRefusalCase{"ReciLinZeroY",
                                 kX3,
                                 {1, 0, 2},
                                 Two(&TCurveFit::CalcReciLinFit),
                                 "CalcReciLinFit: y values must not be zero",
                                 false},
                    TRefusalCase{"HyperbolZeroX",
                                 {0, 1, 2},
                                 kY3,
                                 Two(&TCurveFit::CalcHyperbolFit),
                                 "CalcHyperbolFit: x values must not be zero",
                                 false},
                    TRefusalCase{"HyperbolOneX",
                                 {2, 2, 2},
                                 kY3,
                                 Two(&TCurveFit::CalcHyperbolFit),
                                 "CalcHyperbolFit: slope is infinite",
                                 false},
                    TRefusalCase{"ReciHyperbolYBeforeX",
                                 {0, 1, 2},
                                 {1, 0, 2},
                                 Two(&TCurveFit::CalcReciHyperbolFit),
                                 "CalcReciHyperbolFit: y values must not be zero",
                                 false},
                    TRefusalCase{"ReciHyperbolZeroX",
                                 {0, 1, 2},
                                 kY3,
                                 Two(&TCurveFit::CalcReciHyperbolFit),
                                 "CalcReciHyperbolFit: x values must not be zero",
                                 false},
                    TRefusalCase{"LogNegativeX",
                                 {-1, 1, 2},
                                 kY3,
                                 Two(&TCurveFit::CalcLogFit),
                                 "CalcLogFit: x values must not be negative or zero",
                                 false},
                    TRefusalCase{"ReciLogNegativeY",
                                 kX3,
                                 {1, -2, 3},
                                 Two(&TCurveFit::CalcReciLogFit),
                                 "CalcReciLogFit: y values must not be negative or zero",
                                 false},
                    TRefusalCase{"ReciLogZeroX",
                                 {0, 1, 2},
                                 kY3,
                                 Two(&TCurveFit::CalcReciLogFit),
                                 "CalcReciLogFit: x values must not be negative or zero",
                                 false},
                    TRefusalCase{"PowerYBeforeX",
                                 {0, 1, 2},
                                 {0, 1, 2},
                                 Two(&TCurveFit::CalcPowerFit),
                                 "CalcPowerFit: y values must not be negative or zero",
                                 false},
                    TRefusalCase{"PowerZeroX",
                                 {0, 1, 2},
                                 kY3,
                                 Two(&TCurveFit::CalcPowerFit),
                                 "CalcPowerFit: x values must not be negative or zero",
                                 false},
                    TRefusalCase{"PowerUnderflow",
                                 {1e200, 1e201, 1e202},
                                 {1, 100, 1e4},
                                 Two(&TCurveFit::CalcPowerFit),
                                 "CalcPowerFit: cannot fit function",
                                 true},
                    TRefusalCase{"ExpoTwoPairs",
                                 {1, 2},
                                 {1, 2},
                                 Two(&TCurveFit::CalcExponentialFit),
                                 "CalcExponentialFit: not enough data points",
                                 false},
                    TRefusalCase{"ExpoNegativeY",
                                 kX3,
                                 {1, -1, 2},
                                 Two(&TCurveFit::CalcExponentialFit),
                                 "CalcExponentialFit: y values must not be negative or zero",
                                 false},
                    TRefusalCase{"ExpoUnderflow",
                                 {100, 101, 102},
                                 {1, std::exp(10.0), std::exp(20.0)},
                                 Two(&TCurveFit::CalcExponentialFit),
                                 "CalcExponentialFit: cannot fit function",
                                 true},
                    TRefusalCase{"HoerlNegativeY",
                                 kX3,
                                 {1, -1, 2},
                                 Three(&TCurveFit::CalcHoerlFit),
                                 "CalcHoerlFit: y values must not be negative or zero",
                                 false},
                    TRefusalCase{"HoerlZeroX",
                                 {0, 1, 2},
                                 kY3,
                                 Three(&TCurveFit::CalcHoerlFit),
                                 "CalcHoerlFit: x values must not be negative or zero",
                                 false},
                    TRefusalCase{"HoerlUnderflow",
                                 {100, 101, 102, 103},
                                 {1, std::exp(10.0), std::exp(20.0), std::exp(30.0)},
                                 Three(&TCurveFit::CalcHoerlFit),
                                 "CalcHoerlFit: cannot fit function",
                                 true},
                    TRefusalCase{"CircleTwoPairs",
                                 {1, 2},
                                 {1, 2},
                                 [](TCurveFit &f) {
                                   double r, x, y;
                                   f.CalcCircleFit(r, x, y);
                                   // Reached only if the fit does not throw, and then ADD_FAILURE
                                   // reports it, so the contents of the array do not matter.
                                   return TDoubleArray{};
                                 },
                                 "CalcCircleFit: not enough data points",
                                 false},
                    TRefusalCase{"CircleOnALine",
                                 {0, 1, 2},
                                 {0, 1, 2},
                                 [](TCurveFit &f) {
                                   // The points (0, 0), (1, 1) and (2, 2) lie on one line. No
                                   // finite circle passes through them, although their number is
                                   // sufficient.
                                   double r, x, y;
                                   f.CalcCircleFit(r, x, y);
                                   return TDoubleArray{};
                                 },
                                 "CalcCircleFit: radius is infinite",
                                 false},
                    TRefusalCase{"PolyOrderTooHigh", kX3, kY3,
                                 [](TCurveFit &f) {
                                   // A polynomial of order 3 has four coefficients, one more than
                                   // the three pairs can determine.
                                   TDoubleArray k;
                                   double q;
                                   bool s;
                                   f.CalcPolyFit(3, k, q, s);
                                   return k;
                                 },
                                 "CalcPolyFit: not enough data points", false},
                    TRefusalCase{"CenteredPolyOrderTooHigh", kX3, kY3,
                                 [](TCurveFit &f) {
                                   TDoubleArray k;
                                   // The shift is read as well as written by the centred fit, so
                                   // unlike q and s it needs a value before the call.
                                   double shift = 0, q;
                                   bool s;
                                   f.CalcCenteredPolyFit(5, k, shift, q, s);
                                   return k;
                                 },
                                 "CalcCenteredPolyFit: not enough data points", false},
                    TRefusalCase{
                        "PolyOrderBeyondStore", TDoubleArray(20, 1.0), TDoubleArray(20, 1.0),
                        [](TCurveFit &f) {
                          // Order 11 would need 12 pairs, and 20 are entered so that their number
                          // cannot be the reason. The equal x values would make the system
                          // singular, but the limit on the order is reported first.
                          TDoubleArray k;
                          double q;
                          bool s;
                          f.CalcPolyFit(11, k, q, s);
                          return k;
                        },
                        "CalcPolyFit: order of polynomial must lie between 0 and 10", false}),
    [](const auto &info) { return std::string(info.param.Name); });

// Coefficients come in rising powers of x, with alpha[i] the p-value of k[i]. Both arrays are also
// stored, as parameter lists 1 and 2.
TEST(CurveFitPoly, CubicAgainstNumpyWithPValues) {
  TCurveFit f;
  EnterRefPairs(f, "x", "y");
  TDoubleArray k, alpha;
  double q;
  // Starts as true so that the check below proves the fit cleared it.
  bool singular = true;
  ASSERT_TRUE(f.CalcPolyFit(3, k, alpha, q, singular));
  EXPECT_FALSE(singular);
  const TDoubleArray ref = CurveFitRef("poly3"), refAlpha = CurveFitRef("poly3_alpha");
  ASSERT_EQ(k.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(RelErr(k[i], ref[i]), 1e-10) << i;
    // An absolute bound suits p-values, which lie between 0 and 1.
    EXPECT_NEAR(alpha[i], refAlpha[i], 1e-9) << i;
    EXPECT_EQ(f.ModelPar(1, i), k[i]);
    EXPECT_EQ(f.ModelPar(2, i), alpha[i]);
  }
  EXPECT_NEAR(q, CurveFitRef("poly3_r2")[0], 1e-12);
  EXPECT_EQ(f.RegModel(), rmPolynomial);
  EXPECT_EQ(f.PolyOrder(), 3);
  EXPECT_EQ(f.CPXShift(), 0);
  // The cubic written out at x = 2 with the powers 1, 2, 4 and 8, which ties the stored order of
  // the coefficients to Evaluate.
  EXPECT_NEAR(f.Evaluate(2), ref[0] + 2 * ref[1] + 4 * ref[2] + 8 * ref[3], 1e-10);
}

// The centred fit uses powers of x - shift, so its lower coefficients differ from those of the
// plain cubic. The test therefore compares curve values, and coefficients only where they must
// agree.
TEST(CurveFitPoly, CentredCubicDescribesTheSameCurve) {
  TCurveFit f;
  EnterRefPairs(f, "x", "y");
  TDoubleArray k, alpha;
  double shift = 0, q;
  bool singular;
  ASSERT_TRUE(f.CalcCenteredPolyFit(3, k, alpha, shift, q, singular));
  // The shift passed in as 0 comes back as the mean of x.
  EXPECT_DOUBLE_EQ(shift, f.MeanX());
  EXPECT_EQ(f.CPXShift(), shift);
  EXPECT_EQ(f.RegModel(), rmCenteredPoly);
  const TDoubleArray ref = CurveFitRef("poly3");
  for (const double x : {0.0, 3.3, 9.0}) {
    // Horner's form of the plain cubic, with x not shifted.
    const double plain = ref[0] + x * (ref[1] + x * (ref[2] + x * ref[3]));
    EXPECT_NEAR(f.Evaluate(x), plain, 1e-10) << x;
  }
  // The leading coefficient and its test do not depend on the shift.
  EXPECT_LT(RelErr(k[3], ref[3]), 1e-9);
  EXPECT_NEAR(alpha[3], CurveFitRef("poly3_alpha")[3], 1e-9);
  EXPECT_NEAR(q, CurveFitRef("poly3_r2")[0], 1e-12);
  // A shift other than 0 is used as given. The coefficients are now those around 5, but Evaluate
  // applies the stored shift and must still return the plain cubic.
  double given = 5;
  ASSERT_TRUE(f.CalcCenteredPolyFit(3, k, given, q, singular));
  EXPECT_EQ(given, 5);
  EXPECT_EQ(f.CPXShift(), 5);
  EXPECT_NEAR(f.Evaluate(3.3), ref[0] + 3.3 * (ref[1] + 3.3 * (ref[2] + 3.3 * ref[3])), 1e-10);
}

// Three pairs and three coefficients leave no residual scatter to test against. The p-values are
// then reported as 0 instead of coming from a division by zero degrees of freedom.
TEST(CurveFitPoly, ExactFitLeavesNoDegreesOfFreedom) {
  TCurveFit f;
  EnterPairs(f, {1, 2, 4}, {3, -1, 8});
  TDoubleArray k, alpha;
  double q;
  bool singular;
  ASSERT_TRUE(f.CalcPolyFit(2, k, alpha, q, singular));
  EXPECT_EQ(alpha, TDoubleArray(3, 0.0));
  EXPECT_NEAR(q, 1, 1e-12);
  for (const double x : {1.0, 2.0, 4.0})
    EXPECT_NEAR(f.Evaluate(x), x == 1 ? 3 : x == 2 ? -1 : 8, 1e-11);
}

// The constant is the mean, (1 + 2 + 2 + 3) / 4 = 2. It explains none of the variation of y, so
// the quality is 0, unlike the constant y of ConstantYFitsPerfectly, where it is 1.
TEST(CurveFitPoly, OrderZeroIsTheMean) {
  TCurveFit f;
  EnterPairs(f, {1, 2, 3, 4}, {1, 2, 2, 3});
  TDoubleArray k;
  double q;
  bool singular;
  ASSERT_TRUE(f.CalcPolyFit(0, k, q, singular));
  ASSERT_EQ(k.size(), 1u);
  EXPECT_DOUBLE_EQ(k[0], 2);
  EXPECT_EQ(q, 0);
}

// With x = 2 throughout, the column of x is twice the column of ones, and slope and intercept
// cannot be told apart. The fit reports this through the flag and does not throw.
TEST(CurveFitPoly, DuplicateColumnsAreNearSingular) {
  TCurveFit f;
  EnterPairs(f, {2, 2, 2, 2}, {1, 2, 3, 4});
  TDoubleArray k;
  double q;
  bool singular = false;
  f.CalcPolyFit(1, k, q, singular);
  EXPECT_TRUE(singular);
  // Whatever split between the two coefficients is chosen, the curve at x = 2 has to be the mean
  // of y, 10 / 4.
  EXPECT_NEAR(f.Evaluate(2), 2.5, 1e-12);
}

}  // namespace
