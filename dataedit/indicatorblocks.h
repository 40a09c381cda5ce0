// The sources of indicator variables in the data table and the generation of their blocks.
#pragma once

#include "foundation/basetypes.h"

#include <vector>

class TDataTable;

// One entry of the source list: Varix 0 is the class numbers of the rows, k column k.
struct TIndicatorSource {
  int Varix = 0;
  bool Categorial = true;  // false for an interval, ratio or unknown column
  int Levels = 0;          // distinct values, at most MaxIndicatorValues
  bool Enabled = false;    // categorial with fewer than MaxIndicatorValues levels
};

// The class numbers first, then every column.
std::vector<TIndicatorSource> IndicatorSources(const TDataTable &Table);

// Appends one block per source (in the order given) and announces once; the number of columns
// appended. Sources that cannot give a block (not categorial, too many levels, too many cells)
// add nothing.
int CreateIndicatorBlocks(TDataTable &Table, const TIntArray &Varixes);
