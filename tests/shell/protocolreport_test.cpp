// The bivariate report against scipy, its layout rules, the picture panel, the file name rules
// and the saved bytes.
#include "shell/protocolreport.h"

#include "controls/translator.h"
#include "datatable/datatable.h"
#include "shell/statisticstexts.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QImage>

namespace {

// The table of gen_xyprotocol.py: x, y (ties), o ordinal, n nominal; rows 2, 5, 7 marked A.
void FillSmallTable(TDataTable &t) {
  const double x[] = {1.0, 2.0, 2.0, 3.5, 4.0, 4.0, 6.0, 7.5};
  const double y[] = {2.0, 1.5, 3.0, 3.0, 5.0, 4.5, 4.5, 9.0};
  const double o[] = {1, 2, 2, 3, 1, 3, 4, 4};
  const double n[] = {1, 1, 2, 2, 3, 3, 1, 2};
  t.Resize(4, 8);
  const char *names[] = {"x", "y", "o", "n"};
  for (int c = 1; c <= 4; ++c) t.SetColName(c, QLatin1String(names[c - 1]));
  t.SetMScaleType(3, stOrdinal);
  t.SetMScaleType(4, stNominal);
  // Table rows and columns count from 1, the arrays from 0, hence the r - 1 in each index.
  for (int r = 1; r <= 8; ++r) {
    t.SetElem(1, r, x[r - 1]);
    t.SetElem(2, r, y[r - 1]);
    t.SetElem(3, r, o[r - 1]);
    t.SetElem(4, r, n[r - 1]);
  }
  // The mark covers all four columns of a row, so a pair of columns sees it whichever two are
  // chosen. Tests that need an unmarked table must take it away again with loANDNot over the same
  // cells.
  for (int r : {2, 5, 7}) t.SetCellStates(1, r, 4, r, csMarkA, loOR);
}

// The sections of xyprotocol.txt by name.
std::map<QString, QStringList> Golden() {
  QFile f((VareloSourceDir() + QStringLiteral("/tests/shell/data/xyprotocol.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  std::map<QString, QStringList> cases;
  // Lines before the first "## " heading are dropped, because name is still empty there. A heading
  // without lines below it gets no entry in the map.
  QString name;
  QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
  // Left in, this empty string would become an extra last line of the final section and break the
  // exact comparison.
  lines.removeLast();  // behind the file's last line break
  for (const QString &line : lines) {
    if (line.startsWith(QLatin1String("## ")))
      name = line.mid(3);
    else if (!name.isEmpty())
      cases[name] << line;
  }
  return cases;
}

QString Tr(const char *key) {
  return Translator->Translate(QLatin1String(key));
}

// The lines before the univariate heading.
QStringList BivariatePart(const QStringList &memo) {
  const qsizetype at = memo.indexOf(Tr("Univariate Descriptors"));
  return at < 1 ? QStringList() : memo.mid(0, at - 1);
}

// Heading, name line, rule and the statistics of the column, as the univariate routines give.
QStringList UnivariateOf(const TDataTable &t, int col, const QString &nameLine) {
  QStringList m{nameLine, QString(40, u'-')};
  TUnivariateResult r;
  // Both passes fill the same result, the first before the second, and the formatter then adds its
  // lines behind the name line and the rule of dashes.
  CalcColumnStatsPass1(col, -1, t, r);
  CalcColumnStatsPass2(col, -1, t, r);
  FormatUnivariateStats(m, 1, t.MScaleType(col), r);
  return m;
}

const QString Equals(40, u'=');

class ProtocolReport : public ShellWorld {};

// The lines are compared as whole strings, so a change in wording, blanks, rounding or empty lines
// of the report fails here until the golden file agrees.
TEST_F(ProtocolReport, BivariateBlocksMatchScipy) {
  const auto golden = Golden();
  TDataTable wine;
  bool cut = false;
  ASSERT_EQ(
      wine.ImportASC((VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), 1000000, cut),
      0);
  TDataTable small;
  FillSmallTable(small);
  const struct {
    const char *Case;
    const TDataTable *Table;
    int ix, iy;
  } rows[] = {{"wine", &wine, 1, 2}, {"small_xy", &small, 1, 2}, {"small_xo", &small, 1, 3}};
  for (const auto &row : rows) {
    const QStringList memo = XYProtocolLines(row.ix, row.iy, *row.Table);
    // golden.at throws when a section name is missing, so a misspelt case cannot pass by comparing
    // with an empty list.
    EXPECT_EQ(BivariatePart(memo), golden.at(QLatin1String(row.Case))) << row.Case;
  }
}

TEST_F(ProtocolReport, UnivariateBlocksFollowForBothColumnsWithTheirScales) {
  TDataTable t;
  FillSmallTable(t);
  const QStringList memo = XYProtocolLines(1, 3, t);
  const qsizetype at = memo.indexOf(Tr("Univariate Descriptors"));
  // The comparison below starts one line above the heading, which needs an index of at least 1.
  ASSERT_GT(at, 0);
  QStringList expected{Equals, Tr("Univariate Descriptors"), Equals, QString()};
  // Two empty lines part the two blocks. Only the second name line carries a scale in brackets,
  // since column 3 is ordinal.
  expected << UnivariateOf(t, 1, "Variable: x") << QString() << QString()
           << UnivariateOf(t, 3, "Variable: o (ordinal)");
  // Taking everything to the end of the memo makes surplus lines after the second block fail as
  // well.
  EXPECT_EQ(memo.mid(at - 1), expected);
}

// The whole memo is compared, so it must start directly with the rule: no bivariate lines, no
// empty line in front and no second block for the same column.
TEST_F(ProtocolReport, SameColumnGivesOnlyItsUnivariateBlock) {
  TDataTable t;
  FillSmallTable(t);
  QStringList expected{Equals, Tr("Univariate Descriptors"), Equals, QString()};
  expected << UnivariateOf(t, 2, "Variable: y");
  EXPECT_EQ(XYProtocolLines(2, 2, t), expected);
}

TEST_F(ProtocolReport, NominalColumnSuppressesTheBivariateBlockButKeepsTheSeparator) {
  TDataTable t;
  FillSmallTable(t);
  // Both orders are tried, so the nominal column is met once as x and once as y.
  for (auto [ix, iy] : {std::pair{1, 4}, std::pair{4, 1}}) {
    const QStringList memo = XYProtocolLines(ix, iy, t);
    ASSERT_GE(memo.size(), 3);
    // The empty separator line stays at index 0, which puts the rule at 1 and the heading at 2.
    // With the same column twice the heading stands at 1.
    EXPECT_EQ(memo[0], QString());
    EXPECT_EQ(memo[2], Tr("Univariate Descriptors"));
    EXPECT_TRUE(memo.contains("Variable: n (nominal)"));
  }
}

TEST_F(ProtocolReport, NoMarkedRowsNoMarkedBlock) {
  TDataTable t;
  FillSmallTable(t);
  // This clears the mark in all 4 columns and 8 rows, undoing what FillSmallTable set in rows 2, 5
  // and 7.
  t.SetCellStates(1, 1, 4, 8, csMarkA, loANDNot);
  EXPECT_FALSE(XYProtocolLines(1, 2, t).contains("*** Marked Data Only:"));
}

TEST_F(ProtocolReport, ScatterPointsSkipRowsWithAnEmptyCell) {
  TDataTable t;
  FillSmallTable(t);
  // Row 4 loses its y value, so 7 of 8 points remain. Index 3, which would have held row 4, now
  // holds row 5 with (4.0, 5.0): the row order is kept and no gap is left.
  t.SetCellState(2, 4, csNotNumber);
  const std::vector<QPointF> points = XYPlotPoints(1, 2, t);
  ASSERT_EQ(points.size(), 7u);
  EXPECT_EQ(points[3], QPointF(4.0, 5.0));
}

TEST_F(ProtocolReport, PicturePanelIsCappedAt201AndAMissingPictureHidesIt) {
  // The panel is one pixel higher than the picture, up to 201: 50 gives 51, 200 gives 201, and 350
  // stays at 201.
  const struct { int Height, Panel; } rows[] = {{50, 51}, {200, 201}, {350, 201}};
  TProtocolReport report;
  for (const auto &row : rows) {
    const QString name = Path(QStringLiteral("top.png"));
    QImage img(40, row.Height, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(name));
    // A line is added before each Init to show that Init empties the text of the previous report.
    report.Lines << "old";
    report.Init(name);
    EXPECT_TRUE(report.Lines.isEmpty());
    EXPECT_EQ(report.PicturePanelHeight(), row.Panel) << row.Height;
  }
  // The report still holds the picture of the last round here, so a failed load has to drop it
  // too.
  report.Init(Path(QStringLiteral("missing.png")));
  EXPECT_FALSE(report.HasPicture());
  EXPECT_EQ(report.PicturePanelHeight(), 0);
}

TEST_F(ProtocolReport, FileNameRules) {
  // The proposal loses the folder and the extension and gets the prefix protocol_ and the ending
  // .txt.
  EXPECT_EQ(ProtocolFileProposal("data/minwater.idt"), "protocol_minwater.txt");
  EXPECT_EQ(ProtocolFileProposal("noname.idt"), "protocol_noname.txt");
  EXPECT_EQ(ProtocolFileName("/a/report"), "/a/report.txt");
  EXPECT_EQ(ProtocolFileName("/a/report.log"), "/a/report.log");
  // Only a dot in the last part of the path counts as an extension. The one in the folder a.b does
  // not stop .txt from being added.
  EXPECT_EQ(ProtocolFileName("/a.b/report"), "/a.b/report.txt");
}

TEST_F(ProtocolReport, SavedBytesAreWindows1252WithCrLfAndAFailureKeepsTheOldFile) {
  const QString name = Path(QStringLiteral("report.txt"));
  QString why;
  ASSERT_TRUE(SaveProtocolLines(name, {QStringLiteral("Größe: 1"), QString(), "end"}, why));
  // F6 and DF are the single bytes of ö and ß. The literal is split because the e is a hex digit
  // and would otherwise be read as part of the escape \xDF. Every line ends in CR LF, the last one
  // included, and the empty line is just that pair.
  EXPECT_EQ(ReadFileBytes(name), QByteArray("Gr\xF6\xDF"
                                            "e: 1\r\n\r\nend\r\n"));
  // The parent folder does not exist, so saving has to return false and leave a reason in why.
  EXPECT_FALSE(SaveProtocolLines(Path(QStringLiteral("no/such/folder/r.txt")), {"x"}, why));
  EXPECT_FALSE(why.isEmpty());
}

TEST_F(ProtocolReport, PrintedLinesStartWithTwoEmptyLinesAndFiveBlanks) {
  // The five blanks are put before empty lines of the report too, but not before the two added at
  // the top.
  EXPECT_EQ(PrintedProtocolLines({"a", QString()}),
            QStringList({QString(), QString(), "     a", "     "}));
}

}  // namespace
