// The matrix window's table operations: size checks, scale names, class numbers, pasting into
// the headings, deleting columns and rows, the comment's paragraph, the status texts.
#include "dataedit/matrixwindowops.h"

#include "datatable/datatable.h"
#include "tablefixtures.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the suffix of the generated test's name, so it must be unique in the table and
// made of letters, digits or underscores.
struct SizeCase {
  const char *name;
  int64_t cols, rows;
  TResizeCheck expected;
};

class NewSize : public testing::TestWithParam<SizeCase> {};

TEST_P(NewSize, IsCheckedAgainstTheCellLimit) {
  EXPECT_EQ(CheckNewSize(GetParam().cols, GetParam().rows), GetParam().expected);
}

// 25000 x 20000 is 500,000,000 cells and still passes; one more row gives 500,025,000 and is
// refused. A count of zero or below is invalid rather than small, although its product is far
// under the limit.
INSTANTIATE_TEST_SUITE_P(Sizes, NewSize,
                         testing::Values(SizeCase{"AtTheLimit", 25000, 20000, rcOK},
                                         SizeCase{"OneRowAbove", 25000, 20001, rcTooLarge},
                                         SizeCase{"Small", 3, 5, rcOK},
                                         SizeCase{"NoColumns", 0, 5, rcInvalid},
                                         SizeCase{"NegativeRows", 4, -1, rcInvalid}),
                         [](const auto &info) { return std::string(info.param.name); });

// Twice 3 is only 6, so the floor of ten applies; 40 is past the floor and gives 80.
TEST(MatrixWindowOps, ResizeInputsOfferTwiceTheCountAndAtLeastTen) {
  EXPECT_EQ(ResizeInputLimit(3), 10);
  EXPECT_EQ(ResizeInputLimit(40), 80);
}

// Both lookups ignore case. A pasted word that names no scale gives stUnknown, while the chosen
// name is looked up in the list passed in and gives its zero-based position, here 3, or -1 when it
// is not there.
TEST(MatrixWindowOps, ScaleNames) {
  EXPECT_EQ(ScaleOfPastedName("ORDINAL"), stOrdinal);
  EXPECT_EQ(ScaleOfPastedName("ratio"), stRatio);
  EXPECT_EQ(ScaleOfPastedName("metric"), stUnknown);
  EXPECT_EQ(ScaleOfChosenName("intervall", {"Unbekannt", "Nominal", "Ordinal", "Intervall"}), 3);
  EXPECT_EQ(ScaleOfChosenName("x", ScaleNamesEnglish()), -1);
  EXPECT_EQ(CategorialMarker(stNominal), "*");
  EXPECT_EQ(CategorialMarker(stOrdinal), "*");
  EXPECT_EQ(CategorialMarker(stInterval), "");
}

// Both readers hold the result within 0..127 but treat other text differently: typing falls back
// to the second argument for anything that is not a whole number, pasting rounds fractions and
// turns words into 0.
TEST(MatrixWindowOps, ClassNumbers) {
  EXPECT_EQ(TypedClassNumber("200", 4), 127);
  EXPECT_EQ(TypedClassNumber("a", 4), 4);
  EXPECT_EQ(TypedClassNumber("-2", 4), 0);
  EXPECT_EQ(TypedClassNumber("12.6", 4), 4);
  EXPECT_EQ(PastedClassNumber("-3"), 0);
  EXPECT_EQ(PastedClassNumber("12.6"), 13);
  // A half does not round up here, whereas 12.6 above does.
  EXPECT_EQ(PastedClassNumber("12.5"), 12);
  EXPECT_EQ(PastedClassNumber("300"), 127);
  EXPECT_EQ(PastedClassNumber("x"), 0);
}

// Only the empty item at the end is dropped. The one between two tabs stays, since removing it
// would shift later items into the wrong place. Each item is cut to 50 characters.
TEST(MatrixWindowOps, PastedItemsLoseControlCharactersAndAnEmptyLastItem) {
  EXPECT_EQ(PastedItems("a\tb\r"), QStringList({"a", "b"}));
  EXPECT_EQ(PastedItems("a\t\tc\t"), QStringList({"a", "", "c"}));
  EXPECT_EQ(PastedItems(QString(60, u'n')).first(), QString(50, u'n'));
}

TEST(MatrixWindowOps, PasteIntoColumnHeadingsNamesFromTheSelectedRow) {
  TDataTable t;
  FillNumbered(t, 5, 2);
  // The paste starts at column 2 with the name; each line fills the next column, and the item
  // after the name is read as its scale. The final line break does not start a fourth line, so C5
  // keeps its name.
  PasteIntoColumnHeadings(t, 2, 1, "alpha\tORDINAL\r\nbeta\r\ngamma\tbogus\n");
  EXPECT_EQ(t.ColName(1), "C1");
  EXPECT_EQ(t.ColName(2), "alpha");
  EXPECT_EQ(t.MScaleType(2), stOrdinal);
  EXPECT_EQ(t.ColName(3), "beta");
  EXPECT_EQ(t.ColName(4), "gamma");
  EXPECT_EQ(t.MScaleType(4), stUnknown);
  EXPECT_EQ(t.ColName(5), "C5");
}

TEST(MatrixWindowOps, PasteIntoRowHeadingsUsesOnlyEndedLines) {
  TDataTable t;
  FillNumbered(t, 1, 4);
  // The third line has no line break at its end and is ignored, so row 3 keeps class 0 and its
  // name until the second paste brings an ended line.
  PasteIntoRowHeadings(t, 1, 1, "-3\tfirst\n12.6\tsecond\n300\tthird");
  EXPECT_EQ(t.RowAttrib(1), 0);
  EXPECT_EQ(t.RowName(1), "first");
  EXPECT_EQ(t.RowAttrib(2), 13);
  EXPECT_EQ(t.RowName(2), "second");
  EXPECT_EQ(t.RowAttrib(3), 0);
  EXPECT_EQ(t.RowName(3), "R3");
  PasteIntoRowHeadings(t, 3, 1, "300\n");
  EXPECT_EQ(t.RowAttrib(3), 127);
}

TEST(MatrixWindowOps, ManyPastedLinesAllArrive) {
  TDataTable t;
  FillNumbered(t, 1, 2500);
  QString text;
  for (int i = 1; i <= 2500; ++i) text += "n" + QString::number(i) + "\n";
  // Starting at heading column 2 makes the single item of each line a name instead of a class
  // number.
  PasteIntoRowHeadings(t, 1, 2, text);
  EXPECT_EQ(t.RowName(1000), "n1000");
  EXPECT_EQ(t.RowName(1001), "n1001");
  EXPECT_EQ(t.RowName(2500), "n2500");
}

// The cells hold 100 times the column plus the row, so 302 shows that the old column 3 moved to
// place 1, along with its name, scale, identifiers and cell states.
TEST(MatrixWindowOps, DeletingTwoOfThreeColumnsKeepsTheThirdWhole) {
  TDataTable t;
  FillNumbered(t, 3, 2);
  t.SetMScaleType(3, stNominal);
  t.SetNominalID(3, 2, "two");
  t.SetCellState(3, 1, csEmpty | csMarkB);
  ASSERT_TRUE(DeleteColumnRange(t, 1, 2));
  ASSERT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.ColName(1), "C3");
  EXPECT_EQ(t.MScaleType(1), stNominal);
  EXPECT_EQ(t.NominalID(1, 2), "two");
  EXPECT_EQ(t.CellState(1, 1), csEmpty | csMarkB);
  EXPECT_EQ(t.Elem(1, 2), 302);
}

TEST(MatrixWindowOps, DeletingEveryColumnOrRowIsRefused) {
  TDataTable t;
  FillNumbered(t, 3, 4);
  EXPECT_FALSE(DeleteColumnRange(t, 1, 3));
  // The bounds come in reverse order and span all four rows. A refusal leaves the table's size
  // unchanged.
  EXPECT_FALSE(DeleteRowRange(t, 4, 1));
  EXPECT_EQ(t.NrOfColumns(), 3);
  EXPECT_EQ(t.NrOfRows(), 4);
  ASSERT_TRUE(DeleteRowRange(t, 2, 3));
  EXPECT_EQ(t.NrOfRows(), 2);
  EXPECT_EQ(t.RowName(2), "R4");
  // Rows 2 and 3 are gone, so the old row 4, with 104 in its first column, is now row 2.
  EXPECT_EQ(t.Elem(1, 2), 104);
}

TEST(MatrixWindowOps, CommentIsWrappedInAParagraph) {
  EXPECT_EQ(WrappedComment("  Plain text \n"), "<p>Plain text</p>");
  EXPECT_EQ(WrappedComment("<p>As is</p>"), "<p>As is</p>");
}

TEST(MatrixWindowOps, StatusTexts) {
  EXPECT_EQ(StatusSizeText(13, 178), "13 x 178");
  EXPECT_EQ(StatusIndexText(12, "Ash"), "12" + QString(8, u' ') + "  Ash");
  EXPECT_EQ(StatusIndexText(123456, "x"), "123456  x");
  EXPECT_EQ(StatusValueText(1234.5), "1.23450E+03");
  EXPECT_EQ(StatusValueText(-0.00125), "-1.25000E-03");
  TDataTable t;
  t.Resize(1, 2);
  // The number stays stored under the empty state, so the blank text must come from the state and
  // not from the value.
  t.SetElem(1, 1, 1e300);
  t.SetCellState(1, 1, csEmpty);
  t.SetElem(1, 2, 1234.5);
  EXPECT_EQ(StatusCellText(t, 1, 1), "");
  EXPECT_EQ(StatusCellText(t, 1, 2), "1.23450E+03");
}

}  // namespace

// Growing adds empty cells, whatever the stored numbers; shrinking and growing the other way
// keep the states of the cells that stay.
TEST(MatrixResize, NewColumnsAndRowsAreEmptyCells) {
  TDataTable t;
  t.Resize(2, 3);
  t.SetCellState(1, 1, csMarkA);
  ResizeWithEmptyCells(t, 3, 5);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(t.IsEmpty(c, r), c > 2 || r > 3) << c << ',' << r;
  EXPECT_EQ(t.CellState(1, 1), csMarkA);
  // Rows 4 and 5 were already empty and must stay so, while 6 and 7 are new.
  ResizeWithEmptyCells(t, 1, 7);  // fewer columns, more rows
  EXPECT_EQ(t.CellState(1, 1), csMarkA);
  EXPECT_TRUE(t.IsEmpty(1, 4));
  EXPECT_TRUE(t.IsEmpty(1, 7));
  // Asking for the present size must not empty cells that hold values.
  ResizeWithEmptyCells(t, 1, 7);
  EXPECT_FALSE(t.IsEmpty(1, 3));
  TDataTable none;
  ResizeWithEmptyCells(none, 2, 2);
  EXPECT_TRUE(none.IsEmpty(2, 2));
}
