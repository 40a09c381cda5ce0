// The report list's data store: marks, column modes, look-ups, values, defaults, structure
// changes, sorting, clipboard texts and copies.
#include "controls/reportlistdata.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

namespace {

// A store of cols x rows whose cell (c, r) holds "c:r".
struct RLDataFixture : ::testing::Test {
  TRLData d;
  // Columns and rows count from 1, and both sizes must be set before the cells are written.
  void Make(int cols, int rows) {
    d.SetNrOfColumns(cols);
    d.SetNrOfRows(rows);
    for (int c = 1; c <= cols; ++c)
      for (int r = 1; r <= rows; ++r) d.SetElem(c, r, QStringLiteral("%1:%2").arg(c).arg(r));
  }
  // Reads through Elem, so the mark character of a box or radio column is not part of the result.
  QStringList Column(int c) const {
    QStringList l;
    for (int r = 1; r <= d.NrOfRows(); ++r) l << d.Elem(c, r);
    return l;
  }
};

// A new store has one column but no rows, and -1 stands for not sorted.
TEST_F(RLDataFixture, InitialState) {
  EXPECT_EQ(d.NrOfColumns(), 1);
  EXPECT_EQ(d.NrOfRows(), 0);
  EXPECT_EQ(d.Header(1), "C-1");
  EXPECT_EQ(d.CommonHeader(), "QKT Report Listview");
  EXPECT_EQ(d.LastSortColumn(), -1);
  EXPECT_TRUE(d.SortToggle());
}

TEST_F(RLDataFixture, BoxColumnKeepsMarkWhenTextIsWritten) {
  Make(2, 3);
  // The cell is emptied first, so it holds no mark character when the column becomes a box column.
  // Writing "abc" then has to supply the blank that means unchecked.
  d.SetElem(1, 2, QString());
  d.SetCheckedCol(1, true);
  d.SetElem(1, 2, "abc");
  // Strings gives the raw cell, whose first character in a box column is the mark: X for checked,
  // blank for unchecked. Elem returns the text behind it.
  EXPECT_EQ(d.Strings.GetString(1, 2), " abc");
  EXPECT_EQ(d.Elem(1, 2), "abc");
  d.SetElemChecked(1, 2, true);
  EXPECT_EQ(d.Strings.GetString(1, 2), "Xabc");
  d.SetElem(1, 2, "z");
  EXPECT_EQ(d.Strings.GetString(1, 2), "Xz");
  EXPECT_TRUE(d.ElemChecked(1, 2));
  EXPECT_FALSE(d.ElemChecked(2, 2)) << "plain columns carry no marks";
}

TEST_F(RLDataFixture, ModeSwitchAddsAndDropsMarkCharacter) {
  Make(1, 3);
  d.SetElem(1, 1, "a");
  d.SetElem(1, 2, "");
  d.SetElem(1, 3, "b");
  int changes = 0;
  // The counter is attached after the cells are filled, so it sees the two mode switches alone.
  d.Strings.OnChange = [&](QObject *) { ++changes; };
  d.SetColCheckMode(1, cmBox);
  EXPECT_EQ(d.Strings.GetString(1, 1), " a");
  // An empty cell stays empty and gets no blank, so code that reads raw cells cannot count on a
  // first character.
  EXPECT_EQ(d.Strings.GetString(1, 2), "");
  EXPECT_EQ(d.Strings.GetString(1, 3), " b");
  d.SetColCheckMode(1, cmNone);
  EXPECT_EQ(Column(1), QStringList({"a", "", "b"}));
  EXPECT_EQ(changes, 0) << "the conversion runs without change notifications";
}

TEST_F(RLDataFixture, RadioColumnHoldsOneMark) {
  Make(1, 4);
  d.SetColCheckMode(1, cmRadio);
  d.SetElemChecked(1, 1, true);
  // Marking row 3 takes the mark away from row 1.
  d.SetElemChecked(1, 3, true);
  EXPECT_EQ(d.CountCheckedElemsInCol(1), 1);
  EXPECT_EQ(d.FirstCheckedElemInCol(1), 3);
  d.SetAllCheckmarksOfCol(1, true);
  EXPECT_EQ(d.CountCheckedElemsInCol(1), 1) << "checking all does nothing in a radio column";
  d.SetAllCheckmarksOfCol(1, false);
  EXPECT_EQ(d.CountCheckedElemsInCol(1), 0);
}

TEST_F(RLDataFixture, AllMarksInvertAndEnabledOnly) {
  Make(2, 4);
  d.SetCheckedCol(2, true);
  d.Strings.SetRowAttrib(2, RLRowDisabled);
  // The last argument limits the call to enabled rows, so 3 of the 4 rows get a mark. Inverting
  // does not spare the disabled row: it clears those three and marks row 2.
  d.SetAllMarks(2, true, true);
  EXPECT_EQ(d.CountCheckedElemsInCol(2), 3);
  EXPECT_FALSE(d.ElemChecked(2, 2));
  d.InvertAllCheckmarksOfCol(2);
  EXPECT_EQ(d.FirstCheckedElemInCol(2), 2);
  // The one mark left is in the disabled row, so counting enabled rows alone gives 0.
  EXPECT_EQ(d.CountMarks(2, true), 0);
  EXPECT_EQ(d.CountCheckedElemsInRow(2), 1);
  EXPECT_EQ(d.FirstCheckedElemInRow(2), 2);
  d.SetAllCheckmarksOfCol(1, true);
  EXPECT_EQ(Column(1), QStringList({"1:1", "1:2", "1:3", "1:4"})) << "plain column untouched";
}

TEST_F(RLDataFixture, ColumnIndexSearchesFromTheLastColumnWithoutCase) {
  Make(3, 1);
  d.SetColName(1, "Age");
  d.SetColName(2, "AGE");
  d.SetColName(3, "Height");
  // Columns 1 and 2 both match when case is ignored, and the search from the end meets column 2
  // first. With true a part of the name is enough, so "EIG" finds "Height".
  EXPECT_EQ(d.ColumnIndex("age", false), 2);
  EXPECT_EQ(d.ColumnIndex("EIG", true), 3);
  EXPECT_EQ(d.ColumnIndex("weight", false), -1);
}

TEST_F(RLDataFixture, NamesAndFormatsAreCut) {
  d.SetColName(1, QString(60, u'n'));
  d.SetColumnFormat(1, QString(90, u'f'));
  EXPECT_EQ(d.Header(1).size(), 50);
  EXPECT_EQ(d.ColumnFormat(1).size(), 80);
  // The store has one column, so naming column 5 does nothing, and its header reads as empty.
  d.SetColName(5, "x");
  EXPECT_EQ(d.Header(5), "");
}

struct NumberCase {
  const char *name;
  const char *text;
  double value;
};

class RLDataNumber : public ::testing::TestWithParam<NumberCase> {};

// A comma works as decimal point, blanks around the number are skipped, and a cell with nothing in
// it counts as 0.
TEST_P(RLDataNumber, ReadsBackFromCell) {
  TRLData d;
  d.SetNrOfRows(1);
  d.SetElem(1, 1, QString::fromLatin1(GetParam().text));
  EXPECT_DOUBLE_EQ(d.AsNumber(1, 1), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cells, RLDataNumber,
                         ::testing::Values(NumberCase{"comma", " 3,5 ", 3.5},
                                           NumberCase{"empty", "", 0},
                                           NumberCase{"blanks", "   ", 0},
                                           NumberCase{"exponent", "-1.5e3", -1500},
                                           NumberCase{"plus", "+7", 7}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RLDataNumberError, NamesCellAndText) {
  TRLData d;
  d.SetNrOfColumns(2);
  d.SetNrOfRows(3);
  d.SetElem(2, 3, "abc");
  try {
    d.AsNumber(2, 3);
    // Reached just when AsNumber did not throw; without it a missing exception would pass
    // unnoticed.
    FAIL() << "no exception";
  } catch (const EQKTDStructError &e) {
    EXPECT_EQ(e.Message(), "Class TRLData: invalid numeric string: [2,3]: abc");
  }
}

struct DefaultCase {
  const char *name;
  const char *format;
  int row;
  const char *value;
};

class RLDataDefault : public ::testing::TestWithParam<DefaultCase> {};

// The default comes from what follows the brackets. With rix it is the row number, shaped by the
// type letter: [i] pads row 7 to "007", [f] writes it with two decimals as "7.00", and [h] turns
// row 26 into "001A".
TEST_P(RLDataDefault, FromColumnFormat) {
  TRLData d;
  // Thirty rows make row 26 of the hex case a real row.
  d.SetNrOfRows(30);
  d.SetColumnFormat(1, QString::fromLatin1(GetParam().format));
  EXPECT_EQ(d.DefaultValue(1, GetParam().row), QString::fromLatin1(GetParam().value));
}

// A list gives its first item. A read-only mark, an unclosed bracket or an unknown letter gives an
// empty text, not an error.
INSTANTIATE_TEST_SUITE_P(
    Formats, RLDataDefault,
    ::testing::Values(DefaultCase{"int_rix", "[i][80]rix3", 7, "007"},
                      DefaultCase{"float_rix", "[f]rix2", 7, "7.00"},
                      DefaultCase{"hex_rix", "[h]rix4", 26, "001A"},
                      DefaultCase{"list_first", "[l]yes|no|maybe", 1, "yes"},
                      DefaultCase{"combo_no_bar", "[c:5][100]alpha", 1, "alpha"},
                      DefaultCase{"date", "[dyyyy-MM-dd]2020-01-02", 1, "2020-01-02"},
                      DefaultCase{"float_plain", "[f][50]2.5", 1, "2.5"},
                      DefaultCase{"read_only", "[#s]abc", 1, ""},
                      DefaultCase{"no_bracket", "[s", 1, ""},
                      DefaultCase{"text", "[s][400]hello", 1, "hello"},
                      DefaultCase{"unknown_letter", "[q]x", 1, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RLDataDefaultPwd, GeneratesWordOfLength) {
  TRLData d;
  d.SetNrOfRows(1);
  d.SetColumnFormat(1, "[s]$PWD$8");
  // The word itself is generated, so the test checks its length alone.
  EXPECT_EQ(d.DefaultValue(1, 1).size(), 8);
}

TEST_F(RLDataFixture, RowAndColumnEdits) {
  Make(3, 3);
  // The new row pushes the old row 2 down. Removing row 1 then leaves the empty row on top, and
  // RemoveEmptyRows takes it away, so rows 2 and 3 of the original remain.
  d.InsertRow(2);
  EXPECT_EQ(Column(1), QStringList({"1:1", "", "1:2", "1:3"}));
  d.RemoveRow(1);
  EXPECT_EQ(Column(1), QStringList({"", "1:2", "1:3"}));
  d.RemoveEmptyRows();
  EXPECT_EQ(d.NrOfRows(), 2);
  d.SetColName(2, "two");
  // The header moves along with its column, and removing the inserted column brings it back.
  d.InsertColumn(2);
  EXPECT_EQ(d.NrOfColumns(), 4);
  EXPECT_EQ(d.Header(2), "");
  EXPECT_EQ(d.Header(3), "two");
  d.RemoveColumn(2);
  EXPECT_EQ(d.Header(2), "two");
  // Row 1 now holds the original row 2 and is copied over the row below, hence "3:2" in row 2.
  d.CopyRow(1, 2);
  EXPECT_EQ(d.Elem(3, 2), "3:2");
  EXPECT_EQ(d.Elem(2, 2), "2:2");
}

TEST_F(RLDataFixture, RemovingTheLastRowOrColumnEmptiesIt) {
  Make(1, 1);
  d.RemoveRow(1);
  EXPECT_EQ(d.NrOfRows(), 0);
  // Cell (1, 1) can still be read when there are no rows, and must be empty.
  EXPECT_EQ(d.Strings.GetString(1, 1), "");
  d.RemoveColumn(1);
  EXPECT_EQ(d.NrOfColumns(), 0);
}

TEST_F(RLDataFixture, ZeroRowsKeepMarkCharacterOfRowOne) {
  Make(2, 2);
  d.SetCheckedCol(1, true);
  d.SetElemChecked(1, 1, true);
  d.SetNrOfRows(0);
  // With no rows left, a box column keeps the mark of row 1 while its text goes; a plain column
  // keeps nothing.
  EXPECT_EQ(d.Strings.GetString(1, 1), "X");
  EXPECT_EQ(d.Strings.GetString(2, 1), "");
}

TEST_F(RLDataFixture, SortDescendingWithAscendingTies) {
  Make(3, 5);
  const char *prim[] = {"b", "a", "b", "c", "a"};
  const char *sec[] = {"2", "9", "1", "5", "3"};
  for (int r = 1; r <= 5; ++r) {
    d.SetElem(2, r, prim[r - 1]);
    d.SetElem(3, r, sec[r - 1]);
  }
  // Column 2 is the main key, descending, and column 3 breaks ties, ascending. The two b rows
  // therefore come out as 1, 2 and the two a rows as 3, 9.
  d.Sort(2, 3, false, true);
  EXPECT_EQ(Column(2), QStringList({"c", "b", "b", "a", "a"}));
  EXPECT_EQ(Column(3), QStringList({"5", "1", "2", "3", "9"}));
  EXPECT_EQ(d.LastSortColumn(), 2);
  EXPECT_FALSE(d.LastSortOrder());
  // Resizing drops the sorted order of the rows but not the record of the last sort column, which
  // stays 2 until UnSort.
  d.SetNrOfRows(6);
  EXPECT_EQ(d.Elem(2, 1), "b") << "a resize returns the stored order";
  EXPECT_EQ(d.LastSortColumn(), 2);
  d.UnSort();
  EXPECT_EQ(d.LastSortColumn(), -1);
}

TEST_F(RLDataFixture, SortKeysPassThroughTheEvent) {
  Make(1, 3);
  d.SetElem(1, 1, "10");
  d.SetElem(1, 2, "9");
  d.SetElem(1, 3, "100");
  QObject *sender = nullptr;
  d.OnBeforeSortExchange = [&](QObject *s, const QString &in, QString &out) {
    sender = s;
    // Keys compare as text, where "10" and "100" come before "9". Padded to 00009, 00010 and 00100
    // they sort by number, while the cells keep their own text.
    out = in.rightJustified(5, u'0');
  };
  d.Sort(1, -1, true);
  EXPECT_EQ(Column(1), QStringList({"9", "10", "100"}));
  EXPECT_EQ(sender, &d);
}

TEST_F(RLDataFixture, ClipboardTexts) {
  Make(2, 2);
  d.SetColName(1, "A");
  d.SetColName(2, "Bee");
  // The numbers are first column, first row, last column, last row. A header line is followed by
  // an empty line.
  EXPECT_EQ(d.TextForClipBoard(1, 1, 2, 2, true, "\t", false), "A\tBee\n\n1:1\t2:1\n1:2\t2:2\n");
  EXPECT_EQ(d.TextForClipBoard(1, 2, 2, 2, true, ";", false), "A;Bee\n\n1:2;2:2\n");
  // The last argument asks for aligned columns: texts are padded to the widest entry, here 3, with
  // one blank after it, so "A" becomes "A" and three blanks.
  EXPECT_EQ(d.TextForClipBoard(1, 1, 2, 1, true, "", true), "A   Bee \n\n1:1 2:1 \n");
  // A long cell must come out whole, with the single blank still behind it.
  d.SetElem(1, 1, QString(255, u'x'));
  EXPECT_EQ(d.TextForClipBoard(1, 1, 1, 1, false, "", true), QString(255, u'x') + u' ' + u'\n');
}

TEST_F(RLDataFixture, MaskedColumnNeverCopiedInTheClear) {
  Make(2, 1);
  d.SetElem(2, 1, "secret");
  d.SetColumnMasked(2, true);
  // The masked cell comes out as stars, while the plain column beside it is copied as it is.
  EXPECT_EQ(d.TextForClipBoard(1, 1, 2, 1, false, "\t", false), "1:1\t******\n");
}

TEST_F(RLDataFixture, FillKeepsMarksAndClearNamesColumns) {
  Make(2, 2);
  d.SetCheckedCol(2, true);
  d.SetElemChecked(2, 2, true);
  // Fill replaces the text behind the mark, so the checked cell stays checked.
  d.Fill("f");
  EXPECT_EQ(d.Strings.GetString(2, 1), " f");
  EXPECT_EQ(d.Strings.GetString(2, 2), "Xf");
  EXPECT_EQ(d.Elem(1, 1), "f");
  d.SetColName(1, "x");
  // Clear keeps the number of rows and columns, but resets headers, column modes and cells.
  d.Clear();
  EXPECT_EQ(d.NrOfRows(), 2);
  EXPECT_EQ(d.Header(1), "C-1");
  EXPECT_EQ(d.Header(2), "C-2");
  EXPECT_EQ(d.ColumnCheckMode(2), cmNone);
  EXPECT_EQ(d.Elem(1, 1), "");
}

TEST_F(RLDataFixture, AssignCopiesContentButKeepsOwnStoreEvents) {
  Make(2, 3);
  d.SetCheckedCol(2, true);
  d.SetElemChecked(2, 1, true);
  d.SetComment("c");
  d.Strings.SetRowAttrib(2, RLRowSelected);
  // The descending sort puts "1:3" first and moves the mark from row 1 to row 3. The copy has to
  // show this sorted order.
  d.Sort(1, -1, false);
  TRLData copy;
  int changes = 0;
  // Attached before Assign, so it shows two things: the handler survives the copy, and Assign
  // itself reports no change, since the one count comes from SetElem.
  copy.Strings.OnChange = [&](QObject *) { ++changes; };
  copy.Assign(&d);
  EXPECT_EQ(copy.NrOfRows(), 3);
  EXPECT_EQ(copy.Elem(1, 1), "1:3");
  EXPECT_TRUE(copy.ElemChecked(2, 3));
  EXPECT_EQ(copy.Strings.GetRowAttrib(2), RLRowSelected);
  EXPECT_EQ(copy.Comment(), "c");
  copy.SetElem(1, 1, "new");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(d.Elem(1, 1), "1:3");
  QObject other;
  // Assign takes any QObject, so a wrong type is found at run time and throws.
  EXPECT_THROW(copy.Assign(&other), std::invalid_argument);
}

}  // namespace
