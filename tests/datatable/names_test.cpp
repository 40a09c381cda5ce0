// A table's row and column names cost what they hold: their records stay as wide as the longest
// name through sizing, clearing and the file readers, and every name survives a widening.
#include "datatable/datatable.h"

#include "datatable/tablefill.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {
int RowWidth(const TDataTable &t) {
  return TTableFill::RowNames(t).Width();
}
int ColWidth(const TDataTable &t) {
  return TTableFill::ColNames(t).Width();
}
}  // namespace

TEST(DataTableNames, ALongNameAfterAMillionShortOnesKeepsThemAll) {
  constexpr int Rows = 1'000'000;
  TDataTable t;
  t.Resize(2, Rows);
  EXPECT_EQ(RowWidth(t), 9);  // "R-1000000"
  t.SetRowName(Rows, QString(60, u'z'));
  EXPECT_EQ(RowWidth(t), DTNameLength);
  for (int r = 1; r < Rows; r += 7919) ASSERT_EQ(t.RowName(r), QString("R-%1").arg(r)) << r;
  EXPECT_EQ(t.RowName(Rows - 1), "R-999999");
  EXPECT_EQ(t.RowName(Rows), QString(DTNameLength, u'z'));
  EXPECT_EQ(t.MaxRowNameLength(), DTNameLength);
  // Numbered anew, the names need their numbers' width only.
  t.Clear();
  EXPECT_EQ(RowWidth(t), 9);
  EXPECT_EQ(t.RowName(Rows), "R-1000000");
  EXPECT_EQ(ColWidth(t), 3);
}

// Names growing by a character a row make the readers widen the records ahead; they must come
// back as wide as the longest name, not the widening's last step.
TEST(DataTableNames, FileReadersLeaveRecordsAsWideAsTheLongestName) {
  TDataTable source;
  source.Resize(2, 40);
  for (int r = 1; r <= 40; ++r) source.SetRowName(r, QString(r, u'n'));
  source.SetColName(2, "a longer column name");
  using TRun = std::function<bool(TDataTable &, const QString &)>;
  const struct {
    const char *format;
    TRun write, read;
  } cases[] = {
      {"CSV",
       [](TDataTable &t, const QString &f) {
         return t.ExportAsCSV(f, 3, csvComma, true, true).isEmpty();
       },
       [](TDataTable &t, const QString &f) {
         return t.ImportFromCSV(f, csvComma, true, true) == ciOK;
       }},
      {"ASC", [](TDataTable &t, const QString &f) { return t.ExportAsASC(f, 3).isEmpty(); },
       [](TDataTable &t, const QString &f) { return t.ImportASC(f) == ascOK; }},
      {"XML", [](TDataTable &t, const QString &f) { return t.SaveAsXMLFile(f, 3, "n"); },
       [](TDataTable &t, const QString &f) { return t.LoadFromXMLFile(f, "n"); }},
  };
  QTemporaryDir dir;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.format);
    const QString file = dir.filePath(c.format);
    ASSERT_TRUE(c.write(source, file));
    TDataTable t;
    ASSERT_TRUE(c.read(t, file));
    ASSERT_EQ(t.NrOfRows(), 40);
    for (int r = 1; r <= 40; ++r) ASSERT_EQ(t.RowName(r), source.RowName(r)) << r;
    EXPECT_EQ(t.ColName(2), source.ColName(2));
    EXPECT_EQ(RowWidth(t), 40);
    EXPECT_EQ(ColWidth(t), 20);
  }
}
