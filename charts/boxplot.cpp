// The box plot window: the chart's window with the box plot's reactions to painting and size.
#include "charts/boxplot.h"

TBoxPlot::TBoxPlot(QWidget *parent)
    : TCustomDEridi(parent), TBoxPlotModel(static_cast<TDEridiCore &>(*this)) {}

void TBoxPlot::SetSuppressPaint(bool value) {
  if (!value && SuppressPaint()) {
    TDEridiCore::SetSuppressPaint(false);
    BoxDataChanged();
  }
  TDEridiCore::SetSuppressPaint(value);
}

void TBoxPlot::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomDEridi::SetBounds(ALeft, ATop, AWidth, AHeight);
  Relayout();
}
