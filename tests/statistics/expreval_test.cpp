// TMathExpression: precedence, value kinds, functions, ranges, variables and error numbers.
#include "statistics/expreval.h"

#include "foundation/random.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>
#include <numbers>

namespace {

// Variables a = 2, b = 3, t = text "2,5", s = text "abc", u = undefined (null), x = 1.5.
void Variables(QObject *, const QString &name, QVariant &value, int) {
  static const QMap<QString, QVariant> vars = {{QStringLiteral("a"), 2.0},
                                               {QStringLiteral("b"), 3.0},
                                               {QStringLiteral("x"), 1.5},
                                               {QStringLiteral("t"), QStringLiteral("2,5")},
                                               {QStringLiteral("s"), QStringLiteral("abc")},
                                               {QStringLiteral("n"), qlonglong(7)}};
  // A name missing from the map, such as "u", gives an invalid QVariant, so the 101 case for "u+1"
  // needs no entry of its own.
  value = vars.value(name);
}

struct TValueCase {
  const char *text;
  QVariant want;  // its type is checked too
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of TValueCase. It makes a failing case show its expression instead of the raw bytes of the
// struct.
void PrintTo(const TValueCase &c, std::ostream *os) {
  *os << c.text;
}

class MathExpressionValue : public testing::TestWithParam<TValueCase> {};

TEST_P(MathExpressionValue, Evaluates) {
  TMathExpression mex;
  mex.OnVarRequest = Variables;
  mex.SetExpression(QString::fromUtf8(GetParam().text));
  const QVariant got = mex.Evaluate();
  const QVariant &want = GetParam().want;
  // In Qt 6 the == of QVariant promotes numbers of different types, so 2.0 and an integer 2
  // compare equal. This separate check is what tells R(2) from I(2) in the table.
  EXPECT_EQ(got.typeId(), want.typeId()) << got.typeName();
  // The tolerance is absolute near 0 and grows with the expected value: for 14 it is 1.5e-13. A
  // purely relative bound would leave no room at all where 0 is expected.
  if (want.typeId() == QMetaType::Double)
    EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-14 * (1 + std::fabs(want.toDouble())));
  else
    EXPECT_EQ(got, want);
}

const QVariant R(double v) {
  return QVariant(v);
}
// Integer results are expected as qlonglong; a plain QVariant(2) would hold an int and fail the
// type check.
const QVariant I(qlonglong v) {
  return QVariant(v);
}
const QVariant B(bool v) {
  return QVariant(v);
}

// True counts as -1 and comparisons bind tighter than "+", so "1+3>2" is 1 + (3>2) = 0 and
// "(2>1)*5" is -5. Powers group from the left: "2^3^2" is 8^2 = 64. Halves round to the even
// number, and "#" rounds its operands first: "7.6#2.5" is 8 # 2 = 0. Number literals are doubles,
// so "n*2" is a double while "n*n-n" stays an integer. The text "2,5" counts as 2.5 and "abc" as 0
// in arithmetic, yet a leading plus leaves the text as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, MathExpressionValue,
    testing::Values(
        TValueCase{"2+3*4", R(14)}, TValueCase{"2^3^2", R(64)}, TValueCase{"-2^2", R(-4)},
        TValueCase{"2*-3", R(-6)}, TValueCase{"1+3>2", R(0)}, TValueCase{"1+2>2", R(1)},
        TValueCase{"(2>1)*5", R(-5)}, TValueCase{"1<min(2,3)", B(true)},
        TValueCase{"2^(max(1,2))", R(4)}, TValueCase{"2^(sin(0))", I(1)},
        TValueCase{"sum(max(1,2),3)", R(3)}, TValueCase{"max(1+2,3+4)", R(7)},
        TValueCase{"max(1,(-2))", R(1)}, TValueCase{"min(4,0-2,9)", R(-2)},
        TValueCase{"pi", R(std::numbers::pi)}, TValueCase{"pi()", R(std::numbers::pi)},
        TValueCase{"sign(0)", R(1)}, TValueCase{"sign(-3)*2", R(-2)},
        TValueCase{"round(2.5)", I(2)}, TValueCase{"round(3.5)", I(4)}, TValueCase{"-7#3", I(-1)},
        TValueCase{"7.6#2.5", I(0)}, TValueCase{"0^(-1)", I(0)}, TValueCase{"(-2)^3", R(-8)},
        TValueCase{"(-2)^2", R(4)}, TValueCase{"0^0", I(1)}, TValueCase{"(1<2) and (3<4)", B(true)},
        TValueCase{"a>1 and b<2", B(true)},  // (a > (1 and b)) < 2: "and" binds tightest
        TValueCase{"(a>1) and (b<2)", B(false)}, TValueCase{"true xor false", B(true)},
        TValueCase{"6 and 3", I(2)}, TValueCase{"6 or 3", I(7)}, TValueCase{"not true", B(false)},
        TValueCase{"not 0", I(-1)}, TValueCase{"1 or 0 = 0", B(false)},
        TValueCase{"sum(1:3)", R(6)}, TValueCase{"mean(2,4,9)", R(5)},
        TValueCase{"var(1,2,3,4)", R(5.0 / 3)},
        TValueCase{"var(1e12+1,1e12+2,1e12+3,1e12+4)", R(5.0 / 3)}, TValueCase{"sqr(3)", R(9)},
        TValueCase{"sqrt(16)", R(4)}, TValueCase{"abs(-2.5)", R(2.5)},
        TValueCase{"frac(-2.75)", R(-0.75)}, TValueCase{"int(-2.75)", R(-2)},
        TValueCase{"exp(ln(5))", R(5)}, TValueCase{"lg(1000)", R(3)},
        TValueCase{"arcsin(1)", R(std::numbers::pi / 2)}, TValueCase{"arccos(1)", R(0)},
        TValueCase{"arctan(1)*4", R(std::numbers::pi)}, TValueCase{"tan(0)", R(0)},
        TValueCase{"cos(0)", R(1)}, TValueCase{"SIN(0)", R(0)}, TValueCase{"ndint(0)", R(0.5)},
        TValueCase{"ndquant(0.5)", R(0)},
        TValueCase{"nddens(0)", R(1 / std::sqrt(2 * std::numbers::pi))},
        TValueCase{"1.5e2/3", R(50)}, TValueCase{".5+a", R(2.5)}, TValueCase{"a*b-x", R(4.5)},
        TValueCase{"t*2", R(5)}, TValueCase{"s+1", R(1)}, TValueCase{"+s", QVariant("abc")},
        TValueCase{"n*2", R(14)}, TValueCase{"n*n-n", I(42)}, TValueCase{"n/2", R(3.5)},
        TValueCase{"rand(0)", R(0)}, TValueCase{"  3 ", R(3)}, TValueCase{"-(-2)", R(2)}));

struct TErrorCase {
  const char *text;
  int error;
};

void PrintTo(const TErrorCase &c, std::ostream *os) {
  *os << c.text;
}

class MathExpressionError : public testing::TestWithParam<TErrorCase> {};

TEST_P(MathExpressionError, Raises) {
  TMathExpression mex;
  mex.setObjectName(QStringLiteral("Mex"));
  mex.OnVarRequest = Variables;
  mex.SetExpression(QString::fromUtf8(GetParam().text));
  try {
    mex.Evaluate();
    // Reached when Evaluate returns normally; without it an expression that no longer raises would
    // pass unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const EQKTMathExp &e) {
    EXPECT_EQ(e.HelpContext(), GetParam().error) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Component \"Mex\": ")));
  }
}

// A sign or function directly after "^" needs parentheses: "2^sin(0)" and "0^-1" end in 110, while
// "2^(sin(0))" and "0^(-1)" in the value table evaluate. "var(3)" shares 111 with "1/0" because
// the sample variance divides by n - 1 = 0. A tab is not skipped the way a blank is, so "1\t+2" is
// a syntax error.
INSTANTIATE_TEST_SUITE_P(
    Table, MathExpressionError,
    testing::Values(TErrorCase{"1<max(2,3)", 110}, TErrorCase{"2^max(1,2)", 110},
                    TErrorCase{"2^sin(0)", 110}, TErrorCase{"5#-2", 110}, TErrorCase{"0^-1", 110},
                    TErrorCase{"max(1,-2)", 110}, TErrorCase{"7#0", 112},
                    TErrorCase{"(-8)^(1/3)", 113}, TErrorCase{"(1", 115}, TErrorCase{")(", 121},
                    TErrorCase{"", 116}, TErrorCase{"   ", 116}, TErrorCase{"1 2", 123},
                    TErrorCase{"a:b", 117}, TErrorCase{"1/0", 111}, TErrorCase{"arcsin(2)", 104},
                    TErrorCase{"arccos(-2)", 105}, TErrorCase{"ndquant(1)", 106},
                    TErrorCase{"ndquant(0)", 106}, TErrorCase{"ln(0)", 107},
                    TErrorCase{"lg(-1)", 108}, TErrorCase{"sqrt(-1)", 109}, TErrorCase{"u+1", 101},
                    TErrorCase{"-", 110}, TErrorCase{"sin()", 110}, TErrorCase{"var(3)", 111},
                    TErrorCase{"1+$", 123}, TErrorCase{"1\t+2", 123},
                    TErrorCase{"sum(c1:2500)", 119}));

TEST(MathExpression, ErrorTextsAsWritten) {
  TMathExpression mex;
  mex.setObjectName(QStringLiteral("M"));
  mex.OnVarRequest = Variables;
  const struct {
    const char *text, *message;
  } cases[] = {{"u*2", "undefined variable \"u\""},
               {"(1", "unmatched parantheses"},
               {"", "empty expression"},
               {"1 2", "syntax error"},
               {"(-8)^0.5", "non-integer power of negative number cannot be calculated"},
               {"3#0", "modulo argument must not be zero or negative"},
               {"ndquant(0)", "invalid argument of normal distribution quantile"},
               {")(", "operator stack underflow"}};
  for (const auto &c : cases) {
    // One object serves all the cases, so an expression that raised must leave it able to take and
    // evaluate the next one.
    mex.SetExpression(QString::fromLatin1(c.text));
    try {
      mex.Evaluate();
      ADD_FAILURE() << c.text;
    } catch (const EQKTMathExp &e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Component \"M\": ") + QString::fromLatin1(c.message));
    }
  }
}

TEST(MathExpression, RangesExpandAndVariablesAreRequestedInTextOrder) {
  TMathExpression mex;
  QStringList names;
  QList<int> positions;
  mex.OnVarRequest = [&](QObject *sender, const QString &name, QVariant &value, int pos) {
    EXPECT_EQ(sender, &mex);
    // Before the handler sets it, value already holds the double 0.0, the same zero a variable has
    // when there is no handler.
    EXPECT_EQ(value, QVariant(0.0));
    names << name;
    positions << pos;
    // Each request is answered with its ordinal, which makes the result depend on the order: c1 to
    // c4 become 1 to 4 with sum 10, x3 to x5 become 5 to 7 with mean 6, and the last name becomes
    // 8.
    value = double(names.size());
  };
  mex.SetExpression(QStringLiteral(" sum(c1:4) + mean(x5:3) * Wert_ä° "));
  EXPECT_EQ(mex.Evaluate(), QVariant(10.0 + 6 * 8));
  // After evaluation the expression reads back translated: the outer blanks are gone and the
  // ranges are written out in ascending order, even the one given as x5:3.
  EXPECT_EQ(mex.Expression(), QStringLiteral("sum(c1,c2,c3,c4) + mean(x3,x4,x5) * Wert_ä°"));
  EXPECT_EQ(names, QStringList({"c1", "c2", "c3", "c4", "x3", "x4", "x5", "Wert_ä°"}));
  // Positions count from 1 in the expanded text, not in the text that was set: "sum(" takes 1 to
  // 4, so c1 is at 5 and c2 at 8.
  EXPECT_EQ(positions, QList<int>({5, 8, 11, 14, 25, 28, 31, 37}));
  // The translation is kept; the variables are asked for again at every evaluation.
  names.clear();
  mex.Evaluate();
  EXPECT_EQ(names.size(), 8);
}

TEST(MathExpression, FunctionNamesEndAtTheFirstNonAlphanumericCharacter) {
  TMathExpression mex;
  QStringList names;
  mex.OnVarRequest = [&](QObject *, const QString &name, QVariant &value, int) {
    names << name;
    value = 0.0;
  };
  mex.SetExpression(QStringLiteral("sin_x + sinx + sin2"));
  EXPECT_EQ(mex.Evaluate(), QVariant(0.0));
  EXPECT_EQ(names, QStringList({"_x", "sinx", "sin2"}));  // sin applies to "_x"
}

TEST(MathExpression, WithoutHandlerEveryVariableIsZero) {
  TMathExpression mex;
  mex.SetExpression(QStringLiteral("q+2"));
  EXPECT_EQ(mex.Evaluate(), QVariant(2.0));
}

TEST(MathExpression, BlockedDomainErrorsGiveTheErrorValue) {
  TMathExpression mex;
  mex.SetBlockExceptions(true);
  EXPECT_EQ(mex.ErrorValue(), QVariant(0));
  mex.SetErrorValue(-999.0);
  mex.SetExpression(QStringLiteral("1 + 1/0"));
  // The error value stands in for the failed operation alone and the rest is still calculated: 1 +
  // (-999) = -998, and below -999 * 2 = -1998.
  EXPECT_EQ(mex.Evaluate(), QVariant(-998.0));
  mex.SetExpression(QStringLiteral("sqrt(-4) * 2"));
  EXPECT_EQ(mex.Evaluate(), QVariant(-1998.0));
  mex.SetExpression(QStringLiteral("1 2"));
  EXPECT_THROW(mex.Evaluate(), EQKTMathExp);  // syntax errors raise regardless
  mex.SetExpression(
      QStringLiteral("1 + "));  // trailing operator: a stack error, not a domain error
  EXPECT_THROW(mex.Evaluate(), EQKTMathExp);
}

TEST(MathExpression, ErrorsOccurInScanOrder) {
  TMathExpression mex;
  QStringList names;
  mex.OnVarRequest = [&](QObject *, const QString &name, QVariant &value, int) {
    names << name;
    value = 1.0;
  };
  mex.SetExpression(QStringLiteral("1/0 + later"));
  EXPECT_THROW(mex.Evaluate(), EQKTMathExp);
  EXPECT_TRUE(names.isEmpty());  // "/" is applied when "+" arrives, before "later" is read
  // "first" has already been requested when ")" finds no open parenthesis, so exactly one name is
  // recorded.
  mex.SetExpression(QStringLiteral("first )( + 1"));
  EXPECT_THROW(mex.Evaluate(), EQKTMathExp);
  EXPECT_EQ(names, QStringList{"first"});
}

TEST(MathExpression, GaussAndRandDrawFromTheProgramGenerator) {
  TMathExpression mex;
  mex.SetExpression(QStringLiteral("rand(10)"));
  SetRandSeed(42);
  const double first = mex.Evaluate().toDouble();
  // Setting the same seed again must repeat the draw, which ties rand to the generator that
  // SetRandSeed controls.
  SetRandSeed(42);
  EXPECT_EQ(mex.Evaluate().toDouble(), first);
  // rand(10) covers a width of 10 centred on 0, with -5 excluded and 5 included.
  EXPECT_GT(first, -5);
  EXPECT_LE(first, 5);
  mex.SetExpression(QStringLiteral("gauss*0"));
  EXPECT_EQ(mex.Evaluate().toDouble(), 0);
}

TEST(MathExpression, StackLimits) {
  TMathExpression mex;
  QString deep = QString(2001, u'(') + u'1' + QString(2001, u')');
  mex.SetExpression(deep);
  try {
    mex.Evaluate();
    ADD_FAILURE();
  } catch (const EQKTMathExp &e) {
    EXPECT_EQ(e.HelpContext(), 120);
  }
  QString many = QStringLiteral("sum(0");
  // With the leading 0 this makes 2002 operands, which are refused with 118, a different number
  // from the 120 for nested parentheses. The 1501 operands further down must still fit.
  for (int i = 0; i < 2001; ++i) many += QStringLiteral(",1");
  mex.SetExpression(many + u')');
  try {
    mex.Evaluate();
    ADD_FAILURE();
  } catch (const EQKTMathExp &e) {
    EXPECT_EQ(e.HelpContext(), 118);
  }
  QString fine = QStringLiteral("sum(0");
  for (int i = 0; i < 1500; ++i) fine += QStringLiteral(",1");
  mex.SetExpression(fine + u')');
  EXPECT_EQ(mex.Evaluate(), QVariant(1500.0));
}

}  // namespace
