// Window of the 2D chart: size, visibility, the plot area's image and painting.
#include "charts/deridi.h"

#include "foundation/colors.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {
// Background of the plot area until the chart's colour settings take its place.
constexpr TColor PlotColor = 0xFFFFFF;
}  // namespace

TCustomDEridi::TCustomDEridi(QWidget *parent) : QWidget(parent) {
  TCustomDEridi::ResetComp();
  SetBounds(0, 0, Width(), Height());
}

void TCustomDEridi::ResetComp() {
  TDEridiCore::ResetComp();
  SetTextFont(font());
}

void TCustomDEridi::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TDEridiCore::SetBounds(ALeft, ATop, AWidth, AHeight);
  FSettingBounds = true;
  setGeometry(ALeft, ATop, Width(), Height());
  FSettingBounds = false;
}

void TCustomDEridi::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (!FSettingBounds && (width() != Width() || height() != Height()))
    SetBounds(x(), y(), width(), height());
}

void TCustomDEridi::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  SetSuppressPaint(false);
}

// Visible unless hidden on purpose, as a control is before its window is shown.
bool TCustomDEridi::ChartVisible() const {
  return !isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void TCustomDEridi::FillPlotBackground() {
  const int w = std::max(Width() - MarginLeft() - MarginRight() - ShadowWidth() + 1, 0);
  const int h = std::max(Height() - MarginTop() - MarginBottom() - ShadowWidth() + 1, 0);
  if (FPlotBmp.width() != w || FPlotBmp.height() != h)
    FPlotBmp = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  FPlotBmp.fill(TColorToQColor(PlotColor));
}

void TCustomDEridi::ClearPlotArea() {
  FillPlotBackground();
}

void TCustomDEridi::RenderPlotArea(int first, bool clear) {
  if (clear || FPlotBmp.isNull()) FillPlotBackground();
  if (FPlotBmp.size().isEmpty()) return;
  QPainter p(&FPlotBmp);
  RenderDataItems(p, first);
}

void TCustomDEridi::ShowPlotArea(int first, bool clear) {
  RenderPlotArea(first, clear);
  update(MarginLeft(), MarginTop(), FPlotBmp.width(), FPlotBmp.height());
}

void TCustomDEridi::Paint(QPainter &Canvas) {
  Canvas.fillRect(0, 0, Width(), Height(), palette().window());
  if (FPlotBmp.isNull()) RenderPlotArea(0, true);
  Canvas.drawImage(MarginLeft(), MarginTop(), FPlotBmp);
  for (int L = 1; L <= NrOfLayers; ++L)
    for (TScale *s : {&ScaleX(L), &ScaleY(L)}) {
      if (!s->Visible()) continue;
      s->UseForeignCanvas(&Canvas, 0, 0);
      s->ForcePaint();
      s->UseForeignCanvas(nullptr, 0, 0);
    }
}

void TCustomDEridi::paintEvent(QPaintEvent *) {
  if (SuppressPaint()) return;
  QPainter p(this);
  Paint(p);
}

QImage TCustomDEridi::ToImage() {
  QImage img(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&img);
  Paint(p);
  return img;
}
