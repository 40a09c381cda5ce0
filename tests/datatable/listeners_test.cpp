// The table's listeners: any number hear each change once, beside the single-handler events; a
// bulk operation is one announcement of all it changed; whole replacements are marked.
#include "datatable/datatable.h"

#include "filehelpers.h"
#include "matrix/matrix.h"
#include "tablehelpers.h"

#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every announcement of one table, as the listener heard it.
struct TListener {
  std::vector<TTableChange> Heard;
  // As the connection's receiver, this member makes Qt drop the connection when the listener is
  // destroyed. Without it the lambda would go on being called with a dangling this.
  QObject Context;

  // The lambda appends one entry per signal, so the size of Heard counts announcements. It
  // captures this, so the listener must outlive its use or be destroyed whole, never moved.
  void Listen(TDataTable &t) {
    QObject::connect(&t, &TDataTable::Changed, &Context,
                     [this](TDataTable *, const TTableChange &c) { Heard.push_back(c); });
  }
};

TEST(TableListeners, TwoListenersAndTheHandlerEachHearOneChangeOnce) {
  TDataTable t;
  t.Resize(2, 2);
  TTableLog log;
  log.Watch(t);
  TListener grid, editor;
  grid.Listen(t);
  editor.Listen(t);
  t.SetElem(2, 2, 7);
  EXPECT_EQ(log.Take(), "D");
  for (const TListener *l : {&grid, &editor}) {
    ASSERT_EQ(l->Heard.size(), 1u);
    EXPECT_EQ(l->Heard[0].What, unsigned(tcData));
  }
  // A listener that goes away is no longer called; the other one still is.
  {
    TListener gone;
    gone.Listen(t);
  }
  t.SetColName(1, "x");
  // Two entries: the cell written before and the name written now. Had the destroyed listener
  // still been connected, this signal would have run its lambda on freed stack memory.
  EXPECT_EQ(grid.Heard.size(), 2u);
  EXPECT_EQ(editor.Heard.back().What, unsigned(tcNames));
}

// One operation with what it must announce. The mask in what is compared for equality, so an extra
// part fails the case just as a missing one does.
struct TBulkCase {
  std::string name;
  std::function<void(TDataTable &)> op;
  std::string events;  // of the single-handler events, as before
  unsigned what;
};

class TableBulkAnnouncement : public testing::TestWithParam<TBulkCase> {};

TEST_P(TableBulkAnnouncement, OneAnnouncementOfEverythingChanged) {
  TDataTable t;
  // Each inner list is a column, so the table has 2 columns and 3 rows. It is filled before anyone
  // listens, which keeps the setup out of both counts.
  SetColumns(t, {{1, 2, 3}, {4, 5, 6}});
  TTableLog log;
  log.Watch(t);
  TListener l;
  l.Listen(t);
  GetParam().op(t);
  EXPECT_EQ(log.Take(), GetParam().events);
  ASSERT_EQ(l.Heard.size(), 1u);
  EXPECT_EQ(l.Heard[0].What, GetParam().what);
  // The old size is checked just where a size change is announced; 2 and 3 are the dimensions of
  // the table filled above.
  if (GetParam().what & tcSize) {
    EXPECT_EQ(l.Heard[0].OldColumns, 2);
    EXPECT_EQ(l.Heard[0].OldRows, 3);
  }
}

// The table is static but refilled on each call, so no case sees what an earlier one left in it.
// Its 3 columns by 2 rows differ from the tested table in both dimensions, which makes a copy of
// the whole table change the size.
TDataTable &Source() {
  static TDataTable s;
  SetColumns(s, {{9, 8}, {7, 6}, {5, 4}});
  return s;
}

// Size and whole replacement are left out, since clearing a table touches all these parts without
// either; the cases add them where they apply.
constexpr unsigned AllParts = tcData | tcCellStates | tcSetup | tcNames | tcAttrib;

INSTANTIATE_TEST_SUITE_P(
    Operations, TableBulkAnnouncement,
    testing::Values(TBulkCase{"Clone", [](TDataTable &t) { t.Clone(&Source()); }, "RDCSNAR",
                              AllParts | tcSize | tcWhole},
                    TBulkCase{"TakeContentsOf",
                              [](TDataTable &t) {
                                // TakeContentsOf exchanges the two tables, so it gets a local
                                // clone. Given the shared source directly, it would put the old
                                // contents of t there.
                                TDataTable s;
                                s.Clone(&Source());
                                t.TakeContentsOf(s);
                              },
                              "DCANSR", AllParts | tcSize | tcWhole},
                    TBulkCase{"CopyFrom",
                              [](TDataTable &t) { t.CopyFrom(&Source(), 1, 1, 2, 2, 1, 1); }, "DC",
                              tcData | tcCellStates},
                    TBulkCase{"InsertRow", [](TDataTable &t) { t.InsertRow(2); }, "RNACS",
                              tcSize | tcNames | tcAttrib | tcCellStates | tcSetup},
                    TBulkCase{"SortRowsWithHeaders",
                              [](TDataTable &t) { t.SortRows(1, false, 0, 0, 0, 0, true); }, "DNA",
                              tcData | tcNames | tcAttrib},
                    TBulkCase{"Clear", [](TDataTable &t) { t.Clear(); }, "DNACS",
                              tcData | tcNames | tcAttrib | tcCellStates | tcSetup},
                    TBulkCase{"SetIsEmpty", [](TDataTable &t) { t.SetIsEmpty(1, 1, true); }, "CD",
                              tcCellStates | tcData}),
    [](const testing::TestParamInfo<TBulkCase> &info) { return info.param.name; });

TEST(TableListeners, FileReadsAreWholeReplacements) {
  QTemporaryDir dir;
  TDataTable src;
  SetColumns(src, {{1, 2}, {3, 4}, {5, 6}});
  const QString asc = dir.filePath("t.asc"), xml = dir.filePath("t.xml");
  const QString csv = dir.filePath("t.csv");
  ASSERT_TRUE(src.ExportAsASC(asc, 4).isEmpty());
  ASSERT_TRUE(src.SaveAsXMLFile(xml, 4, "d"));
  // The header line gives the names and the two data lines the same 3 columns by 2 rows as the
  // source table, so one size check serves all three formats.
  WriteBytes(csv, "a,b,c\r\n1,3,5\r\n2,4,6\r\n");
  struct Read {
    const char *name;
    std::function<bool(TDataTable &)> read;
  };
  // Each reader gets a fresh table and listener, so exactly one entry must come from that read
  // alone.
  for (const Read &r : {Read{"asc", [&](TDataTable &t) { return t.ImportASC(asc) == 0; }},
                        Read{"xml", [&](TDataTable &t) { return t.LoadFromXMLFile(xml, "d"); }},
                        Read{"csv", [&](TDataTable &t) {
                               return t.ImportFromCSV(csv, csvComma, true, false) == 0;
                             }}}) {
    TDataTable t;
    TListener l;
    l.Listen(t);
    ASSERT_TRUE(r.read(t)) << r.name;
    ASSERT_EQ(l.Heard.size(), 1u) << r.name;
    // Masking leaves the size part out of the comparison, while every other part and the whole
    // mark must be set.
    EXPECT_EQ(l.Heard[0].What & (AllParts | tcWhole), AllParts | tcWhole) << r.name;
    EXPECT_EQ(t.NrOfColumns(), 3) << r.name;
  }
  // A file that is not read announces nothing as a change of contents.
  TDataTable t;
  TListener l;
  l.Listen(t);
  EXPECT_FALSE(t.LoadFromXMLFile(dir.filePath("none.xml"), "d"));
  EXPECT_TRUE(l.Heard.empty());
}

TEST(TableListeners, UpdatesCollectUntilTheOutermostEnds) {
  TDataTable t;
  t.Resize(2, 2);
  TTableLog log;
  log.Watch(t);
  TListener l;
  l.Listen(t);
  {
    // While this object lives, changes are only collected for the listeners; its destructor at the
    // closing brace sends the one announcement.
    TTableUpdate outer(t);
    t.SetElem(1, 1, 3);
    {
      // The inner update ends first and must stay silent. Its whole mark is not lost but joins the
      // parts the outer one announces.
      TTableUpdate inner(t, tcWhole);
      t.SetColName(2, "b");
    }
    t.SetNrOfRows(4);
    EXPECT_TRUE(l.Heard.empty());
  }
  // One letter for each of the three changes, in the order of the calls: data, name, resize.
  EXPECT_EQ(log.Take(), "DNR");
  ASSERT_EQ(l.Heard.size(), 1u);
  EXPECT_EQ(l.Heard[0].What, unsigned(tcData | tcNames | tcSize | tcWhole));
  // The old size is the one before the outermost update began, 2 rows, not the 4 set inside it.
  EXPECT_EQ(l.Heard[0].OldRows, 2);
  { TTableUpdate idle(t, tcWhole); }
  EXPECT_EQ(l.Heard.size(), 1u) << "an update without a change announces nothing";
}

TEST(TableListeners, TakeContentsOfExchangesWithoutCopying) {
  TDataTable t, s;
  SetColumns(t, {{1}});
  SetColumns(s, {{2, 3}, {4, 5}});
  s.SetComment("loaded");
  const TMatrix *own = t.NumericData();
  // The address of the first cell is taken before the exchange. Finding it in the other table
  // afterwards proves that the buffer itself changed hands.
  const double *cells = s.NumericData()->Mat[0].data();
  t.TakeContentsOf(s);
  EXPECT_EQ(t.NumericData(), own) << "each table keeps its matrix object";
  EXPECT_EQ(t.NumericData()->Mat[0].data(), cells) << "the cells moved, not copied";
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(t.Elem(2, 2), 5.0);
  EXPECT_EQ(t.Comment(), "loaded");
  // The source is not left empty: it now holds the former single cell of t, with its value 1.
  EXPECT_EQ(s.NrOfColumns(), 1);
  EXPECT_EQ(s.Elem(1, 1), 1.0);
}

}  // namespace
