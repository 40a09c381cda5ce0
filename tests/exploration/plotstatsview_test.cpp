// The statistics view's page: frame, back link, headings with escaped names, the tables of the
// kinds of display.
#include "explorationfixture.h"

#include "controls/translator.h"
#include "exploration/plotcalc.h"
#include "exploration/plotstatsview.h"
#include "tests/common/reportdigits.h"
#include "tests/common/scaledsamples.h"

namespace {

// Page() renders whatever P, Table and Histo hold at the moment of the call, so a test fills these
// members first and may change them and render again.
class StatsView : public testing::Test {
 protected:
  void SetUp() override {
    // The defaults come first, so that the DataRange set after them stands.
    SetNewWindowParams(P);
    P.DataRange = hrColumn;
  }
  QString Page() { return PlotStatisticsHtml(P, Table, Histo); }

  TPlotParams P;
  TDataTable Table;
  THistoData Histo;
};

TEST_F(StatsView, PageFrameBackLinkAndEscapedColumnHeading) {
  FillColumn(Table, {1, 2, 3, 4});
  // The name carries outer blanks and all of <, & and the quote. The page must trim it and escape
  // it, while the quotes the heading itself puts around the name stay plain.
  Table.SetColName(1, "  a<b & \"c\" ");
  const QString page = Page();
  EXPECT_TRUE(
      page.startsWith("<html>\r\n<head>\r\n<meta content=\"text/html; charset=iso-8859-1\""));
  EXPECT_TRUE(page.endsWith("</body>\r\n</html>\r\n"));
  EXPECT_TRUE(
      page.contains("<a href=\"_showplot\">" + Translator->Translate("back") + "</a><br><br>"));
  EXPECT_TRUE(page.contains("(\"a&lt;b &amp; &quot;c&quot;\"):</b><br>")) << page.toStdString();
  EXPECT_TRUE(page.contains(Translator->Translate("Data of column", {"1"})));
}

TEST_F(StatsView, XYPlotShowsBothColumnsWithTheirScales) {
  Table.Resize(2, 5);
  for (int r = 1; r <= 5; ++r) {
    Table.SetElem(1, r, r);
    Table.SetElem(2, r, r * r);
  }
  // Only column 2 gets a scale other than the default, so "(ordinal)" must come from it and
  // "(nominal)" must not appear at all.
  Table.SetMScaleType(2, stOrdinal);
  P.KindOfDisp = kdColCol;
  P.DispIx = {0, 1, 2, 0, 0};
  const QString page = Page();
  EXPECT_TRUE(page.contains("<p><b>" + Translator->Translate("Data of column", {"2"})));
  EXPECT_TRUE(page.contains(" (ordinal)<br>"));
  EXPECT_FALSE(page.contains(" (nominal)"));
}

TEST_F(StatsView, DistributionsEndWithTenPercentileRows) {
  FillColumn(Table, {5, 1, 4, 2, 3});
  // Row 5 holds the 3, so 1, 2, 4 and 5 remain. Their median is (2 + 4) / 2 = 3, and the 100 per
  // cent value is 5.
  Table.SetCellState(1, 5, csEmpty);
  P.KindOfDisp = kdHisto;
  P.DispIx = {0, 1, 1, 1, 5};
  const QString page = Page();
  const int at = page.indexOf("<b>" + Translator->Translate("Percentiles") + ":</b><br>");
  ASSERT_GE(at, 0);
  // Counting starts at the heading, which leaves out the rows of earlier tables. Ten rows hold
  // twenty percentiles in steps of 5 per cent, two to a row, so p[9] is 50 per cent and p[19] is
  // 100.
  EXPECT_EQ(page.mid(at).count("<tr>"), 10);
  EXPECT_TRUE(page.contains("</td><td> 100</td><td>")) << page.toStdString();
  const std::vector<double> p = PlotPercentiles(P, Table, 4);
  ASSERT_EQ(p.size(), 20u);
  EXPECT_DOUBLE_EQ(p[9], 3);
  EXPECT_DOUBLE_EQ(p[19], 5);
}

// Every percentile is shown with its digits, of ordinary values as of values near 1e300.
TEST_F(StatsView, ThePercentilesAreShownNearOneAndFarFromIt) {
  P.KindOfDisp = kdHisto;
  P.DispIx = {0, 1, 1, 1, 12};
  for (const double f : {1.0, 1e300}) {
    FillColumn(Table, Times(TwelveValues(), f));
    const QString page = Page();
    const int at = page.indexOf("<b>" + Translator->Translate("Percentiles") + ":</b><br>");
    ASSERT_GE(at, 0);
    const QString table = page.mid(at);
    // No percentile cell may begin with a dash. The median's text is twelve characters wide at
    // both scales: a blank fills the place that the third exponent digit takes at 1e300.
    EXPECT_FALSE(table.contains("<td>-")) << table.toStdString();
    // 50 per cent is the median, 3.4 (scaled).
    EXPECT_TRUE(table.contains(f == 1 ? "<td>3.40000E+00 " : "<td>3.40000E+300"))
        << table.toStdString();
  }
}

TEST_F(StatsView, ParetoListsTheNominalValuesInChartOrder) {
  FillColumn(Table, {0, 1, 1, 2, 2, 2});
  Table.SetMScaleType(1, stNominal);
  Table.SetNominalID(1, 0, "x<y");
  Table.SetNominalID(1, 2, "two");
  P.KindOfDisp = kdPareto;
  P.DispIx = {0, 1, 1, 1, 6};
  // The page reads the bars from Histo, so they have to be calculated before Page() is called.
  CalcParetoHisto(Table, P, {1, 1, 1, 6}, false, Histo);
  const QString page = Page();
  // The value 2 occurs three times in six, which gives 50.00 per cent and, as the first bar, 50.00
  // cumulated. The value 0 occurs once and comes last. Since two is at least 0, the later
  // comparison also fails when the second text is missing.
  const int two = page.indexOf("[002]  two</td><td>3</td><td>50.00</td><td>50.00</td>");
  const int first = page.indexOf("[000]  x&lt;y</td><td>1</td>");
  EXPECT_GE(two, 0) << page.toStdString();
  EXPECT_GT(first, two);
  EXPECT_TRUE(page.contains("<td>0...2</td>"));
}

TEST_F(StatsView, KindAboveSevenGivesNoPage) {
  P.KindOfDisp = TKindOfDisp(9);
  EXPECT_TRUE(Page().isEmpty());
}

// Every number of the page keeps four significant digits, whatever the scale of the data: the
// index plot, the x-y plot and the histogram (with its percentiles) of 30 values.
struct TViewScaledCase {
  std::string name;
  TKindOfDisp Kind;
  double Scale;
};

class StatsViewScaled : public StatsView, public testing::WithParamInterface<TViewScaledCase> {
 protected:
  // Refills the member Table on every call and returns the text lines, so the test can keep the
  // lines of one scale while the next call overwrites the data.
  QStringList ScaledPage(double Scale) {
    Table.Resize(2, 30);
    for (int r = 1; r <= 30; ++r) {
      // The sine and cosine keep the values from being round, as round values would hide a lack of
      // digits; column 2 also has both signs.
      Table.SetElem(1, r, Scale * (2 + 0.5 * r + std::sin(1.7 * r)));
      Table.SetElem(2, r, Scale * std::cos(0.9 * r));
    }
    P.KindOfDisp = GetParam().Kind;
    P.DispIx = {0, 1, 2, 1, 30};
    return HtmlTextLines(Page());
  }
};

TEST_P(StatsViewScaled, NumbersShowFourSignificantDigits) {
  const QStringList lines = ScaledPage(GetParam().Scale);
  EXPECT_EQ(ShortNumbers(lines, 4, {"[P=95 %]"}), QStringList()) << lines.join('\n').toStdString();
  // The page of the same data at scale 1 is the reference. ScaledPage(1) overwrites the table,
  // which does no harm because lines was taken before.
  EXPECT_EQ(HiddenZeros(lines, ScaledPage(1)), QStringList()) << lines.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Scales, StatsViewScaled,
                         testing::Values(TViewScaledCase{"IndexSmall", kdColIdx, 1e-4},
                                         TViewScaledCase{"XYSmall", kdColCol, 1e-4},
                                         TViewScaledCase{"XYLarge", kdColCol, 1e4},
                                         TViewScaledCase{"HistogramSmall", kdHisto, 1e-4},
                                         TViewScaledCase{"HistogramLarge", kdHisto, 1e4}),
                         RowName<TViewScaledCase>);

}  // namespace
