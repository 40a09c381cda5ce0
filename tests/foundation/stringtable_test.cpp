/*
 * Exercises the string table TStringArray: bounds, text storage, number conversion, sorting, row
 * and column edits, searches, and its XML form. Cells are addressed as column, then row, both
 * counted from 1, with column 0 as an extra column that exists beside the counted ones. Sorting
 * only changes which stored row each displayed row shows until it is committed, so the helpers,
 * which go through GetString and SetString, see display order. Change and progress hooks count
 * notifications, and XML input is written to a temporary file first because loading takes a file
 * name.
 */
#include "foundation/stringtable.h"

#include "expecttext.h"
#include "foundation/errors.h"
#include "foundation/textfile.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Column 1 of the rows in display order.
QStringList Column(const TStringArray &t, int c) {
  QStringList list;
  for (int r = 1; r <= t.NrOfRows(); ++r) list << t.GetString(c, r);
  return list;
}

// Adds rows when there are fewer than texts but never removes any, so surplus rows keep their
// content. Texts go to displayed rows, so fill before sorting if stored order matters.
void FillColumn(TStringArray &t, int c, const QStringList &texts) {
  if (t.NrOfRows() < texts.size()) t.Resize(t.NrOfColumns(), int(texts.size()));
  for (int r = 1; r <= texts.size(); ++r) t.SetString(c, r, texts[r - 1]);
}

QByteArray XMLOf(const TStringArray &t, const QString &id) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(t.WriteToOpenXMLFile(buf, true, id));
  return buf.data();
}

// Each call overwrites the same t.xml in dir. The file is closed before loading so that buffered
// bytes have reached it, and the result is returned unchecked because several callers expect a
// failure.
bool ReadXML(TStringArray &t, const QByteArray &xml, const QString &id, QTemporaryDir &dir) {
  const QString name = dir.filePath(QStringLiteral("t.xml"));
  QFile f(name);
  f.open(QIODevice::WriteOnly);
  f.write(xml);
  f.close();
  return t.LoadFromXMLFile(name, id);
}

}  // namespace

TEST(StringArray, NewTableAndItsBounds) {
  TStringArray t;
  EXPECT_EQ(t.NrOfColumns(), 1);
  EXPECT_EQ(t.NrOfRows(), 1);
  EXPECT_EQ(t.AllocRowsBy(), 10);
  EXPECT_EQ(t.NumBuffers(), 1);
  int changes = 0;
  t.OnChange = [&](QObject *) { ++changes; };
  // The new table has one column and rows start at 1, so this write and the next are out of range:
  // they are dropped without an error and without a change notice.
  t.SetString(2, 1, QStringLiteral("x"));
  t.SetString(1, 0, QStringLiteral("x"));
  EXPECT_EQ(changes, 0);
  t.SetString(0, 1, QStringLiteral("zero"));
  t.SetString(1, 1, QStringLiteral("one"));
  EXPECT_EQ(changes, 2);
  EXPECT_TEXT(t.GetString(0, 1), "zero");
  EXPECT_TEXT(t.Elem(1, 1), "one");
  EXPECT_TRUE(t.GetString(2, 1).isEmpty());
  EXPECT_TRUE(t.GetString(1, 0).isEmpty());
  // A table keeps at least one column and one row; a request for zero of either is refused.
  EXPECT_FALSE(t.Resize(0, 3));
  EXPECT_FALSE(t.Resize(2, 0));
  EXPECT_TRUE(t.Resize(1, 1));
}

TEST(StringArray, TextsLiveInPoolBlocks) {
  TStringArray t;
  t.Resize(200, 1);
  t.SetString(1, 1, QStringLiteral("0123456789"));
  t.SetString(1, 1, QStringLiteral("abc"));
  EXPECT_EQ(t.NumBuffers(), 1);
  for (int c = 2; c <= 200; ++c) t.SetString(c, 1, QString(255, QChar(u'a' + c % 26)));
  // By the figure of 127 texts of 255 characters per block, the 199 long texts need a second one.
  EXPECT_EQ(t.NumBuffers(), 2);
  t.SetString(0, 1, QString(300, u'z'));
  // A cell holds at most 255 characters; the rest is cut off.
  EXPECT_EQ(t.GetString(0, 1).size(), 255);
  t.SetString(0, 1, QStringLiteral("é€ and ✓"));
  // The euro sign has a place in Windows-1252 and survives, while the check mark has none and
  // turns into a question mark.
  EXPECT_TEXT(t.GetString(0, 1), "é€ and ?");
  for (int c = 2; c <= 200; c += 2) t.SetString(c, 1, QString(300, u'q'));
  const int before = t.NumBuffers();
  t.GarbageCollection();
  EXPECT_EQ(t.NumBuffers(), before);
  EXPECT_TEXT(t.GetString(0, 1), "é€ and ?");
  EXPECT_TEXT(t.GetString(1, 1), "abc");
  // Collection must not mix up texts: column 3 still holds 255 times d, since 3 % 26 is 3, and the
  // overwritten column 4 holds q.
  for (int c = 2; c <= 200; ++c)
    EXPECT_EQ(t.GetString(c, 1), c % 2 ? QString(255, QChar(u'a' + c % 26)) : QString(255, u'q'));
  // Clear drops the texts and goes back to one block but keeps the dimensions.
  t.Clear();
  EXPECT_EQ(t.NumBuffers(), 1);
  EXPECT_TRUE(t.GetString(1, 1).isEmpty());
  EXPECT_EQ(t.NrOfColumns(), 200);
}

TEST(StringArray, NumbersFromCells) {
  TStringArray t;
  t.Resize(2, 3);
  struct TCase {
    const char *text;
    double number;
    int integer;
  };
  // Blanks around a number are ignored, a comma also works as decimal point, and a blank cell
  // counts as 0. Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Integers
  // beyond the range are clamped to 2147483647 on either side, so the lower limit is -2147483647.
  for (const TCase c : {TCase{" 1,5 ", 1.5, 2}, TCase{"2.5", 2.5, 2}, TCase{"3.5", 3.5, 4},
                        TCase{"1e12", 1e12, 2147483647}, TCase{"-1e12", -1e12, -2147483647},
                        TCase{"", 0, 0}, TCase{"   ", 0, 0}, TCase{"-7", -7, -7}}) {
    t.SetString(2, 3, QString::fromLatin1(c.text));
    EXPECT_DOUBLE_EQ(t.GetAsNumber(2, 3), c.number) << c.text;
    EXPECT_EQ(t.GetAsInteger(2, 3), c.integer) << c.text;
  }
  for (const char *bad : {"12abc", "1.2.3", "e5", "--1"}) {
    t.SetString(2, 3, QString::fromLatin1(bad));
    try {
      t.GetAsInteger(2, 3);
      // Reached only when the conversion did not throw.
      ADD_FAILURE() << bad;
    } catch (const EQKTDStructError &e) {
      EXPECT_TEXT(e.Message(),
                  "Class TStringArray: invalid numeric string: [2,3]: " + QString::fromLatin1(bad));
    }
  }
}

TEST(StringArray, SortIsAViewUntilCommitted) {
  TStringArray t;
  FillColumn(t, 1, {"b", "A", "c"});
  t.SetRowAttrib(1, 7);
  std::vector<int> progress;
  int changes = 0;
  t.OnPercentDone = [&](QObject *, int p) { progress.push_back(p); };
  t.OnChange = [&](QObject *) { ++changes; };
  t.Sort(1, 0, false);
  EXPECT_EQ(Column(t, 1), QStringList({"c", "b", "A"}));
  // The attribute was set on stored row 1, the one with b, and follows it to display row 2.
  EXPECT_EQ(t.GetRowAttrib(2), 7);
  // Maps display row to stored row: c is shown first but stored third. A row outside the table
  // gives -1.
  EXPECT_EQ(t.GetSortOrder(1), 3);
  EXPECT_EQ(t.GetSortOrder(4), -1);
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(changes, 1);
  // Committing moves the rows themselves into display order, so the mapping becomes the identity
  // while the displayed rows and attributes stay as they were.
  t.CommitSorting();
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t.GetSortOrder(i), i);
  EXPECT_EQ(Column(t, 1), QStringList({"c", "b", "A"}));
  EXPECT_EQ(t.GetRowAttrib(2), 7);
  t.Sort(1, 0, true);
  // AddRow gives up the uncommitted ascending view: the rows are back in their committed order c,
  // b, A with the new one last.
  t.AddRow();
  EXPECT_EQ(Column(t, 1), QStringList({"c", "b", "A", ""}));
}

TEST(StringArray, SecondaryKeysAndTheKeyHook) {
  TStringArray t;
  t.Resize(2, 4);
  FillColumn(t, 1, {"x", "a", "x", "a"});
  FillColumn(t, 2, {"1", "2", "3", "4"});
  // Each key has its own ascending flag. Here the a rows come first, and within them column 2
  // descends: 4, 2, then 3, 1 for the x rows.
  t.Sort(1, 2, true, false);
  EXPECT_EQ(Column(t, 2), QStringList({"4", "2", "3", "1"}));
  t.Sort(1, 2, false, true);
  EXPECT_EQ(Column(t, 2), QStringList({"1", "3", "2", "4"}));
  // The hook replaces the compared key, not the cell. Text 1 becomes zzzz and 4 becomes z, so an
  // ascending sort shows 4 first.
  t.OnBeforeSortExchange = [](QObject *, const QString &in, QString &out) {
    out = QString(5 - in.toInt(), u'z');
  };
  t.Sort(2, 0, true);
  EXPECT_EQ(Column(t, 2), QStringList({"4", "3", "2", "1"}));
}

TEST(StringArray, OneRowSortReportsProgressOnly) {
  TStringArray t;
  std::vector<int> progress;
  int changes = 0;
  t.OnPercentDone = [&](QObject *, int p) { progress.push_back(p); };
  t.OnChange = [&](QObject *) { ++changes; };
  t.Sort(1, 0, true);
  // A single row leaves nothing to reorder, so only the start and end values are reported and no
  // change is raised.
  EXPECT_EQ(progress, (std::vector<int>{0, 100}));
  EXPECT_EQ(changes, 0);
}

TEST(StringArray, RowEditsKeepTheSortOrder) {
  TStringArray t;
  FillColumn(t, 1, {"c", "a", "b"});
  FillColumn(t, 0, {"0c", "0a", "0b"});
  t.Sort(1, 0, true);
  // Row numbers in edits are display rows: the blank row goes between a and b of the sorted view,
  // and the later RemoveRow(1) takes out a, although c is stored first.
  t.InsertRow(2);
  EXPECT_EQ(Column(t, 1), QStringList({"a", "", "b", "c"}));
  t.SetString(1, 2, QStringLiteral("new"));
  t.RemoveRow(1);
  EXPECT_EQ(Column(t, 1), QStringList({"new", "b", "c"}));
  EXPECT_EQ(Column(t, 0), QStringList({"", "0b", "0c"}));
  t.CopyRow(3, 1);
  EXPECT_EQ(Column(t, 1), QStringList({"c", "b", "c"}));
  t.CommitSorting();
  // CopyRow took column 0 along, and the commit kept the displayed order for it too.
  EXPECT_EQ(Column(t, 0), QStringList({"0c", "0b", "0c"}));
  // Rows 0 and 4 lie outside the three rows, so both calls do nothing.
  t.InsertRow(0);
  t.RemoveRow(4);
  EXPECT_EQ(t.NrOfRows(), 3);

  TStringArray one;
  one.SetString(1, 1, QStringLiteral("x"));
  one.SetRowAttrib(1, 3);
  // The last remaining row cannot go away; it is emptied and its attribute reset instead.
  one.RemoveRow(1);
  EXPECT_EQ(one.NrOfRows(), 1);
  EXPECT_TRUE(one.RowEmpty(1));
  EXPECT_EQ(one.GetRowAttrib(1), 0);
}

TEST(StringArray, ColumnEditsMoveTextsAndAttributes) {
  TStringArray t;
  t.Resize(3, 2);
  for (int c = 0; c <= 3; ++c) t.SetString(c, 1, QString::number(c));
  t.SetColAttrib(2, 22);
  // Columns 2 and 3 move up by one together with their attributes, so 22 is found at column 3 and
  // the new column 2 starts blank. Column 0 does not take part in the shift.
  t.InsertColumn(2);
  EXPECT_EQ(t.NrOfColumns(), 4);
  EXPECT_EQ(QStringList({t.Elem(0, 1), t.Elem(1, 1), t.Elem(2, 1), t.Elem(3, 1), t.Elem(4, 1)}),
            QStringList({"0", "1", "", "2", "3"}));
  EXPECT_EQ(t.GetColAttrib(3), 22);
  EXPECT_EQ(t.GetColAttrib(2), 0);
  EXPECT_TRUE(t.ColumnEmpty(2));
  EXPECT_FALSE(t.ColumnEmpty(3));
  t.RemoveColumn(1);
  EXPECT_EQ(QStringList({t.Elem(0, 1), t.Elem(1, 1), t.Elem(2, 1), t.Elem(3, 1)}),
            QStringList({"0", "", "2", "3"}));
  EXPECT_EQ(t.GetColAttrib(2), 22);

  TStringArray one;
  one.SetString(1, 1, QStringLiteral("x"));
  one.SetColAttrib(1, 5);
  one.RemoveColumn(1);
  EXPECT_EQ(one.NrOfColumns(), 1);
  EXPECT_TRUE(one.ColumnEmpty(1));
  EXPECT_EQ(one.GetColAttrib(1), 0);
}

TEST(StringArray, ResizeKeepsWhatBothShapesReach) {
  TStringArray t;
  t.SetAllocRowsBy(4);
  t.Resize(2, 3);
  t.SetString(2, 3, QStringLiteral("keep"));
  t.SetRowAttrib(3, 9);
  // Shrinking discards what is cut off. Growing back gives an empty cell with attribute 0, never
  // the old content, and the steps below check the same for columns and for more rows.
  t.Resize(2, 2);
  t.Resize(2, 3);
  EXPECT_TRUE(t.GetString(2, 3).isEmpty());
  EXPECT_EQ(t.GetRowAttrib(3), 0);
  t.SetString(2, 2, QStringLiteral("stay"));
  t.Resize(3, 9);
  t.Resize(1, 9);
  t.Resize(2, 9);
  EXPECT_TRUE(t.GetString(2, 2).isEmpty());
  t.SetString(1, 9, QStringLiteral("a"));
  t.Resize(3, 1);
  t.Resize(3, 9);
  EXPECT_TRUE(t.GetString(1, 9).isEmpty());
}

TEST(StringArray, Searches) {
  TStringArray t;
  t.Resize(2, 3);
  FillColumn(t, 0, {"zero", "", ""});
  FillColumn(t, 1, {"Alpha", "beta", "gamma"});
  FillColumn(t, 2, {"x", "Beta", "y"});
  int c = -9, r = -9;
  // The bounds are a column pair followed by a row pair, and -1 leaves a bound open. Column 0 is
  // searched too, where zero contains er.
  EXPECT_TRUE(t.FindCell(QStringLiteral("er"), false, -1, 0, -1, -1, c, r));
  EXPECT_EQ(c, 0);
  EXPECT_EQ(r, 1);
  // The row bounds may be given in reverse, here 3 to 1. Both cells of row 2 contain et when case
  // is ignored, and the lower column wins.
  EXPECT_TRUE(t.FindCell(QStringLiteral("ET"), false, 1, 2, 3, 1, c, r));
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 2);
  EXPECT_TRUE(t.FindCellExact(QStringLiteral("Beta"), true, 1, 2, 1, 3, c, r));
  EXPECT_EQ(c, 2);
  c = r = -9;
  EXPECT_FALSE(t.FindCell(QStringLiteral("delta"), false, -1, -1, -1, -1, c, r));
  EXPECT_FALSE(t.FindCell(QString(), false, -1, -1, -1, -1, c, r));
  // A failed search leaves the output variables untouched, and an empty search text counts as not
  // found.
  EXPECT_EQ(c, -9);
  EXPECT_EQ(r, -9);

  TStringArray s;
  FillColumn(s, 1, {"", "b", "d", "d", "d", "f"});
  int row = 0;
  // Among equal entries the first is reported: d stands in rows 3 to 5, so the answer is 3. Unlike
  // FindCell, this search also finds an empty text.
  EXPECT_TRUE(s.FindCellInSortedColumn(QStringLiteral("D"), false, 1, -1, -1, true, row));
  EXPECT_EQ(row, 3);
  EXPECT_TRUE(s.FindCellInSortedColumn(QStringLiteral("b"), true, 1, 1, 2, true, row));
  EXPECT_EQ(row, 2);
  EXPECT_TRUE(s.FindCellInSortedColumn(QString(), true, 1, -1, -1, true, row));
  EXPECT_EQ(row, 1);
  EXPECT_FALSE(s.FindCellInSortedColumn(QStringLiteral("c"), true, 1, -1, -1, true, row));
  s.Sort(1, 0, false);
  // The flag before row must match the direction of the sort. Descending, the column reads f, d,
  // d, d, b and an empty text, which puts b in row 5.
  EXPECT_TRUE(s.FindCellInSortedColumn(QStringLiteral("b"), true, 1, -1, -1, false, row));
  EXPECT_EQ(row, 5);
}

TEST(StringArray, XMLLayout) {
  TStringArray t;
  // Empty cells are not written, so a new table yields only its dimensions.
  EXPECT_EQ(XMLOf(t, QStringLiteral("e")),
            "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n\r\n"
            "<!-- TStringArray / QKT Component Suite -->\r\n"
            "<strarray sig=\"QKTCSuite\" vers=\"1.0\" id=\"e\">\r\n"
            "<numcols>1</numcols>\r\n<numrows>1</numrows>\r\n</strarray>\r\n");
  t.Resize(2, 2);
  t.SetString(0, 2, QStringLiteral("side"));
  t.SetString(2, 1, QStringLiteral("a<b> & \"c\""));
  t.SetString(1, 2, QStringLiteral("€"));
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  ASSERT_TRUE(t.WriteToOpenXMLFile(buf, false, QStringLiteral("A&B")));
  // Without the XML header the output starts with a blank line, so it can follow another table in
  // the same file. Cells come row by row with column 0 first, the id is escaped like the texts,
  // and the euro sign is the single byte 80.
  EXPECT_EQ(buf.data(),
            "\r\n<!-- TStringArray / QKT Component Suite -->\r\n"
            "<strarray sig=\"QKTCSuite\" vers=\"1.0\" id=\"A&amp;B\">\r\n"
            "<numcols>2</numcols>\r\n<numrows>2</numrows>\r\n"
            "<cell ix=\"2\" iy=\"1\">a&lt;b&gt; &amp; &quot;c&quot;</cell>\r\n"
            "<cell ix=\"0\" iy=\"2\">side</cell>\r\n"
            "<cell ix=\"1\" iy=\"2\">\x80</cell>\r\n"
            "</strarray>\r\n");
}

TEST(StringArray, XMLRoundTripAndSelection) {
  QTemporaryDir dir;
  TStringArray t;
  t.Resize(3, 4);
  t.SetString(0, 1, QStringLiteral("zero"));
  t.SetString(3, 4, QStringLiteral("a>b<c & \"q\""));
  t.SetString(2, 2, QStringLiteral("Größe"));
  const QString name = dir.filePath(QStringLiteral("t.xml"));
  ASSERT_TRUE(t.SaveAsXMLFile(name, QStringLiteral("DATA1")));

  TStringArray back;
  back.SetString(1, 1, QStringLiteral("old"));
  int changes = 0;
  back.OnChange = [&](QObject *) { ++changes; };
  ASSERT_TRUE(back.LoadFromXMLFile(name, QStringLiteral("Data1")));
  EXPECT_GT(changes, 3);
  EXPECT_EQ(back.NrOfColumns(), 3);
  EXPECT_EQ(back.NrOfRows(), 4);
  EXPECT_TEXT(back.GetString(0, 1), "zero");
  // The file has no entry for this empty cell, so loading leaves the old text in place.
  EXPECT_TEXT(back.GetString(1, 1), "old");
  EXPECT_TEXT(back.GetString(3, 4), "a>b<c & \"q\"");
  EXPECT_TEXT(back.GetString(2, 2), "Größe");
  EXPECT_FALSE(back.LoadFromXMLFile(name, QStringLiteral("other")));
  EXPECT_FALSE(back.LoadFromXMLFile(dir.filePath(QStringLiteral("missing.xml")), QString()));

  TStringArray second;
  second.SetString(1, 1, QStringLiteral("second"));
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(t.WriteToOpenXMLFile(f, true, QStringLiteral("first")));
  // Only the first table writes the header, which lets both share one file. Loading then picks by
  // id, ignoring case, or takes the first table when no id is given.
  ASSERT_TRUE(second.WriteToOpenXMLFile(f, false, QStringLiteral("second")));
  f.close();
  TStringArray chosen;
  ASSERT_TRUE(chosen.LoadFromXMLFile(name, QStringLiteral("SECOND")));
  EXPECT_TEXT(chosen.GetString(1, 1), "second");
  EXPECT_EQ(chosen.NrOfColumns(), 1);
  ASSERT_TRUE(chosen.LoadFromXMLFile(name, QString()));
  EXPECT_EQ(chosen.NrOfColumns(), 3);
}

TEST(StringArray, OlderAndDamagedFiles) {
  QTemporaryDir dir;
  TStringArray t;
  // Accepted here are a missing version, blanks around the id, a bare ampersand, an unknown
  // element, and a cell outside the 2 by 2 table, which is skipped.
  EXPECT_TRUE(ReadXML(t,
                      "<?xml version=\"1.0\"?>\r\n\r\n<strarray sig=\"QKTCSuite\" id=\" x \">\r\n"
                      "<numcols>2</numcols>\r\n<numrows>2</numrows>\r\n"
                      "<cell ix=\"2\" iy=\"2\">a&b > c</cell>\r\n<other>z</other>\r\n"
                      "<cell ix=\"5\" iy=\"1\">outside</cell>\r\n</strarray>\r\n",
                      QStringLiteral("X"), dir));
  EXPECT_TEXT(t.GetString(2, 2), "a&b > c");
  TStringArray cut;
  EXPECT_FALSE(ReadXML(cut,
                       "<strarray sig=\"qktcsuite\">\n<numcols>2</numcols>\n"
                       "<cell ix=\"1\" iy=\"1\">kept</cell>\n",
                       QString(), dir));
  // The load fails for want of the closing tag, yet what was read before that stays in the table.
  EXPECT_EQ(cut.NrOfColumns(), 2);
  EXPECT_TEXT(cut.GetString(1, 1), "kept");
  TStringArray huge;
  EXPECT_FALSE(ReadXML(huge,
                       "<strarray sig=\"QKTCSuite\">\n<numcols>50000</numcols>\n"
                       "<numrows>2000000000</numrows>\n</strarray>\n",
                       QString(), dir));
  EXPECT_FALSE(ReadXML(huge,
                       "<strarray sig=\"QKTCSuite\">\n<numrows>99999999999</numrows>\n"
                       "</strarray>\n",
                       QString(), dir));
  // Neither an excessive cell count nor a number too large for an int changes the row count.
  EXPECT_EQ(huge.NrOfRows(), 1);
  EXPECT_FALSE(ReadXML(huge, "<matrix sig=\"QKTCSuite\">\n</matrix>\n", QString(), dir));
}

TEST(StringArray, AssignCopiesEverything) {
  TStringArray a;
  a.Resize(2, 3);
  FillColumn(a, 1, {"c", "a", "b"});
  a.SetColAttrib(2, 4);
  int changes = 0;
  a.OnChange = [&](QObject *) { ++changes; };
  a.Sort(1, 0, true);
  TStringArray b;
  a.AssignTo(&b);
  EXPECT_EQ(Column(b, 1), QStringList({"a", "b", "c"}));
  EXPECT_EQ(b.GetColAttrib(2), 4);
  // The copy has its own texts, so this write must not show up in the source.
  b.SetString(1, 1, QStringLiteral("changed"));
  EXPECT_TEXT(a.GetString(1, 1), "a");
  EXPECT_EQ(changes, 2);
  QBuffer other;
  EXPECT_THROW(b.Assign(&other), std::invalid_argument);
}

TEST(StringArray, FillWritesEveryCellOnce) {
  TStringArray t;
  t.Resize(2, 3);
  t.SetRowAttrib(2, 4);
  int changes = 0;
  t.OnChange = [&](QObject *) { ++changes; };
  t.Fill(QStringLiteral("ab"));
  // One notice covers the whole fill, column 0 included.
  EXPECT_EQ(changes, 1);
  for (int c = 0; c <= 2; ++c) EXPECT_EQ(Column(t, c), QStringList({"ab", "ab", "ab"}));
  t.Fill(QString());
  // Filling with an empty text empties the cells and resets the row attribute, but raises no
  // change.
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(t.ColumnEmpty(0));
  EXPECT_EQ(t.GetRowAttrib(2), 0);
}

// 127 texts of 255 characters fill a block; the 1-character texts they replaced leave just
// enough abandoned space for the block to hold three more short texts once it is compacted.
TEST(StringArray, GarbageCollectionReclaimsAbandonedSpace) {
  TStringArray t;
  t.Resize(2, 127);
  const auto text = [](int r, int len) { return QString(len, QChar(u'a' + r % 26)); };
  for (int r = 1; r <= 127; ++r) t.SetString(1, r, text(r, 1));
  for (int r = 1; r <= 127; ++r) t.SetString(1, r, text(r, 255));
  // Asserted first, because the final count of one block proves nothing if the long texts already
  // needed two.
  ASSERT_EQ(t.NumBuffers(), 1);
  t.GarbageCollection();
  // Rows 1, 51 and 101 get the three short texts, each with the letter after the one in column 1,
  // so a mixed-up text would show.
  for (int r = 1; r <= 127; r += 50) t.SetString(2, r, text(r + 1, 60));
  EXPECT_EQ(t.NumBuffers(), 1);
  for (int r = 1; r <= 127; ++r) {
    ASSERT_EQ(t.GetString(1, r), text(r, 255)) << r;
    ASSERT_EQ(t.GetString(2, r), r % 50 == 1 ? text(r + 1, 60) : QString()) << r;
  }
}

TEST(StringArray, XMLFailuresNameTheLine) {
  QTemporaryDir dir;
  const QByteArray head =
      "<?xml version=\"1.0\"?>\r\n<strarray sig=\"QKTCSuite\" vers=\"1.0\" id=\"e\">\r\n";
  struct Case {
    const char *name;
    QByteArray xml;
    int line;
    const char *reason;
  };
  const Case cases[] = {
      {"HugeSize", head + "<numcols>2</numcols>\r\n<numrows>100000000</numrows>\r\n", 4,
       "2 columns and 100000000 rows are more than 2^26 cells"},
      {"NoEnd", head + "<numcols>2</numcols>\r\n<cell ix=\"1\" iy=\"1\">a</cell>\r\n", 4,
       "the file ends before </strarray>"},
      {"NoElement", "<other/>\r\n", 0, "no <strarray> element with the id \"e\""},
  };
  for (const Case &c : cases) {
    TStringArray t;
    EXPECT_FALSE(ReadXML(t, c.xml, QStringLiteral("e"), dir)) << c.name;
    EXPECT_TRUE(FailsAt(t.LastReadFailure(), c.line, 0, c.reason)) << c.name;
  }
}
