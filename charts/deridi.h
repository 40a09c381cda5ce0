// The 2D chart window: TCustomDEridi puts the chart core into a widget. It keeps the last
// rendered picture of the whole control and of the plot area; a change of the lists or settings
// re-renders in the next paint, a plain expose only copies the picture and draws the crosshairs.
// TDEridi is the chart placed on windows.
#pragma once

#include "charts/deridicore.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QPrinter;

// Sender, Canvas, Top, Left: Top and Left are subtracted from control pixels to draw on Canvas.
using TRenderEvent = std::function<void(QObject *Sender, QPainter &Canvas, int Top, int Left)>;
using TBeforeRenderCItemEvent =
    std::function<void(QObject *Sender, TrcChartItem &ChartItem, int Index, bool IsAnnotation)>;
using TBeforeRenderTextEvent =
    std::function<void(QObject *Sender, QString &Text, int Index, bool IsAnnotation)>;

// The chart's movable text label.
using TTextLabel = TCustomTextLabel;

class TCustomDEridi : public QWidget, public TDEridiCore {
 public:
  explicit TCustomDEridi(QWidget *parent = nullptr);

  void ResetComp() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int Left() const override { return x(); }
  int Top() const override { return y(); }
  // Copies settings, lists, layers, labels, crosshairs and events of Source; this chart keeps its
  // own data-sharing links.
  void Assign(const TCustomDEridi &Source);
  void AssignTo(TCustomDEridi &Dest) const { Dest.Assign(*this); }

  // Label ix (1..50); EQKTDEridiError outside. The setter copies Label's settings (Assign).
  TTextLabel &TextLabels(int ix) const;
  void SetTextLabels(int ix, const TTextLabel &Label);
  // The crosshairs by number; the setters copy the given settings (Assign).
  TCrossHair &CrossHair1() const { return CrossHair(1); }
  TCrossHair &CrossHair2() const { return CrossHair(2); }
  TCrossHair &CrossHair3() const { return CrossHair(3); }
  TCrossHair &CrossHair4() const { return CrossHair(4); }
  void SetCrossHair1(const TCrossHair &value) { SetCrossHairN(1, value); }
  void SetCrossHair2(const TCrossHair &value) { SetCrossHairN(2, value); }
  void SetCrossHair3(const TCrossHair &value) { SetCrossHairN(3, value); }
  void SetCrossHair4(const TCrossHair &value) { SetCrossHairN(4, value); }

  // The plot area's picture as the last showing left it.
  const QImage &PlotAreaImage();
  // The whole control rendered now, crosshairs included.
  QImage ToImage();
  // The whole control drawn on Canvas at the control's size (BlackWhite: black items on white).
  void RenderChart(QPainter &Canvas, bool BlackWhite);
  // One page: the chart scaled to the page width, keeping its proportions.
  void PrintChart(QPrinter &Printer, bool BlackWhite);

  // Background, shadow, frame, caption and visible scales of the whole control.
  void RendedEridiFrame(QPainter &Canvas);
  // The plot background: colour, background image (loaded once per name) or area band.
  virtual void DrawDataBackground(QPainter &Canvas, int Left, int Top, int Width, int Height);
  // Grid (when KeepGrid is 0), data and annotation items, text labels and the plot frame, with
  // the plot's top-left corner at the offset.
  virtual void RenderData(QPainter &Canvas, int OffsetX, int OffsetY, bool BlackWhite,
                          int KeepGrid);
  void RenderDataToBitmap(QImage &Bitmap, int OffsetX, int OffsetY, bool BlackWhite, int KeepGrid);
  // The mouse trace onto a painter whose origin is control pixel (LRim - dx, TRim - dy).
  void DrawMouseTrace(int dx, int dy, QPainter &Canvas);
  // The crosshairs 4..1 onto a painter whose origin is control pixel (dx, dy).
  void DrawCrossHairs(int dx, int dy, QPainter &Canvas);

  TRenderEvent OnScalesRendered;
  TRenderEvent OnBeforeRenderData;
  TRenderEvent OnDataRendered;
  TBeforeRenderCItemEvent OnBeforeRendedEridiItem;
  TBeforeRenderTextEvent OnBeforeRenderText;
  TScaleTickDrawnEvent OnScaleTickDrawn;
  TBeforeTickLabelEvent OnBeforeTickLabel;

 protected:
  bool ChartVisible() const override;
  void Repaint() override;
  void CrossHairsChanged() override { update(); }
  void PictureChanged() override { FNeedFull = true; }
  void FilterItemText(QString &Text, int Index, bool IsAnnotation) override;
  void ShowPlotArea(int first, bool clear) override;
  void ClearPlotArea() override;
  // Brings the cached pictures up to date.
  void RenderPending();

  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void SetCrossHairN(int n, const TCrossHair &value);
  void SizePlotBmp();
  void RenderPlotArea(int keepGrid, bool clear);
  void RenderAll();
  void DrawCaption(QPainter &Canvas);
  void DrawShadow(QPainter &Canvas);
  void DrawBackgroundImage(QPainter &Canvas, int Width, int Height);
  void WireScaleEvents();

  QImage FChartBmp;
  QImage FPlotBmp;
  QImage FBkgImage;
  QString FBkgImageName;
  bool FNeedFull = true;
  bool FPlotPending = false;
  bool FPlotClear = false;
  int FPlotKeepGrid = 0;
  bool FSettingBounds = false;
};

class TDEridi : public TCustomDEridi {
 public:
  using TCustomDEridi::TCustomDEridi;
};
