// The plot window's classes in the script language: their tables and the parameter objects
// scripts hand around (a script's own, or a window's reached through a handle).
#pragma once

#include "scripting/bindings/classbinding.h"
#include "scripting/windowbindings/hostwindowhandles.h"

class TPlotParams;

const TClassBinding &TPlotParamsBinding();
const TClassBinding &TFrmPlotsBinding();

// The parameters behind a script value: a window's own (raises once the window closed) or an
// object of the run; nil raises "Invalid object reference".
TPlotParams &PlotParamsOf(void *p);
TPlotParams &PlotParamsSelf(const TPsCall &c);

// The watch renderers of TFRMPLOTS and TPLOTPARAMS.
void RegisterPlotWatchRenderers();
