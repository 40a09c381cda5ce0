// The regression equation script.
#include "exploration/univregscript.h"

#include "foundation/formatting.h"
#include "foundation/stringutils.h"

#include <QFileInfo>

#include <array>

namespace {

// Writes a fitted regression out as a Pascal-style script that computes the model for the rows of
// a data table. RegressionScript gets the description from ScriptFuncDesc and the expression from
// ScriptFormula, then puts both and the x column into the lines of this template. The expression
// reads x through XVAR, so the code itself takes the column number from one place, the const
// section.
const std::array<const char *, 29> Template = {
    "program RegFunc;",
    "",
    "(*************************************************************************",
    " This script has been generated automatically by the univariate regression tool of Varelo.",
    "  #AUTHOR  N.N.",
    "  #VERSION 1.0",
    "  #PUBLISH private",
    "  #CAPTION Univariate Regression: $FUNCDESC$",
    "  #MINVRLOVERSION 3.94",
    "  #READONLY FALSE",
    " *************************************************************************)",
    "",
    "const",
    "  XVAR = $XIDX$;",
    "",
    "var",
    "  i, tg       : integer;",
    "  SelVars     : TIntArray;",
    "",
    "begin",
    "FuncMon (false);",
    "if SelectVariables (DStore, false, [], 'Select the target variable', Selvars) = 0 then",
    "  begin",
    "  tg := SelVars[0];",
    "  for i:=1 to DStore.NrOfRows do",
    "    DStore.Elem[tg,i] := $REGFUNC$;",
    "  DStore.ColName[tg] := '***Y***';",
    "  end;",
    "end."};

const QString X = QStringLiteral("DStore.Elem[XVAR,i]");

QString W(double v) {
  return strff(v, 14, -2);
}

// The formulas set this text straight after the preceding term with no operator between, so the
// number has to bring its own plus or minus.
QString S(double v) {
  return FormatFloatWDSigned(v, 14, -2);
}

// Sums PolyK[j] * x^j, with x replaced by x minus PolyXShift for the shifted type. PolyK[1] is
// read whatever the order is.
QString PolynomialFormula(const TUnivRegFit &Fit) {
  const bool shifted = Fit.RegType == rtShiftedPoly;
  const QString base =
      shifted ? QStringLiteral("(") + X + S(-Fit.PolyXShift) + QLatin1Char(')') : X;
  QString f = W(Fit.PolyK[0]) + S(Fit.PolyK[1]) + QLatin1Char('*') + base;
  // As an argument of power the difference needs no parentheses; in the linear term, where it is
  // multiplied, it does.
  const QString inner = shifted ? X + S(-Fit.PolyXShift) : X;
  for (int j = 2; j <= Fit.PolyOrder; ++j)
    f += S(Fit.PolyK[size_t(j)]) + QStringLiteral("*power(") + inner + QLatin1Char(',') +
         QString::number(j) + QLatin1Char(')');
  return f;
}

}  // namespace

QString ScriptFuncDesc(const TUnivRegFit &Fit, int XCol) {
  // Indexed by the number of RegType, so the order must follow the enum. A null entry is no usable
  // text: its type has to be answered by a case of the switch.
  static const char *const descriptions[] = {"straight line",
                                             "2nd order polynomial",
                                             "log function",
                                             "hyperbolic function",
                                             "reciprocal function",
                                             nullptr,
                                             nullptr,
                                             "exponential function",
                                             "Gaussian bell curve",
                                             "Hoerl function",
                                             "natural spline",
                                             "smoothed spline",
                                             "Theil-Sen line"};
  const QString column = QStringLiteral(", x = column ") + QString::number(XCol);
  switch (Fit.RegType) {
    case rtPolynom:
      return QString::number(Fit.PolyOrder) + QStringLiteral("th order polynomial") + column;
    case rtShiftedPoly:
      return QString::number(Fit.PolyOrder) + QStringLiteral("th order shifted polynomial") +
             column;
    default:
      return QLatin1String(descriptions[Fit.RegType]) + column;
  }
}

QString ScriptFormula(const TUnivRegFit &Fit) {
  const QString times = QStringLiteral("*") + X;
  switch (Fit.RegType) {
    case rtLinear:
      return W(Fit.k0) + S(Fit.k1) + times;
    case rtParabol:
      return W(Fit.k0) + S(Fit.k1) + times + S(Fit.k2) + QStringLiteral("*sqr(") + X +
             QLatin1Char(')');
    case rtLog:
      return W(Fit.k0) + S(Fit.k1) + QStringLiteral("*ln(") + X + QLatin1Char(')');
    case rtHyperbol:
      return W(Fit.k0) + S(Fit.k1) + QStringLiteral("/") + X;
    case rtRecip:
      return QStringLiteral("1/(") + W(Fit.k0) + S(Fit.k1) + times + QLatin1Char(')');
    case rtPolynom:
    case rtShiftedPoly:
      return PolynomialFormula(Fit);
    case rtExponential:
      return W(Fit.k0) + QStringLiteral("* exp(") + S(Fit.k1) + times + QLatin1Char(')');
    case rtGauss:
      return W(Fit.k0) + QStringLiteral("* exp(-sqr(") + X + S(-Fit.k1) + QStringLiteral(")/") +
             W(Fit.k2) + QLatin1Char(')');
    case rtHoerl:
      // Equals k0 * k1^x * x^k2 with both powers written through exp and ln, so k1 and x must be
      // positive. For k0 = 2, k1 = 3, k2 = 1 and x = 2 that is 2 * 9 * 2 = 36.
      return W(Fit.k0) + QStringLiteral("* exp(") + X + QStringLiteral("*ln(") + W(Fit.k1) +
             QStringLiteral("))*exp(") + W(Fit.k2) + QStringLiteral("*ln(") + X +
             QStringLiteral("))");
    case rtNaturalSpline:
    case rtSmoothedSpline:
      // The template assigns the formula to a cell, so some expression must stand here to complete
      // the statement.
      return QStringLiteral("0");
    case rtTheilSen:
      return W(Fit.SenIcept) + S(Fit.SenSlope) + times;
  }
  return {};
}

QStringList RegressionScript(const TUnivRegFit &Fit, int XCol) {
  const QString desc = ScriptFuncDesc(Fit, XCol), formula = ScriptFormula(Fit);
  QStringList lines;
  for (const char *line : Template) {
    // The replacements run one after another on the same line; description and formula contain no
    // dollar sign, so they cannot form a marker for a later step.
    QString s = ReplaceAllSubstr(QLatin1String(line), QStringLiteral("$FUNCDESC$"), desc, false);
    s = ReplaceAllSubstr(s, QStringLiteral("$XIDX$"), QString::number(XCol), false);
    lines << ReplaceAllSubstr(s, QStringLiteral("$REGFUNC$"), formula, false);
  }
  return lines;
}

// Only the part after the last dot is cut: data/run.2.txt becomes run.2.iscr.
QString EquationScriptName(const QString &Chosen) {
  return QFileInfo(Chosen).completeBaseName() + QStringLiteral(".iscr");
}
