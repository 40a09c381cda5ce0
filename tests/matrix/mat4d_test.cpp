// Tests of TMat4D: size and events, ranges, addresses, copies, fills, searches, fingerprint.
#include "matrix/mat4d.h"

#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "foundation/random.h"
#include "mat4dfixture.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

// Exercises TMat4D in memory: sizing, element access, index ranges, pixel addresses, copying,
// filling, searching and the data fingerprint. Most tests build a small array, attach an event log
// and compare the letters it gathers with an exact string, so a missing or extra notification
// fails as surely as a wrong cell. Indices count from 1 in the accessors and from 0 in the nested
// store Mat, and a range given as 0, 0 stands for the whole dimension.
TEST(Mat4D, NewArrayAccessAndSizeEvents) {
  TMat4D m;
  TEventLog log;
  log.Watch(m);
  EXPECT_EQ(m.NrOfColumns() * m.NrOfRows() * m.NrOfLayers() * m.NrOfTimeSlots(), 1);
  EXPECT_EQ(m.Elem(1, 1, 1, 1), 0);
  // Reading outside the 1 x 1 x 1 x 1 array gives 0, and the write to layer 2 below is dropped
  // without an event.
  EXPECT_EQ(m.Elem(2, 1, 1, 1), 0);
  EXPECT_EQ(m.Elem(1, 1, 1, 0), 0);
  m.SetElem(1, 1, 2, 1, 5);
  EXPECT_EQ(log.events, "");
  m.SetVal(1, 1, 1, 1, 7);
  EXPECT_EQ(log.events, "C");

  log.events.clear();
  EXPECT_TRUE(m.Resize(2, 3, 4, 5));
  EXPECT_EQ(log.events, "CR");
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), 7);
  EXPECT_EQ(m.GetVal(2, 3, 4, 5), 0);
  // The store nests time slot, layer, row, column from the outside in, so cell (c, r, l, t) is
  // Mat[t-1][l-1][r-1][c-1].
  EXPECT_EQ(m.Mat.size(), 5u);
  EXPECT_EQ(m.Mat[0].size(), 4u);
  EXPECT_EQ(m.Mat[0][0].size(), 3u);
  EXPECT_EQ(m.Mat[0][0][0].size(), 2u);
  log.events.clear();
  // An unchanged size and a zero count both return false, and neither may fire an event.
  EXPECT_FALSE(m.Resize(2, 3, 4, 5));
  EXPECT_FALSE(m.Resize(2, 3, 0, 5));
  EXPECT_EQ(log.events, "");
  EXPECT_DOUBLE_EQ(m.MemoryConsumed(), 2.0 * 3 * 4 * 5 * 8 / 1048576);

  m.SetNrOfLayers(-4);
  EXPECT_EQ(m.NrOfLayers(), 1);
  log.events.clear();
  // A count below 1 becomes 1, which is the present layer count, so nothing is resized and nothing
  // fires.
  m.SetNrOfLayers(0);
  EXPECT_EQ(log.events, "");
  EXPECT_TRUE(m.ResizeAndClear(2, 3, 1, 1));
  EXPECT_EQ(log.events, "CRC");
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), 0);
}

TEST(Mat4D, ExternalStoreSetsTheCounts) {
  TMat4D m;
  TEventLog log;
  log.Watch(m);
  m.Mat.assign(2, TDouble3DArray(3, TDouble2DArray(4, TDoubleArray(5, 1.0))));
  // This is row 4 of layer 3 in time slot 2; its lost fifth cell must read 0 afterwards, not the
  // 1.0 it was filled with.
  m.Mat[1][2][3].resize(2);  // a short row is padded, never read past
  m.SetMatExtentsAfterExternalMatChange();
  EXPECT_EQ(log.events, "R");
  EXPECT_EQ(m.NrOfTimeSlots(), 2);
  EXPECT_EQ(m.NrOfLayers(), 3);
  EXPECT_EQ(m.NrOfRows(), 4);
  EXPECT_EQ(m.NrOfColumns(), 5);
  EXPECT_EQ(m.GetVal(5, 4, 3, 2), 0);
  m.Mat.clear();
  m.SetMatExtentsAfterExternalMatChange();
  EXPECT_EQ(m.NrOfColumns() + m.NrOfRows() + m.NrOfLayers() + m.NrOfTimeSlots(), 0);
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), 0);
}

TEST(Mat4D, RangesClampAndOnlyRowsCountAnExchange) {
  TMat4D m;
  m.Resize(7, 6, 6, 3);
  int lo = 5, hi = 2;
  // Reversed limits are exchanged to 2 and 5 in both calls, but the layer version reports 0 where
  // the row version reports -1.
  EXPECT_EQ(m.MakeValidLayerRange(lo, hi), 0);
  EXPECT_EQ(lo * 10 + hi, 25);
  lo = 5, hi = 2;
  EXPECT_EQ(m.MakeValidRowRange(lo, hi), -1);
  EXPECT_EQ(lo * 10 + hi, 25);
  // The limits 0, 0 open to 1 and 3, the full slot range, and this does not count as a correction;
  // the clamping of -3 and 99 to 1 and 7 below does.
  lo = hi = 0;
  EXPECT_EQ(m.MakeValidTSlotRange(lo, hi), 0);
  EXPECT_EQ(lo * 10 + hi, 13);
  lo = -3, hi = 99;
  EXPECT_EQ(m.MakeValidColRange(lo, hi), -1);
  EXPECT_EQ(lo * 10 + hi, 17);
}

TEST(Mat4D, LinearPixelAddresses) {
  TMat4D m;
  m.Resize(4, 3, 5, 2);
  int ix = 0, iy = 0, il = 0;
  // The layer runs fastest, then the column, then the row: address = (l-1) + 5 * ((x-1) + 4 *
  // (y-1)). For (4, 3, 5) that is 4 + 5 * 11 = 59, the last of the 60 cells in a time slot.
  for (const auto [x, y, l, want] : {std::array{1, 1, 1, 0}, std::array{2, 1, 1, 5},
                                     std::array{1, 2, 1, 20}, std::array{4, 3, 5, 59}}) {
    EXPECT_EQ(m.Lin3DAddr(x, y, l), want);
    ASSERT_TRUE(m.ConvertLinTo3DAddr(want, ix, iy, il));
    EXPECT_EQ((std::array{ix, iy, il}), (std::array{x, y, l}));
  }
  EXPECT_EQ(m.Lin3DAddr(5, 1, 1), -1);
  EXPECT_FALSE(m.ConvertLinTo3DAddr(-1, ix, iy, il));
  EXPECT_FALSE(m.ConvertLinTo3DAddr(60, ix, iy, il));
}

TEST(Mat4D, AssignTakesHandlersCloneOnlyCells) {
  TMat4D src, dst;
  src.Resize(2, 3, 2, 2);
  FillCoded(src);
  src.SetDataID("abc");
  int srcEvents = 0;
  src.OnChange = [&](QObject *) { ++srcEvents; };
  dst.Assign(&src);
  EXPECT_EQ(dst.DataID(), "abc");
  EXPECT_EQ(dst.GetVal(2, 3, 2, 2), src.GetVal(2, 3, 2, 2));
  EXPECT_EQ(srcEvents, 0);
  dst.SetVal(1, 1, 1, 1, 9);
  EXPECT_EQ(srcEvents, 1);  // the handler came along
  EXPECT_NE(src.GetVal(1, 1, 1, 1), 9);
  QObject other;
  EXPECT_THROW(dst.Assign(&other), std::invalid_argument);

  TMat4D clone;
  TEventLog log;
  log.Watch(clone);
  clone.Clone(&src);
  EXPECT_EQ(log.events, "CRC");
  EXPECT_EQ(clone.DataID(), "");
  // The fingerprints agree although src carries the ID "abc" and the clone has none, so the ID is
  // not part of them.
  EXPECT_EQ(clone.CRCofData(), src.CRCofData());
  // A null source is ignored; the log still holds the three events of the first clone.
  clone.Clone(nullptr);
  EXPECT_EQ(log.events, "CRC");
}

TEST(Mat4D, Fills) {
  TMat4D m;
  m.Resize(2, 2, 1, 1);
  TEventLog log;
  log.Watch(m);
  // Columns run fastest, so 1 to 4 go along row 1 first and then along row 2.
  m.FillSerial(1, 1);
  EXPECT_EQ(log.events, "");
  EXPECT_EQ(m.GetVal(1, 1, 1, 1), 1);
  EXPECT_EQ(m.GetVal(2, 1, 1, 1), 2);
  EXPECT_EQ(m.GetVal(1, 2, 1, 1), 3);
  EXPECT_EQ(m.GetVal(2, 2, 1, 1), 4);
  m.Fill(0);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(m.Mat[0][0][1].size(), 2u);
  m.Resize(3, 3, 3, 3);
  log.events.clear();
  m.FillDiag(5);
  m.Fill(2);
  EXPECT_EQ(log.events, "CC");
  // Just the cells whose four indices are equal are set; (3, 3, 3, 2) keeps the 2 of the fill
  // before.
  m.FillDiag(5);
  EXPECT_EQ(m.GetVal(3, 3, 3, 3), 5);
  EXPECT_EQ(m.GetVal(3, 3, 3, 2), 2);

  log.events.clear();
  m.FillLayer(2, 8.0);
  EXPECT_EQ(m.GetVal(1, 3, 2, 3), 8);
  m.FillLayer(4, 8.0);
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(m.FillLayer(3, 1, 7, 0, 0), -3);
  // Layer 0 and slot 0 are both wrong here and the slot's code -2 is returned; with a good slot
  // the layer's -1 shows.
  EXPECT_EQ(m.FillLayer(0, 0, 0, 1, 1), -2);
  EXPECT_EQ(m.FillLayer(0, 1, 0, 1, 1), -1);
  EXPECT_EQ(log.events, "C");
  EXPECT_EQ(m.FillLayer(3, 1, 0, 4, 0), 0);
  EXPECT_EQ(m.GetVal(2, 2, 3, 1), 4);
  EXPECT_EQ(m.GetVal(2, 2, 3, 2), 2);
  SetRandSeed(3);
  // Mode 1 draws from 10 up to but not including 20, while mode 0 above wrote its first value, 4,
  // as a constant.
  EXPECT_EQ(m.FillLayer(1, 2, 1, 10, 20), 0);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_GE(m.GetVal(c, 1, 1, 2), 10);
    EXPECT_LT(m.GetVal(c, 1, 1, 2), 20);
  }
  m.FillRandomUniform(-1, 1);
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, 0, 0, 0, 0, -1, 1), 81);
  // With a spread of 0 each draw equals the mean, so all 3 x 3 x 3 x 3 = 81 cells must be exactly
  // 100.
  m.FillRandomGauss(100, 0);
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, 0, 0, 0, 0, 100, 100), 81);
}

TEST(Mat4D, AccumulateLayerChecksTheSourceFirstThenIndices) {
  TMat4D m;
  m.Resize(2, 3, 2, 2);
  const TDouble2DArray src(2, TDoubleArray(3, 1.5));
  const TDouble2DArray wrong(3, TDoubleArray(3, 1.5));
  EXPECT_EQ(m.AccumulateLayer(1, 1, wrong), -1);
  EXPECT_EQ(m.AccumulateLayer(0, 1, src), -2);
  // Layer 0 and the wrong source shape meet here, and the layer's code -2 is the one returned.
  EXPECT_EQ(m.AccumulateLayer(0, 1, wrong), -2);
  EXPECT_EQ(m.AccumulateLayer(1, 3, src), -3);
  TDouble2DArray ragged = src;
  ragged[1].resize(1);
  // The outer size fits but one column is short; the sum of 0 below shows that no cell was added
  // before the refusal.
  EXPECT_EQ(m.AccumulateLayer(1, 1, ragged), -1);
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(m.AccumulateLayer(2, 1, src), 0);
  EXPECT_EQ(m.AccumulateLayer(2, 1, src), 0);
  EXPECT_EQ(m.GetVal(2, 3, 2, 1), 3);
  // Two additions of 1.5 make 3 in each of the 2 x 3 cells, 18 in total.
  EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 0, 0), 18);
}

TEST(Mat4D, FindAndCount) {
  TMat4D m;
  m.Resize(3, 2, 2, 2);
  m.SetVal(3, 1, 1, 1, 4);
  m.SetVal(1, 2, 1, 1, 6);
  int c, r, l, t;
  // The values 4 and 6 both lie 1 away from 5, so the position has to break the tie.
  m.Find(0, 0, 0, 0, 0, 0, 0, 0, 5, c, r, l, t);
  EXPECT_EQ((std::array{c, r, l, t}), (std::array{1, 2, 1, 1}));  // lower column wins
  m.Find(2, 3, 0, 0, 0, 0, 0, 0, 5, c, r, l, t);
  EXPECT_EQ((std::array{c, r, l, t}), (std::array{3, 1, 1, 1}));
  m.Fill(std::numeric_limits<double>::infinity());
  // No cell lies at a finite distance from 5, and four zeros report that nothing was found.
  m.Find(0, 0, 0, 0, 0, 0, 0, 0, 5, c, r, l, t);
  EXPECT_EQ((std::array{c, r, l, t}), (std::array{0, 0, 0, 0}));

  m.Fill(0);
  m.SetVal(2, 2, 2, 2, 1);
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 23);
  // Reversed value limits are not exchanged; they match nothing.
  EXPECT_EQ(m.CountValues(0, 0, 0, 0, 0, 0, 0, 0, 1, 0), 0);
  EXPECT_EQ(m.CountValues(2, 2, 2, 2, 2, 2, 2, 2, 1, 1), 1);
}

TEST(Mat4D, FingerprintSamplesEverySampleThLayer) {
  TMat4D one;
  EXPECT_EQ(one.CRCofData().size(), 64);
  EXPECT_EQ(one.CRCofData(5), one.CRCofData(1));
  TMat4D m;
  m.Resize(3, 2, 4, 2);
  FillCoded(m);
  const QString all = m.CRCofData(), sampled = m.CRCofData(2);
  EXPECT_NE(all, sampled);
  // With a step of 2 the layers 2 and 4 enter the fingerprint, so a change in layer 1 or 3 shows
  // up in the full one alone.
  for (const int layer : {1, 3}) {
    TMat4D c;
    c.Assign(&m);
    c.SetVal(2, 1, layer, 2, -1);
    EXPECT_EQ(c.CRCofData(2), sampled);
    EXPECT_NE(c.CRCofData(), all);
  }
  for (const int layer : {2, 4}) {
    TMat4D c;
    c.Assign(&m);
    c.SetVal(2, 1, layer, 2, -1);
    EXPECT_NE(c.CRCofData(2), sampled);
  }
  std::vector<int> percents;
  m.OnPercentDone = [&](QObject *, int p) { percents.push_back(p); };
  m.CRCofData();
  // Six reports, as many as the 3 x 2 pixels: k * 100 / 6 rounded, so 16.7 gives 17 and 66.7 gives
  // 67.
  EXPECT_EQ(percents, (std::vector<int>{17, 33, 50, 67, 83, 100}));
}
