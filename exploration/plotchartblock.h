// A plot window's state in a native data file's chart block: restoring a window from a block
// read from the file, and the block a window writes.
#pragma once

#include "exploration/plotparams.h"
#include "shell/idtfile.h"

#include <QByteArray>

#include <array>

class TDEridiCore;

// What the plot window only carries for the file (restored by the reader, written back).
struct TPlotFileState {
  std::array<double, 5> IsoHyScale{};  // 1..4
  int IsoDispMode = 0, IsoHResol = 0;
  QByteArray FreeItems;  // FrTxt and FrLin; empty for a window made in this run
};

// Parameters, chart settings (range of layer 1, logarithmic and date/time axes, captions, grid,
// left margin, mouse action) and carried state from a used block. The window's size, place and
// crosshair are the caller's.
void ApplyChartBlock(const TIdtChartBlock &Block, TPlotParams &Params, TDEridiCore &Chart,
                     TPlotFileState &State);

// The block of a window (Used set); Left..Height and CrossHair are the caller's.
TIdtChartBlock ChartBlockOf(const TPlotParams &Params, const TDEridiCore &Chart,
                            const TPlotFileState &State);
