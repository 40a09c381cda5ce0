// Chart files loaded into a chart: data items and annotations, replacing and appending.
#include "fuzzharness.h"

#include "charts/deridicore.h"

VARELO_FUZZ_TARGET(chart_load) {
  const QString path = InputFile(input, QStringLiteral(".bin"));
  for (const bool append : {false, true}) {
    TDEridiCore chart;
    CheckedRead("TDEridiCore::LoadData", [&] { chart.LoadData(path, append); });
    CheckedRead("TDEridiCore::LoadAnno", [&] { chart.LoadAnno(path, append); });
    CheckedRead("TDEridiCore::LoadData", [&] { chart.LoadData(path, true); });
  }
}
