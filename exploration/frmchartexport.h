// Saving a chart of an exploration window as an image: the shell's save-image dialog with the
// caption, black-and-white and crosshair choices, then the image export.
#pragma once

class TDEridiCore;

// Proposes the chart's caption; false when cancelled or when the image could not be written
// (the error box "MSG_IMGSAVETOFILE_PROBLEM" with the code shown). Charts without crosshairs
// leave that option disabled.
bool SaveChartWithDialog(TDEridiCore &Chart, bool CrossHairOption = true);
