// Blocks of sheet cells as data tables: names, nominal text columns, dates and the other kinds.
#include "dataedit/sheetimport.h"

#include "dataedit/sheetstore.h"
#include "dataedit/workbook.h"
#include "datatable/datatable.h"
#include "tests/common/testpaths.h"
#include "tests/datatable/tablewriters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

// Row 0 holds names; column 0 texts, 1 numbers, 2 dates, 3 other kinds.
TSheet Sample() {
  TSheet s;
  s.AddText(0, 0, skText, "name");
  s.AddText(0, 1, skText, "value");
  s.Add({0, 2, skDate, false, -1, 45351.5});
  s.AddText(1, 0, skText, "abc");
  s.AddText(2, 0, skText, "ABC");
  s.AddText(3, 0, skText, "abcdefghijklm");
  s.Add({1, 1, skNumber, false, -1, 1.5});
  s.Add({2, 1, skFormulaNumber, false, -1, -2});
  s.Add({1, 2, skDate, false, -1, 45351.25});
  s.Add({2, 2, skFormulaNumber, true, -1, 61});
  s.Add({1, 3, skBoolean, false, -1, 1});
  s.AddText(2, 3, skError, "#N/A");
  s.AddText(3, 3, skFormulaText, "x");
  s.Finish();
  return s;
}

const QString Format = QStringLiteral("YYYY-MM-DD HH:mm");

TEST(SheetImport, WithoutNameChoicesNamesCountFromTheBlocksFirstRowAndColumn) {
  const TSheet s = Sample();
  TDataTable t;
  ImportSheetBlock(s, {1, 1, 3, 3, -1, -1}, Format, t);
  ASSERT_EQ(t.NrOfColumns(), 3);
  ASSERT_EQ(t.NrOfRows(), 3);
  EXPECT_EQ(t.RowName(1), "R-1");
  EXPECT_EQ(t.RowName(3), "R-3");
  EXPECT_EQ(t.ColName(1), "C-1");
  EXPECT_EQ(t.ColName(3), "C-3");
}

TEST(SheetImport, TextBecomesNominalWithIdentifiersCutToTenCharacters) {
  const TSheet s = Sample();
  TDataTable t;
  // "abc" and "ABC" become one value, as the identifiers ignore case, and the result says so.
  EXPECT_EQ(ImportSheetBlock(s, {0, 1, 0, 3, -1, -1}, Format, t),
            QStringList({"column 1 \"C-1\": the texts \"abc\" and \"ABC\" became one nominal "
                         "value, which keeps 10 characters and does not tell capitals from small "
                         "letters; 3 different texts became 2 values"}));
  EXPECT_EQ(t.MScaleType(1), stNominal);
  EXPECT_EQ(t.CountNominalIDs(1), 2);
  EXPECT_EQ(t.Elem(1, 1), t.Elem(1, 2));
  EXPECT_EQ(t.ElemNominal(1, 1), "abc");
  EXPECT_EQ(t.ElemNominal(1, 3), "abcdefghij");
  EXPECT_EQ(t.CellState(1, 3), 0);
}

TEST(SheetImport, CellsByKind) {
  const TSheet s = Sample();
  TDataTable t;
  ImportSheetBlock(s, {1, 1, 3, 3, -1, -1}, Format, t);
  struct TCase {
    int Col, Row;
    double Value;
    uint8_t State;
  };
  for (const TCase &c : {TCase{1, 1, 1.5, 0}, TCase{1, 2, -2, 0}, TCase{1, 3, 0, csEmpty},
                         TCase{2, 1, 45351.25, 0},  // a date keeps its serial
                         TCase{2, 2, 61, 0}, TCase{3, 1, 1, 0}, TCase{3, 2, 0, csEmpty}}) {
    EXPECT_EQ(t.Elem(c.Col, c.Row), c.Value) << c.Col << "," << c.Row;
    EXPECT_EQ(t.CellState(c.Col, c.Row), c.State) << c.Col << "," << c.Row;
  }
  // A formula's text result is a text: the column becomes nominal.
  EXPECT_EQ(t.MScaleType(3), stNominal);
  EXPECT_EQ(t.ElemNominal(3, 3), "x");
  EXPECT_EQ(t.CellState(3, 3), 0);
}

TEST(SheetImport, NamesComeFromTheChosenRowAndColumnAndDatesFollowTheFormat) {
  const TSheet s = Sample();
  TDataTable t;
  ImportSheetBlock(s, {1, 1, 2, 2, 0, 2}, Format, t);
  EXPECT_EQ(t.ColName(1), "value");
  EXPECT_EQ(t.ColName(2), "2024-02-29 12:00");
  EXPECT_EQ(t.RowName(1), "2024-02-29 06:00");
  EXPECT_EQ(t.RowName(2), "1900-03-01 00:00");
  // Header rows inside the block are imported like any other cell.
  ImportSheetBlock(s, {0, 0, 1, 1, 0, 0}, Format, t);
  EXPECT_EQ(t.RowName(1), "name");
  EXPECT_EQ(t.ElemNominal(1, 1), "name");
  EXPECT_EQ(t.ColName(2), "value");
}

class SheetBooleans
    : public testing::TestWithParam<std::tuple<const char *, TTableWriterCase>> {};

// The booleans of an openpyxl and an xlwt workbook (data/gen_workbooks.py; xlwt writes the
// BOOLERR records that gnumeric's ssconvert writes) are 1 and 0, and stay so in every file.
TEST_P(SheetBooleans, AreOneAndZeroAndKeptBySaving) {
  const auto &[file, writer] = GetParam();
  TWorkbook book;
  QString reason;
  ASSERT_TRUE(ReadWorkbook(VareloSourceDir() + QStringLiteral("/tests/dataedit/data/workbooks/") +
                               QLatin1String(file),
                           book, reason))
      << reason.toStdString();
  TDataTable t, back;
  ImportSheetBlock(book.Sheets[0], {1, 1, 3, 2, 0, -1}, Format, t);
  ASSERT_EQ(t.ColName(3), "flag");
  EXPECT_EQ(t.MScaleType(3), stInterval);
  EXPECT_EQ(t.Elem(3, 1), 1);
  EXPECT_EQ(t.Elem(3, 2), 0);
  EXPECT_EQ(t.CellState(3, 1), 0);
  EXPECT_EQ(t.CellState(3, 2), 0);
  QTemporaryDir dir;
  ASSERT_TRUE(writer.Trip(t, dir.filePath("t"), 6, back));
  EXPECT_EQ(back.Elem(3, 1), 1);
  EXPECT_EQ(back.Elem(3, 2), 0);
  EXPECT_EQ(back.CellState(3, 1), 0);
  EXPECT_EQ(back.CellState(3, 2), 0);
}

INSTANTIATE_TEST_SUITE_P(Workbooks, SheetBooleans,
                         testing::Combine(testing::Values("kinds.xlsx", "kinds.xls"),
                                          testing::ValuesIn(TableWriters)),
                         [](const auto &info) {
                           std::string name = std::get<0>(info.param);
                           name[name.find('.')] = '_';
                           return name + "_" + std::get<1>(info.param).Name;
                         });

}  // namespace
