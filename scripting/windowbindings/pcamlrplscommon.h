// What the script classes of the PCA, MLR and PLS windows share: the properties of every model
// window, the loading of a variable list, the result page among the visible pages, the colours
// of one chart and the result of Calculate.
#pragma once

#include "foundation/basetypes.h"
#include "scripting/bindings/classbinding.h"

#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QTabWidget;
class TDEridi;
class TFrmModelWindow;
struct TModelChart;
class TReportListView;

// The window of a member call; raises "the window <class> was closed" once the user closed it.
TFrmModelWindow &ModelWindowOf(const TPsCall &c);

// AttachedForm, AttributeDisplayMode, Height, Left, SymbolColor, SymbolIndex, Top,
// UseClassColors, Width and WindowState; Redraw draws all result plots of the window again.
std::vector<TPropertyRow> ModelWindowProperties(
    const std::function<void(TFrmModelWindow &)> &Redraw);
// Rows sorted by name without regard to case: the declaration order of the window classes.
std::vector<TPropertyRow> SortedByName(std::vector<TPropertyRow> Rows);

// The script's column list sorted ascending without repeated values.
TIntArray SortedColumns(const TIntArray &VarList);
// True when every column lies within the data set (and there is one at least).
bool ColumnsInDataSet(const TIntArray &Columns);
// Loads Columns (valid ones) into List of Window as the variable dialog would; the number and
// scale columns fit their texts, the name column takes the free width.
void LoadScriptVarList(TFrmModelWindow &Window, TReportListView *List, const TIntArray &Columns);
// True when every column of the data set among Columns holds only the values 0 and 1, both.
bool ColumnsAreZeroOne(const TIntArray &Columns);

// A traced row of LoadDescriptors and its kin: Load gets the sorted list and returns the result;
// the trace line (Template over the head) shows the sorted list, as the member uses it.
TBindingRow VarListRow(const char *Decl, const char *Template,
                       const std::function<int(const TPsCall &, const TIntArray &)> &Load);

// The result page among the visible pages of Pages (0 the first visible one); -1 for none.
int VisiblePageIndex(const QTabWidget &Pages);
// Selects the visible page Index (0 the first); nothing for an index beyond the visible ones.
void SelectVisiblePage(QTabWidget &Pages, int Index);

// The outer background, grid, plot background, frame and text colours of Chart (nothing for
// nullptr).
void SetChartColors(TDEridi *Chart, TColor ChartBG, TColor Grid, TColor OuterBG, TColor Font);
// The row of "procedure SetColors (PlotType: integer; ColChartBG, ColGrid, ColOuterBG, ColFont:
// TColor);" traced with VarName; ChartOf gives the chart of a plot type, nullptr for others.
TBindingRow SetColorsRow(const QString &VarName,
                         const std::function<TDEridi *(const TPsCall &, int PlotType)> &ChartOf);

// Gives Chart the size it would show: pending layouts are done, and the pages around it that
// were never shown take the size of the shown page of their page control and are laid out.
void LayOutChartForSaving(TDEridi &Chart);
// The size a saved picture of Chart takes at the window's present size, measured with the
// chart's page in front as the user sees it (the page shown before comes back): the room of its
// row beside the buttons, so that a chart sharing its row with a list (the summary page) is drawn
// with the list's room as well, and the chart's height.
QSize ChartSizeForSaving(const TModelChart &Chart);

// Draws Chart at another size while it lives (the widget keeps its own); puts the chart's own
// size back however the saving ends.
class TChartAtSize {
 public:
  TChartAtSize(TDEridi &Chart, QSize Size);
  ~TChartAtSize();
  TChartAtSize(const TChartAtSize &) = delete;
  TChartAtSize &operator=(const TChartAtSize &) = delete;

 private:
  TDEridi &FChart;
};

// Runs Calculate (the window's Calculate button) and answers 0 when the window then holds valid
// results (Valid asked only while the window exists), -1 otherwise.
int CalculateResult(TFrmModelWindow &Window, const std::function<void()> &Calculate,
                    const std::function<bool()> &Valid);
