// Indicator blocks through the shell's CreateIndicatorVars, one announcement for all.
#include "dataedit/indicatorblocks.h"

#include "datatable/datatable.h"
#include "shell/indicatorvariables.h"

std::vector<TIndicatorSource> IndicatorSources(const TDataTable &Table) {
  std::vector<TIndicatorSource> list;
  for (int v = 0; v <= Table.NrOfColumns(); ++v) {
    TIndicatorSource s;
    s.Varix = v;
    s.Categorial = v == 0 || Table.IsCategorial(v);
    if (s.Categorial) s.Levels = int(IndicatorValues(Table, v, MaxIndicatorValues).size());
    s.Enabled = s.Categorial && s.Levels < MaxIndicatorValues;
    list.push_back(s);
  }
  return list;
}

int CreateIndicatorBlocks(TDataTable &Table, const TIntArray &Varixes) {
  const int before = Table.NrOfColumns();
  TTableUpdate once(Table);
  // Column numbers refer to the table before the first block was appended.
  for (const int v : Varixes) {
    if (v > before) continue;
    int first = 0, last = 0;
    CreateIndicatorVars(v, first, last, Table);
  }
  return Table.NrOfColumns() - before;
}
