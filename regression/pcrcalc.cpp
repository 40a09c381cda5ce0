// Principal component regression.
#include "regression/pcrcalc.h"

#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/stringutils.h"
#include "matrix/matrix.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefit.h"
#include "statistics/svd.h"

#include <algorithm>
#include <cmath>

namespace {

// Regresses a target on the first k component scores and writes the outcome as text. CalcPCR
// builds the design matrix and solves it, lets Statistics derive the estimates and the residual
// deviation s, uses s for the t values, and last converts the score coefficients into coefficients
// of the analysed variables. A refit with another k needs only the same TPCRInput. In every
// coefficient array the k slopes come first and the intercept sits at index k. NoF, stored as F
// when the fit is practically perfect, makes PCRReport print tildes instead of a number.
constexpr double NoF = 99999999.0;

// The estimates, residual ranges and fit statistics of R's coefficients.
void Statistics(const TPCRInput &In, TPCRResult &R) {
  const int n = R.n, k = R.k;
  R.Est.assign(size_t(n), 0.0);
  TCurveFit stats;
  for (int r = 1; r <= n; ++r) {
    double e = R.vecX[size_t(k)];
    for (int c = 1; c <= k; ++c) e += R.vecX[size_t(c - 1)] * In.Scores->Elem(c, r);
    const double y = In.Y[size_t(r - 1)];
    R.Est[size_t(r - 1)] = e;
    R.SMin = std::min(R.SMin, e);
    R.SMax = std::max(R.SMax, e);
    R.TargMin = std::min(R.TargMin, y);
    R.TargMax = std::max(R.TargMax, y);
    // Residuals are calculated minus target, so a positive one means the model is too high: target
    // 5 and estimate 5.2 give 0.2. The report's last column uses the same sign.
    R.DeltMin = std::min(R.DeltMin, e - y);
    R.DeltMax = std::max(R.DeltMax, e - y);
    R.SminQ += (e - y) * (e - y);
    stats.EnterStatValue(y, e);
  }
  // A constant target or estimate would leave a range of zero width; 3 becomes 2.9 to 3.1. This
  // comes after the loop, so the sums and statistics keep the real values.
  if (R.TargMin == R.TargMax) {
    R.TargMin -= 0.1;
    R.TargMax += 0.1;
  }
  if (R.SMin == R.SMax) {
    R.SMin -= 0.1;
    R.SMax += 0.1;
  }
  int num = 0;
  stats.CalcStatistics(num, R.MeanTarg, R.MeanAct, R.StdDTarg, R.StdDAct, R.MeanDiff, R.StdDevDiff,
                       R.RXY);
  const double r2 = R.RXY * R.RXY;
  // With n = 20, k = 2 and r2 = 0.8 this is 0.8 / 0.2 * 17 / 2 = 34. Close to r2 = 1 the quotient
  // would divide by almost nothing, hence the substitute.
  R.FStatistic = std::fabs(1.0 - r2) < 1e-8 ? NoF : r2 / (1.0 - r2) * (n - k - 1) / k;
  // The divisor is the residual degrees of freedom, so there must be more rows than the k + 1
  // coefficients.
  R.s = std::sqrt(R.SminQ / (n - k - 1));
}

}  // namespace

int PCRProposedComponents(const TDoubleArray &Eigenvalues) {
  int k = 0;
  while (k < int(Eigenvalues.size()) && Eigenvalues[size_t(k)] > 1) ++k;
  // An eigenvalue of exactly 1 is not counted, and 2.5, 1.2, 0.9, 1.1 give 2. The result can be 0,
  // which CalcPCR raises to 1.
  return k;
}

int PCRProgressTotal(int m) {
  const double v = m;
  const double total = 503.28373 * v - 23527 + 4.59282 * v * v + 0.00442 * v * v * v;
  // Small problems fall below the floor because the polynomial starts negative: m = 20 gives 1000,
  // m = 50 gives 13672.
  return std::max(1000, int(std::lround(total)));
}

TPCRResult CalcPCR(const TPCRInput &In, int k) {
  TPCRResult R;
  // Sets the local k and the stored one together, as all later indexing depends on both. There is
  // no upper limit here: the caller must keep k within the components that Scores holds.
  R.k = k = std::max(k, 1);
  R.n = In.Scores->NrOfRows();
  const int n = R.n;
  // Every cell starts at 1 and the loop overwrites only the first k columns. The last one stays
  // constant and becomes the intercept, which is why vecX ends with it.
  TDouble2DArray design(size_t(k + 1), TDoubleArray(size_t(n), 1.0));
  for (int c = 1; c <= k; ++c)
    for (int r = 1; r <= n; ++r) design[size_t(c - 1)][size_t(r - 1)] = In.Scores->Elem(c, r);
  bool nearSingular = false;
  // On failure the result goes back with Valid still false and only k and n set for use; no
  // statistics are derived from the coefficients.
  if (!MultiLinReg(design, In.Y, R.vecX, &R.VecdX, nearSingular)) return R;
  Statistics(In, R);
  const int df = n - k - 1;
  for (int i = 0; i <= k; ++i) {
    const double d = R.VecdX[size_t(i)];
    // VecdX holds factors that become standard errors only when multiplied by s, so Statistics
    // must have run before. Coefficient 1.5, s = 0.5 and factor 0.6 give t = 5. A zero s or factor
    // gives t = 0 rather than a division by zero.
    const double t = R.s != 0 && d != 0 ? R.vecX[size_t(i)] / (R.s * d) : 0.0;
    R.t.push_back(t);
    // Doubling the upper tail of |t| makes the test two-sided.
    R.p.push_back(2 * tDistriUpperTail(std::fabs(t), df));
  }
  const size_t vars = In.Loadings.empty() ? 0 : In.Loadings[0].size();
  // Each variable gets the sum of slope times loading over the components used: slopes 2 and -1
  // with loadings 0.6 and 0.8 give 1.2 - 0.8 = 0.4. The intercept takes no part.
  R.Beta.assign(vars, 0.0);
  for (size_t j = 0; j < vars; ++j)
    for (int i = 0; i < k && i < int(In.Loadings.size()); ++i)
      R.Beta[j] += R.vecX[size_t(i)] * In.Loadings[size_t(i)][j];
  R.Valid = true;
  return R;
}

const QStringList &PCRReportKeys() {
  // Every key that PCRReport looks up has to be listed here, or its raw name would appear in the
  // text. MSG_PCR_FStat and MSG_PCR_Fstat are separate entries that differ only in case: the first
  // precedes a number, the second the tildes.
  static const QStringList keys = {QStringLiteral("MSG_PCR_Header"),
                                   QStringLiteral("MSG_PCR_numobj"),
                                   QStringLiteral("MSG_PCR_numPC"),
                                   QStringLiteral("MSG_PCR_scaling"),
                                   QStringLiteral("MSG_PCR_targetvar"),
                                   QStringLiteral("MSG_PCR_stddev_resid"),
                                   QStringLiteral("MSG_PCR_qualfit"),
                                   QStringLiteral("MSG_PCR_FStat"),
                                   QStringLiteral("MSG_PCR_Fstat"),
                                   QStringLiteral("MSG_PCR_Mean_target"),
                                   QStringLiteral("MSG_PCR_stddev_target"),
                                   QStringLiteral("MSG_PCR_mean_calc"),
                                   QStringLiteral("MSG_PCR_stddev_calc"),
                                   QStringLiteral("MSG_PCR_regcoeff_pcs"),
                                   QStringLiteral("MSG_PCR_regcoeff_header_pcs"),
                                   QStringLiteral("MSG_PCR_offset"),
                                   QStringLiteral("MSG_PCR_regcoeff_origvar"),
                                   QStringLiteral("MSG_PCR_regcoeff_header_origvar"),
                                   QStringLiteral("MSG_PCR_reg_results"),
                                   QStringLiteral("MSG_PCR_results_head")};
  return keys;
}

QString PCRReport(const TPCRInput &In, const TPCRResult &R, const TPCRReportNames &Names,
                  const TReportTexts &Tr) {
  const auto FW = [](double x, int w, int d) { return strffShowing(x, w, d); };
  const auto N = [](int x, int w) { return strff(x, w, 0); };
  const auto T = [&](const char *Key) { return Tr(QLatin1String(Key)); };
  const int k = R.k, n = R.n;
  const double r2 = R.RXY * R.RXY;
  QStringList l;
  l << QString(67, u'=') << T("MSG_PCR_Header") + Names.DataFileName << QString(67, u'=')
    << QString();
  l << T("MSG_PCR_numobj") + QString::number(n) << T("MSG_PCR_numPC") + QString::number(k)
    << T("MSG_PCR_scaling") + Names.ScalingName
    << T("MSG_PCR_targetvar") + u'[' + QString::number(Names.TargetColumn) + QStringLiteral("]  ") +
           Names.TargetName
    << QString();
  l << T("MSG_PCR_stddev_resid") + FW(R.s, 1, 4) << T("MSG_PCR_qualfit") + FW(r2, 1, 4);
  // Exact comparison works because NoF is assigned as it stands, never computed.
  l << (R.FStatistic != NoF ? T("MSG_PCR_FStat") + FW(R.FStatistic, 1, 3)
                            : T("MSG_PCR_Fstat") + QStringLiteral("~~~~~~"));
  l << T("MSG_PCR_Mean_target") + FW(R.MeanTarg, 1, 6)
    << T("MSG_PCR_stddev_target") + FW(R.StdDTarg, 1, 6)
    << T("MSG_PCR_mean_calc") + FW(R.MeanAct, 1, 6)
    << T("MSG_PCR_stddev_calc") + FW(R.StdDAct, 1, 6) << QString();
  l << T("MSG_PCR_regcoeff_pcs") << T("MSG_PCR_regcoeff_header_pcs")
    << QStringLiteral("   ") + QString(64, u'-');
  // Takes a 0-based index into vecX: component i passes i - 1 and the intercept passes k. The
  // figure after "+/-" is the standard error, factor times s.
  const auto coeffTail = [&](int i) {
    return FW(R.vecX[size_t(i)], 14, -2) + QStringLiteral(" +/-") +
           FW(R.VecdX[size_t(i)] * R.s, 14, -2) + QStringLiteral("  ") + FW(R.t[size_t(i)], 8, 3) +
           QStringLiteral("  ") + FW(R.p[size_t(i)], 1, 4);
  };
  l << T("MSG_PCR_offset") + coeffTail(k);
  double total = 0;
  // Sums all eigenvalues, not just the k used, so the percentages are shares of the whole
  // variance: with 3 and 1 and k = 1 the single line shows 75 %.
  for (double v : In.Eigenvalues) total += v;
  for (int i = 1; i <= k; ++i) {
    const double lambda = i <= int(In.Eigenvalues.size()) ? In.Eigenvalues[size_t(i - 1)] : 0;
    l << N(i, 4) + QStringLiteral(" [") + PercentShowing(lambda * 100 / total, 6) +
             QStringLiteral(" %]  ") + coeffTail(i - 1);
  }
  l << QString();
  // The intercept is repeated unchanged in this block, since only the slopes are re-expressed by
  // Beta.
  l << T("MSG_PCR_regcoeff_origvar") << T("MSG_PCR_regcoeff_header_origvar")
    << QStringLiteral("   ") + QString(29, u'-')
    << T("MSG_PCR_offset") + u' ' + FW(R.vecX[size_t(k)], 14, -2);
  for (size_t j = 0; j < R.Beta.size(); ++j)
    l << N(j < Names.Columns.size() ? Names.Columns[j] : 0, 4) + u' ' +
             LeftString(j < Names.ColumnNames.size() ? Names.ColumnNames[j] : QString(), 12) +
             u' ' + FW(R.Beta[j], 14, -2);
  l << QString();
  l << T("MSG_PCR_reg_results") << T("MSG_PCR_results_head")
    << QStringLiteral("   ") + QString(50, u'-');
  // Chosen once from the whole residual range, so that the column has the same number of decimals
  // in every row.
  const int q = ResidualDecimals(R.DeltMin, R.DeltMax);
  for (int r = 1; r <= n; ++r) {
    const double y = In.Y[size_t(r - 1)], e = R.Est[size_t(r - 1)];
    l << N(r, 6) + QStringLiteral("     ") + FW(y, 12, -2) + QStringLiteral("   ") + FW(e, 12, -2) +
             QStringLiteral("   ") + FW(e - y, 12, q);
  }
  // join sets CR LF only between lines; the extra one ends the last line.
  return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
