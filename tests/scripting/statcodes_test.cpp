// The codes, checks and steps the script functions add to the library routines: LinReg,
// ShapiroWilkTest, MultiLinReg, DeriveSignal, the kernel filters, FisherTransform, KSPValue,
// the density estimate's progress, the random fills, the discarded functions, and exceptions.
#include "stattest_helpers.h"

#include "foundation/formatting.h"
#include "foundation/openarrays_sort.h"
#include "foundation/random.h"
#include "matrix/vector.h"
#include "scripting/library/scriptstate.h"
#include "shell/baselineestimation.h"
#include "statistics/contingency.h"
#include "statistics/filters.h"
#include "statistics/normalitytests.h"
#include "statistics/serialcorr.h"
#include "statistics/svd.h"

#include <QRegularExpression>

#include <memory>

namespace {

// Checks what script functions do beyond the library: refusal codes, order of checks, outputs left
// alone on refusal, and the text of trace lines. Values builds a script from a setup, a call and
// the expressions to show, runs it and parses the shown lines; TraceOf runs the same way with the
// monitor on and takes the first line. Expected numbers come mostly from calling the library
// directly on the same data, so both sides must start from equal arrays and, for random fills, an
// equal seed.
class StatCodesTest : public RunnerTest {
 protected:
  // The shown values of a script run with the monitor as given; the trace lines are dropped.
  TValues Values(const QString &setup, const QString &call, const QStringList &shown,
                 bool monitor = false) {
    // Set on each call, so a run with the monitor on does not leak its setting into the next call
    // of the same test.
    Runner.MonitorCalls = monitor;
    EXPECT_EQ(Run(CallScript(setup, call, shown)), 0) << Output.Text().toStdString();
    TValues v;
    const QStringList lines = Output.Lines();
    // The shown values are the last lines of the output, whatever precedes them: with one trace
    // line and five shown values, reading starts at index 1. If the run wrote too few lines the
    // index starts below zero, and value() then gives an empty string in place of an access out of
    // range.
    for (qsizetype i = lines.size() - shown.size(); i < lines.size(); ++i)
      v.push_back(ShownValue(lines.value(i)));
    return v;
  }
  // The trace line of a call (the first output line, the monitor on).
  QString TraceOf(const QString &setup, const QString &call) {
    // Nothing is shown, so the first line can come from the call itself. An empty output gives an
    // empty string, which then fails the comparison in the test.
    Values(setup, call, {}, true);
    return Output.Lines().value(0);
  }
};

std::unique_ptr<TVector> VecOf(const TDoubleArray &d) {
  auto v = std::make_unique<TVector>();
  v->Resize(int(d.size()));
  // TVector counts from 1, so d[0] becomes element 1. Expected values below therefore read
  // GetVal(i + 1) for the script's index i.
  for (size_t i = 0; i < d.size(); ++i) v->SetVal(int(i) + 1, d[i]);
  return v;
}

TDoubleArray Wave(int n) {
  TDoubleArray v;
  for (int i = 0; i < n; ++i) v.push_back(std::sin(0.3 * i) + 0.02 * i * i);
  return v;
}

// The codes depend on the order of the checks: lengths 2 and 4 are both short and unequal yet give
// -2, so a short first array wins, while 4 and 2 give -1.
TEST_F(StatCodesTest, LinRegRefusesShortAndUnequalArraysKeepingItsOutputs) {
  const struct {
    int nx, ny, code;
  } cases[] = {{2, 2, -2}, {2, 4, -2}, {4, 2, -1}, {3, 4, -1}, {5, 3, -1}};
  for (const auto &c : cases) {
    // Packs both lengths into one number for the failure message: 2 and 4 show as 24.
    SCOPED_TRACE(c.nx * 10 + c.ny);
    TDoubleArray x(size_t(c.nx), 1.0), y(size_t(c.ny), 2.0);
    // The outputs are preset to 7 to 10, so a refused call that wrote to one of them would show.
    const TValues v =
        Values(ArrayCode("D1", x) + ArrayCode("D2", y) + "X1 := 7; X2 := 8; X3 := 9; X4 := 10;",
               "I1 := LinReg(D1, D2, X1, X2, X3, X4);", {"I1", "X1", "X2", "X3", "X4"});
    EXPECT_EQ(v, (TValues{double(c.code), 7, 8, 9, 10}));
  }
  // The points lie exactly on y = 2x + 1, which gives slope 2, intercept 1, residual deviation 0
  // and a last value of 1 in the trace.
  EXPECT_EQ(
      TraceOf(ArrayCode("D1", TDoubleArray{1, 2, 3, 4}) + ArrayCode("D2", TDoubleArray{3, 5, 7, 9}),
              "LinReg(D1, D2, X1, X2, X3, X4);"),
      "LinReg (XVals,YVals,[2.00,1.00,0.00,1.00]): 0");
}

TEST_F(StatCodesTest, ShapiroWilkTestTurnsTheRoutinesCodesNegative) {
  const TDoubleArray few = {1.0, 2.0};
  double p = 0, w = 0;
  // Two values make the library return 1; the script call must give -1 for the same data. The
  // longer Wave(30) shows that 0 stays 0.
  ASSERT_EQ(ShapiroWilkTest(few, 0, p, w), 1);
  EXPECT_EQ(Values(ArrayCode("D1", few), "I1 := ShapiroWilkTest(D1, 0, X1, X2);", {"I1"}),
            TValues{-1});
  EXPECT_EQ(Values(ArrayCode("D1", Wave(30)), "I1 := ShapiroWilkTest(D1, 0, X1, X2);", {"I1"}),
            TValues{0});
}

TEST_F(StatCodesTest, MultiLinRegPutsTheInterceptFirst) {
  TDouble2DArray in = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {3, 1, 4, 1, 5, 9, 2, 6, 5, 3}};
  TDoubleArray target;
  // The term 0.1 * (i % 3) adds 0, 0.1 or 0.2 in turn, which keeps the targets off an exact plane
  // so that the deviations in d have something to measure.
  for (int i = 0; i < 10; ++i)
    target.push_back(2 + 0.5 * in[0][i] - 1.5 * in[1][i] + 0.1 * (i % 3));
  // Nine targets against ten data rows give -3, and D2 stays empty because the call is refused
  // before the coefficients are sized.
  EXPECT_EQ(
      Values(ArrayCode("M1", in) + ArrayCode("D1", TDoubleArray(target.begin(), target.end() - 1)),
             "I1 := MultiLinReg(M1, D1, D2, D3);", {"I1", "Length(D2)"}),
      (TValues{-3, 0}));

  // The fit with its constant about the means, the constant last.
  TDouble2DArray design = in;
  // The library call works on the copy in design, so the script runs below still get the matrix as
  // it was built.
  TDoubleArray c, d;
  bool nearSingular = false;
  ASSERT_TRUE(MultiLinRegWithConstant(design, target, c, &d, nearSingular));
  // Moves the constant from the end to the front: the library's c[2] is expected in D2[0], and
  // c[0] and c[1] follow. The deviations in D3 are reordered the same way and must stay in step.
  const TValues expected = {0, 3, c[2], c[0], c[1], d[2], d[0], d[1]};
  EXPECT_EQ(
      Values(ArrayCode("M1", in) + ArrayCode("D1", target), "I1 := MultiLinReg(M1, D1, D2, D3);",
             {"I1", "Length(D2)", "D2[0]", "D2[1]", "D2[2]", "D3[0]", "D3[1]", "D3[2]"}),
      expected);
  EXPECT_EQ(TraceOf(ArrayCode("M1", in) + ArrayCode("D1", target), "MultiLinReg(M1, D1, D2, D3);"),
            "MultiLinReg (InData, TargetMatrix,coeffs,deltacoeffs): 0");

  // Two equal columns leave no unique solution, which gives -2. Unlike the length check above,
  // this is found after D2 was sized, so its length is already 3.
  in[1] = in[0];
  EXPECT_EQ(Values(ArrayCode("M1", in) + ArrayCode("D1", target),
                   "I1 := MultiLinReg(M1, D1, D2, D3);", {"I1", "Length(D2)"}),
            (TValues{-2, 3}));
}

// Elements 1 .. n of the derivative of the library's routine.
TDoubleArray Derived(const TDoubleArray &signal, int order, int window) {
  const auto src = VecOf(signal);
  TVector dst;
  dst.Resize(int(signal.size()));
  (order == 1 ? FirstDeriv : SecondDeriv)(src.get(), 1, int(signal.size()), window, &dst);
  // Copies the elements into an array counted from 0, so index 3 of the result is element 4 of the
  // vector and lines up with D1[3] in the script.
  return TDoubleArray(dst.Values(), dst.Values() + dst.NrOfElem());
}

TEST_F(StatCodesTest, DeriveSignalChecksInItsOrderThenDerives) {
  // Window 4 gives -1 with order 3 but -3 with order 1, so the order is checked before the window.
  // Window 7 is refused with -4 for 12 points and accepted for 40, so that check depends on the
  // length of the signal.
  const struct {
    int n, order, window, code;
  } cases[] = {{100, 3, 4, -1}, {100, 1, 4, -3}, {100, 1, 27, -2},
               {12, 1, 7, -4},  {12, 2, 5, 0},   {40, 1, 7, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.window);
    const TDoubleArray signal = Wave(c.n);
    // A refused call must leave D1 as it was; an accepted one overwrites D1 in place with the
    // derivative and keeps its length.
    const TDoubleArray after = c.code == 0 ? Derived(signal, c.order, c.window) : signal;
    const QString call =
        QStringLiteral("I1 := DeriveSignal(D1, %1, %2);").arg(c.order).arg(c.window);
    EXPECT_EQ(Values(ArrayCode("D1", signal), call, {"I1", "Length(D1)", "D1[3]", "D1[9]"}),
              (TValues{double(c.code), double(c.n), after[3], after[9]}));
  }
  EXPECT_EQ(TraceOf(ArrayCode("D1", Wave(12)), "DeriveSignal(D1, 1, 7);"),
            "DeriveSignal (Signal,[1,7]): -4");
}

// The script function hands every argument to the shell's estimator in its order.
TEST_F(StatCodesTest, EstimateBaseLineOfSignalIsTheShellsEstimator) {
  const TDoubleArray signal = Wave(60);
  const TIntArray pivots = {5, 20, 40, 55};
  const struct {
    QString type;
    TBLCorrType corr;
    int first, last;
  } cases[] = {{"bcPolynomial", bcPolynomial, 2, 57},
               {"bcLieber", bcLieber, 0, 59},
               {"bcEilers", bcEilers, 0, 59},
               {"bcEilers", bcEilers, 10, 14}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.type.toStdString());
    TDoubleArray expected;
    // The direct call runs first because its code decides what the script must show: on 0 a
    // baseline as long as the whole signal, even for the range 2 to 57, otherwise the same code
    // and an empty D2. The range 10 to 14 takes the second way with -6, as the trace below
    // confirms.
    const int code = EstimateBaseLineOfSignal(signal, c.first, c.last, c.corr, 0.5, 0.01, 1, 2, 4,
                                              100, false, pivots, expected);
    const QString call = QStringLiteral(
                             "I1 := EstimateBaseLineOfSignal(D1, %1, %2, %3, 0.5, "
                             "0.01, 1, 2, 4, 100, false, N1, D2);")
                             .arg(c.first)
                             .arg(c.last)
                             .arg(c.type);
    const QString setup = ArrayCode("D1", signal) + ArrayCode("N1", pivots);
    if (code == 0)
      EXPECT_EQ(Values(setup, call, {"I1", "Length(D2)", "D2[12]", "D2[30]"}),
                (TValues{0, 60, expected[12], expected[30]}));
    else
      EXPECT_EQ(Values(setup, call, {"I1", "Length(D2)"}), (TValues{double(code), 0}));
  }
  EXPECT_EQ(TraceOf(ArrayCode("D1", signal) + ArrayCode("N1", pivots),
                    "EstimateBaseLineOfSignal(D1, 10, 14, bcEilers, 0.5, 0.01, 1, 2, 4, 100, "
                    "false, N1, D2);"),
            "EstimateBaseLineOfSignal (10,14,bcEilers,0.50,1.0000E-02,1,2,4,100,FALSE,Pivots,"
            "BaseLine): -6");
}

TEST_F(StatCodesTest, KFilterSignalLetsEventsThroughOnceAndFilters) {
  const TDoubleArray signal = Wave(30), kernel = {0.1, 0.2, 0.4, 0.2, 0.1};
  const auto src = VecOf(signal), k = VecOf(kernel);
  TVector dst;
  dst.Resize(30);
  // The reference filter covers elements 1 to 30; its elements 1 and 16 are what the script shows
  // as D1[0] and D1[15].
  MovingKernelfilter(src.get(), 1, 30, &dst, k.get());
  const QString setup = ArrayCode("D1", signal) + ArrayCode("D2", kernel);
  EXPECT_EQ(Values(setup, "I1 := KFilterSignal(D1, D2);", {"I1", "D1[0]", "D1[15]"}),
            (TValues{0, dst.GetVal(1), dst.GetVal(16)}));
  // The counter in Status runs on across script runs, so the difference is taken around this one
  // run. At least one call of ProcessEvents is required, not an exact number.
  const int events = Status.Events;
  EXPECT_EQ(Values(setup, "I1 := KFilterSignal(D1, D2);", {}).size(), 0u);
  EXPECT_GE(Status.Events - events, 1);
  // Three points are fewer than the five kernel elements: the call gives -1 and the signal keeps
  // its last value 3.
  EXPECT_EQ(Values(ArrayCode("D1", TDoubleArray{1, 2, 3}) + ArrayCode("D2", kernel),
                   "I1 := KFilterSignal(D1, D2);", {"I1", "Length(D1)", "D1[2]"}),
            (TValues{-1, 3, 3}));
  // This trace sets the code off with a semicolon where others have a colon; the comparison is
  // exact, so the expected text must keep it.
  EXPECT_EQ(TraceOf(setup, "KFilterSignal(D1, D2);"), "KFilterSignal (Signal,FilterKernel); 0");
}

TEST_F(StatCodesTest, KFilterSignalEdgeSpecialExtendsTheSignalByItsPolynomials) {
  // A moving average keeps a straight line; extended by straight lines, so do the edges.
  TDoubleArray line;
  // The line starts 1.5, 1.75, 2. With its end value repeated, the plain filter gives (3 * 1.5 +
  // 1.75 + 2) / 5 = 1.65 at index 0, which is 0.15 off the line and so passes the limit of 0.1 in
  // the contrast check below.
  for (int i = 0; i < 20; ++i) line.push_back(1.5 + 0.25 * i);
  const TDoubleArray mean5 = {0.2, 0.2, 0.2, 0.2, 0.2};
  const QString setup = ArrayCode("D1", line) + ArrayCode("D2", mean5);
  const TValues edges = Values(setup, "I1 := KFilterSignalEdgeSpecial(D1, 1, D2);",
                               {"I1", "D1[0]", "D1[1]", "D1[18]", "D1[19]"});
  ASSERT_EQ(edges.size(), 5u);
  EXPECT_EQ(edges[0], 0);
  // Maps the four shown points to the first two and last two of the line: i = 0, 1, 2, 3 reads the
  // indices 0, 1, 18, 19.
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(edges[i + 1], line[i < 2 ? i : i + 16], 1e-12) << i;
  // the plain filter repeats the end values instead
  EXPECT_GT(std::abs(Values(setup, "I1 := KFilterSignal(D1, D2);", {"D1[0]"})[0] - line[0]), 0.1);

  // Three points with a kernel of five give -1 although order 0 is refused too, so the length is
  // checked first. Order 2 fails with a kernel of two elements and passes with three.
  const struct {
    int n, order, m, code;
  } cases[] = {{3, 0, 5, -1}, {20, 0, 5, -2}, {20, 5, 5, -2}, {20, 2, 2, -2}, {20, 2, 3, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.order * 10 + c.m);
    const TDoubleArray signal = Wave(c.n);
    const QString call = QStringLiteral("I1 := KFilterSignalEdgeSpecial(D1, %1, D2);").arg(c.order);
    const TValues v =
        Values(ArrayCode("D1", signal) + ArrayCode("D2", TDoubleArray(size_t(c.m), 1.0 / c.m)),
               call, {"I1", "D1[1]"});
    EXPECT_EQ(v[0], c.code);
    // The unchanged signal is checked for refused calls; the accepted case is judged by its code
    // here, as the edge values were tested above.
    if (c.code != 0) {
      EXPECT_EQ(v[1], signal[1]);
    }
  }
  EXPECT_EQ(TraceOf(setup, "KFilterSignalEdgeSpecial(D1, 1, D2);"),
            "KFilterSignalEdgeSpecial (Signal, 1, FilterKernel); 0");
}

TEST_F(StatCodesTest, FisherTransformAtTheBoundsAndKSPValueBelowItsTable) {
  // The Fisher transform has no finite value at 1 and -1; the script function is expected to
  // answer 20 and -20 there.
  EXPECT_EQ(Values({}, "X1 := FisherTransform(1); X2 := FisherTransform(-1);", {"X1", "X2"}),
            (TValues{20, -20}));
  EXPECT_EQ(TraceOf({}, "FisherTransform(1);"), "FisherTransform (1.00): 20.0");
  // The library's value is below 1E-99 but still positive, so the 0 expected from the script is
  // not simply the library's own result.
  ASSERT_LT(KSPValue(200, 0.8), 1E-99);
  ASSERT_GT(KSPValue(200, 0.8), 0);
  EXPECT_EQ(Values({}, "R := KSPValue(200, 0.8);", {"R"}), TValues{0});
}

TEST_F(StatCodesTest, EstimateProbDensityReportsItsProgressOnlyWithFeedback) {
  qint64 t = 0;
  // Each reading of the clock is 100 above the last, so the run does not depend on real time. The
  // lambda refers to the local t, so no script may run after this test body ends.
  Runner.Clock = [&t] { return t += 100; };
  TDoubleArray sample = Wave(60);
  const auto sv = VecOf(sample);
  TVector density;
  int lo = 0, hi = 0;
  ASSERT_EQ(EstimateProbDensity(*sv, density, 0, 8, 1, 3, 50, lo, hi, {}), 0);
  const QString setup = ArrayCode("D1", sample);
  const QString call = "I1 := EstimateProbDensity(D1, D2, 0, 8, 1, 3, 50, I2, I3, %1);";
  int before = Status.Events;
  // The vector's element 21 is the script's D2[20]; I2 and I3 must match the bounds lo and hi from
  // the direct call.
  EXPECT_EQ(Values(setup, QString(call).arg("false"), {"I1", "Length(D2)", "D2[20]", "I2", "I3"}),
            (TValues{0, double(density.NrOfElem()), density.GetVal(21), double(lo), double(hi)}));
  // Events seen without feedback serve as the baseline, since a run can process some anyway; the
  // run with feedback must exceed that number.
  const int quiet = Status.Events - before;
  before = Status.Events;
  Values(setup, QString(call).arg("true"), {});
  EXPECT_GT(Status.Events - before, quiet);
  // With 5 in place of 50 the call is refused with -1, and the preset one-element D2 keeps its
  // length and its value 5.
  EXPECT_EQ(Values(setup + ArrayCode("D2", TDoubleArray{5}),
                   "I1 := EstimateProbDensity(D1, D2, 0, 8, 1, 3, 5, I2, I3, false);",
                   {"I1", "Length(D2)", "D2[0]"}),
            (TValues{-1, 1, 5}));
}

TEST_F(StatCodesTest, RandomFillsDrawFromTheProgramsGenerator) {
  SetRandSeed(77);
  TIntArray arr(6);
  ASSERT_EQ(RandomFillIntArray(arr, 1, 10, false), 0);
  // Seeding again rewinds the generator to where the direct call began. A draw between this line
  // and the script call would shift the numbers and break the match.
  SetRandSeed(77);
  EXPECT_EQ(Values("SetLength(N1, 6);", "I1 := RandomFillIntArray(N1, 1, 10, false);",
                   {"I1", "N1[0]", "N1[5]"}),
            (TValues{0, double(arr[0]), double(arr[5])}));
  EXPECT_EQ(TraceOf("SetLength(N1, 6);", "RandomFillIntArray(N1, 1, 10, false);"),
            "RandomFillIntArray (Arr,1.00,10.0,FALSE): 0");

  const TDouble2DArray src = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
  // Both sides start with one-element targets, so the call has to resize them. With 100 and 50 the
  // three outer arrays stay and their four elements become two, hence the sizes asserted below.
  TDouble2DArray dst = {{0}};
  TIntArray cols = {0}, rows = {0};
  SetRandSeed(5);
  ASSERT_EQ(ResampleMatrix(src, dst, 100, 50, true, cols, rows), 0);
  ASSERT_EQ(dst.size(), 3u);
  ASSERT_EQ(dst[0].size(), 2u);
  SetRandSeed(5);
  EXPECT_EQ(Values(ArrayCode("M1", src) + ArrayCode("M2", TDouble2DArray{{0}}) +
                       ArrayCode("N1", TIntArray{0}) + ArrayCode("N2", TIntArray{0}),
                   "I1 := ResampleMatrix(M1, M2, 100, 50, true, N1, N2);",
                   {"I1", "Length(M2)", "Length(M2[0])", "M2[0][0]", "M2[2][1]", "N2[0]", "N2[1]"}),
            (TValues{0, 3, 2, dst[0][0], dst[2][1], double(rows[0]), double(rows[1])}));
}

TEST_F(StatCodesTest, DiscardedScaleFunctionsStopTheRun) {
  const std::pair<const char *, const char *> cases[] = {
      {"ScaleMatrix", "I1 := ScaleMatrix(M1, sctRange, 0, 0, 0, 0, X1, X2);"},
      {"ScaleVector", "I1 := ScaleVector(D1, sctRange, X1, X2);"}};
  for (const auto &[name, call] : cases) {
    // The run stops with -3 inside the call, so I1 is not printed although it is asked for, and
    // the message is the whole output.
    EXPECT_EQ(Run(CallScript({}, call, {"I1"})), -3);
    EXPECT_EQ(Output.Lines(),
              QStringList({name + QStringLiteral(" ***** ERROR: Function discarded, see help for "
                                                 "replacement *****")}));
  }
}

TEST_F(StatCodesTest, RoutineExceptionsEndTheRunWithoutATraceLine) {
  // With the monitor on, a call that finished would add its trace line and then the shown R, two
  // lines in all; a run ended by an exception leaves one.
  Runner.MonitorCalls = true;
  for (const char *call :
       {"R := HyperGeoDistriDensity(2, 10, 5, 1);", "R := UDistriDensity(1, 0, 5);",
        "I1 := DeanDixonTest(D1, Dot050, X1);"}) {
    EXPECT_EQ(Run(CallScript("SetLength(D1, 2);", call, {"R"})), -1) << call;
    EXPECT_EQ(Output.LineCount(), 1) << Output.Text().toStdString();
  }
}

TEST_F(StatCodesTest, TraceLinesOfTheTemplatesOwnRenderings) {
  const TDoubleArray a = {4.2, 5.1, 3.9, 6.3, 5.5, 4.8, 5.9, 4.4, 5.0, 6.1};
  const QString arrays = ArrayCode("D1", a) + ArrayCode("D2", TDoubleArray(a.rbegin(), a.rend()));
  double r = 0, p = 0;
  // The coefficient and probability come from the library and are put into the expected text with
  // five significant digits, so no computed number is fixed in the test.
  CorrTest(a, TDoubleArray(a.rbegin(), a.rend()), 0.25, r, p);
  EXPECT_EQ(
      TraceOf(arrays, "CorrTest(D1, D2, 0.25, X1, X2);"),
      "Corrtest(Data1,Data2,0.2500," + FormatFloatSig(r, 5) + u',' + FormatFloatSig(p, 5) + "): 0");
  // Sorted, the two middle values of D1 are 5.0 and 5.1. The expected 5.10 is the upper of them,
  // not their mean 5.05.
  EXPECT_EQ(TraceOf(arrays, "PercentileVector(50, D1);"), "PercentileVector (50.0,Data): 5.10");
  EXPECT_TRUE(TraceOf({}, "KSQuantile(20, Dot20);").startsWith("KSQuantile (20,0.200): "));
  EXPECT_TRUE(TraceOf({}, "DeanDixonCriticalValues(10, Dot050);")
                  .startsWith("DeanDixonCriticalValues (10,0.050): "));
  EXPECT_TRUE(TraceOf({}, "GrubbsCriticalValues(10, 0.05, false);")
                  .startsWith("GrubbsCriticalValues (10,0.050,FALSE): "));
  // The pattern fixes the layout, not the numbers: two array names, five numeric outputs that may
  // carry signs or exponents, then a whole-number code.
  const QString median = TraceOf(arrays, "MedianTest(D1, D2, X1, X2, X3, X4, X5);");
  EXPECT_TRUE(QRegularExpression(R"(^MedianTest \(DataGrp1,DataGrp2(,[-+.0-9E]+){5}\): -?\d+$)")
                  .match(median)
                  .hasMatch())
      << median.toStdString();
}

TEST_F(StatCodesTest, WithTheMonitorOffNothingIsWritten) {
  // Nothing is shown here, so a line in the output could come only from the call itself or an
  // error.
  EXPECT_TRUE(Values(ArrayCode("D1", TDoubleArray{4.2, 4.5, 4.4, 9.3, 4.6}),
                     "DeanDixonTest(D1, Dot050, X1);", {})
                  .empty());
  EXPECT_EQ(Output.LineCount(), 0);
}

}  // namespace
