// Mask shapes, masked fills, flood fill and negation.
#include "foundation/masks.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <utility>

namespace {

// The outer index is the column, so cells are addressed as [x][y] and each inner array holds one
// column.
TBool2DArray Mask(int cols, int rows) {
  return TBool2DArray(cols, TBoolArray(rows, false));
}

// Ordered pairs let a test compare whole shapes at once; each column's own length is used, so
// ragged masks work too.
std::set<std::pair<int, int>> SetCells(const TBool2DArray &m) {
  std::set<std::pair<int, int>> cells;
  for (size_t x = 0; x < m.size(); ++x)
    for (size_t y = 0; y < m[x].size(); ++y)
      if (m[x][y]) cells.insert({int(x), int(y)});
  return cells;
}

TEST(CreateMaskShape, ParameterChecks) {
  TBool2DArray m = Mask(10, 10);
  EXPECT_EQ(CreateMaskShape(m, skCircle, {5, 5, -1}), -2);
  // The negative radius wins over the surplus parameter: this gives -2, while the next call, with
  // a valid radius and the same surplus, gives -1.
  EXPECT_EQ(CreateMaskShape(m, skCircle, {5, 5, -1, 2}), -2);
  EXPECT_EQ(CreateMaskShape(m, skCircle, {5, 5, 1, 2}), -1);
  EXPECT_EQ(CreateMaskShape(m, skRing, {5, 5, 2, -3}), -2);
  EXPECT_EQ(CreateMaskShape(m, skRing, {5, 5, 2}), -1);
  EXPECT_EQ(CreateMaskShape(m, skRectangle, {1, 1, 2}), -1);
  EXPECT_EQ(CreateMaskShape(m, skEllipse, {}), -1);
  EXPECT_EQ(CreateMaskShape(m, TShapeKind(7), {1, 1, 2, 2}), -1);
  // A rejected call must not have set a single cell.
  EXPECT_TRUE(SetCells(m).empty());
}

TEST(CreateMaskShape, CirclesAndRings) {
  TBool2DArray m = Mask(20, 20);
  // Radius 0 still sets the centre, as its distance 0 is not above the radius.
  ASSERT_EQ(CreateMaskShape(m, skCircle, {5, 5, 0}), 0);
  EXPECT_EQ(SetCells(m), (std::set<std::pair<int, int>>{{5, 5}}));

  m = Mask(20, 20);
  // The outer radius comes before the inner one, and both borders belong to the ring: cells with a
  // squared distance from 1 to 9 are set, so (12,12) with 8 is in and the centre is out.
  ASSERT_EQ(CreateMaskShape(m, skRing, {10, 10, 3, 1}), 0);
  const auto ring = SetCells(m);
  EXPECT_FALSE(ring.count({10, 10}));
  for (auto c : {std::pair{9, 10}, {11, 10}, {10, 9}, {10, 11}, {13, 10}, {12, 12}})
    EXPECT_TRUE(ring.count(c)) << c.first << "," << c.second;
  EXPECT_FALSE(ring.count({13, 11}));  // distance² 10 > 9
  for (const auto &[x, y] : ring) {
    const int d = (x - 10) * (x - 10) + (y - 10) * (y - 10);
    EXPECT_TRUE(d >= 1 && d <= 9);
  }

  m = Mask(20, 20);
  ASSERT_EQ(CreateMaskShape(m, skCircle, {2, 3, 2}), 0);
  // Squared distances up to 4 give 1 centre, 4 direct neighbours, 4 diagonal ones and 4 at
  // distance 2, together 13.
  EXPECT_EQ(SetCells(m).size(), 13u);
}

TEST(CreateMaskShape, RectanglesEllipsesAndClipping) {
  TBool2DArray m = Mask(8, 6);
  // The parameters are two corners, x before y, and both are included, so x from 1 to 3 at y = 2
  // sets three cells.
  ASSERT_EQ(CreateMaskShape(m, skRectangle, {1, 2, 3, 2}), 0);
  EXPECT_EQ(SetCells(m), (std::set<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 2}}));
  ASSERT_EQ(CreateMaskShape(m, skRectangle, {3, 3, 2, 4}), 0);  // reversed: nothing
  // Clipped to 8 columns and row 0, this leaves (6,0) and (7,0), which join the three cells set
  // before.
  ASSERT_EQ(CreateMaskShape(m, skRectangle, {6, -5, 100, 0}), 0);
  EXPECT_EQ(SetCells(m).size(), 5u);  // shapes add up, clipped to the mask

  m = Mask(10, 10);
  ASSERT_EQ(CreateMaskShape(m, skEllipse, {0, 0, 4, 4}), 0);
  EXPECT_EQ(SetCells(m).size(), 25u);

  m = Mask(10, 10);
  ASSERT_EQ(CreateMaskShape(m, skEllipse, {0, 0, 5, 5}), 0);
  auto cells = SetCells(m);
  // The box has 36 cells; 31 set and the five listed below unset account for all of them.
  EXPECT_EQ(cells.size(), 31u);
  for (auto c : {std::pair{0, 5}, {4, 5}, {5, 0}, {5, 4}, {5, 5}}) EXPECT_FALSE(cells.count(c));

  m = Mask(10, 12);
  ASSERT_EQ(CreateMaskShape(m, skEllipse, {4, 0, 4, 10}), 0);  // one column wide: a line
  EXPECT_EQ(SetCells(m).size(), 11u);

  TBool2DArray empty;
  EXPECT_EQ(CreateMaskShape(empty, skCircle, {0, 0, 2147483647}), 0);
  m = Mask(3, 3);
  // The square of this radius does not fit 32 bits. All nine cells being set shows that no wrapped
  // value decided the comparison.
  ASSERT_EQ(CreateMaskShape(m, skCircle, {1, 1, 2147483647}), 0);
  EXPECT_EQ(SetCells(m).size(), 9u);
}

TEST(FillMatrixMasked, MaskedCellsStay) {
  TDouble2DArray mat(3, TDoubleArray(2, 1.0));
  // An empty mask protects nothing, and the result is the number of cells written: 3 columns of 2
  // give 6.
  EXPECT_EQ(FillMatrixMasked(mat, 7, {}), 6);
  EXPECT_EQ(mat, TDouble2DArray(3, TDoubleArray(2, 7.0)));

  TBool2DArray mask = Mask(3, 2);
  mask[1][0] = true;
  // A true flag protects its cell, so five of six are written and [1][0] keeps its 7.
  EXPECT_EQ(FillMatrixMasked(mat, 2, mask), 5);
  EXPECT_EQ(mat[1][0], 7);
  EXPECT_EQ(mat[2][1], 2);

  // Wrong column length, wrong column count and a single short column are each refused. The matrix
  // must stay as it was, so the shape has to be checked in full before the first write.
  const TDouble2DArray before = mat;
  EXPECT_EQ(FillMatrixMasked(mat, 0, Mask(3, 3)), -1);
  EXPECT_EQ(FillMatrixMasked(mat, 0, Mask(2, 2)), -1);
  TBool2DArray ragged = Mask(3, 2);
  ragged[2].resize(1);
  EXPECT_EQ(FillMatrixMasked(mat, 0, ragged), -1);
  EXPECT_EQ(mat, before);
  TDouble2DArray none;
  EXPECT_EQ(FillMatrixMasked(none, 0, {}), -2);
}

// The cells a breadth-first fill over the four neighbours reaches.
int ReferenceFill(const TDouble2DArray &d, int px, int py, double tol) {
  // Neighbours are compared with the seed's value, not with the cell they were reached from, so a
  // slow gradient cannot carry the fill along.
  const double v = d[px][py];
  std::set<std::pair<int, int>> seen{{px, py}};
  std::deque<std::pair<int, int>> q{{px, py}};
  while (!q.empty()) {
    const auto [x, y] = q.front();
    q.pop_front();
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= int(d.size()) || ny >= int(d[nx].size())) continue;
      // The tolerance test must come first: insert marks the cell as seen, and the size of that
      // set is the result. Marking on entry to the queue also keeps a cell from being queued
      // twice.
      if (std::abs(d[nx][ny] - v) > tol || !seen.insert({nx, ny}).second) continue;
      q.push_back({nx, ny});
    }
  }
  return int(seen.size());
}

TEST(FloodFillMatrix, FillsAroundAnObstacle) {
  TDouble2DArray d(5, TDoubleArray(5, 0.0));
  d[2][2] = 1;
  int top = -1, bot = -1, left = -1, right = -1;
  EXPECT_EQ(FloodFillMatrix(0, 0, 0, 5, d, top, bot, left, right), 24);
  // Top and bottom bound the second index, left and right the first.
  EXPECT_EQ(std::tie(top, bot, left, right), std::make_tuple(0, 4, 0, 4));
  EXPECT_EQ(d[2][2], 1);
  EXPECT_EQ(d[4][4], 5);
}

TEST(FloodFillMatrix, SerpentineRegionAndBoundingBox) {
  // Walls on every second column leave alternating gaps at the top and the bottom.
  TDouble2DArray d(21, TDoubleArray(15, 0.0));
  for (int x = 1; x < 21; x += 2)
    for (int y = 0; y < 15; ++y)
      if (y != ((x / 2) % 2 ? 0 : 14)) d[x][y] = 9;
  d[20][7] = 9;  // the last corridor ends half-way
  const int expected = ReferenceFill(d, 0, 0, 0.5);
  int top, bot, left, right;
  // The tolerance is passed as -0.5 and must act like the 0.5 given to the reference. That count
  // is taken beforehand, because this call overwrites the cells.
  EXPECT_EQ(FloodFillMatrix(0, 0, -0.5, 3, d, top, bot, left, right), expected);
  // Eleven open columns of 15 and ten gaps make 175. The last column is entered at the top and
  // blocked at y = 7, which takes away cells 7 to 14, leaving 167.
  EXPECT_EQ(expected, 11 * 15 + 10 - 8);
  EXPECT_EQ(d[20][6], 3);
  EXPECT_EQ(d[20][8], 0);
  EXPECT_EQ(std::tie(top, bot, left, right), std::make_tuple(0, 14, 0, 20));
}

TEST(FloodFillMatrix, TargetInsideTheBandEnds) {
  TDouble2DArray d(400, TDoubleArray(300, 1.0));
  d[10][10] = 1.2;
  int top, bot, left, right;
  // The new value 1.1 is itself within 0.5 of the seed's 1.0, so filled cells still look fillable.
  // The exact count shows that each cell is counted once and that the fill ends.
  EXPECT_EQ(FloodFillMatrix(200, 150, 0.5, 1.1, d, top, bot, left, right), 400 * 300);
  EXPECT_EQ(std::tie(top, bot, left, right), std::make_tuple(0, 299, 0, 399));
}

TEST(FloodFillMatrix, SeedOutsideData) {
  TDouble2DArray d(3, TDoubleArray(2, 0.0)), none;
  int top = 7, bot = 7, left = 7, right = 7;
  // Valid seeds here are x 0 to 2 and y 0 to 1; one past either end, a negative index and an empty
  // matrix all give -1 and leave the data alone.
  EXPECT_EQ(FloodFillMatrix(3, 0, 0, 1, d, top, bot, left, right), -1);
  EXPECT_EQ(FloodFillMatrix(0, 2, 0, 1, d, top, bot, left, right), -1);
  EXPECT_EQ(FloodFillMatrix(-1, 0, 0, 1, d, top, bot, left, right), -1);
  EXPECT_EQ(FloodFillMatrix(0, 0, 0, 1, none, top, bot, left, right), -1);
  EXPECT_EQ(d, TDouble2DArray(3, TDoubleArray(2, 0.0)));
}

TEST(InvertBoolMatrix, NegatesEveryFlag) {
  TBool2DArray m = Mask(2, 3);
  m[1][2] = true;
  EXPECT_EQ(InvertBoolMatrix(m), 0);
  // One of six flags was set, so five are set after the negation.
  EXPECT_EQ(SetCells(m).size(), 5u);
  EXPECT_FALSE(m[1][2]);
  // Two columns without cells count as empty, just like no columns at all.
  TBool2DArray none, emptyColumn(2);
  EXPECT_EQ(InvertBoolMatrix(none), -1);
  EXPECT_EQ(InvertBoolMatrix(emptyColumn), -1);
}

}  // namespace
