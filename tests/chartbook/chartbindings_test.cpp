// The chart-component tables: every row declared and bound, the counts and order of the
// declarations, and pictures of the chartbook's page layouts to look at.
#include "chartbook_helpers.h"
#include "tests/common/testpaths.h"

#include <QTabWidget>

namespace {

TEST_F(ChartbookTest, EveryDeclaredChartMemberHasItsRoutineAndTheReverse) {
  TCompiledApi c;
  // Asserted, since the bindings are compared against the compiled script and would mean nothing
  // after a failed compile.
  ASSERT_TRUE(c.Script.Compile());
  for (const TClassBinding *b : DiagramClasses()) ExpectClassBound(c.Script, *b);
}

// Pins the size of each table, so a row added or dropped by accident shows up. A deliberate change
// of a table needs its numbers changed here too.
TEST(ChartBindingTables, DeclarationCountsAndOrder) {
  struct Count {
    const TClassBinding &Table;
    int Methods, Properties;
  };
  const Count counts[] = {
      {TScalePropsHorizBinding(), 0, 19}, {TScalePropsVertBinding(), 0, 19},
      {TTextLabelBinding(), 0, 16},       {TCrossHairBinding(), 0, 7},
      {TDEridiBinding(), 33, 33},         {TReportListViewBinding(), 35, 65},
      {TChartBookBinding(), 3, 4},
  };
  for (const Count &k : counts) {
    EXPECT_EQ(int(k.Table.Methods.size()), k.Methods) << k.Table.Name.toStdString();
    EXPECT_EQ(int(k.Table.Properties.size()), k.Properties) << k.Table.Name.toStdString();
  }
  QStringList names;
  for (const TClassBinding *b : DiagramClasses()) names << b->Name;
  // An exact comparison: a class added to DiagramClasses or moved within it fails here until the
  // list follows.
  EXPECT_EQ(names, QStringList({"TScalePropsHoriz", "TScalePropsVert", "TTextLabel", "TCrossHair",
                                "TDERIDI", "TREPORTLISTVIEW", "TChartBook"}));
  const QStringList lines = DeclarationTable(TReportListViewBinding());
  // The first line is pinned by position, the two properties below by their text alone.
  EXPECT_EQ(lines.first(), "function AddRow: longint;");
  EXPECT_TRUE(lines.contains("property AsNumber[integer, integer]: double; (read only)"));
  EXPECT_TRUE(lines.contains("property Header[integer]: TNameStrType;"));
}

// Pictures of three page layouts beside the build, for looking at.
TEST_F(ChartbookTest, PicturesOfThreePageLayouts) {
  struct Layout {
    const char *Name;
    bool C, T, M;
  };
  const Layout layouts[] = {{"chartbook-chart-memo", true, false, true},
                            {"chartbook-table-memo", false, true, true},
                            {"chartbook-all", true, true, true}};
  Form->resize(900, 600);
  for (int i = 0; i < 3; ++i) {
    const Layout &l = layouts[i];
    // Pages count from 1, the tabs of PG from 0.
    const int page = i + 1;
    Chart(page).SetRange(1, 0, 0, 10, 10);
    // The points (k, k * k / 10) end at (10, 10), the far corner of the range set above, so the
    // curve spans the whole chart.
    for (int k = 0; k <= 10; ++k) Chart(page).MarkAt(double(k), double(k * k) / 10, 2);
    Chart(page).ShowGraf();
    TReportListView &t = Table(page);
    t.SetNrOfColumns(2);
    t.SetNrOfRows(3);
    for (int r = 1; r <= 3; ++r) {
      t.SetElem(1, r, QStringLiteral("param %1").arg(r));
      t.SetElem(2, r, QString::number(r * 1.5));
    }
    Form->Page(page).Memo->Output->Append(QStringLiteral("memo of page %1").arg(page));
    ASSERT_EQ(Form->ChartBook().Configure(page, l.C, l.T, l.M, 260, 140), 0);
    Form->PG->setCurrentIndex(i);
    // The new layout takes effect while events are handled, so this has to come before the grab.
    Settle();
    const QImage shot = Form->grab().toImage();
    // The one check on the picture itself; how the layout looks is left to the eye, and the result
    // of the save is not tested.
    EXPECT_FALSE(shot.isNull());
    shot.save((VareloTestOutput() + QStringLiteral("/")) + QLatin1String(l.Name) +
              QStringLiteral(".png"));
  }
}

}  // namespace
