// The digitizer's point and segment store.
#include "dataedit/digipoints.h"

#include <cstddef>

// Keeps the points in one vector, numbered from 1 for callers and indexed by i - 1 inside.
// Segments exist only as Start flags, from which the counts, starts and segment numbers are
// derived on each call. Inserting builds on the nearest-point search, and deleting passes the flag
// on where needed.
TDigiPoint TDigiPointStore::Point(int i) const {
  return Inside(i) ? FPoints[size_t(i - 1)] : TDigiPoint{};
}

bool TDigiPointStore::StartsSegment(int i) const {
  return i == 1 || (Inside(i) && FPoints[size_t(i - 1)].Start);
}

int TDigiPointStore::Add(double x, double y, bool StartsNewSegment) {
  FPoints.push_back({x, y, StartsNewSegment || FPoints.empty()});
  return NumPoints();
}

void TDigiPointStore::SetPosition(int i, double x, double y) {
  if (!Inside(i)) return;
  FPoints[size_t(i - 1)].x = x;
  FPoints[size_t(i - 1)].y = y;
}

// Does not check i; the callers here pass numbers within the list.
double TDigiPointStore::Dist2(int i, double px, double py) const {
  const TDigiPoint &p = FPoints[size_t(i - 1)];
  return (p.x - px) * (p.x - px) + (p.y - py) * (p.y - py);
}

int TDigiPointStore::FindNearestPoint(double px, double py) const {
  int best = 0;
  double bestDist = 0;
  for (int i = 1; i <= NumPoints(); ++i) {
    const double d = Dist2(i, px, py);
    if (best == 0 || d < bestDist) {
      best = i;
      bestDist = d;
    }
  }
  return best;
}

bool TDigiPointStore::FindInsertPosition(double px, double py, int &n, int &m) const {
  n = FindNearestPoint(px, py);
  m = 0;
  if (n == 0) return false;
  // The end points have one neighbour; elsewhere the nearer one is taken, the following one on a
  // tie. Segment borders play no part.
  if (n == 1)
    m = 2;
  else if (n == NumPoints())
    m = NumPoints() - 1;
  else
    m = Dist2(n - 1, px, py) >= Dist2(n + 1, px, py) ? n + 1 : n - 1;
  return true;
}

int TDigiPointStore::Insert(double px, double py) {
  int n = 0, m = 0;
  if (!FindInsertPosition(px, py, n, m)) return 0;
  // The larger number is the place between the two: n = 3 and m = 2 insert point 3, and the old
  // point 3 becomes 4. If that old point starts a segment, the new one joins the segment before.
  const int at = n > m ? n : m;
  FPoints.insert(FPoints.begin() + (at - 1), TDigiPoint{px, py, false});
  return at;
}

bool TDigiPointStore::Delete(int i) {
  if (!Inside(i)) return false;
  const bool start = StartsSegment(i);
  FPoints.erase(FPoints.begin() + (i - 1));
  // If the deleted point was the last one, no point has moved to i and there is nothing to mark.
  if (start && Inside(i)) FPoints[size_t(i - 1)].Start = true;
  return true;
}

int TDigiPointStore::DeleteSegment(int i) {
  if (!Inside(i)) return 0;
  int first = i;
  while (!StartsSegment(first)) --first;
  int last = first;
  while (last < NumPoints() && !StartsSegment(last + 1)) ++last;
  FPoints.erase(FPoints.begin() + (first - 1), FPoints.begin() + last);
  if (!FPoints.empty()) FPoints.front().Start = true;
  return last - first + 1;
}

int TDigiPointStore::SegmentOf(int i) const {
  if (!Inside(i)) return 0;
  int seg = 0;
  for (int k = 1; k <= i; ++k)
    if (StartsSegment(k)) ++seg;
  return seg;
}

std::vector<int> TDigiPointStore::SegmentCounts() const {
  std::vector<int> counts;
  for (int k = 1; k <= NumPoints(); ++k) {
    // Point 1 starts a segment, so counts has an element before back() is used.
    if (StartsSegment(k)) counts.push_back(0);
    ++counts.back();
  }
  return counts;
}

std::vector<int> TDigiPointStore::SegmentStarts() const {
  std::vector<int> starts;
  for (int k = 1; k <= NumPoints(); ++k)
    if (StartsSegment(k)) starts.push_back(k);
  return starts;
}
