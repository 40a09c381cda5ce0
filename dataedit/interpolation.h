// The estimate of the interpolation tool: the straight line through two reference points, or
// the parabola through three, read at x (extrapolated outside the points).
#pragma once

#include <QString>

class TDataTable;

// Significant digits of the shown estimate: the label's default of two would show 2.975 as 3.
inline constexpr int EstimateDigits = 7;

struct TRefPoint {
  double x = 0;
  double y = 0;
};

// k·x + d of the line through P1 and P2. False, with Message set to the line's error and Y
// untouched, when the points share their x.
bool EstimateLinear(const TRefPoint &P1, const TRefPoint &P2, double x, double &Y,
                    QString &Message);
// The parabola through the three points at x. False, with Message, when two share their x.
bool EstimateQuadratic(const TRefPoint &P1, const TRefPoint &P2, const TRefPoint &P3, double x,
                       double &Y, QString &Message);

// The first row (from 1) of a table of points (x in column 1, y in column 2) with an empty cell,
// 0 when every point is complete: a point without its x or y gives no estimate.
int FirstIncompletePoint(const TDataTable &Points);
