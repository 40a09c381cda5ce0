// One script per chart-component class calls every member; its output must equal the golden
// text, and the effects are read back from the chartbook's charts, tables and window.
#include "chartbook_helpers.h"

#include "charts/scaleprops.h"

#include <QClipboard>
#include <QImage>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <bit>

namespace {

// Reads no more bytes than magic holds, so a file shorter than the signature compares unequal, and
// one that cannot be opened gives false instead of failing the test here.
bool FileStartsWith(const QString &name, const QByteArray &magic) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) && f.read(magic.size()) == magic;
}

class ChartScript : public ChartbookTest {
 protected:
  // Runs data/<name>.iscr (with %WORK% naming the work folder) and compares with the golden
  // text.
  void RunGolden(const QString &name) {
    QString source = TestData(name + QStringLiteral(".iscr"));
    // An ASSERT in a helper returns from the helper alone: when the script is missing, the calling
    // test still goes on to its own checks and reports those too.
    ASSERT_FALSE(source.isEmpty()) << name.toStdString();
    // Has to happen before the run, so that the files the script writes land in the folder where
    // the tests look for them.
    source.replace(QStringLiteral("%WORK%"), WorkDir);
    RunOk(source);
    ExpectGoldenOutput(name);
    EXPECT_FALSE(DataChangedByScript);
  }
};

TEST_F(ChartScript, TDEridi) {
  RunGolden(QStringLiteral("tderidi"));
  TDEridi &c = Chart(2);
  // the JPEG test ignores the extension's case; .gif writes nothing
  EXPECT_TRUE(FileStartsWith(WorkDir + QStringLiteral("chart.JPG"), "\xFF\xD8\xFF"));
  // Decodes the file again, which the signature check cannot replace; a picture that fails to load
  // has size 0 by 0.
  EXPECT_EQ(QImage(WorkDir + QStringLiteral("chart.JPG")).size(), QSize(400, 300));
  EXPECT_TRUE(FileStartsWith(WorkDir + QStringLiteral("chart.png"), "\x89PNG"));
  EXPECT_FALSE(QFile::exists(WorkDir + QStringLiteral("chart.gif")));
  // Reset made the chart's page the active one and the chart drags cross-hair 1
  EXPECT_EQ(Form->PG->currentIndex(), 1);
  EXPECT_TRUE(Form->PG->isTabVisible(1));
  EXPECT_TRUE(c.ScalePropsX(1)->Caption().isEmpty());
}

TEST_F(ChartScript, TScalePropsHoriz) {
  RunGolden(QStringLiteral("tscalepropshoriz"));
  const TScalePropsHoriz &s = *Chart(3).ScalePropsX(2);
  EXPECT_EQ(s.ColorScale(), 0x000080u);
  EXPECT_EQ(s.FontColor(), 0x000080u);
  EXPECT_EQ(s.Font().pointSize(), 14);
  EXPECT_EQ(s.ScaleLocation(), slTop);
  EXPECT_EQ(Chart(3).ScalePropsX(2)->RangeHigh(), 8);
}

TEST_F(ChartScript, TScalePropsVert) {
  RunGolden(QStringLiteral("tscalepropsvert"));
  EXPECT_EQ(Chart(3).ScalePropsY(2)->ScaleLocation(), slRight);
  EXPECT_EQ(Chart(3).ScalePropsY(2)->Caption(), u"time [s]");
}

TEST_F(ChartScript, TTextLabel) {
  RunGolden(QStringLiteral("ttextlabel"));
  const TTextLabel &t = Chart(4).TextLabels(3);
  EXPECT_EQ(t.Caption(), u"peak");
  EXPECT_EQ(t.FontColor(), 0x0000FFu);
  EXPECT_FALSE(t.Visible());
}

TEST_F(ChartScript, TCrossHair) {
  RunGolden(QStringLiteral("tcrosshair"));
  const TCrossHair &h = Chart(5).CrossHair(2);
  EXPECT_EQ(h.Mode(), chVert);
  EXPECT_EQ(h.LineWid(), 3);
  // -1.25 is exact in binary, so the plain comparison needs no tolerance.
  EXPECT_EQ(h.PosY(), -1.25);
}

TEST_F(ChartScript, TReportListView) {
  RunGolden(QStringLiteral("treportlistview"));
  TReportListView &t = Table(6);
  EXPECT_EQ(t.Comment(), u"a comment");
  // The clipboard belongs to the application and not to the script, so the copied rows can still
  // be read after the run.
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains(QStringLiteral("row1;4.5"))) << copied.toStdString();
  EXPECT_TRUE(copied.contains(QStringLiteral("row2;3.5"))) << copied.toStdString();
  QFile csv(WorkDir + QStringLiteral("table.csv"));
  EXPECT_TRUE(csv.exists());
  // the script's handlers are gone once the run ended
  EXPECT_FALSE(t.OnClick);
  EXPECT_FALSE(t.OnChange);
}

TEST_F(ChartScript, TChartBook) {
  RunGolden(QStringLiteral("tchartbook"));
  EXPECT_EQ(Form->width(), 700);
  // Tab indexes of the QTabWidget count from 0.
  EXPECT_EQ(Form->PG->tabText(0), u"Spectrum");
  EXPECT_EQ(Form->Page(1).MemoView->toPlainText(), u"first line\nsecond line");
  // Compares addresses: entry 4 of the chart book has to be the very object the helper returns for
  // 2, not a chart that merely looks the same.
  EXPECT_EQ(Form->ChartBook().GetChart(4), &Chart(2));
  EXPECT_EQ(Chart(1).Caption(), u"page one");
}

// Cell [1, 1] holds a text and cell [1, 2] a number written as text; the second shows that a NaN
// comes from the content and not from the way of reading.
TEST_F(ChartScript, AsNumberOfATextIsTheQuietNaN) {
  Table(1).SetNrOfColumns(1);
  Table(1).SetNrOfRows(2);
  Table(1).SetElem(1, 1, QStringLiteral("abc"));
  Table(1).SetElem(1, 2, QStringLiteral("2.5"));
  RunOk(
      QStringLiteral("begin Keep(ChartBook.Tables[1].AsNumber[1, 1]); "
                     "Keep(ChartBook.Tables[1].AsNumber[1, 2]); end."));
  // Stops here on a wrong count, since the indexing below would read past the end.
  ASSERT_EQ(Kept.size(), 2u);
  // A NaN is unequal even to itself, so the bits are compared: sign, the whole exponent and the
  // top fraction bit set, the rest zero.
  EXPECT_EQ(std::bit_cast<uint64_t>(Kept[0]), 0xFFF8000000000000ULL);
  EXPECT_EQ(Kept[1], 2.5);
}

TEST_F(ChartScript, TablesAndChartsOfAPageAreThatPagesControls) {
  // Table 3 and chart 3 share an index, and chart 7 is reached by its global name; the three
  // different texts would reveal a write that went to the wrong control.
  RunOk(
      QStringLiteral("begin ChartBook.Tables[3].Elem[1, 1] := 'x'; "
                     "ChartBook.Charts[3].Caption := 'c3'; Chart7.Caption := 'c7'; end."));
  EXPECT_EQ(Table(3).GetElem(1, 1), u"x");
  EXPECT_EQ(Chart(3).Caption(), u"c3");
  EXPECT_EQ(Chart(7).Caption(), u"c7");
}

TEST_F(ChartScript, ClassNamesAreFoundWithoutRegardToCase) {
  RunOk(
      QStringLiteral("var t: TREPORTLISTVIEW; d: tderidi; begin t := ChartBook.Tables[2]; "
                     "d := ChartBook.Charts[2]; Keep(t.NrOfRows + d.ActiveLayer); end."));
  // The sum uses both variables, so both declarations must have resolved. The 1.0 is the active
  // layer expected of an untouched chart: with 5 rows the script keeps 6.
  EXPECT_EQ(Kept, std::vector<double>({Table(2).NrOfRows() + 1.0}));
}

TEST_F(ChartScript, AClickAfterTheRunDoesNotCallTheScript) {
  RunOk(
      QStringLiteral("procedure Clicked(Sender: TObject); begin couts('clicked'); end;\n"
                     "begin ChartBook.Tables[2].OnClick := @Clicked; "
                     "if ChartBook.Tables[2].OnClick = nil then couts('none'); end."));
  // Shows that the handler really was set during the run; without this check an assignment that
  // did nothing would also pass the next one.
  EXPECT_FALSE(Output.Lines().contains(QStringLiteral("none")));
  EXPECT_FALSE(Table(2).OnClick);
}

}  // namespace
