// TMexColumns against TMathExpression::Evaluate: the same bits in every row it keeps, and every
// row where Evaluate raises or gives another kind than a real left to Evaluate.
#include "statistics/expreval_columns.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Every pair of these, a in the outer loop: zeros of both signs, the domain edges of the
// functions, huge, tiny, subnormal and not-finite values.
const double Edges[] = {0,   -0.0,  1,       -1,     0.5, -2.5, 3,   2,   0.999999,
                        1.5, 1e308, -1e-310, 1e-300, -40, 710,  NaN, Inf, -Inf};

struct TRows {
  std::vector<double> A, B;
  TRows() {
    for (double a : Edges)
      for (double b : Edges) A.push_back(a), B.push_back(b);
  }
  int Count() const { return static_cast<int>(A.size()); }
};

class ColumnEvaluation : public testing::TestWithParam<const char *> {};

TEST_P(ColumnEvaluation, GivesTheBitsOfEachRowOrLeavesTheRowToEvaluate) {
  const TRows rows;
  TMathExpression exp;
  exp.SetExpression(QString::fromUtf8(GetParam()));
  TMexColumns columns(exp);
  ASSERT_TRUE(columns.Supported());
  std::vector<const double *> inputs;
  for (const TMexVariable &v : columns.Variables())
    inputs.push_back(v.Name == u"a" ? rows.A.data() : rows.B.data());
  std::vector<double> out(rows.A.size());
  std::vector<uint8_t> flagged(rows.A.size());
  // A short run first, so that the longer one needs larger work stacks.
  columns.Run(inputs.data(), 5, out.data(), flagged.data());
  columns.Run(inputs.data(), rows.Count(), out.data(), flagged.data());
  int row = 0, kept = 0;
  exp.OnVarRequest = [&](QObject *, const QString &Name, QVariant &Value, int) {
    Value = Name == u"a" ? rows.A[row] : rows.B[row];
  };
  for (; row < rows.Count(); ++row) {
    SCOPED_TRACE(testing::Message() << "a = " << rows.A[row] << ", b = " << rows.B[row]);
    QVariant want;
    try {
      want = exp.Evaluate();
    } catch (const EQKTMathExp &) {
      EXPECT_TRUE(flagged[row]) << "Evaluate raises";
      continue;
    }
    if (want.typeId() != QMetaType::Double) {
      EXPECT_TRUE(flagged[row]) << "Evaluate gives " << want.typeName();
      continue;
    }
    if (flagged[row]) continue;
    ++kept;
    EXPECT_EQ(std::bit_cast<uint64_t>(out[row]), std::bit_cast<uint64_t>(want.toDouble()))
        << out[row] << " against " << want.toDouble();
  }
  EXPECT_GT(kept, 0);
}

INSTANTIATE_TEST_SUITE_P(Expressions, ColumnEvaluation,
                         testing::Values("a+b*2", "a-b/b", "-a*b", "+a-(-b)", "ln(a)+2*b",
                                         "lg(a)*3", "exp(a)-sqrt(b)", "a^b", "a^2",
                                         "sin(a)*cos(b)+tan(a)", "arcsin(a)+arccos(b)+arctan(a)",
                                         "abs(a)+sqr(b)", "ndint(a)+nddens(b)", "ndquant(a)",
                                         "frac(a)+int(b)", "sum(a,b,1)", "mean(a,b)", "var(a,b,a)",
                                         "var(a+1e12,b+1e12,a+1e12)", "max(a,b,0)", "min(b,a)",
                                         "pi*a", "pi()-2.5e-1*b", "sum(1:3)*a", "a/(b-b)"));

class ColumnEvaluationRefused : public testing::TestWithParam<const char *> {};

// Values of other kinds than reals, random draws and translation errors stay with Evaluate.
TEST_P(ColumnEvaluationRefused, IsNotSupported) {
  TMathExpression exp;
  exp.SetExpression(QString::fromUtf8(GetParam()));
  EXPECT_FALSE(TMexColumns(exp).Supported());
}

INSTANTIATE_TEST_SUITE_P(Expressions, ColumnEvaluationRefused,
                         testing::Values("round(a)", "sign(a)*b", "a>b", "a#b", "not a", "a and b",
                                         "true", "gauss", "rand(a)", "var(a)", "a +* 2", "(a", ""));

}  // namespace
