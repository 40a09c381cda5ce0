// The 2D chart window: TCustomDEridi puts the chart core into a widget, keeps the plot area's
// image and paints the plot area and the visible axes; TDEridi is the chart placed on windows.
#pragma once

#include "charts/deridicore.h"

#include <QImage>
#include <QWidget>

class TCustomDEridi : public QWidget, public TDEridiCore {
 public:
  explicit TCustomDEridi(QWidget *parent = nullptr);

  void ResetComp() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int Left() const override { return x(); }
  int Top() const override { return y(); }
  // The plot area's image as ShowGraf left it.
  const QImage &PlotAreaImage() const { return FPlotBmp; }
  // The whole control as it paints now.
  QImage ToImage();

 protected:
  bool ChartVisible() const override;
  void Repaint() override { update(); }
  void ShowPlotArea(int first, bool clear) override;
  void ClearPlotArea() override;
  // Draws the whole control: frame, plot area and the visible axes.
  virtual void Paint(QPainter &Canvas);
  // Draws data items first..NumItems-1 onto the plot area's painter (origin at the plot's
  // top-left corner). The item replay of the chart fills this in.
  virtual void RenderDataItems(QPainter &Canvas, int first) {}

  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void FillPlotBackground();
  void RenderPlotArea(int first, bool clear);

  QImage FPlotBmp;
  bool FSettingBounds = false;
};

class TDEridi : public TCustomDEridi {
 public:
  using TCustomDEridi::TCustomDEridi;
};
