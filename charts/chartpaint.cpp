// The chart's painting pipeline on any painter: the frame with shadow, caption and scales, the
// plot background, the items, mouse trace and crosshairs.
#include "charts/chartreplay.h"
#include "charts/deridicore.h"
#include "foundation/chartprims.h"
#include "foundation/colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Paints the chart in layers on whatever painter it is given. RenderChart draws the frame in
// window coordinates, moves the origin to the plot corner for RenderPlotOnly, which clips and
// draws background and items, and puts the crosshairs on top. Margins, shadow width and the active
// layer's mapping are shared by these steps, so the frame, which may change the margins, has to
// come first. Drawing helpers take offsets because they serve both window and plot coordinates.
QColor Q(TColor c) {
  return TColorToQColor(c);
}
}  // namespace

void TDEridiCore::DrawShadow(QPainter &Canvas) {
  const int W = Width(), H = Height(), s = ShadowWidth();
  if (s < 1) return;
  // The shadow strips along the right and bottom edges leave a corner square at the top right and
  // one at the bottom left, which are filled with their own background first.
  Canvas.fillRect(QRect(W - s, 0, s, s), Q(ShadowBakColor()));
  Canvas.fillRect(QRect(0, H - s, s, s), Q(ShadowBakColor()));
  const bool flying = ShadowStyle() == ssFlying;
  // This shifts the near end of both strips. With s = 5 a flying shadow starts at column 4, so the
  // bottom strip is cut off straight, while otherwise it starts at column 0 and slants to column 4
  // at the lower edge.
  const int o = flying ? s - 1 : 0;
  Canvas.setBrush(Q(ShadowColor()));
  Canvas.setPen(QPen(flying ? Q(ShadowColor()) : QColor(Qt::black), 0));
  const QPoint bottom[] = {{o, H - s}, {s - 1, H - 1}, {W - 1, H - 1}, {W - s, H - s}};
  const QPoint right[] = {{W - s, H - s}, {W - 1, H - 1}, {W - 1, s - 1}, {W - s, o}};
  Canvas.drawPolygon(bottom, 4);
  Canvas.drawPolygon(right, 4);
  Canvas.setPen(QPen(Qt::black, 0));
  const QPoint outline[] = {{0, 0}, {W - s, 0}, {W - s, H - s}, {0, H - s}, {0, 0}};
  Canvas.drawPolyline(outline, 5);
}

namespace {

// Blank pixels between the chart caption and a scale caption beside it.
constexpr int TitleGap = 8;

// Metrics of Font as the chart's texts are drawn on Canvas: screen sizes kept on devices of other
// resolutions.
QFontMetrics CanvasMetrics(QPainter &Canvas, const QFont &Font) {
  const QFont old = Canvas.font();
  Canvas.setFont(Font);
  SetCanvasFontSize(Canvas, Font.pointSize());
  // The metrics come from the canvas font after its size was adapted, not from Font itself, so
  // that measured widths agree with the text DrawCaption draws the same way.
  const QFontMetrics fm(Canvas.font(), Canvas.device());
  Canvas.setFont(old);
  return fm;
}

// Caption shortened with "..." until it fits Room pixels; empty when not even that fits.
QString FitCaption(const QString &Caption, const QFontMetrics &fm, int Room) {
  QString cap = TrimCaption(Caption, fm, Room);
  if (cap == Caption) return cap;
  // TrimCaption's result may still be too wide, so one more character is dropped per round: a
  // nine-character "Temper..." gives keep = 6 and next becomes "Tempe...". The last attempt is
  // "..." alone.
  for (qsizetype keep = cap.size() - 3; fm.horizontalAdvance(cap) > Room && keep > 0;)
    cap = Caption.left(--keep) + QStringLiteral("...");
  return fm.horizontalAdvance(cap) <= Room ? cap : QString();
}

}  // namespace

// Titles is const and reads the scales as they stand, so their properties are applied first;
// during painting PaintFrameAndScales does the same before DrawCaption.
TChartTitles TDEridiCore::TitleLayout(QPainter &Canvas) {
  ApplyAllScaleProps();
  return Titles(Canvas);
}

// Works out where the scale captions and the chart caption go without drawing. Caption and
// CaptionRect stay empty when there is no chart caption or no room for one, but ScaleCaptions is
// filled either way.
TChartTitles TDEridiCore::Titles(QPainter &Canvas) const {
  TChartTitles t;
  for (int L = 1; L <= NrOfLayers; ++L)
    for (const TScale *s : {&ScaleX(L), &ScaleY(L)})
      if (s->Visible() && !s->Caption().isEmpty())
        t.ScaleCaptions.push_back(s->CaptionRect(CanvasMetrics(Canvas, s->Font())));
  if (Caption().isEmpty()) return t;
  const int W = Width(), H = Height(), s = ShadowWidth();
  const int L = MarginLeft(), R = MarginRight(), T = MarginTop(), B = MarginBottom();
  const QFontMetrics fm = CanvasMetrics(Canvas, ChartFont());
  // A trim of 0 sets no limit; otherwise it is a percentage of the plot width, so 50 with a plot
  // of 300 pixels allows 150.
  const int trimRoom = CaptionTrim() == 0
                           ? std::numeric_limits<int>::max()
                           : int(std::nearbyint((W - s - L - R) * 0.01 * CaptionTrim()));
  // The configured position is an offset from the anchor chosen below; in the default cases it
  // counts from the control's left or top edge.
  int x = CaptionPosX(), y = CaptionPosY();
  switch (CaptionAnchorHoriz()) {
    case cahChartLeft:
      x += L;
      break;
    case cahChartCenter:
      x += L + (W - L - R - s) / 2;
      break;
    case cahChartRight:
      x += W - R - s;
      break;
    case cahControlRight:
      x += W;
      break;
    default:
      break;
  }
  switch (CaptionAnchorVert()) {
    case cavChartTop:
      y += T;
      break;
    case cavChartCenter:
      y += T + (H - T - B - s) / 2;
      break;
    case cavChartBottom:
      y += H - B;
      break;
    case cavControlBottom:
      y += H;
      break;
    default:
      break;
  }
  // The free stretch of the caption's line around its anchor: inside the chart, clear of the
  // scale captions on that line.
  int lo = 0, hi = W - 1;
  const int top = y, bottom = y + fm.height() - 1;
  for (const QRect &r : t.ScaleCaptions) {
    // A scale caption that shares no pixel row with the chart caption cannot collide with it and
    // takes no room away.
    if (r.bottom() < top || r.top() > bottom) continue;
    // The side is decided by the scale caption's centre. One on the left ending at column 99 gives
    // lo = 108, which keeps columns 100 to 107 blank.
    if (r.center().x() <= x)
      lo = std::max(lo, r.right() + 1 + TitleGap);
    else
      hi = std::min(hi, r.left() - 1 - TitleGap);
  }
  // The caption keeps its anchor where the stretch allows and is trimmed to the room beside it.
  const int anchor = std::clamp(x, lo, hi + 1);
  // Both lo and hi are usable columns, hence the + 1. A centred caption can only grow evenly, so
  // its room is twice the shorter side: with lo = 0, hi = 399 and anchor = 150 it gets 300 pixels.
  const int room = CaptionAlignment() == taRightJustify ? anchor - lo
                   : CaptionAlignment() == taCenter     ? 2 * std::min(anchor - lo, hi + 1 - anchor)
                                                        : hi + 1 - anchor;
  const QString cap = FitCaption(Caption(), fm, std::min(trimRoom, room));
  if (cap.isEmpty()) return t;
  const int w = fm.horizontalAdvance(cap);
  x = anchor;
  if (CaptionAlignment() == taRightJustify) x -= w;
  if (CaptionAlignment() == taCenter) x -= w / 2;
  t.Caption = cap;
  t.CaptionRect = QRect(x, y, w, fm.height());
  return t;
}

void TDEridiCore::DrawCaption(QPainter &Canvas) {
  const TChartTitles t = Titles(Canvas);
  if (t.Caption.isEmpty()) return;
  Canvas.setPen(Q(ChartFrameColor()));
  Canvas.setBrush(Qt::NoBrush);
  QFont f = ChartFont();
  Canvas.setFont(f);
  SetCanvasFontSize(Canvas, f.pointSize());
  // drawText takes the baseline, while the rectangle starts at the top of the text, so the ascent
  // is added.
  Canvas.drawText(t.CaptionRect.x(), t.CaptionRect.y() + Canvas.fontMetrics().ascent(), t.Caption);
}

void TDEridiCore::RendedEridiFrame(QPainter &Canvas) {
  PaintFrameAndScales(Canvas);
  // Labels wider than their margin move the plot area over: the frame is drawn again around it.
  if (FitRimsToLabels()) PaintFrameAndScales(Canvas);
  // The event fires once per rendering, after the last frame pass, so that a handler's drawing is
  // not wiped by the second one.
  if (OnScalesRendered) OnScalesRendered(EventSender(), Canvas, 0, 0);
}

void TDEridiCore::PaintFrameAndScales(QPainter &Canvas) {
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  // The fill covers the whole control, which lets a second pass replace the first completely.
  Canvas.fillRect(QRect(0, 0, Width(), Height()), Q(WindColor()));
  DrawShadow(Canvas);
  CalcTransformParams();
  ApplyAllScaleProps();
  // The caption layout reads the scale captions' rectangles, so this has to follow
  // ApplyAllScaleProps.
  DrawCaption(Canvas);
  for (bool xAxis : {true, false})
    for (int L = 1; L <= NrOfLayers; ++L) {
      TScale &s = xAxis ? ScaleX(L) : ScaleY(L);
      if (!s.Visible()) continue;
      s.UseForeignCanvas(&Canvas, 0, 0);
      s.ForcePaint();
      // The painter belongs to the caller, so the scale must let go of it before this function
      // returns.
      s.UseForeignCanvas(nullptr, 0, 0);
    }
}

// The image is read when its name changes; a name that cannot be read is dropped.
void TDEridiCore::DrawBackgroundImage(QPainter &Canvas, int Wd, int Hd) {
  switch (BackGroundImg().FillMode()) {
    case bfSimple:
      Canvas.drawRect(QRect(0, 0, Wd, Hd));
      Canvas.drawImage(0, 0, FBkgImage);
      break;
    case bfStretch:
      Canvas.drawImage(QRect(0, 0, Wd, Hd), FBkgImage);
      break;
    default:
      // The count is rounded up so the tiles reach the far edge: Hd = 100 with an image 30 high
      // gives 99 / 30 + 1 = 4 rows, and Hd = 90 gives exactly 3.
      for (int r = 0; r < (Hd - 1) / FBkgImage.height() + 1; ++r)
        for (int c = 0; c < (Wd - 1) / FBkgImage.width() + 1; ++c)
          Canvas.drawImage(c * FBkgImage.width(), r * FBkgImage.height(), FBkgImage);
      break;
  }
}

void TDEridiCore::DrawDataBackground(QPainter &Canvas, int L, int T, int Wd, int Hd) {
  Canvas.setPen(QPen(Q(ChartFrameColor()), 0));
  Canvas.setBrush(Q(ChartColor()));
  const QRect all = BoxRect(L, T, L + Wd, T + Hd);
  const QString name = BackGroundImg().Name();
  if (!name.isEmpty()) {
    if (name != FBkgImageName) {
      FBkgImage = QImage(name);
      FBkgImageName = name;
    }
    // An unreadable image falls back to the plain background for this paint. The remembered name
    // is cleared too, so setting the same name again triggers a new read.
    if (FBkgImage.isNull()) {
      Canvas.drawRect(all);
      FBkgImageName.clear();
      BackGroundImg().SetName(QString());
      return;
    }
    DrawBackgroundImage(Canvas, Wd, Hd);
    return;
  }
  Canvas.drawRect(all);
  const TBakGndImg &b = BackGroundImg();
  if (b.AreaMode() == bamNone) return;
  int x1, y1, x2, y2;
  // The area's corners are given in the active layer's data units. After clamping, the margin is
  // taken off and the target's origin added: x1 = 120 with a left margin of 50 and L = 0 gives ax1
  // = 70.
  R2M(ActiveLayer(), b.AreaLeft(), b.AreaTop(), x1, y1);
  R2M(ActiveLayer(), b.AreaRight(), b.AreaBottom(), x2, y2);
  ClampScreenCoords(x1, y1);
  ClampScreenCoords(x2, y2);
  const int ax1 = L + x1 - MarginLeft(), ax2 = L + x2 - MarginLeft();
  const int ay1 = T + y1 - MarginTop(), ay2 = T + y2 - MarginTop();
  const int R = L + Wd, B = T + Hd;
  Canvas.setPen(QPen(Q(b.AreaColor()), 0));
  Canvas.setBrush(Q(b.AreaColor()));
  auto rect = [&](int l, int t, int r, int bo) { Canvas.drawRect(BoxRect(l, t, r, bo)); };
  switch (b.AreaMode()) {
    case bamLeft:
      rect(L, T, ax1, B);
      break;
    case bamRight:
      rect(ax2, T, R, B);
      break;
    case bamTop:
      rect(L, T, R, ay1);
      break;
    case bamBottom:
      rect(L, ay2, R, B);
      break;
    case bamVStripe:
      rect(ax1, T, ax2, B);
      break;
    case bamHStripe:
      rect(L, ay1, R, ay2);
      break;
    case bamRect:
      rect(ax1, ay1, ax2, ay2);
      break;
    // The outside of the rectangle is painted as four bands that overlap in the corners.
    case bamRectInv:
      rect(L, T, R, ay1);
      rect(L, ay2, R, B);
      rect(L, T, ax1, B);
      rect(ax2, T, R, B);
      break;
    case bamVStripeInv:
      rect(L, T, ax1, B);
      rect(ax2, T, R, B);
      break;
    case bamHStripeInv:
      rect(L, T, R, ay1);
      rect(L, ay2, R, B);
      break;
    default:
      break;
  }
}

void TDEridiCore::RenderData(QPainter &Canvas, int OffsetX, int OffsetY, bool BlackWhite,
                             int KeepGrid) {
  ReplayDisplayList(*this, Canvas, OffsetX, OffsetY, BlackWhite, KeepGrid);
}

void TDEridiCore::RenderDataToBitmap(QImage &Bitmap, int OffsetX, int OffsetY, bool BlackWhite,
                                     int KeepGrid) {
  // A painter cannot be started on a null image.
  if (Bitmap.isNull()) return;
  QPainter p(&Bitmap);
  RenderData(p, OffsetX, OffsetY, BlackWhite, KeepGrid);
}

// Draws the trace from one-based points; fewer than two make no segment. The offsets are added to
// plot coordinates, so a caller drawing in window coordinates passes the margins, as
// DrawMouseOverlays does.
void TDEridiCore::DrawMouseTrace(int dx, int dy, QPainter &Canvas) {
  if (NumMTracePoints() < 2) return;
  Canvas.save();
  for (int k = 2; k <= NumMTracePoints(); ++k) {
    const TColoredPoint a = GetMTracePoint(k - 1), b = GetMTracePoint(k);
    // Bit 0 on a point lifts the pen after it: with the bit set on point 2 of 3, the segment 1 to
    // 2 is drawn and 2 to 3 is not. Colour and XOR mode come from the segment's end point.
    if (a.Flag & 1) continue;
    Canvas.setPen(QPen(Q(b.Color), 0));
    Canvas.setCompositionMode((b.Flag & 2) ? QPainter::RasterOp_SourceXorDestination
                                           : QPainter::CompositionMode_SourceOver);
    int x1, y1, x2, y2;
    R2M(ActiveLayer(), a.X, a.Y, x1, y1);
    R2M(ActiveLayer(), b.X, b.Y, x2, y2);
    Canvas.drawLine(x1 - MarginLeft() + dx, y1 - MarginTop() + dy, x2 - MarginLeft() + dx,
                    y2 - MarginTop() + dy);
  }
  Canvas.restore();
}

// Here the offsets are subtracted from window coordinates, the reverse of DrawMouseTrace: a
// painter whose origin is the plot corner needs the margins, and one in window coordinates needs
// 0.
void TDEridiCore::DrawCrossHairs(int dx, int dy, QPainter &Canvas) {
  bool any = false;
  for (int n = 1; n <= NrOfCrossHairs; ++n) any = any || CrossHair(n).Mode() != chOff;
  if (!any) return;
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  const int X0 = MarginLeft(), X1 = Width() - MarginRight() - ShadowWidth();
  const int Y0 = MarginTop(), Y1 = Height() - MarginBottom() - ShadowWidth();
  // Counting down leaves crosshair 1 on top where several overlap.
  for (int n = NrOfCrossHairs; n >= 1; --n) {
    const TCrossHair &ch = CrossHair(n);
    if (ch.Mode() == chOff) continue;
    int x, y;
    R2M(ch.Layer(), ch.PosX(), ch.PosY(), x, y);
    // Width 0 is Qt's cosmetic pen, which stays one pixel wide however the painter is scaled.
    const QPen pen(Q(ch.Color()), ch.LineWid() <= 1 ? 0 : ch.LineWid(), QtPenStyle(ch.LineType()));
    Canvas.setPen(pen);
    Canvas.setBrush(Q(ChartColor()));
    // Half the line width is kept clear of the frame. For a width of 5 with X0 = 50 and X1 = 375,
    // h is 2, so a vertical line shows only for x from 53 to 372.
    const int h = ch.LineWid() / 2;
    const bool inX = X0 + h < x && x < X1 - h, inY = Y0 + h < y && y < Y1 - h;
    const int cx = x - dx, cy = y - dy;
    const TCrossHMode m = ch.Mode();
    if ((m == chHoriz || m == chBoth) && inY) Canvas.drawLine(X0 + h + 1 - dx, cy, X1 - h - dx, cy);
    if ((m == chVert || m == chBoth) && inX) Canvas.drawLine(cx, Y0 + h + 1 - dy, cx, Y1 - h - dy);
    if (m == chCrossBox && inX && inY) {
      Canvas.drawLine(cx - 13, cy, cx + 14, cy);
      Canvas.drawLine(cx, cy - 13, cx, cy + 14);
      Canvas.setBrush(Qt::NoBrush);
      // The white square around a black one keeps the centre visible on both dark and light
      // backgrounds. A one-pixel outline reaches one pixel past the given size, so 6 spans cx - 3
      // to cx + 3.
      Canvas.setPen(QPen(Qt::white, 0));
      Canvas.drawRect(QRect(cx - 3, cy - 3, 6, 6));
      Canvas.setPen(QPen(Qt::black, 0));
      Canvas.drawRect(QRect(cx - 2, cy - 2, 4, 4));
    }
    if (m == chBox && inX && inY) {
      Canvas.setBrush(Qt::NoBrush);
      Canvas.drawRect(QRect(cx - 4, cy - 4, 8, 8));
    }
  }
  Canvas.restore();
}

// Expects the painter's origin at the plot's top left corner. Margins larger than the control give
// a size of 0 instead of a negative one, and the clip is intersected so that a clip set by the
// caller still holds.
void TDEridiCore::RenderPlotOnly(QPainter &Canvas, bool BlackWhite, bool IncludeCrossHairs) {
  const int w = std::max(Width() - MarginLeft() - MarginRight() - ShadowWidth() + 1, 0);
  const int h = std::max(Height() - MarginTop() - MarginBottom() - ShadowWidth() + 1, 0);
  Canvas.save();
  Canvas.setClipRect(QRect(0, 0, w, h), Qt::IntersectClip);
  DrawDataBackground(Canvas, 0, 0, w, h);
  RenderData(Canvas, 0, 0, BlackWhite, 0);
  if (IncludeCrossHairs) DrawCrossHairs(MarginLeft(), MarginTop(), Canvas);
  Canvas.restore();
}

void TDEridiCore::RenderChart(QPainter &Canvas, bool BlackWhite, bool IncludeCrossHairs) {
  Canvas.save();
  RendedEridiFrame(Canvas);
  // The margins are read only now because drawing the frame can move the plot area.
  Canvas.translate(MarginLeft(), MarginTop());
  RenderPlotOnly(Canvas, BlackWhite, false);
  Canvas.restore();
  // The translation has been undone by restore, so the crosshairs are drawn in window coordinates
  // with zero offsets.
  if (IncludeCrossHairs) DrawCrossHairs(0, 0, Canvas);
}

// The scales report to the chart, which passes their events on as its own.
void TDEridiCore::WireScaleEvents() {
  for (int L = 1; L <= NrOfLayers; ++L)
    for (TScale *s : {&ScaleX(L), &ScaleY(L)}) {
      // The chart's handler is looked up when the event fires, so it may be set or replaced after
      // wiring. The lambda holds this, so the core must stay at its address while the scales can
      // still call it.
      s->OnScaleTickDrawn = [this](QObject *, QPainter &cv, TScaleType st, double pos, int cx,
                                   int cy) {
        if (OnScaleTickDrawn) OnScaleTickDrawn(EventSender(), cv, st, pos, cx, cy);
      };
      s->OnBeforeTickLabel = [this](QObject *, TScaleType st, double pos, QString &label) {
        if (OnBeforeTickLabel) OnBeforeTickLabel(EventSender(), st, pos, label);
      };
    }
}

void TDEridiCore::FilterItemText(QString &Text, int Index, bool IsAnnotation) {
  if (OnBeforeRenderText) OnBeforeRenderText(EventSender(), Text, Index, IsAnnotation);
}
