// Drawing in whole logical pixels as the controls' pictures are specified: lines leave out their
// end point, rectangles outline their left/top edge up to one pixel before right/bottom. Axis-
// parallel lines are filled pixel rows, so they stay crisp at any device pixel ratio.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

#include <cmath>
#include <initializer_list>

class QPainter;

// From (x1, y1) towards (x2, y2), without the end point; slanted lines are drawn smoothly.
void PixelLine(QPainter &p, int x1, int y1, int x2, int y2, const QColor &color);
// Joined lines through the points; only the last point is left out.
void PixelPolyline(QPainter &p, std::initializer_list<QPoint> points, const QColor &color);
// Outline from (x1, y1) to (x2 - 1, y2 - 1) in pen, the inside filled with brush when valid.
void PixelRectangle(QPainter &p, int x1, int y1, int x2, int y2, const QColor &pen,
                    const QColor &brush = QColor());
// An off-screen picture of the logical size for a device pixel ratio, filled with color.
QImage NewPicture(QSize size, qreal dpr, const QColor &color);

// Nearest integer, halves to even, as the pictures' coordinates are specified.
inline int RoundInt(double v) { return int(std::nearbyint(v)); }
