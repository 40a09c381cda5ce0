// The access operations of the MAT workspace: adding with its name checks, copies, dimensions,
// cells, finding and the names of out-of-range indices.
#include "dataedit/matlab5workspace.h"

#include <gtest/gtest.h>

namespace {

const TDouble2DArray Two{{1, 2}, {3, 4}, {5, 6}};  // 3 columns, 2 rows
// 2 columns, 3 rows and 4 layers, with different lengths so that swapped dimensions show up.
const TDouble3DArray Three(2, TDouble2DArray(3, TDoubleArray(4, 1.5)));

// A positive code is the new array's index, counted from 1 within its kind; a negative one says
// why the name or data were refused.
struct TAddCase {
  const char *name;
  int code;
};

TEST(Matlab5Workspace, AddChecksNamesInOrder) {
  TMatlab5Workspace ws;
  ASSERT_EQ(ws.Add3DMat(QStringLiteral("cube"), Three), 1);
  // The cases build on each other: x1 is free the first time and taken the second. cube belongs to
  // a 3D matrix, so names are unique across the kinds. Case counts, which lets Ab_9 and ab_9 both
  // in.
  const TAddCase cases[] = {{"x1", 1},   {"", -1},     {"1x", -3}, {"x-1", -3}, {"_a", -3},
                            {"a b", -3}, {"cube", -4}, {"x1", -4}, {"Ab_9", 2}, {"ab_9", 3}};
  for (const TAddCase &c : cases)
    EXPECT_EQ(ws.Add2DMat(QLatin1String(c.name), Two), c.code) << c.name;
  EXPECT_EQ(ws.Add2DMat(QStringLiteral("e"), TDouble2DArray()), -2);
  // Name and data are both empty here; -1 shows that the name is checked first.
  EXPECT_EQ(ws.Add2DMat(QStringLiteral(""), TDouble2DArray()), -1);
  EXPECT_EQ(ws.AddCharArray(QStringLiteral("t"), QString()), -2);
  EXPECT_EQ(ws.AddCharArray(QStringLiteral("cube"), QStringLiteral("x")), -4);
  EXPECT_EQ(ws.Add4DMat(QStringLiteral("h"), TDouble4DArray{{{{1.0}}}}), 1);
  EXPECT_EQ(ws.NrOf2DMats(), 3);
}

TEST(Matlab5Workspace, AddCopiesInTheShapeOfTheFirstColumn) {
  TMatlab5Workspace ws;
  TDouble3DArray ragged = Three;
  // The last row of the second column gets 9 layers, but the first column sets 4, so the surplus
  // sevens must not be copied.
  ragged[1][2].resize(9, 7.0);
  ASSERT_EQ(ws.Add3DMat(QStringLiteral("r"), ragged), 1);
  ragged[0][0][0] = 99;  // the workspace holds its own copy
  TDouble3DArray back;
  ASSERT_EQ(ws.CopyTo3DMat(1, back), 0);
  EXPECT_EQ(back, Three);
}

TEST(Matlab5Workspace, DimensionsAndCells) {
  TMatlab5Workspace ws;
  ws.Add2DMat(QStringLiteral("a"), Two);
  ws.Add3DMat(QStringLiteral("b"), Three);
  // The nines tell an untouched argument from a zeroed one: a failed GetDims2DMat leaves them
  // alone, a failed GetDims4DMat sets all four to 0.
  int sx = 9, sy = 9, sl = 9, st = 9;
  EXPECT_EQ(ws.GetDims2DMat(2, sx, sy), -1);
  EXPECT_EQ(sx, 9);
  EXPECT_EQ(ws.GetDims2DMat(1, sx, sy), 0);
  EXPECT_EQ(sx * 10 + sy, 32);
  EXPECT_EQ(ws.GetDims4DMat(1, sx, sy, sl, st), -1);
  EXPECT_EQ(sx + sy + sl + st, 0);
  EXPECT_EQ(ws.GetDims3DMat(1, sx, sy, sl), 0);
  EXPECT_EQ(sx * 100 + sy * 10 + sl, 234);
  EXPECT_EQ(ws.DimOf2DMat(1, dimX), 3);
  EXPECT_EQ(ws.DimOf2DMat(1, dimY), 2);
  EXPECT_EQ(ws.DimOf2DMat(1, dimL), -2);
  EXPECT_EQ(ws.DimOf2DMat(0, dimX), -1);
  EXPECT_EQ(ws.DimOf3DMat(1, dimL), 4);
  EXPECT_EQ(ws.DimOf3DMat(1, dimT), -2);
  double v = 0;
  EXPECT_EQ(ws.CellOf2DMat(1, 3, 2, v), 0);
  EXPECT_EQ(v, 6);
  // The code names the first bad argument: -1 the array, -2 the column, -3 the row, -4 the layer.
  EXPECT_EQ(ws.CellOf2DMat(1, 4, 1, v), -2);
  EXPECT_EQ(ws.CellOf2DMat(1, 1, 0, v), -3);
  EXPECT_EQ(ws.CellOf2DMat(5, 1, 1, v), -1);
  EXPECT_EQ(ws.CellOf3DMat(1, 1, 1, 5, v), -4);
  EXPECT_EQ(ws.CellOf4DMat(1, 1, 1, 1, 1, v), -1);
}

TEST(Matlab5Workspace, CopiesFindAndNames) {
  TMatlab5Workspace ws;
  ws.Add2DMat(QStringLiteral("a"), Two);
  ws.AddCharArray(QStringLiteral("t"), QStringLiteral("abc"));
  TDouble2DArray out{{7}};
  EXPECT_EQ(ws.CopyTo2DMat(2, out), -2);
  EXPECT_EQ(out, TDouble2DArray{{7}});
  EXPECT_EQ(ws.CopyFrom2DMat(1, TDouble2DArray()), -1);
  // The matrix shrinks from 3 x 2 to 1 x 1: overwriting takes the shape of the source.
  EXPECT_EQ(ws.CopyFrom2DMat(1, out), 0);
  EXPECT_EQ(ws.CopyTo2DMat(1, out), 0);
  EXPECT_EQ(out, TDouble2DArray{{7}});
  EXPECT_EQ(ws.CopyFrom3DMat(1, Three), -2);
  QString text;
  // A bad index is -1 here but -2 in CopyCharArrayFromString, where -1 means an empty source.
  EXPECT_EQ(ws.CopyCharArrayToString(2, text), -1);
  EXPECT_EQ(ws.CopyCharArrayFromString(1, QString()), -1);
  EXPECT_EQ(ws.CopyCharArrayFromString(2, QStringLiteral("x")), -2);
  EXPECT_EQ(ws.CopyCharArrayFromString(1, QStringLiteral("xyz")), 0);
  EXPECT_EQ(ws.CopyCharArrayToString(1, text), 0);
  EXPECT_EQ(text, QStringLiteral("xyz"));
  EXPECT_EQ(ws.Find2DMat(QStringLiteral("a")), 1);
  EXPECT_EQ(ws.Find2DMat(QStringLiteral("A")), -1);
  EXPECT_EQ(ws.FindCharArray(QStringLiteral("t")), 1);
  // Each kind is searched by itself, so the 2D matrix a is not found among the 3D ones.
  EXPECT_EQ(ws.Find3DMat(QStringLiteral("a")), -1);
  EXPECT_EQ(ws.NameOf2DMat(1), QStringLiteral("a"));
  EXPECT_EQ(ws.NameOf3DMat(1), QStringLiteral("out of bounds"));
  EXPECT_EQ(ws.NameOfCharArray(0), QStringLiteral("out of bounds"));
}

}  // namespace
