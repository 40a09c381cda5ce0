// Distances in the plane: point to rectangle, to line segment and to axis-parallel ellipse.
#pragma once

#include "foundation/basetypes.h"

#include <QPoint>
#include <QRect>

// R's left(), top(), right() and bottom() are its edges, with left < right and top < bottom.
// Points in a corner region get the rounded distance to the nearest corner.
int DistPointToRect(QPoint P, const QRect &R);

// Distance from P to the segment A-B; a segment of length 0 gives the distance to A.
double DistPointToSegment(TPointDouble P, TPointDouble A, TPointDouble B);

// Distance from P to the ellipse of the given centre and half-axes (both > 0); Nearest receives
// the point of the ellipse nearest to P.
double DistPointToEllipse(TPointDouble P, TPointDouble &Nearest, double CenterX, double CenterY,
                          double HalfAxisX, double HalfAxisY);
