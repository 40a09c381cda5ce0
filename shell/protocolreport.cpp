/*
 * Builds the text report on two table columns as a list of lines and writes such a list to a file.
 * XYProtocolLines feeds the paired rows into a TCurveFit, turns its results into the bivariate
 * lines and then adds the statistics of each column. The helpers append to the list they are
 * given, so the order of the calls is the order of the report. TProtocolReport keeps its own lines
 * and picture, which the free functions do not touch.
 */
#include "shell/protocolreport.h"

#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "shell/statisticstexts.h"
#include "shell/textfilewriting.h"
#include "statistics/curvefit.h"

#include <QFileInfo>

namespace {

constexpr uint8_t csMarkedAny = csMarkA | csMarkB;

QString Tr(const char *key) {
  return Translator->Translate(QString::fromLatin1(key));
}
QString Num(double v) {
  return ReportNumber(v, 5);
}
QString Rule(char c) {
  return QString(40, QLatin1Char(c));
}

void Heading(QStringList &m, const char *Title) {
  m << Rule('=') << Tr(Title) << Rule('=') << QString();
}

void Descriptors(QStringList &m, TCurveFit &fit, bool Pearson) {
  m << "  " + Tr("No. of Data") + ": " + QString::number(fit.NumData());
  if (Pearson) m << "  " + Tr("Pearson's Correlation") + ": " + Num(fit.CorrCoeff());
  m << "  " + Tr("Spearman's Rank Correlation") + ": " + Num(fit.SpearmanRankCorr());
  double p = 0;
  // Needs its own statement: the call fills p, which the next line reads. A negative p is printed
  // as "n/a".
  const double tau = fit.KendallsTau(p);
  m << "  " + Tr("Kendall's Tau") + ": " + Num(tau) + " (p=" + (p < 0 ? "n/a" : Num(p)) + ")";
  m << "  " + Tr("Kruskal's Gamma") + ": " + Num(fit.KruskalGamma());
  double k = 0, d = 0, q = 0;
  try {
    fit.CalcLinFit(k, d, q);
    m << "  " + Tr("Linear Regression") + ": k=" + Num(k) + ", d=" + Num(d) + ", r2=" + Num(q);
  } catch (const EQKTError &) {
    // Fewer than two pairs or a vertical line: no regression to report.
    m << "  " + Tr("Linear Regression") + ": n/a";
  }
  m << QString();
}

void PairBlock(QStringList &m, int ix, int iy, const TDataTable &t, bool MarkedOnly) {
  TCurveFit fit;
  m << "*** " + Tr(MarkedOnly ? "Marked Data Only" : "All Data") + ":";
  for (int r = 1; r <= t.NrOfRows(); ++r)
    if (t.IsNumber(ix, r) && t.IsNumber(iy, r) &&
        (!MarkedOnly || t.IfRowHasCellState(r, csMarkedAny)))
      fit.EnterStatValue(t.Elem(ix, r), t.Elem(iy, r));
  // Pearson's correlation is left out as soon as one of the two columns is ordinal; the rank
  // measures are still printed.
  Descriptors(m, fit, t.MScaleType(ix) != stOrdinal && t.MScaleType(iy) != stOrdinal);
}

void Univariate(QStringList &m, int col, const TDataTable &t) {
  QString name = Tr("Variable:") + " " + t.ColName(col);
  if (t.MScaleType(col) == stNominal) name += " (nominal)";
  if (t.MScaleType(col) == stOrdinal) name += " (ordinal)";
  m << name << Rule('-');
  TUnivariateResult r;
  // Both passes work on the same r, so they must run in this order and before the formatting.
  CalcColumnStatsPass1(col, -1, t, r);
  CalcColumnStatsPass2(col, -1, t, r);
  FormatUnivariateStats(m, 1, t.MScaleType(col), r);
}

}  // namespace

void TProtocolReport::Init(const QString &PictureName) {
  Lines.clear();
  // A file that exists but is no readable image also gives a null QImage, so HasPicture is false
  // for it too.
  FPicture =
      PictureName.isEmpty() || !QFileInfo::exists(PictureName) ? QImage() : QImage(PictureName);
}

int TProtocolReport::PicturePanelHeight() const {
  // A picture 120 pixels high gives 121, one of 300 gives 201.
  return HasPicture() ? std::min(FPicture.height(), MaxProtocolPictureHeight) + 1 : 0;
}

QStringList XYProtocolLines(int ix, int iy, const TDataTable &Table) {
  QStringList m;
  const bool nominal = Table.MScaleType(ix) == stNominal || Table.MScaleType(iy) == stNominal;
  // A column paired with itself or a nominal scale has no bivariate part; the report then starts
  // with the univariate heading.
  if (ix != iy && !nominal) {
    Heading(m, "Bivariate Descriptors");
    m << Tr("Variables:") + " " + Table.ColName(ix) + " / " + Table.ColName(iy) << Rule('-');
    PairBlock(m, ix, iy, Table, false);
    if (Table.IfAnyCellHasCellState(0, 0, 0, 0, csMarkedAny)) PairBlock(m, ix, iy, Table, true);
  }
  if (ix != iy) m << QString();
  Heading(m, "Univariate Descriptors");
  Univariate(m, ix, Table);
  if (ix != iy) {
    m << QString() << QString();
    Univariate(m, iy, Table);
  }
  return m;
}

std::vector<QPointF> XYPlotPoints(int xvar, int yvar, const TDataTable &Table) {
  std::vector<QPointF> points;
  // Applies the same number test as PairBlock without marks, so the plot shows the rows counted
  // under "All Data".
  for (int r = 1; r <= Table.NrOfRows(); ++r)
    if (Table.IsNumber(xvar, r) && Table.IsNumber(yvar, r))
      points.emplace_back(Table.Elem(xvar, r), Table.Elem(yvar, r));
  return points;
}

QString ProtocolFileProposal(const QString &DataFile) {
  // Only the last extension is dropped: "run.5.dat" gives "protocol_run.5.txt".
  return QStringLiteral("protocol_") + QFileInfo(DataFile).completeBaseName() +
         QStringLiteral(".txt");
}

QString ProtocolFileName(const QString &Chosen) {
  return ForceFileExt(Chosen, QStringLiteral(".txt"));
}

bool SaveProtocolLines(const QString &FileName, const QStringList &Lines, QString &Why) {
  TOutTextFile f;
  if (!f.Open(FileName)) {
    Why = f.ErrorString();
    return false;
  }
  for (const QString &line : Lines) f.WriteLn(line);
  // The results of the single writes are not looked at; success is decided by Close, and Why is
  // set only on failure.
  if (f.Close()) return true;
  Why = f.ErrorString();
  return false;
}

QStringList PrintedProtocolLines(const QStringList &Lines) {
  QStringList out{QString(), QString()};
  for (const QString &line : Lines) out << QStringLiteral("     ") + line;
  return out;
}
