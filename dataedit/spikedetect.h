// Spike detection: a sliding-window Grubbs test along the columns (or rows) of a table marks
// single outlying values with mark A and can replace them by the mean of their neighbours.
#pragma once

#include "foundation/basetypes.h"

#include <cstdint>
#include <functional>

class TDataTable;

struct TSpikeSettings {
  int Width = 5;               // window width n, 3..15
  double Alpha = 0.01;         // two-sided level of the Grubbs test
  bool RowWise = false;        // test along the rows instead of the columns
  bool RelImportance = false;  // compare with the mean of the other n - 1 values
  bool RemoveSpikes = false;   // replace marked cells by the mean of their neighbours
};

// The levels of the window's choice, item 0..4: 10 %, 5 %, 1 %, 0.5 %, 0.1 %.
double SpikeAlphaOfLevel(int Item);

// Called now and then with the windows done and their total; false stops the detection (the
// marks found so far stay, nothing is replaced).
using TSpikeProgress = std::function<bool(int64_t Done, int64_t Total)>;

// Removes every mark of Table, then tests the centre of every window of Width values along each
// column (row): it gets mark A when the spread s > 0 and |x - m| / s exceeds the Grubbs critical
// value. The first Width div 2 and the last Width - Width div 2 - 1 values are never tested.
// With RemoveSpikes each marked cell, in scanning order, becomes the mean of the cell before
// (already replaced when it was a spike) and the cell after. A window that holds a cell without
// a number (empty or text) is not tested. Returns the
// number of spikes, -1 for a width outside 3..15 or an alpha outside (0, 1) (nothing changed), -2
// when Progress stopped it. Table announces its changes once at the end.
int DetectSpikes(TDataTable &Table, const TSpikeSettings &Settings,
                 const TSpikeProgress &Progress = {});

// The windows of Width values along the columns (rows) of Table that hold a cell without a
// number: their centres are not tested.
int64_t UntestedSpikeWindows(const TDataTable &Table, const TSpikeSettings &Settings);

// The positions (from 0) of the spikes in one signal, ascending; Critical is the critical value
// of the test. A NaN (an empty cell) leaves every window that holds it untested.
std::vector<int> SpikesOfSignal(const TDoubleArray &x, int Width, double Critical,
                                bool RelImportance);
