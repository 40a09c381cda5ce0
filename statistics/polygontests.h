// Point-in-polygon test and bounding box of polygons given as point arrays.
#pragma once

#include "foundation/basetypes.h"

#include <vector>

// Sign-product crossing test; points on an edge or a vertex count as outside. False for an
// empty polygon.
bool IsPointInPolygon(const TPDblArray &Polygon, double X, double Y);

// IsPointInPolygon for many points against one polygon: points outside the bounding box are
// out at once, and only the edges whose height range holds the point's y are tested (every other
// edge cannot decide). Same answers as IsPointInPolygon.
class TPolygonIndex {
 public:
  explicit TPolygonIndex(const TPDblArray &Polygon);
  bool Contains(double X, double Y) const;

 private:
  int Bucket(double Y) const;

  const TPDblArray &FPolygon;
  bool FIndexed = false;
  double FMinX = 0, FMinY = 0, FMaxX = 0, FMaxY = 0;
  double FScale = 0;
  std::vector<int> FStart;  // edges of bucket b: FEdges[FStart[b] .. FStart[b + 1] - 1]
  std::vector<int> FEdges;  // edge i runs from vertex i - 1 (the last one for i = 0) to vertex i
};

// Extremes of the coordinates; all 0 for an empty polygon.
void PolygonExtent(const TPDblArray &Polygon, double &MinX, double &MinY, double &MaxX,
                   double &MaxY);
