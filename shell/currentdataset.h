// The program's current data set: the table the data editor shows, the text of the comment view
// and the stored state of the nine chart windows.
#pragma once

#include "shell/idtfile.h"

#include <QString>

#include <array>
#include <functional>

class TDataTable;

// Created on first use, freed at program end by ReleaseCurrentDataSet.
TDataTable &CurrentDataTable();
void ReleaseCurrentDataSet();

// Makes the current table a copy of Source. The data editor's grid hears nothing of it (the
// loaders announce the new data set themselves): OnBulkChange runs with true before and false
// after, also when the copy raises (EQKTError or std::bad_alloc, for want of memory).
void ReplaceCurrentDataTable(const TDataTable &Source);
inline std::function<void(bool Begin)> OnBulkChange;

// The HTML comment of the data set as the comment view holds it.
inline QString CurrentDataComment;
// Chart windows as last read or written: kept so that saving writes them back unchanged.
inline int CurrentFocusedChart = 0;
inline std::array<TIdtChartBlock, IdtChartSlots + 1> CurrentCharts{};
