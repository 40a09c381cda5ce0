// Data set splitting: part sizes, blocked, interleaved and random parts, the file names inside
// the chosen folder, and refusals.
#include "datatable/datatable.h"

#include "filehelpers.h"
#include "foundation/random.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Splits a table of 10 rows and 2 columns into files, then reads them back to see what each part
// received. The first column holds the row number, so the values of a part tell which source rows
// it took. Each test gets a fresh table and its own temporary folder, so files of one test can't
// collide with those of another. A split returns 0 on success and a negative code on refusal.
class DataTableSplit : public ::testing::Test {
 protected:
  void SetUp() override {
    FTable.Resize(2, 10);
    for (int r = 1; r <= 10; ++r) {
      FTable.SetElem(1, r, r);
      FTable.SetElem(2, r, 100 + r);
      FTable.SetRowAttrib(r, r % 3);
    }
    FTable.SetComment("source");
    FTable.SetMScaleType(2, stOrdinal);
    FTable.SetCellState(2, 5, csEmpty);
  }
  QString Template(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }
  // The first column of a written part: the source row numbers it holds.
  std::vector<int> RowsOf(const char *file) const {
    TDataTable t;
    // EXPECT is needed here, because the ASSERT macros return without a value and so don't compile
    // in a function that returns a vector.
    EXPECT_EQ(t.ImportASC(FDir.filePath(QString::fromLatin1(file))), 0) << file;
    std::vector<int> rows;
    for (int r = 1; r <= t.NrOfRows(); ++r) rows.push_back(int(t.Elem(1, r)));
    return rows;
  }
  TDataTable FTable;
  QTemporaryDir FDir;
};

using TRows = std::vector<int>;

}  // namespace

TEST_F(DataTableSplit, PartSizes) {
  TIntArray n;
  // 10 rows in 3 parts make 3 rows each, and the row left over goes to the first part.
  EXPECT_EQ(FTable.PrepareSplitCounts(splitRows, 3, false, n), 0);
  EXPECT_EQ(n, (TIntArray{4, 3, 3}));
  // For test and training sets the number is the size of a test set, not a count of parts: 10 rows
  // give 3, 3, 3 and a last set of 1, while a single pair is 3 against 7.
  EXPECT_EQ(FTable.PrepareSplitCounts(splitTstTrn, 3, true, n), 0);
  EXPECT_EQ(n, (TIntArray{3, 3, 3, 1}));
  EXPECT_EQ(FTable.PrepareSplitCounts(splitTstTrn, 3, false, n), 0);
  EXPECT_EQ(n, (TIntArray{3, 7}));
  EXPECT_EQ(FTable.PrepareSplitCounts(splitColumns, 2, false, n), 0);
  EXPECT_EQ(n, (TIntArray{1, 1}));
  EXPECT_EQ(FTable.PrepareSplitCounts(splitColumns, 3, false, n), -1);
  EXPECT_EQ(FTable.PrepareSplitCounts(splitRows, 0, false, n), -1);
  EXPECT_EQ(FTable.PrepareSplitCounts(splitRows, 11, false, n), -1);
}

TEST_F(DataTableSplit, InterleavedRows) {
  QStringList names;
  ASSERT_EQ(
      FTable.SplitDataSet(splitRows, selmInterleave, 3, false, Template("set"), false, &names), 0);
  EXPECT_EQ(names, (QStringList{"set_001.asc", "set_002.asc", "set_003.asc"}));
  EXPECT_EQ(RowsOf("set_001.asc"), (TRows{1, 4, 7, 10}));
  EXPECT_EQ(RowsOf("set_002.asc"), (TRows{2, 5, 8}));
  EXPECT_EQ(RowsOf("set_003.asc"), (TRows{3, 6, 9}));
  // Source row 5 is the second row of part 2 and brings along its name, its attribute 5 % 3 = 2
  // and its empty cell. The ordinal scale of column 2 does not survive the file and reads back as
  // interval.
  TDataTable part;
  ASSERT_EQ(part.ImportASC(Template("set_002.asc")), 0);
  EXPECT_EQ(part.Comment(), "<p>file \"set\" split by rows, interleaved [part 2 of 3]</p>source");
  EXPECT_EQ(part.RowName(2), "R-5");
  EXPECT_EQ(part.RowAttrib(2), 2);
  EXPECT_TRUE(part.IsEmpty(2, 2));
  EXPECT_EQ(part.MScaleType(2), stInterval);
}

TEST_F(DataTableSplit, AllTestTrainingPairs) {
  QStringList names;
  ASSERT_EQ(FTable.SplitDataSet(splitTstTrn, selmInterleave, 3, true, Template("p"), false, &names),
            0);
  ASSERT_EQ(names.size(), 8);
  EXPECT_EQ(names[6], "p_004_tst.asc");
  EXPECT_EQ(names[7], "p_004_trn.asc");
  // Rows 1 to 9 are dealt out in steps of 3 and row 10 alone forms the fourth test set, whose
  // training file holds the other 9 rows.
  EXPECT_EQ(RowsOf("p_001_tst.asc"), (TRows{1, 4, 7}));
  EXPECT_EQ(RowsOf("p_001_trn.asc"), (TRows{2, 3, 5, 6, 8, 9, 10}));
  EXPECT_EQ(RowsOf("p_003_tst.asc"), (TRows{3, 6, 9}));
  EXPECT_EQ(RowsOf("p_004_tst.asc"), (TRows{10}));
  EXPECT_EQ(RowsOf("p_004_trn.asc"), (TRows{1, 2, 3, 4, 5, 6, 7, 8, 9}));

  ASSERT_EQ(FTable.SplitDataSet(splitTstTrn, selmBlocked, 4, false, Template("one"), false, &names),
            0);
  // The list still held the 8 earlier names, so this also shows that a split replaces its
  // contents.
  EXPECT_EQ(names, (QStringList{"one_tst.asc", "one_trn.asc"}));
  EXPECT_EQ(RowsOf("one_tst.asc"), (TRows{1, 2, 3, 4}));
  TDataTable part;
  ASSERT_EQ(part.ImportASC(Template("one_trn.asc")), 0);
  EXPECT_EQ(part.Comment(), "<p>file \"one\" training/test set pair, blocked</p>source");
}

TEST_F(DataTableSplit, ColumnsAndRandomParts) {
  ASSERT_EQ(FTable.SplitDataSet(splitColumns, selmBlocked, 2, false, Template("c"), false, nullptr),
            0);
  TDataTable part;
  ASSERT_EQ(part.ImportASC(Template("c_002.asc")), 0);
  EXPECT_EQ(part.NrOfColumns(), 1);
  EXPECT_EQ(part.Elem(1, 3), 103);
  EXPECT_EQ(part.ColName(1), "C-2");

  SetRandSeed(99);
  ASSERT_EQ(FTable.SplitDataSet(splitRows, selmRandSel, 3, false, Template("r"), false, nullptr),
            0);
  // The check holds for whatever rows the random choice picks: joined and sorted, the parts must
  // give 1 to 10, so a lost or doubled row fails.
  TRows all;
  for (const char *f : {"r_001.asc", "r_002.asc", "r_003.asc"}) {
    const TRows rows = RowsOf(f);
    all.insert(all.end(), rows.begin(), rows.end());
  }
  EXPECT_EQ(RowsOf("r_001.asc").size(), 4u);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (TRows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(DataTableSplit, NamesStayInTheFolderAndRefusals) {
  QStringList names = {"old"};
  ASSERT_EQ(FTable.SplitDataSet(splitRows, selmBlocked, 2, false, Template("my data:*set"), false,
                                &names),
            0);
  EXPECT_EQ(names, (QStringList{"my_data__set_001.asc", "my_data__set_002.asc"}));
  EXPECT_TRUE(QFileInfo::exists(Template("my_data__set_001.asc")));

  const QByteArray before = ReadBytes(Template("my_data__set_001.asc"));
  // Changing a cell first makes an unwanted overwrite visible, since the old bytes would then
  // differ from newly written ones.
  FTable.SetElem(1, 1, 42);
  EXPECT_EQ(FTable.SplitDataSet(splitRows, selmBlocked, 2, false, Template("my data:*set"), false,
                                &names),
            -2);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(ReadBytes(Template("my_data__set_001.asc")), before);
  EXPECT_EQ(
      FTable.SplitDataSet(splitRows, selmBlocked, 2, false, Template("my data:*set"), true, &names),
      0);
  EXPECT_EQ(RowsOf("my_data__set_001.asc").front(), 42);

  // Permission to overwrite doesn't lift the other refusals: 20 parts exceed the 10 rows, and the
  // folder "none" does not exist.
  EXPECT_EQ(FTable.SplitDataSet(splitRows, selmBlocked, 20, false, Template("x"), true, &names),
            -1);
  EXPECT_EQ(FTable.SplitDataSet(splitRows, selmBlocked, 2, false, Template("none/x"), true, &names),
            -3);
  EXPECT_TRUE(names.isEmpty());
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files).filter("tmp").size(), 0);
}
