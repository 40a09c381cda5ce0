// TMat3D: size and events, fills, nearest value, block statistics and progress, layer copies,
// fingerprint, and TMatrix.CopyFrom of one layer.
#include "matrix/mat3d.h"

#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "foundation/random.h"
#include "matrix/matrix.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

TEST(Mat3D, NewArrayAndSizeEvents) {
  TMat3D a;
  TEventLog log;
  log.Watch(a);
  EXPECT_EQ(a.NrOfLayers(), 1);
  EXPECT_EQ(a.GetVal(1, 1, 1), 0);
  // A size of 0 is ignored without an event.
  a.SetNrOfLayers(0);
  EXPECT_EQ(log.events, "");
  a.SetVal(1, 1, 1, 2.5);
  log.events.clear();
  EXPECT_TRUE(a.Resize(2, 3, 4));
  EXPECT_EQ(log.events, "CR");
  // Resize keeps the cells that fit and fills the new ones with 0, while ResizeAndClear loses the
  // old ones too. Reading outside the array gives 0.
  EXPECT_EQ(a.GetVal(1, 1, 1), 2.5);
  EXPECT_EQ(a.GetVal(2, 3, 4), 0);
  EXPECT_EQ(a.GetVal(3, 1, 1), 0);
  // False means that the size did not change, be it because it is the same already or because a
  // size of 0 is invalid.
  EXPECT_FALSE(a.Resize(2, 3, 4));
  EXPECT_FALSE(a.Resize(2, 0, 4));
  a.SetVal(2, 3, 5, 1);  // outside: nothing
  EXPECT_TRUE(a.ResizeAndClear(2, 3, 5));
  EXPECT_EQ(a.GetVal(1, 1, 1), 0);
}

TEST(Mat3D, RangeClampsCountExchangesOnlyForRows) {
  TMat3D a;
  a.Resize(5, 5, 5);
  int lo = 3, hi = 1;
  EXPECT_EQ(a.MakeValidColRange(lo, hi), 0);
  lo = 3, hi = 1;
  EXPECT_EQ(a.MakeValidRowRange(lo, hi), -1);
  lo = 3, hi = 1;
  EXPECT_EQ(a.MakeValidLayerRange(lo, hi), 0);
  EXPECT_EQ(lo, 1);
  lo = -2, hi = 9;
  EXPECT_EQ(a.MakeValidLayerRange(lo, hi), -1);
  EXPECT_EQ(hi, 5);
}

TEST(Mat3D, Fills) {
  TMat3D a;
  a.Resize(2, 2, 3);
  TEventLog log;
  log.Watch(a);
  a.Fill(4);
  a.FillDiag(-1);
  EXPECT_EQ(log.events, "CC");
  EXPECT_EQ(a.GetVal(2, 2, 2), -1);
  // The diagonal runs through cells with three equal indexes, so it ends at the smallest size,
  // here 2.
  EXPECT_EQ(a.GetVal(2, 2, 3), 4);
  a.FillSerial(1, 1);
  EXPECT_EQ(a.GetVal(1, 1, 2), 2);  // layers fastest
  // Each row holds three layers, so row 2 starts at 1 + 3 = 4, and column 2 at 1 + 2 * 3 = 7.
  EXPECT_EQ(a.GetVal(1, 2, 1), 4);
  EXPECT_EQ(a.GetVal(2, 1, 1), 7);
  // A fixed seed makes the run repeatable. The upper bound is exclusive.
  SetRandSeed(7);
  a.FillRandomUniform(2, 3);
  double lo, hi;
  a.MinMax(0, 0, 0, 0, 0, 0, lo, hi);
  EXPECT_GE(lo, 2);
  EXPECT_LT(hi, 3);
}

TEST(Mat3D, FindKeepsTheFirstOfEquallyNearCells) {
  TMat3D a;
  a.Resize(2, 2, 2);
  a.SetVal(2, 1, 1, 4);
  a.SetVal(1, 2, 2, 6);
  int x, y, z;
  a.Find(0, 0, 0, 0, 0, 0, 5, x, y, z);
  // 4 and 6 are equally far from 5. (1, 2, 2) wins because column 1 is searched before column 2,
  // and a later cell must be strictly nearer to replace it.
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, 2);
}

TEST(Mat3D, ExtremesMeanAndProgress) {
  TMat3D a;
  a.Resize(10, 20, 2);
  a.Fill(2e38);
  double lo, hi;
  // The counter is global and keeps its value between calculations, so only the difference counts.
  // The integer division gives 66 steps.
  const double before = CalcProgressCount;
  a.MinMax(0, 0, 0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, 1.7E38);  // the start value is never passed
  EXPECT_EQ(hi, 2e38);
  EXPECT_EQ(CalcProgressCount - before, 200 / 3);  // every 3rd of 200 (column, row) pairs
  TMat3D b;
  b.Resize(2, 1, 1);
  b.SetVal(2, 1, 1, 4);
  double mean, var;
  b.MeanVar(0, 0, 0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(var, 1);
}

TEST(Mat3D, Percentiles) {
  TMat3D a;
  a.Resize(1, 2, 5);
  a.FillSerial(1, 1);
  EXPECT_EQ(a.Percentile(50, 0, 0, 0, 0, 0, 0), 6);
  EXPECT_EQ(a.Percentile(100, 0, 0, 0, 0, 0, 0), 10);
  // Ten, the number of cells, as the last argument still gives the exact result. With 4 only the
  // range can be checked.
  EXPECT_EQ(a.Percentile(50, 0, 0, 0, 0, 0, 0, 10), 6);
  const double p = a.Percentile(50, 0, 0, 0, 0, 0, 0, 4);
  EXPECT_GE(p, 1);
  EXPECT_LE(p, 10);
}

TEST(Mat3D, CloneCopiesSizeAndCellsButNotTheID) {
  TMat3D a, b;
  a.Resize(2, 2, 2);
  a.SetVal(2, 2, 2, 9);
  a.SetDataID("x");
  b.Clone(&a);
  EXPECT_EQ(b.GetVal(2, 2, 2), 9);
  EXPECT_EQ(b.DataID(), "");
}

TEST(Mat3D, LayerCopies) {
  TMat3D a;
  a.setObjectName("M3");
  a.Resize(3, 2, 2);
  a.FillSerial(1, 1);
  TMatrix m;
  try {
    // Zeros in the bounds stand for the whole layer, but the layer itself counts from 1, and 0 is
    // refused.
    a.CopyLayerToMatrix(&m, 0, 0, 0, 0, 0);
    FAIL();
  } catch (const EQKTMatrixError &e) {
    EXPECT_EQ(e.Message(), "Component \"M3\": specified layer beyond data range");
  }
  a.CopyLayerToMatrix(&m, 0, 0, 0, 0, 2);
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.NrOfRows(), 2);
  EXPECT_EQ(m.GetVal(3, 2), a.GetVal(3, 2, 2));

  m.Fill(-1);
  TEventLog log;
  log.Watch(a);
  // The bounds come as a column range and then a row range, followed by the layer and the target
  // cell. Columns 1 to 2 of row 1 go to (2, 2) and (3, 2) of layer 1, and (1, 2) keeps its 3.
  a.CopyMatrixToLayer(&m, 1, 2, 1, 1, 1, 2, 2);
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(a.GetVal(2, 2, 1), -1);
  EXPECT_EQ(a.GetVal(3, 2, 1), -1);
  EXPECT_EQ(a.GetVal(1, 2, 1), 3);
  log.events.clear();
  const QString crc = a.CRCofData();
  a.CopyMatrixToLayer(&m, 1, 2, 1, 2, 1, 50, 1);  // every target outside
  // Cells that fall outside are dropped silently, and the change event fires even if no cell was
  // written. A layer outside the array throws instead.
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(a.CRCofData(), crc);
  EXPECT_THROW(a.CopyMatrixToLayer(&m, 1, 1, 1, 1, 3, 1, 1), EQKTMatrixError);
}

TEST(Mat3D, FingerprintOfANewArray) {
  TMat3D a;
  // One register per byte of a double, so there are eight, each fed with one zero byte.
  EXPECT_EQ(a.CRCofData(), QString("D202EF8D").repeated(8));
}

TEST(Mat3D, TMatrixCopiesOneLayer) {
  TMat3D a;
  a.Resize(2, 2, 3);
  a.SetVal(2, 1, 3, 7);
  TMatrix m;
  m.Resize(2, 2);
  // This copy moves a layer outside the array to the nearest valid one, where CopyLayerToMatrix
  // throws.
  m.CopyFrom(&a, 1, 1, 2, 2, 9, 1, 1);  // layer clamped to 3
  EXPECT_EQ(m.GetVal(2, 1), 7);
  m.CopyFrom(&a, 1, 1, 2, 2, -1, 1, 1);  // layer 1
  EXPECT_EQ(m.GetVal(2, 1), 0);
}
