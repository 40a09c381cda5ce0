// Files no text loader of the table may read: empty ones, binary ones under a text name and
// folders. Each is refused with its reason and leaves the table as it was.
#include "datatable/datatable.h"

#include "filehelpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TLoaderCase {
  const char *Name;
  // True when the loader took the file.
  std::function<bool(TDataTable &t, const QString &file)> Load;
};

const TLoaderCase Loaders[] = {
    {"csv", [](TDataTable &t,
               const QString &f) { return t.ImportFromCSV(f, csvUnknown, true, true) == 0; }},
    {"asc", [](TDataTable &t, const QString &f) { return t.ImportASC(f) == 0; }},
    {"ascpaste", [](TDataTable &t, const QString &f) { return t.ReadFromASC(f, 1, 1, true) == 0; }},
    {"xml", [](TDataTable &t, const QString &f) { return t.LoadFromXMLFile(f, QString()); }}};

struct TRefusedCase {
  const char *Name;
  QByteArray Bytes;  // a folder when null
  const char *Reason;
};

const TRefusedCase Refused[] = {
    {"empty", QByteArray(""), "the file is empty"},
    // the start of a workbook, a zip archive
    {"binary", QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + "a;1\r\n",
     "the file holds binary data (NUL bytes)"},
    {"folder", QByteArray(), "the name is that of a folder, not of a file"}};

class RefusedFile : public ::testing::TestWithParam<std::tuple<TLoaderCase, TRefusedCase>> {};

TEST_P(RefusedFile, SaysWhyAndKeepsTheTable) {
  const auto &[loader, refused] = GetParam();
  QTemporaryDir dir;
  const QString file = dir.filePath("data");
  if (refused.Bytes.isNull())
    ASSERT_TRUE(QDir().mkdir(file));
  else
    WriteBytes(file, refused.Bytes);
  TDataTable t, before;
  FillTwoColumns(t);
  FillTwoColumns(before);
  EXPECT_FALSE(loader.Load(t, file));
  EXPECT_EQ(t.LastReadFailure().Reason, QLatin1String(refused.Reason));
  ExpectSameTable(t, before);
}

INSTANTIATE_TEST_SUITE_P(Loaders, RefusedFile,
                         ::testing::Combine(::testing::ValuesIn(Loaders),
                                            ::testing::ValuesIn(Refused)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).Name) + "_" +
                                  std::get<1>(info.param).Name;
                         });

// UTF-16 text holds NUL bytes by right and still reads.
TEST(RefusedFile, WideTextIsNoBinaryFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("wide.csv");
  WriteBytes(file, QByteArray("\xFF\xFE"
                              "a\0;\0b\0\r\0\n\0"
                              "1\0;\0"
                              "2\0\r\0\n\0",
                              22));
  TDataTable t;
  ASSERT_EQ(t.ImportFromCSV(file, csvSemicolon, true, false), 0);
  EXPECT_EQ(t.ColName(2), "b");
  EXPECT_EQ(t.Elem(2, 1), 2);
}

}  // namespace
