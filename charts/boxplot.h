// TBoxPlot: the chart window showing one box-and-whisker symbol per column of its data table.
#pragma once

#include "charts/boxplotmodel.h"
#include "charts/deridi.h"

class TBoxPlot : public TCustomDEridi, public TBoxPlotModel {
 public:
  explicit TBoxPlot(QWidget *parent = nullptr);

  using TBoxPlotModel::AutoRange;
  using TBoxPlotModel::GridStyle;
  using TBoxPlotModel::SaveDataASC;
  using TBoxPlotModel::SetGridStyle;
  using TBoxPlotModel::Update;
  // Switching it off computes the statistics and rebuilds the boxes first.
  void SetSuppressPaint(bool value) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  // The chart's SetRange on layer 1.
  void SetRange(double xLo, double yLo, double xHi, double yHi) {
    TDEridiCore::SetRange(1, xLo, yLo, xHi, yHi);
  }
};
