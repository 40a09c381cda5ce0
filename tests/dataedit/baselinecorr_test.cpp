// Baseline correction: estimates against numpy/scipy, pivot edits, preview and apply.
#include "dataedit/baselinecorr.h"

#include "datatable/datatable.h"
#include "signalfixture.h"

#include <gtest/gtest.h>

namespace {

// The fixture file is read once, on first use, and shared by the tests. Indexing a const QMap
// gives a copy, which the callers' references keep alive, and an unknown name gives an empty array
// and no error; the size checks catch that.
const QMap<QString, TDoubleArray> &Fix() {
  static const auto fix = SignalFixture(QStringLiteral("signalbaseline.txt"));
  return fix;
}

// Sizes are asserted first because the loop indexes both arrays by the length of a. A failed
// ASSERT leaves this helper only; the calling test goes on.
void ExpectNearArrays(const TDoubleArray &a, const TDoubleArray &b, double tol) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << "at " << i;
}

TEST(BaseLineReference, FourMethodsAgainstNumpy) {
  const TDoubleArray &x = Fix()["spectrum"];
  ASSERT_EQ(x.size(), 200u);
  TDoubleArray bl;
  TIntArray pivots;
  // The fixture holds only doubles, so the pivot positions are turned back into indices here.
  // EstimateBaseLineOfSignal counts from 0, unlike the tables and settings further down, which
  // count from 1.
  for (double p : Fix()["poly_pivots"]) pivots.push_back(int(p));
  ASSERT_EQ(EstimateBaseLineOfSignal(x, 10, 189, bcPolynomial, 0, 0, 3, 3, 0, 0, false, pivots, bl),
            blOK);
  ExpectNearArrays(bl, Fix()["poly_baseline"], 1e-9);
  ASSERT_EQ(EstimateBaseLineOfSignal(x, 5, 194, bcLieber, 0, 0, 0, 2, 6, 0, false, {}, bl), blOK);
  ExpectNearArrays(bl, Fix()["lieber_baseline"], 1e-9);
  ASSERT_EQ(EstimateBaseLineOfSignal(x, 0, 0, bcEilers, 0, 0.01, 0, 0, 8, 1000, false, {}, bl),
            blOK);
  ExpectNearArrays(bl, Fix()["eilers_baseline"], 1e-7);
  TDoubleArray neg = x;
  // The mirrored spectrum has its peaks pointing down, which goes with the true passed for that
  // case in the next call.
  for (double &v : neg) v = -v;
  ASSERT_EQ(EstimateBaseLineOfSignal(neg, 0, 0, bcEilers, 0, 0.01, 0, 0, 8, 1000, true, {}, bl),
            blOK);
  ExpectNearArrays(bl, Fix()["eilers_negpeaks"], 1e-7);
}

TEST(BaseLineReference, SplineRunsThroughThePivotHeightsWhenStiff) {
  const TDoubleArray &x = Fix()["spectrum"];
  TDoubleArray bl;
  const TIntArray pivots = {10, 50, 100, 150, 189};
  ASSERT_EQ(EstimateBaseLineOfSignal(x, 10, 189, bcPenSpline, 0, 0, 2, 0, 0, 0, false, pivots, bl),
            blOK);
  // With a half width of 2 the spline meets the mean of up to five points around each pivot, not
  // the single value there. Indices 9 and 190 lie just outside the range and stay 0.
  for (int p : pivots) EXPECT_NEAR(bl[p], MovingAverageAt(x, p, 2, 10, 189), 1e-6) << p;
  EXPECT_EQ(bl[9], 0);
  EXPECT_EQ(bl[190], 0);
}

// Ten pivots with both ends included leave nine steps: (100 - 1) / 9 = 11 for the first case and
// (10 - 1) / 9 = 1 for the second.
TEST(Pivots, SpreadEvenlyOverTheRange) {
  EXPECT_EQ(SpreadPivots(1, 100), (TIntArray{1, 12, 23, 34, 45, 56, 67, 78, 89, 100}));
  EXPECT_EQ(SpreadPivots(1, 10), (TIntArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// An edit acts on the pivot nearest to x. Moving to 44.4 picks 40, at index 2, rounds to 44 and
// returns that index; -1 means that nothing moved. Ends can be neither moved nor deleted, so
// DeletePivot at 0.0 finds the first pivot and refuses. Inserting 150.0 is held to 100 and may
// repeat the last pivot.
TEST(Pivots, EditsKeepTheEnds) {
  TIntArray p = {1, 20, 40, 60, 100};
  EXPECT_EQ(MovePivot(p, 2.0, 1, 100), -1);   // the first stays
  EXPECT_EQ(MovePivot(p, 95.0, 1, 100), -1);  // the last stays
  EXPECT_EQ(MovePivot(p, 44.4, 1, 100), 2);
  EXPECT_EQ(p, (TIntArray{1, 20, 44, 60, 100}));
  TIntArray twins = {1, 20, 20, 100};
  EXPECT_EQ(MovePivot(twins, 20.0, 1, 100), -1);  // another pivot sits at x
  EXPECT_EQ(MovePivot(p, 65.0, 1, 100), 3);
  EXPECT_EQ(MovePivot(p, 150.0, 1, 100), -1);  // nearest is the last
  InsertPivot(p, 150.0, 1, 100);               // held in the range
  EXPECT_EQ(p, (TIntArray{1, 20, 44, 65, 100, 100}));
  InsertPivot(p, 30.2, 1, 100);
  EXPECT_EQ(p.size(), 7u);
  EXPECT_FALSE(DeletePivot(p, 0.0));
  EXPECT_TRUE(DeletePivot(p, 31.0));
  EXPECT_EQ(p, (TIntArray{1, 20, 44, 65, 100, 100}));
  ReducePivots(p);
  EXPECT_EQ(p, (TIntArray{1, 20, 100}));
}

// Pivots count from 1 here. Beyond an end the end value is repeated, so the window is always five
// points wide: at 1 it is (1 + 1 + 1 + 2 + 3) / 5 = 1.6, and at 4 it is 17 / 5 = 3.4.
TEST(Pivots, HeightsAreMovingAverages) {
  const TDoubleArray x = {1, 2, 3, 4};
  EXPECT_EQ(PivotHeights(x, {1, 4}, 2), (TDoubleArray{1.6, (2 + 3 + 4 + 4 + 4) / 5.0}));
}

// Mode 0 keeps a spectrum in each column, the other mode in each row; Resize and SetElem take the
// column first. Spectrum s is the fixture times s, so a result written to the wrong place shows up
// as a wrong value.
void Spectra(TDataTable &t, int mode) {
  const TDoubleArray &x = Fix()["spectrum"];
  if (mode == 0)
    t.Resize(3, 200);
  else
    t.Resize(200, 3);
  for (int s = 1; s <= 3; ++s)
    for (int i = 1; i <= 200; ++i) {
      const double v = x[i - 1] * s;
      mode == 0 ? t.SetElem(s, i, v) : t.SetElem(i, s, v);
    }
}

TBLSettings PolySettings(int mode) {
  TBLSettings s;
  s.CorrType = bcPolynomial;
  s.Mode = mode;
  // The range 11..190 counts from 1 and is the same stretch as 10..189 in the reference test.
  s.First = 11;
  s.Last = 190;
  s.PolyOrder = 3;
  s.Pivots = SpreadPivots(s.First, s.Last);
  return s;
}

struct TApplyCase {
  const char *Name;
  int Mode;
  TBLWriteMode Write;
};

class ApplyBaseLine : public testing::TestWithParam<TApplyCase> {
 protected:
  void SetUp() override {
    Spectra(t, GetParam().Mode);
    // A second, untouched copy: overwriting changes t, so expected values must be worked out from
    // here.
    Spectra(before, GetParam().Mode);
  }
  TDataTable t, slot, before;
  const TBLSettings s = PolySettings(GetParam().Mode);
};

TEST_P(ApplyBaseLine, WritesThePreviewedCorrectionAndKeepsTheOutside) {
  const TApplyCase &c = GetParam();
  // The slot must be laid out for the two corrected spectra before anything is written to it.
  if (c.Write == blwClipboard) PrepareBaseLineSlot(slot, t, c.Mode, 2);
  std::vector<int> calls;
  // The callback runs before each spectrum with the number done so far and the total, hence the
  // calls 0 and 1 with n equal to 2. Returning false would stop the run.
  const int done = ApplyBaseLineCorrection(t, {3, 1}, s, c.Write, &slot, [&](int d, int n) {
    calls.push_back(d);
    return n == 2;
  });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(calls, (std::vector<int>{0, 1}));
  const TDataTable &target = c.Write == blwClipboard ? slot : t;
  // Appended spectra follow the three present ones, at 4 and 5, and the slot fills from 1. Targets
  // follow the order of the list {3, 1}, so spectrum 3 comes first; when overwriting, each goes
  // back to its own place.
  const int firstTarget = c.Write == blwOverwrite ? 0 : c.Write == blwAppend ? 4 : 1;
  for (int j = 0; j < 2; ++j) {
    const int src = j == 0 ? 3 : 1;
    const TDoubleArray x = ReadSpectrum(before, c.Mode, src);
    TDoubleArray bl;
    ASSERT_EQ(SpectrumBaseLine(x, s, bl), blOK);
    const int v = c.Write == blwOverwrite ? src : firstTarget + j;
    // A new column or row is named after the spectrum it corrects; a corrected one keeps its name.
    const auto name = [&](const TDataTable &T, int Vector) {
      return c.Mode == 0 ? T.ColName(Vector) : T.RowName(Vector);
    };
    EXPECT_EQ(name(target, v),
              c.Write == blwOverwrite ? name(before, src) : "BLC (" + name(before, src) + ")");
    for (int i = 1; i <= 200; ++i) {
      const double expected = i < 11 || i > 190 ? x[i - 1] : x[i - 1] - bl[i - 1];
      EXPECT_DOUBLE_EQ(GetDataVectorElem(c.Mode, v, i, target), expected) << j << " at " << i;
    }
  }
  EXPECT_EQ(DataVectorCount(c.Mode, t), c.Write == blwAppend ? 5 : 3);
  if (c.Write != blwOverwrite) {
    EXPECT_EQ(GetDataVectorElem(c.Mode, 2, 50, t), GetDataVectorElem(c.Mode, 2, 50, before));
  }
  if (c.Write == blwClipboard) {
    // The slot also takes over the names along the other axis, so its points keep the labels of
    // the source table.
    EXPECT_EQ(c.Mode == 0 ? slot.RowName(7) : slot.ColName(7),
              c.Mode == 0 ? t.RowName(7) : t.ColName(7));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ApplyBaseLine,
                         testing::Values(TApplyCase{"ColumnsOverwrite", 0, blwOverwrite},
                                         TApplyCase{"ColumnsAppend", 0, blwAppend},
                                         TApplyCase{"ColumnsSlot", 0, blwClipboard},
                                         TApplyCase{"RowsOverwrite", 1, blwOverwrite},
                                         TApplyCase{"RowsAppend", 1, blwAppend},
                                         TApplyCase{"RowsSlot", 1, blwClipboard}),
                         [](const auto &info) { return std::string(info.param.Name); });

// A baseline fitted over a gap has no meaning: a spectrum whose range holds an empty cell keeps
// its values, and an empty cell outside the range stays empty in every target while the rest of
// its spectrum is corrected as without it; the stored numbers are never read.
TEST_P(ApplyBaseLine, EmptyCellsStayEmptyAndAGapInTheRangeLeavesItsSpectrum) {
  const TApplyCase &c = GetParam();
  const auto cell = [&](TDataTable &d, int v, int i, double stored) {
    const int col = c.Mode == 0 ? v : i, row = c.Mode == 0 ? i : v;
    d.SetElem(col, row, stored);
    d.SetCellState(col, row, csEmpty);
  };
  // The huge stored number would ruin a fit or a difference if it were read in spite of the empty
  // state.
  cell(t, 1, 50, 1e300);  // inside the range 11..190
  cell(t, 3, 5, 1e300);   // outside
  // Spectrum 3 is passed over because its gap lies outside the range. The gap of spectrum 1 is at
  // column 1, row 50 in mode 0, and at column 50, row 1 in mode 1.
  EXPECT_EQ(FirstEmptyOfSpectra(t, {3, 1}, s)->Row, c.Mode == 0 ? 50 : 1);
  EXPECT_FALSE(FirstEmptyOfSpectra(t, {3, 2}, s).has_value());
  TDoubleArray bl;
  EXPECT_EQ(SpectrumBaseLine(ReadSpectrum(t, c.Mode, 1), s, bl), blEmptyCellInRange);
  // A refused estimate still gives a full-length baseline of zeros, so subtracting it changes
  // nothing.
  EXPECT_EQ(bl, TDoubleArray(200, 0.0));
  if (c.Write == blwClipboard) PrepareBaseLineSlot(slot, t, c.Mode, 2);
  // The result counts the spectra handled, not those corrected: spectrum 1 is included although
  // its values stay.
  EXPECT_EQ(ApplyBaseLineCorrection(t, {3, 1}, s, c.Write, &slot), 2);
  const TDataTable &target = c.Write == blwClipboard ? slot : t;
  const int firstTarget = c.Write == blwOverwrite ? 0 : c.Write == blwAppend ? 4 : 1;
  const auto empty = [&](int v, int i) {
    return c.Mode == 0 ? target.IsEmpty(v, i) : target.IsEmpty(i, v);
  };
  const TDoubleArray x3 = ReadSpectrum(before, c.Mode, 3), x1 = ReadSpectrum(before, c.Mode, 1);
  ASSERT_EQ(SpectrumBaseLine(x3, s, bl), blOK);
  const int v3 = c.Write == blwOverwrite ? 3 : firstTarget,
            v1 = c.Write == blwOverwrite ? 1 : v3 + 1;
  for (int i = 1; i <= 200; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(empty(v3, i), i == 5);
    EXPECT_EQ(empty(v1, i), i == 50);
    if (i != 5)
      EXPECT_DOUBLE_EQ(GetDataVectorElem(c.Mode, v3, i, target),
                       i < 11 || i > 190 ? x3[i - 1] : x3[i - 1] - bl[i - 1]);
    if (i != 50) EXPECT_EQ(GetDataVectorElem(c.Mode, v1, i, target), x1[i - 1]);
  }
}

TEST(ApplyBaseLine, StopsBeforeTheNextSpectrum) {
  TDataTable t, before;
  Spectra(t, 0);
  Spectra(before, 0);
  // The callback agrees at 0 done and declines at 1, so only spectrum 1 is corrected, and it stays
  // corrected after the stop.
  const int done = ApplyBaseLineCorrection(t, {1, 2, 3}, PolySettings(0), blwOverwrite, nullptr,
                                           [](int d, int) { return d < 1; });
  EXPECT_EQ(done, 1);
  EXPECT_NE(t.Elem(1, 60), before.Elem(1, 60));
  EXPECT_EQ(t.Elem(2, 60), before.Elem(2, 60));
}

TEST(ApplyBaseLine, FailingEstimateLeavesTheSpectrum) {
  TDataTable t, before;
  Spectra(t, 0);
  Spectra(before, 0);
  TBLSettings s = PolySettings(0);
  // 1 and 200 fall outside the range, so the estimate fails. The spectrum still counts as done,
  // and its values stay exactly equal.
  s.Pivots = {1, 100, 200};  // outside the range 11..190
  EXPECT_EQ(ApplyBaseLineCorrection(t, {2}, s, blwOverwrite, nullptr), 1);
  for (int i = 1; i <= 200; ++i) EXPECT_EQ(t.Elem(2, i), before.Elem(2, i));
}

}  // namespace
