// The nominal identifier editor's list: loading, storing, blank entries and moving.
#include "dataedit/nominalids.h"

#include "datatable/datatable.h"

#include <gtest/gtest.h>

namespace {

// The list has one entry for each code from 0 to 150, whatever the number of rows. UndefinedID
// only stands in for a missing identifier, so storing turns it back into an empty one.
TEST(NominalIDs, AColumnWithoutIdentifiersListsUndefinedAndStoresEmpty) {
  TDataTable t;
  t.Resize(1, 2);
  t.SetMScaleType(1, stNominal);
  const QStringList ids = NominalIDList(t, 1);
  ASSERT_EQ(ids.size(), 151);
  EXPECT_EQ(ids.count(UndefinedID), 151);
  StoreNominalIDList(t, 1, ids);
  for (int k = 0; k <= 150; ++k) EXPECT_TRUE(t.NominalID(1, k).isEmpty());
}

TEST(NominalIDs, DraggingCodeZeroBelowCodeTwoShiftsTheOthersUp) {
  QStringList ids = {"a", "b", "c", "d"};
  // The target is an insertion place counted before the entry is taken out: place 3 puts "a" at
  // index 2, and place 4, the list's length, moves an entry to the end.
  MoveNominalID(ids, 0, 3);
  EXPECT_EQ(ids, QStringList({"b", "c", "a", "d"}));
  MoveNominalID(ids, 3, 0);
  EXPECT_EQ(ids, QStringList({"d", "b", "c", "a"}));
  MoveNominalID(ids, 1, 4);
  EXPECT_EQ(ids, QStringList({"d", "c", "a", "b"}));
  // A source index outside the list changes nothing.
  MoveNominalID(ids, 9, 0);
  EXPECT_EQ(ids, QStringList({"d", "c", "a", "b"}));
}

TEST(NominalIDs, BlankIdentifiersBecomeUndefinedAndAreStoredEmpty) {
  EXPECT_EQ(EditedNominalID("   "), UndefinedID);
  EXPECT_EQ(EditedNominalID("red"), "red");
  TDataTable t;
  t.Resize(1, 1);
  t.SetMScaleType(1, stOrdinal);
  t.SetNominalID(1, 0, "low");
  QStringList ids = NominalIDList(t, 1);
  EXPECT_EQ(ids[0], "low");
  // The blanks go straight into the list without EditedNominalID, so storing has to recognise them
  // itself.
  ids[0] = "   ";
  ids[1] = "high";
  StoreNominalIDList(t, 1, ids);
  EXPECT_TRUE(t.NominalID(1, 0).isEmpty());
  EXPECT_EQ(t.NominalID(1, 1), "high");
}

}  // namespace
