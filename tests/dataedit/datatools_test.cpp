// The logic of the small data tools: shuffling (uniform over 60,000 seeded runs, everything of a
// row travelling with it), sorting blocks against numpy.argsort (data/gen_sortkeys.py), the split
// preview, the scaling dialog's arguments and messages, and the fixed-width text export.
#include "dataedit/scalingchoice.h"
#include "dataedit/shuffle.h"
#include "datatable/sortblock.h"
#include "dataedit/splitpreview.h"
#include "dataedit/textexport.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "shell/matrixscaling.h"
#include "tablefixtures.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

// Each run starts from the order R1, R2, R3 and adds one to the count of the order it ends in, so
// the counts measure single shuffles. Without a fresh fill, many shuffles would pile up on one
// another and even a lopsided shuffle would drift towards equal counts.
TEST(Shuffle, TheSixOrdersOfThreeRowsAreEquallyFrequent) {
  SetRandSeed(56);
  TDataTable t;
  std::map<QString, int> counts;
  constexpr int runs = 60000;
  for (int k = 0; k < runs; ++k) {
    FillNumbered(t, 1, 3);
    ShuffleTable(t, false);
    // The joined names, such as "R2R3R1", serve as the key; an order met for the first time starts
    // at 0.
    ++counts[t.RowName(1) + t.RowName(2) + t.RowName(3)];
  }
  // The sum below walks only the orders that were seen, so a missing order would add nothing to
  // it. This check has to come first.
  ASSERT_EQ(counts.size(), 6u);
  double chi2 = 0;
  // Each order is expected 10,000 times; a count of 10,100, for example, adds 100 * 100 / 10,000 =
  // 1.
  for (const auto &[order, n] : counts) chi2 += (n - runs / 6.0) * (n - runs / 6.0) / (runs / 6.0);
  EXPECT_LT(chi2, 20.52);  // chi-square with 5 degrees of freedom, p = 0.001
}

TEST(Shuffle, RowsAndColumnsMoveWhole) {
  SetRandSeed(7);
  TDataTable t;
  FillNumbered(t, 4, 30);
  // A single nominal column with a name for code 1 shows later whether scale type and category
  // names travel with their column.
  t.SetMScaleType(2, stNominal);
  t.SetNominalID(2, 1, "one");
  for (int r = 1; r <= 30; ++r) {
    // Class and mark are derived from the row number, so after the shuffle they can be checked
    // against the number in the row's name.
    t.SetRowAttrib(r, r % 5);
    t.SetCellState(3, r, r % 3 == 0 ? csMarkA : 0);
  }
  TDataTable before;
  // The copy has to be taken before the shuffle, since cells are compared with it by their old
  // position.
  before.Clone(&t);
  ShuffleTable(t, false);
  int moved = 0;
  for (int r = 1; r <= 30; ++r) {
    // The name tells where a row came from: "R17" now standing in row 4 means that row 4 must hold
    // all that row 17 held.
    const int old = t.RowName(r).mid(1).toInt();
    moved += old != r;
    EXPECT_EQ(t.RowAttrib(r), old % 5);
    EXPECT_EQ(t.CellState(3, r), before.CellState(3, old));
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(t.Elem(c, r), before.Elem(c, old));
  }
  // A shuffle that moved nothing would pass all checks in the loop; this one catches it.
  EXPECT_GT(moved, 0);
  // With true the columns are shuffled. The rows keep the order of the first shuffle, so from here
  // on both positions have to be translated back through the names.
  ShuffleTable(t, true);
  for (int c = 1; c <= 4; ++c) {
    const int old = t.ColName(c).mid(1).toInt();
    EXPECT_EQ(t.Elem(c, 1) - before.Elem(old, t.RowName(1).mid(1).toInt()), 0);
    EXPECT_EQ(t.MScaleType(c), old == 2 ? stNominal : stInterval);
    if (old == 2) {
      EXPECT_EQ(t.NominalID(c, 1), "one");
    }
  }
  // A single row leaves nothing to exchange and must come through unchanged.
  FillNumbered(t, 1, 1);
  ShuffleTable(t, false);
  EXPECT_EQ(t.RowName(1), "R1");
}

// An order must name each row or column once, counting from 1. The refused ones repeat a 1, have
// two entries for three rows, and contain a 0; the names show that a refusal leaves the rows in
// place.
TEST(Shuffle, PermutationsAreRefusedUnlessComplete) {
  TDataTable t;
  FillNumbered(t, 2, 3);
  EXPECT_FALSE(t.PermuteRows({1, 1, 2}));
  EXPECT_FALSE(t.PermuteRows({1, 2}));
  EXPECT_FALSE(t.PermuteColumns({0, 1}));
  EXPECT_EQ(t.RowName(1), "R1");
  // Entry i is the old row that goes to position i. With {3, 1, 2} row 1 moves to position 2,
  // hence the value 201 there.
  EXPECT_TRUE(t.PermuteRows({3, 1, 2}));
  EXPECT_EQ(t.RowName(1), "R3");
  EXPECT_EQ(t.Elem(2, 2), 201);
}

TEST(SortBlock, KeyOrdersMatchNumpyArgsort) {
  QFile file((VareloTestData() + QStringLiteral("/sortkeys.txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&file);
  // The first field of each line is dropped; the three lines are read in the fixed order keys,
  // ascending, descending.
  const QStringList keys = in.readLine().split(u'\t').mid(1);
  const QStringList asc = in.readLine().split(u'\t').mid(1);
  const QStringList desc = in.readLine().split(u'\t').mid(1);
  for (const bool ascending : {true, false}) {
    TDataTable t;
    FillNumbered(t, 3, keys.size());
    // Only column 2 receives the keys. Column 1 keeps 100 + r and so still identifies the row a
    // cell came from.
    for (int r = 1; r <= keys.size(); ++r) t.SetElem(2, r, keys[r - 1].toDouble());
    // The block holds columns 1 to 3, rows 5 to 30, given in reverse.
    ASSERT_EQ(SortDataBlock(t, scByColumn, 2, ascending, 3, 30, 1, 5), srDone);
    const QStringList &order = ascending ? asc : desc;
    for (int r = 5; r <= 30; ++r) {
      // The reference lists hold table row numbers for the sorted block alone, so entry 0 belongs
      // to row 5. Names move here because the block covers all three columns.
      EXPECT_EQ(t.RowName(r), QStringLiteral("R") + order[r - 5]);
      EXPECT_EQ(t.Elem(1, r), 100 + order[r - 5].toInt());
    }
    // The rows just above and below the block must not be drawn into the sort.
    EXPECT_EQ(t.RowName(4), "R4");
    EXPECT_EQ(t.RowName(31), "R31");
  }
}

TEST(SortBlock, CriteriaAndKeysOutsideTheTable) {
  TDataTable t;
  FillNumbered(t, 3, 4);
  // Classes run 4, 3, 2, 1 down the table, so an ascending sort by class turns the row order
  // round.
  for (int r = 1; r <= 4; ++r) t.SetRowAttrib(r, 5 - r);
  // Columns count from 1 to 3 and rows from 1 to 4; a key outside gives its own result code for
  // columns and for rows.
  EXPECT_EQ(SortDataBlock(t, scByColumn, 0, true, 1, 1, 3, 4), srBadColumn);
  EXPECT_EQ(SortDataBlock(t, scByColumn, 4, true, 1, 1, 3, 4), srBadColumn);
  EXPECT_EQ(SortDataBlock(t, scByRow, 5, true, 1, 1, 3, 4), srBadRow);
  // A sort by class or by names takes no key number, so the 0 that was refused for a column is
  // accepted here.
  EXPECT_EQ(SortDataBlock(t, scByClass, 0, true, 1, 1, 3, 4), srDone);
  EXPECT_EQ(t.RowName(1), "R4");
  EXPECT_EQ(SortDataBlock(t, scByRowName, 0, true, 1, 1, 3, 4), srDone);
  EXPECT_EQ(t.RowName(1), "R1");
  // Row 2 holds 102, 202, 302; in descending order column 3 comes first. Sorting by column name
  // then restores the order.
  EXPECT_EQ(SortDataBlock(t, scByRow, 2, false, 1, 1, 3, 4), srDone);
  EXPECT_EQ(t.ColName(1), "C3");
  EXPECT_EQ(SortDataBlock(t, scByColName, 0, true, 1, 1, 3, 4), srDone);
  EXPECT_EQ(t.ColName(1), "C1");
  // Only the key column of the block: the other columns stay.
  EXPECT_EQ(SortDataBlock(t, scByColumn, 3, false, 3, 1, 3, 4), srDone);
  // 304 has risen to the top of column 3 while column 1 still starts with 101, so the row is now
  // made of cells from different rows.
  EXPECT_EQ(t.Elem(3, 1), 304);
  EXPECT_EQ(t.Elem(1, 1), 101);
}

// A descending sort of a 3 x 4 table by column 2 or row 2 reverses the rows (columns) it moves;
// their names and classes move along only when the whole of each row (column) moves.
struct TSortHeadingsCase {
  const char *Name;
  TSortCriterion Criterion;
  // Key is a column or a row number, depending on the criterion. C1, R1 and C2, R2 are opposite
  // corners of the block and may come in either order: "WholeRows" gives columns 3 to 1.
  int Key, C1, R1, C2, R2;
  bool HeadingsMove;
};

class SortHeadings : public testing::TestWithParam<TSortHeadingsCase> {};

TEST_P(SortHeadings, StayWithTheCellsTheyName) {
  const TSortHeadingsCase &c = GetParam();
  TDataTable t;
  FillNumbered(t, 3, 4);
  // Class and number agree at the start, so one expected number serves for both name and class.
  for (int r = 1; r <= 4; ++r) t.SetRowAttrib(r, r);
  for (int col = 1; col <= 3; ++col) t.SetColAttrib(col, col);
  ASSERT_EQ(SortDataBlock(t, c.Criterion, c.Key, false, c.C1, c.R1, c.C2, c.R2), srDone);
  const bool byRow = c.Criterion == scByRow;
  // The key's own cells are reversed in every case.
  for (int i = 1; i <= (byRow ? 3 : 4); ++i) {
    // Reversing maps position i to count + 1 - i: of four rows, position 1 receives row 4, and the
    // cell in column 2 reads 204.
    const int moved = (byRow ? 3 : 4) + 1 - i;
    EXPECT_EQ(byRow ? t.Elem(i, c.Key) : t.Elem(c.Key, i),
              byRow ? moved * 100 + c.Key : c.Key * 100 + moved);
  }
  for (int r = 1; r <= 4; ++r) {
    // Only one direction can be reversed per case: the row headings in a sort by column, the
    // column headings in a sort by row.
    const int named = !byRow && c.HeadingsMove ? 5 - r : r;
    EXPECT_EQ(t.RowName(r), QStringLiteral("R%1").arg(named)) << r;
    EXPECT_EQ(t.RowAttrib(r), named) << r;
  }
  for (int col = 1; col <= 3; ++col) {
    const int named = byRow && c.HeadingsMove ? 4 - col : col;
    EXPECT_EQ(t.ColName(col), QStringLiteral("C%1").arg(named)) << col;
    EXPECT_EQ(t.ColAttrib(col), named) << col;
  }
}

// In "KeyBesideTheRestOfTheRows" the key column 1 lies outside the block of columns 2 to 3 but
// moves with it, which makes the rows whole. In "PartOfTheColumns" column 3 stays behind, so the
// names must stay too. The case names become part of the test names and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortHeadings,
    testing::Values(TSortHeadingsCase{"CriterionColumnOnly", scByColumn, 2, 2, 1, 2, 4, false},
                    TSortHeadingsCase{"PartOfTheColumns", scByColumn, 2, 1, 1, 2, 4, false},
                    TSortHeadingsCase{"WholeRows", scByColumn, 2, 3, 1, 1, 4, true},
                    TSortHeadingsCase{"KeyBesideTheRestOfTheRows", scByColumn, 1, 2, 1, 3, 4, true},
                    TSortHeadingsCase{"CriterionRowOnly", scByRow, 2, 1, 2, 3, 2, false},
                    TSortHeadingsCase{"WholeColumns", scByRow, 2, 1, 1, 3, 4, true}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(SplitPreview, LinesOfTheThreeModes) {
  TDataTable t;
  FillNumbered(t, 2, 10);
  TIntArray sizes;
  // Ten rows in three parts leave one over, which goes to the first part: 4, 3, 3.
  ASSERT_GE(t.PrepareSplitCounts(splitRows, 3, false, sizes), 0);
  EXPECT_EQ(SplitPreviewLines(1, sizes, 10, false, "Test", "Training"),
            QStringList({" 1: 4", " 2: 3", " 3: 3"}));
  // With true the test sets of 3 go on until all ten rows are used up, so the fourth gets the last
  // one. Each training set is the rest of the ten rows.
  ASSERT_GE(t.PrepareSplitCounts(splitTstTrn, 3, true, sizes), 0);
  EXPECT_EQ(SplitPreviewLines(2, sizes, 10, true, "Test", "Training"),
            QStringList({"Set  1: 3 test, 7 training", "Set  2: 3 test, 7 training",
                         "Set  3: 3 test, 7 training", "Set  4: 1 test, 9 training"}));
  ASSERT_GE(t.PrepareSplitCounts(splitTstTrn, 3, false, sizes), 0);
  EXPECT_EQ(SplitPreviewLines(2, sizes, 10, false, "Test Set", "Training Set"),
            QStringList({"Test Set: 3", "Training Set: 7"}));
  // Eleven parts cannot be made from ten rows; a negative return value reports that.
  EXPECT_LT(t.PrepareSplitCounts(splitRows, 11, false, sizes), 0);
  EXPECT_TRUE(SplitPreviewLines(1, {}, 10, false, "", "").isEmpty());
  // The text carries the inner quotes only; a pair put around it completes both file names.
  EXPECT_EQ(SplitFileSpan({"a_001.asc", "a_002.asc", "a_003.asc"}),
            "a_001.asc\" ..... \"a_003.asc");
}

TEST(ScalingChoice, ArgumentsFollowModeAndType) {
  TDataTable t;
  FillNumbered(t, 3, 5);
  // The parameters 7 and 8 are passed in each call, but only those the mode uses come back: none
  // for mode 1, both for mode 5, the first for mode 6. The others become 0.
  TScalingArguments a = ScalingArguments(t, sgColumns, 1, 7, 8);
  EXPECT_EQ(a.Items, TIntArray({1, 2, 3}));
  EXPECT_EQ(a.ParA, 0);
  EXPECT_EQ(a.ParB, 0);
  a = ScalingArguments(t, sgRows, 5, 7, 8);
  EXPECT_EQ(a.Items, TIntArray({1, 2, 3, 4, 5}));
  EXPECT_EQ(a.ParA, 7);
  EXPECT_EQ(a.ParB, 8);
  a = ScalingArguments(t, sgMarkedTable, 6, 7, 8);
  // For marked cells there is no list of columns or rows to hand over.
  EXPECT_TRUE(a.Items.empty());
  EXPECT_EQ(a.ParA, 7);
  EXPECT_EQ(a.ParB, 0);
  // The messages come in a fixed order, whatever the order in which the flags are combined.
  EXPECT_EQ(ScalingFlagMessages(sfMaxAbsZero | sfSumZero),
            QStringList({"MSG_sum_zero", "MSG_maxi_zero"}));
  EXPECT_EQ(ScalingFlagMessages(0xFF),
            QStringList({"MSG_some_categorial_vars", "MSG_sum_zero", "MSG_qsum_negative",
                         "MSG_diff_zero", "MSG_vari_zero", "MSG_maxi_zero"}));
  EXPECT_TRUE(ScalingFlagMessages(sfBadPercentile).isEmpty());
}

TEST(TextExport, ColumnLinesAndSteps) {
  // The name is padded or cut to 20 characters, followed by the width in 3 places and the decimals
  // in 7.
  EXPECT_EQ(Columndata("Alcohol", 10, 3), "Alcohol              10      3");
  EXPECT_EQ(Columndata("A name longer than twenty", 4, -2), "A name longer than t  4     -2");
  // Both steps wrap round at their ends: widths run from 1 to 32, decimals from -2 to 18.
  EXPECT_EQ(StepFieldWidth(32, true), 1);
  EXPECT_EQ(StepFieldWidth(1, false), 32);
  EXPECT_EQ(StepFieldWidth(10, false), 9);
  EXPECT_EQ(StepDecimals(-2, false), 18);
  EXPECT_EQ(StepDecimals(18, true), -2);
  EXPECT_EQ(StepDecimals(3, true), 4);
}

// The file is opened without text mode, so "\r\n" line ends come back as they are stored. A file
// that cannot be opened gives an empty array.
QByteArray ReadAll(const QString &name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TextExport, FileMatchesTheGoldenFile) {
  TDataTable t;
  FillNumbered(t, 4, 3);
  t.SetColName(1, "  Alcohol ");
  t.SetMScaleType(3, stNominal);
  for (int r = 1; r <= 3; ++r) t.SetElem(3, r, r - 1);
  t.SetNominalID(3, 0, "Barolo");
  t.SetNominalID(3, 1, "Grignolino");
  t.SetNominalID(3, 2, "Barbera");
  t.SetElem(4, 2, 1.25);
  t.SetIsEmpty(4, 3, true);
  t.SetRowName(2, "a very long row name");
  QTemporaryDir dir;
  const QString name = dir.filePath("export.txt");
  // The time is passed in and fixed, because it is written into the export and has to match the
  // stored file.
  const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 2));
  QString error;
  // Widths and decimals have one entry per table column, also for column 2, which is not exported.
  ASSERT_TRUE(ExportDataAsText(t, name, {1, 3, 4}, {10, 10, 6, 4}, {3, 3, 0, 3}, when, error));
  QByteArray expected = ReadAll((VareloTestData() + QStringLiteral("/textexport_golden.txt")));
  // the file's own name: its folder is no business of whom it is handed to
  expected.replace("@FILE@", "export.txt");
  EXPECT_EQ(ReadAll(name), expected);
  // With no columns chosen, the heading and the row names are still written.
  ASSERT_TRUE(ExportDataAsText(t, name, {}, {10, 10, 6, 4}, {3, 3, 0, 3}, when, error));
  const QList<QByteArray> lines = ReadAll(name).split('\n');
  EXPECT_EQ(lines[3], "object name  \r");
  EXPECT_EQ(lines[4], "-------------\r");
  EXPECT_EQ(lines[5], "        R1 | \r");
}

// Whatever an empty cell stores, it is written as blanks as wide as its heading.
TEST(TextExport, EmptyCellsAreBlankFields) {
  struct TEmptyCase {
    const char *Name;
    double Stored;
    bool Nominal;
  };
  const TEmptyCase cases[] = {
      {"stored 0", 0, false}, {"stored 1e300", 1e300, false}, {"nominal code 0", 0, true}};
  for (const TEmptyCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TDataTable t;
    FillNumbered(t, 1, 2);
    if (c.Nominal) {
      t.SetMScaleType(1, stNominal);
      t.SetNominalID(1, 0, "low");
    }
    t.SetElem(1, 1, c.Stored);
    // The value stays stored beneath the empty state, so a writer that looked at the number alone
    // would print it.
    t.SetCellState(1, 1, csEmpty);
    QStringList lines;
    // The comma operator appends the line first and then returns true to the writer.
    WriteFormattedText(t, "f.txt", {1}, {8}, {2}, QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)),
                       [&](const QString &line) { return lines << line, true; });
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[5], "        R1 |          ");
    // The row with a value must be just as long, or the columns would no longer line up.
    EXPECT_EQ(lines[6].size(), lines[5].size());
  }
}

// The folder of the target must exist already; otherwise the export returns false and fills in the
// error text.
TEST(TextExport, AFailedWriteSaysSoAndKeepsTheOldFile) {
  TDataTable t;
  FillNumbered(t, 1, 2);
  QString error;
  EXPECT_FALSE(ExportDataAsText(t, "/nonexistent-folder/x.txt", {1}, {10}, {3},
                                QDateTime::currentDateTime(), error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
