// Solid polygons, one-pixel lines and single pixels written straight into the scanlines of a
// 32-bit image, for pictures made of very many small shapes where QPainter's cost per call
// dominates. The pixels follow QPainter's aliased raster rules: a polygon covers the pixels whose
// centres lie inside it (odd-even rule); a line sets one pixel per step along its longer
// direction, stepped in fixed point as QPainter's one-pixel pen does, and a path's segments meet
// as they do there. Painters on other devices, or with a transform, clip, composition mode or
// antialiasing, keep drawing through QPainter.
#pragma once

#include "foundation/basetypes.h"

#include <QPoint>
#include <QRect>

#include <cstdint>

class QImage;
class QPainter;

class TRasterCanvas {
 public:
  // The image the painter draws on when it can be written directly, else null.
  static QImage *Target(QPainter &Canvas);

  explicit TRasterCanvas(QImage &Image);

  // Points are in the image's pixels and may lie outside it.
  void FillPolygon(const QPoint *Points, int Count, TColor Color);
  // A line with both ends, as QPainter::drawLine; a polyline with its two outer ends; the closed
  // outline of a polygon.
  void Line(QPoint A, QPoint B, TColor Color);
  void Polyline(const QPoint *Points, int Count, TColor Color);
  void PolygonOutline(const QPoint *Points, int Count, TColor Color);
  void Pixel(QPoint P, TColor Color) {
    if (unsigned(P.x()) < unsigned(FWidth) && unsigned(P.y()) < unsigned(FHeight))
      Row(P.y())[P.x()] = Argb(Color);
  }

 private:
  struct TFixed {  // a point in 26.6 fixed point
    int64_t x, y;
  };
  struct TSegment {
    bool xMajor, swapped;
    int64_t lo, hi, v, inc;  // pixels lo..hi - 1 along u, v at lo in 16.16
    int dir;
  };
  static TFixed Fixed(QPoint p);
  static TSegment Walk(TFixed A, TFixed B, int &Caps);
  static uint32_t Argb(TColor c) {
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  uint32_t *Row(int y) const { return reinterpret_cast<uint32_t *>(FBits + y * FBytesPerLine); }
  void Span(int y, int x0, int x1, uint32_t Argb) const;
  void FillSmallPolygon(const QPoint *Points, int Count, QRect Box, uint32_t Argb);
  // Where the stroke of a path stands between its segments: the last pixel set, the direction
  // it was walked in and whether it was nearly axis-parallel.
  struct TStroke {
    bool Started = false;
    int64_t LastX = 0, LastY = 0;
    int Dir = 0;
    bool AxisAligned = false;
    void Finish(int64_t u, int64_t v, bool xMajor, int dir, int64_t inc);
    void Before(QPoint A, QPoint B);
  };
  bool Clip(QPoint A, QPoint B, TStroke &Stroke, TFixed &a, TFixed &b) const;
  void Segment(QPoint A, QPoint B, int Caps, TStroke &Stroke, uint32_t Argb);
  static void Meet(const TStroke &Stroke, TSegment &s, int64_t &lastV);
  void Pixels(bool xMajor, int64_t lo, int64_t hi, int64_t v, int64_t inc, uint32_t Argb);

  unsigned char *FBits;
  qsizetype FBytesPerLine;
  int FWidth, FHeight;
};
