// Drawing the eight displays of a plot window into a chart core: the frame of every redraw, the
// range fitting, the defaults per kind of display and the buttons each display allows.
#pragma once

#include "exploration/plotcalc.h"
#include "exploration/plotparams.h"

#include <QString>

class TDEridiCore;
class TDataTable;

struct TSwitchStates {
  bool Down = false, Up = false;
};

// The enabled state of the plot window's switch and eye-drop buttons.
struct TPlotButtonStates {
  bool EyeDropX = false, EyeDropY = false;
  TSwitchStates Abs, Ord;
};

// A pair of switches following index i over 1..N: down disabled at 1, up disabled at N.
TSwitchStates FollowIndex(int i, int N);

// What a redraw reads and where it draws; Title and Buttons are filled by the drawing.
struct TPlotContext {
  TDEridiCore &Chart;
  const TPlotParams &Params;
  const TDataTable &Table;
  THistoData &Histo;
  bool Blur = false;  // the blur button is down
  QString Title;      // translated, without the "Plot n: " prefix
  TPlotButtonStates Buttons;
};

// The whole redraw of the chart (painting suppressed meanwhile): colours, cleared items and
// labels, then the display of the kind (nothing for a kind above 7), and with snapping on the
// placeholder item. With Zoom11 the displays fit the ranges through the auto zoom.
void DrawPlot(TPlotContext &Ctx, bool Zoom11);

// The range of layer 1 around a data extent (only while AutoZoom is on); a zero extent counts as
// 1; a logarithmic axis gets (1 - m) * lo .. (1 + m) * hi.
void SetZoomRange(TDEridiCore &Chart, const TPlotParams &Params, const TZoomRequest &R);
// The extent of the data of the current kind of display, with margin 0.05 (the histogram-like
// kinds compute, and the histogram and Pareto chart set their ranges themselves).
void FitZoomToData(TPlotContext &Ctx);

// Calls the computation of the kind for the stored block (marked mode for hrMarkedData) and
// applies the range it asks for; nothing for the other kinds.
void CalcForKind(TPlotContext &Ctx);

// The defaults of a kind of display (SetPlotDefaults): title, scale decimals, switch buttons;
// the histogram-like kinds get LabelMode -1 and their block from the data range. Returns the
// params the window then stores; the histogram, cumulative frequency and Pareto chart are
// computed and drawn by the caller (Process* routines).
struct TPlotDefaults {
  QString Title;
  int XDecimals = -2, YDecimals = -2;
  bool OrdEnabled = false, AbsEnabled = false, MarkDataEnabled = true;
  bool HistoLike = false;
  bool Compute = false;  // the block is to be processed (not for hrMarkedData)
  TPlotBlock Block;
};
TPlotDefaults PlotDefaultsOf(const TPlotParams &Params, const TDataTable &Table, bool LogX);
// The Process*/SetNProbPlotRange step: the kind set, the block normalised and stored in DispIx.
void StoreBlock(TPlotParams &Params, TKindOfDisp Kind, const TPlotBlock &Block,
                const TDataTable &Table);

// A new data set: the columns (rows) an index or x-y display shows, moved into 1..the table's
// columns (rows); the histogram-like kinds normalise their block when their defaults are set.
void ClampDisplayedLines(TPlotParams &Params, const TDataTable &Table);

// The marking buttons a kind allows (SetAllowedButtonStates): UnmarkEnabled and MarkDown are
// left as they are when empty.
struct TMarkButtonStates {
  bool MarkEnabled = true;
  std::optional<bool> UnmarkEnabled;
  std::optional<bool> MarkDown;
};
TMarkButtonStates AllowedMarkButtons(const TPlotParams &Params);

// The untranslated title of a kind ("Col/Idx Plot" ...); empty above 7.
QString PlotTitleKey(int Kind);
// "Plot <id>: <caption>" unless the caption already begins with "plot " in any case.
QString PlotWindowCaption(int PlotID, const QString &Caption);
