// The chart-block routines of the plot windows and the blocks of the open windows.
#include "shell/chartblocks.h"

#include "shell/broadcast.h"
#include "shell/currentdataset.h"

namespace {

TChartBlockCodec &Codec() {
  static TChartBlockCodec codec;
  return codec;
}

}  // namespace

void SetChartBlockCodec(const TChartBlockCodec &C) {
  Codec() = C;
}

const TChartBlockCodec &ChartBlockCodec() {
  return Codec();
}

TChartBlocks ChartBlocksOfOpenWindows() {
  if (!Codec().Capture) return CurrentCharts;
  TChartBlocks blocks{};
  for (int k = 1; k <= IdtChartSlots; ++k)
    if (QObject *form = ChartWindow(k)) blocks[k] = Codec().Capture(form);
  return blocks;
}
