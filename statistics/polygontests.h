// Point-in-polygon test and bounding box of polygons given as point arrays.
#pragma once

#include "foundation/basetypes.h"

// Sign-product crossing test; points on an edge or a vertex count as outside. False for an
// empty polygon.
bool IsPointInPolygon(const TPDblArray &Polygon, double X, double Y);

// Extremes of the coordinates; all 0 for an empty polygon.
void PolygonExtent(const TPDblArray &Polygon, double &MinX, double &MinY, double &MaxX,
                   double &MaxY);
