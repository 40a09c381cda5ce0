// Layout, painting, highlight and clicks of the plot-symbol selector.
#include "charts/marksel.h"

#include "foundation/chartprims.h"
#include "foundation/colors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace {

// A rectangle outlined in pen and filled with brush over the pixels x1..x2 - 1, y1..y2 - 1.
void Rectangle(QPainter &p, int x1, int y1, int x2, int y2, TColor pen, TColor brush) {
  if (x2 <= x1 || y2 <= y1) return;
  p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), TColorToQColor(brush));
  p.setPen(TColorToQColor(pen));
  p.setBrush(Qt::NoBrush);
  // drawRect with a one-pixel pen reaches one pixel beyond the given size, so the - 1 keeps the
  // outline on the edge of the filled area.
  p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

}  // namespace

TMarkSel::TMarkSel(QObject *owner) : QObject(owner) {
  FMarkVis.fill(true);
  FColorBG = QColorToTColor(QGuiApplication::palette().color(QPalette::Button));
}

void TMarkSel::DrawSymbol(QPainter &p, int ix, TColor pen) const {
  p.setPen(TColorToQColor(pen));
  // Fixed coordinates work because symbol 0 cannot be hidden and is therefore placed first, in the
  // top left cell.
  if (ix == 0 && FZeroAsCross) {
    const int cw = FMarkDistHorz, ch = FMarkDistVert;
    p.drawLine(4, 4, cw, ch);  // end points excluded: (cw + 1, ch + 1) and (cw + 1, 3)
    p.drawLine(4, ch, cw, 4);
    return;
  }
  const QPoint a = FMarkCoords[size_t(ix)];
  DrawChartElement(p, uint8_t(ix), a.x() + 2, a.y() + 2);
}

void TMarkSel::DrawCell(QPainter &p, int ix, TColor pen, TColor brush, int inset0,
                        int inset1) const {
  // Insets 3 and 3 move the cell without resizing it, while 4 and 2 shrink it by a pixel per side,
  // so the normal cell fully covers a highlight. At the default 236 pixels and 8 columns the
  // distance is 29, hw is 14 and the first anchor 14: the cell spans x 3..30, the highlight 4..29.
  const QPoint a = FMarkCoords[size_t(ix)];
  const int hw = FMarkDistHorz / 2, hh = FMarkDistVert / 2;
  Rectangle(p, a.x() + inset0 - hw, a.y() + inset0 - hh, a.x() + inset1 + hw, a.y() + inset1 + hh,
            pen, brush);
}

// Lays out and draws the grid afresh. NearestMark and the highlight methods use the anchors stored
// here until the next call, so a new size affects hit tests only after painting.
void TMarkSel::Paint() {
  FNeedsPaint = false;
  if (FWidth <= 0 || FHeight <= 0) return;
  const TColor fg = FEnabled ? FColorFG : 0x808080, bg = FEnabled ? FColorBG : 0xC0C0C0;
  const TColor selFG = FEnabled ? FColorSelFG : 0x808080, selBG = FEnabled ? FColorSelBG : 0xDEDEDE;
  QImage img(FWidth, FHeight, QImage::Format_RGB32);
  img.fill(TColorToQColor(bg));
  QPainter p(&img);
  FMarkDistHorz = (FWidth - 4) / FNrCols;
  FMarkDistVert = (FHeight - 4) / FNrRows;
  FMarkMarginHorz = FMarkDistHorz / 2;
  FMarkMarginVert = FMarkDistVert / 2;
  // n counts visible symbols only, which closes the gaps: with symbol 1 hidden, symbol 2 gets n =
  // 1 and takes the second cell.
  int n = 0;
  for (int j = 0; j < NrOfPlotSymbols; ++j) {
    if (!FMarkVis[size_t(j)]) continue;
    FMarkCoords[size_t(j)] = QPoint(FMarkMarginHorz + FMarkDistHorz * (n % FNrCols),
                                    FMarkMarginVert + FMarkDistVert * (n / FNrCols));
    ++n;
    if (j == FSelected) DrawCell(p, j, selFG, selBG, 3, 3);
    p.setBrush(TColorToQColor(j == FSelected ? selBG : bg));
    DrawSymbol(p, j, j == FSelected ? selFG : fg);
  }
  DrawFrame(p, FFrameStyle, 0, 0, FWidth - 1, FHeight - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0, fg);
  // Finishes drawing before the picture is handed to FImage.
  p.end();
  FImage = img;
  ImageChanged();
  if (OnPaint) OnPaint(this);
}

void TMarkSel::ImageChanged() {
  if (OnImageChanged) OnImageChanged();
}

// Defers the work: the flag waits for the window's next paint, unlike Redraw, which paints at
// once.
void TMarkSel::Invalidate() {
  FNeedsPaint = true;
  ImageChanged();
}

// An unchanged value costs no repaint; the setters that limit their range check it before coming
// here.
template <class T>
void TMarkSel::Redraw(T &field, const T &value) {
  if (field == value) return;
  field = value;
  Paint();
}

void TMarkSel::SetSize(int AWidth, int AHeight) {
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  Invalidate();
}

void TMarkSel::ShowAllMarks() {
  std::fill(FMarkVis.begin() + 1, FMarkVis.end(), true);
  Paint();
}

void TMarkSel::HideAllMarks() {
  std::fill(FMarkVis.begin() + 1, FMarkVis.end(), false);
  Paint();
}

bool TMarkSel::GetVis(int ix) const {
  return FMarkVis[size_t(ix < 0 || ix > 51 ? 0 : ix)];
}

void TMarkSel::SetVis(int ix, bool Value) {
  if (ix < 1 || ix > 51) return;
  FMarkVis[size_t(ix)] = Value;
  Paint();
}

// Compares squared distances without an upper limit on reach, so a point in an empty part of the
// grid still yields a symbol. Symbol 0 stays visible, so there is always a candidate.
int TMarkSel::NearestMark(int X, int Y) const {
  int best = 0;
  double dist = 1e10;
  for (int j = 0; j < NrOfPlotSymbols; ++j) {
    if (!FMarkVis[size_t(j)]) continue;
    const QPoint a = FMarkCoords[size_t(j)];
    const double d = double(a.x() - X) * (a.x() - X) + double(a.y() - Y) * (a.y() - Y);
    if (d < dist) {
      dist = d;
      best = j;
    }
  }
  return best;
}

void TMarkSel::SetNrOfColumns(int value) {
  if (value >= 1 && value <= 51) Redraw(FNrCols, value);
}
void TMarkSel::SetNrOfRows(int value) {
  if (value >= 1 && value <= 51) Redraw(FNrRows, value);
}
void TMarkSel::SetColorBackGnd(TColor value) {
  Redraw(FColorBG, value);
}
void TMarkSel::SetColorMarks(TColor value) {
  Redraw(FColorFG, value);
}
void TMarkSel::SetColorHiLiteBG(TColor value) {
  Redraw(FColorHiLite, value);
}
void TMarkSel::SetColorHiLiteSymbol(TColor value) {
  Redraw(FColorHiSymb, value);
}
void TMarkSel::SetColorSelBG(TColor value) {
  Redraw(FColorSelBG, value);
}
void TMarkSel::SetColorSelFG(TColor value) {
  Redraw(FColorSelFG, value);
}
void TMarkSel::SetFrameStyle(TFrameStyle value) {
  Redraw(FFrameStyle, value);
}
void TMarkSel::SetSelected(int value) {
  if (value >= -1 && value <= 51) Redraw(FSelected, value);
}

void TMarkSel::SetEnabled(bool value) {
  FEnabled = value;
  Invalidate();
}

void TMarkSel::SetShowZeroAsCross(bool value) {
  FZeroAsCross = value;
  Invalidate();
}

// Highlight drawing uses the enabled colours whatever the state.
void TMarkSel::Unhighlight(int ix) {
  // Before the first paint there is no picture to restore.
  if (FImage.isNull()) return;
  QPainter p(&FImage);
  // A selected cell gets its selection colours back; otherwise outline and fill are both the
  // background, which wipes the highlight.
  const bool sel = ix == FSelected;
  DrawCell(p, ix, sel ? FColorSelFG : FColorBG, sel ? FColorSelBG : FColorBG, 3, 3);
  p.setBrush(TColorToQColor(sel ? FColorSelBG : FColorBG));
  DrawSymbol(p, ix, sel ? FColorSelFG : FColorFG);
}

void TMarkSel::Highlight(int ix) {
  // Remembered even without a picture, so that MouseMove can tell when the mark changes.
  FLastHiLite = ix;
  if (FImage.isNull()) return;
  QPainter p(&FImage);
  DrawCell(p, ix, FColorHiLite, FColorHiLite, 4, 2);
  p.setBrush(TColorToQColor(FColorHiLite));
  DrawSymbol(p, ix, FColorHiSymb);
}

void TMarkSel::MouseMove(int X, int Y) {
  if (!FEnabled) return;
  const int a = NearestMark(X, Y);
  if (a == FLastHiLite) return;
  // The highlight lives in the picture itself, so the old cell must be repainted before the mark
  // moves on.
  Unhighlight(FLastHiLite);
  Highlight(a);
  ImageChanged();
}

void TMarkSel::Clicked(int X, int Y, const TMarkClickEvent &event) {
  if (!FEnabled || (X == -1 && Y == -1)) return;
  const int a = NearestMark(X, Y);
  // Set before the event so that the handler reads the new selection; painting after it picks up
  // what the handler changed. Paint wipes the highlight, hence the Highlight call that follows it.
  FSelected = a;
  if (event) event(this, X, Y, a);
  Paint();
  Highlight(a);
  ImageChanged();
}

void TMarkSel::LeftButtonUp(int X, int Y) {
  Clicked(X, Y, OnMarkClick);
}

void TMarkSel::LeftDblClick(int X, int Y) {
  Clicked(X, Y, OnMarkDblClick);
}
