// Fixture reader and matrix comparisons of the linear-algebra tests.
#include "linalgfixture.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

using TBlocks = std::map<std::string, TDouble2DArray>;

// A block starts with a line of three space-separated fields: the name, the column count and a
// third field that is not used here. One line per column follows. Lines with another number of
// fields are skipped, and a file that ends early leaves the last block with fewer columns.
TBlocks ReadBlocks(const QString &fileName) {
  TBlocks result;
  QFile file((VareloTestData() + QStringLiteral("/")) + fileName);
  if (!file.open(QIODevice::ReadOnly)) return result;
  const QList<QByteArray> lines = file.readAll().split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QList<QByteArray> head = lines[i].split(' ');
    if (head.size() != 3) continue;
    TDouble2DArray &m = result[head[0].toStdString()];
    const int cols = head[1].toInt();
    for (int c = 0; c < cols && i + 1 < lines.size(); ++c) {
      TDoubleArray column;
      // Advancing i here consumes the column line, so a column of three values is not taken for
      // the head of a new block.
      for (const QByteArray &v : lines[++i].split(' ')) column.push_back(v.toDouble());
      m.push_back(column);
    }
  }
  return result;
}

// Each file is read once, and a failed read is kept as an empty map. References into a std::map
// stay valid when other files are added, so the result may be held across calls.
const TBlocks &Blocks(const QString &fileName) {
  static std::map<QString, TBlocks> files;
  auto found = files.find(fileName);
  if (found == files.end()) found = files.emplace(fileName, ReadBlocks(fileName)).first;
  return found->second;
}

// With sign -1 the column a is compared with the negated b. Unequal lengths give infinity, which
// fails any finite tolerance.
double ColumnDifference(const TDoubleArray &a, const TDoubleArray &b, double sign) {
  if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
  double worst = 0;
  for (size_t r = 0; r < a.size(); ++r) worst = std::max(worst, std::fabs(a[r] - sign * b[r]));
  return worst;
}

}  // namespace

TDouble2DArray FixtureBlock(const QString &fileName, const std::string &name) {
  const TBlocks &blocks = Blocks(fileName);
  const auto found = blocks.find(name);
  return found == blocks.end() ? TDouble2DArray() : found->second;
}

TDouble2DArray LinalgBlock(const std::string &name) {
  return FixtureBlock("linalg.txt", name);
}

TDoubleArray LinalgVector(const std::string &name) {
  const TDouble2DArray m = LinalgBlock(name);
  return m.empty() ? TDoubleArray() : m[0];
}

double MaxDifference(const TDouble2DArray &a, const TDouble2DArray &b) {
  if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
  double worst = 0;
  for (size_t c = 0; c < a.size(); ++c) worst = std::max(worst, ColumnDifference(a[c], b[c], 1));
  return worst;
}

// Eigenvectors and singular vectors are determined only up to sign, so the better sign is chosen
// for each column separately. For (1, 2) against (-1, -2) the differences are 4 and 0, and 0
// counts.
double MaxDifferenceUpToSign(const TDouble2DArray &a, const TDouble2DArray &b) {
  if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
  double worst = 0;
  for (size_t c = 0; c < a.size(); ++c)
    worst = std::max(worst,
                     std::min(ColumnDifference(a[c], b[c], 1), ColumnDifference(a[c], b[c], -1)));
  return worst;
}
