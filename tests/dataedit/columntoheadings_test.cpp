// Row headings made from a column: numbers, zeros, identifiers, the frame texts and the checks.
#include "dataedit/columntoheadings.h"

#include "datatable/datatable.h"
#include "tablefixtures.h"

#include <gtest/gtest.h>

namespace {

// Formats single table cells as row headings and compares the exact text, then checks the
// parameters and the exchange of row names. RowHeadingOf puts a number into its field between
// Leading and Trailing; an empty cell leaves just those two texts. CopyColumnToRowHeadings
// overwrites the row names, so a list taken beforehand is what RestoreRowNames needs.
TEST(ColumnToHeadings, NumbersInTheirFieldWithZerosAndFrame) {
  TDataTable t;
  t.Resize(1, 1);
  struct Case {
    double Value;
    int Width, Decimals;
    bool Zeros;
    const char *Leading, *Trailing, *Heading;
    bool Empty = false;  // the cell is empty, Value stored under it
  } cases[] = {{7.5, 6, 2, false, "", "", "  7.50"},     {0, 6, 2, true, "S", "x", "Sx", true},
               {1e300, 6, 2, false, "", "", "", true},   {7.5, 6, 2, true, "", "", "007.50"},
               {7.5, 6, 2, false, "S", "x", "S  7.50x"}, {-12, 6, 0, true, "", "", "000-12"},
               {123456, 3, 0, true, "", "", "123456"}};
  for (const Case &k : cases) {
    t.SetElem(1, 1, k.Value);
    t.SetCellState(1, 1, k.Empty ? csEmpty : 0);
    TRowHeadingFormat f;
    f.FieldWidth = k.Width;
    f.DecPlaces = k.Decimals;
    f.LeadingZeros = k.Zeros;
    f.Leading = k.Leading;
    f.Trailing = k.Trailing;
    // Zeros fill the field in front of the sign, so -12 in width 6 gives 000-12. A number wider
    // than its field stays whole, as 123456 in width 3.
    EXPECT_EQ(RowHeadingOf(t, 1, 1, f), k.Heading);
  }
}

TEST(ColumnToHeadings, NominalColumnsGiveTheirIdentifiersOrTheOrdinal) {
  TDataTable t;
  t.Resize(1, 3);
  t.SetMScaleType(1, stNominal);
  t.SetNominalID(1, 1, "red");
  t.SetElem(1, 1, 1);
  t.SetElem(1, 2, 4);
  t.SetElem(1, 3, 4);
  TRowHeadingFormat f;
  f.NominalIds = true;
  f.LeadingZeros = true;
  f.Leading = "<";
  EXPECT_EQ(RowHeadingOf(t, 1, 1, f), "<red");
  EXPECT_EQ(RowHeadingOf(t, 1, 2, f), "<Ordinal:4");
  f.NominalIds = false;
  f.FieldWidth = 4;
  f.DecPlaces = 3;
  // The decimals do not count for a nominal column: 4 gives 0004, not 4.000.
  EXPECT_EQ(RowHeadingOf(t, 1, 2, f), "<0004");
}

TEST(ColumnToHeadings, ChecksRefuseColumnsAndFormatsOutOfRange) {
  TDataTable t;
  t.Resize(2, 2);
  t.SetMScaleType(2, stOrdinal);
  TRowHeadingFormat f;
  EXPECT_EQ(CheckRowHeadingParams(t, 1, f), rhOk);
  EXPECT_EQ(CheckRowHeadingParams(t, 3, f), rhInvalidColumn);
  EXPECT_EQ(CheckRowHeadingParams(t, 0.4, f), rhInvalidColumn);
  EXPECT_EQ(CheckRowHeadingParams(t, 2.4, f), rhOk);
  f.FieldWidth = 21;
  EXPECT_EQ(CheckRowHeadingParams(t, 1, f), rhInvalidParams);
  f.NominalIds = true;
  // With identifiers asked for, the width of 21 is not held against ordinal column 2. Column 1 has
  // no such scale, so its number format is still checked below.
  EXPECT_EQ(CheckRowHeadingParams(t, 2, f), rhOk);
  f.FieldWidth = 10;
  f.DecPlaces = -1;
  EXPECT_EQ(CheckRowHeadingParams(t, 1, f), rhInvalidParams);
  EXPECT_EQ(CheckRowHeadingParams(t, 2, f), rhOk);
}

TEST(ColumnToHeadings, NamesAreCutAndRestored) {
  TDataTable t;
  FillNumbered(t, 1, 3);
  const QStringList before = RowNamesOf(t);
  TRowHeadingFormat f;
  f.Leading = QString(60, u'L');
  CopyColumnToRowHeadings(t, 1, f);
  // The 60 characters of Leading alone pass the limit of 50.
  EXPECT_EQ(t.RowName(1).size(), 50);
  RestoreRowNames(t, before);
  EXPECT_EQ(RowNamesOf(t), before);
}

}  // namespace
