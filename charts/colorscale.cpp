// Colour mapping, layout, painting and mouse handling of the colour scale bar.
#include "charts/colorscale.h"

#include "charts/chartreplay.h"
#include "foundation/chartprims.h"
#include "foundation/colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Paints a colour scale bar into an in-memory picture and maps between values, palette colours and
// pixels. Setters and mouse handlers change a field or the inner FScale and then call Paint, which
// rebuilds the whole picture and announces it through OnImageChanged. Two value ranges run side by
// side: that of FScale, mirrored in FColSclMin and FColSclMax, places values on pixels, while
// FColorLow and FColorHigh spread the palette. FScale draws the axis along one edge of the bar, so
// its margins follow size and orientation. A zoom or pan drag needs MouseDown first, as it works
// from the anchors stored there.
int RoundInt(double x) {
  // Clamping first keeps the conversion within int; in the default rounding mode halves go to the
  // even neighbour, so 2.5 gives 2.
  return int(std::nearbyint(std::clamp(x, -2147483647.0, 2147483647.0)));
}
}  // namespace

TColorScale::TColorScale(QObject *owner)
    : TPaintedPanel(owner, 300, 75),
      FCrossHair(new TCrossHair(this)),
      FScale(new TScale(this)),
      FColorArray(new TColorArray(this)) {
  FMarginTop = 8;
  FMarginBottom = 22;
  FMarginLeft = FMarginRight = 16;
  FColorArray->OnChange = [this](QObject *) { Paint(); };
  // The low byte of a TColor is red.
  FCrossHair->SetColor(0x0000FF);
  FCrossHair->SetMode(chBoth);
  FCrossHair->SetLineType(psDot);
  FCrossHair->SetLineWid(1);
  FCrossHair->OnChange = [this](QObject *) { Paint(); };
  FScale->setObjectName(QStringLiteral("ColorScale"));
  FScale->SetIsHelperComponent(true);
  FScale->SetFrameStyle(fsNone);
  FScale->SetTransparent(true);
  FScale->SetScaleType(sctXT);
  FScale->SetRange(-10, 10);
  // Comes last because it lays out the inner scale with the margins set above and paints the first
  // picture.
  SetBounds(0, 0, 300, 75);
}

void TColorScale::Assign(const TColorScale &Source) {
  AssignPanel(Source);
  OnDataRendered = Source.OnDataRendered;
  FCaption = Source.FCaption;
  FCaptColor = Source.FCaptColor;
  FCaptPosX = Source.FCaptPosX;
  FCaptPosY = Source.FCaptPosY;
  FCaptSize = Source.FCaptSize;
  FCaptStyle = Source.FCaptStyle;
  FColSclMin = Source.FColSclMin;
  FColSclMax = Source.FColSclMax;
  // The own handler is put back after Assign, so a change of this cross-hair repaints this bar and
  // not the source's.
  const TNotifyEvent crossChange = FCrossHair->OnChange;
  FCrossHair->Assign(*Source.FCrossHair);
  FCrossHair->OnChange = crossChange;
  FExtendColors = Source.FExtendColors;
  FMouseAction = Source.FMouseAction;
  FZoomPanMode = Source.FZoomPanMode;
  FFramedColors = Source.FFramedColors;
  FColorLow = Source.FColorLow;
  FColorHigh = Source.FColorHigh;
  FColScaleOrient = Source.FColScaleOrient;
  FColorSclBkgd = Source.FColorSclBkgd;
  FColorScale = Source.FColorScale;
  OnMouseMoveInScale = Source.OnMouseMoveInScale;
  OnCrossHairMove = Source.OnCrossHairMove;
  OnZoomPan = Source.OnZoomPan;
  FScale->Assign(*Source.FScale);
  FColorArray->Assign(*Source.FColorArray);
  Paint();
}

// --- colours and values

TColor TColorScale::ValueToColor(double v) const {
  const int n = FColorArray->Size();
  // With 1000 colours over -10..10, value 0 gives 1000 * 10 / 20 = 500. Value -10 gives 0, which
  // the clamp lifts to element 1; values beyond the range take the end colours. Equal bounds would
  // divide by zero, hence n / 2.
  const double a =
      FColorHigh != FColorLow ? n * (v - FColorLow) / (FColorHigh - FColorLow) : n / 2.0;
  return FColorArray->ColorElem(RoundInt(std::clamp(a, 1.0, double(n))));
}

double TColorScale::ColorToValue(TColor cl) const {
  double distance = 0;
  const int i = FColorArray->ColorToIndex(cl, distance);
  // Index 500 of 1000 over -10..10 gives -10 + 0.5 * 20 = 0. The cast avoids an integer division,
  // which would drop the fraction.
  return FColorLow + double(i) / FColorArray->Size() * (FColorHigh - FColorLow);
}

// --- geometry and layout

void TColorScale::SetBounds(int, int, int AWidth, int AHeight) {
  // Negative sizes become 0, for which Paint returns early and keeps the last picture.
  FWidth = std::max(AWidth, 0);
  FHeight = std::max(AHeight, 0);
  LayoutScale();
  Paint();
}

void TColorScale::LayoutScale() {
  // Painting of the inner scale is held back while its margins change one by one; the earlier
  // state of the flag is restored at the end.
  const bool saved = FScale->SuppressPaint();
  FScale->SetSuppressPaint(true);
  FScale->SetBounds(0, 0, FWidth, FHeight);
  if (FColScaleOrient == csoHorizontal) {
    FScale->SetScaleType(sctXT);
    // The axis starts at the lower edge of the bar: height 75 and bottom margin 22 give 53.
    FScale->SetMarginTop(FHeight - FMarginBottom);
    FScale->SetMarginLeft(FMarginLeft);
    FScale->SetMarginRight(FMarginRight);
  } else {
    FScale->SetScaleType(sctYL);
    // The axis starts at the right edge of the bar: width 300 and right margin 16 give 284.
    FScale->SetMarginLeft(FWidth - FMarginRight);
    FScale->SetMarginTop(FMarginTop);
    FScale->SetMarginBottom(FMarginBottom);
  }
  FScale->SetSuppressPaint(saved);
}

// --- painting

void TColorScale::PaintBand(QPainter &p, int n) const {
  const int W = FWidth, H = FHeight;
  // Either pixel may lie outside the bar when the colour range reaches beyond the axis range.
  const int pLow = ValueToPixel(FColorLow), pHigh = ValueToPixel(FColorHigh);
  // Palette element for pixel q: with pLow 20, pHigh 220 and n 1000, pixel 120 gives 100 / 200 *
  // 1000 = 500. In a vertical bar both differences are negative and the quotient stays positive. A
  // band of one pixel takes the middle colour, which also avoids dividing by zero when pLow equals
  // pHigh.
  auto index = [&](int q, bool single) {
    if (single) return n / 2;
    return std::clamp(RoundInt(double(q - pLow) / (pHigh - pLow) * n), 1, n);
  };
  auto color = [&](int ix) { return TColorToQColor(FColorArray->ColorElem(ix)); };
  const int first = 1;
  if (FColScaleOrient == csoHorizontal) {
    // The ends are cut to the bar, but index still works from the uncut pLow and pHigh, so a
    // partly visible range keeps its colours in place.
    const int xLow = std::clamp(pLow, FMarginLeft, W - FMarginRight - 1);
    const int xHigh = std::clamp(pHigh, FMarginLeft, W - FMarginRight - 1);
    const int top = FMarginTop, h = H - FMarginBottom - FMarginTop;
    for (int x = xLow; x <= xHigh; ++x)
      p.fillRect(QRect(x, top, 1, h), color(index(x, xLow == xHigh)));
    if (!FExtendColors) return;
    if (FMarginLeft < xLow)
      p.fillRect(QRect(FMarginLeft, top, xLow - FMarginLeft, h), color(first));
    if (xHigh < W - FMarginRight)
      p.fillRect(QRect(xHigh + 1, top, W - FMarginRight - xHigh - 1, h), color(n));
    return;
  }
  const int yLow = std::clamp(pLow, FMarginTop, H - FMarginBottom - 1);
  const int yHigh = std::clamp(pHigh, FMarginTop, H - FMarginBottom - 1);
  const int left = FMarginLeft, w = W - FMarginRight - FMarginLeft;
  // Pixel rows count downwards, so the low value has the larger y and the loop climbs.
  if (yLow >= yHigh)
    for (int y = yLow; y >= yHigh; --y)
      p.fillRect(QRect(left, y, w, 1), color(index(y, yLow == yHigh)));
  if (!FExtendColors) return;
  if (yLow < H - FMarginBottom)
    p.fillRect(QRect(left, yLow + 1, w, H - FMarginBottom - yLow - 1), color(first));
  if (FMarginTop < yHigh) p.fillRect(QRect(left, FMarginTop, w, yHigh - FMarginTop), color(n));
}

// Draws one line across the bar in every mode but chOff. The position comes from PosX or PosY by
// orientation; a drag stores the same value in both, so the mark survives a change of orientation.
void TColorScale::PaintCrossHair(QPainter &p) const {
  const TCrossHair &ch = *FCrossHair;
  if (ch.Mode() == chOff) return;
  const int w = ch.LineWid();
  // Width 0 is Qt's cosmetic pen, one pixel wide whatever the transform.
  p.setPen(QPen(TColorToQColor(ch.Color()), w <= 1 ? 0 : w, QtPenStyle(ch.LineType())));
  // Lines leave out their end point.
  if (FColScaleOrient == csoHorizontal) {
    const int x = ValueToPixel(ch.PosX());
    // The ends are pulled in by half the line width plus one to stay clear of the bar's edge: 3
    // pixels for width 4.
    p.drawLine(x, FMarginTop + w / 2 + 1, x, FHeight - FMarginBottom - w / 2 - 1);
  } else {
    const int y = ValueToPixel(ch.PosY());
    p.drawLine(FMarginLeft + w / 2 + 1, y, FWidth - FMarginRight - w / 2 - 1, y);
  }
  p.setPen(QPen(TColorToQColor(ch.Color()), 0, Qt::SolidLine));
}

void TColorScale::Paint() {
  if (!FVisible || FSuppressPaint || FWidth <= 0 || FHeight <= 0) return;
  const int W = FWidth, H = FHeight, n = FColorArray->Size();
  QImage bmp(W, H, QImage::Format_RGB32);
  bmp.fill(TColorToQColor(FColorSclBkgd));
  QPainter p(&bmp);
  PaintBand(p, n);
  if (FFramedColors) {
    p.setPen(TColorToQColor(FColorScale));
    p.setBrush(Qt::NoBrush);
    // The frame reaches one pixel further on the side of the axis: the bottom when horizontal, the
    // right when vertical.
    if (FColScaleOrient == csoHorizontal)
      p.drawRect(BoxRect(FMarginLeft, FMarginTop, W - FMarginRight, H - FMarginBottom + 1)
                     .adjusted(0, 0, -1, -1));
    else
      p.drawRect(BoxRect(FMarginLeft, FMarginTop, W - FMarginRight + 1, H - FMarginBottom)
                     .adjusted(0, 0, -1, -1));
  }
  FScale->SetFont(FFont);
  FScale->SetColorScale(FColorScale);
  // The scale draws straight onto p for this one pass. It must be detached afterwards, because p
  // is local and would leave it with a dangling pointer.
  FScale->UseForeignCanvas(&p, 0, 0);
  FScale->ForcePaint();
  FScale->UseForeignCanvas(nullptr, 0, 0);
  if (!FCaption.isEmpty()) {
    QFont f = FFont;
    f.setPointSize(FCaptSize);
    f.setBold(FCaptStyle & fsBold);
    f.setItalic(FCaptStyle & fsItalic);
    f.setUnderline(FCaptStyle & fsUnderline);
    f.setStrikeOut(FCaptStyle & fsStrikeOut);
    p.setFont(f);
    p.setPen(TColorToQColor(FCaptColor));
    // drawText expects the baseline, so the ascent is added to make FCaptPosY the top of the text.
    p.drawText(FCaptPosX, FCaptPosY + QFontMetrics(f, &bmp).ascent(), FCaption);
  }
  // The handler draws over band, axis and caption, but under the cross-hair and the frame.
  if (OnDataRendered) OnDataRendered(this, p);
  PaintCrossHair(p);
  DrawFrame(p, FFrameStyle, 0, 0, W - 1, H - 1, FColWhiteLine, 0xC0C0C0, FColGrayLine,
            FColBlackLine, FColBlackLine);
  // The painter must let go of bmp first: a QImage still being painted on is copied in full
  // instead of shared. Listeners are told after FGrafBmp holds the finished picture.
  p.end();
  FGrafBmp = bmp;
  if (OnImageChanged) OnImageChanged();
}

void TColorScale::CopyToBitMap(QImage *Bitmap, int PosX, int PosY) const {
  if (!Bitmap) return;
  // One negative coordinate is enough to replace the bitmap; the new one needs no clearing, as the
  // picture covers it fully.
  if (PosX < 0 || PosY < 0) {
    *Bitmap = QImage(FGrafBmp.size(), QImage::Format_RGB32);
    PosX = PosY = 0;
  }
  QPainter p(Bitmap);
  p.drawImage(PosX, PosY, FGrafBmp);
}

// --- settings

template <class T>
void TColorScale::Store(T &field, const T &value) {
  // An unchanged value returns before the costly repaint.
  if (field == value) return;
  field = value;
  Paint();
}

void TColorScale::SetCaption(const QString &value) {
  Store(FCaption, value);
}
void TColorScale::SetCaptionColor(TColor value) {
  Store(FCaptColor, value);
}
void TColorScale::SetCaptionPosX(int value) {
  Store(FCaptPosX, value);
}
void TColorScale::SetCaptionPosY(int value) {
  Store(FCaptPosY, value);
}
void TColorScale::SetCaptionSize(int value) {
  Store(FCaptSize, value);
}
void TColorScale::SetCaptionStyle(TFontStyles value) {
  Store(FCaptStyle, value);
}
void TColorScale::SetColorSclBkgd(TColor value) {
  Store(FColorSclBkgd, value);
}
void TColorScale::SetColorOfScale(TColor value) {
  Store(FColorScale, value);
}
void TColorScale::SetExtendColors(bool value) {
  Store(FExtendColors, value);
}
void TColorScale::SetFramedColorScale(bool value) {
  Store(FFramedColors, value);
}

void TColorScale::SetCrossHair(const TCrossHair &value) {
  const TNotifyEvent change = FCrossHair->OnChange;
  FCrossHair->Assign(value);
  FCrossHair->OnChange = change;
  Paint();
}

// Reads the bounds back from the inner scale, so the mirrored fields hold what it actually took.
void TColorScale::TakeScaleRange() {
  FColSclMin = FScale->RangeLow();
  FColSclMax = FScale->RangeHigh();
}

// Moves the axis alone; the palette keeps its own range.
void TColorScale::SetScaleRangeLow(double value) {
  FScale->SetRangeLow(value);
  TakeScaleRange();
  Paint();
}

void TColorScale::SetScaleRangeHigh(double value) {
  FScale->SetRangeHigh(value);
  TakeScaleRange();
  Paint();
}

void TColorScale::SetScaleRange(double lowval, double highval) {
  if (lowval == highval) {
    lowval -= 1;
    highval += 1;
  }
  FScale->SetRange(lowval, highval);
  TakeScaleRange();
  // Unlike the two setters above, this one also spreads the palette over the new bounds.
  FColorLow = lowval;
  FColorHigh = highval;
  Paint();
}

void TColorScale::SetColorLow(double value) {
  FColorLow = value;
  // The other bound is pulled along to keep low <= high: setting 15 on 0..10 gives 15..15.
  if (FColorLow > FColorHigh) FColorHigh = value;
  Paint();
}

void TColorScale::SetColorHigh(double value) {
  FColorHigh = value;
  if (FColorHigh < FColorLow) FColorLow = value;
  Paint();
}

void TColorScale::SetMarginTop(int value) {
  if (value == FMarginTop) return;
  // Leaves the bar at least one row: height 75 and bottom margin 22 allow a top margin of 52 at
  // most.
  FMarginTop = std::min(value, FHeight - FMarginBottom - 1);
  // In a horizontal bar the scale's top margin depends on the bottom margin instead, see
  // LayoutScale.
  if (FColScaleOrient == csoVertical) FScale->SetMarginTop(FMarginTop);
  Paint();
}

void TColorScale::SetMarginBottom(int value) {
  if (value == FMarginBottom) return;
  FMarginBottom = std::min(value, FHeight - FMarginTop - 1);
  // Under a horizontal bar the axis hangs on the lower edge, so this margin moves the scale's top.
  if (FColScaleOrient == csoVertical)
    FScale->SetMarginBottom(FMarginBottom);
  else
    FScale->SetMarginTop(FHeight - FMarginBottom);
  Paint();
}

void TColorScale::SetMarginLeft(int value) {
  if (value == FMarginLeft) return;
  FMarginLeft = std::min(value, FWidth - FMarginRight - 1);
  if (FColScaleOrient == csoHorizontal) FScale->SetMarginLeft(FMarginLeft);
  Paint();
}

void TColorScale::SetMarginRight(int value) {
  if (value == FMarginRight) return;
  FMarginRight = std::min(value, FWidth - FMarginLeft - 1);
  // Beside a vertical bar the axis stands on the right edge, so this margin moves the scale's
  // left.
  if (FColScaleOrient == csoVertical)
    FScale->SetMarginLeft(FWidth - FMarginRight);
  else
    FScale->SetMarginRight(FMarginRight);
  Paint();
}

void TColorScale::SetMinTicks(int value) {
  if (value == FScale->MinTicks()) return;
  FScale->SetMinTicks(std::clamp(value, 2, 10));
  Paint();
}

void TColorScale::SetOrientation(TColScaleOrientation value) {
  if (value == FColScaleOrient) return;
  FColScaleOrient = value;
  // Has to precede Paint, since the axis type and margins depend on the orientation.
  LayoutScale();
  Paint();
}

// --- mouse

double TColorScale::ValueAt(int X, int Y) const {
  return FScale->ConvertPixelToScale(FColScaleOrient == csoHorizontal ? X : Y);
}

void TColorScale::MouseDown(bool LeftButton, int X, int Y) {
  if (!LeftButton || FMouseAction != maZoomPanColors) return;
  FMouseAnchorX = X;
  FMouseAnchorY = Y;
  // The range at the press is kept so that each move offsets the same starting bounds and rounding
  // does not add up.
  FAnchorSclLow = FScale->RangeLow();
  FAnchorSclHigh = FScale->RangeHigh();
  const bool horiz = FColScaleOrient == csoHorizontal;
  const int span =
      horiz ? FWidth - FMarginLeft - FMarginRight : FHeight - FMarginTop - FMarginBottom;
  // Splits the bar into three zones. A span of 268 pixels gives 113 and 155: positions from 113 to
  // 155 pan, those outside zoom.
  const int b1 = RoundInt(0.42 * span), b2 = RoundInt(0.58 * span);
  const int pos = horiz ? X - FMarginLeft : Y - FMarginTop;
  // Vertically, a small position is near the high value, so the two zoom modes swap places.
  const TZoomPanMode before = horiz ? zpmColZoomLeft : zpmColZoomRight;
  const TZoomPanMode after = horiz ? zpmColZoomRight : zpmColZoomLeft;
  FZoomPanMode = pos < b1 ? before : pos > b2 ? after : zpmPan;
}

void TColorScale::MouseMove(bool LeftButtonDown, TShiftState Shift, int X, int Y) {
  if (FMouseAction == maDragCrossH) {
    if (LeftButtonDown && FCrossHair->Mode() != chOff) {
      // The first move with the button down just arms the drag; the cross-hair follows from the
      // second one on.
      if (FLeftButWasDown) {
        // The bounds are sorted because std::clamp needs low <= high and the axis may run
        // backwards.
        const double lo = std::min(FScale->RangeLow(), FScale->RangeHigh());
        const double hi = std::max(FScale->RangeLow(), FScale->RangeHigh());
        const double v = std::clamp(ValueAt(X, Y), lo, hi);
        FCrossHair->SetPos(v, v);
        Paint();
        if (OnCrossHairMove) OnCrossHairMove(this);
      }
      FLeftButWasDown = true;
    } else {
      FLeftButWasDown = false;
    }
  } else if (FMouseAction == maZoomPanColors && LeftButtonDown) {
    const bool horiz = FColScaleOrient == csoHorizontal;
    const double span =
        horiz ? FWidth - FMarginLeft - FMarginRight : FHeight - FMarginTop - FMarginBottom;
    const double width = FScale->RangeHigh() - FScale->RangeLow();
    // Turns pixels into values: 134 of 268 pixels to the right over a width of 20 give d = 10, and
    // panning takes -10..10 to -20..0. The vertical sign is flipped because Y grows downwards.
    const double d =
        horiz ? (X - FMouseAnchorX) * width / span : -(Y - FMouseAnchorY) * width / span;
    // Zooming holds one bound at its anchor and moves the other; panning shifts both.
    const double lo = FZoomPanMode == zpmColZoomRight ? FAnchorSclLow : FAnchorSclLow - d;
    const double hi = FZoomPanMode == zpmColZoomLeft ? FAnchorSclHigh : FAnchorSclHigh - d;
    FScale->SetRange(lo, hi);
    TakeScaleRange();
    // The palette follows the dragged axis, so both ranges agree afterwards.
    FColorLow = FColSclMin;
    FColorHigh = FColSclMax;
    Paint();
  }
  // Reported for moves without a button too, and after any drag above, so the value fits the new
  // range.
  if (OnMouseMoveInScale) {
    const bool inScale = FMarginLeft <= X && X <= FWidth - FMarginRight && FMarginTop <= Y &&
                         Y <= FHeight - FMarginBottom;
    OnMouseMoveInScale(this, inScale, Shift, ValueAt(X, Y));
  }
}

// OnZoomPan comes once on release rather than during the drag, and also after a plain click.
void TColorScale::MouseUp(bool LeftButton, int, int) {
  if (LeftButton && FMouseAction == maZoomPanColors && OnZoomPan) OnZoomPan(this);
}
