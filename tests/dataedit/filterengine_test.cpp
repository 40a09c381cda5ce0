// The filter engine against scipy and numpy (gen_signaltools.py) and the engine's own rules:
// coefficient tables, margins, names, write modes, rows, even lengths and the median.
#include "dataedit/filterengine.h"

#include "dataedit/filterfile.h"
#include "datatable/datatable.h"
#include "signalfixture.h"
#include "tablefixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the filter engine in layers: coefficient tables, the filter on a single series, and whole
// runs on data tables. SetFilterCoeffs fills a table whose column 1 weights inputs and column 2
// earlier outputs; FilterSeries applies such weights to one series, and PerformFiltering treats
// the variables of a job, with their names, margins and empty cells. Expected values come from a
// fixture map loaded at its first use, from hand-worked numbers, or from the direct sum in
// PlainFilter. Positions, rows and columns count from 1 but arrays from 0, hence the index shifts
// by one.
const QMap<QString, TDoubleArray> &Fix() {
  static const QMap<QString, TDoubleArray> map = SignalFixture();
  return map;
}

TDoubleArray Column1(TLZIFilterMode Mode, int N) {
  TDataTable t;
  SetFilterCoeffs(Mode, N, t);
  TDoubleArray a(N);
  for (int i = 1; i <= N; ++i) a[i - 1] = t.Elem(1, i);
  return a;
}

TDoubleArray Outputs(TLZIFilterMode Mode, const TDoubleArray &A, const TDoubleArray &B,
                     const TDoubleArray &X, int First, int Last) {
  TDoubleArray y;
  FilterSeries(Mode, A, B, X, First, Last, y);
  return y;
}

// The Part's loop, one output after the other.
TDoubleArray PlainFilter(const TDoubleArray &A, const TDoubleArray &B, const TDoubleArray &X,
                         int First, int Last) {
  // The integer division puts an even window's extra point after the centre: L = 5 gives q = 3 and
  // offsets -2..2, L = 4 gives q = 2 and offsets -1..2.
  const int L = int(A.size()), q = (L + 1) / 2, n = int(X.size());
  TDoubleArray y(n, 0.0);
  for (int i = First; i <= Last; ++i) {
    double s = 0;
    for (int j = 1; j <= L; ++j) {
      const int p = i + j - q;
      // Inputs before First are left out, but those after Last still count as long as the series
      // has them, so the range is not symmetric.
      if (p < First) continue;
      // Inputs past the end count as 0, and feedback takes only outputs before i, which this loop
      // has already finished.
      s = s + A[j - 1] * (p <= n ? X[p - 1] : 0.0) - B[j - 1] * (p < i ? y[p - 1] : 0.0);
    }
    y[i - 1] = s;
  }
  return y;
}

struct TCoeffCase {
  const char *Key;
  TLZIFilterMode Mode;
  int N;
};

TEST(FilterCoefficients, MatchSavitzkyGolayOfScipy) {
  const TCoeffCase cases[] = {
      {"pol5", fltSavgol, 5}, {"pol11", fltSavgol, 11}, {"pol25", fltSavgol, 25},
      {"d1v5", fltDeriv1, 5}, {"d1v11", fltDeriv1, 11}, {"d1v25", fltDeriv1, 25},
      {"d2v5", fltDeriv2, 5}, {"d2v11", fltDeriv2, 11}, {"d2v25", fltDeriv2, 25}};
  for (const TCoeffCase &c : cases) {
    const TDoubleArray want = Fix().value(c.Key), got = Column1(c.Mode, c.N);
    // A key absent from the map yields an empty array, so this assertion also stops the loop below
    // from reading past the end.
    ASSERT_EQ(want.size(), got.size()) << c.Key;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-14) << c.Key << i;
  }
}

TEST(FilterCoefficients, PublishedTablesAndAverages) {
  TIntArray num;
  int norm = 0;
  ASSERT_TRUE(PolynomialFilterTable(fltSavgol, 25, num, norm));
  EXPECT_EQ(norm, 5175);
  EXPECT_EQ(num[12], 467);
  // Smoothing numerators must add up to the norm, or a constant series would change its level; for
  // length 5 that is -3 + 12 + 17 + 12 - 3 = 35.
  int sum = 0;
  for (int v : num) sum += v;
  EXPECT_EQ(sum, norm);
  ASSERT_TRUE(PolynomialFilterTable(fltSavgol, 5, num, norm));
  EXPECT_EQ(num, (TIntArray{-3, 12, 17, 12, -3}));
  EXPECT_EQ(norm, 35);
  ASSERT_TRUE(PolynomialFilterTable(fltDeriv2, 7, num, norm));
  // These add up to 0, so a constant gives 0. On n squared around 0 they give 2 * (5 * 9 - 3 * 1)
  // = 84, and 84 / 42 = 2, the true second derivative.
  EXPECT_EQ(num, (TIntArray{5, 0, -3, -4, -3, 0, 5}));
  EXPECT_EQ(norm, 42);
  EXPECT_FALSE(PolynomialFilterTable(fltSavgol, 4, num, norm));
  EXPECT_EQ(Column1(fltWavg, 3), (TDoubleArray{0.25, 0.5, 0.25}));
  EXPECT_EQ(Column1(fltWavg, 4), (TDoubleArray{1.0 / 6, 2.0 / 6, 2.0 / 6, 1.0 / 6}));
  EXPECT_EQ(Column1(fltWavg, 5), (TDoubleArray{1.0 / 9, 2.0 / 9, 3.0 / 9, 2.0 / 9, 1.0 / 9}));
  EXPECT_EQ(Column1(fltMavg, 4), (TDoubleArray(4, 0.25)));
  EXPECT_EQ(Column1(fltDeriv1, 5), (TDoubleArray{-0.2, -0.1, 0, 0.1, 0.2}));
}

TEST(FilterCoefficients, FeedbackColumnIsZeroButForIIRAndUserColumnsStay) {
  TDataTable t;
  t.Resize(2, 3);
  // The 7 and the 5 stand for coefficients typed by the user: an IIR call at the same length must
  // keep both columns, while FIR keeps column 1 and clears the feedback.
  for (int r = 1; r <= 3; ++r) t.SetElem(1, r, 7), t.SetElem(2, r, 5);
  SetFilterCoeffs(fltIIR, 3, t);
  EXPECT_EQ(t.Elem(1, 2), 7);
  EXPECT_EQ(t.Elem(2, 2), 5);
  SetFilterCoeffs(fltFIR, 4, t);
  EXPECT_EQ(t.NrOfRows(), 4);
  EXPECT_EQ(t.Elem(1, 3), 7);
  EXPECT_EQ(t.Elem(2, 3), 0);
}

TEST(FilterSeries, AveragesMedianAndRecursionMatchNumpyAndScipy) {
  const TDoubleArray x = Fix().value("series");
  const TDoubleArray ma = Outputs(fltMavg, Column1(fltMavg, 11), TDoubleArray(11), x, 1, 60);
  const TDoubleArray md = Outputs(fltMedian, TDoubleArray(11), TDoubleArray(11), x, 1, 60);
  // With length 11 the window is i-5..i+5, complete only for positions 6 to 55 of 60. The
  // reference arrays start at the first complete window, hence the index i - 6.
  for (int i = 6; i <= 55; ++i) {
    EXPECT_NEAR(ma[i - 1], Fix().value("ma11")[i - 6], 1e-13) << i;
    EXPECT_EQ(md[i - 1], Fix().value("md11")[i - 6]) << i;
  }
  const TDoubleArray iir = Outputs(fltIIR, Fix().value("iir_a"), Fix().value("iir_b"), x, 4, 50);
  for (int i = 4; i <= 50; ++i) EXPECT_NEAR(iir[i - 1], Fix().value("iir")[i - 4], 1e-12) << i;
  // Positions 3 and 51 lie just outside the range 4..50 and must stay 0.
  EXPECT_EQ(iir[2], 0);
  EXPECT_EQ(iir[50], 0);
}

TEST(FilterSeries, BlockedConvolutionEqualsTheOneByOneSumBitForBit) {
  const TDoubleArray x = Fix().value("series");
  for (const int L : {1, 4, 11, 25, 60, 61}) {
    TDoubleArray a(L);
    // The weights 0.1, 0.17, 0.18 and so on are not symmetric, so a window applied back to front
    // would show up.
    for (int j = 0; j < L; ++j) a[j] = 0.1 * (j + 1) - 0.03 * j * j;
    for (const auto &[first, last] : {std::pair{1, 60}, {7, 40}, {30, 30}})
      EXPECT_EQ(Outputs(fltFIR, a, TDoubleArray(L), x, first, last),
                PlainFilter(a, TDoubleArray(L), x, first, last))
          << L << ' ' << first;
  }
  const TDoubleArray a = Fix().value("iir_a");
  // With feedback weights of 0 the recursive path must give what the plain one gives; FIR accepts
  // an empty feedback array.
  EXPECT_EQ(Outputs(fltIIR, a, TDoubleArray(5), x, 2, 59), Outputs(fltFIR, a, {}, x, 2, 59));
}

TEST(FilterSeries, EdgeCasesOfTheRules) {
  const TDoubleArray line = {3, 6, 9, 12, 15, 18, 21, 24, 27};
  const TDoubleArray d1 = Outputs(fltDeriv1, Column1(fltDeriv1, 5), TDoubleArray(5), line, 1, 9);
  for (int i = 3; i <= 7; ++i) EXPECT_NEAR(d1[i - 1], 3, 1e-12);
  TDoubleArray sq;
  for (int n = 1; n <= 15; ++n) sq.push_back(double(n) * n);
  const TDoubleArray d2 = Outputs(fltDeriv2, Column1(fltDeriv2, 7), TDoubleArray(7), sq, 1, 15);
  for (int i = 4; i <= 12; ++i) EXPECT_NEAR(d2[i - 1], 2, 1e-12);
  // Even length 4: offsets -1..2.
  EXPECT_EQ(Outputs(fltFIR, {0, 0, 0, 1}, {}, line, 1, 9)[1], 12);
  // The first weight belongs to offset -1, so position 3 returns the input of position 2, which is
  // 6.
  EXPECT_EQ(Outputs(fltFIR, {1, 0, 0, 0}, {}, line, 1, 9)[2], 6);
  EXPECT_EQ(Outputs(fltMavg, {1}, {}, line, 1, 9), line);
  // The median takes only the window length from the coefficient array, so zeros do no harm.
  // Position 3 sees 9, 2, 8 and gives 8.
  const TDoubleArray md = Outputs(fltMedian, {0, 0, 0}, {}, {1, 9, 2, 8, 5}, 1, 5);
  EXPECT_EQ(md[1], 2);
  EXPECT_EQ(md[2], 8);
  EXPECT_EQ(md[3], 5);
  // Even window count at the margin: the mean of the two middle values (window 1, 9).
  EXPECT_EQ(md[0], 5);
}

// Cells hold 100 * column + row, so they rise by 1 per row and a centred average of 3 returns the
// middle value unchanged. Rows 1 and 20 lie outside the job's range, which lets the tests tell
// untouched rows from margins.
class FilterRun : public testing::Test {
 protected:
  void SetUp() override {
    Data.Resize(3, 20);
    for (int r = 1; r <= 20; ++r)
      for (int c = 1; c <= 3; ++c) Data.SetElem(c, r, c * 100 + r);
    Data.SetColName(2, "Temp");
    SetFilterCoeffs(fltMavg, 3, Coeffs);
    Job.Filter = fltMavg;
    Job.VarList = {2, 3};
    Job.First = 2;
    Job.Last = 19;
  }
  TDataTable Data, Coeffs, Slot;
  TFilterJob Job;
};

TEST_F(FilterRun, OverwriteKeepsDataOutsideTheRangeAndMarksTheMargins) {
  // The return value is the number of variables filtered.
  EXPECT_EQ(PerformFiltering(Job, Data, nullptr, Coeffs), 2);
  EXPECT_EQ(Data.ColName(2), "F-MA3 (Temp)");
  EXPECT_EQ(Data.Elem(2, 1), 201);
  EXPECT_EQ(Data.Elem(2, 20), 220);
  EXPECT_NEAR(Data.Elem(2, 10), 210, 1e-12);
  // q = 2: rows 2, 3 and 18, 19 are margins.
  for (int r : {2, 3, 18, 19}) EXPECT_TRUE(Data.IsEmpty(2, r)) << r;
  for (int r : {1, 4, 17, 20}) EXPECT_FALSE(Data.IsEmpty(2, r)) << r;
  EXPECT_EQ(Data.ColName(1), "C-1");
}

// The window refuses a filter exactly when its margins leave no value of the range: the test
// agrees with what a run writes, for odd and even lengths at the edge.
TEST_F(FilterRun, NoOutputIsLeftExactlyWhenTheMarginsCoverTheRange) {
  Job.VarList = {2};
  Job.OverWriteMode = 2;
  Job.First = 3;
  Job.Last = 18;  // 16 positions
  for (const int L : {1, 14, 15, 16, 17, 40}) {
    SCOPED_TRACE(L);
    SetFilterCoeffs(fltMavg, L, Coeffs);
    PerformFiltering(Job, Data, &Slot, Coeffs);
    bool any = false;
    for (int r = Job.First; r <= Job.Last; ++r) any = any || !Slot.IsEmpty(1, r);
    EXPECT_EQ(FilterLeavesOutput(L, Job.First, Job.Last), any);
    // Each end loses q = (L + 1) / 2 positions. L = 14 gives q = 7 and leaves 2 of the 16; L = 15
    // gives q = 8 and leaves none.
    EXPECT_EQ(any, L < 15);
  }
}

TEST_F(FilterRun, AppendAndSlotMarkEverythingOutsideTheRangeEmpty) {
  // Mode 1 appends the results, so sources 2 and 3 become columns 4 and 5 and stay unfiltered
  // themselves. The run into the slot below can therefore start from the same numbers.
  Job.OverWriteMode = 1;
  PerformFiltering(Job, Data, nullptr, Coeffs, {}, 1);
  ASSERT_EQ(Data.NrOfColumns(), 5);
  EXPECT_EQ(Data.ColName(4), "F-MA3 (Temp)");
  EXPECT_EQ(Data.ColName(2), "Temp");
  EXPECT_NEAR(Data.Elem(5, 10), 310, 1e-12);
  for (int r : {1, 2, 3, 18, 19, 20}) EXPECT_TRUE(Data.IsEmpty(4, r)) << r;
  EXPECT_FALSE(Data.IsEmpty(4, 4));
  Data.SetRowName(7, "seven");
  Job.OverWriteMode = 2;
  PerformFiltering(Job, Data, &Slot, Coeffs);
  ASSERT_EQ(Slot.NrOfColumns(), 2);
  ASSERT_EQ(Slot.NrOfRows(), 20);
  EXPECT_EQ(Slot.RowName(7), "seven");
  EXPECT_NEAR(Slot.Elem(1, 10), 210, 1e-12);
  EXPECT_TRUE(Slot.IsEmpty(1, 20));
  EXPECT_EQ(Data.NrOfColumns(), 5);
}

TEST_F(FilterRun, RowsAreFilteredAlongTheirColumnsAndThreadsDoNotChangeResults) {
  // The copy is taken before any run, so that the two runs with 3 threads and 1 thread at the end
  // start from equal data.
  TDataTable copy;
  copy.Clone(&Data);
  // Now VarList names rows, and First and Last are column numbers; each listed row becomes one row
  // of the slot.
  Job.ColNotRow = false;
  Job.VarList = {5, 6, 7, 8, 9};
  Job.First = 1;
  Job.Last = 3;
  Job.OverWriteMode = 2;
  PerformFiltering(Job, Data, &Slot, Coeffs, {}, 4);
  ASSERT_EQ(Slot.NrOfRows(), 5);
  ASSERT_EQ(Slot.NrOfColumns(), 3);
  EXPECT_EQ(Slot.RowName(1), "F-MA3 (R-5)");
  // Position 1 skips position 0; position 3 reads column 4 (outside: 0).
  EXPECT_NEAR(Slot.Elem(1, 1), (105.0 + 205.0) / 3, 1e-12);
  EXPECT_NEAR(Slot.Elem(3, 1), (205.0 + 305.0) / 3, 1e-12);
  TDataTable one;
  Job.ColNotRow = true;
  Job.VarList = {1, 2, 3};
  Job.First = 1;
  Job.Last = 20;
  Job.OverWriteMode = 0;
  PerformFiltering(Job, Data, nullptr, Coeffs, {}, 3);
  PerformFiltering(Job, copy, nullptr, Coeffs, {}, 1);
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(Data.Elem(c, r), copy.Elem(c, r));
}

TEST_F(FilterRun, AColumnListedTwiceIsFilteredTwiceAndProgressCanStop) {
  Job.VarList = {2, 2};
  Job.First = 1;
  Job.Last = 20;
  // Emptied margins would act as gaps in the second pass over the same column and hide what the
  // test compares.
  Job.EmptyMargins = false;
  TDataTable once;
  once.Clone(&Data);
  PerformFiltering(Job, Data, nullptr, Coeffs, {}, 8);
  // The reference filters column 2 in two separate runs, so the second entry of {2, 2} has to work
  // on the first one's output, even with 8 threads allowed.
  TFilterJob single = Job;
  single.VarList = {2};
  PerformFiltering(single, once, nullptr, Coeffs);
  PerformFiltering(single, once, nullptr, Coeffs);
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(Data.Elem(2, r), once.Elem(2, r));
  Job.VarList = {1, 3};
  int calls = 0;
  // The callback returns false at its first call, after which column 1 is done and column 3 keeps
  // its old name.
  EXPECT_EQ(PerformFiltering(Job, Data, nullptr, Coeffs, [&](int, int) { return ++calls < 1; }), 1);
  EXPECT_EQ(Data.ColName(3), "C-3");
}

// A gap in the series: every output whose window reaches the empty cell is empty, the others
// equal those of the same series with any number there; the stored number is never read.
struct TGapCase {
  const char *Name;
  TLZIFilterMode Mode;
  int N;
  double Stored;  // what the table holds under the empty cell
};

class FilterGap : public testing::TestWithParam<TGapCase> {};

TEST_P(FilterGap, OutputsWhoseWindowReachesTheGapAreEmpty) {
  const TGapCase &c = GetParam();
  constexpr int Rows = 14, GapRow = 7;
  TDataTable data, coeffs;
  data.Resize(2, Rows);
  // Both columns get the same series; column 2 stays without a gap and serves as the reference for
  // column 1.
  for (int r = 1; r <= Rows; ++r)
    for (int col = 1; col <= 2; ++col) data.SetElem(col, r, 3.0 * r + (r % 3) * 1.5);
  data.SetElem(1, GapRow, c.Stored);
  data.SetCellState(1, GapRow, csEmpty);
  SetFilterCoeffs(c.Mode, c.N, coeffs);
  // SetFilterCoeffs leaves the weights of these two kinds to the user, so they are filled in here.
  // For IIR with N = 3 the 0.3 in row 1 has offset -1 and feeds back the previous output.
  if (c.Mode == fltIIR || c.Mode == fltFIR)
    for (int r = 1; r <= c.N; ++r) {
      coeffs.SetElem(1, r, 0.2 * r);
      coeffs.SetElem(2, r, c.Mode == fltIIR && r == 1 ? 0.3 : 0.0);
    }
  TFilterJob job;
  job.Filter = c.Mode;
  job.VarList = {1, 2};
  job.First = 1;
  job.Last = Rows;
  job.EmptyMargins = false;
  PerformFiltering(job, data, nullptr, coeffs);
  const int q = (c.N + 1) / 2;
  for (int i = 1; i <= Rows; ++i) {
    SCOPED_TRACE(i);
    // The window of row i runs from i + 1 - q to i + N - q. For N = 4 it is i-1..i+2, so the gap
    // in row 7 empties rows 5 to 8.
    const bool reaches = i + 1 - q <= GapRow && GapRow <= i + c.N - q;
    // An empty output feeds the next one, so for IIR everything from the first affected row on is
    // empty: with N = 3 that is row 6 to the end.
    const bool empty = c.Mode == fltIIR ? i >= GapRow - (c.N - q) : reaches;
    EXPECT_EQ(data.IsEmpty(1, i), empty);
    EXPECT_FALSE(data.IsEmpty(2, i));
    // The comparison is exact: a huge stored number that was added and subtracted again would
    // leave rounding errors behind.
    EXPECT_EQ(data.Elem(1, i), empty ? 0.0 : data.Elem(2, i));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FilterGap,
                         testing::Values(TGapCase{"MovingAverage3", fltMavg, 3, 0},
                                         TGapCase{"MovingAverage4Huge", fltMavg, 4, 1e300},
                                         TGapCase{"WeightedAverage5", fltWavg, 5, 1e300},
                                         TGapCase{"Median3", fltMedian, 3, 0},
                                         TGapCase{"Median4Huge", fltMedian, 4, 1e300},
                                         TGapCase{"SavitzkyGolay5", fltSavgol, 5, 1e300},
                                         TGapCase{"FirstDerivative5", fltDeriv1, 5, 0},
                                         TGapCase{"SecondDerivative7", fltDeriv2, 7, 1e300},
                                         TGapCase{"FIR4", fltFIR, 4, 1e300},
                                         TGapCase{"IIRFeedsTheGapOn", fltIIR, 3, 1e300}),
                         [](const testing::TestParamInfo<TGapCase> &i) {
                           // Test names may hold only letters, digits and underscores, so the Name
                           // fields must keep to these and differ from each other.
                           return std::string(i.param.Name);
                         });

// Ozone of the airquality rows with N = 3 as pandas' rolling(3, center=True) gives it, the
// margins of the half window (rows 1, 2, 13, 14) empty as well.
TEST(FilterGapAirquality, MovingAverageOfOzoneLeavesTheGapsWindowsEmpty) {
  TDataTable data, coeffs;
  FillAirSample(data);
  data.SetElem(1, 5, 1e300);  // under the empty cell
  SetFilterCoeffs(fltMavg, 3, coeffs);
  TFilterJob job;
  job.VarList = {1};
  job.Last = 14;
  job.OverWriteMode = 1;
  // Starts at -1 so that a count never written cannot pass for a result.
  int gaps = -1;
  PerformFiltering(job, data, nullptr, coeffs, {}, 0, &gaps);
  EXPECT_EQ(gaps, 8);  // rows 4..6 and 8..12; the margins 1, 2, 13, 14 do not count
  ASSERT_EQ(data.NrOfColumns(), 5);
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(data.IsEmpty(5, r), r != 3 && r != 7) << r;
  EXPECT_NEAR(data.Elem(5, 3), (16.0 + 12 + 38) / 3, 1e-12);
  EXPECT_NEAR(data.Elem(5, 7), (28.0 + 23 + 14) / 3, 1e-12);
}

TEST(FilterFile, StoredTablesLoadBackAndForeignFilesAreRefused) {
  QTemporaryDir dir;
  const QString name = dir.filePath("ma.flt");
  TDataTable coeffs;
  SetFilterCoeffs(fltMavg, 7, coeffs);
  // Drops the feedback column: a file with the input weights alone must load too.
  coeffs.Resize(1, 7);
  coeffs.SetColName(1, "Coeff: ai");
  ASSERT_EQ(StoreFilterFile(coeffs, name), QString());
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  EXPECT_TRUE(bytes.startsWith("Varelo LTI Filter\r\n1\t"));
  EXPECT_TRUE(bytes.contains("\"Coeff: ai\""));
  TDataTable read;
  ASSERT_TRUE(LoadFilterFile(name, read));
  ASSERT_EQ(read.NrOfColumns(), 1);
  ASSERT_EQ(read.NrOfRows(), 7);
  EXPECT_NEAR(read.Elem(1, 4), 1.0 / 7, 1e-8);
  // Only the case of the header changes, which is enough for a refusal.
  QByteArray other = bytes;
  other.replace("Varelo LTI Filter", "varelo LTI filter");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(other);
  f.close();
  // Its size of 2 x 3 shows that a refused load leaves the target table as it was.
  TDataTable kept;
  kept.Resize(2, 3);
  EXPECT_FALSE(LoadFilterFile(name, kept));
  EXPECT_EQ(kept.NrOfRows(), 3);
  // Storing does not check the number of columns, but loading refuses three.
  TDataTable three;
  three.Resize(3, 2);
  ASSERT_EQ(StoreFilterFile(three, name), QString());
  EXPECT_FALSE(LoadFilterFile(name, kept));
  EXPECT_EQ(kept.NrOfColumns(), 2);
}

}  // namespace
