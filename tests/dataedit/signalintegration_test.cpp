// Signal integration and the interpolation estimate: running sums against numpy, the Part's
// small cases, zoom steps, the copy to a slot and the reference-point rules.
#include "dataedit/signalintegration.h"
#include "dataedit/interpolation.h"

#include "datatable/datatable.h"
#include "signalfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the integration and interpolation functions directly, without windows, on small tables
// and on reference numbers from a fixture file. ColumnOf turns an array into column 1 of a table,
// with each NaN as an empty cell, and the integration tests run on such columns. The interpolation
// tests mostly pass points as values and look at the estimate, the message and what a refusal
// leaves untouched.
void ColumnOf(TDataTable &t, const TDoubleArray &x) {
  t.Resize(2, int(x.size()));
  for (int r = 1; r <= int(x.size()); ++r) {
    if (std::isnan(x[r - 1]))
      t.SetCellState(1, r, csEmpty);
    else
      t.SetElem(1, r, x[r - 1]);
  }
}

TEST(Integration, RunningSumsAgainstNumpy) {
  const auto fix = SignalFixture(QStringLiteral("signalbaseline.txt"));
  TDataTable t;
  ColumnOf(t, fix["int_column"]);
  const TBasePoints base{4, 1, 25, 2};
  for (auto [mode, key] : {std::pair{ibNone, "int_none"}, std::pair{ibManual, "int_line"}}) {
    // The ends are passed in reverse, 25 before 4; First and Last must come out in ascending
    // order.
    const TIntegral in = IntegrateColumn(t, 1, 25, 4, mode, base);
    EXPECT_EQ(in.First, 4);
    EXPECT_EQ(in.Last, 25);
    // On a const QMap the operator returns a copy, empty for an absent key, and the reference
    // keeps that copy alive.
    const TDoubleArray &expected = fix[key];
    ASSERT_EQ(in.Running.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(in.Running[i], expected[i], 1e-12) << key << " row " << i + 1;
    // Index 24 is row 25, the last row of the range, where the running sum has reached the total.
    EXPECT_NEAR(in.Total, expected[24], 1e-12);
    EXPECT_EQ(in.LeftOut, 3);
  }
}

TEST(Integration, OnesOverRowsThreeToSeven) {
  TDataTable t;
  ColumnOf(t, TDoubleArray(10, 1.0));
  for (auto [a, b] : {std::pair{3, 7}, std::pair{7, 3}}) {
    const TIntegral in = IntegrateColumn(t, 1, a, b, ibNone, {});
    EXPECT_EQ(in.Total, 5);
    // Rows outside 3 to 7 hold 0, also those after the range: the sum is not carried on.
    EXPECT_EQ(in.Running, (TDoubleArray{0, 0, 1, 2, 3, 4, 5, 0, 0, 0}));
  }
}

TEST(Integration, CellsWithoutANumberAddNothing) {
  TDataTable t;
  ColumnOf(t, {1, 2, NAN, 4, 8});
  t.SetCellState(1, 5, csNaN);  // a text cell
  for (const double stored : {0.0, 1e300}) {
    t.SetElem(1, 3, stored);  // never read
    t.SetElem(1, 5, stored);
    const TIntegral in = IntegrateColumn(t, 1, 1, 5, ibNone, {});
    // Rows 3 and 5 repeat the sum before them: 1, 1 + 2 = 3, 3, 3 + 4 = 7, 7.
    EXPECT_EQ(in.Running, (TDoubleArray{1, 3, 3, 7, 7}));
    EXPECT_EQ(in.LeftOut, 2);
  }
  // Cells left out are counted within the range only; rows 1 and 2 both hold numbers.
  EXPECT_EQ(IntegrateColumn(t, 1, 1, 2, ibNone, {}).LeftOut, 0);
}

// A crosshair on a row without a number takes the nearest row with one, measured from the
// crosshair itself, the lower of two equally near; wherever the mouse came from.
TEST(Integration, TheAutomaticPointTakesTheNearestRowWithANumber) {
  TDataTable t;
  ColumnOf(t, {1, 2, NAN, NAN, NAN, 6, 7});
  struct TCase {
    double x;
    // When set, Px is the crosshair's own x instead of the number of the row found.
    bool UseX;
    int Row;
    // True when the rounded row has no number or lies outside the table, so that another row had
    // to be taken.
    bool Substituted;
    double Px, Py;
  };
  const TCase cases[] = {
      {2.5, false, 2, false, 2, 2},  // halves to even: row 2
      {4.01, false, 6, true, 6, 6},  // rows 3..5 empty: 6 lies 1.99 away, 2 lies 2.01
      {3.99, false, 2, true, 2, 2}, {4.0, false, 2, true, 2, 2},  // equally near: the lower
      {4.4, true, 6, true, 4.4, 6},  // a moved range keeps the crosshair's x
      {0.2, false, 1, true, 1, 1},   // before the first row: the first with a number
      {9.0, false, 7, true, 7, 7},
  };
  for (const TCase &k : cases) {
    // Values that no case expects, so an output left unset would be noticed.
    double px = -9, py = -9;
    const TAutoBase base = AutoBasePoint(t, 1, k.x, k.UseX, px, py);
    EXPECT_EQ(base.Row, k.Row) << k.x;
    EXPECT_EQ(base.Substituted, k.Substituted) << k.x;
    EXPECT_EQ(px, k.Px) << k.x;
    EXPECT_EQ(py, k.Py) << k.x;
  }
  // With no number in the column, row 0 reports failure and the outputs stay as they were. The
  // same row is returned for column 9, which a table of two columns lacks.
  for (int r = 1; r <= 7; ++r) t.SetIsEmpty(1, r, true);
  double px = -9, py = -9;
  EXPECT_EQ(AutoBasePoint(t, 1, 3, false, px, py).Row, 0);
  EXPECT_EQ(px, -9);
  EXPECT_EQ(AutoBasePoint(t, 9, 3, false, px, py).Row, 0);
}

TEST(Integration, ReferencePointsAndZoomSteps) {
  const TBasePoints base{0, 0, 10, 0};
  EXPECT_EQ(NearerBasePoint(base, 1, 0), 1);
  // The point halfway between both goes to the second one.
  EXPECT_EQ(NearerBasePoint(base, 5, 0), 2);
  EXPECT_EQ(NearerBasePoint(base, 9, 1), 2);
  EXPECT_DOUBLE_EQ((TBasePoints{1, 0, 3, 4}).At(2), 2);
  // With both points at x = 1 the mean of their y is used: (0 + 4) / 2 = 2.
  EXPECT_DOUBLE_EQ((TBasePoints{1, 0, 1, 4}).At(7), 2);  // no line through a single x
  double lo = 0, hi = 30;
  // Zooming in cuts a sixth of the width from each side, 30 / 6 = 5. Zooming out adds a quarter of
  // the new width, 20 / 4 = 5, and so undoes it exactly.
  ZoomInRange(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 5);
  EXPECT_DOUBLE_EQ(hi, 25);
  ZoomOutRange(lo, hi);
  EXPECT_DOUBLE_EQ(lo, 0);
  EXPECT_DOUBLE_EQ(hi, 30);
  // The stretch is given from 40 down to 20 and comes out ordered, with a margin of 1 on each
  // side.
  RangeAroundStretch(40, 20, lo, hi);
  EXPECT_DOUBLE_EQ(lo, 19);
  EXPECT_DOUBLE_EQ(hi, 41);
}

TEST(Integration, CopyToASlot) {
  TDataTable t;
  ColumnOf(t, {1, 1, 1, 1});
  // The prefix makes the name eight characters longer, and the result must still fit into
  // DTNameLength.
  t.SetColName(1, QString(60, u'x'));
  t.SetRowName(2, QStringLiteral("second"));
  t.SetRowAttrib(2, 3);
  TDataTable slot;
  // The slot starts larger than the source to show that storing resizes it to one column and the
  // source's rows.
  slot.Resize(5, 9);
  StoreIntegral(slot, t, 1, IntegrateColumn(t, 1, 2, 3, ibNone, {}));
  EXPECT_EQ(slot.NrOfColumns(), 1);
  EXPECT_EQ(slot.NrOfRows(), 4);
  EXPECT_EQ(slot.RowName(2), QStringLiteral("second"));
  EXPECT_EQ(slot.RowAttrib(2), 3);
  EXPECT_TRUE(slot.ColName(1).startsWith(QStringLiteral("igl(C1) xxx")));
  EXPECT_LE(slot.ColName(1).size(), DTNameLength);
  EXPECT_EQ(slot.Elem(1, 3), 2);
  EXPECT_EQ(slot.Elem(1, 4), 0);
}

TEST(Interpolation, LinearAndQuadraticEstimates) {
  double y = 0;
  QString msg;
  ASSERT_TRUE(EstimateLinear({0, 0}, {10, 20}, 5, y, msg));
  EXPECT_DOUBLE_EQ(y, 10);
  ASSERT_TRUE(EstimateLinear({0, 0}, {10, 20}, 15, y, msg));
  EXPECT_DOUBLE_EQ(y, 30);
  for (double x : {-3.0, 2.0, 100.0}) {
    ASSERT_TRUE(EstimateLinear({1, 5}, {3, 5}, x, y, msg));
    EXPECT_DOUBLE_EQ(y, 5);
  }
  const auto fix = SignalFixture(QStringLiteral("signalbaseline.txt"));
  // The three x come first, then the three y.
  const TDoubleArray &p = fix["quad_points"];
  const TRefPoint p1{p[0], p[3]}, p2{p[1], p[4]}, p3{p[2], p[5]};
  for (size_t i = 0; i < fix["quad_x"].size(); ++i) {
    ASSERT_TRUE(EstimateQuadratic(p1, p2, p3, fix["quad_x"][i], y, msg));
    EXPECT_NEAR(y, fix["quad_y"][i], 1e-12);
    ASSERT_TRUE(EstimateLinear(p1, p2, fix["quad_x"][i], y, msg));
    EXPECT_NEAR(y, fix["lin_y"][i], 1e-12);
  }
}

TEST(Interpolation, APointWithAnEmptyCellIsNamed) {
  TDataTable t;
  t.Resize(2, 3);
  EXPECT_EQ(FirstIncompletePoint(t), 0);
  // The second pass leaves both gaps in place, so the lower row, 2, must win over row 3.
  for (const auto &[col, row] : {std::pair{2, 3}, {1, 2}}) {
    t.SetElem(col, row, 1e300);
    t.SetCellState(col, row, csEmpty);
    EXPECT_EQ(FirstIncompletePoint(t), row);
  }
}

TEST(Interpolation, SameXIsRefusedWithTheLineMessage) {
  for (TRefPoint p2 : {TRefPoint{0, 0}, TRefPoint{0, 5}}) {
    // The 7 shows that a refused estimate does not touch y.
    double y = 7;
    QString msg;
    EXPECT_FALSE(EstimateLinear({0, 0}, p2, 1, y, msg));
    EXPECT_EQ(msg, QStringLiteral("cannot convert to k-d-form if ParB is zero"));
    EXPECT_EQ(y, 7);
  }
  double y = 0;
  QString msg;
  EXPECT_FALSE(EstimateQuadratic({0, 0}, {1, 1}, {1, 2}, 3, y, msg));
  EXPECT_FALSE(msg.isEmpty());
}

}  // namespace
