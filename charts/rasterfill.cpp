// Polygons, lines and pixels written straight into 32-bit scanlines.
#include "charts/rasterfill.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int MaxPolygonPoints = 8;

// floor without the library call, for the moderate values of pixel positions.
double Floor(double v) {
  const double t = double(int64_t(v));
  return t > v ? t - 1 : t;
}

// A handful of crossings: compare and exchange in place, one value at a time.
void SortCrossings(double *xs, int n) {
  for (int i = 1; i < n; ++i) {
    const double v = xs[i];
    int k = i;
    for (; k > 0 && v < xs[k - 1]; --k) xs[k] = xs[k - 1];
    xs[k] = v;
  }
}

// The edges that span rows, each from its upper end a, down by (dx, dy) with dy > 0.
struct TPolyEdge {
  int top, bottom;
  int64_t ax, ay, dx, dy;
};

int PolyEdges(const QPoint *Points, int Count, TPolyEdge *Edges) {
  int ne = 0;
  for (int i = 0; i < Count; ++i) {
    QPoint a = Points[i], b = Points[(i + 1) % Count];
    if (a.y() == b.y()) continue;
    if (a.y() > b.y()) std::swap(a, b);
    Edges[ne++] = {a.y(), b.y(), a.x(), a.y(), int64_t(b.x()) - a.x(), int64_t(b.y()) - a.y()};
  }
  return ne;
}

}  // namespace

QImage *TRasterCanvas::Target(QPainter &Canvas) {
  QPaintDevice *dev = Canvas.device();
  if (!dev || dev->devType() != QInternal::Image) return nullptr;
  auto *img = static_cast<QImage *>(dev);
  const QImage::Format f = img->format();
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
      f != QImage::Format_ARGB32_Premultiplied)
    return nullptr;
  if (Canvas.transform().type() != QTransform::TxNone || Canvas.hasClipping() ||
      Canvas.compositionMode() != QPainter::CompositionMode_SourceOver || Canvas.opacity() != 1.0 ||
      Canvas.testRenderHint(QPainter::Antialiasing))
    return nullptr;
  return img;
}

TRasterCanvas::TRasterCanvas(QImage &Image)
    : FBits(Image.bits()),
      FBytesPerLine(Image.bytesPerLine()),
      FWidth(Image.width()),
      FHeight(Image.height()) {}

void TRasterCanvas::Span(int y, int x0, int x1, uint32_t Argb) const {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, FWidth);
  if (x0 < x1) std::fill(Row(y) + x0, Row(y) + x1, Argb);
}

// Centre (x + 0.5, y + 0.5) against every edge that spans its row: the crossing lies left of the
// centre when (2x + 1 - 2ax) dy > (2y + 1 - 2ay) dx.
void TRasterCanvas::FillSmallPolygon(const QPoint *Points, int Count, QRect Box, uint32_t Argb) {
  TPolyEdge edges[MaxPolygonPoints];
  const int ne = PolyEdges(Points, Count, edges);
  const QRect r = Box & QRect(0, 0, FWidth, FHeight);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    uint32_t *row = Row(y);
    for (int x = r.left(); x <= r.right(); ++x) {
      bool inside = false;
      for (int e = 0; e < ne; ++e) {
        const TPolyEdge &t = edges[e];
        if (y >= t.top && y < t.bottom &&
            (2 * x + 1 - 2 * t.ax) * t.dy > (2 * y + 1 - 2 * t.ay) * t.dx)
          inside = !inside;
      }
      if (inside) row[x] = Argb;
    }
  }
}

// A pixel is inside when an odd number of edges cross the line through its centre left of the
// centre: its centre lies right of a pair's first crossing and not right of its second.
// Polygons of a few pixels test each pixel (exactly, without divisions); larger ones go
// scanline by scanline through the crossings.
void TRasterCanvas::FillPolygon(const QPoint *Points, int Count, TColor Color) {
  if (Count < 3 || Count > MaxPolygonPoints) return;
  int xmin = Points[0].x(), xmax = xmin, ymin = Points[0].y(), ymax = ymin;
  for (int i = 1; i < Count; ++i) {
    xmin = std::min(xmin, Points[i].x());
    xmax = std::max(xmax, Points[i].x());
    ymin = std::min(ymin, Points[i].y());
    ymax = std::max(ymax, Points[i].y());
  }
  const int y0 = std::max(ymin, 0), y1 = std::min(ymax, FHeight);
  if (y0 >= y1) return;
  if (int64_t(xmax) - xmin <= 6 && ymax - ymin <= 6) {
    FillSmallPolygon(Points, Count, QRect(QPoint(xmin, ymin), QPoint(xmax - 1, ymax - 1)),
                     Argb(Color));
    return;
  }
  TPolyEdge edges[MaxPolygonPoints];
  const int ne = PolyEdges(Points, Count, edges);
  double slope[MaxPolygonPoints];
  for (int e = 0; e < ne; ++e) slope[e] = double(edges[e].dx) / double(edges[e].dy);
  const uint32_t argb = Argb(Color);
  double xs[MaxPolygonPoints];
  for (int y = y0; y < y1; ++y) {
    int n = 0;
    for (int e = 0; e < ne; ++e)
      if (y >= edges[e].top && y < edges[e].bottom)
        xs[n++] = double(edges[e].ax) + (y + 0.5 - double(edges[e].ay)) * slope[e];
    SortCrossings(xs, n);
    for (int i = 0; i + 1 < n; i += 2) {
      const double a = Floor(xs[i] + 0.5), b = Floor(xs[i + 1] + 0.5);
      if (a < b) Span(y, int(std::max(a, -1.0)), int(std::min(b, double(FWidth) + 1)), argb);
    }
  }
}

// Segments as QPainter's one-pixel pen strokes them. Along the longer direction u, walked upwards
// from the lower end, the pixels lo..hi - 1 (hi too with a cap at that end); the other
// coordinate v in 16.16 fixed point, stepped by the truncated slope, which a cap at the lower end
// moves back by half a step. Within a path each segment meets the last pixel of the one before:
// a repeated pixel is left out, a gap of more than a pixel (or a diagonal step between two
// axis-parallel segments) is closed by one more pixel.
namespace {

enum : int { CapBegin = 1, CapEnd = 2 };
enum : int { TopToBottom = 1, BottomToTop = 2, LeftToRight = 4, RightToLeft = 8 };

}  // namespace

TRasterCanvas::TFixed TRasterCanvas::Fixed(QPoint p) {
  return {int64_t(p.x()) * 64, int64_t(p.y()) * 64};
}

TRasterCanvas::TSegment TRasterCanvas::Walk(TFixed A, TFixed B, int &Caps) {
  TSegment s;
  s.xMajor = !(std::abs(B.x - A.x) < std::abs(B.y - A.y));
  int64_t u0 = s.xMajor ? A.x : A.y, v0 = s.xMajor ? A.y : A.x;
  int64_t u1 = s.xMajor ? B.x : B.y, v1 = s.xMajor ? B.y : B.x;
  s.swapped = u1 < u0;
  if (s.swapped) {
    std::swap(u0, u1);
    std::swap(v0, v1);
    Caps = (Caps & CapBegin ? CapEnd : 0) | (Caps & CapEnd ? CapBegin : 0);
  }
  s.dir =
      s.xMajor ? (s.swapped ? RightToLeft : LeftToRight) : (s.swapped ? BottomToTop : TopToBottom);
  // The truncated quotient; a double division gives it exactly while dv * 65536 stays far
  // below 2^53.
  const int64_t dv = v1 - v0, du = u1 - u0;
  s.inc = du == 0                  ? 0
          : std::abs(dv) < 1 << 30 ? int64_t(double(dv * 65536) / double(du))
                                   : dv * 65536 / du;
  s.v = v0 * 1024;
  if (Caps & CapBegin) {
    u0 -= 32;
    s.v -= s.inc >> 1;
  }
  if (Caps & CapEnd) u1 += 32;
  s.lo = (u0 + 32) >> 6;
  s.hi = (u1 + 32) >> 6;
  s.v += ((s.lo << 6) + (s.inc > 0 ? 32 : 0) - u0) * s.inc >> 6;
  return s;
}

namespace {

// Cuts the line to the rectangle in floating point, as QPainter does before it steps in fixed
// point; false when nothing is left. EndCut tells that the second end was moved.
bool ClipLine(double &x1, double &y1, double &x2, double &y2, QRectF r, bool &EndCut) {
  EndCut = false;
  auto cut = [&](double &a1, double &b1, double &a2, double &b2, double lo, double hi) {
    if (a1 < lo) {
      if (a2 <= lo) return false;
      b1 += (b2 - b1) / (a2 - a1) * (lo - a1);
      a1 = lo;
    } else if (a1 > hi) {
      if (a2 >= hi) return false;
      b1 += (b2 - b1) / (a2 - a1) * (hi - a1);
      a1 = hi;
    }
    if (a2 < lo || a2 > hi) {
      const double e = a2 < lo ? lo : hi;
      b2 += (b2 - b1) / (a2 - a1) * (e - a2);
      a2 = e;
      EndCut = true;
    }
    return true;
  };
  return cut(x1, y1, x2, y2, r.left(), r.right()) && cut(y1, x1, y2, x2, r.top(), r.bottom());
}

}  // namespace

void TRasterCanvas::TStroke::Finish(int64_t u, int64_t v, bool xMajor, int dir, int64_t inc) {
  Started = true;
  LastX = xMajor ? u : v;
  LastY = xMajor ? v : u;
  Dir = dir;
  AxisAligned = std::abs(inc) < (1 << 14);
}

// The state after the closing segment of a polygon, which its first segment meets.
void TRasterCanvas::TStroke::Before(QPoint A, QPoint B) {
  int caps = 0;
  const TSegment s = Walk(Fixed(A), Fixed(B), caps);
  if (s.lo == s.hi) return;
  const int64_t u = s.swapped ? s.lo : s.hi - 1;
  Finish(u, (s.v + (u - s.lo) * s.inc) >> 16, s.xMajor, s.dir, s.inc);
}

// The segment cut to the image widened by a pixel each way, in 26.6 fixed point; false when
// nothing is left. A cut end breaks the stroke.
bool TRasterCanvas::Clip(QPoint A, QPoint B, TStroke &Stroke, TFixed &a, TFixed &b) const {
  a = Fixed(A);
  b = Fixed(B);
  const QRect r(-1, -1, FWidth + 3, FHeight + 3);
  if (r.contains(A) && r.contains(B)) return true;
  double x1 = A.x(), y1 = A.y(), x2 = B.x(), y2 = B.y();
  bool endCut = false;
  const bool kept = ClipLine(x1, y1, x2, y2, QRectF(-1, -1, FWidth + 2, FHeight + 2), endCut);
  if (!kept || endCut) Stroke.Started = false;
  a = {int64_t(x1 * 64), int64_t(y1 * 64)};
  b = {int64_t(x2 * 64), int64_t(y2 * 64)};
  return kept;
}

void TRasterCanvas::Segment(QPoint A, QPoint B, int Caps, TStroke &Stroke, uint32_t Argb) {
  TFixed a, b;
  if (!Clip(A, B, Stroke, a, b)) return;
  int caps = Caps;
  TSegment s = Walk(a, b, caps);
  const int mask = s.xMajor ? LeftToRight | RightToLeft : TopToBottom | BottomToTop;
  // A stroke turning back gets a cap where it turns.
  if ((Stroke.Dir ^ mask) == s.dir) {
    caps = Caps | CapBegin;
    s = Walk(a, b, caps);
  }
  if (s.lo == s.hi) return;
  const int64_t lastU = s.swapped ? s.lo : s.hi - 1;
  int64_t lastV = (s.v + (lastU - s.lo) * s.inc) >> 16;
  if (Stroke.Started) Meet(Stroke, s, lastV);
  Stroke.Finish(lastU, lastV, s.xMajor, s.dir, s.inc);
  Pixels(s.xMajor, s.lo, std::max(s.hi, s.lo + 1), s.v, s.inc, Argb);
}

// Where the segment meets the stroke's last pixel: a repeated pixel is left out, a gap is closed,
// a step of more than a pixel along the same direction is evened out by half a step.
void TRasterCanvas::Meet(const TStroke &Stroke, TSegment &s, int64_t &lastV) {
  const int64_t firstU = s.swapped ? s.hi - 1 : s.lo;
  const int64_t firstV = (s.v + (firstU - s.lo) * s.inc) >> 16;
  const int64_t pu = s.xMajor ? Stroke.LastX : Stroke.LastY;
  const int64_t pv = s.xMajor ? Stroke.LastY : Stroke.LastX;
  const bool axisAligned = std::abs(s.inc) < (1 << 14);
  if (pu == firstU && pv == firstV) {
    if (s.swapped) {
      --s.hi;
    } else {
      ++s.lo;
      s.v += s.inc;
    }
  } else if (Stroke.Dir != s.dir &&
             ((axisAligned && Stroke.AxisAligned && pu != firstU && pv != firstV) ||
              std::abs(pu - firstU) > 1 || std::abs(pv - firstV) > 1)) {
    if (s.swapped) {
      ++s.hi;
    } else {
      --s.lo;
      s.v -= s.inc;
    }
  } else if (Stroke.Dir == s.dir && std::abs(pv - firstV) <= 1 && std::abs(pu - firstU) > 1) {
    const int64_t lastU = s.hi - 1;
    s.v += s.inc >> 1;
    lastV = s.swapped ? s.v >> 16 : (s.v + (lastU - s.lo) * s.inc) >> 16;
  }
}

// The pixels u = lo..hi - 1 along the major direction that lie inside the image.
void TRasterCanvas::Pixels(bool xMajor, int64_t lo, int64_t hi, int64_t v, int64_t inc,
                           uint32_t Argb) {
  const int64_t uSize = xMajor ? FWidth : FHeight, vSize = xMajor ? FHeight : FWidth;
  const int64_t vEnd = (v + (hi - 1 - lo) * inc) >> 16;
  if (lo >= 0 && hi <= uSize && (v >> 16) >= 0 && (v >> 16) < vSize && vEnd >= 0 && vEnd < vSize) {
    for (int64_t u = lo; u < hi; ++u, v += inc) {
      if (xMajor)
        Row(int(v >> 16))[u] = Argb;
      else
        Row(int(u))[v >> 16] = Argb;
    }
    return;
  }
  int64_t first = std::max<int64_t>(lo, 0), last = std::min<int64_t>(hi - 1, uSize - 1);
  if (inc != 0) {
    // The steps whose v can lie inside the image, widened by one each way.
    const double ka = -double(v) / inc, kb = (double(vSize) * 65536 - v) / inc;
    first = std::max<int64_t>(first, lo + int64_t(Floor(std::min(ka, kb))) - 1);
    last = std::min<int64_t>(last, lo + int64_t(Floor(std::max(ka, kb))) + 2);
  } else if ((v >> 16) < 0 || (v >> 16) >= vSize) {
    return;
  }
  v += (first - lo) * inc;
  for (int64_t u = first; u <= last; ++u, v += inc) {
    const int64_t pv = v >> 16;
    if (pv < 0 || pv >= vSize) continue;
    if (xMajor)
      Row(int(pv))[u] = Argb;
    else
      Row(int(u))[pv] = Argb;
  }
}

void TRasterCanvas::Line(QPoint A, QPoint B, TColor Color) {
  TStroke stroke;
  Segment(A, B, CapBegin | CapEnd, stroke, Argb(Color));
}

void TRasterCanvas::Polyline(const QPoint *Points, int Count, TColor Color) {
  TStroke stroke;
  for (int i = 0; i + 1 < Count; ++i)
    Segment(Points[i], Points[i + 1], (i == 0 ? CapBegin : 0) | (i + 2 == Count ? CapEnd : 0),
            stroke, Argb(Color));
}

void TRasterCanvas::PolygonOutline(const QPoint *Points, int Count, TColor Color) {
  if (Count < 2) return;
  TStroke stroke;
  // A last point that repeats the first closes the polygon itself: the stroke comes from the
  // point before it.
  const bool closedByRepeat = Count > 2 && Points[Count - 1] == Points[0];
  stroke.Before(Points[Count - (closedByRepeat ? 2 : 1)], Points[0]);
  for (int i = 0; i < Count; ++i)
    Segment(Points[i], Points[(i + 1) % Count], 0, stroke, Argb(Color));
}
