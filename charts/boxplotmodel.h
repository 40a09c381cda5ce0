// The box plot without a window: one box-and-whisker symbol per column of a data table, drawn
// into a chart core's display list, with the column names as the chart's text labels.
#pragma once

#include "charts/deridicore.h"
#include "datatable/datatable.h"
#include "foundation/chartlabels.h"

#include <QPointer>

#include <functional>
#include <vector>

enum TBoxPlotOrientation : int { bpltHorizontal = 0, bpltVertical = 1 };
enum TBoxPlotGridStyle : int { bpgsNone = 0, bpgsLines = 1, bpgsDotLines = 2 };

using TOnBeforeBoxDrawEvent = std::function<void(
    QObject *Sender, int Column, TColor &ColorLines, TColor &ColorBody, TColor &ColorMinMax,
    TColor &Color90Perc, TColor &ColorMean, TColor &ColorMedian)>;

// The appearance of the column labels; Position is their distance in pixels from the chart's
// edge (below, or left for horizontal boxes; negative values from the other edge).
class TBoxPlotLabel : public TCustomTextLabel {
 public:
  explicit TBoxPlotLabel(QObject *owner = nullptr);
  void Assign(const TCustomTextLabel &Source) override;
  int Position() const { return FLabelPos; }
  void SetPosition(int value);

 private:
  int FLabelPos = 8;
};

class TBoxPlotModel {
 public:
  // Starts with an own table of one column of 100 normally distributed numbers.
  explicit TBoxPlotModel(TDEridiCore &Chart);
  virtual ~TBoxPlotModel();
  TBoxPlotModel(const TBoxPlotModel &) = delete;
  TBoxPlotModel &operator=(const TBoxPlotModel &) = delete;

  // The data: one box per column.
  TDataTable *Data = nullptr;

  TColor ColorBody() const { return FColorBody; }
  void SetColorBody(TColor value) { Store(FColorBody, value); }
  TColor ColorLines() const { return FColorLines; }
  void SetColorLines(TColor value) { Store(FColorLines, value); }
  TColor ColorMedian() const { return FColorMedian; }
  void SetColorMedian(TColor value) { Store(FColorMedian, value); }
  TColor ColorMean() const { return FColorMean; }
  void SetColorMean(TColor value) { Store(FColorMean, value); }
  TColor Color90Perc() const { return FColor90Perc; }
  void SetColor90Perc(TColor value) { Store(FColor90Perc, value); }
  TColor ColorMinMax() const { return FColorMinMax; }
  void SetColorMinMax(TColor value) { Store(FColorMinMax, value); }
  bool Show90Perc() const { return FShow90Perc; }
  void SetShow90Perc(bool value) { Store(FShow90Perc, value); }
  bool ShowMedian() const { return FShowMedian; }
  void SetShowMedian(bool value) { Store(FShowMedian, value); }
  bool ShowMean() const { return FShowMean; }
  void SetShowMean(bool value) { Store(FShowMean, value); }
  bool ShowMinMax() const { return FShowMinMax; }
  void SetShowMinMax(bool value) { Store(FShowMinMax, value); }
  // Clamped to 0..1 world units of the column axis.
  double BoxWidth() const { return FBPlotWidth; }
  void SetBoxWidth(double value);
  // Mark codes; values above 51 are ignored. 0 draws mean, median and percentiles as lines.
  uint8_t SymbolMin() const { return FMinMark; }
  void SetSymbolMin(uint8_t value) { StoreSymbol(FMinMark, value); }
  uint8_t SymbolMax() const { return FMaxMark; }
  void SetSymbolMax(uint8_t value) { StoreSymbol(FMaxMark, value); }
  uint8_t SymbolMean() const { return FMeanMark; }
  void SetSymbolMean(uint8_t value) { StoreSymbol(FMeanMark, value); }
  uint8_t SymbolMedian() const { return FMedianMark; }
  void SetSymbolMedian(uint8_t value) { StoreSymbol(FMedianMark, value); }
  uint8_t Symbol90Perc() const { return FPerc90Mark; }
  void SetSymbol90Perc(uint8_t value) { StoreSymbol(FPerc90Mark, value); }
  TBoxPlotGridStyle GridStyle() const { return FGridStyle; }
  void SetGridStyle(TBoxPlotGridStyle value) { Store(FGridStyle, value); }
  // Exchanges the layer-1 ranges and the visible scale, places the labels, rebuilds.
  TBoxPlotOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TBoxPlotOrientation value);
  // The label template; setting copies its settings and Position.
  TBoxPlotLabel &Labels() const { return *FLabels; }
  void SetLabels(const TBoxPlotLabel &value);
  TOnBeforeBoxDrawEvent OnBeforeBoxDraw;

  // The statistics of column c (1-based) as last computed; none outside.
  const TNumCellsSummary &BoxStatistics(int c) const;
  void CalcBoxStatistics();
  // Statistics, label captions and boxes anew; nothing while painting is suppressed.
  void BoxDataChanged();
  // The boxes from the stored statistics.
  void RebuildBoxes();
  void Update() { RebuildBoxes(); }
  // Text labels 1..50 at their columns, the value position from Labels().Position().
  void PlaceLabels();
  // Column axis 0..C + 1, value axis from the smallest minimum to the largest maximum of the
  // columns holding numbers, widened by Margin percent of its length.
  void AutoRange(double Margin);
  // Shows DTab (not owned) from now on; its change handler keeps working and gets it back when
  // the box plot lets the table go.
  void AssignAnotherDataTable(TDataTable *DTab);
  // The table as ASC text followed by the box parameters, through a temporary file;
  // EQKTFileSysError when it cannot be written (the old file stays).
  void SaveDataASC(const QString &FName) const;

 protected:
  // The chart's own suppress-paint setter, without the box plot's reaction.
  void ChartSuppressPaint(bool value) { FChart.TDEridiCore::SetSuppressPaint(value); }
  // The label placement of the current orientation, with the scale visibility of vertical
  // boxes; used after a resize.
  void Relayout();

 private:
  template <class T>
  void Store(T &field, T value) {
    if (field == value) return;
    field = value;
    RebuildBoxes();
  }
  void StoreSymbol(uint8_t &field, uint8_t value) {
    if (value <= 51) Store(field, value);
  }
  // A point (column axis, value axis) of the current orientation.
  void BoxLine(double p1, double v1, double p2, double v2);
  void BoxMark(double p, double v, uint8_t mk);
  void DrawBox(int c);
  void ReleaseTable();

  TDEridiCore &FChart;
  TBoxPlotOrientation FOrientation = bpltVertical;
  double FBPlotWidth = 0.5;
  uint8_t FMinMark = 26, FMaxMark = 26, FMeanMark = 5, FMedianMark = 0, FPerc90Mark = 0;
  TColor FColorBody = 0xE9E9E9, FColorLines = 0, FColorMedian = 0, FColorMean = 0xFF0000,
         FColor90Perc = 0xFF0000, FColorMinMax = 0;
  bool FShow90Perc = false, FShowMedian = true, FShowMean = true, FShowMinMax = true;
  TBoxPlotGridStyle FGridStyle = bpgsNone;
  bool FExtMatAssigned = false;
  TDataTable *FOwnTable = nullptr;
  QPointer<TDataTable> FExtTable;
  TNotifyEvent FExtTableHandler;
  std::vector<TNumCellsSummary> FStats;
  TBoxPlotLabel *FLabels = nullptr;
};
