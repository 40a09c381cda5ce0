// Replay of a chart's display list: every item kind, the grid, duplicate-mark suppression,
// text items and text labels, with a drawing-state cache and a polyline buffer.
#include "charts/chartreplay.h"

#include "charts/deridicore.h"
#include "charts/markstamps.h"
#include "foundation/chartprims.h"
#include "foundation/colors.h"

#include <QPainter>
#include <QPolygon>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>
#include <vector>

// Values without a case become solid lines. TReplay relies on this: its cached style starts at -1,
// and SetWidth may build a pen before any style was chosen.
Qt::PenStyle QtPenStyle(TPenStyle Style) {
  switch (Style) {
    case psDash:
      return Qt::DashLine;
    case psDot:
      return Qt::DotLine;
    case psDashDot:
      return Qt::DashDotLine;
    case psDashDotDot:
      return Qt::DashDotDotLine;
    case psClear:
      return Qt::NoPen;
    default:
      return Qt::SolidLine;
  }
}

int MeasureText(const QString &Text, QPainter &Canvas, int &MaxWidth, int &TotalHeight,
                int &LineHeight) {
  // Returns the number of lines, which is 1 for an empty text because split then yields one empty
  // string. With a font height of 14 LineHeight is 15, and three lines give a TotalHeight of 45.
  // The font must be set on Canvas beforehand.
  const QFontMetrics fm = Canvas.fontMetrics();
  const QStringList lines = Text.split(QChar(10));
  MaxWidth = 0;
  for (const QString &l : lines) MaxWidth = std::max(MaxWidth, fm.horizontalAdvance(l));
  if (MaxWidth == 0) MaxWidth = fm.horizontalAdvance(Text);
  LineHeight = fm.height() + 1;
  TotalHeight = int(lines.size()) * LineHeight;
  return int(lines.size());
}

namespace {

// Number of buffered points at which a polyline is drawn and continued in a new buffer.
constexpr int PolyMax = 200;
constexpr TColor BWGrey = 0xC0C0C0;

int Lim(double v) {
  // Clamping comes before the conversion, since a double beyond the range of int has no defined
  // result.
  return int(std::nearbyint(std::clamp(v, -30000.0, 30000.0)));
}

}  // namespace

QString TrimCaption(const QString &Caption, const QFontMetrics &fm, int room) {
  const int w = fm.horizontalAdvance(Caption);
  // The w == 0 test also keeps the division below from dividing by zero when room is negative.
  if (room >= w || w == 0) return Caption;
  // Estimates the length from the average character width: 20 characters, 100 pixels wide, with
  // room for 50 give n = 10, so 8 characters and the dots remain. The result is not measured
  // again. With very little room just the dots are left.
  const int n = int(std::nearbyint(double(room) / w * Caption.size()));
  return Caption.left(std::max(n - 2, 0)) + QStringLiteral("...");
}

// A stroked QRect covers one pixel more than its size.
QRect BoxRect(int l, int t, int r, int b) {
  // The right and bottom edges are exclusive: 0 to 10 gives a size of 9, whose thin outline covers
  // pixels 0 to 9. Callers that want the far corner included add 1. The corners may come in either
  // order.
  return QRect(std::min(l, r), std::min(t, b), std::abs(r - l) - 1, std::abs(b - t) - 1);
}

namespace {

// Grid positions along one axis of the active layer, at most 1000.
std::vector<double> GridPositions(TDEridiCore &C, bool xAxis, double step) {
  // The step selects the spacing: 0 follows the axis ticks, and a positive value gives its
  // multiples. On a logarithmic axis -1 gives decades, -2 the 1-2-5 series and -3 the whole
  // multiples within a decade. Positions stop before hi, so the upper edge gets no line.
  const TScaleProps &p = xAxis ? static_cast<const TScaleProps &>(*C.ScalePropsX(C.ActiveLayer()))
                               : static_cast<const TScaleProps &>(*C.ScalePropsY(C.ActiveLayer()));
  const int nt = xAxis ? C.TickNumX() : C.TickNumY();
  auto tick = [&](int i) { return xAxis ? C.GetTickPosX(i) : C.GetTickPosY(i); };
  const double lo = std::min(p.RangeLow(), p.RangeHigh()),
               hi = std::max(p.RangeLow(), p.RangeHigh());
  const bool log = p.Logarithmic();
  // Splits v into a power of ten and a rounded leading digit: 300 gives g = 2 and returns 3. The
  // snap to a whole logarithm is for values such as 1000, where a result just below 3 would give g
  // = 2 and the digit 10.
  auto decade = [](double v, double &g) {
    double l = std::log10(v);
    if (std::abs(l - std::nearbyint(l)) < 1e-14) l = std::nearbyint(l);
    g = std::floor(l);
    return std::nearbyint(std::pow(10, l - g));
  };
  double x;
  if (step == 0) {
    x = nt > 0 ? tick(1) : lo;
  } else if (step > 0 || !log) {
    // First multiple at or above lo: for lo = 3 and step = 2 it is 4, followed by 6 and 8.
    x = std::ceil(lo / step) * step;
  } else if (step == -1) {
    x = std::pow(10, std::ceil(std::log10(lo)));
  } else {
    double g;
    const double v = decade(lo, g);
    if (step == -2)
      x = std::pow(10, g) * (v <= 2 ? 2 : v <= 5 ? 5 : 10);
    else if (step == -3)
      x = std::pow(10, g) * v;
    else
      x = lo;
  }
  std::vector<double> out;
  // Starts at 2 because tick 1 was the starting value. When the ticks run out, x becomes hi and
  // ends the loop. As an example, step -2 over 30..1000 gives 50, 100, 200 and 500.
  for (int i = 2; x < hi && out.size() < 1000; ++i) {
    out.push_back(x);
    const double prev = x;
    if (step == 0) {
      x = i <= nt ? tick(i) : hi;
    } else if (!log || step > 0) {
      x += std::abs(step);
    } else if (step == -1) {
      x *= 10;
    } else {
      double g;
      const double t = decade(x, g);
      if (step == -2)
        x = std::pow(10, g) * (t == 1 ? 2 : t == 2 ? 5 : 10);
      else
        x = std::pow(10, g) * (t + 1);
    }
    // Written as a negation so that a NaN ends the loop as well.
    if (!(x > prev)) break;  // a spacing too small to advance
  }
  return out;
}

// One replay of the chart onto one painter. Run calls Pass for a list and Pass calls DrawItem for
// an item. Pen, brush and width are cached, and polyline points and equal marks are held back for
// drawing in bulk. Held-back output must be flushed before other drawing or a change of pen, or it
// would appear in the wrong order or look. The chart and painter are held by reference and must
// outlive the object.
class TReplay {
 public:
  TReplay(TDEridiCore &chart, QPainter &cv, int ox, int oy, bool bw)
      : C(chart), P(cv), OX(ox), OY(oy), BW(bw) {}

  void Run(int KeepGrid);

 private:
  // Drawing-state cache: canvas properties change only when the wanted value differs.
  void SetPen(TColor col, int style) {
    // Code that sets the painter's pen directly must invalidate FPenCol afterwards, as DrawText
    // does. Otherwise a later request for the cached pen returns here and the wrong pen stays in
    // use.
    if (col == FPenCol && style == FPenStyle) return;
    FPenCol = col;
    FPenStyle = style;
    ApplyPen();
  }
  void SetWidth(int w) {
    if (w == FWidth) return;
    FWidth = w;
    ApplyPen();
  }
  void ApplyPen() {
    // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
    QPen pen(TColorToQColor(FPenCol), FWidth <= 1 ? 0 : FWidth, QtPenStyle(TPenStyle(FPenStyle)));
    P.setPen(pen);
  }
  void SetBrush(TColor col, bool clear) {
    if (col == FBrushCol && clear == FBrushClear) return;
    FBrushCol = col;
    FBrushClear = clear;
    if (clear)
      P.setBrush(Qt::NoBrush);
    else
      P.setBrush(TColorToQColor(col));
  }
  void AddPolylinePoint(QPoint p) {
    // An empty buffer starts from the current position, so the first point added already makes a
    // segment.
    if (FPoly.empty()) FPoly.push_back(FLastMoveTo);
    FPoly.push_back(p);
    // At 200 points the buffer is drawn, and its last point also opens the next buffer, so the
    // line continues without a gap.
    if (int(FPoly.size()) >= PolyMax) {
      FlushPolyline();
      FPoly.push_back(p);
    }
  }
  void FlushPolyline() {
    // A single point may be left over from such a split and needs no drawing. The last point still
    // becomes the current position, from which a later tkLineto or tkMoveRelPix continues.
    if (FPoly.size() > 1) P.drawPolyline(FPoly.data(), int(FPoly.size()));
    if (!FPoly.empty()) FLastMoveTo = FPoly.back();
    FPoly.clear();
  }
  void SetPixel(QPoint p, TColor col) {
    // Saving and restoring leaves the painter's pen as the cache believes it to be.
    P.save();
    P.setPen(QPen(TColorToQColor(col), 0));
    P.drawPoint(p);
    P.restore();
  }

  // One coordinate of a point: world through the layer's mapping, or plot-area pixels (with the
  // offset added when addOfs).
  QPoint Place(const TrcChartItem &it, bool second, bool addOfs) const;
  bool PixelX(const TrcChartItem &it, bool second) const;
  bool PixelY(const TrcChartItem &it, bool second) const;
  QPoint WorldPixel(int layer, double x, double y) const {
    // Maps to chart pixels, then moves the origin to the plot area at OX, OY: with a left margin
    // of 40 and OX = 0, chart pixel 140 becomes 100. The offset is therefore already in the
    // result.
    const TLayerPixelMap &m = FMaps[size_t(std::clamp(layer, 1, NrOfLayers) - 1)];
    int px = m.MapX(x), py = m.MapY(y);
    ClampScreenCoords(px, py);
    return {px - C.MarginLeft() + OX, py - C.MarginTop() + OY};
  }
  bool InLayerRange(int layer, double x, double y) const;
  bool IntervalInRange(double lo, double hi, const TScaleProps &p) const;
  bool DuplicateMark(QPoint p, int mk);
  void DrawMark(int kind, QPoint m);
  // Symbols of one look in a row are gathered and stamped together; anything else drawn, and the
  // end of a pass, flushes them first.
  void QueueMark(int kind, QPoint m);
  void TakeMaps() {
    for (int L = 1; L <= NrOfLayers; ++L) FMaps[size_t(L - 1)] = C.PixelMap(L);
  }
  void FlushMarks();

  void Pass(const TChartItemList &list, bool anno, int textFilter);
  void DrawItem(TrcChartItem &it, int index, bool anno, const TChartItemList &list);
  void DrawRectKind(const TrcChartItem &it, QPoint a, QPoint b, TColor pc, TColor fc, bool ellipse);
  void DrawRectFrame(const TrcChartItem &it, QPoint a, QPoint b, TColor fc);
  void Draw3DBar(const TrcChartItem &it, QPoint a, QPoint b);
  void DrawArrow(const TrcChartItem &it, QPoint a, QPoint b);
  void DrawArc(const TrcChartItem &it);
  void DrawErrorBar(const TrcChartItem &it, TColor pc);
  void DrawText(TrcChartItem &it, int index, bool anno, const TChartItemList &list, QPoint at,
                TColor pc, TColor fc);
  void DrawGrid();
  void DrawTextLabels();
  void DrawFrame();

  TDEridiCore &C;
  QPainter &P;
  const int OX, OY;
  const bool BW;
  TColor FPenCol = 0xFFFFFFFF, FBrushCol = 0xFFFFFFFF;
  int FPenStyle = -1, FWidth = -1;
  bool FBrushClear = false;
  std::vector<QPoint> FPoly;
  QPoint FLastMoveTo;
  // One entry per pixel with a border of FDist around the chart, holding the mark kind that last
  // claimed it, or -1. Filled only when duplicate marks are avoided.
  std::vector<int> FPixMap;
  int FPixW = 0, FPixH = 0, FDist = 1;
  // Symbols drawn once per kind and drawing state, then copied: (offset, picture).
  using TMarkKey = std::tuple<int, TColor, TColor, bool, int, int>;
  // FLastMark points into this map. That is sound because inserting into a std::map does not move
  // its existing elements.
  std::map<TMarkKey, std::pair<QPoint, QImage>> FMarks;
  const std::pair<QPoint, QImage> *FLastMark = nullptr;
  TMarkKey FLastMarkKey;
  // The layers' mappings, taken at the start of each pass.
  std::array<TLayerPixelMap, NrOfLayers> FMaps;
  TMarkStamps FStamps;
  std::vector<QPoint> FBatch;
  TMarkKey FBatchKey;
  // The last item drawn was this line in the current pen: drawing it again changes nothing.
  bool FLineDrawn = false;
  QPoint FLineA, FLineB;
};

void TReplay::QueueMark(int kind, QPoint m) {
  // The look is taken from the state in force, so the pen must be set before the call. DrawItem
  // flushes before a mark of another look arrives, hence the key holds for the whole batch.
  if (FBatch.empty()) FBatchKey = {kind, FPenCol, FBrushCol, FBrushClear, FWidth, FPenStyle};
  FBatch.push_back(m);
}

void TReplay::FlushMarks() {
  if (FBatch.empty()) return;
  const int kind = std::get<0>(FBatchKey);
  // Short batches, and those DrawAll refuses, are drawn mark by mark. The painter must still have
  // the pen and brush of FBatchKey at this point.
  if (FBatch.size() < 16 || !FStamps.DrawAll(P, uint8_t(kind), FBatch))
    for (const QPoint m : FBatch) DrawMark(kind, m);
  FBatch.clear();
}

// A symbol mark on the screen is drawn once into a small transparent picture (cropped to what it
// painted) and copied for every further mark with the same pen and brush; characters and
// printers are drawn each time.
void TReplay::DrawMark(int kind, QPoint m) {
  const QPaintDevice *dev = P.device();
  // Copying pixels matches direct drawing only on an image whose transform does no more than
  // shift. Other devices, or a scaled painter, get the mark drawn directly.
  if (kind > 51 || !dev || dev->devType() != QInternal::Image ||
      P.worldTransform().type() > QTransform::TxTranslate) {
    DrawChartElement(P, uint8_t(kind), m.x(), m.y());
    return;
  }
  const TMarkKey key{kind, FPenCol, FBrushCol, FBrushClear, FWidth, FPenStyle};
  // Spares the map lookup while the same look repeats.
  if (FLastMark && key == FLastMarkKey) {
    if (!FLastMark->second.isNull()) P.drawImage(m + FLastMark->first, FLastMark->second);
    return;
  }
  auto it = FMarks.find(key);
  if (it == FMarks.end()) {
    constexpr int R = 24;
    QImage sprite(2 * R + 1, 2 * R + 1, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
      // The inner scope ends this painter before the picture's pixels are read below.
      QPainter sp(&sprite);
      sp.setPen(P.pen());
      sp.setBrush(P.brush());
      DrawChartElement(sp, uint8_t(kind), R, R);
    }
    QRect box;
    for (int y = 0; y < sprite.height(); ++y)
      for (int x = 0; x < sprite.width(); ++x)
        if (qAlpha(sprite.pixel(x, y)) != 0) box |= QRect(x, y, 1, 1);
    // The offset leads from the mark's centre to the cropped picture's corner. If the mark painted
    // pixels 21 to 27 both ways, the offset is (-3, -3) and the copy lands around m as direct
    // drawing would.
    it = FMarks.emplace(key, std::make_pair(box.topLeft() - QPoint(R, R), sprite.copy(box))).first;
  }
  FLastMark = &it->second;
  FLastMarkKey = key;
  if (!it->second.second.isNull()) P.drawImage(m + it->second.first, it->second.second);
}

bool TReplay::PixelX(const TrcChartItem &it, bool second) const {
  return IsPixelX(it.CoordMode, second);
}

bool TReplay::PixelY(const TrcChartItem &it, bool second) const {
  return IsPixelY(it.CoordMode, second);
}

QPoint TReplay::Place(const TrcChartItem &it, bool second, bool addOfs) const {
  const double x = second ? it.x2 : it.x, y = second ? it.y2 : it.y;
  const bool px = PixelX(it, second), py = PixelY(it, second);
  QPoint w;
  // The axes are decided separately, so one may be world and the other pixels. WorldPixel already
  // contains the offset, and addOfs concerns pixel coordinates alone: with OX = 40, pixel 10
  // becomes 50 with it and stays 10 without.
  if (!px || !py) w = WorldPixel(it.Layer, x, y);
  return {px ? Lim(x) + (addOfs ? OX : 0) : w.x(), py ? Lim(y) + (addOfs ? OY : 0) : w.y()};
}

bool TReplay::InLayerRange(int layer, double x, double y) const {
  auto in = [](double v, const TScaleProps &p) {
    // An axis may run backwards, so the bounds are sorted first. Values exactly on a bound count
    // as inside.
    const double lo = std::min(p.RangeLow(), p.RangeHigh()),
                 hi = std::max(p.RangeLow(), p.RangeHigh());
    return v >= lo && v <= hi;
  };
  return in(x, *C.ScalePropsX(layer)) && in(y, *C.ScalePropsY(layer));
}

bool TReplay::IntervalInRange(double lo, double hi, const TScaleProps &p) const {
  const double a = std::min(p.RangeLow(), p.RangeHigh()), b = std::max(p.RangeLow(), p.RangeHigh());
  // True if the two intervals share at least a point: against a range of 0..10, 9..12 passes and
  // 11..12 fails. With lo == hi it tests a single value.
  return hi >= a && lo <= b;
}

// True when a mark of this type was drawn within MinDupMarkDist; otherwise claims the square.
bool TReplay::DuplicateMark(QPoint p, int mk) {
  // With FDist = 2 a mark at (10, 10) claims 8 to 12 both ways, so the same kind at (12, 11) is
  // suppressed and at (13, 10) drawn. A suppressed mark claims nothing, and colour plays no part.
  // Positions outside the map are never duplicates.
  const int cx = p.x() + FDist, cy = p.y() + FDist;
  if (cx < 0 || cy < 0 || cx >= FPixW || cy >= FPixH) return false;
  if (FPixMap[size_t(cy) * size_t(FPixW) + size_t(cx)] == mk) return true;
  for (int j = -FDist; j <= FDist; ++j)
    for (int i = -FDist; i <= FDist; ++i) {
      const int xx = cx + i, yy = cy + j;
      if (xx >= 0 && yy >= 0 && xx < FPixW && yy < FPixH)
        FPixMap[size_t(yy) * size_t(FPixW) + size_t(xx)] = mk;
    }
  return false;
}

void TReplay::Run(int KeepGrid) {
  P.setRenderHint(QPainter::Antialiasing, false);
  if (C.AvoidDuplicateMarks()) {
    FDist = C.MinDupMarkDist();
    FPixW = C.Width() + 2 * FDist;
    FPixH = C.Height() + 2 * FDist;
    FPixMap.assign(size_t(FPixW) * size_t(FPixH), -1);
  }
  if (C.OnBeforeRenderData) {
    // The handler may change the painter freely, as its state is restored before the cached
    // drawing begins.
    P.save();
    C.OnBeforeRenderData(C.EventSender(), P, C.MarginTop() - OY, C.MarginLeft() - OX);
    P.restore();
  }
  // Needed before DrawGrid, which maps through FMaps before the first Pass, and placed after the
  // handler so that its changes to the scales count.
  TakeMaps();
  if (C.GridStyle() != gsNone && KeepGrid == 0) DrawGrid();
  SetWidth(C.LineWidth());
  // A tkLineto without an earlier move starts at the plot area's top left corner.
  FLastMoveTo = QPoint(OX, OY);
  SetPen(C.ChartColor(), psSolid);
  SetBrush(C.ChartColor(), false);
  if (!C.AnnoBelowChart()) Pass(C.DataList(), false, 0);
  if (C.AnnosVisible()) {
    // Two passes over the same list paint the texts after the other annotations, whatever their
    // order in the list.
    if (C.AnnoTextOnTop()) {
      Pass(C.AnnoList(), true, 1);
      Pass(C.AnnoList(), true, 2);
    } else {
      Pass(C.AnnoList(), true, 0);
    }
    FlushPolyline();
  }
  if (C.AnnoBelowChart()) Pass(C.DataList(), false, 0);
  SetWidth(1);
  DrawTextLabels();
  if (C.OnDataRendered)
    C.OnDataRendered(C.EventSender(), P, C.MarginTop() - OY, C.MarginLeft() - OX);
  DrawFrame();
}

// textFilter 0: all items, 1: all but texts, 2: texts only.
void TReplay::Pass(const TChartItemList &list, bool anno, int textFilter) {
  // Other drawing may have happened since the last pass, so the first line must not be taken for a
  // repetition.
  FLineDrawn = false;
  TakeMaps();
  for (int i = 0; i < list.Count(); ++i) {
    const TrcChartItem &src = list[i];
    if (!ItemIsFinite(src)) continue;
    const bool isText = src.ItemKind == tkText || src.ItemKind == tkTextOfs;
    if ((textFilter == 1 && isText) || (textFilter == 2 && !isText)) continue;
    if (!C.GetLayerVisib(src.Layer)) continue;
    if (!(anno ? C.GetAnnoClassVisib(src.ItemClass) : C.GetClassVisib(src.ItemClass))) continue;
    // The handler gets a copy, so its changes affect this drawing and leave the stored item alone.
    // The filters above have already judged the stored item by then.
    TrcChartItem it = src;
    if (C.OnBeforeRendedEridiItem) C.OnBeforeRendedEridiItem(C.EventSender(), it, i, anno);
    DrawItem(it, i, anno, list);
  }
  // At most one of the two buffers holds anything here: a mark flushes the polyline before it is
  // queued, and the items that add polyline points flush the marks. The order of these calls is
  // thus free.
  FlushMarks();
  FlushPolyline();
}

void TReplay::DrawItem(TrcChartItem &it, int index, bool anno, const TChartItemList &list) {
  const TrcItem k = it.ItemKind;
  // In black and white, lines are black and fills white. The shapes listed next get a grey fill
  // instead, and a frame uses grey for both colours.
  TColor pc = BW ? 0 : it.Color, fc = BW ? 0xFFFFFF : it.FillColor;
  if (BW && (k == tkRect || k == tk3DBar || k == tkEllipse || k == tkArrow || k == tkDoubleArrow ||
             k == tkRectRelPix))
    fc = BWGrey;
  if (BW && k == tkRectFrame) pc = fc = BWGrey;
  const int style = it.PenStyle;
  const bool isText = k == tkText || k == tkTextOfs;
  // Must come before any change of width, pen or brush, as queued marks are drawn with the
  // painter's current state. A mark sets no brush of its own, so the brush in force is part of the
  // comparison.
  if (!FBatch.empty() && (k != tkMarkAt || FBatchKey != TMarkKey{it.Param3, pc, FBrushCol,
                                                                 FBrushClear, it.LWid, style}))
    FlushMarks();
  // Evaluated before the flag is cleared and the width changes. It compares the look here, while
  // the end points are compared in the tkLine case.
  const bool lineAgain =
      k == tkLine && FLineDrawn && pc == FPenCol && style == FPenStyle && it.LWid == FWidth;
  FLineDrawn = false;
  // In a text item LWid is not a width: DrawText uses it to choose where the text comes from. For
  // the others, pending points belong to the old width and are drawn first.
  if (!isText && it.LWid != FWidth) {
    FlushPolyline();
    SetWidth(it.LWid);
  }
  // The exempted kinds continue the polyline or read its end point themselves. Before any other
  // kind the line is drawn, which keeps the painting order of the list.
  if (k != tkLineto && k != tkLineRelPix && k != tkMoveRelPix) FlushPolyline();
  const bool transp = it.Transp;
  switch (k) {
    case tkMarkAt: {
      const bool pix = it.CoordMode != cmAllWorld;
      if (pix ? !(it.x >= 0 && it.x <= C.Width() - C.MarginRight() - C.MarginLeft() && it.y >= 0 &&
                  it.y <= C.Height() - C.MarginBottom() - C.MarginTop())
              : !InLayerRange(it.Layer, it.x, it.y))
        return;
      SetPen(pc, style);
      const QPoint m = Place(it, false, true);
      // Tested after the range check, so marks outside the plot area claim no pixels.
      if (C.AvoidDuplicateMarks() && DuplicateMark(m, it.Param3)) return;
      if (it.Param3 <= 51) {
        QueueMark(it.Param3, m);
        return;
      }
      SetCanvasFontSize(P, it.Param1);
      DrawMark(it.Param3, m);
      FBrushCol = 0xFFFFFFFF;  // a character clears the brush
      return;
    }
    case tkLine: {
      SetPen(pc, style);
      SetBrush(fc, false);
      const QPoint a = Place(it, false, true), b = Place(it, true, true);
      // Another composition mode may change the result when the same line is drawn twice, so the
      // shortcut is left to SourceOver.
      FLineDrawn = P.compositionMode() == QPainter::CompositionMode_SourceOver;
      if (lineAgain && a == FLineA && b == FLineB) return;
      FLineA = a;
      FLineB = b;
      if (a == b)
        SetPixel(a, pc);
      else
        P.drawLine(a, b);
      return;
    }
    case tkLineto: {
      const QPoint a = Place(it, false, false);
      // Pending segments have the old look and must be drawn first. Each segment thus takes the
      // look of the item at its end.
      if (pc != FPenCol || style != FPenStyle || fc != FBrushCol) {
        FlushPolyline();
        SetPen(pc, style);
        SetBrush(fc, false);
      }
      AddPolylinePoint(a);
      return;
    }
    case tkMoveTo:
      FLastMoveTo = Place(it, false, false);
      return;
    case tkMoveRelPix: {
      // The current position is the end of the pending line or, without one, the last move. The
      // offset is in pixels and y grows downwards.
      const QPoint cur = FPoly.empty() ? FLastMoveTo : FPoly.back();
      FlushPolyline();
      FLastMoveTo = cur + QPoint(Lim(it.x), Lim(it.y));
      return;
    }
    case tkLineRelPix: {
      const QPoint cur = FPoly.empty() ? FLastMoveTo : FPoly.back();
      if (pc != FPenCol || style != FPenStyle || fc != FBrushCol) {
        FlushPolyline();
        SetPen(pc, style);
        SetBrush(fc, false);
      }
      AddPolylinePoint(cur + QPoint(Lim(it.x), Lim(it.y)));
      return;
    }
    case tkLineRelPixOrig: {
      SetPen(pc, style);
      SetBrush(fc, false);
      const QPoint a = WorldPixel(it.Layer, it.x, it.y);
      // Clamped again after the addition, since two values within the limit can add up to twice as
      // much.
      const QPoint b(std::clamp(a.x() + Lim(it.x2), -30000, 30000),
                     std::clamp(a.y() + Lim(it.y2), -30000, 30000));
      if (a == b) {
        SetPixel(a, pc);
      } else {
        FLastMoveTo = a;
        // Buffered instead of drawn at once, so a following tkLineto continues from b.
        AddPolylinePoint(b);
      }
      return;
    }
    case tkLineOffs: {
      SetPen(pc, style);
      SetBrush(fc, false);
      const QPoint d(it.Param1, it.Param2);
      const QPoint a = WorldPixel(it.Layer, it.x, it.y) + d,
                   b = WorldPixel(it.Layer, it.x2, it.y2) + d;
      if (a == b)
        SetPixel(a, pc);
      else
        P.drawLine(a, b);
      return;
    }
    case tkRect:
      DrawRectKind(it, Place(it, false, false), Place(it, true, false), pc,
                   transp ? 0xFFFFFFFF : fc, false);
      return;
    case tkRectRelPix: {
      // Param1 and Param2 are half sizes in pixels: 5 and 3 give a box of 11 by 7 pixels with a
      // thin pen, as both corners are included.
      const QPoint c = WorldPixel(it.Layer, it.x, it.y), d(it.Param1, it.Param2);
      DrawRectKind(it, c - d, c + d, pc, transp ? 0xFFFFFFFF : fc, false);
      return;
    }
    case tkEllipse:
      DrawRectKind(it, WorldPixel(it.Layer, it.x - it.x2, it.y + it.y2),
                   WorldPixel(it.Layer, it.x + it.x2, it.y - it.y2), pc, transp ? 0xFFFFFFFF : fc,
                   true);
      return;
    case tkRectFrame:
      DrawRectFrame(it, Place(it, false, true), Place(it, true, true), fc);
      return;
    case tk3DBar:
      SetPen(pc, style);
      SetBrush(fc, false);
      Draw3DBar(it, WorldPixel(it.Layer, it.x, it.y), WorldPixel(it.Layer, it.x2, it.y2));
      return;
    case tkArrow:
    case tkDoubleArrow:
      SetPen(pc, style);
      SetBrush(fc, transp);
      DrawArrow(it, Place(it, false, false), Place(it, true, false));
      return;
    case tkArc:
      SetPen(pc, style);
      DrawArc(it);
      return;
    case tkMarkEBar:
      DrawErrorBar(it, pc);
      return;
    case tkText:
      DrawText(it, index, anno, list, Place(it, false, false), pc, fc);
      return;
    case tkTextOfs: {
      const QPoint w = WorldPixel(it.Layer, it.x, it.y);
      DrawText(it, index, anno, list,
               QPoint(std::clamp(w.x() + Lim(it.x2), -30000, 30000),
                      std::clamp(w.y() + Lim(it.y2), -30000, 30000)),
               pc, fc);
      return;
    }
    case tkCursorVert: {
      // Only x is used from the mapped point, so the 0 passed for y has no effect.
      const int x = PixelX(it, false) ? Lim(it.x) : WorldPixel(it.Layer, it.x, 0).x();
      SetPen(pc, style);
      SetBrush(fc, false);
      P.drawLine(x, OY, x, OY + C.Height() - C.MarginTop() - C.MarginBottom());
      return;
    }
    case tkCursorHoriz: {
      const int y = PixelY(it, false) ? Lim(it.y) : WorldPixel(it.Layer, 0, it.y).y();
      SetPen(pc, style);
      SetBrush(fc, false);
      P.drawLine(OX, y, OX + C.Width() - C.MarginLeft() - C.MarginRight(), y);
      return;
    }
    default:
      return;
  }
}

// fc 0xFFFFFFFF: transparent.
void TReplay::DrawRectKind(const TrcChartItem &it, QPoint a, QPoint b, TColor pc, TColor fc,
                           bool ellipse) {
  SetPen(pc, it.PenStyle);
  // For a transparent shape the cached colour is passed on unchanged, as 0xFFFFFFFF is a marker
  // and not a colour.
  SetBrush(fc == 0xFFFFFFFF ? FBrushCol : fc, fc == 0xFFFFFFFF);
  if (a == b) {
    SetPixel(a, pc);
    return;
  }
  // The added 1 makes BoxRect include the far corner.
  const QRect r = BoxRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                          std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1);
  if (ellipse)
    P.drawEllipse(r);
  else
    P.drawRect(r);
}

void TReplay::DrawRectFrame(const TrcChartItem &it, QPoint a, QPoint b, TColor fc) {
  const int x1 = std::min(a.x(), b.x()), x2 = std::max(a.x(), b.x());
  // y1 is the bottom and y2 the top, since pixel rows count downwards.
  const int y1 = std::max(a.y(), b.y()), y2 = std::min(a.y(), b.y());
  SetPen(fc, psSolid);
  SetBrush(fc, false);
  if (a == b) {
    SetPixel(a, fc);
    return;
  }
  // The fill ends one pixel before x2 and y1; the edge lines of the styles below run on x2 and y1
  // themselves.
  P.drawRect(BoxRect(x1, y2, x2, y1));
  const TColor S = it.ShadowColor, L = it.HiLightColor;
  auto path = [&](TColor col, std::initializer_list<QPoint> pts) {
    SetPen(col, psSolid);
    P.drawPolyline(std::data(pts), int(pts.size()));
  };
  switch (it.FrameStyle) {
    case fsLowered:
    case fsRaised: {
      // The first colour goes along the left and top edges, the second along the right and bottom.
      // Lowered and raised differ just by swapping them.
      const TColor c1 = it.FrameStyle == fsLowered ? S : L, c2 = it.FrameStyle == fsLowered ? L : S;
      path(c1, {{x1, y1}, {x1, y2}, {x2, y2}});
      path(c2, {{x2, y2}, {x2, y1}, {x1, y1}});
      break;
    }
    case fsEmbossed:
    case fsEngraved: {
      // Two outlines one pixel apart diagonally give the relief. The first lies to the lower
      // right, and the second, drawn over it, to the upper left.
      const TColor c1 = it.FrameStyle == fsEmbossed ? S : L,
                   c2 = it.FrameStyle == fsEmbossed ? L : S;
      path(c1, {{x1 + 1, y1}, {x1 + 1, y2 + 1}, {x2, y2 + 1}, {x2, y1}, {x1 + 1, y1}});
      path(c2, {{x1, y1 - 1}, {x1, y2}, {x2 - 1, y2}, {x2 - 1, y1 - 1}, {x1, y1 - 1}});
      break;
    }
    default:
      break;
  }
}

void TReplay::Draw3DBar(const TrcChartItem &it, QPoint a, QPoint b) {
  int x1 = std::min(a.x(), b.x()), x2 = std::max(a.x(), b.x());
  const int y1 = std::min(a.y(), b.y()), y2 = std::max(a.y(), b.y());
  // Param1 is the angle of the depth in degrees and Param2 its length in pixels: 45 and 20 give dx
  // = dy = 14.
  const double ang = it.Param1 * std::numbers::pi / 180;
  const int dx = int(std::nearbyint(std::cos(ang) * it.Param2));
  const int dy = int(std::nearbyint(std::sin(ang) * it.Param2));
  // Beyond 90 degrees dx is negative and the depth leans left. Swapping the sides puts the side
  // face on the left edge, which is why the front below sorts x1 and x2 again.
  if (it.Param1 > 90) std::swap(x1, x2);
  const QPoint top[] = {{x1, y1}, {x1 + dx, y1 - dy}, {x2 + dx, y1 - dy}, {x2, y1}};
  const QPoint side[] = {{x2 + dx, y1 - dy}, {x2, y1}, {x2, y2}, {x2 + dx, y2 - dy}};
  P.drawPolygon(top, 4);
  P.drawPolygon(side, 4);
  // The front comes last and covers the edges it shares with the other two faces.
  P.drawRect(BoxRect(std::min(x1, x2), y1, std::max(x1, x2) + 1, y2 + 1));
}

void TReplay::DrawArrow(const TrcChartItem &it, QPoint a, QPoint b) {
  if (a == b) {
    SetPixel(a, FPenCol);
    return;
  }
  P.drawLine(a, b);
  const int H = it.Param1;
  if (H < 1) return;
  const double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
  double phi;
  // A vertical arrow is handled apart, as its slope would divide by zero.
  if (x1 == x2)
    phi = y2 - y1 > 0 ? std::numbers::pi : 2 * std::numbers::pi;
  else
    phi = std::atan((y2 - y1) / (x2 - x1)) +
          (x2 - x1 < 0 ? 3 * std::numbers::pi / 2 : std::numbers::pi / 2);
  const double d = std::numbers::pi / 9;
  auto r = [H](double v) { return int(std::nearbyint(v * H)); };
  // The barbs lie 20 degrees to either side of the shaft and are H long. An arrow to the right has
  // phi = pi / 2, so with H = 10 and the tip at (100, 0) they end at (91, -3) and (91, 3). An sgn
  // of -1 turns the head round for the arrow's start.
  auto head = [&](QPoint tip, int sgn) {
    const QPoint w1(tip.x() - sgn * r(std::sin(phi + d)), tip.y() + sgn * r(std::cos(phi + d)));
    const QPoint w2(tip.x() - sgn * r(std::sin(phi - d)), tip.y() + sgn * r(std::cos(phi - d)));
    if (it.Transp) {
      P.drawLine(tip, w1);
      P.drawLine(tip, w2);
    } else {
      const QPoint tri[] = {tip, w1, w2};
      P.drawPolygon(tri, 3);
    }
  };
  if (it.ItemKind == tkDoubleArrow) head(a, -1);
  head(b, 1);
}

void TReplay::DrawArc(const TrcChartItem &it) {
  const QPoint p1 = WorldPixel(it.Layer, it.x - it.x2, it.y + it.y2);
  const QPoint p2 = WorldPixel(it.Layer, it.x + it.x2, it.y - it.y2);
  const QRect box = BoxRect(p1.x(), p1.y(), p2.x(), p2.y());
  const double a1 = it.Param1 / 1e8, a2 = it.Param2 / 1e8;
  // The angles are radians times 1e8. A span of zero or less gains full turns until it is
  // positive, so the arc runs counterclockwise and equal angles give a whole ellipse. From 3/2 pi
  // to 1/2 pi the span becomes pi.
  double span = a2 - a1;
  while (span <= 0) span += 2 * std::numbers::pi;
  // Qt counts in sixteenths of a degree, so a quarter turn is 1440.
  P.drawArc(box, int(std::nearbyint(a1 * 180 / std::numbers::pi * 16)),
            int(std::nearbyint(span * 180 / std::numbers::pi * 16)));
}

void TReplay::DrawErrorBar(const TrcChartItem &it, TColor pc) {
  const TScaleProps &px = *C.ScalePropsX(it.Layer), &py = *C.ScalePropsY(it.Layer);
  const double lo = std::abs(it.x2), hi = std::abs(it.y2);
  const bool horiz = it.Param1 != 0;
  // The bar shows if it overlaps the range along its direction and its centre lies within the
  // range across it. A centre beyond the end of the bar's own axis does not hide it.
  const bool vis =
      horiz ? IntervalInRange(it.x - lo, it.x + hi, px) && IntervalInRange(it.y, it.y, py)
            : IntervalInRange(it.x, it.x, px) && IntervalInRange(it.y - lo, it.y + hi, py);
  if (!vis) return;
  SetPen(pc, it.PenStyle);
  SetBrush(BW ? 0xFFFFFF : it.FillColor, false);
  const QPoint m = WorldPixel(it.Layer, it.x, it.y);
  if (it.Param3 > 51) SetCanvasFontSize(P, it.Param1);
  for (double v : {horiz ? it.x - lo : it.y - lo, horiz ? it.x + hi : it.y + hi}) {
    // The coordinate across the bar comes from m, which keeps the bar exactly level or upright.
    const QPoint e = horiz ? QPoint(WorldPixel(it.Layer, v, it.y).x(), m.y())
                           : QPoint(m.x(), WorldPixel(it.Layer, it.x, v).y());
    P.drawLine(m, e);
    if (horiz)
      P.drawLine(e.x(), e.y() - 3, e.x(), e.y() + 3);
    else
      P.drawLine(e.x() - 3, e.y(), e.x() + 3, e.y());
  }
  // Drawn after the two halves so that the mark lies on top of them.
  DrawMark(it.Param3, m);
  if (it.Param3 > 51) FBrushCol = 0xFFFFFFFF;
}

void TReplay::DrawText(TrcChartItem &it, int index, bool anno, const TChartItemList &list,
                       QPoint at, TColor pc, TColor fc) {
  QFont f = C.TextFont();
  P.setFont(f);
  SetCanvasFontSize(P, it.Param1);
  SetBrush(fc, it.Param2 == 0);
  QString text = it.LWid >= 1 ? list.ItemText(it) : it.Text.ToString();
  if (C.OnBeforeRenderText) C.OnBeforeRenderText(C.EventSender(), text, index, anno);
  int wmax = 0, total = 0, lh = 0;
  const int n = MeasureText(text, P, wmax, total, lh);
  // Centres the first line vertically on the point; further lines follow below it.
  int x = at.x(), y = at.y() - lh / 2;
  if (it.Param3 == 1) x -= wmax;
  if (it.Param3 == 2) x -= wmax / 2;
  const QFontMetrics fm = P.fontMetrics();
  const QStringList lines = text.split(QChar(10));
  // Several lines get a box with some space around them, a single line just a tight fill. Param2 =
  // 0 means no background in either case.
  if (n > 1 && it.Param2 != 0) {
    SetPen(fc, psSolid);
    P.drawRect(BoxRect(x - 4, y - 2, x + wmax + 4, y + n * lh + 2));
  } else if (n == 1 && it.Param2 != 0) {
    P.fillRect(QRect(x, y, fm.horizontalAdvance(text), lh - 1), TColorToQColor(fc));
  }
  P.setPen(TColorToQColor(pc));
  for (int i = 0; i < n; ++i) {
    const int w = fm.horizontalAdvance(lines[i]);
    // Aligns the lines within the block: with wmax = 100 and w = 60 the shift is 40 for right
    // alignment and 20 for centred.
    const int o = n == 1 ? 0 : (it.Param3 == 1 ? wmax - w : it.Param3 == 2 ? (wmax - w) / 2 : 0);
    P.drawText(x + o, y + i * lh + fm.ascent(), lines[i]);
  }
  // The text colour went straight to the painter, so the cached pen is declared unknown.
  FPenCol = 0xFFFFFFFF;
}

void TReplay::DrawGrid() {
  const int L = C.ActiveLayer();
  const GridStyleType g = C.GridStyle();
  SetBrush(C.ChartColor(), false);
  const bool dotted = g == gsHorizDotLines || g == gsVertDotLines || g == gsDotLines;
  // The width is still unset here, and ApplyPen turns -1 into a thin pen, so the chart's LineWidth
  // does not affect the grid.
  SetPen(C.GridColor(), dotted ? psDot : psSolid);
  const TScaleProps &px = *C.ScalePropsX(L), &py = *C.ScalePropsY(L);
  if (g == gsPoints) {
    int n = 0;
    for (double x : GridPositions(C, true, C.GridDx()))
      for (double y : GridPositions(C, false, C.GridDy()))
        if (n++ < 1000) SetPixel(WorldPixel(L, x, y), C.GridColor());
    return;
  }
  if (g == gsVertLines || g == gsVertDotLines || g == gsLines || g == gsDotLines)
    for (double x : GridPositions(C, true, C.GridDx()))
      P.drawLine(WorldPixel(L, x, py.RangeLow()), WorldPixel(L, x, py.RangeHigh()));
  if (g == gsHorizLines || g == gsHorizDotLines || g == gsLines || g == gsDotLines)
    for (double y : GridPositions(C, false, C.GridDy()))
      P.drawLine(WorldPixel(L, px.RangeLow(), y), WorldPixel(L, px.RangeHigh(), y));
  if (dotted) SetPen(C.GridColor(), psSolid);
}

void TReplay::DrawTextLabels() {
  // Runs downwards so that label 1 is painted last and lies on top.
  for (int k = NrOfTextLabels; k >= 1; --k) {
    const TCustomTextLabel &lbl = C.TextLabel(k);
    if (lbl.Mode() == tlOff || !C.GetLayerVisib(lbl.Layer()) || !lbl.Visible()) continue;
    int ax = 0, ay = 0;
    C.R2M(lbl.Layer(), lbl.PosX(), lbl.PosY(), ax, ay);
    const TTxtLblAttachMode am = lbl.AttachToData();
    // Each axis is attached on its own. An unattached position is in pixels from the chart's
    // corner, not the plot area's, because the margins are subtracted from both sorts below.
    int x = am == tlamBoth || am == tlamXOnly ? ax : Lim(lbl.PosX());
    int y = am == tlamBoth || am == tlamYOnly ? ay : Lim(lbl.PosY());
    ClampScreenCoords(x, y);
    x = x - C.MarginLeft() + OX;
    y = y - C.MarginTop() + OY;
    P.setFont(lbl.Font());
    SetCanvasFontSize(P, lbl.Font().pointSize());
    const QFontMetrics fm = P.fontMetrics();
    const QStringList lines = lbl.Caption().split(QChar(10));
    const int n = int(lines.size());
    int wmax = 0;
    for (const QString &l : lines) wmax = std::max(wmax, fm.horizontalAdvance(l));
    if (wmax == 0) wmax = fm.horizontalAdvance(lbl.Caption());
    const int lh = fm.height();
    // From here on y is the bottom edge of the text block, and the lines are drawn upwards from it
    // by n * lh. With vaTop the block therefore hangs below its anchor.
    if (lbl.VerticalAlignment() == vaTop) y += n * lh;
    if (lbl.VerticalAlignment() == vaBottom) y += n * lh / 2;
    if (lbl.Alignment() == taRightJustify) x -= wmax;
    if (lbl.Alignment() == taCenter) x -= wmax / 2;
    const QRect box = BoxRect(x - 4, y - n * lh - 2, x + wmax + 4, y + 2);
    const QColor bkg = TColorToQColor(lbl.ColorBkg()), brd = TColorToQColor(lbl.ColorBorder());
    P.setBrush(lbl.Transparent() ? QBrush(Qt::NoBrush) : QBrush(bkg));
    switch (lbl.Mode()) {
      case tlsimple:
      case tlUnderline:
        if (!lbl.Transparent()) {
          P.setPen(bkg);
          P.drawRect(box);
        }
        if (lbl.Mode() == tlUnderline) {
          P.setPen(brd);
          P.drawLine(x, y, x + wmax, y);
        }
        break;
      case tlBox:
        P.setPen(brd);
        P.drawRect(box);
        break;
      case tlShadow:
        // The shadow is painted first, so the box covers it where they overlap. It is filled even
        // when the label itself is transparent.
        P.setPen(TColorToQColor(lbl.ColorShadow()));
        P.setBrush(TColorToQColor(lbl.ColorShadow()));
        P.drawRect(box.translated(lbl.ShadowDx(), lbl.ShadowDy()));
        P.setPen(brd);
        P.setBrush(lbl.Transparent() ? QBrush(Qt::NoBrush) : QBrush(bkg));
        P.drawRect(box);
        break;
      default:
        break;
    }
    P.setPen(TColorToQColor(lbl.FontColor()));
    for (int i = 0; i < n; ++i) {
      const int w = fm.horizontalAdvance(lines[i]);
      const int o = n == 1 ? 0
                           : (lbl.Alignment() == taRightJustify ? wmax - w
                              : lbl.Alignment() == taCenter     ? (wmax - w) / 2
                                                                : 0);
      P.drawText(x + o, y - n * lh + i * lh + fm.ascent(), lines[i]);
    }
  }
  // The labels set pen and brush past the cache, so its entries are made unknown.
  FPenCol = FBrushCol = 0xFFFFFFFF;
  FPenStyle = -1;
}

void TReplay::DrawFrame() {
  // The shadow's width is taken off the right and bottom. The frame is drawn last and covers what
  // reached over the edge of the plot area.
  const int s = C.ShadowWidth();
  const int w = C.Width() - C.MarginLeft() - C.MarginRight() - s;
  const int h = C.Height() - C.MarginTop() - C.MarginBottom() - s;
  P.setPen(QPen(TColorToQColor(C.ChartFrameColor()), 0));
  P.setBrush(Qt::NoBrush);
  const QPoint pts[] = {{OX, OY}, {OX + w, OY}, {OX + w, OY + h}, {OX, OY + h}, {OX, OY}};
  P.drawPolyline(pts, 5);
}

}  // namespace

void ReplayDisplayList(TDEridiCore &Chart, QPainter &Canvas, int OffsetX, int OffsetY,
                       bool BlackWhite, int KeepGrid) {
  // A new object per call starts with an empty cache and an empty polyline. Canvas is not restored
  // afterwards: it keeps the last pen, brush and font, so callers that need theirs must save them.
  TReplay(Chart, Canvas, OffsetX, OffsetY, BlackWhite).Run(KeepGrid);
}
