// Text lines read into a column of the report list's store.
#include "fuzzharness.h"

#include "controls/reportlistdata.h"

VARELO_FUZZ_TARGET(reportlist_lines) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  for (const std::pair<int, int> &at : {std::pair(1, 1), std::pair(2, 5)}) {
    const int column = at.first, row = at.second;
    TRLData d;
    d.SetNrOfColumns(2);
    d.SetNrOfRows(3);
    CheckedRead("TRLData::LoadLinesFromFile", [&] { d.LoadLinesFromFile(column, row, path); });
  }
}
