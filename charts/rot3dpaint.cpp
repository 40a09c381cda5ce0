// Painting of the 3D display: background, shaded cube, axes, display list, labels and frame.
#include "charts/picturecopies.h"
#include "charts/rasterfill.h"
#include "charts/rot3d.h"
#include "foundation/chartprims.h"
#include "foundation/colors.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

// Paint renders into the cached picture FGrafBmp through DrawCopy, which can also draw on another
// canvas. RenderData sets the layers: the cube faces around the corner with the least depth, the
// axes, the edges of the opposite corner, the data, and last the edges of the near corner, so that
// these lie over the data. Points come from FRot, go through Project and are clamped before
// drawing. The tables here number the corners by bits, 4 for x, 2 for y and 1 for z, as
// InitCubeCorners does, and must change together with it.
constexpr int FaceCorners[6][4] = {{1, 5, 7, 3}, {2, 3, 7, 6}, {2, 6, 4, 0},
                                   {0, 4, 5, 1}, {4, 5, 7, 6}, {0, 1, 3, 2}};
constexpr int CornerFaces[8][3] = {{5, 3, 2}, {0, 3, 5}, {1, 2, 5}, {0, 1, 5},
                                   {3, 4, 2}, {0, 3, 4}, {1, 2, 4}, {0, 4, 1}};
constexpr int CornerEdges[8][3] = {{1, 2, 4}, {0, 3, 5}, {0, 3, 6}, {1, 2, 7},
                                   {0, 5, 6}, {1, 4, 7}, {2, 4, 7}, {3, 5, 6}};
// Project can return values up to the int limits; each coordinate is cut to this range before it
// reaches the painter.
constexpr int ScreenRange = 30000;

QPen Pen(TColor c, int Width = 1) {
  QPen pen(TColorToQColor(c & 0xFFFFFF));
  pen.setWidth(Width);
  return pen;
}

QPoint Clamped(QPoint p) {
  return {std::clamp(p.x(), -ScreenRange, ScreenRange),
          std::clamp(p.y(), -ScreenRange, ScreenRange)};
}

// Writes Text with its top-left corner at (x, y).
void TextAt(QPainter &Canvas, int x, int y, const QString &Text) {
  // drawText takes the baseline, so the ascent is added to bring the top of the text to y.
  Canvas.drawText(x, y + QFontMetrics(Canvas.font()).ascent(), Text);
}

}  // namespace

// Blends each of the three colour bytes separately: a = 0 gives Lo, a = 400 gives Hi, and results
// outside 0 to 255 are clamped. With lo 100, hi 200 and a = 200 the byte becomes 150.
TColor FaceShade(TColor Lo, TColor Hi, int a) {
  TColor c = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int lo = int((Lo >> shift) & 0xFF), hi = int((Hi >> shift) & 0xFF);
    c |= TColor(std::clamp(lo + (hi - lo) * a / 400, 0, 255)) << shift;
  }
  return c;
}

// Depth of a corner of the unit cube: the orientation alone, whatever the cube's size.
int64_t TRot3D::CornerDepth(int i) const {
  return Depth(i & 4 ? 1 : -1, i & 2 ? 1 : -1, i & 1 ? 1 : -1);
}

// Finds the corner with the smallest depth, which counts as nearest. On a tie the lowest index
// wins: with all angles 0 the depth depends on z alone, corners 0, 2, 4 and 6 tie, and the result
// is 0.
int TRot3D::KeyCorner() const {
  int K = 0;
  int64_t best = 0;
  for (int i = 0; i < 8; ++i) {
    const int64_t d = CornerDepth(i);
    if (i == 0 || d < best) {
      best = d;
      K = i;
    }
  }
  return K;
}

void TRot3D::Paint() {
  // Changes made while painting is suppressed show up later, because SetSuppressPaint(false)
  // paints.
  if (FSuppressPaint) return;
  DrawCachedPicture(FGrafBmp, QSize(FWidth, FHeight),
                    [&](QPainter &p) { DrawCopy(p, false, true, 0); });
  if (OnRepaint) OnRepaint();
}

void TRot3D::DrawCopy(QPainter &Canvas, bool BlkWhite, bool IncludeFrame, int Enlarge) {
  Canvas.save();
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  Canvas.fillRect(0, 0, FWidth + Enlarge, FHeight + Enlarge,
                  TColorToQColor(BlkWhite ? 0xFFFFFF : FChartCol));
  // The trace goes with every drawing of the display, also when the canvas is not the cached
  // picture.
  FNumMTrace = 0;
  RenderData(Canvas, BlkWhite);
  if (IncludeFrame) DrawOwnFrame(Canvas, BlkWhite ? 0 : FFrameCol);
  Canvas.restore();
}

void TRot3D::DrawOwnFrame(QPainter &Canvas, TColor Simple) const {
  DrawFrame(Canvas, FFrameStyle, 0, 0, FWidth - 1, FHeight - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0,
            Simple);
}

void TRot3D::RenderData(QPainter &Canvas, bool BlkWhite) {
  if (OnBeforeRenderData) OnBeforeRenderData(this, Canvas);
  const int K = FBoundBox == bbNone ? 0 : KeyCorner();
  if (FBoundBox != bbNone) RenderCube(Canvas, K);
  if (FShowAxes) RenderAxes(Canvas);
  // 7 - K flips all three bits and so names the opposite corner. Its edges must follow RenderCube,
  // whose filled faces would cover them.
  if (FBoundBox != bbNone) RenderEdges(Canvas, 7 - K, FColorCubeHidLin);
  RenderDisplayList(Canvas, BlkWhite);
  if (FBoundBox != bbNone) RenderEdges(Canvas, K, FColorCubeFrame);
  if (FShowAxes) RenderAxisNames(Canvas);
  if (OnDataRendered) OnDataRendered(this, Canvas);
}

void TRot3D::RenderCube(QPainter &Canvas, int K) const {
  Canvas.setPen(Pen(FColorCubeFrame));
  for (const int f : CornerFaces[K]) {
    QPoint pts[4];
    int64_t s = 0;
    for (int j = 0; j < 4; ++j) {
      const int i = FaceCorners[f][j];
      const auto &c = CubeCorners[i];
      pts[j] = Clamped(Project(c[0], c[1], c[2]));
      // CornerDepth uses the unit cube, so the shade depends on the orientation and not on the
      // size of the box.
      s += CornerDepth(i);
    }
    // The four depths add up to 4 times one matrix entry in thousandths. A face seen head-on has s
    // = -4000 and a = 400, the Hi colour; an edge-on face has s = 0, the Lo colour.
    const int a = int(-s / 10);
    if (FBoundBox == bbFaces)
      Canvas.setBrush(TColorToQColor(FaceShade(FColorCubeFaceLo, FColorCubeFaceHi, a)));
    else
      Canvas.setBrush(Qt::NoBrush);
    Canvas.drawPolygon(pts, 4);
  }
}

void TRot3D::RenderAxes(QPainter &Canvas) const {
  // The part of the axis within the box is drawn in the hidden-line colour and the rest in the
  // frame colour. With FAxSize 500 and FBBSize 300 the colour changes at 300; an axis no longer
  // than FBBSize has no outer part.
  const int L = std::min(FAxSize, FBBSize);
  for (int axis = 2; axis >= 0; --axis) {
    int64_t in[3] = {0, 0, 0}, out[3] = {0, 0, 0};
    in[axis] = L;
    out[axis] = FAxSize;
    const QPoint mid = Clamped(Project(in[0], in[1], in[2]));
    Canvas.setPen(Pen(FColorCubeHidLin));
    Canvas.drawLine(QPoint(FCentX, FCentY), mid);
    Canvas.setPen(Pen(FColorCubeFrame));
    Canvas.drawLine(mid, Clamped(Project(out[0], out[1], out[2])));
  }
}

void TRot3D::RenderEdges(QPainter &Canvas, int From, TColor Color) const {
  Canvas.setPen(Pen(Color));
  const auto &f = CubeCorners[From];
  const QPoint p = Clamped(Project(f[0], f[1], f[2]));
  for (const int n : CornerEdges[From]) {
    const auto &c = CubeCorners[n];
    Canvas.drawLine(p, Clamped(Project(c[0], c[1], c[2])));
  }
}

// Walks FRot in its stored order without sorting by depth, so later items cover earlier ones. The
// top byte of Prop selects the action: 1 moves, 2 draws a line to the point, 3 sets a mark; other
// codes draw nothing.
void TRot3D::RenderDisplayList(QPainter &Canvas, bool BlkWhite) {
  if (FRot.empty()) return;
  Canvas.setBrush(Qt::SolidPattern);
  TColor current = FRot.front().Prop & 0xFFFFFF;
  int width = 1;
  Canvas.setPen(Pen(current));
  Canvas.setBrush(TColorToQColor(current));
  // Runs of lines in one colour and width go out as one polyline; thin ones on the raster path
  // straight into the picture's scanlines.
  QImage *target = TRasterCanvas::Target(Canvas);
  std::optional<TRasterCanvas> raster;
  if (target) raster.emplace(*target);
  std::vector<QPoint> run;
  QPoint pos(0, 0);
  auto flush = [&] {
    if (run.size() > 1) {
      if (raster && width == 1)
        raster->Polyline(run.data(), int(run.size()), current);
      else
        Canvas.drawPolyline(run.data(), int(run.size()));
    }
    run.clear();
  };
  QFont markFont = FFont;
  markFont.setBold(FTextFontStyle & fsBold);
  markFont.setItalic(FTextFontStyle & fsItalic);
  markFont.setUnderline(FTextFontStyle & fsUnderline);
  markFont.setStrikeOut(FTextFontStyle & fsStrikeOut);
  for (int k = 0; k < NRotObj(); ++k) {
    const TRot3DPoint &d = FRot[k];
    const TColor color = BlkWhite ? 0 : d.Prop & 0xFFFFFF;
    const QPoint p = Clamped(Project(d.x, d.y, d.z));
    switch (d.Prop >> 24) {
      case 1:
        // Pending lines go out before the position changes, or the polyline would join across the
        // gap.
        flush();
        pos = p;
        break;
      case 2:
        if (color != current || d.LineWid != width) {
          flush();
          current = color;
          width = d.LineWid;
          Canvas.setPen(Pen(current, width));
        }
        // A new run starts at the last line position. Marks leave pos alone, so a line continues
        // past a mark that stands between its points.
        if (run.empty()) run.push_back(pos);
        run.push_back(p);
        pos = p;
        break;
      case 3:
        // The lines collected so far must be drawn first to stay beneath the mark.
        flush();
        if (color != current) {
          current = color;
          Canvas.setPen(Pen(current, width));
          Canvas.setBrush(TColorToQColor(current));
        }
        if (d.Mark <= 51) {
          FStamps.Draw(Canvas, d.Mark, p.x(), p.y());
          DrawLabel(Canvas, k, p);
        } else {
          Canvas.setFont(markFont);
          SetCanvasFontSize(Canvas, FTextMarkSize);
          DrawChartElement(Canvas, d.Mark, p.x(), p.y());
        }
        break;
      default:
        break;
    }
  }
  // The last run has no later item to trigger its output.
  flush();
  Canvas.setPen(Pen(current, 1));
}

// The handler receives k, the index in FRot. This differs from the store index once a tkLine item,
// which makes two points, comes before it. Without a handler or with an empty text nothing is
// drawn.
void TRot3D::DrawLabel(QPainter &Canvas, int k, QPoint p) {
  if (!OnLblRequest) return;
  QString text;
  int dx = 0, dy = 0;
  TAlignment ha = taCenter;
  TVerticalAlignment va = vaCenter;
  QFont font = Canvas.font();
  OnLblRequest(this, k, text, dx, dy, ha, va, font);
  if (text.isEmpty()) return;
  const QBrush brush = Canvas.brush();
  Canvas.setFont(font);
  Canvas.setBrush(Qt::NoBrush);
  const QFontMetrics fm(font);
  const int w = fm.horizontalAdvance(text), h = fm.height();
  // For a text 40 wide and dx = 5, right alignment gives -35, centring -15 and left alignment 5.
  const int ox = ha == taRightJustify ? dx - w : ha == taCenter ? dx - w / 2 : dx;
  const int oy = va == vaCenter ? dy - h / 2 : va == vaBottom ? dy - h : dy;
  TextAt(Canvas, p.x() + ox, p.y() + oy, text);
  // The next mark sets the brush only when its colour changes, so the mark's brush has to come
  // back here.
  Canvas.setBrush(brush);
}

void TRot3D::RenderAxisNames(QPainter &Canvas) const {
  Canvas.setFont(FFont);
  SetCanvasFontSize(Canvas, FFont.pointSize());
  Canvas.setPen(Pen(FFontColor));
  Canvas.setBrush(Qt::NoBrush);
  const QFontMetrics fm(Canvas.font());
  for (int axis = 2; axis >= 0; --axis) {
    const QRect at = AxisNameRect(axis, fm);
    TextAt(Canvas, at.x(), at.y(), FAxName[axis]);
  }
}

QRect TRot3D::AxisNameRect(int Axis, const QFontMetrics &Metrics) const {
  int64_t v[3] = {0, 0, 0};
  // The name is centred 50 units beyond the end of its axis, before the display edges limit it.
  v[Axis] = int64_t(FAxSize) + 50;
  const QPoint P = Clamped(Project(v[0], v[1], v[2]));
  const int w = Metrics.horizontalAdvance(FAxName[Axis]), h = Metrics.height();
  // Kept off the frame; a name wider than the display starts at its left edge.
  constexpr int Edge = 2;
  // At width 200, a name 30 wide centred on 190 would start at 175; it is moved to 200 - 2 - 30 =
  // 168.
  const int x = std::max(Edge, std::min(P.x() - w / 2, FWidth - Edge - w));
  const int y = std::max(Edge, std::min(P.y() - h / 2, FHeight - Edge - h));
  return QRect(x, y, w, h);
}

// Each segment takes its colour and mode from its later point. With bit 2 set it is combined by
// XOR, so drawing it a second time restores the pixels.
void TRot3D::DrawMouseTrace(QPainter &Canvas) const {
  Canvas.save();
  for (int i = 1; i < FNumMTrace; ++i) {
    const TColoredPoint &a = FMTrace[i - 1], &b = FMTrace[i];
    if (a.Flag & 1) continue;
    Canvas.setCompositionMode((b.Flag & 2) ? QPainter::RasterOp_SourceXorDestination
                                           : QPainter::CompositionMode_SourceOver);
    Canvas.setPen(Pen(b.Color));
    Canvas.drawLine(QPointF(a.X, a.Y).toPoint(), QPointF(b.X, b.Y).toPoint());
  }
  Canvas.restore();
}
