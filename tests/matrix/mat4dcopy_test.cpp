// Tests of the TMat4D block copies, layer scaling and reshaping.
#include "matrix/mat4d.h"

#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "mat4dfixture.h"
#include "matrix/mat3d.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

// Covers moving blocks between TMat4D and other containers, scaling layers by an array of factors,
// and the operations that reshape or reverse the array. Sources are mostly filled so that cell (c,
// r, l, t) holds Code(c, r, l, t), which lets a single comparison show where a cell came from.
// Return codes are tested with several wrong arguments at once, since the order of the checks
// decides which code the caller sees. Event strings are compared too, because some copies fire per
// cell, some once and some not at all.
TEST(Mat4DCopy, CopyFromClampsTheSourceAndCutsAtTheEdge) {
  TMat4D src, dst;
  src.Resize(3, 2, 2, 2);
  FillCoded(src);
  dst.Resize(4, 4, 2, 2);
  TEventLog log;
  log.Watch(dst);
  dst.CopyFrom(&src, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1);
  // The 3 x 2 x 2 x 2 = 24 copied cells are followed in the count by one more event.
  EXPECT_EQ(log.events, std::string(25, 'C'));
  EXPECT_EQ(dst.GetVal(3, 2, 2, 2), Code(3, 2, 2, 2));
  dst.Fill(0);
  // Source columns 2 and 3 would go to columns 4 and 5 of an array with 4 columns, so just column
  // 2 arrives; the sum proves that nothing else was written.
  dst.CopyFrom(&src, 2, 3, 1, 1, 1, 1, 1, 1, 4, 4, 2, 2);  // the second column falls outside
  EXPECT_EQ(dst.GetVal(4, 4, 2, 2), Code(2, 1, 1, 1));
  EXPECT_EQ(dst.Sum(0, 0, 0, 0, 0, 0, 0, 0), Code(2, 1, 1, 1));
  dst.CopyFrom(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1);
}

TEST(Mat4DCopy, LayersAndTimeSlotsToAndFromOtherContainers) {
  TMat4D m;
  m.Resize(6, 5, 3, 2);
  FillCoded(m);
  TDouble2DArray layer;
  // Layer 0 and slot 0 are both wrong and the slot's -2 is returned; the next call has a good slot
  // and gets the layer's -1.
  EXPECT_EQ(m.CopyLayerToArray(layer, 0, 0, 0, 0, 0, 0), -2);
  EXPECT_EQ(m.CopyLayerToArray(layer, 0, 0, 0, 0, 0, 1), -1);
  EXPECT_EQ(m.CopyLayerToArray(layer, 2, 3, 4, 5, 3, 2), 0);
  ASSERT_EQ(layer.size(), 2u);
  ASSERT_EQ(layer[0].size(), 2u);
  // The array is indexed column, row from 0 relative to the block: [1][0] is the second column of
  // 2..3 and the first row of 4..5.
  EXPECT_EQ(layer[1][0], Code(3, 4, 3, 2));

  TMatrix mat;
  EXPECT_THROW(m.CopyLayerToMatrix(&mat, 0, 0, 0, 0, 0, 0), EQKTMatrixError);
  try {
    m.CopyLayerToMatrix(&mat, 0, 0, 0, 0, 1, 9);
    // Reached when nothing was thrown; without it a missing exception would pass unnoticed.
    ADD_FAILURE();
  } catch (const EQKTMatrixError &e) {
    EXPECT_TRUE(e.Message().endsWith("specified time slot beyond data range"));
  }
  m.CopyLayerToMatrix(&mat, 5, 6, 0, 0, 2, 1);
  // Columns 5 to 6 and all 5 rows give a 2 x 5 matrix.
  EXPECT_EQ(mat.NrOfColumns() * 10 + mat.NrOfRows(), 25);
  EXPECT_EQ(mat.GetVal(2, 5), Code(6, 5, 2, 1));

  TDouble3DArray slot;
  EXPECT_EQ(m.CopyTimeSlotToArray(slot, 0, 0, 0, 0, 0, 0, 3), -1);
  EXPECT_EQ(m.CopyTimeSlotToArray(slot, 1, 2, 1, 1, 2, 3, 2), 0);
  // Here the order is column, row, layer: [1][0][1] is column 2, row 1 and the second layer of
  // 2..3.
  EXPECT_EQ(slot[1][0][1], Code(2, 1, 3, 2));
  TMat3D cube;
  EXPECT_THROW(m.CopyTimeSlotToMat3D(&cube, 0, 0, 0, 0, 0, 0, 0), EQKTMatrixError);
  m.CopyTimeSlotToMat3D(&cube, 0, 0, 2, 3, 0, 0, 2);
  EXPECT_EQ(cube.NrOfRows(), 2);
  EXPECT_EQ(cube.GetVal(6, 2, 3), Code(6, 3, 3, 2));

  TMat4D d;
  d.Resize(5, 5, 1, 1);
  TEventLog log;
  log.Watch(d);
  TMatrix two;
  two.Resize(2, 2);
  two.Fill(7);
  // The last two arguments are the target column and row, so the 2 x 2 block covers columns and
  // rows 4 to 5. Four cells of 7 give the sum of 28.
  d.CopyMatrixToLayer(&two, 0, 0, 0, 0, 1, 1, 4, 4);
  EXPECT_EQ(log.events, "");
  EXPECT_EQ(d.CountValues(4, 5, 4, 5, 0, 0, 0, 0, 7, 7), 4);
  EXPECT_EQ(d.Sum(0, 0, 0, 0, 0, 0, 0, 0), 28);
  EXPECT_THROW(d.CopyMatrixToLayer(&two, 0, 0, 0, 0, 2, 1, 1, 1), EQKTMatrixError);

  TMat4D e;
  e.Resize(4, 4, 4, 2);
  // The cube has 6 x 2 x 3 cells and starts at (3, 4, 2). Cube columns 3 to 6 and row 2 fall
  // outside the 4 x 4 x 4 slot and are dropped without an exception, while a wrong slot number
  // does throw.
  e.CopyMat3DToTimeSlot(&cube, 0, 0, 0, 0, 0, 0, 2, 3, 4, 2);
  EXPECT_EQ(e.GetVal(3, 4, 2, 2), cube.GetVal(1, 1, 1));
  EXPECT_EQ(e.GetVal(4, 4, 4, 2), cube.GetVal(2, 1, 3));
  EXPECT_THROW(e.CopyMat3DToTimeSlot(&cube, 0, 0, 0, 0, 0, 0, 3, 1, 1, 1), EQKTMatrixError);
}

TEST(Mat4DCopy, ArrayToLayerDropsCellsOutsideAndFiresPerCell) {
  TMat4D m;
  m.Resize(6, 2, 1, 1);
  TEventLog log;
  log.Watch(m);
  const TDouble2DArray src(3, TDoubleArray(2, 1.0));
  EXPECT_EQ(m.CopyArrayToLayer(src, 5, 1, 2, 1), -1);
  EXPECT_EQ(m.CopyArrayToLayer(src, 5, 1, 2, 2), -2);
  // Source columns go to 5, 6 and 7 in an array with 6 columns; the two that fit carry 2 rows
  // each, which makes 4 cells and 4 events.
  EXPECT_EQ(m.CopyArrayToLayer(src, 5, 1, 1, 1), 0);
  EXPECT_EQ(log.events, "CCCC");
  EXPECT_EQ(m.Sum(5, 6, 0, 0, 0, 0, 0, 0), 4);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 4);
}

// One call of CopyArrayToTimeSlot: source limits for columns, rows and layers, then the time slot,
// the target position and the expected code. The source limits count from 0, the slot and the
// target from 1.
struct TArrayToSlotCase {
  const char *name;
  int lc, hc, lr, hr, ll, hl, slot, dc, dr, dl, want;
};

class Mat4DArrayToTimeSlot : public testing::TestWithParam<TArrayToSlotCase> {};

TEST_P(Mat4DArrayToTimeSlot, Codes) {
  const TArrayToSlotCase &p = GetParam();
  TMat4D m;
  m.Resize(4, 4, 4, 2);
  const TDouble3DArray src(3, TDouble2DArray(2, TDoubleArray(2, 5.0)));
  EXPECT_EQ(
      m.CopyArrayToTimeSlot(src, p.lc, p.hc, p.lr, p.hr, p.ll, p.hl, p.slot, p.dc, p.dr, p.dl),
      p.want);
  // A refused call must leave the array untouched, so the checks have to come before the first
  // write.
  if (p.want != 0) {
    EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 0);
  }
}

// The source has 3 columns, 2 rows and 2 layers, so a column limit of 3 or a row limit of 2 is one
// too far. Where several arguments are wrong the code of the later check wins: "slotFirst" also
// has a bad column yet gives -4, and "destLayerLast" has a bad slot and target yet gives -7. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mat4DArrayToTimeSlot,
    testing::Values(TArrayToSlotCase{"whole", 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0},
                    TArrayToSlotCase{"colAtLength", 0, 3, 0, 0, 0, 0, 1, 1, 1, 1, -1},
                    TArrayToSlotCase{"rowOutside", 0, 0, 0, 2, 0, 0, 1, 1, 1, 1, -2},
                    TArrayToSlotCase{"layerBeforeRow", 0, 0, 0, 2, -1, 0, 1, 1, 1, 1, -3},
                    TArrayToSlotCase{"slotFirst", 0, 9, 0, 0, 0, 0, 0, 1, 1, 1, -4},
                    TArrayToSlotCase{"destCol", 0, 0, 0, 0, 0, 0, 1, 5, 1, 1, -5},
                    TArrayToSlotCase{"destLayerLast", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -7},
                    TArrayToSlotCase{"reversed", 2, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0}),
    [](const testing::TestParamInfo<TArrayToSlotCase> &i) { return std::string(i.param.name); });

TEST(Mat4DCopy, ArrayToTimeSlotPlacesTheBlock) {
  TMat4D m;
  m.Resize(4, 4, 4, 2);
  TDouble3DArray src(3, TDouble2DArray(2, TDoubleArray(2, 0.0)));
  src[2][1][1] = 9;
  src[1][0][0] = 3;
  // Source column 1, row 0, layer 0 lands on (3, 3, 3) of slot 2, and the far corner [2][1][1] on
  // (4, 4, 4).
  EXPECT_EQ(m.CopyArrayToTimeSlot(src, 1, 2, 0, 1, 0, 1, 2, 3, 3, 3), 0);
  EXPECT_EQ(m.GetVal(3, 3, 3, 2), 3);
  EXPECT_EQ(m.GetVal(4, 4, 4, 2), 9);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 12);
}

TEST(Mat4DCopy, PixelsToAndFromVectors) {
  TMat4D m;
  m.Resize(2, 2, 5, 2);
  TVector v;
  v.Resize(10);
  for (int e = 1; e <= 10; ++e) v.Values()[e - 1] = e;
  // The vector runs along the layers from layer 3 on; layers 3 to 5 take 1, 2 and 3, and the other
  // seven elements are dropped.
  EXPECT_EQ(m.CopyVectorToPixel(&v, 2, 1, 3, 2), 0);
  EXPECT_EQ(m.GetVal(2, 1, 3, 2), 1);
  EXPECT_EQ(m.GetVal(2, 1, 5, 2), 3);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 6);
  EXPECT_EQ(m.CopyVectorToPixel(&v, 2, 1, 6, 2), -3);
  EXPECT_EQ(m.CopyVectorToPixel(&v, 3, 3, 6, 3), -4);
  EXPECT_EQ(m.Copy1DArrayToPixel({8, 9}, 1, 2, 4, 1), 0);
  EXPECT_EQ(m.GetVal(1, 2, 5, 1), 9);
  EXPECT_EQ(m.Copy1DArrayToPixel({8, 9}, 1, 3, 4, 1), -2);

  TDoubleArray px;
  EXPECT_EQ(m.CopyPixelTo1DArray(px, 0, 1, 1), -1);
  EXPECT_EQ(m.CopyPixelTo1DArray(px, 1, 1, 3), -3);
  EXPECT_EQ(m.CopyPixelTo1DArray(px, 2, 1, 2), 0);
  EXPECT_EQ(px, (TDoubleArray{0, 0, 1, 2, 3}));
  TVector out;
  out.Resize(12);
  // A pixel read takes no layer, so the codes here are -1 for the column, -2 for the row and -3
  // for the slot.
  EXPECT_EQ(m.CopyPixelToVector(&out, 2, 3, 1), -2);
  EXPECT_EQ(m.CopyPixelToVector(&out, 2, 1, 2), 0);
  // The vector is cut from 12 elements to the 5 layers.
  EXPECT_EQ(out.NrOfElem(), 5);
  EXPECT_EQ(out.GetVal(5), 3);
}

TEST(Mat4DReshape, MultiplyLayersChecksBoundsWithoutClamping) {
  TMat4D m;
  m.Resize(2, 3, 2, 2);
  m.Fill(2);
  TDouble2DArray f(2, TDoubleArray(3, 1.0));
  f[1][2] = 5;
  EXPECT_EQ(m.MultiplyLayersByArray(TDouble2DArray(3, TDoubleArray(3)), 0, 0, 0, 0, 0, 0, 0, 0),
            -1);
  EXPECT_EQ(m.MultiplyLayersByArray(f, 0, 5, 0, 0, 0, 0, 0, 0), -2);
  // Layer 3 and slot 3 both exceed the 2 available, and the slot's -5 is returned.
  EXPECT_EQ(m.MultiplyLayersByArray(f, 0, 0, 0, 0, 1, 3, 0, 3), -5);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 48);
  TEventLog log;
  log.Watch(m);
  EXPECT_EQ(m.MultiplyLayersByArray(f, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(log.events, "");
  EXPECT_EQ(m.GetVal(2, 3, 2, 2), 10);
  // Factors are picked by the cell's own column and row, not by its place in the range: column 2,
  // row 3 uses f[1][2] = 5, and 10 becomes 50. The reversed layers 2, 1 still cover both, and slot
  // 2 keeps its 10.
  EXPECT_EQ(m.MultiplyLayersByArray(f, 2, 2, 3, 3, 2, 1, 1, 1), 0);
  EXPECT_EQ(m.GetVal(2, 3, 1, 1), 50);
  EXPECT_EQ(m.GetVal(2, 3, 1, 2), 10);
}

TEST(Mat4DReshape, CutKeepsTheBlock) {
  TMat4D m;
  m.Resize(4, 2, 3, 2);
  FillCoded(m);
  TEventLog log;
  log.Watch(m);
  std::vector<int> percents;
  m.OnPercentDone = [&](QObject *, int p) { percents.push_back(p); };
  m.Cut(2, 3, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(log.events, "CR");
  EXPECT_EQ((std::array{m.NrOfColumns(), m.NrOfRows(), m.NrOfLayers(), m.NrOfTimeSlots()}),
            (std::array{2, 1, 3, 2}));
  EXPECT_EQ(m.GetVal(1, 1, 3, 2), Code(2, 1, 3, 2));
  EXPECT_EQ(m.GetVal(2, 1, 1, 1), Code(3, 1, 1, 1));
  // One report for each of the 2 x 1 x 3 x 2 cells that remain.
  ASSERT_EQ(percents.size(), 12u);
  EXPECT_EQ(percents.back(), 100);
}

TEST(Mat4DReshape, ResampleTakesOrAveragesGroups) {
  TMat4D m;
  m.Resize(5, 1, 1, 1);
  for (int c = 1; c <= 5; ++c) m.Mat[0][0][0][c - 1] = c;
  TMat4D a;
  // Copied before m is watched, since Assign also takes the handlers and events of the copy would
  // land in the log.
  a.Assign(&m);
  TEventLog log;
  log.Watch(m);
  // Divisor 2 with offset 0 takes columns 1, 3 and 5. With averaging, as for the copy below, the
  // groups give 1.5, 3.5 and 5 / 2 = 2.5, because the last sum is still divided by the full group
  // size.
  m.Resample(2, 0, 1, 0, 1, 0, 1, 0, false);
  EXPECT_EQ(log.events, "CR");
  ASSERT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.GetVal(1, 1, 1, 1) * 100 + m.GetVal(2, 1, 1, 1) * 10 + m.GetVal(3, 1, 1, 1), 135);
  TMat4D b;
  b.Assign(&a);
  a.Resample(2, 0, 1, 0, 1, 0, 1, 0, true);
  EXPECT_EQ(a.GetVal(1, 1, 1, 1), 1.5);
  EXPECT_EQ(a.GetVal(3, 1, 1, 1), 2.5);       // half of old column 5
  b.Resample(3, 7, 1, 0, 1, 0, 1, 0, false);  // offset 7 acts as 1
  ASSERT_EQ(b.NrOfColumns(), 2);
  EXPECT_EQ(b.GetVal(1, 1, 1, 1), 2);
  EXPECT_EQ(b.GetVal(2, 1, 1, 1), 5);
  b.Resample(0, -2, -1, 0, 1, 0, 1, 0, false);  // unusable divisors and offsets are mended
  EXPECT_EQ(b.NrOfColumns(), 2);
}

TEST(Mat4DReshape, TransposeExchangesColumnsAndRowsAndStopsCleanly) {
  TMat4D m;
  m.Resize(3, 2, 2, 2);
  FillCoded(m);
  const QString before = m.CRCofData();
  TEventLog log;
  log.Watch(m);
  EXPECT_TRUE(m.Transpose());
  EXPECT_EQ(log.events, "CR");
  EXPECT_EQ(m.NrOfColumns() * 10 + m.NrOfRows(), 23);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) EXPECT_EQ(m.GetVal(r, c, 2, 1), Code(c, r, 2, 1));
  EXPECT_TRUE(m.Transpose());
  EXPECT_EQ(m.CRCofData(), before);

  log.events.clear();
  // The abort flag is global, so it must be reset right after the call or later calculations would
  // see it as well. The aborted call has to leave the size, the cells and the event log as they
  // were.
  CalcAbort = true;
  EXPECT_FALSE(m.Transpose());
  CalcAbort = false;
  EXPECT_EQ(log.events, "");
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.CRCofData(), before);
}

TEST(Mat4DReshape, MirrorsReverseOneDimension) {
  TMat4D m;
  m.Resize(3, 4, 1, 2);
  FillCoded(m);
  const QString before = m.CRCofData();
  TEventLog log;
  log.Watch(m);
  // With a single layer there is nothing to exchange, yet the change event still fires.
  m.MirrorLayers();
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(m.CRCofData(), before);
  m.MirrorColumns();
  EXPECT_EQ(m.GetVal(1, 2, 1, 1), Code(3, 2, 1, 1));
  // The middle one of three columns stays in place.
  EXPECT_EQ(m.GetVal(2, 2, 1, 1), Code(2, 2, 1, 1));
  m.MirrorColumns();
  EXPECT_EQ(m.CRCofData(), before);
  m.MirrorRows();
  EXPECT_EQ(m.GetVal(1, 1, 1, 2), Code(1, 4, 1, 2));
  m.MirrorTimeSlots();
  // Rows are already reversed, so row 1 holds old row 4; reversing the slots then brings the value
  // of slot 1 to slot 2.
  EXPECT_EQ(m.GetVal(1, 1, 1, 2), Code(1, 4, 1, 1));
  // The progress count runs on across calls, so the difference is taken.
  const double p0 = CalcProgressCount.load();
  m.MirrorRows();  // 2 pairs x 3 columns x 1 layer, step trunc(0.06) + 1
  EXPECT_EQ(CalcProgressCount.load() - p0, 6);
}
