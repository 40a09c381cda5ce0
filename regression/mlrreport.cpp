// The regression report.
#include "regression/mlrreport.h"

#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "statistics/continuousdistributions.h"
#include "statistics/durbinwatsonreport.h"
#include "statistics/serialcorr.h"

#include <cmath>

namespace {

// Turns a finished regression into a plain text report with CRLF line ends. MLRReport runs a
// writer through its sections, each appending lines to one shared text, so the order of the calls
// is the order on the page. The writer's constructor first derives the figures that several
// sections share, such as the degrees of freedom and the F text. Texts are looked up in a table
// that MakeReportTexts fills beforehand from the key list, so writing the report calls no
// translation function. A ridge part, when given, changes headings and the treatment of
// coefficients without a test.
const QString CRLF = QStringLiteral("\r\n");

QString F(double v, int decimals) {
  return strffShowing(v, 1, decimals);
}

QString E(double v, int width) {
  return strffShowing(v, width, -2);
}

// Whole numbers, padded to the given width for the table columns.
QString N(double v, int width) {
  return strff(v, width, 0);
}

QString Line(QChar c, int n) {
  return QString(n, c);
}

// Keeps references to the constructor's arguments, so it must not outlive them. Text grows with
// each section called and is taken by the caller at the end.
class TReportWriter {
 public:
  TReportWriter(const TMLRSetup &S, const TMLRResult &R, const TMLRReportNames &Names,
                const TReportTexts &Tr, const TRidgeReportPart *Ridge)
      : S(S),
        R(R),
        Names(Names),
        Tr(Tr),
        Ridge(Ridge),
        k(int(S.SelColumns.size())),
        n(int(S.UsedRows.size())) {
    // Rows without a target value do not count: 20 rows with 2 empty target cells, 3 descriptors
    // and a constant leave 20 - 3 - 1 - 2 = 14.
    DF = S.Rows - k - R.ofs - S.TargetEmptyCells;
    // An s of 0 later tells CoeffTail that no coefficient can be tested.
    s = DF == 0 ? 0.0 : R.StdError;
    // An F value above 99999999 is printed as tildes. The next line recognizes them and takes p as
    // 0 without calling the distribution, so FText must be set first.
    FText = R.FStatistic <= 99999999 ? F(R.FStatistic, 3) : QStringLiteral("~~~~~~");
    pF = FText.startsWith(u'~') ? 0.0 : FDistriUpperTail(R.FStatistic, k, DF);
  }

  void Add(const QString &line) { Text += line + CRLF; }
  // The key is the English label itself, dots included, and must match an entry of MLRReportKeys
  // character for character. A label changed here has to be changed there too.
  void Label(const char *key, const QString &value) { Add(Tr(QLatin1String(key)) + ": " + value); }

  // A ridge part takes precedence over the discriminant flag in the choice of title. The object
  // count is that of the used rows, not of the table.
  void Heading() {
    Add(Line(u'=', 60));
    Add(Tr(Ridge            ? QStringLiteral("Ridge Regression")
           : S.Discriminant ? QStringLiteral("Linear Discriminant Analysis")
                            : QStringLiteral("Multiple Linear Regression")) +
        ": " + Names.DataFileName);
    Add(Line(u'=', 60));
    Add({});
    Label("Number of Objects .............", QString::number(n));
    Label("Number of Input Variables .....", QString::number(k));
    Label("Degrees of Freedom ............", QString::number(DF));
    Label("Target Variable ...............",
          u'[' + QString::number(S.OutColumn) + "]  " + Names.TargetName);
    Add({});
  }

  // The discriminant mode shows classifier figures in place of means, deviations and quality of
  // fit; the F-statistic closes the section in both modes.
  void Quality() {
    if (S.Discriminant) {
      Label("True Positive Rate ............", F(R.TPRate, 6));
      Label("False Positive Rate ...........", F(R.FPRate, 6));
      Label("AUC ...........................", F(R.AUC, 6));
      Label("Classifier Threshold ..........", F(R.OptThresh, 6));
      Add({});
    } else {
      Label("Mean of Target Values .........", F(R.MeanY, 6));
      Label("Std.Dev. of Target Values .....", F(R.StdDevY, 6));
      Label("Mean of Calculated Values .....", F(R.MeanEst, 6));
      Label("Std.Dev. of Calc. Values ......", F(R.StdDevEst, 6));
      Add({});
      // ofs is 1 with a constant and 0 without, which is just what RSquared and AdjustedRSquared
      // expect as Constant.
      const int constant = R.ofs;
      const double r2 = RSquared(R, constant);
      if (Ridge) Label("Ridge Parameter ...............", F(Ridge->Lambda, 4));
      Label("Standard Dev. of Residuals ....", F(s, 4));
      Label("Quality of Fit ................", F(r2, 4));
      Label("Adjusted Quality of Fit .......", F(AdjustedRSquared(r2, n, k, constant), 4));
      // The parameter count includes the constant: 3 descriptors with a constant enter as 4. A
      // ridge report leaves the line out.
      if (!Ridge)
        Label("AIC ...........................", F(AkaikeInfoCriterion(n, k + R.ofs, R.SSE), 2));
    }
    Label("F-Statistic ...................", FText + " (p=" + F(pF, 4).trimmed() + u')');
  }

  void DurbinWatson() {
    TDurbinWatsonReport dw;
    // On failure one message replaces the section, and dw is not read.
    if (!DurbinWatsonReport(R.DurbinWatson, S.Rows, k + R.ofs, dw)) {
      Add(Tr(QStringLiteral("Cannot calculate Durbin-Watson Statistic")));
      return;
    }
    Add(Tr(QStringLiteral("Durbin-Watson Statistic")) + ": " + dw.Statistic);
    Add("   " + Tr(QStringLiteral("Critical values (alpha=0.05)")) + ": DL=" + F(dw.dL, 5) +
        "  DU=" + F(dw.dU, 5));
    Add("   *** " + Tr(QLatin1String(dw.Verdict)));
  }

  // The column titles are a fixed literal, so the widths 4 and 12 used below must stay in step
  // with it. The degrees of freedom here come from the analysis of variance in R, not from DF.
  void Anova() {
    Add({});
    Add(u' ' + Line(u'-', 60));
    Add(QStringLiteral("  ANOVA        DF  sum of squares   mean square      F"));
    Add(u' ' + Line(u'-', 60));
    Add("  Regression " + N(R.dfreg, 4) + "   " + E(R.SSR, 12) + "   " + E(R.MSR, 12) + "   " +
        FText);
    Add("    Residual " + N(R.dfres, 4) + "   " + E(R.SSE, 12) + "   " + E(R.MSE, 12));
    Add("       Total " + N(R.dftotal, 4) + "   " + E(R.SST, 12));
    Add(u' ' + Line(u'-', 60));
    Add({});
  }

  // A ridge coefficient without a standard error (NaN) or without spread has no test: "-" for
  // its error, t and p.
  QString CoeffTail(double b, double d) const {
    const QString coeff = E(b, 14) + " +/-";
    // An untestable coefficient has no residual error, no spread or a d that is not finite;
    // dividing by s or d would then give infinity or NaN.
    const bool tested = s != 0 && d != 0 && std::isfinite(d);
    if (Ridge && !tested) {
      // The dashes are padded to 14 and 8 characters like the numbers they replace, so the columns
      // still line up.
      const QString none = QStringLiteral("-");
      return coeff + none.rightJustified(14) + "  " + none.rightJustified(8) + "  " + none;
    }
    // Outside the ridge mode an untested coefficient is printed with t and p of 0.
    double t = 0, p = 0;
    if (tested) {
      // d is the standard error for unit residual variance, so the real one is d * s. With b = 6,
      // s = 2 and d = 1.5 the printed error is 3 and t is 2. Dividing in two steps avoids a
      // product that could underflow to 0.
      t = (b / s) / d;
      // Doubling the upper tail of |t| makes the test two-sided.
      p = 2 * tDistriUpperTail(std::fabs(t), DF);
    }
    return coeff + E(d * s, 14) + "  " + strffShowing(t, 8, 3) + "  " + F(p, 4);
  }

  void Coefficients() {
    Add(Tr(QStringLiteral("Regression coefficients")) + u':');
    Add(Tr(QStringLiteral("MLRProt_CollectiveHeader1")));
    Add(u' ' + Line(u'-', 72));
    // Through the origin no constant; the standardized ridge mode's is the target's mean.
    if (S.ThroughOrigin)
      Add("     -  INTERCEPT      0.0000000E+00   (" +
          Tr(Ridge ? QStringLiteral("standardized coefficients")
                   : QStringLiteral("model forced through the origin")) +
          u')');
    else
      Add("     -  INTERCEPT     " + CoeffTail(R.vecX[size_t(k)], R.VecdX[size_t(k)]));
    // The descriptors follow in the order of SelColumns, which is also that of vecX, VecdX and
    // DescriptorNames. Names must hold at least k entries, as the index is not checked.
    for (int j = 0; j < k; ++j)
      Add(N(S.SelColumns[size_t(j)], 6) + "  " + LeftString(Names.DescriptorNames[size_t(j)], 12) +
          "  " + CoeffTail(R.vecX[size_t(j)], R.VecdX[size_t(j)]));
    Add({});
    Add({});
  }

  // Writes one line for every table row, used or not, so the row numbers run without gaps.
  void Objects(const std::function<void(int)> &Progress) {
    Add(Tr(Ridge ? QStringLiteral("Results of regression") : QStringLiteral("Regression results")) +
        u':');
    Add(Tr(QStringLiteral("MLRProt_CollectiveHeader2")));
    Add(u' ' + Line(u'-', 72));
    // One number of decimals, chosen from the whole residual range, serves the entire column.
    const int decimals = ResidualDecimals(R.MinResid, R.MaxResid);
    const QString empty = "    " + Tr(QStringLiteral("(empty cells)"));
    // About twenty progress calls for a large table: every 5th row of 100. The lower limit of 1
    // keeps the remainder below from dividing by zero when there are fewer than 20 rows.
    const int step = std::max(1, S.Rows / 20);
    // Reserving about one line's length per row spares repeated copying while the text grows.
    Text.reserve(Text.size() + qsizetype(S.Rows) * 72);
    // Y holds values for used rows alone, whereas EstY, Residuals and CooksDist have one per table
    // row. This second index advances just on used rows and stays in step because UsedRows is
    // ascending.
    size_t used = 0;
    for (int row = 1; row <= S.Rows; ++row) {
      const size_t ix = size_t(row - 1);
      // A row beyond the end of the name list gets a blank name.
      const QString name = ix < Names.RowNames.size() ? Names.RowNames[ix] : QString();
      QString line = N(row, 5) + u' ' + LeftString(ShortenWithDots(name, 10), 11);
      if (R.Used[ix]) {
        line += E(S.Y[used++], 12) + "   " + E(R.EstY[ix], 12) + "   " +
                strffShowing(R.Residuals[ix], 12, decimals) + "   " + E(R.CooksDist[ix], 10);
      } else {
        line += empty;
      }
      Add(line);
      // The object table covers the last fifth of the progress: row 50 of 100 reports 90.
      if (Progress && row % step == 0) Progress(80 + 20 * row / S.Rows);
    }
  }

  QString Text;

 private:
  const TMLRSetup &S;
  const TMLRResult &R;
  const TMLRReportNames &Names;
  const TReportTexts &Tr;
  // Null for an ordinary or discriminant report.
  const TRidgeReportPart *Ridge;
  int k, n, DF;
  double s, pF;
  QString FText;
};

}  // namespace

// MakeReportTexts translates the keys listed here and no others, so a new text in the writer needs
// its key in this list. The list is built on the first call and lives until the program ends,
// which keeps the returned reference valid.
const QStringList &MLRReportKeys() {
  static const QStringList keys = {QStringLiteral("Multiple Linear Regression"),
                                   QStringLiteral("Linear Discriminant Analysis"),
                                   QStringLiteral("Ridge Regression"),
                                   QStringLiteral("Ridge Parameter ..............."),
                                   QStringLiteral("standardized coefficients"),
                                   QStringLiteral("Results of regression"),
                                   QStringLiteral("Number of Objects ............."),
                                   QStringLiteral("Number of Input Variables ....."),
                                   QStringLiteral("Degrees of Freedom ............"),
                                   QStringLiteral("Target Variable ..............."),
                                   QStringLiteral("True Positive Rate ............"),
                                   QStringLiteral("False Positive Rate ..........."),
                                   QStringLiteral("AUC ..........................."),
                                   QStringLiteral("Classifier Threshold .........."),
                                   QStringLiteral("Mean of Target Values ........."),
                                   QStringLiteral("Std.Dev. of Target Values ....."),
                                   QStringLiteral("Mean of Calculated Values ....."),
                                   QStringLiteral("Std.Dev. of Calc. Values ......"),
                                   QStringLiteral("Standard Dev. of Residuals ...."),
                                   QStringLiteral("Quality of Fit ................"),
                                   QStringLiteral("Adjusted Quality of Fit ......."),
                                   QStringLiteral("AIC ..........................."),
                                   QStringLiteral("F-Statistic ..................."),
                                   QStringLiteral("Cannot calculate Durbin-Watson Statistic"),
                                   QStringLiteral("Durbin-Watson Statistic"),
                                   QStringLiteral("Critical values (alpha=0.05)"),
                                   QStringLiteral("MSG_SERCORR"),
                                   QStringLiteral("MSG_MAYBESERCORR"),
                                   QStringLiteral("MSG_NOTSERCORR"),
                                   QStringLiteral("Regression coefficients"),
                                   QStringLiteral("MLRProt_CollectiveHeader1"),
                                   QStringLiteral("model forced through the origin"),
                                   QStringLiteral("Regression results"),
                                   QStringLiteral("MLRProt_CollectiveHeader2"),
                                   QStringLiteral("(empty cells)")};
  return keys;
}

// Calls Translate once per key, here and not during the report, so MLRReport can run where the
// translation function is not at hand.
TReportTexts MakeReportTexts(const std::function<QString(const QString &)> &Translate) {
  TReportTexts t;
  for (const QString &key : MLRReportKeys()) t.Texts.insert(key, Translate(key));
  return t;
}

// Gives small residuals more decimals. A spread of 0.02 has a rounded logarithm of -2 and gets 6
// decimals, a spread of 500 has 3 and gets 1; the result is held between 0 and 7.
int ResidualDecimals(double MinResid, double MaxResid) {
  const double spread = std::fabs(MaxResid - MinResid);
  // Equal residuals, NaN and infinity have no usable logarithm and get 4 decimals.
  if (!(spread > 0) || !std::isfinite(spread)) return 4;
  return std::clamp(4 - int(std::lround(std::log10(spread))), 0, 7);
}

// Setup and R must belong to the same completed fit, since the sections index the arrays of one by
// the sizes of the other. The discriminant mode has no Durbin-Watson section.
QString MLRReport(const TMLRSetup &Setup, const TMLRResult &R, const TMLRReportNames &Names,
                  const TReportTexts &Tr, const std::function<void(int)> &Progress,
                  const TRidgeReportPart *Ridge) {
  TReportWriter w(Setup, R, Names, Tr, Ridge);
  w.Heading();
  w.Quality();
  if (!Setup.Discriminant) w.DurbinWatson();
  w.Anova();
  w.Coefficients();
  w.Objects(Progress);
  return w.Text;
}
