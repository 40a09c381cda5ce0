// TCurveFit from scripts: values as the object's own calls give them, failures as results.
#include "bindings_helpers.h"

#include "statistics/curvefit.h"

namespace {

// Feeds the same points to a TCurveFit in a script and to one in C++, then compares results and
// var parameters exactly, since both sides should run the same arithmetic. A second script
// provokes failures and reads them as return values.
TEST_F(BindingsTest, CurveFitValuesMatchTheDirectCalls) {
  RunOk(
      "var f: TCurveFit; k, d, q, p, iv, civ: double; i: integer;\n"
      "begin f := TCurveFit.Create(nil);\n"
      " for i := 1 to 12 do f.EnterStatValue(i * 0.7, Sin(i * 0.7) + 0.05 * i);\n"
      " Keep(f.CalcLinFit(k, d, q)); Keep(k); Keep(d); Keep(q);\n"
      " Keep(f.CubicSpline(3.3)); Keep(f.Predict(rmParabolic, 2, 0.9, 0, p, iv, civ));\n"
      " Keep(p); Keep(iv); Keep(civ); f.Free; end.",
      false);
  TCurveFit f;
  for (int i = 1; i <= 12; ++i) f.EnterStatValue(i * 0.7, std::sin(i * 0.7) + 0.05 * i);
  double k = 0, d = 0, q = 0, p = 0, iv = 0, civ = 0;
  f.CalcLinFit(k, d, q);
  const double spline = f.CubicSpline(3.3);
  const int predicted = f.Predict(rmParabolic, 2, 0.9, 0, p, iv, civ);
  EXPECT_EQ(Kept, std::vector<double>({0, k, d, q, spline, double(predicted), p, iv, civ}));
}

TEST_F(BindingsTest, CurveFitFailuresBecomeResults) {
  RunOk(
      "var f: TCurveFit; k, d, q: double;\n"
      "begin f := TCurveFit.Create(nil); k := 5; d := 5; q := 5; f.EnterStatValue(1, 1);\n"
      " Keep(f.CalcLinFit(k, d, q)); Keep(k); Keep(d); Keep(q);\n"
      " Keep(f.CalcRegModel(rmLinear, 0)); Keep(f.CalcRegModel(rmNone, 0));\n"
      " f.EnterStatValue(-1, 2); Keep(f.CalcLogFit(k, d, q)); f.Free; end.");
  // One point is too few for a line: -1, with k, d and q reset from 5 to 0. The linear model also
  // gives -1, rmNone gives -2, and the logarithmic fit gives -1 once the negative value -1 is
  // entered.
  EXPECT_EQ(Kept, std::vector<double>({-1, 0, 0, 0, -1, -2, -1}));
  EXPECT_EQ(Output.Lines().first(), QStringLiteral("CalcLinFit (0.00,0.00,0.00): -1"));
  EXPECT_EQ(Output.Lines().last(), QStringLiteral("Free;"));
}

}  // namespace
