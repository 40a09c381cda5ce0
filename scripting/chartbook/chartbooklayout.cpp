#include "scripting/chartbook/chartbooklayout.h"

TChartbookLayout ChartbookLayoutTable(bool CVis, bool TVis, bool MVis) {
  // the rows by C T M (bit 2 chart, bit 1 table, bit 0 memo); an empty page keeps its memo shown
  // inside the hidden panel
  static constexpr TChartbookLayout Rows[8] = {
      {false, false, false, false, true, false, false},
      {false, false, false, false, true, true, true},
      {false, false, true, false, false, true, true},
      {false, false, true, true, true, true, true},
      {true, false, false, false, false, false, true},
      {true, true, false, false, true, true, true},
      {true, true, true, false, false, true, true},
      {true, true, true, true, true, true, true},
  };
  return Rows[(CVis ? 4 : 0) + (TVis ? 2 : 0) + (MVis ? 1 : 0)];
}
