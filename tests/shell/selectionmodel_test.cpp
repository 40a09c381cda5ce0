// The selection model of the selection dialogs: click rules, shift ranges both ways, every n-th,
// the list's scrolling, store and reload, and the matching of stored variable sets.
#include "shell/selectionmodel.h"

#include "controls/reportlistdata.h"
#include "datatable/datatable.h"
#include "shellfixture.h"

#include <gtest/gtest.h>

namespace {

// The model counts its items from 1, so the loop runs from 1 through Count() and the result is in
// ascending order.
std::vector<int> Flagged(const TSelectionModel &m) {
  std::vector<int> items;
  for (int i = 1; i <= m.Count(); ++i)
    if (m.Flag(i)) items.push_back(i);
  return items;
}

// Takes the items in the order in which the model holds them, so a comparison also checks the
// order.
std::vector<int> Collected(const TSelectionModel &m) {
  std::vector<int> items;
  for (int i = 1; i <= m.SelCount(); ++i) items.push_back(m.SelItem(i));
  return items;
}

struct TClickCase {
  std::string name;
  bool multi;
  bool clearsAll;                            // the object dialog's single-selection rule
  std::vector<int> pre;                      // flagged and collected before the clicks
  std::vector<std::pair<int, bool>> clicks;  // item, Shift
  std::vector<int> flagged;
};

class Clicks : public testing::TestWithParam<TClickCase> {};

// The clicks start from a state in which flags and collected list agree. After multi-selection
// clicks both must still agree, item for item.
TEST_P(Clicks, LeaveTheFlagsTheRulesSay) {
  const TClickCase &c = GetParam();
  TSelectionModel m;
  m.Reset(12);
  m.SetMultiSelect(c.multi);
  m.SetSingleClickClearsAll(c.clearsAll);
  for (int ix : c.pre) m.SetFlag(ix, true);
  // The single-click rule looks at the collected items: with 3 and 5 collected, a click on 7 drops
  // 5 and leaves 3 and 7.
  m.Collect();
  for (const auto &[ix, shift] : c.clicks) m.Click(ix, shift);
  EXPECT_EQ(Flagged(m), c.flagged);
  if (c.multi) {
    EXPECT_EQ(Collected(m), c.flagged);
  }
}

// In the backward case 3 to 11 start flagged, the click on 10 clears it and makes it the anchor,
// and Shift on 4 copies the cleared flag over 4 to 10, which leaves 3 and 11. Without an earlier
// click the range starts at 1, so Shift on 4 clears 1 to 4 and 9 stays. Item 13 lies past the 12
// rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    testing::Values(
        TClickCase{"SingleClickReplacesThePreselection", false, false, {3}, {{7, false}}, {7}},
        TClickCase{
            "SingleClickClearsOnlyTheLastCollected", false, false, {3, 5}, {{7, false}}, {3, 7}},
        TClickCase{
            "SingleObjectClickLeavesExactlyTheClickedRow", false, true, {3, 5}, {{7, false}}, {7}},
        TClickCase{"MultiClickToggles", true, false, {2}, {{4, false}, {2, false}}, {4}},
        TClickCase{"ShiftForwardTakesTheAnchorsFlag",
                   true,
                   false,
                   {},
                   {{2, false}, {6, true}},
                   {2, 3, 4, 5, 6}},
        TClickCase{"ShiftBackwardClearsTheRange",
                   true,
                   false,
                   {3, 4, 5, 6, 7, 8, 9, 10, 11},
                   {{10, false}, {4, true}},
                   {3, 11}},
        TClickCase{"ShiftWithoutAnEarlierClickClearsFromTheStart",
                   true,
                   false,
                   {1, 2, 3, 9},
                   {{4, true}},
                   {9}},
        TClickCase{"ClickOutsideTheTableSelectsNothing", true, false, {}, {{13, false}}, {}}),
    RowName<TClickCase>);

TEST(SelectionModel, EveryNthInvertSelectAllAndReload) {
  TSelectionModel m;
  m.Reset(10);
  m.SetMultiSelect(true);
  // Steps of three from the first item give 1, 4, 7 and 10, the last one landing on the end of the
  // table.
  m.SelectEveryNth(3);
  EXPECT_EQ(Collected(m), (std::vector<int>{1, 4, 7, 10}));
  m.StoreSelection();
  m.Invert();
  EXPECT_EQ(Collected(m), (std::vector<int>{2, 3, 5, 6, 8, 9}));
  m.SelectAll();
  EXPECT_EQ(m.SelCount(), 10);
  m.ReloadSelection();
  EXPECT_EQ(Collected(m), (std::vector<int>{1, 4, 7, 10}));
  m.Clear();
  EXPECT_EQ(m.SelCount(), 0);
  // Item 0 is below the range and item 1 is past the end of the emptied list; both answer 0.
  EXPECT_EQ(m.SelItem(0), 0);
  EXPECT_EQ(m.SelItem(1), 0);
}

TEST(SelectionModel, DoubleClickWritesTheEntryWithoutCollecting) {
  TSelectionModel m;
  m.Reset(12);
  m.SetSingleClickClearsAll(true);
  m.SetFlag(4, true);  // preselected, not collected
  // The flag of 4 survives the double click although 9 is the one collected entry. The plain click
  // that follows clears 4 as well.
  m.DoubleClickItem(9);
  EXPECT_EQ(m.SelCount(), 1);
  EXPECT_EQ(m.SelItem(1), 9);
  EXPECT_EQ(Flagged(m), (std::vector<int>{4, 9}));
  m.Click(9, false);
  EXPECT_EQ(Flagged(m), (std::vector<int>{9}));
}

TEST(SelectionModel, TheListScrollsFiveRowsAboveTheFirstItem) {
  // The top row is the item less 5 but at least 1: 12 gives 7, while 3 would give -2 and is held
  // at 1.
  EXPECT_EQ(SelectionTopRow(3), 1);
  EXPECT_EQ(SelectionTopRow(6), 1);
  EXPECT_EQ(SelectionTopRow(12), 7);
}

TEST(SelectionModel, ListsHoldNumberScaleOrClassAndName) {
  TDataTable t;
  t.Resize(3, 2);
  t.SetColName(2, "Mg");
  t.SetMScaleType(3, stNominal);
  t.SetRowName(2, "second");
  t.SetRowAttrib(2, 4);
  TRLData list;
  FillColumnList(list, t);
  ASSERT_EQ(list.NrOfRows(), 3);
  // GetElem takes the column first and then the row, so (2, 3) is the scale type of table column
  // 3.
  EXPECT_EQ(list.GetElem(1, 2), "2");
  EXPECT_EQ(list.GetElem(2, 3), "Nominal");
  EXPECT_EQ(list.GetElem(3, 2), "Mg");
  FillRowList(list, t);
  ASSERT_EQ(list.NrOfRows(), 2);
  EXPECT_EQ(list.GetElem(2, 2), "4");
  EXPECT_EQ(list.GetElem(3, 2), "second");
}

TEST(SelectionModel, StoredSetsMatchByNameOrByIndex) {
  const std::vector<TVarSetEntry> set = {{"3", "Ca"}, {"4", "mg"}, {"7", "SO4"}, {"x", "K"}};
  const QStringList reordered = {"SO4", "K", "Mg", "Na", "Ca"};
  // The result follows the order of the set, not of the table, and ignores case: Ca is at 5, mg at
  // 3, SO4 at 1 and K at 2.
  EXPECT_EQ(MatchVarSet(set, reordered, true), (std::vector<int>{5, 3, 1, 2}));
  // By index, 7 lies past the five names and x is no number, so 3 and 4 remain.
  EXPECT_EQ(MatchVarSet(set, reordered, false), (std::vector<int>{3, 4}));
  EXPECT_EQ(MatchVarSet(set, {"Ca", "ca"}, true), (std::vector<int>{1}));
  EXPECT_TRUE(MatchVarSet(set, {}, false).empty());
}

TEST(SelectionModel, WholeIntegersOnly) {
  int n = 0;
  EXPECT_TRUE(WholeIntOfText(" 12 ", n));
  EXPECT_EQ(n, 12);
  // The last text is all digits but too large for a 32-bit int, and must be refused, not wrapped.
  for (const char *bad : {"", "1a", "x", "99999999999"})
    EXPECT_FALSE(WholeIntOfText(bad, n)) << bad;
}

}  // namespace
