// Painting of the surface plot: background, shaded walls, cells far to near, axes with ticks,
// labels and captions, and the frame.
#include "charts/picturecopies.h"
#include "charts/plot3d.h"
#include "charts/rasterfill.h"
#include "foundation/chartprims.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "foundation/nicesteps.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// Paints from back to front, so that nearer parts cover farther ones without any depth test. Paint
// refreshes the cached picture through DrawCopy, which fills the background, calls RenderPlot and
// adds the frame. RenderPlot finds the farthest corner of the cube and from it the nearest, then
// draws walls, hidden edges, surface, front edges and axes in that order. While drawing the
// surface it also records screen positions and drawing order in the ProjMap matrices, which the
// mouse code reads. The axes share one list of occupied rectangles, so labels and captions of
// different axes avoid each other.
constexpr int FaceCorners[6][4] = {{1, 5, 7, 3}, {2, 3, 7, 6}, {2, 6, 4, 0},
                                   {0, 4, 5, 1}, {4, 5, 7, 6}, {0, 1, 3, 2}};
// Indexed by corner number: the three faces that meet in that corner, as indices into FaceCorners.
constexpr int CornerFaces[8][3] = {{5, 3, 2}, {0, 3, 5}, {1, 2, 5}, {0, 1, 5},
                                   {3, 4, 2}, {0, 3, 4}, {1, 2, 4}, {0, 4, 1}};

QPen Pen(TColor c) {
  // Width 0 makes a cosmetic pen in Qt, one pixel wide whatever the scale of the painter.
  return QPen(TColorToQColor(c & 0xFFFFFF), 0);
}

double Box(int k, int bit) {
  return k & bit ? 150 : -150;
}

int Rnd(double v) {
  return int(std::nearbyint(v));
}

// True when R, with a gap of two pixels to each side, meets one of the rectangles.
bool Overlaps(const QRect &R, const std::vector<QRect> &Taken) {
  const QRect spaced = R.adjusted(-2, 0, 2, 0);
  for (const QRect &t : Taken)
    if (spaced.intersects(t)) return true;
  return false;
}

}  // namespace

QPoint TPlot3D::CornerPoint(int k) const {
  return Project(Box(k, 4), Box(k, 2), Box(k, 1));
}

void TPlot3D::Paint() {
  // During a hold the callback is skipped too, so the previous picture stays in place.
  if (FSuppressPaint) return;
  DrawCachedPicture(FGrafBmp, QSize(FWidth, FHeight),
                    [&](QPainter &p) { DrawCopy(p, false, true, 0); });
  if (OnRepaint) OnRepaint();
}

// Enlarge extends only the background; plot and frame keep the size of the model. Saving and
// restoring hands the painter back with its former pen, brush and font.
void TPlot3D::DrawCopy(QPainter &Canvas, bool BlkWhite, bool IncludeFrame, int Enlarge) {
  Canvas.save();
  Canvas.fillRect(0, 0, FWidth + Enlarge, FHeight + Enlarge,
                  TColorToQColor(BlkWhite ? 0xFFFFFF : FColors.BakGnd));
  RenderPlot(Canvas, BlkWhite);
  if (IncludeFrame) DrawOwnFrame(Canvas);
  Canvas.restore();
}

void TPlot3D::DrawOwnFrame(QPainter &Canvas) const {
  DrawFrame(Canvas, FFrameStyle, 0, 0, FWidth - 1, FHeight - 1, 0xFFFFFF, 0xC0C0C0, 0x808080, 0,
            FColors.Frame);
}

void TPlot3D::RenderPlot(QPainter &Canvas, bool) {
  EnsureExtremes();
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  int r = 0;
  for (int k = 1; k < 8; ++k)
    if (CornerDepth(k) < CornerDepth(r)) r = k;
  // The corner number is three side bits, so 7 - r flips all of them and gives the opposite
  // corner: 2 becomes 5.
  const int n = 7 - r;
  if (FBoundBox != bbNone) {
    RenderWalls(Canvas, n);
    // Has to follow the walls, whose filled polygons would otherwise cover these lines.
    RenderEdges(Canvas, r, FColors.CubeHidLin);
  }
  RenderSurface(Canvas);
  // The edges of the nearest corner come after the surface, so that they run in front of it.
  if (FBoundBox != bbNone) RenderEdges(Canvas, n, FColors.CubeFrame);
  RenderAxes(Canvas);
  if (OnDataRendered) OnDataRendered(this, Canvas);
}

void TPlot3D::RenderWalls(QPainter &Canvas, int n) const {
  Canvas.setPen(Pen(FColors.CubeFrame));
  for (const int f : CornerFaces[n]) {
    QPoint pts[4];
    double depth = 0;
    for (int j = 0; j < 4; ++j) {
      pts[j] = CornerPoint(FaceCorners[f][j]);
      depth += CornerDepth(FaceCorners[f][j]);
    }
    // The faces passed in meet at the nearest corner, so their depth sums run from 0, seen
    // edge-on, to 4, seen straight on. That makes w run from 0 to 200 and blends CubeFaceLo into
    // CubeFaceHi: bytes 100 and 200 with w at 50 give 125.
    const int w = Rnd(50 * depth);
    TColor c = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int lo = int((FColors.CubeFaceLo >> shift) & 0xFF);
      const int hi = int((FColors.CubeFaceHi >> shift) & 0xFF);
      c |= TColor(std::clamp(lo + (hi - lo) * w / 200, 0, 255)) << shift;
    }
    if (FBoundBox == bbFaces)
      Canvas.setBrush(TColorToQColor(c));
    else
      Canvas.setBrush(Qt::NoBrush);
    Canvas.drawPolygon(pts, 4);
  }
}

void TPlot3D::RenderEdges(QPainter &Canvas, int From, TColor Color) const {
  Canvas.setPen(Pen(Color));
  const QPoint p = CornerPoint(From);
  // Flipping one bit moves along one axis to a neighbouring corner: from 5 the lines go to 4, 7
  // and 1.
  for (const int bit : {1, 2, 4}) Canvas.drawLine(p, CornerPoint(From ^ bit));
}

// Screen points of all nodes, column by column; false where a height cannot be projected.
std::vector<uint8_t> TPlot3D::ProjectNodes(std::vector<QPoint> &Points) const {
  const int NCol = GridMat.NrOfColumns(), NRow = GridMat.NrOfRows();
  Points.resize(size_t(NCol) * NRow);
  std::vector<uint8_t> finite(Points.size());
  for (int c = 1; c <= NCol; ++c) {
    const TDoubleArray &column = GridMat.Mat[c - 1];
    const double x = NodeX(c);
    for (int r = 1; r <= NRow; ++r) {
      const double z = CalibrateZ(column[r - 1]);
      const size_t k = size_t(c - 1) * NRow + (r - 1);
      // Scale and magnification are part of the test because a finite height can still overflow
      // when multiplied by them.
      finite[k] = std::isfinite(z * FScl[2] * FMagnify);
      if (finite[k]) Points[k] = Project(x, NodeY(r), z);
    }
  }
  return finite;
}

void TPlot3D::RenderSurface(QPainter &Canvas) {
  const int NCol = GridMat.NrOfColumns(), NRow = GridMat.NrOfRows();
  // A cell needs two nodes in each direction, so a smaller grid draws nothing.
  if (NCol < 2 || NRow < 2) return;
  const double ax = ViewAngleX(), az = ViewAngleZ();
  // Chooses for each direction the order in which depth grows, so that cells run from far to near.
  // At angles 66 and 135 the rows are taken from the last down and the columns from the first up.
  const bool rowsUp = (az < 90 || az > 270) != (ax > 180);
  const bool colsUp = (az > 180) == (ax > 180);
  // A grid changed while painting was held has not resized the maps yet.
  for (TIntMatrix *m : {&ProjMapX, &ProjMapY, &ProjMapZ})
    if (m->NrOfColumns() != NCol || m->NrOfRows() != NRow) m->Resize(NCol, NRow);
  Canvas.setBrush(TColorToQColor(FColors.High));
  Canvas.setPen(Pen(FColors.Mesh));
  QImage *target = TRasterCanvas::Target(Canvas);
  std::optional<TRasterCanvas> raster;
  // If the painter draws plainly into an image, the cells are written straight into its pixels;
  // otherwise they go through the painter.
  if (target) raster.emplace(*target);
  std::vector<QPoint> points;
  const std::vector<uint8_t> finite = ProjectNodes(points);
  for (int i = 1; i < NRow; ++i) {
    const int r = rowsUp ? i : NRow - i;
    for (int j = 1; j < NCol; ++j) {
      const int c = colsUp ? j : NCol - j;
      // The corners go round the cell, so consecutive ones share an edge and 0 and 2 are diagonal.
      const int nc[4] = {c, c + 1, c + 1, c}, nr[4] = {r, r, r + 1, r + 1};
      // Numbers that grow with the drawing order and not with the grid position. CellAt uses them
      // to pick the topmost cell.
      const int seq[4] = {(i - 1) * NCol + j, (i - 1) * NCol + j + 1, i * NCol + j + 1,
                          i * NCol + j};
      size_t node[4];
      for (int k = 0; k < 4; ++k) node[k] = size_t(nc[k] - 1) * NRow + (nr[k] - 1);
      // One height that cannot be projected leaves out every cell touching it, since its point was
      // never computed.
      if (!(finite[node[0]] && finite[node[1]] && finite[node[2]] && finite[node[3]])) continue;
      TQuad quad;
      double h[4];
      for (int k = 0; k < 4; ++k) {
        quad[k] = points[node[k]];
        h[k] = GridMat.Mat[nc[k] - 1][nr[k] - 1];
        ProjMapX.Mat[nc[k] - 1][nr[k] - 1] = quad[k].x();
        ProjMapY.Mat[nc[k] - 1][nr[k] - 1] = quad[k].y();
        ProjMapZ.Mat[nc[k] - 1][nr[k] - 1] = seq[k];
      }
      // Heights 1, 2, 3 and 6 are coloured as 3 when averaged and as 6 otherwise.
      const double value =
          FColorCodeAvg ? (h[0] + h[1] + h[2] + h[3]) / 4 : std::max({h[0], h[1], h[2], h[3]});
      TColor color = ValueToColor(value);
      if (OnBeforeRenderPolygon) {
        bool handled = false;
        OnBeforeRenderPolygon(this, Canvas, handled, c, r, quad, color);
        // The maps are already filled at this point, so a cell drawn by the handler can still be
        // found under the mouse.
        if (handled) continue;
        // The handler may have left the painter drawing through a transform or clip.
        if (raster && TRasterCanvas::Target(Canvas) != target) raster.reset();
      }
      if (raster)
        DrawCell(*raster, quad, color);
      else
        DrawCell(Canvas, quad, color);
    }
  }
}

void TPlot3D::DrawCell(QPainter &Canvas, const TQuad &quad, TColor color) const {
  Canvas.setBrush(TColorToQColor(color));
  if (!FMeshVisible) Canvas.setPen(Pen(color));
  if (FMeshKind == mkMesh) {
    Canvas.drawPolygon(quad.data(), 4);
    return;
  }
  // The other kinds outline the cell in its own colour, which leaves no mesh line, and then add
  // just the lines they want.
  Canvas.setPen(Pen(color));
  Canvas.drawPolygon(quad.data(), 4);
  Canvas.setPen(Pen(FColors.Mesh));
  switch (FMeshKind) {
    case mkWaterfallHorz:
      // Corners 0 and 3 lie in the same column, as do 1 and 2, so these edges follow the columns;
      // the vertical kind below follows the rows.
      Canvas.drawLine(quad[0], quad[3]);
      Canvas.drawLine(quad[2], quad[1]);
      break;
    case mkWaterfallVert:
      Canvas.drawLine(quad[0], quad[1]);
      Canvas.drawLine(quad[2], quad[3]);
      break;
    case mkWaterfallDiag:
      Canvas.drawLine(quad[0], quad[2]);
      break;
    default:
      for (const int k : {0, 1, 3, 2}) Canvas.drawPoint(quad[k]);
      break;
  }
}

// The same cell written into the image's scanlines.
void TPlot3D::DrawCell(TRasterCanvas &Canvas, const TQuad &quad, TColor color) const {
  Canvas.FillPolygon(quad.data(), 4, color);
  // The outline takes the mesh colour only for a visible full mesh. In all other cases it matches
  // the fill, as in the painter version.
  Canvas.PolygonOutline(quad.data(), 4, FMeshKind == mkMesh && FMeshVisible ? FColors.Mesh : color);
  switch (FMeshKind) {
    case mkWaterfallHorz:
      Canvas.Line(quad[0], quad[3], FColors.Mesh);
      Canvas.Line(quad[2], quad[1], FColors.Mesh);
      break;
    case mkWaterfallVert:
      Canvas.Line(quad[0], quad[1], FColors.Mesh);
      Canvas.Line(quad[2], quad[3], FColors.Mesh);
      break;
    case mkWaterfallDiag:
      Canvas.Line(quad[0], quad[2], FColors.Mesh);
      break;
    case mkGrid:
      for (const int k : {0, 1, 3, 2}) Canvas.Pixel(quad[k], FColors.Mesh);
      break;
    default:
      break;
  }
}

void TPlot3D::RenderAxes(QPainter &Canvas) {
  std::vector<QRect> taken;
  int r = 0;
  for (int k = 1; k < 8; ++k)
    if (CornerDepth(k) < CornerDepth(r)) r = k;
  const int n = 7 - r;
  if (FVisibleAx[p3skX]) {
    // Keeps the x and y sides of the nearest corner but takes the opposite z side; flipping bit 4
    // then gives the other end of that edge.
    int a = n ^ 1, b = a ^ 4;
    // A must be the low end, because DrawAxis measures the scale from A to B.
    if (Box(a, 4) > Box(b, 4)) std::swap(a, b);
    DrawAxis(Canvas, p3skX, CornerPoint(a), CornerPoint(b), RangeXLow(), RangeXHigh(), taken);
  }
  if (FVisibleAx[p3skY]) {
    int a = n ^ 1, b = a ^ 2;
    if (Box(a, 2) > Box(b, 2)) std::swap(a, b);
    DrawAxis(Canvas, p3skY, CornerPoint(a), CornerPoint(b), RangeYLow(), RangeYHigh(), taken);
  }
  if (FVisibleAx[p3skZ]) {
    int a = 0;
    auto unitX = [&](int k) {
      return FRotMat[0][0] * (k & 4 ? 1 : -1) + FRotMat[0][1] * (k & 2 ? 1 : -1) +
             FRotMat[0][2] * (k & 1 ? 1 : -1);
    };
    // The z axis stands on the edge farthest right on screen. The two ends of a vertical edge have
    // the same screen x, since FRotMat[0][2] is 0, and the strict comparison keeps the lower
    // number. So a is the low z end and a ^ 1 the high one.
    for (int k = 1; k < 8; ++k)
      if (unitX(k) > unitX(a)) a = k;
    DrawAxis(Canvas, p3skZ, CornerPoint(a), CornerPoint(a ^ 1), RangeZLow(), RangeZHigh(), taken);
  }
}

void TPlot3D::DrawAxis(QPainter &Canvas, TP3ScaleKind kind, QPoint A, QPoint B, double Low,
                       double High, std::vector<QRect> &Taken) {
  SetCanvasFontSize(Canvas, 8);
  const TColor color = kind == p3skX ? FColors.XAx : kind == p3skY ? FColors.YAx : FColors.ZAx;
  Canvas.setPen(Pen(color));
  Canvas.setBrush(Qt::NoBrush);
  const int dec = Plot3DDecPlaces(FDecPlace[kind], High, Low);
  double t0 = 0, d = 0;
  uint16_t minor = 0;
  CalcNiceSteps(FNTicks[kind], t0, d, Low, High, minor);
  const double dir = High > Low ? 1 : -1;
  const QFontMetrics fm(Canvas.font());
  const int h = fm.height();
  const double ax = ViewAngleX(), az = ViewAngleZ() * std::numbers::pi / 180;
  // In these ranges of tilt the x and y ticks point down with their labels beneath; otherwise both
  // go above the axis.
  const bool below = ax <= 90 || (ax > 180 && ax <= 270);
  const int sg = ax > 180 ? -1 : 1;
  // The scale's bound on ticks keeps a degenerate step from looping.
  for (int i = 0; i < 20000; ++i) {
    const double u = t0 + i * d;
    // Position of the tick as a fraction of the axis: 2.5 on a scale from 0 to 10 gives 0.25. It
    // also works for a reversed range, where both differences are negative.
    const double f = (u - Low) / (High - Low);
    const QPoint P(A.x() + Rnd((B.x() - A.x()) * f), A.y() + Rnd((B.y() - A.y()) * f));
    QPoint T;
    int o;
    if (kind == p3skZ) {
      T = P + QPoint(8, 0);
      o = -(h / 2);
    } else {
      T = below ? P + QPoint(0, 8) : P - QPoint(0, 8);
      o = below ? 0 : -h;
    }
    Canvas.drawLine(P, T);
    QString text;
    // Adding up steps can leave a tiny remainder where zero is meant; compared with the span it
    // counts as zero and is written as such.
    if (std::fabs(u / (High - Low)) < 1e-14)
      text = std::fabs(High - Low) <= 100000
                 ? strff(0, 1, dec)
                 : (dec == 0 ? QStringLiteral("0") : QStringLiteral("0.0"));
    else
      text = strff(u, 1, dec);
    text = text.left(14);
    if (OnBeforeDrawScaleLabel) OnBeforeDrawScaleLabel(this, Canvas, kind, text, P.x(), P.y());
    const int half = fm.horizontalAdvance(text) / 2;
    int x;
    // The label slides sideways as the plot turns. With a tick at 100, a half width of 10 and sg
    // at 1, it starts at 90 and is centred at angle 0, but starts at 80 and ends at the tick at
    // angle 90.
    if (kind == p3skX)
      x = ViewAngleZ() <= 90 || ViewAngleZ() > 270 ? T.x() - half - sg * Rnd(std::sin(az) * half)
                                                   : T.x() - half + sg * Rnd(std::sin(az) * half);
    else if (kind == p3skY)
      x = ViewAngleZ() > 180 ? T.x() - half - sg * Rnd(std::cos(az) * half)
                             : T.x() - half + sg * Rnd(std::cos(az) * half);
    else
      x = T.x() + 3;
    // On a foreshortened axis the labels crowd together: one that would cover another is left out.
    const QRect box(x, T.y() + o, fm.horizontalAdvance(text), h);
    if (!Overlaps(box, Taken)) {
      Canvas.drawText(x, T.y() + o + fm.ascent(), text);
      Taken.push_back(box);
    }
    // Stops on a zero step or when the next tick would pass High. A thousandth of a step is
    // tolerated, so a last tick that rounding puts just beyond High is still drawn; dir makes the
    // test hold for falling scales.
    if (!(d != 0) || !(dir * (t0 + (i + 1) * d - High) <= dir * 0.001 * d)) break;
  }
  DrawCaption(Canvas, kind, A, B, Taken);
}

void TPlot3D::DrawCaption(QPainter &Canvas, TP3ScaleKind kind, QPoint A, QPoint B,
                          std::vector<QRect> &Taken) {
  const double L = std::hypot(double(B.x() - A.x()), double(B.y() - A.y()));
  // An axis seen end-on shrinks to a point and has no direction to place a caption by.
  if (L == 0) return;
  const QFontMetrics fm(Canvas.font());
  const QString &text = FCapt[kind];
  const QSize size(fm.horizontalAdvance(text), fm.height());
  QRect box;
  QPointF away;  // the unit step away from the axis
  if (kind == p3skZ) {
    box = QRect(QPoint(A.x() + FLabDist[kind], (A.y() + B.y()) / 2 - 8), size);
    away = QPointF(1, 0);
  } else {
    const QPoint m((A.x() + B.x()) / 2, (A.y() + B.y()) / 2);
    const double ax = ViewAngleX(), az = ViewAngleZ();
    const int side = ax <= 90 || (ax > 180 && ax <= 270) ? -1 : 1;
    const bool first = kind == p3skX ? (az <= 90 || az > 270) : az > 180;
    const double s = (first ? 1 : -1) * side;
    // Perpendicular to the axis and one pixel long, with s choosing the side. For a level axis
    // running right, s at -1 gives (0, 1), which is downwards.
    away = QPointF(s * (B.y() - A.y()) / L, -s * (B.x() - A.x()) / L);
    const double k = FLabDist[kind];
    box = QRect(QPoint(0, 0), size);
    box.moveCenter(m + QPoint(Rnd(k * away.x()), Rnd(k * away.y())));
  }
  // Moved on away from the axis until it covers no scale label or other caption.
  const QRect start = box;
  // Each try is measured from the start, so rounding does not add up. After 50 steps of 4 pixels,
  // 200 in all, the caption is drawn where it is even if it still overlaps.
  for (int step = 1; step <= 50 && Overlaps(box, Taken); ++step)
    box = start.translated(Rnd(4 * step * away.x()), Rnd(4 * step * away.y()));
  Canvas.drawText(box.left(), box.top() + fm.ascent(), text);
  Taken.push_back(box);
}

void TPlot3D::DrawOnForeignCanvas(QPainter &cv) {
  // Held so that changes made by handlers while cv is being drawn do not start a paint of their
  // own; the release at the end repaints the model's picture.
  FSuppressPaint = true;
  cv.save();
  RenderPlot(cv, false);
  cv.restore();
  SetSuppressPaint(false);
}
