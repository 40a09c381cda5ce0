// Linear and quadratic estimates of the interpolation tool.
#include "dataedit/interpolation.h"

#include "datatable/datatable.h"
#include "statistics/sline.h"

bool EstimateLinear(const TRefPoint &P1, const TRefPoint &P2, double x, double &Y,
                    QString &Message) {
  try {
    TSLine line;
    // Coincident points leave the line as it was: take them as the vertical line they share.
    if (!line.LineFrom2Points(P1.x, P1.y, P2.x, P2.y)) {
      line.SetParA(1);
      line.SetParB(0);
    }
    double k = 0, d = 0;
    line.CalcKDForm(k, d);
    Y = k * x + d;
    return true;
  } catch (const EQKTSLineError &e) {
    Message = e.Message();
    return false;
  }
}

bool EstimateQuadratic(const TRefPoint &P1, const TRefPoint &P2, const TRefPoint &P3, double x,
                       double &Y, QString &Message) {
  if (P1.x == P2.x || P1.x == P3.x || P2.x == P3.x) {
    Message = QStringLiteral("cannot fit a parabola through points with equal x");
    return false;
  }
  // Lagrange's form through the three points.
  const auto term = [x](const TRefPoint &a, const TRefPoint &b, const TRefPoint &c) {
    return a.y * (x - b.x) * (x - c.x) / ((a.x - b.x) * (a.x - c.x));
  };
  Y = term(P1, P2, P3) + term(P2, P1, P3) + term(P3, P1, P2);
  return true;
}

int FirstIncompletePoint(const TDataTable &Points) {
  for (int r = 1; r <= Points.NrOfRows(); ++r)
    if (Points.IsEmpty(1, r) || Points.IsEmpty(2, r)) return r;
  return 0;
}
