// DStore over the wine sample: its statistics against the table library and a numpy fixture,
// ASC and CSV round trips, a damaged CSV that changes nothing, and the transformations' failures.
#include "bindings_helpers.h"

#include "datatable/datatable.h"
#include "foundation/scanning.h"
#include "shell/currentdataset.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QMap>

namespace {

// Loads the wine sample into DStore by script or directly and checks what comes back. Statistics
// are compared exactly with the same calls on a second table and within a tolerance with reference
// values from a text fixture. Round trips write files into the test's work folder and read them
// into another table. The failure tests look at result codes and at cells that must keep their
// values, and the table is cleared after each test because the program shares it.
const QString Wine = (VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"));

// Takes lines of a name, one space and a number; lines that split differently are skipped.
QMap<QString, double> WineFixture() {
  QMap<QString, double> m;
  for (const QString &line : TestData(QStringLiteral("winestats.txt")).split(u'\n')) {
    const QStringList kv = line.split(u' ');
    if (kv.size() == 2) m[kv[0]] = ParseFloat(kv[1]);
  }
  return m;
}

class DStoreFilesTest : public BindingsTest {
 protected:
  void SetUp() override {
    BindingsTest::SetUp();
    // QFile::copy does not overwrite, so the work folder must not hold a wine.asc yet. The path is
    // joined without a separator, so WorkDir has to end in one.
    ASSERT_TRUE(QFile::copy(Wine, WorkDir + QStringLiteral("wine.asc")));
  }
  void TearDown() override {
    CurrentDataTable().Clear();
    BindingsTest::TearDown();
  }
};

TEST_F(DStoreFilesTest, WineStatisticsMatchTheLibraryAndNumpy) {
  RunOk(
      "var m, v: double; n, col: integer; c: TInt2DArray;\n"
      "begin Keep(DStore.ImportASCFile('wine.asc'));\n"
      " for col := 1 to 13 do if col in [1, 13] then begin\n"
      "  DStore.MeanVarOfNumCells(col, 1, col, 178, m, v); Keep(m); Keep(v);\n"
      "  Keep(DStore.PercentileOfNumCells(10, col, 1, col, 178, n));\n"
      "  Keep(DStore.PercentileOfNumCells(25, col, 1, col, 178, n));\n"
      "  Keep(DStore.PercentileOfNumCells(50, col, 1, col, 178, n));\n"
      "  Keep(DStore.PercentileOfNumCells(90, col, 1, col, 178, n)); end;\n"
      " Keep(DStore.CreateContingencyTable(14, 14, 1, 178, c));\n"
      " Keep(c[0][0]); Keep(c[1][1]); Keep(c[2][2]); end.",
      false);
  TDataTable direct;
  ASSERT_EQ(direct.ImportASC(Wine), ascOK);
  const QMap<QString, double> np = WineFixture();
  // Both lists open with 0, the result of the script's ImportASCFile, so that their positions
  // match those in Kept.
  std::vector<double> lib{0}, ref{0};
  for (int col : {1, 13}) {
    double m = 0, v = 0;
    int n = 0;
    direct.MeanVarOfNumCells(col, 1, col, 178, m, v);
    lib.insert(lib.end(), {m, v});
    for (int p : {10, 25, 50, 90})
      lib.push_back(direct.PercentileOfNumCells(p, col, 1, col, 178, n));
    const QString c = QString::number(col);
    // Looking up a name that the fixture lacks gives 0, so a misspelt key shows up as a failed
    // comparison below and not as an error here.
    ref.insert(ref.end(), {np[QStringLiteral("mean") + c], np[QStringLiteral("var") + c],
                           np[QStringLiteral("p10_") + c], np[QStringLiteral("p25_") + c],
                           np[QStringLiteral("p50_") + c], np[QStringLiteral("p90_") + c]});
  }
  TInt2DArray cont;
  // Column 14 is tabled against itself, so the counts of its values stand on the diagonal.
  lib.push_back(direct.CreateContingencyTable(14, 14, 1, 178, cont));
  lib.insert(lib.end(), {double(cont[0][0]), double(cont[1][1]), double(cont[2][2])});
  ref.insert(ref.end(), {0, np[QStringLiteral("count1")], np[QStringLiteral("count2")],
                         np[QStringLiteral("count3")]});
  EXPECT_EQ(Kept, lib);
  ASSERT_EQ(Kept.size(), ref.size());
  // The tolerance is relative for large references and absolute below 1: a reference of 500 allows
  // 5e-10, one of 0 allows 1e-12.
  for (size_t i = 0; i < ref.size(); ++i)
    EXPECT_NEAR(Kept[i], ref[i], 1e-12 * std::max(1.0, std::abs(ref[i]))) << i;
  EXPECT_TRUE(DataChangedByScript);
}

TEST_F(DStoreFilesTest, AscAndCsvRoundTrips) {
  RunOk(
      "var s: TDataTable; r, c: integer; same: boolean;\n"
      "begin DStore.ImportASCFile('wine.asc'); s := TDataTable.Create(nil);\n"
      " Keep(DStore.ExportAsASCFile('back.asc', 6)); Keep(s.ImportASCFile('back.asc'));\n"
      " same := (s.NrOfColumns = 14) and (s.NrOfRows = 178);\n"
      " for c := 1 to 14 do for r := 1 to 178 do\n"
      "  same := same and (Abs(s.Elem[c, r] - DStore.Elem[c, r]) < 1e-9);\n"
      " Keep(Ord(same)); Keep(Ord(s.RowName[5] = DStore.RowName[5]));\n"
      // six significant digits
      " Keep(DStore.ExportAsCSVFile('back.csv', 6, csvSemicolon, true, true, false, false));\n"
      " Keep(s.ImportCSVFile('back.csv', csvSemicolon, 0, 0, true, true));\n"
      " same := (s.NrOfColumns = 14) and (s.NrOfRows = 178);\n"
      " for c := 1 to 13 do for r := 1 to 178 do\n"
      "  same := same and (Abs(s.Elem[c, r] - DStore.Elem[c, r]) <= 5e-6 * Abs(DStore.Elem[c, "
      "r]));\n"
      " Keep(Ord(same)); Keep(Ord(s.ColName[2] = DStore.ColName[2])); s.Free; end.",
      false);
  // Four values for each format: export result, import result, equal cells, equal name. The CSV
  // text has six significant digits; rounding there shifts a value by at most 5e-6 of its size,
  // the worst case being close to 1.00000. The CSV comparison covers columns 1 to 13, the ASC one
  // all 14.
  EXPECT_EQ(Kept, std::vector<double>({0, 0, 1, 1, 0, 0, 1, 1}));
}

TEST_F(DStoreFilesTest, ADamagedFileLeavesDStoreAsItWas) {
  ASSERT_EQ(CurrentDataTable().ImportASC(Wine), ascOK);
  QFile bad(WorkDir + QStringLiteral("bad.csv"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The file has two lines, while the first import skips 3 and names 2 as the last line, so no
  // line is left to read.
  bad.write("a;b\n1;2\n");
  bad.close();
  RunOk(
      "begin Keep(DStore.ImportCSVFile('bad.csv', csvSemicolon, 3, 2, true, false));"
      " Keep(DStore.ImportCSVFile('missing.csv', csvSemicolon, 0, 0, true, false));"
      " Keep(DStore.ImportASCFile('bad.csv')); Keep(DStore.NrOfRows); end.",
      false);
  ASSERT_EQ(Kept.size(), 4u);
  EXPECT_EQ(Kept[0], ciLastLineNotAfterSkip);
  EXPECT_EQ(Kept[1], ciUnreadable);
  EXPECT_LT(Kept[2], 0);
  EXPECT_EQ(Kept[3], 178);
  // The first wine value and the 178 rows are still there after three failed imports.
  EXPECT_EQ(CurrentDataTable().Elem(1, 1), 14.23);
  // The direct import is no script call, so the flag comes from the script's failed imports.
  EXPECT_TRUE(DataChangedByScript);
}

TEST_F(DStoreFilesTest, RowStandardisationWithANominalColumnRaisesAndChangesNothing) {
  ASSERT_EQ(CurrentDataTable().ImportASC(Wine), ascOK);
  // The monitor is on so that the missing trace line below means something: a call that raises
  // writes none.
  Runner.MonitorCalls = true;
  EXPECT_EQ(Run("var m, s: TDoubleArray; begin SetLength(m, 2); m[1] := 7;"
                " try DStore.StandardizeNumCellRows(m, s); except Keep(Length(m)); Keep(m[1]);"
                " end; end."),
            0);
  // The array passed in keeps its length 2 and its 7, so the call failed before touching its
  // results.
  EXPECT_EQ(Kept, std::vector<double>({2, 7}));
  EXPECT_FALSE(Output.Text().contains(QStringLiteral("StandardizeNumCellRows")));
  EXPECT_EQ(CurrentDataTable().Elem(1, 1), 14.23);
}

TEST_F(DStoreFilesTest, ExportsRefusedOrFailingGiveMinusOne) {
  // The folder does not exist and the export does not create it.
  RunOk("begin Keep(DStore.ExportAsASCFile('nofolder/x.asc', 3)); end.", false);
  EXPECT_EQ(Kept, std::vector<double>({-1}));
}

}  // namespace
