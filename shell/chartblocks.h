// How chart windows enter and leave the native data file: the folder that owns the plot window
// installs a restore and a capture routine; the shell creates the windows through the window
// registry and saves what the open windows give.
#pragma once

#include "shell/idtfile.h"

#include <array>
#include <functional>

class QObject;

struct TChartBlockCodec {
  // Fills a new plot window from a used block (its slot, size and place are set already).
  std::function<void(QObject *Form, const TIdtChartBlock &Block)> Restore;
  // The block of an open plot window.
  std::function<TIdtChartBlock(QObject *Form)> Capture;
};

void SetChartBlockCodec(const TChartBlockCodec &Codec);
const TChartBlockCodec &ChartBlockCodec();

using TChartBlocks = std::array<TIdtChartBlock, IdtChartSlots + 1>;  // 1..9
// The blocks of the open chart windows (unused for an empty slot); without a codec the blocks as
// last read or written (CurrentCharts).
TChartBlocks ChartBlocksOfOpenWindows();
