// The folders of tests/common/testpaths.h, from varelo_test_paths.txt beside the program.
#include "tests/common/testpaths.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

struct TPaths {
  QString Source;
  QString Output;
};

// The file's two lines are the checkout and the test-output folder; without them no test can find
// its fixtures, so the program stops with the reason.
TPaths ReadPaths() {
  const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  QFile file(QFileInfo(exe).absolutePath() + QStringLiteral("/varelo_test_paths.txt"));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "%s: cannot read %s\n", qPrintable(exe), qPrintable(file.fileName()));
    std::abort();
  }
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  if (lines.size() < 2) {
    std::fprintf(stderr, "%s: %s lacks its two folders\n", qPrintable(exe),
                 qPrintable(file.fileName()));
    std::abort();
  }
  return {lines[0], lines[1]};
}

const TPaths &Paths() {
  static const TPaths paths = ReadPaths();
  return paths;
}

}  // namespace

QString VareloSourceDir() { return Paths().Source; }

QString VareloTestData() {
  return Paths().Source + QStringLiteral("/tests/") + QStringLiteral(VARELO_TEST_FOLDER) +
         QStringLiteral("/data");
}

QString VareloTestOutput() { return Paths().Output; }
