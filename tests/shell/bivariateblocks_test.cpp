// The bivariate blocks of two columns and of two rows at 2001 pairs with marks, against golden
// texts made with scipy and numpy.
#include "shell/statisticstexts.h"

#include "datatable/datatable.h"
#include "shellfixture.h"
#include "tests/common/testpaths.h"

#include <QFile>

namespace {

// Holds number pairs, their marks and two expected HTML texts read from one fixture file. The test
// puts the same pairs into a table of two columns and into one of two rows, then compares each
// formatted text with its golden text character for character.
struct TBivariateFixture {
  std::vector<double> X, Y;
  std::vector<bool> Marked;
  QString Columns, Rows;
};

// bivariate.txt, written by data/gen_bivariate.py.
TBivariateFixture ReadFixture() {
  QFile f((VareloSourceDir() + QStringLiteral("/tests/shell/data/bivariate.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  TBivariateFixture fx;
  for (const QByteArray &line : f.readAll().split('\n')) {
    // The two golden texts are told by their prefix; other non-empty lines are x, y and a mark of
    // 1.
    if (line.startsWith("columns "))
      fx.Columns = QString::fromLatin1(line.mid(8));
    else if (line.startsWith("rows "))
      fx.Rows = QString::fromLatin1(line.mid(5));
    else if (!line.isEmpty()) {
      const QList<QByteArray> v = line.split(' ');
      fx.X.push_back(v[0].toDouble());
      fx.Y.push_back(v[1].toDouble());
      fx.Marked.push_back(v[2] == "1");
    }
  }
  return fx;
}

class BivariateBlocks : public ShellWorld {};

TEST_F(BivariateBlocks, ColumnsAndRowsAtTwoThousandAndOnePairs) {
  const TBivariateFixture fx = ReadFixture();
  const int n = static_cast<int>(fx.X.size());
  // Also stops the test when the file could not be opened, as the reader goes on after that
  // failure.
  ASSERT_EQ(n, 2001);
  TDataTable cols, rows;
  cols.Resize(2, n);
  rows.Resize(n, 2);
  for (int i = 1; i <= n; ++i) {
    cols.SetElem(1, i, fx.X[i - 1]);
    cols.SetElem(2, i, fx.Y[i - 1]);
    rows.SetElem(i, 1, fx.X[i - 1]);
    rows.SetElem(i, 2, fx.Y[i - 1]);
    // The same pair is marked through its y value in one table and through its x value in the
    // other.
    if (fx.Marked[i - 1]) {
      cols.SetCellState(2, i, csMarkA);
      rows.SetCellState(i, 1, csMarkB);
    }
  }
  EXPECT_EQ(FormatBivariateStatsHtml(1, 2, cols).toStdString(), fx.Columns.toStdString());
  EXPECT_EQ(FormatBivariateStatsHtmlRows(1, 2, rows).toStdString(), fx.Rows.toStdString());
}

}  // namespace
