// The display routines of the eight kinds, run inside the redraw frame (internal to the plot
// drawing).
#pragma once

#include "exploration/plotdraw.h"

void DrawColIdxPlot(TPlotContext &Ctx, bool Zoom11);
void DrawRowIdxPlot(TPlotContext &Ctx, bool Zoom11);
void DrawColColPlot(TPlotContext &Ctx, bool Zoom11);
void DrawRowRowPlot(TPlotContext &Ctx, bool Zoom11);
void DrawHistogram(TPlotContext &Ctx);
void DrawParetoChart(TPlotContext &Ctx);
void DrawCumuFq(TPlotContext &Ctx, bool Zoom11);
void DrawNProbPlot(TPlotContext &Ctx, bool Zoom11);

// The translated text.
QString Tr(const char *Key);
// The no-data message as text label 1, centred in the plot area.
void ShowNoDataMessage(TPlotContext &Ctx, const QString &Key);
// Both scales of layer 1: at least MinTicks ticks and the label type.
void SetScaleLabels(TDEridiCore &Chart, TFigType XType, TFigType YType, int MinTicks = 3);
// The label type of an axis showing column Col (0: not a column) with date/time labels asked.
TFigType AxisLabelType(const TDataTable &Table, int Col, bool DateTime);
