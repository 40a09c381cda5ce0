// Running integrals of a column above a straight baseline.
#include "dataedit/signalintegration.h"

#include "dataedit/signalcharts.h"
#include "datatable/datatable.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Sums a column above a baseline, finds the baseline's reference points and computes the window's
// x ranges. AutoBasePoint can supply the points of a TBasePoints, IntegrateColumn evaluates that
// line at each row, and StoreIntegral copies the running sums into a table. Rows are 1-based,
// Running is 0-based.
double TBasePoints::At(double x) const {
  // Equal x would divide by zero below.
  if (P1x == P2x) return (P1y + P2y) / 2;
  return P1y + (P2y - P1y) * (x - P1x) / (P2x - P1x);
}

TIntegral IntegrateColumn(const TDataTable &Data, int Col, int First, int Last, TIntBaseline Mode,
                          const TBasePoints &Base) {
  TIntegral result;
  const int m = Data.NrOfRows();
  result.Running.assign(m, 0.0);
  // Swapping comes before the clamping, so each end is held at its own side. A stretch wholly
  // outside the table then leaves First above Last, and the loop does not run.
  if (Last < First) std::swap(First, Last);
  result.First = First = std::max(First, 1);
  result.Last = Last = std::min(Last, m);
  double sum = 0;
  for (int row = First; row <= Last; ++row) {
    if (!Data.IsNumber(Col, row))
      ++result.LeftOut;
    else
      sum += Data.Elem(Col, row) - (Mode == ibNone ? 0.0 : Base.At(row));
    // A cell without a number repeats the previous sum, so the curve runs level there.
    result.Running[row - 1] = sum;
  }
  result.Total = sum;
  return result;
}

TAutoBase AutoBasePoint(const TDataTable &Data, int Col, double x, bool UseX, double &Px,
                        double &Py) {
  const int m = Data.NrOfRows();
  TAutoBase base;
  if (m < 1 || Col < 1 || Col > Data.NrOfColumns()) return base;
  // The early return guarantees m >= 1, which std::clamp needs for its bounds.
  const int under = std::clamp(RoundEven(x), 1, m);
  for (int d = 0; d <= m && base.Row == 0; ++d) {
    const int below = under - d, above = under + d;
    const bool lowOk = below >= 1 && Data.IsNumber(Col, below);
    const bool highOk = above <= m && Data.IsNumber(Col, above);
    // Distances are taken from x itself, not the rounded row. With row 5 empty, x = 5.4 takes row
    // 6 (0.6 against 1.4); x = 5 is a tie and takes row 4.
    if (lowOk && highOk)
      base.Row = std::abs(x - above) < std::abs(x - below) ? above : below;
    else if (lowOk || highOk)
      base.Row = lowOk ? below : above;
  }
  if (base.Row == 0) return base;
  // The unclamped row is compared, so a crosshair beyond the table also counts as substituted.
  base.Substituted = base.Row != RoundEven(x);
  Px = UseX ? x : base.Row;
  Py = Data.Elem(Col, base.Row);
  return base;
}

int NearerBasePoint(const TBasePoints &Base, double mx, double my) {
  const double d1 = std::hypot(Base.P1x - mx, Base.P1y - my);
  const double d2 = std::hypot(Base.P2x - mx, Base.P2y - my);
  return d1 < d2 ? 1 : 2;
}

void ZoomInRange(double &Lo, double &Hi) {
  // 0..6 becomes 1..5, and ZoomOutRange turns that back into 0..6.
  const double centre = (Lo + Hi) / 2, half = std::abs(Hi - Lo) / 3;
  Lo = centre - half;
  Hi = centre + half;
}

void ZoomOutRange(double &Lo, double &Hi) {
  const double quarter = (Hi - Lo) / 4;
  Lo -= quarter;
  Hi += quarter;
}

void RangeAroundStretch(double x1, double x2, double &Lo, double &Hi) {
  const double f = 0.05 * std::abs(x2 - x1);
  Lo = std::min(x1, x2) - f;
  Hi = std::max(x1, x2) + f;
}

void StoreIntegral(TDataTable &Slot, const TDataTable &Source, int Col, const TIntegral &Integral) {
  const int m = Source.NrOfRows();
  TTableUpdate once(Slot);
  // A source without rows still leaves a table of one row.
  Slot.Resize(1, std::max(1, m));
  Slot.Clear();
  for (int r = 1; r <= m; ++r) {
    Slot.SetRowName(r, Source.RowName(r));
    Slot.SetRowAttrib(r, Source.RowAttrib(r));
    // Rows beyond the end of Running get 0.
    Slot.SetElem(1, r, r - 1 < int(Integral.Running.size()) ? Integral.Running[r - 1] : 0.0);
  }
  Slot.SetColName(1,
                  (QStringLiteral("igl(C%1) ").arg(Col) + Source.ColName(Col)).left(DTNameLength));
}
