// Numbers at the edges of the double range through every data-table writer and back: each keeps
// the digits the export setting asks for, and the fixed form stays where it keeps them.
#include "datatable/datatable.h"

#include "filehelpers.h"
#include "tablewriters.h"
#include "tests/common/extremevalues.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string_view>

namespace {

class ExtremeNumbers : public ::testing::TestWithParam<std::tuple<TTableWriterCase, int>> {};

TEST_P(ExtremeNumbers, ReadBackWithTheSettingsDigits) {
  const auto &[writer, digits] = GetParam();
  const std::vector<double> values = ExtremeValues();
  TDataTable t;
  t.Resize(1, int(values.size()));
  for (size_t i = 0; i < values.size(); ++i) t.SetElem(1, int(i) + 1, values[i]);
  QTemporaryDir dir;
  const QString file = dir.filePath("t");
  TDataTable back;
  ASSERT_TRUE(writer.Trip(t, file, digits, back));
  const QByteArray text = ReadBytes(file);
  EXPECT_FALSE(text.contains('*'));
  ASSERT_EQ(back.NrOfRows(), int(values.size()));
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_TRUE(KeptDigits(values[i], back.Elem(1, int(i) + 1), digits));
}

INSTANTIATE_TEST_SUITE_P(Writers, ExtremeNumbers,
                         ::testing::Combine(::testing::ValuesIn(TableWriters),
                                            ::testing::Values(DefaultExportDigits,
                                                              HighestExportDigits)),
                         TWriterDigitsName());

// The infinities a CSV file can bring in are saved as ASC and load again.
TEST(ExtremeNumbersAsc, TheInfinitiesReadBack) {
  TDataTable t;
  t.Resize(1, 2);
  t.SetElem(1, 1, std::numeric_limits<double>::infinity());
  t.SetElem(1, 2, -std::numeric_limits<double>::infinity());
  QTemporaryDir dir;
  const QString file = dir.filePath("t.asc");
  ASSERT_TRUE(t.ExportAsASC(file, 6).isEmpty());
  TDataTable back;
  ASSERT_EQ(back.ImportASC(file), ascOK);
  ASSERT_EQ(back.NrOfRows(), 2);
  EXPECT_EQ(back.Elem(1, 1), std::numeric_limits<double>::infinity());
  EXPECT_EQ(back.Elem(1, 2), -std::numeric_limits<double>::infinity());
}

// A NaN that a computation left in a cell of state 0 is written as "Nan" and reads back as NaN.
TEST(ExtremeNumbersNaN, TheWritersNaNReadsBack) {
  for (const TTableWriterCase &writer : TableWriters) {
    if (std::string_view(writer.Name) == "csv") continue;  // there NaN is a missing value
    SCOPED_TRACE(writer.Name);
    TDataTable t;
    t.Resize(1, 2);
    t.SetElem(1, 1, std::numeric_limits<double>::quiet_NaN());
    t.SetElem(1, 2, 1);
    QTemporaryDir dir;
    TDataTable back;
    ASSERT_TRUE(writer.Trip(t, dir.filePath("t"), DefaultExportDigits, back));
    ASSERT_EQ(back.NrOfRows(), 2);
    EXPECT_TRUE(std::isnan(back.Elem(1, 1)));
    EXPECT_EQ(back.CellState(1, 1), 0);
    EXPECT_EQ(back.Elem(1, 2), 1);
  }
}

// Numbers that keep their digits in the fixed form are written as before, so that files of
// other programs and older readers see what they always saw.
TEST(FixedForm, StaysWhereItKeepsTheDigits) {
  TDataTable t;
  t.Resize(2, 1);
  t.SetElem(1, 1, 72.5);
  t.SetElem(2, 1, 0.0009683);
  QTemporaryDir dir;
  const QString file = dir.filePath("t.asc");
  ASSERT_TRUE(t.ExportAsASC(file, 6).isEmpty());
  EXPECT_TRUE(ReadBytes(file).contains("\t   72.500000\t 9.68300E-04\r\n"));
  ASSERT_TRUE(t.SaveAsXMLFile(file, 6, "x"));
  EXPECT_TRUE(ReadBytes(file).contains(">   72.500000</cell>"));
  EXPECT_TRUE(ReadBytes(file).contains("> 9.68300E-04</cell>"));
}

}  // namespace
