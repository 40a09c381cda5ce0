// Window of the 2D chart: size, visibility, the cached pictures and the paint event.
#include "charts/deridi.h"

#include "charts/charterrors.h"
#include "charts/chartreplay.h"

#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

TCustomDEridi::TCustomDEridi(QWidget *parent) : QWidget(parent) {
  // The widget covers its whole area from the cached picture, so Qt need not erase the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  TCustomDEridi::ResetComp();
  SetBounds(0, 0, Width(), Height());
}

void TCustomDEridi::ResetComp() {
  SetTextFont(font());
  TDEridiCore::ResetComp();
  FNeedFull = true;
}

void TCustomDEridi::SetUseDataOf(TCustomDEridi *Source) {
  try {
    // Only EQKTError is turned into a message; other exceptions reach the caller.
    TDEridiCore::SetUseDataOf(Source);
  } catch (const EQKTError &e) {
    QMessageBox::information(this, QString(), e.Message());
  }
}

void TCustomDEridi::SizePlotBmp() {
  // Margins wider than the control would give a negative size, so it stops at 0. For example,
  // width 400 with margins 50 and 20 and no shadow gives 331.
  const int w = std::max(Width() - MarginLeft() - MarginRight() - ShadowWidth() + 1, 0);
  const int h = std::max(Height() - MarginTop() - MarginBottom() - ShadowWidth() + 1, 0);
  if (FPlotBmp.width() != w || FPlotBmp.height() != h)
    FPlotBmp = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
}

void TCustomDEridi::RenderPlotArea(int keepGrid, bool clear) {
  const QSize before = FPlotBmp.size();
  SizePlotBmp();
  if (FPlotBmp.size().isEmpty()) return;
  QPainter p(&FPlotBmp);
  // A newly sized QImage has undefined contents, so the background is drawn even without a request
  // to clear, and no earlier drawing can be kept.
  if (clear || before != FPlotBmp.size()) {
    DrawDataBackground(p, 0, 0, FPlotBmp.width(), FPlotBmp.height());
    keepGrid = 0;
  }
  RenderData(p, 0, 0, false, keepGrid);
}

void TCustomDEridi::RenderAll() {
  if (FChartBmp.size() != QSize(Width(), Height()))
    FChartBmp = QImage(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&FChartBmp);
  RendedEridiFrame(p);
  RenderPlotArea(0, true);
  p.drawImage(MarginLeft(), MarginTop(), FPlotBmp);
}

void TCustomDEridi::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TDEridiCore::SetBounds(ALeft, ATop, AWidth, AHeight);
  // setGeometry can trigger resizeEvent at once; the flag keeps that from calling SetBounds again.
  // The size passed on is the one the core holds after its own SetBounds.
  FSettingBounds = true;
  setGeometry(ALeft, ATop, Width(), Height());
  FSettingBounds = false;
  FNeedFull = true;
}

void TCustomDEridi::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Sizes set from outside, for instance by a layout, reach the core this way.
  if (!FSettingBounds && (width() != Width() || height() != Height()))
    SetBounds(x(), y(), width(), height());
}

void TCustomDEridi::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  FNeedFull = true;
  SetSuppressPaint(false);
}

// Visible unless hidden on purpose, as a control is before its window is shown.
bool TCustomDEridi::ChartVisible() const {
  return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void TCustomDEridi::Repaint() {
  FNeedFull = true;
  update();
}

void TCustomDEridi::ShowPlotArea(int first, bool clear) {
  if (!FPlotPending) {
    FPlotClear = clear;
    FPlotKeepGrid = first;
  } else {
    // Requests made before the next paint are merged so that none is lost: one clear is enough,
    // and the lowest first wins, so 3 followed by 1 renders from 1.
    FPlotClear = FPlotClear || clear;
    FPlotKeepGrid = std::min(FPlotKeepGrid, first);
  }
  FPlotPending = true;
  update(MarginLeft(), MarginTop(), Width() - MarginLeft() - MarginRight() - ShadowWidth() + 1,
         Height() - MarginTop() - MarginBottom() - ShadowWidth() + 1);
}

// Asks for no paint itself; the flags make the next RenderPending draw the plot area from scratch.
void TCustomDEridi::ClearPlotArea() {
  SizePlotBmp();
  FPlotBmp.fill(Qt::white);
  FPlotPending = true;
  FPlotClear = true;
  FPlotKeepGrid = 0;
}

void TCustomDEridi::RenderPending() {
  // A full render includes the plot area, so a pending plot request is settled with it.
  if (FNeedFull || FChartBmp.size() != QSize(Width(), Height())) {
    RenderAll();
  } else if (FPlotPending) {
    RenderPlotArea(FPlotKeepGrid, FPlotClear);
    QPainter p(&FChartBmp);
    p.drawImage(MarginLeft(), MarginTop(), FPlotBmp);
  }
  // Reached only when rendering succeeded; after an exception the flags stay set unless the caller
  // resets them, as paintEvent does.
  FNeedFull = FPlotPending = false;
}

const QImage &TCustomDEridi::PlotAreaImage() {
  RenderPending();
  return FPlotBmp;
}

// Nothing escapes the paint: a failed render keeps the last picture.
void TCustomDEridi::paintEvent(QPaintEvent *) {
  if (SuppressPaint()) return;
  try {
    RenderPending();
    QPainter p(this);
    p.drawImage(0, 0, FChartBmp);
    // Crosshairs and overlays go onto the widget, not into the cached picture, so moving them
    // needs no new render.
    DrawCrossHairs(0, 0, p);
    DrawMouseOverlays(p);
  } catch (const std::exception &) {
    // Dropping the requests keeps the next expose from repeating the render that just failed.
    FNeedFull = FPlotPending = false;
  }
}

QImage TCustomDEridi::ToImage() {
  FNeedFull = true;
  RenderPending();
  // The crosshairs are drawn on a copy, so the cached picture stays without them.
  QImage img = FChartBmp.copy();
  QPainter p(&img);
  DrawCrossHairs(0, 0, p);
  return img;
}
