// Chart files of data items and of annotations.
#include "fuzzharness.h"

#include "charts/chartfile.h"

VARELO_FUZZ_TARGET(chartfile) {
  const QString path = InputFile(input, QStringLiteral(".bin"));
  for (const bool anno : {false, true}) {
    TChartFileContent content;
    CheckedRead("ReadChartFile", [&] { ReadChartFile(path, anno, 100, content); });
  }
}
