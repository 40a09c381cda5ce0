// The windows of the exploration folder, registered in the shell's window registry at start.
#pragma once

// Registers "TFrmPlots", "TFrmStatTests", "TFrmUnivReg", "TFrmAnova1F", "TFrmContingency",
// "TFrmCfMetrics", "TFrmDistCalc", "TFrmMultiCollin", "TFrmUniVarStat", "TFrmHCA",
// "TFrmVCorrStruct", "TFrmSurf3D", "TFrmContourPlot", "TFrmScatterPlots", the set-up dialog
// "TFrmSetupPlot" (built at start), the symbol picker
// "TFrmSelMarks" and the chart-block routines of the native data file.
void RegisterExplorationWindows();
