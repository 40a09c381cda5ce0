// The digitized points of the curve digitizer: one list in curve order, split into segments by
// the points that start one (point 1 always starts segment 1), with the nearest-point search,
// insertion between neighbours and deletion of points and whole segments.
#pragma once

#include <vector>

struct TDigiPoint {
  double x = 0, y = 0;  // bitmap pixels
  bool Start = false;   // starts a segment (the row attribute 1)
};

class TDigiPointStore {
 public:
  int NumPoints() const { return int(FPoints.size()); }
  // Point i (1-based); a default point outside 1..NumPoints.
  TDigiPoint Point(int i) const;
  // Whether point i opens a segment: point 1 always does.
  bool StartsSegment(int i) const;
  void Clear() { FPoints.clear(); }

  // Appends a point; answers its number.
  int Add(double x, double y, bool StartsNewSegment);
  // Sets the position of point i; ignored outside the list.
  void SetPosition(int i, double x, double y);

  // The point with the smallest squared distance (the lower number on ties); 0 with no points.
  int FindNearestPoint(double px, double py) const;
  // The nearest point n and the neighbour m the new point goes beside (m may be NumPoints + 1
  // for a single point); false, n = m = 0, with no points.
  bool FindInsertPosition(double px, double py, int &n, int &m) const;
  // Inserts (px, py) between the nearest point and its neighbour, not starting a segment;
  // answers the new point's number, 0 with no points.
  int Insert(double px, double py);
  // Removes point i; when it started a segment, the next point starts it instead. False outside.
  bool Delete(int i);
  // Removes the segment that holds point i; answers the number of points removed.
  int DeleteSegment(int i);

  // Segment number (1-based) of point i; 0 outside.
  int SegmentOf(int i) const;
  // The number of points of each segment, in order; empty with no points.
  std::vector<int> SegmentCounts() const;
  // First point (1-based) of each segment, in order.
  std::vector<int> SegmentStarts() const;

 private:
  bool Inside(int i) const { return i >= 1 && i <= NumPoints(); }
  double Dist2(int i, double px, double py) const;
  std::vector<TDigiPoint> FPoints;
};
