// The data-change checksums of the current data set.
#include "shell/datachecksums.h"

#include "datatable/datatable.h"
#include "shell/currentdataset.h"
#include "shellfixture.h"

#include <functional>

namespace {

class Checksums : public testing::Test {
 protected:
  void SetUp() override {
    ResetShellState();
    // The recorded checksums are globals; clearing all three lists puts each test in the state
    // before any recording.
    DataChecksumValues.clear();
    DataChecksumNames.clear();
    DataChecksumStates.clear();
    TDataTable &t = CurrentDataTable();
    t.Resize(3, 4);
    // The value names its cell: column 2, row 3 holds 23.
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 4; ++r) t.SetElem(c, r, c * 10 + r);
  }
  void TearDown() override { ResetShellState(); }
};

TEST_F(Checksums, BeforeTheFirstRecordingEverythingCountsAsChanged) {
  EXPECT_TRUE(DataChangedSinceSave());
  CurrentDataTable().Resize(0, 0);
  EXPECT_TRUE(DataChangedSinceSave());
  // Recording an empty table stores no values, just as if nothing had been recorded, yet the table
  // now counts as unchanged. An empty DataChecksumValues alone therefore does not tell the two
  // states apart.
  StoreDataChecksums();
  EXPECT_TRUE(DataChecksumValues.isEmpty());
  EXPECT_FALSE(DataChangedSinceSave());
}

TEST_F(Checksums, TypingTheOldValueBackIsNoChange) {
  StoreDataChecksums();
  // The number of values is not the number of cells, which is 12 here.
  EXPECT_EQ(DataChecksumValues.size(), 64);
  CurrentDataTable().SetElem(2, 3, 99);
  EXPECT_TRUE(DataChangedSinceSave());
  CurrentDataTable().SetElem(2, 3, 23);
  EXPECT_FALSE(DataChangedSinceSave());
}

struct EditRow {
  std::string name;
  std::function<void(TDataTable &)> edit;
};

// Checksums already derives from testing::Test, so the parameter comes in through
// WithParamInterface.
class ChecksumEdit : public Checksums, public testing::WithParamInterface<EditRow> {};

TEST_P(ChecksumEdit, CountsAsChange) {
  StoreDataChecksums();
  GetParam().edit(CurrentDataTable());
  EXPECT_TRUE(DataChangedSinceSave());
}

// None of these edits alters a number in a cell, so each row shows that marks, names, classes,
// comment and scale are covered as well.
INSTANTIATE_TEST_SUITE_P(
    Edits, ChecksumEdit,
    testing::Values(EditRow{"MarkA", [](TDataTable &t) { t.SetCellState(1, 1, csMarkA); }},
                    EditRow{"MarkB", [](TDataTable &t) { t.SetCellState(3, 4, csMarkB); }},
                    EditRow{"ColumnRenamed", [](TDataTable &t) { t.SetColName(2, "new"); }},
                    EditRow{"ClassChanged", [](TDataTable &t) { t.SetRowAttrib(4, 5); }},
                    EditRow{"Comment", [](TDataTable &t) { t.SetComment("c"); }},
                    EditRow{"Scale", [](TDataTable &t) { t.SetMScaleType(1, stNominal); }}),
    RowName<EditRow>);

}  // namespace
