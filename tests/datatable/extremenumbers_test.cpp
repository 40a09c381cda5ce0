// Numbers at the edges of the double range through every data-table writer and back: each keeps
// the digits the export setting asks for, and the fixed form stays where it keeps them.
#include "datatable/datatable.h"

#include "filehelpers.h"
#include "tests/common/extremevalues.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TTableWriterCase {
  const char *Name;
  // Writes t with the digits into the file and reads it back into back; false when either fails.
  std::function<bool(TDataTable &t, const QString &file, int digits, TDataTable &back)> Trip;
};

const TTableWriterCase TableWriters[] = {
    {"csv",
     [](TDataTable &t, const QString &file, int digits, TDataTable &back) {
       return t.ExportAsCSV(file, digits, csvSemicolon, true, true).isEmpty() &&
              back.ImportFromCSV(file, csvSemicolon, true, true) == 0;
     }},
    {"asc",
     [](TDataTable &t, const QString &file, int digits, TDataTable &back) {
       return t.ExportAsASC(file, digits).isEmpty() && back.ImportASC(file) == 0;
     }},
    {"xml", [](TDataTable &t, const QString &file, int digits, TDataTable &back) {
       return t.SaveAsXMLFile(file, digits, "x") && back.LoadFromXMLFile(file, "x");
     }}};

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
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).Name) + "_" +
                                  std::to_string(std::get<1>(info.param));
                         });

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
