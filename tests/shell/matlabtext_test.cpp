// The MATLAB script export against committed scripts and what octave read from them
// (data/matlab/, made by data/gen_matlab_octave.py): the scripts byte for byte, the values within
// the written precision.
#include "shell/matlabtext.h"

#include "datatable/datatable.h"
#include "foundation/scanning.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Exports tables filled from formulas as MATLAB scripts and checks them from two sides. One test
// runs the export on the shared current table and compares the bytes with a committed .m file;
// another parses the committed .txt of what octave read and compares it with the same formulas.
// Both start from the one list of cases and fill their tables in the same way, so changing a case
// or the fill means renewing both committed files. The last test looks at single script lines,
// without any file.
struct TCase {
  const char *name;
  int cols, rows;
  // value of cell (c, r), both from 1
  std::function<double(int, int)> value;
  // the cell that is empty, (0, 0) for none
  int emptyCol = 0, emptyRow = 0;
};

double Plain(int c, int r) {
  return c * 1.25 - r * 0.5;
}

const TCase Cases[] = {
    {"norows", 3, 0, Plain},
    {"onerow", 3, 1, Plain},
    {"seven", 7, 2, [](int c, int r) { return c + r / 8.0; }},
    {"emptycell", 3, 3, Plain, 2, 2},
    {"exponents", 4, 2,
     [](int c, int r) {
       // Columns count from 1, hence c - 1, and the row scales the value: cell (1, 2) is 3e12.
       const double v[] = {1.5e12, -3.25e-9, 123456789.0, -0.000123};
       return v[c - 1] * r;
     }},
    {"wide", 20, 3, [](int c, int r) { return std::sin(c * 0.7 + r) * 100; }},
};

// Row r gets the class (r * 3) % 7, so the first three rows are 3, 6 and 2. The script test below
// expects just these numbers, as does the class check against octave.
void Fill(TDataTable &t, const TCase &c) {
  t.Resize(c.cols, c.rows);
  t.SetAllCellStates(0);
  for (int r = 1; r <= c.rows; ++r) {
    t.SetRowAttrib(r, (r * 3) % 7);
    for (int col = 1; col <= c.cols; ++col) t.SetElem(col, r, c.value(col, r));
  }
  if (c.emptyCol) {
    t.SetElem(c.emptyCol, c.emptyRow, 7.7);  // the stored value is not written
    t.SetIsEmpty(c.emptyCol, c.emptyRow, true);
  }
}

QString Fixture(const char *name, const char *ext) {
  return (VareloTestData() + QStringLiteral("/matlab/%1.%2"))
      .arg(QLatin1String(name), QLatin1String(ext));
}

// A file that can't be opened reads as empty, so a missing committed script shows up as a
// difference from the exported text.
QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "VRLODAT n m" then n lines of m values, "CLASSINFO n" then n values.
struct TOctaveRead {
  int rows = -1, cols = -1;
  std::vector<double> values, classes;
};

// Returns at the first heading that doesn't match. With empty text rows and cols stay -1, which
// differs even from the case with 0 rows, so a missing file can't pass for an empty table.
TOctaveRead ParseOctave(const QByteArray &text) {
  TOctaveRead o;
  const QStringList tokens =
      QString::fromLatin1(text).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
  int i = 0;
  // Past the last token this gives NAN, which fails every EXPECT_NEAR, so a text cut off among the
  // values is noticed.
  auto next = [&] { return i < tokens.size() ? ParseFloat(tokens[i++]) : NAN; };
  if (tokens.value(i++) != "VRLODAT") return o;
  o.rows = int(next());
  o.cols = int(next());
  for (int k = 0; k < o.rows * o.cols; ++k) o.values.push_back(next());
  if (tokens.value(i++) != "CLASSINFO") return o;
  const int n = int(next());
  for (int k = 0; k < n; ++k) o.classes.push_back(next());
  return o;
}

class MatlabExport : public testing::Test {
 protected:
  // The export reads the program's one current table, so it is emptied here to keep a case's data
  // out of later tests.
  void TearDown() override { CurrentDataTable().Resize(0, 0); }
};

TEST_F(MatlabExport, WritesTheCommittedScripts) {
  QTemporaryDir dir;
  const bool refresh = qEnvironmentVariableIsSet("VARELO_WRITE_MATLAB_FIXTURES");
  for (const TCase &c : Cases) {
    Fill(CurrentDataTable(), c);
    // With the variable set, the export overwrites the committed script, and the comparison below
    // then reads the same file twice.
    const QString out = refresh ? Fixture(c.name, "m") : dir.filePath(c.name);
    QString error;
    ASSERT_TRUE(ExportMatlabText(out, error)) << c.name << error.toStdString();
    EXPECT_EQ(ReadAll(out), ReadAll(Fixture(c.name, "m"))) << c.name;
  }
}

TEST_F(MatlabExport, OctaveReadTheSourceValuesWithinThePrecision) {
  for (const TCase &c : Cases) {
    TDataTable t;
    Fill(t, c);
    const TOctaveRead o = ParseOctave(ReadAll(Fixture(c.name, "txt")));
    ASSERT_EQ(o.rows, c.rows) << c.name;
    ASSERT_EQ(o.cols, c.cols) << c.name;
    ASSERT_EQ(o.classes.size(), size_t(c.rows)) << c.name;
    for (int r = 1; r <= c.rows; ++r) {
      EXPECT_EQ(o.classes[r - 1], t.RowAttrib(r)) << c.name;
      for (int col = 1; col <= c.cols; ++col) {
        // An empty cell is expected as IndefValue, not as the 7.7 stored in it.
        const double want = t.IsNumber(col, r) ? t.Elem(col, r) : IndefValue;
        // The values lie row after row: with 7 columns, cell (3, 2) is at index 1 * 7 + 3 - 1 = 9.
        const double got = o.values[(r - 1) * c.cols + col - 1];
        // six significant digits
        EXPECT_NEAR(got, want, std::max(0.5e-6, std::fabs(want) * 1e-5))
            << c.name << " " << col << "," << r;
      }
    }
  }
}

TEST(MatlabScript, ContinuesAfterTheSixthValueAndWritesEmptyMatricesWithoutRows) {
  TDataTable t;
  Fill(t, Cases[2]);
  const QStringList lines = MatlabScriptLines(t, 6, 0);
  // Seven values need two lines a row, so 4 data lines, 2 class lines, the closing bracket and the
  // message make 8.
  ASSERT_EQ(lines.size(), 2 * 2 + 1 + 2 + 1);
  EXPECT_TRUE(lines[0].startsWith("VRLODAT = [     1.12500 "));
  EXPECT_TRUE(lines[0].endsWith(" ...")) << lines[0].toStdString();
  // "VRLODAT = [" has 11 characters, six values of 13 follow and then three dots: 92 in all.
  EXPECT_EQ(lines[0].size(), 11 + 6 * 13 + 3);  // six significant digits in 12, a blank
  // The seventh value, 7 + 1/8, stands alone on the second line. A semicolon ends the row, while
  // the last row ends with "];".
  EXPECT_EQ(lines[1], "     7.12500 ;");
  EXPECT_EQ(lines[3], "     7.25000 ];");
  EXPECT_EQ(lines[4], "CLASSINFO = [3");
  EXPECT_EQ(lines[5], "6");
  EXPECT_EQ(lines[6], "];");
  EXPECT_EQ(lines[7], "disp ('VRLODAT (2x7) and CLASSINFO (2x1) loaded')");
  t.Resize(5, 0);
  EXPECT_EQ(MatlabScriptLines(t, 6, 0),
            QStringList({"VRLODAT = zeros(0,5);", "CLASSINFO = zeros(0,1);",
                         "disp ('VRLODAT (0x5) and CLASSINFO (0x1) loaded')"}));
}

}  // namespace
