// The grid's texts without painting: number display, cell texts, edit texts, clipboard texts.
#include "datatable/grid/gridtext.h"
#include "datatable/datatable.h"
#include "datatable/grid/gridwidth.h"
#include "matrix/matrix.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct FormatCase {
  const char *name;
  double x;
  int decimals;
  const char *text;
};

class FormatGridNumberTest : public ::testing::TestWithParam<FormatCase> {};

// Passes a width of 1, so no padding hides the text's own form. The leading blank in the expected
// exponent texts is therefore part of that form, in the place where a minus would stand.
TEST_P(FormatGridNumberTest, FixedWhenItFitsElseExponent) {
  const FormatCase &c = GetParam();
  EXPECT_EQ(FormatGridNumber(c.x, 1, c.decimals), QString::fromLatin1(c.text));
}

// The pairs stand on both sides of a switch to the exponent: nine digits stay fixed and ten do
// not, and with 8 decimals 0.99999999 is fixed while 1.0 is not. A number that the decimals can't
// show, such as 0.0005 with 3, also goes to the exponent, but zero stays "0.000". Decimals of 9,
// 10 and -1 give the exponent even for a plain 1.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatGridNumberTest,
    ::testing::Values(FormatCase{"NineDigitsFixed", 123456789, 0, "123456789"},
                      FormatCase{"TenDigitsExponent", 1234567890, 0, " 1.2E+09"},
                      FormatCase{"HalfBelowOneWithNoDecimals", 0.5, 0, " 5.0E-01"},
                      FormatCase{"ZeroNoDecimals", 0, 0, "0"},
                      FormatCase{"TooSmallForThree", 0.0005, 3, " 5.0E-04"},
                      FormatCase{"ZeroThreeDecimals", 0, 3, "0.000"},
                      FormatCase{"Negative", -12.25, 2, "-12.25"},
                      FormatCase{"NineDecimalsAlwaysExponent", 1.5, 9, " 1.5E+00"},
                      FormatCase{"TenDecimalsAlwaysExponent", 1.5, 10, " 1.5E+00"},
                      FormatCase{"MinusOneAlwaysExponent", 1.5, -1, " 1.5E+00"},
                      FormatCase{"UpperLimitOfEight", 0.99999999, 8, "0.99999999"},
                      FormatCase{"AboveUpperLimitOfEight", 1.0, 8, " 1.0E+00"}),
    [](const auto &info) { return std::string(info.param.name); });

// The width is a minimum. "1.50" has 4 characters and gets two blanks to reach 6, while "12345.5"
// keeps its 7 although the width asked for is 2.
TEST(FormatGridNumber, PadsToNumWidthNeverCuts) {
  EXPECT_EQ(FormatGridNumber(1.5, 6, 2), QStringLiteral("  1.50"));
  EXPECT_EQ(FormatGridNumber(12345.5, 2, 1), QStringLiteral("12345.5"));
}

}  // namespace

namespace {

// A table of one numeric and one nominal column with identifiers "lo" (0), "mid" (1), "hi" (3).
class GridTextFixture : public ::testing::Test {
 protected:
  // Level 2 is left without an identifier between 1 and 3, and the tests use this gap to see what
  // a level without a name shows. Column 1 keeps its numeric scale.
  void SetUp() override {
    tab.Resize(2, 3);
    tab.SetMScaleType(2, stNominal);
    tab.SetNominalID(2, 0, "lo");
    tab.SetNominalID(2, 1, "mid");
    tab.SetNominalID(2, 3, "hi");
  }
  // Arguments are column, then row, both counted from 1. The last two passed on are the minimum
  // width, 1, and the 3 decimals that give "2.500".
  QString Text(int c, int r) { return GridCellText(tab, c, r, 1, 3); }
  TDataTable tab;
};

// The state decides the text before the value does: empty wins over not-a-number and gives no
// text, while marks and the imputed flag leave the number as it is. SetCellState replaces the
// whole state and keeps the value, so 2.500 comes back at the end without being stored again.
TEST_F(GridTextFixture, CellTextByState) {
  tab.SetElem(1, 1, 2.5);
  EXPECT_EQ(Text(1, 1), QStringLiteral("2.500"));
  tab.SetCellState(1, 1, csNaN);
  EXPECT_EQ(Text(1, 1), QStringLiteral("-nan-"));
  tab.SetCellState(1, 1, csNaN | csEmpty);
  EXPECT_EQ(Text(1, 1), QString());
  tab.SetCellState(1, 1, csEmpty | csMarkA);
  EXPECT_EQ(Text(1, 1), QString());
  tab.SetCellState(1, 1, csImputed | csMarkB);
  EXPECT_EQ(Text(1, 1), QStringLiteral("2.500"));
}

TEST_F(GridTextFixture, NominalCellShowsIdentifierOrScaleAndLevel) {
  // A stored value is rounded to its level before the lookup: 2.6 becomes 3, which is "hi".
  tab.NumericData()->SetVal(2, 1, 2.6);
  EXPECT_EQ(Text(2, 1), QStringLiteral("hi"));
  tab.NumericData()->SetVal(2, 1, 151);
  EXPECT_EQ(Text(2, 1), QStringLiteral("Nominal:151"));
  tab.NumericData()->SetVal(2, 1, -1);
  EXPECT_EQ(Text(2, 1), QStringLiteral("Nominal:-1"));
  tab.NumericData()->SetVal(2, 1, 2);
  EXPECT_EQ(Text(2, 1), QStringLiteral("Nominal:2"));
  // Changing the scale keeps the value; only the word in front of the unnamed level follows it.
  tab.SetMScaleType(2, stOrdinal);
  EXPECT_EQ(Text(2, 1), QStringLiteral("Ordinal:2"));
}

// The edit text leaves out the "Nominal:" prefix of the display, so an unnamed level reads as the
// bare number that the user could type back. The decimals of 3 passed for the nominal column don't
// show in it; in the numeric column the 2 decimals give "0.25".
TEST_F(GridTextFixture, EditTextOfNominalIsIdentifierOrLevel) {
  tab.NumericData()->SetVal(2, 1, 1);
  EXPECT_EQ(GridEditText(tab, 2, 1, 1, 3), QStringLiteral("mid"));
  tab.NumericData()->SetVal(2, 1, 2);
  EXPECT_EQ(GridEditText(tab, 2, 1, 1, 3), QStringLiteral("2"));
  tab.NumericData()->SetVal(2, 1, 300);
  EXPECT_EQ(GridEditText(tab, 2, 1, 1, 3), QStringLiteral("300"));
  tab.SetElem(1, 1, 0.25);
  EXPECT_EQ(GridEditText(tab, 1, 1, 1, 2), QStringLiteral("0.25"));
}

// One edit of row 2 in column col: the state before, the text typed, the limits, and the value and
// state expected. Equal limits of 0 and 0 mean no clamping, as 1.5 and -25 are stored under them.
struct StoreCase {
  const char *name;
  int col;
  uint8_t stateBefore;
  const char *text;
  double low, high;
  double value;
  uint8_t stateAfter;
  // Defaults to true, so only the cases of refused text spell it out.
  bool stored = true;
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class StoreEditText : public GridTextFixture, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreEditText, ValueAndStateAfterEdit) {
  const StoreCase &c = GetParam();
  // The 9 is the value a refused text must leave in place; no accepted case expects 9, so an edit
  // that did nothing would be noticed.
  tab.NumericData()->SetVal(c.col, 2, 9);
  tab.SetCellState(c.col, 2, c.stateBefore);
  EXPECT_EQ(StoreGridEditText(tab, c.col, 2, QString::fromUtf8(c.text), c.low, c.high), c.stored);
  EXPECT_DOUBLE_EQ(tab.NumericData()->GetVal(c.col, 2), c.value);
  EXPECT_EQ(tab.CellState(c.col, 2), c.stateAfter);
}

// An accepted text clears the not-a-number flag and leaves the others: csNaN with csMarkB ends as
// csMarkB, and an empty cell stays empty though its value becomes 4. A refused one changes neither
// value nor state. In the nominal column identifiers match in either case, so "LO" gives level 0,
// and an integer without an identifier is accepted and clamped like a number: 7 within 1 to 5
// becomes 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreEditText,
    ::testing::Values(StoreCase{"CommaIsDecimal", 1, 0, "1,5", 0, 0, 1.5, 0},
                      StoreCase{"BlanksAround", 1, 0, "  -2.5e1 ", 0, 0, -25, 0},
                      StoreCase{"NoNumberIsRefused", 1, csMarkA, "abc", 0, 0, 9, csMarkA, false},
                      StoreCase{"TwoDecimalPointsAreRefused", 1, 0, "2.1409.99", 0, 0, 9, 0, false},
                      StoreCase{"EmptyTextIsRefused", 1, 0, " ", 0, 0, 9, 0, false},
                      StoreCase{"NumberClearsNaNOnly", 1, csNaN | csMarkB, "3", 0, 0, 3, csMarkB},
                      StoreCase{"EmptyCellStaysEmpty", 1, csEmpty, "4", 0, 0, 4, csEmpty},
                      StoreCase{"ClampedHigh", 1, 0, "12.5", 0, 10, 10, 0},
                      StoreCase{"ClampedLow", 1, 0, "-3", 0, 10, 0, 0},
                      StoreCase{"KnownIdKeepsImputedAndMarks", 2, csMarkA | csImputed | csNaN,
                                "mid", 0, 0, 1, csMarkA | csImputed},
                      StoreCase{"IdOfOrdinalZeroOtherCase", 2, csNaN, "LO", 0, 0, 0, 0},
                      StoreCase{"SignedIntegerClearsNaNOnly", 2, csNaN | csMarkA, "+7", 0, 0, 7,
                                csMarkA},
                      StoreCase{"DigitThenLetterIsRefused", 2, 0, "7x", 0, 0, 9, 0, false},
                      StoreCase{"IntegerClampedToRange", 2, 0, "7", 1, 5, 5, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Empty and not-a-number cells both copy as "####", at either precision, so the clipboard text
// doesn't tell them apart.
TEST(ClipText, CellTexts) {
  EXPECT_EQ(ClipCellText(3.14159, 0, false, 2), QStringLiteral("3.14"));
  EXPECT_EQ(ClipCellText(3.14159, csEmpty, false, 2), QStringLiteral("####"));
  EXPECT_EQ(ClipCellText(3.14159, csNaN, true, 2), QStringLiteral("####"));
  const QString full = ClipCellText(-3.14159, csMarkA, true, 2);
  // Full precision ignores the 2 decimals passed and has a constant form: sign place, digit,
  // point, 13 decimals and a six-character exponent make 1 + 1 + 1 + 13 + 6 = 22.
  EXPECT_EQ(full.size(), 22);
  EXPECT_EQ(full, QStringLiteral("-3.1415900000000E+0000"));
  EXPECT_EQ(ClipCellText(2.5, 0, false, -1).size(), 10);
}

// The block is given as left, top, right, bottom, and the decimals hold one entry for each of its
// columns, so the one-column block passes a single 0. Cell (2, 2) was never set and copies as 0.
// The last row ends with a line end too.
TEST(ClipText, RowStartsWithBlankTabsBetweenCrLfAtEnd) {
  TDataTable t;
  t.Resize(2, 2);
  t.SetElem(1, 1, 1);
  t.SetCellState(2, 1, csEmpty);
  t.SetElem(1, 2, 7);
  EXPECT_EQ(ClipBlockText(t, 1, 1, 2, 2, false, {0, 0}), QStringLiteral(" 1\t####\r\n 7\t0\r\n"));
  EXPECT_EQ(ClipBlockText(t, 1, 2, 1, 2, false, {0}), QStringLiteral(" 7\r\n"));
}

// A block long enough to be written on several threads reads as the rows written one by one.
TEST(ClipText, LongBlocksKeepTheirRowOrder) {
  TDataTable t;
  const int rows = 40'001;
  t.Resize(3, rows);
  // Neighbouring rows differ by 1 in each column, so a row out of its place shows up even in the
  // column written without decimals.
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 3; ++c) t.SetElem(c, r, r + 0.25 * c);
  // One odd cell deep inside the block: its "####" must land in row 30'000, not in a place counted
  // from the start of some part.
  t.SetCellState(2, 30'000, csNaN);
  const QString text = ClipBlockText(t, 1, 1, 3, rows, false, {2, 1, 0});
  // Built from ClipCellText cell by cell, so the test checks how the pieces are joined, not the
  // number format. Only column 2 passes its state, as the others have none set.
  QString expected;
  for (int r = 1; r <= rows; ++r)
    expected += u' ' + ClipCellText(t.Elem(1, r), 0, false, 2) + u'\t' +
                ClipCellText(t.Elem(2, r), t.CellState(2, r), false, 1) + u'\t' +
                ClipCellText(t.Elem(3, r), 0, false, 0) + QStringLiteral("\r\n");
  EXPECT_EQ(text, expected);
}

// The cells expected from a clipboard text. Columns and rows count from 0 within the block, unlike
// the table's, which count from 1.
struct ExtractCase {
  const char *name;
  const char *text;
  char decsep;
  std::vector<TClipCell> cells;
  // Counts fields of text such as "abc" only. An empty field or the grid's own "####" also gives
  // an empty cell but isn't counted, as CopiedBlockWithEmptyCells shows with its 0.
  int notNumbers = 0;
  const char *first = "";  // the first field that is not a number
};

class ExtractClip : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractClip, CellsInBlockOrder) {
  const ExtractCase &c = GetParam();
  const TClipText read = ExtractClipCells(QString::fromLatin1(c.text), c.decsep);
  const std::vector<TClipCell> &got = read.Cells;
  EXPECT_EQ(int(read.NotNumbers.size()), c.notNumbers);
  // front() needs a non-empty list, so a text without refused fields is compared as an empty
  // string.
  EXPECT_EQ(read.NotNumbers.empty() ? QString() : read.NotNumbers.front().Text,
            QString::fromLatin1(c.first));
  // The loop below indexes both lists, so a different count has to end the test here.
  ASSERT_EQ(got.size(), c.cells.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].Col, c.cells[k].Col) << k;
    EXPECT_EQ(got[k].Row, c.cells[k].Row) << k;
    EXPECT_EQ(got[k].Empty, c.cells[k].Empty) << k;
    // Only the flag counts for an empty cell; its value is left unchecked.
    if (!c.cells[k].Empty) {
      EXPECT_DOUBLE_EQ(got[k].Value, c.cells[k].Value) << k;
    }
  }
}

// Stands as the fourth member in the cell lists below, where a bare true would say little.
constexpr bool Empty = true;

// What separates fields depends on the line. Once it has a tab only tabs do, so "1 2\t3" starts
// with the single field "1 2", which is no number; without tabs blanks, semicolons and, with a
// decimal point, commas do. So "1,5" alone with '.' gives 1 and 5, but in "2\t1,5" it is one
// refused field. Blank lines before the first cell are dropped, while one in between keeps its
// row: "1\n\n2" puts the 2 in row 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractClip,
    ::testing::Values(
        ExtractCase{"TwoLinesCrLf",
                    "1\t2\t3\r\n4\t5\t6\r\n",
                    '.',
                    {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 4}, {1, 1, 5}, {2, 1, 6}}},
        ExtractCase{"LineFeedOnly", "1 2\n3 4", '.', {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}},
        ExtractCase{"CommaSeparatesWithDot", "1,5", '.', {{0, 0, 1}, {1, 0, 5}}},
        ExtractCase{"CommaDecimalWithComma", "1,5\t2,25", ',', {{0, 0, 1.5}, {1, 0, 2.25}}},
        ExtractCase{"SemicolonSeparates", "1.5;2e2", '.', {{0, 0, 1.5}, {1, 0, 200}}},
        // A field is a number as a whole or not at all: its cell is then empty and counted.
        ExtractCase{"NumbersJoinedByAMinus", "3-4", '.', {{0, 0, 0, Empty}}, 1, "3-4"},
        ExtractCase{"WordsBetweenNumbers",
                    "x = 12 y",
                    '.',
                    {{0, 0, 0, Empty}, {1, 0, 0, Empty}, {2, 0, 12}, {3, 0, 0, Empty}},
                    3,
                    "x"},
        ExtractCase{"NoNumber", "abc", '.', {{0, 0, 0, Empty}}, 1, "abc"},
        ExtractCase{"NothingButBlanks", " \r\n ", '.', {}},
        ExtractCase{
            "BlankLinesBeforeTheFirstCellLeftOut", "\r\n\n1 2", '.', {{0, 0, 1}, {1, 0, 2}}},
        ExtractCase{"LineWithoutNumberKeepsItsRow",
                    "1\nabc\n2",
                    '.',
                    {{0, 0, 1}, {0, 1, 0, Empty}, {0, 2, 2}},
                    1,
                    "abc"},
        ExtractCase{"BlankLineKeepsItsRow", "1\n\n2", '.', {{0, 0, 1}, {0, 2, 2}}},
        ExtractCase{"TrailingLetter", "5x\t1", '.', {{0, 0, 0, Empty}, {1, 0, 1}}, 1, "5x"},
        ExtractCase{"DecimalCommaWhereTheDotIsChosen",
                    "2\t1,5\r\n2,75\t3\r\n",
                    '.',
                    {{0, 0, 2}, {1, 0, 0, Empty}, {0, 1, 0, Empty}, {1, 1, 3}},
                    2,
                    "1,5"},
        ExtractCase{"DecimalDotWhereTheCommaIsChosen",
                    "1.5\t2,5",
                    ',',
                    {{0, 0, 0, Empty}, {1, 0, 2.5}},
                    1,
                    "1.5"},
        ExtractCase{"DecimalCommaColumn", "1,5\r\n2,75\r\n", ',', {{0, 0, 1.5}, {0, 1, 2.75}}},
        // A field of its own for every tab: nothing between two tabs is an empty cell.
        ExtractCase{
            "EmptyFieldKeepsItsColumn", "1\t\t3", '.', {{0, 0, 1}, {1, 0, 0, Empty}, {2, 0, 3}}},
        ExtractCase{"TrailingEmptyField", "1\t\r\n", '.', {{0, 0, 1}, {1, 0, 0, Empty}}},
        ExtractCase{"LeadingEmptyField", "\t2", '.', {{0, 0, 0, Empty}, {1, 0, 2}}},
        // The grid's own copy of a block with empty cells.
        ExtractCase{"CopiedBlockWithEmptyCells",
                    " 1.5\t####\t3\r\n ####\t-0.25\t####\r\n",
                    '.',
                    {{0, 0, 1.5},
                     {1, 0, 0, Empty},
                     {2, 0, 3},
                     {0, 1, 0, Empty},
                     {1, 1, -0.25},
                     {2, 1, 0, Empty}}},
        ExtractCase{"CopiedColumnWithEmptyCell",
                    " 1\r\n ####\r\n 3\r\n",
                    '.',
                    {{0, 0, 1}, {0, 1, 0, Empty}, {0, 2, 3}}},
        ExtractCase{"BlankSeparatedWithEmptyCell",
                    "1 #### 3",
                    '.',
                    {{0, 0, 1}, {1, 0, 0, Empty}, {2, 0, 3}}},
        // A field of text holds no number, also when it begins like one.
        ExtractCase{"TextFieldsAreEmpty",
                    "Ozone\tSolar.R\t-\r\n41\t190\t7.4",
                    '.',
                    {{0, 0, 0, Empty},
                     {1, 0, 0, Empty},
                     {2, 0, 0, Empty},
                     {0, 1, 41},
                     {1, 1, 190},
                     {2, 1, 7.4}},
                    3,
                    "Ozone"},
        ExtractCase{"FieldOfTwoNumbers", "1 2\t3", '.', {{0, 0, 0, Empty}, {1, 0, 3}}, 1, "1 2"}),
    [](const auto &info) { return std::string(info.param.name); });

// The width is that of the widest line, so the second line's two fields don't reduce the 3. Empty
// fields and "####" count as columns and rows as well.
TEST(ClipMatrixSize, CountsLinesAndWidestLine) {
  int nc = 0, nr = 0;
  EXPECT_TRUE(ClipMatrixSize("1\t2\t3\r\n4\t5\r\n", '.', nc, nr));
  EXPECT_EQ(nc, 3);
  EXPECT_EQ(nr, 2);
  EXPECT_TRUE(ClipMatrixSize("1,5", ',', nc, nr));
  EXPECT_EQ(nc, 1);
  EXPECT_TRUE(ClipMatrixSize("1\t\t\r\n####\r\n", '.', nc, nr));
  EXPECT_EQ(nc, 3);
  EXPECT_EQ(nr, 2);
  // A text without cells returns false but still sets the size to 1 by 1, so a caller can't take
  // the numbers alone as a sign of success.
  EXPECT_FALSE(ClipMatrixSize("", '.', nc, nr));
  EXPECT_EQ(nc, 1);
  EXPECT_EQ(nr, 1);
}

// Each step goes one down, and -1, which stands for the exponent form, wraps round to 10. Values
// from outside are pulled to the nearer end of the same range: 25 to 10 and -7 to -1.
TEST(Precision, CyclesDownFromTenToMinusOne) {
  EXPECT_EQ(NextPrecision(0), -1);
  EXPECT_EQ(NextPrecision(-1), 10);
  EXPECT_EQ(NextPrecision(10), 9);
  EXPECT_EQ(LimitDecPlaces(25), 10);
  EXPECT_EQ(LimitDecPlaces(-7), -1);
}

// Row numbers count from 1. A short table is returned whole; a long one gives at most 2000 rows,
// with the first and the last among them.
TEST(SampledRows, AllOfShortTablesEdgesAndSpreadOfLongOnes) {
  EXPECT_EQ(SampledRows(3), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(SampledRows(0).empty());
  const std::vector<int> s = SampledRows(1000000);
  EXPECT_LE(s.size(), 2000u);
  EXPECT_EQ(s.front(), 1);
  EXPECT_EQ(s.back(), 1000000);
  EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
  // In a sorted list, no two equal neighbours means that no row is sampled twice.
  EXPECT_TRUE(std::adjacent_find(s.begin(), s.end()) == s.end());
  // Some rows must come from the middle fifth of the table, so a sample of the two ends alone
  // would fail.
  EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](int r) { return r > 400000 && r < 600000; }));
}

}  // namespace
