// The 2D chart window: TCustomDEridi puts the chart core into a widget. It keeps the last
// picture the core rendered of the whole control and of the plot area; a change of the lists or
// settings re-renders in the next paint, a plain expose only copies the picture and draws the
// crosshairs. TDEridi is the chart placed on windows.
#pragma once

#include "charts/deridicore.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QEventLoop;

// The chart's movable text label.
using TTextLabel = TCustomTextLabel;

class TCustomDEridi : public QWidget, public TDEridiCore {
 public:
  explicit TCustomDEridi(QWidget *parent = nullptr);
  ~TCustomDEridi() override;

  void ResetComp() override;
  QObject *EventSender() const override { return const_cast<TCustomDEridi *>(this); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  int Left() const override { return x(); }
  int Top() const override { return y(); }
  // Copies settings, lists, layers, labels, crosshairs and events of Source; this chart keeps its
  // own data-sharing links.
  void Assign(const TCustomDEridi &Source);
  void AssignTo(TCustomDEridi &Dest) const { Dest.Assign(*this); }

  // Shows Source's data list from now on (nullptr ends sharing); a refusal is shown in an
  // information box and changes nothing.
  void SetUseDataOf(TCustomDEridi *Source);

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
  // Lets the user draw a box with the mouse (the right button aborts); true with its corners in
  // world units of the active layer, ordered. False when aborted, or when the chart is hidden,
  // closed or destroyed meanwhile; a second call while one runs answers false at once.
  bool MouseBox(double &xLo, double &yLo, double &xHi, double &yHi);

 protected:
  bool ChartVisible() const override;
  void Repaint() override;
  void CrossHairsChanged() override { update(); }
  void PictureChanged() override { FNeedFull = true; }
  void ShowPlotArea(int first, bool clear) override;
  void ClearPlotArea() override;
  // Brings the cached pictures up to date.
  void RenderPending();

  QFont ChartFont() const override { return font(); }
  void MouseOverlayChanged() override { update(); }
  void SetChartCursor(TChartCursor Cursor) override;
  void MouseBoxEnded() override;
  // The rubber band, zoom window, mouse box and trace over the cached picture.
  void DrawMouseOverlays(QPainter &Canvas);

  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  // Arrow keys and Tab stay with the chart instead of moving the focus.
  bool focusNextPrevChild(bool) override { return false; }
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void SetCrossHairN(int n, const TCrossHair &value);
  void SizePlotBmp();
  void RenderPlotArea(int keepGrid, bool clear);
  void RenderAll();

  QImage FChartBmp;
  QImage FPlotBmp;
  bool FNeedFull = true;
  bool FPlotPending = false;
  bool FPlotClear = false;
  int FPlotKeepGrid = 0;
  bool FSettingBounds = false;
  QEventLoop *FMouseBoxLoop = nullptr;
};

class TDEridi : public TCustomDEridi {
 public:
  using TCustomDEridi::TCustomDEridi;
};
