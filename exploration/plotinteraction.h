// The rules behind a plot window's interaction, without the window: which index the switch and
// eye-drop buttons move, where a snapped cursor lands, the labels of nominal scale ticks, where
// scale ranges may be dropped and what a drop takes, the regions of a double click and the
// marking modes.
#pragma once

#include "charts/chartitems.h"
#include "charts/scale.h"
#include "exploration/plotcalc.h"
#include "exploration/plotparams.h"

#include <QString>

#include <optional>

class TDataTable;

// 1: eye-drop and switching choose columns, 2: rows, 0: nothing.
int DisplayOrientation(const TPlotParams &Params);

// What a display needs after its index changed.
enum TIndexRedraw : int {
  irNone,     // nothing changed
  irDisplay,  // redrawn with fitted ranges
  irProcess   // Block recomputed for the kind (then redrawn), the normal probability plot too
};
struct TIndexChange {
  TIndexRedraw Redraw = irNone;
  TPlotBlock Block;  // irProcess: the column or row over all rows or columns
  // Eye-drop of an index plot: the new ordinate caption (LabelMode -1 and 0).
  std::optional<QString> OrdCaption;
  // Eye-drop: the ranges asked of the auto zoom (margin 0.05).
  std::optional<TZoomRequest> Zoom;
};

// One step of a switch button on DispIx: the index moved, limited to 1..N; BoundReached true when
// the step reached the last index or came down to 1. A kind or data range that steps nothing
// changes nothing and answers irNone with BoundReached false.
TIndexChange SwitchDisplayedIndex(TPlotParams &Params, const TDataTable &Table, bool Up,
                                  bool Abscissa, bool &BoundReached);
// Column or row matix (limited to the matrix) shown on the abscissa (AbsOrd) or the ordinate.
TIndexChange SetNewParamsFromEyeDrop(TPlotParams &Params, const TDataTable &Table, bool AbsOrd,
                                     int matix);
// The lowest and highest value of the cells of column Col (or row) that hold numbers; 0, 0 when
// none.
void ValidExtentOfColumn(const TDataTable &Table, int Col, double &Lo, double &Hi);
void ValidExtentOfRow(const TDataTable &Table, int Row, double &Lo, double &Hi);

// Any cell of the table carries mark A or B.
bool AnyCellMarked(const TDataTable &Table);

// The blur button is usable: an index plot of a nominal or ordinal column, or an x-y plot of
// columns of which one is nominal or ordinal.
bool BlurAllowed(const TPlotParams &Params, const TDataTable &Table);

// Where the snapped cursor goes on a display-list item: its first point, the top centre of the
// bar for the histogram and the Pareto chart.
TPointDouble SnapPointOf(TKindOfDisp Kind, const TrcChartItem &Item);
// The chart caption while the cursor snaps to Item: the row's (or column's) name, the Pareto
// bar's nominal identifier, else empty. Attrib receives the class number or column attribute
// shown in the attribute read-out (none for the other displays and a zero tag).
QString SnapCaption(const TPlotParams &Params, const TDataTable &Table, const THistoData &Histo,
                    const TrcChartItem &Item, std::optional<int> &Attrib);

// The text at a scale tick of a nominal or ordinal column: none unless the tick lies within
// 1e-6 of an integer and the kind labels that scale with a categorical column; the nominal
// identifier of the level, or "(" level ")" when it has none.
std::optional<QString> NominalTickLabel(const TPlotParams &Params, const TDataTable &Table,
                                        const THistoData &Histo, TScaleType Scale, double Tick);

// Regions of the chart a scale range is dropped on (pixels of the target chart).
enum TDropZone : int { dzNone, dzLeft, dzCorner, dzBottom };
struct TChartFrame {
  int Width = 0, Height = 0, LRim = 0, RRim = 0, TRim = 0, BRim = 0;
};
// The zone of a drop by position: the left margin above the bottom margin, the bottom-left
// corner, the bottom margin right of the left margin.
TDropZone DropZoneOf(const TChartFrame &F, int x, int y);
// The kind of display accepts a dragged range at (x, y).
bool DropAccepted(TKindOfDisp Kind, const TChartFrame &F, int x, int y);
// A drag may start at (x, y): in the left or the bottom margin.
bool DragStartsAt(const TChartFrame &F, int x, int y);
// The target's range after a drop in Zone: the y range, both ranges or the x range of Source
// (Left..Right the x range, Top..Bottom the y range).
TRectDouble DroppedRange(TDropZone Zone, const TRectDouble &Target, const TRectDouble &Source);

// The displayed indices limited to the matrix for the kind of display (after the set-up
// dialog): columns for the column displays, rows for the row displays, the block for the others.
void ClampDisplayIndices(TPlotParams &Params, const TDataTable &Table);

// What a double click at (x, y) does.
enum TDblClickZone : int { dzcNothing, dzcStatistics, dzcOrdCaption, dzcAbsCaption };
// The statistics view inside the plot area; with persistent captions (LabelMode 1) the caption
// places of the ordinate (index and x-y plots only) and the abscissa.
TDblClickZone DblClickZoneOf(const TChartFrame &F, const TPlotParams &Params, int x, int y);

// The marking modes 0..3: red rectangle, blue rectangle, red lasso, blue lasso.
inline int NextMarkMode(int Mode) {
  return (Mode + 1) % 4;
}
inline bool MarkModeIsLasso(int Mode) {
  return Mode == 2 || Mode == 3;
}
