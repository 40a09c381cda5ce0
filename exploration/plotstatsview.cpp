// The statistics view's page.
#include "exploration/plotstatsview.h"

#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/plotcalc.h"
#include "exploration/plotparams.h"
#include "foundation/formatting.h"
#include "foundation/htmlsupport.h"
#include "foundation/numtotext.h"
#include "foundation/stringutils.h"
#include "matrix/vector.h"
#include "shell/statisticstexts.h"
#include "shell/univariatestats.h"

#include <cmath>

namespace {

// Builds the HTML statistics page of a plot window. PlotStatisticsHtml wraps the header, the back
// link and the footer around Content, which picks the sections by kind of display. The statistics
// passes leave their figures in the shared UnivariateResult, and the formatting, the percentile
// table and the nominal table read them from there. Each calculation must therefore be followed by
// its output before the next one starts.
const QString CRLF = QStringLiteral("\r\n");
const QString TableOpen =
    QStringLiteral("<table align=center border=0 cellspacing=1 cellpadding=4>");
constexpr int ConfidenceIx95 = 1;

QString Tr(const QString &Key, const QStringList &Params = {}) {
  return Translator->Translate(Key, Params);
}

// Both arguments go in as HTML, so plain text has to be escaped by the caller.
QString Row2(const QString &a, const QString &b) {
  return "<tr><td>" + a + "</td><td>" + b + "</td></tr>";
}

QString ScaleSuffix(const TDataTable &t, int Col) {
  switch (t.MScaleType(Col)) {
    case stNominal:
      return QStringLiteral(" (nominal)");
    case stOrdinal:
      return QStringLiteral(" (ordinal)");
    default:
      return {};
  }
}

// The number is passed as a parameter of the translated text; the name comes from the data set and
// is escaped because it may contain characters such as < or &.
QString Heading(const QString &Key, int Ix, const QString &Name) {
  return "<b>" + Tr(Key, {QString::number(Ix)}) + " (\"" + EncodeHTMLEntities(Name.trimmed()) +
         "\"):</b>";
}

QString ColumnHeading(const TDataTable &t, int Col) {
  return Heading(QStringLiteral("Data of column"), Col, t.ColName(Col));
}

QString RowHeading(const TDataTable &t, int Row) {
  return Heading(QStringLiteral("Data of row"), Row, t.RowName(Row));
}

// The second pass follows the first for the same column, and the formatter, which is given no
// data, comes last. Col may also be one of the selectors AllCells and MarkedCells.
QString ColumnStats(const TDataTable &t, int Col) {
  CalcColumnStatsPass1(Col, -1, t);
  CalcColumnStatsPass2(Col, -1, t);
  return FormatUnivariateStatsHtml(ConfidenceIx95);
}

// The row counterpart of ColumnStats, with the same order of calls.
QString RowStats(const TDataTable &t, int Row) {
  CalcRowStatsPass1(Row, t);
  CalcRowStatsPass2(Row, t);
  return FormatUnivariateStatsHtml(ConfidenceIx95);
}

// Selector of the column passes for the whole matrix (0) or the cells with mark A or B (-3).
constexpr int AllCells = 0;
constexpr int MarkedCells = -3;

// The values of the shown cells (holding numbers; marked cells only for hrMarkedData).
void ShownValues(const TPlotParams &p, const TDataTable &t, TVector &v) {
  const int C = t.NrOfColumns(), R = t.NrOfRows();
  // The whole matrix is the starting block; it stays so for hrAll and hrMarkedData, while a column
  // or row range narrows it.
  TPlotBlock b{1, 1, C, R};
  if (p.DataRange == hrColumn) b = {p.DispIx[1], 1, p.DispIx[1], R};
  if (p.DataRange == hrRow) b = {1, p.DispIx[2], C, p.DispIx[2]};
  std::vector<double> values;
  // Clipping to the table makes an outdated index harmless: column 12 of 10 gives a loop from 12
  // to 10, which never runs.
  for (int c = std::max(b.LowX, 1); c <= std::min(b.HighX, C); ++c)
    for (int r = std::max(b.LowY, 1); r <= std::min(b.HighY, R); ++r) {
      const uint8_t st = t.CellState(c, r);
      if (st & csNotNumber) continue;
      // Either mark is enough for a cell to count as marked data.
      if (p.DataRange == hrMarkedData && !(st & MarkedDataMask)) continue;
      values.push_back(t.Elem(c, r));
    }
  v.SetNrOfElem(int(values.size()));
  // TVector counts its elements from 1, the collected values from 0.
  for (int i = 0; i < int(values.size()); ++i) v.SetElem(i + 1, values[i]);
}

QString PercentileTable(const TPlotParams &p, const TDataTable &t) {
  // NumData is the count left by the last statistics pass, so RangeStats has to run before this
  // for the same range.
  const std::vector<double> values =
      PlotPercentiles(p, t, int(std::lround(UnivariateResult.NumData)));
  auto pct = [&](int q) {
    // The percentiles come in steps of 5, so 5 % is at index 0 and 100 % at index 19. Without
    // values each entry shows a dash.
    return values.empty() ? QStringLiteral("-") : FormatFloatFit(values[q / 5 - 1], 1, 6).trimmed();
  };
  QString s = "<b>" + Tr(QStringLiteral("Percentiles")) + ":</b><br>" + TableOpen;
  // Ten rows hold two percentiles each, the right one 50 above the left: row 3 shows 15 % and 65
  // %.
  for (int k = 1; k <= 10; ++k)
    s += "<tr><td>" + RightString(QString::number(5 * k), 8) + "</td><td>" +
         LeftString(pct(5 * k), 12) + "</td><td>" + RightString(QString::number(5 * k + 50), 4) +
         "</td><td>" + pct(5 * k + 50) + "</td></tr>";
  return s + "</table>";
}

// Statistics of the histogram-like displays by data range.
QString RangeStats(const TPlotParams &p, const TDataTable &t) {
  // The row is taken from DispIx[2] here, whereas the row index plot keeps its row in DispIx[1].
  switch (p.DataRange) {
    case hrColumn:
      return ColumnHeading(t, p.DispIx[1]) + "<br>" + ColumnStats(t, p.DispIx[1]);
    case hrRow:
      return RowHeading(t, p.DispIx[2]) + "<br>" + RowStats(t, p.DispIx[2]);
    case hrAll:
      return "<b>" + Tr(QStringLiteral("All Data")) + ":</b><br>" + ColumnStats(t, AllCells);
    default:
      return "<b>" + Tr(QStringLiteral("Marked Data")) + ":</b><br>" + ColumnStats(t, MarkedCells);
  }
}

QString NominalTable(const TDataTable &t, const THistoData &h) {
  // The base of the percentages, left by the first pass that ParetoStats ran just before.
  const double n = UnivariateResult.NumData;
  QString s = "<b>" + Tr(QStringLiteral("Nominal Values")) + ":</b><br>" + TableOpen +
              "<tr><td><b>[Ordinal] Identifier</b></td><td><b>Count</b></td><td><b>Percentage"
              "</b></td><td><b>Cumulative</b></td></tr>";
  int running = 0;
  for (int k = 1; k <= h.NumBins; ++k) {
    const int count = h.ParetoHist.Mat[0][k - 1];
    // Empty bins get no line; they would not change the running sum either.
    if (count <= 0) continue;
    // Summed in bin order: counts 5, 3, 2 of 10 give cumulative percentages 50, 80, 100.
    running += count;
    // Row 0 of the matrix holds the counts, row 1 the ordinal each bin belongs to, which is needed
    // to look up its identifier.
    const int ord = h.ParetoHist.Mat[1][k - 1];
    s += "<tr><td>[" + Decimal(ord, 3) + "]  " +
         EncodeHTMLEntities(t.NominalID(h.ParetoColumn, ord)) + "</td><td>" +
         QString::number(count) + "</td><td>" + FormatFloatSig(100.0 * count / n, 4) + "</td><td>" +
         FormatFloatSig(100.0 * running / n, 4) + "</td></tr>";
  }
  return s + "</table>";
}

QString ParetoStats(const TPlotParams &p, const TDataTable &t, const THistoData &h) {
  QString s;
  // The first pass is enough here, as only the count, the minimum and the maximum are shown.
  switch (p.DataRange) {
    case hrColumn:
      CalcColumnStatsPass1(p.DispIx[1], -1, t);
      s = ColumnHeading(t, p.DispIx[1]) + "<br>";
      break;
    case hrRow:
      CalcRowStatsPass1(p.DispIx[2], t);
      s = RowHeading(t, p.DispIx[2]) + "<br>";
      break;
    case hrAll:
      CalcColumnStatsPass1(AllCells, -1, t);
      s = "<b>" + Tr(QStringLiteral("All Data")) + ":</b><br>";
      break;
    default:
      CalcColumnStatsPass1(MarkedCells, -1, t);
      s = "<b>" + Tr(QStringLiteral("Marked Data")) + ":</b><br>";
  }
  // A reference to the shared result, valid for this range because no other pass runs before the
  // text is built.
  const TUnivariateResult &r = UnivariateResult;
  s += TableOpen + Row2(Tr(QStringLiteral("No. of Data")), strff(r.NumData, 1, 0)) +
       Row2(Tr(QStringLiteral("Range of Ordinals")),
            strff(r.Minimum, 1, 0) + "..." + strff(r.Maximum, 1, 0)) +
       "</table>" + CRLF;
  // Marked data get the table whatever the scale type of the column in DispIx[1].
  if (t.MScaleType(p.DispIx[1]) == stNominal || p.DataRange == hrMarkedData)
    s += NominalTable(t, h);
  return s;
}

// Chooses the sections by kind of display. In the x-y kinds both indices are columns or both are
// rows, and each gets its own statistics after the bivariate ones.
QString Content(const TPlotParams &p, const TDataTable &t, const THistoData &h) {
  const int a = p.DispIx[1], b = p.DispIx[2];
  switch (p.KindOfDisp) {
    case kdColIdx:
      return ColumnHeading(t, a) + "<br>" + ColumnStats(t, a);
    case kdRowIdx:
      return RowHeading(t, a) + "<br>" + RowStats(t, a);
    case kdColCol: {
      QString s = "<b>" + FormatBivariateStatsHtml(a, b, t);
      for (const int c : {a, b})
        s += "<p>" + ColumnHeading(t, c) + ScaleSuffix(t, c) + "<br>" + ColumnStats(t, c);
      return s;
    }
    case kdRowRow: {
      QString s = "<b>" + FormatBivariateStatsHtmlRows(a, b, t);
      for (const int r : {a, b}) s += "<p>" + RowHeading(t, r) + "<br>" + RowStats(t, r);
      return s;
    }
    case kdHisto:
    case kdCumuFq:
    case kdNProbPlt: {
      // The percentiles read the count the range statistics leave: those come first.
      const QString stats = RangeStats(p, t);
      return stats + PercentileTable(p, t);
    }
    // Only the Pareto chart is left for this branch, since PlotStatisticsHtml turns away kinds
    // above kdPareto.
    default:
      return ParetoStats(p, t, h);
  }
}

}  // namespace

std::vector<double> PlotPercentiles(const TPlotParams &Params, const TDataTable &Table, int Count) {
  TVector v;
  ShownValues(Params, Table, v);
  // Count may exceed the cells found, so the smaller number limits the percentiles to elements
  // that exist.
  const int n = std::min(Count, v.NrOfElem());
  std::vector<double> out;
  if (n < 1) return out;
  // Yields exactly 20 entries, on which the indexing in PercentileTable relies.
  for (int q = 5; q <= 100; q += 5) out.push_back(v.Percentile(q, 1, n));
  return out;
}

QString PlotStatisticsHtml(const TPlotParams &Params, const TDataTable &Table,
                           const THistoData &Histo) {
  // Must come before Content, whose default branch would treat an unknown kind as a Pareto chart.
  if (Params.KindOfDisp < kdColIdx || Params.KindOfDisp > kdPareto) return {};
  const QString back =
      "<a href=\"" + ShowPlotLink + "\">" + Tr(QStringLiteral("back")) + "</a><br><br>";
  return WriteHTMLHeader({}, {}, QStringLiteral("iso-8859-1"), {}, true) + back +
         Content(Params, Table, Histo) + WriteHTMLFooter(true);
}

QString PlotStatisticsStyleSheet() {
  return QStringLiteral(
      "body { margin: 0; border: 0; padding: 4px; background-color: #F9EEB9; "
      "font-family: Tahoma, Arial; font-size: 10pt; font-weight: normal; color: black; "
      "text-align: left; } table { border-collapse: collapse; }");
}
