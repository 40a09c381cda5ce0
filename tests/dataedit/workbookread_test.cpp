// The workbook readers against fixtures whose cells openpyxl and xlrd read back
// (data/gen_workbooks.py), and damaged workbooks that must be refused with a reason.
#include "dataedit/workbook.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Checks ReadWorkbook on good and damaged files, and the helpers that turn cells into text. The
// first suite compares a workbook cell by cell with a tab-separated .expected file beside it; the
// damaged files must fail with a given reason and leave the caller's book as it was. Between them
// stand tests of unstored formula counts, sheet limits and the progress callback, whose false
// return stops the read. The tests at the end need no workbook file and cover date formats, column
// letters and shown text.
const QString Folder = (VareloSourceDir() + QStringLiteral("/tests/dataedit/data/workbooks/"));

// The letter is compared with the third field of an .expected line, so the two must stay in step.
// A kind without a case here comes out as '?'.
char KindLetter(const TSheetCell &c) {
  switch (c.Kind) {
    case skText:
      return 'T';
    case skNumber:
      return 'N';
    case skDate:
      return 'D';
    case skBoolean:
      return 'B';
    case skError:
      return 'E';
    case skFormulaNumber:
      return 'F';
    case skFormulaText:
      return 'S';
    default:
      return '?';
  }
}

// The .expected files are split at line ends and tabs, so cell text carries these as escapes: a
// backslash followed by t turns back into a tab.
QString Unescaped(QString t) {
  return t.replace(QStringLiteral("\\n"), QStringLiteral("\n"))
      .replace(QStringLiteral("\\t"), QStringLiteral("\t"))
      .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
}

class WorkbookFixture : public testing::TestWithParam<const char *> {};

TEST_P(WorkbookFixture, HoldsTheCellsTheReferenceReadsBack) {
  const QString name = Folder + QLatin1String(GetParam());
  TWorkbook book;
  QString reason;
  ASSERT_TRUE(ReadWorkbook(name, book, reason)) << reason.toStdString();
  QFile f(name + QStringLiteral(".expected"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&f);
  in.setEncoding(QStringConverter::Utf8);
  // Starts below zero so that the first "sheet" line selects index 0. After the loop, sheet + 1 is
  // the number of sheets the reference lists.
  int sheet = -1;
  size_t cells = 0;
  // Finds surplus cells, which the lookup of expected cells cannot notice. It runs when the next
  // sheet begins and once more after the loop for the last sheet; before the first sheet it does
  // nothing.
  const auto checkCount = [&] {
    if (sheet >= 0) {
      EXPECT_EQ(book.Sheets[sheet].Cells().size(), cells) << "sheet " << sheet;
    }
  };
  while (!in.atEnd()) {
    const QStringList p = in.readLine().split(u'\t');
    // A "sheet" line carries the name of the next sheet; other lines hold row, column, kind and
    // value. The count is checked before the index and counter move on, or it would be held
    // against the wrong sheet.
    if (p[0] == u"sheet") {
      checkCount();
      ++sheet;
      cells = 0;
      // Must stop the test, because the next line indexes Sheets with this number.
      ASSERT_LT(size_t(sheet), book.Sheets.size());
      EXPECT_EQ(book.Sheets[sheet].Name, p[1]);
      continue;
    }
    const int row = p[0].toInt(), col = p[1].toInt();
    const TSheet &s = book.Sheets[sheet];
    const TSheetCell *c = s.At(row, col);
    char kind = p[2][0].toLatin1();
    ++cells;
    ASSERT_NE(c, nullptr) << "row " << row << " col " << col;
    EXPECT_EQ(KindLetter(*c), kind) << "row " << row << " col " << col;
    // Numbers, formula numbers and booleans must match to the last bit. Dates may differ by 1e-9
    // day, about 86 microseconds. Texts, errors and formula texts are compared as strings.
    if (kind == 'N' || kind == 'F' || kind == 'B')
      EXPECT_EQ(c->Value, p[3].toDouble()) << "row " << row << " col " << col;
    else if (kind == 'D')  // the reference goes through datetime (microseconds)
      EXPECT_NEAR(c->Value, p[3].toDouble(), 1e-9) << "row " << row << " col " << col;
    else
      EXPECT_EQ(s.Text(*c), Unescaped(p[3])) << "row " << row << " col " << col;
  }
  checkCount();
  EXPECT_EQ(book.Sheets.size(), size_t(sheet + 1));
}

INSTANTIATE_TEST_SUITE_P(Workbooks, WorkbookFixture,
                         testing::Values("kinds.xlsx", "date1904.xlsx", "sheets25.xlsx",
                                         "handmade.xlsx", "libreoffice.xlsx",
                                         "openpyxlformulas.xlsx", "openpyxl_unstored.xlsx",
                                         "kinds.xls", "date1904.xls",
                                         "sheets25.xls", "libreoffice.xls"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           // Test names may hold only letters, digits and underscores, so
                           // kinds.xlsx becomes kinds_xlsx. The extension stays in, which keeps it
                           // apart from kinds_xls.
                           return QString::fromLatin1(info.param).replace(u'.', u'_').toStdString();
                         });

// Formula cells without a stored result are counted and the first is named; a text formula's
// empty <v> is its result, and workbooks that a spreadsheet program saved have none.
TEST(WorkbookRead, CountsTheFormulaCellsWithoutStoredValues) {
  const struct {
    const char *File;
    int64_t Unstored;
    const char *First;
  } cases[] = {{"openpyxl_unstored.xlsx", 6, "sheet \"Run\", cell D2"},
               {"openpyxlformulas.xlsx", 3, "sheet \"Sheet\", cell C2"},
               {"libreoffice.xlsx", 0, ""},
               {"libreoffice.xls", 0, ""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.File);
    TWorkbook book;
    QString reason;
    ASSERT_TRUE(ReadWorkbook(Folder + c.File, book, reason)) << reason.toStdString();
    EXPECT_EQ(book.UnstoredFormulas, c.Unstored);
    EXPECT_EQ(book.FirstUnstoredFormula, c.First);
  }
}

TEST(WorkbookRead, WideSheetsReachTheFormatsLastColumn) {
  TWorkbook book;
  QString reason;
  ASSERT_TRUE(ReadWorkbook(Folder + "kinds.xlsx", book, reason));
  // The full-width sheet is at index 2 in the .xlsx file, but the one checked in the .xls file is
  // at index 1. Cell indices start at 0, so the last column is XlsxMaxCols - 1, and its cell holds
  // its own column letters.
  const TSheet &wide = book.Sheets[2];
  EXPECT_EQ(wide.ColCount(), XlsxMaxCols);
  EXPECT_EQ(wide.RowCount(), 3);
  EXPECT_EQ(wide.Text(*wide.At(2, XlsxMaxCols - 1)), "XFD");
  // Reads into the book already filled above, so the second read has to replace the sheets of the
  // first.
  ASSERT_TRUE(ReadWorkbook(Folder + "kinds.xls", book, reason));
  EXPECT_EQ(book.Sheets[1].ColCount(), XlsMaxCols);
  EXPECT_EQ(book.Sheets[1].RowCount(), XlsMaxRows);
}

TEST(WorkbookRead, ProgressStopsTheRead) {
  for (const char *file : {"kinds.xls", "kinds.xlsx"}) {
    SCOPED_TRACE(file);
    TWorkbook book;
    // Three empty sheets play the caller's earlier content; a stopped read must leave all three in
    // place.
    book.Sheets.resize(3);
    QString reason;
    EXPECT_FALSE(ReadWorkbook(Folder + file, book, reason, [](int) { return false; }));
    EXPECT_TRUE(reason.endsWith("reading stopped")) << reason.toStdString();
    EXPECT_EQ(book.Sheets.size(), 3u);
  }
}

// The percentages climb, within a sheet of an .xls file, not only from sheet to sheet.
TEST(WorkbookRead, ProgressClimbsWithTheRowsAndEndsAtAHundred) {
  for (const char *file : {"kinds.xls", "kinds.xlsx"}) {
    SCOPED_TRACE(file);
    std::vector<int> seen;
    TWorkbook book;
    QString reason;
    ASSERT_TRUE(ReadWorkbook(Folder + file, book, reason, [&seen](int percent) {
      // Keeps a percentage only when it differs from the one before, so the size counts steps and
      // not calls. A fall from 40 to 30 would be kept too and break the sort check.
      if (seen.empty() || seen.back() != percent) seen.push_back(percent);
      return true;
    }));
    if (QString(file).endsWith(".xls")) {
      EXPECT_GT(seen.size(), 10u);
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Calling back() on an empty vector is undefined, so the test stops here if no progress was
    // reported.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
  }
}

// Reason is a fragment that the message must contain, not the whole message.
struct TDamaged {
  const char *File, *Reason;
};

class DamagedWorkbook : public testing::TestWithParam<TDamaged> {};

TEST_P(DamagedWorkbook, IsRefusedWithItsReasonAndChangesNothing) {
  TWorkbook book;
  // A marker: if a failed read touched the caller's book, this name would be gone.
  book.FileName = "kept";
  QString reason;
  EXPECT_FALSE(ReadWorkbook(Folder + "damaged/" + GetParam().File, book, reason));
  EXPECT_TRUE(reason.contains(QLatin1String(GetParam().Reason))) << reason.toStdString();
  EXPECT_EQ(book.FileName, "kept");
  EXPECT_TRUE(book.Sheets.empty());
}

// The two reference cases sit just past the .xlsx limits of 1048576 rows and column XFD:
// XFD1048577 is one row too low, XFE5 one column too far right.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedWorkbook,
    testing::Values(TDamaged{"truncated.xlsx", "no readable zip archive"},
                    TDamaged{"badxml.xlsx", "bad XML at line 1"},
                    TDamaged{"endsearly.xlsx", "ends"},
                    TDamaged{"shorter.xlsx", "book/sheets/one.xml"},
                    TDamaged{"longer.xlsx", "book/sheets/one.xml"},
                    TDamaged{"hugeref.xlsx",
                             "sheet \"Hand & made\", after cell C5: the cell "
                             "reference XFD1048577 lies outside the sheet"},
                    TDamaged{"widecol.xlsx", "XFE5 lies outside the sheet"},
                    TDamaged{"badstring.xlsx",
                             "sheet \"Hand & made\", cell B1: shared string 2 does not exist"},
                    TDamaged{"badnumber.xlsx",
                             "sheet \"Hand & made\", cell D5: the cell value abc is no number"},
                    TDamaged{"nosheet.xlsx", "the entry is missing"},
                    TDamaged{"bomb.xlsx", "more than is sensible"},
                    TDamaged{"notaworkbook.xlsx", "neither an .xlsx nor an .xls"},
                    TDamaged{"truncated.xls", "sector"},
                    TDamaged{"hugedim.xls", "the sheets declare 419430400 cells"}),
    [](const testing::TestParamInfo<TDamaged> &info) {
      return QString::fromLatin1(info.param.File).replace(u'.', u'_').toStdString();
    });

TEST(DateFormats, AreToldByTheirCodeOutsideQuotesAndBrackets) {
  struct TCase {
    int Id;
    const char *Code;
    bool Date;
  };
  // Ids 14, 22 and 45 are told as dates by their number. For id 164 the code decides: the d in
  // "days ", in [Red] or in "DM" does not count, nor does an h after a backslash, while d-mmm
  // behind [$-409] does. The E of 0.00E+00 is an exponent.
  for (const TCase &c :
       {TCase{14, "", true}, TCase{22, "", true}, TCase{45, "", true}, TCase{0, "General", false},
        TCase{2, "0.00", false}, TCase{164, "yyyy-mm-dd", true}, TCase{164, "[h]:mm:ss", true},
        TCase{164, "\"days \"0.0", false}, TCase{164, "[Red]0.000", false},
        TCase{164, "0.00\\h", false}, TCase{164, "#,##0 \"DM\"", false},
        TCase{164, "[$-409]d-mmm", true}, TCase{164, "0.00E+00", false}})
    EXPECT_EQ(IsDateNumberFormat(c.Id, QString::fromLatin1(c.Code)), c.Date) << c.Code;
}

TEST(ColumnLetters, CountOnPastZ) {
  struct TCase {
    int N;
    const char *Letters;
  };
  // The letters count from 1 and have no zero digit, so Z (26) is followed by AA (27), and ZZ (26
  // * 26 + 26 = 702) by AAA. XFD is 24 * 676 + 6 * 26 + 4 = 16384. Zero is answered like 1.
  for (const TCase &c :
       {TCase{0, "A"}, TCase{1, "A"}, TCase{26, "Z"}, TCase{27, "AA"}, TCase{28, "AB"},
        TCase{702, "ZZ"}, TCase{703, "AAA"}, TCase{704, "AAB"}, TCase{16384, "XFD"}})
    EXPECT_EQ(ExcelColumnLetters(c.N), QLatin1String(c.Letters)) << c.N;
}

TEST(ShownText, NumbersReadBackAndDatesFollowTheFormat) {
  TSheet s;
  // The sum is not the double nearest to 0.3, so the text needs 17 digits to read back as the same
  // value.
  s.Add({0, 0, skNumber, false, -1, 0.1 + 0.2});
  // The whole part counts days and gives 2024-02-29; the fraction 0.5729166667 times 24 is 13.75
  // hours, hence 13:45.
  s.Add({0, 1, skDate, false, -1, 45351.5729166667});
  s.Add({0, 2, skBoolean, false, -1, 1});
  s.Add({0, 3, skNumber, false, -1, 1e300});
  s.AddText(0, 4, skError, "#N/A");
  s.Finish();
  const QString f = QStringLiteral("YYYY-MM-DD HH:mm");
  EXPECT_EQ(ShownCellText(s, s.At(0, 0), f), "0.30000000000000004");
  EXPECT_EQ(ShownCellText(s, s.At(0, 1), f), "2024-02-29 13:45");
  EXPECT_EQ(ShownCellText(s, s.At(0, 2), f), "TRUE");
  EXPECT_EQ(ShownCellText(s, s.At(0, 3), f), "1E300");
  EXPECT_EQ(ShownCellText(s, s.At(0, 4), f), "#N/A");
  // No cell was added at this place, and the shown text is then empty.
  EXPECT_EQ(ShownCellText(s, s.At(5, 5), f), "");
}

}  // namespace
