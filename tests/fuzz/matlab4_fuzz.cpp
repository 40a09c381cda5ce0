// Level-4 MAT files: the count of matrices and every matrix read.
#include "fuzzharness.h"

#include "dataedit/matlab4.h"

#include <QFile>

// Reads the input as a MAT file: CountML4Matrices supplies the offsets, then each matrix is loaded
// from its own. Data and name get known values before each load, and a failed load must leave both
// untouched. One CheckedRead spans all the loads, so they share one heap budget.
VARELO_FUZZ_TARGET(matlab4) {
  QFile f(InputFile(input, QStringLiteral(".mat")));
  if (!f.open(QIODevice::ReadOnly)) return;
  CheckedRead("level-4 MAT file", [&] {
    IsML4File(f);
    std::vector<int64_t> offsets;
    if (CountML4Matrices(f, offsets) <= 0) return;
    for (const int64_t at : offsets) {
      TDouble2DArray data(1, TDoubleArray(1, 2.5));
      QString name = QStringLiteral("before");
      if (LoadML4Matrix(f, at, data, name) != ml4OK &&
          (data != TDouble2DArray(1, TDoubleArray(1, 2.5)) || name != QStringLiteral("before")))
        BreakContract("LoadML4Matrix: the reader failed but changed its target");
    }
  });
}
