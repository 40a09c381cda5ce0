// The program's current data set: the table the data editor shows, the text of the comment view
// and the stored state of the nine chart windows.
#pragma once

#include "shell/idtfile.h"

#include <QString>

#include <array>

class TDataTable;

// Created on first use, freed at program end by ReleaseCurrentDataSet.
TDataTable &CurrentDataTable();
void ReleaseCurrentDataSet();

// The current table takes over what Loaded holds, without copying a cell, and announces it once
// as a whole replacement; the previous contents are freed (Loaded is left as a new table) and
// their memory goes back to the system, which the allocator would otherwise keep. The loaders
// announce the new data set to the windows themselves. When a handler of the announcement
// raises, the previous contents come back and the error goes on to the caller.
void ReplaceCurrentDataTable(TDataTable &Loaded);

// Rows of a table just read cut to the cell limit MaxDataCells; true when that happened.
bool ApplyCellCap(TDataTable &Data);

// The HTML comment of the data set as the comment view holds it.
inline QString CurrentDataComment;
// Chart windows as last read or written: kept so that saving writes them back unchanged.
inline int CurrentFocusedChart = 0;
inline std::array<TIdtChartBlock, IdtChartSlots + 1> CurrentCharts{};
