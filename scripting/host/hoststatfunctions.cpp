// Host script functions for statistics, special functions, robust estimators, array rescaling and
// resampling, and signals: forwarders to the library routines, and those that carry arrays into
// vectors and matrices or add checks and steps of their own.
#include "foundation/openarrays_rescale.h"
#include "foundation/openarrays_search.h"
#include "foundation/openarrays_sort.h"
#include "foundation/openarrays_stats.h"
#include "foundation/polynomial.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "scripting/host/hostapi.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/nativeforward.h"
#include "scripting/library/scriptstate.h"
#include "scripting/library/scriptvectors.h"
#include "shell/baselineestimation.h"
#include "statistics/contingency.h"
#include "statistics/curvefit.h"
#include "statistics/discretedistributions.h"
#include "statistics/errors.h"
#include "statistics/filters.h"
#include "statistics/meantests.h"
#include "statistics/normalitytests.h"
#include "statistics/outliertests.h"
#include "statistics/ranktests.h"
#include "statistics/serialcorr.h"
#include "statistics/specialfunctions.h"
#include "statistics/svd.h"

namespace {

// Results below this are shown as 0: the table's tail is not meant to be read that far.
constexpr double SmallestKSPValue = 1E-99;

// Only values strictly below the limit change: 1E-120 becomes 0, while 1E-99 itself is passed on.
double ScriptKSPValue(int NumData, double KSD) {
  const double p = KSPValue(NumData, KSD);
  return p < SmallestKSPValue ? 0 : p;
}

// The routine delivers its probability through a reference, but the script function returns it, so
// this wrapper turns the one into the other. ScriptRunsTestSerial does the same for real numbers.
double ScriptRunsTest(const TBoolArray &Data) {
  double p = 0;
  RunsTest(Data, p);
  return p;
}

double ScriptRunsTestSerial(const TDoubleArray &Data) {
  // Starts at 0, so the script gets a defined value even if the routine leaves p alone.
  double p = 0;
  RunsTestSerial(Data, p);
  return p;
}

// An argument outside -1 .. 1 gives -20 or 20 instead of the routine's error.
double ScriptFisherTransform(double x) {
  // Only the statistics error is caught; any other exception goes on to the caller.
  try {
    return FisherTransform(x);
  } catch (const EQKTStatisError &) {
    // The sign of the argument picks the limit: -3 gives -20 and 1.5 gives 20. The hyperbolic
    // tangent of 20 is already 1 in double precision, so the inverse transform leads back to the
    // border of the range.
    return x < 0 ? -20 : 20;
  }
}

// InData[j] is variable j; the intercept is the last design column and the first coefficient.
// 0; -1 the routine failed (the arrays sized, not filled); -2 near-singular (filled); -3 the
// target's length is not the observations'.
int ScriptMultiLinReg(const TDouble2DArray &InData, const TDoubleArray &TargetVector,
                      TDoubleArray &coeffs, TDoubleArray &deltacoeffs) {
  // Observations are counted on the first variable: 2 variables of 10 values give 10 rows and 3
  // coefficients. Without variables the count is 0.
  const size_t rows = InData.empty() ? 0 : InData[0].size();
  // Tested before the outputs are touched, so they keep their content with -3. Without variables
  // only an empty target passes.
  if (TargetVector.size() != rows) return -3;
  const size_t vars = InData.size();
  // Sized ahead of every exit with -1, so a script that ignores the code still finds vars + 1
  // elements, all 0, in both arrays.
  coeffs.assign(vars + 1, 0.0);
  deltacoeffs.assign(vars + 1, 0.0);
  if (rows == 0) return -1;
  // Fitted about the means, so that data far from the origin keep their digits.
  TDouble2DArray design = InData;
  // Works on the copy and gives each column the length of the first: beside a first column of 10
  // values, one of 8 gets two zeros and one of 12 loses its last two.
  for (TDoubleArray &column : design) column.resize(rows, 0.0);  // as a matrix takes them
  TDoubleArray c, dc;
  bool nearSingular = false;
  if (!MultiLinRegWithConstant(design, TargetVector, c, &dc, nearSingular)) return -1;
  // Moves the intercept from the end to the front: with 2 variables, c holds b1, b2, intercept and
  // coeffs becomes intercept, b1, b2. The errors in dc move the same way, so both arrays share
  // their indexes.
  coeffs[0] = c[vars];
  deltacoeffs[0] = dc[vars];
  for (size_t i = 1; i <= vars; ++i) {
    coeffs[i] = c[i - 1];
    deltacoeffs[i] = dc[i - 1];
  }
  return nearSingular ? -2 : 0;
}

// A later failing check overrides an earlier one: -2 window outside 5 .. 25, -3 even window,
// -4 window above half the signal, -1 order not 1 or 2.
int DeriveSignal(TDoubleArray &Signal, int Order, int WindowSize) {
  int code = 0;
  // Separate tests and no else, so the last that matches sets the code: a window of 4 on a signal
  // of 100 values is first -2 and then -3, and with order 3 it ends as -1.
  if (WindowSize < 5 || WindowSize > 25) code = -2;
  if (WindowSize % 2 == 0) code = -3;
  // The half is rounded down: for 13 values it is 6, so a window of 7 gives -4 and one of 5
  // passes.
  if (WindowSize > int(Signal.size()) / 2) code = -4;
  if (Order != 1 && Order != 2) code = -1;
  // Leaves before Signal is touched, so a refused call returns it as it came.
  if (code != 0) return code;
  // The derivative is written to a vector of its own, sized beforehand, and replaces the script's
  // array only when the whole range 1 .. size is done. The values read stay the original ones
  // throughout.
  const auto src = VectorOf(Signal);
  TVector dst;
  dst.Resize(int(Signal.size()));
  (Order == 1 ? FirstDeriv : SecondDeriv)(src.get(), 1, int(Signal.size()), WindowSize, &dst);
  Signal = ArrayOf(dst);
  return 0;
}

// The common step of both filters; the result has the length of the signal. It checks no lengths
// itself: both callers make sure first that the signal is at least as long as the kernel.
TDoubleArray Filtered(const TDoubleArray &Signal, const TDoubleArray &FilterKernel) {
  const auto src = VectorOf(Signal);
  const auto kernel = VectorOf(FilterKernel);
  TVector dst;
  dst.Resize(int(Signal.size()));
  // Positions are given from 1 here, so the whole signal is 1 .. size, not 0 .. size - 1.
  MovingKernelfilter(src.get(), 1, int(Signal.size()), &dst, kernel.get());
  return ArrayOf(dst);
}

// -1 the signal is shorter than the kernel.
int KFilterSignal(TDoubleArray &Signal, const TDoubleArray &FilterKernel) {
  // Equal lengths pass; with -1 the signal stays as it was.
  if (Signal.size() < FilterKernel.size()) return -1;
  // Gives the program a chance to handle its events before the filtering starts; skipped when no
  // hook is set.
  if (ScriptProcessEvents) ScriptProcessEvents();
  // Filtered returns a new array, so it has finished reading Signal when the assignment replaces
  // it.
  Signal = Filtered(Signal, FilterKernel);
  return 0;
}

// The polynomial of degree Order through Signal[x - 1] for x = First .. First + m - 1, evaluated
// at x = From .. From + m - 1 into Dest from index At.
void Extrapolate(const TDoubleArray &Signal, int Order, int First, int From, int m,
                 TDoubleArray &Dest, size_t At) {
  // The same m is the number of points fitted and the number of values produced, so the extension
  // at each end is as long as the stretch it is drawn from.
  TCurveFit fit;
  // x counts positions from 1 while the array counts from 0, hence the index x - 1.
  for (int x = First; x < First + m; ++x) fit.EnterStatValue(x, Signal[size_t(x - 1)]);
  TDoubleArray k;
  double shift = 0, fitQual = 0;
  bool nearSingular = false;
  // The coefficients belong to a polynomial in x minus shift, so k is of use only together with
  // the shift returned here; both go to the evaluation below.
  fit.CalcCenteredPolyFit(Order, k, shift, fitQual, nearSingular);
  // Writes Dest[At] to Dest[At + m - 1]; the caller must have sized Dest for that.
  for (int j = 0; j < m; ++j)
    Dest[At + size_t(j)] = EvalPolynomialShifted(k, Order, From + j, shift);
}

// Filters the signal extended at both ends by the polynomials of its first and last m points.
// -2 ExtPolOrder outside 1 .. 4 or not below the kernel's length (fewer points do not determine
// the polynomial); -1 the signal is shorter than the kernel (wins).
int KFilterSignalEdgeSpecial(TDoubleArray &Signal, int ExtPolOrder,
                             const TDoubleArray &FilterKernel) {
  const int n = int(Signal.size()), m = int(FilterKernel.size());
  int code = 0;
  // A polynomial of order p needs at least p + 1 points, and m points are fitted: order 3 is
  // refused with a kernel of 3 values and accepted with one of 4.
  if (ExtPolOrder < 1 || ExtPolOrder > 4 || m <= ExtPolOrder) code = -2;
  if (n < m) code = -1;
  if (code != 0) return code;
  // Room for m extra values on each side. With n = 100 and m = 5 there are 110: indexes 0 to 4
  // hold the left extension, 5 to 104 the signal and 105 to 109 the right extension.
  TDoubleArray extended(size_t(n + 2 * m));
  // Fits positions 1 .. m and evaluates just before them: for m = 5 at x = -4 .. 0, which
  // continues up to the signal's first value at x = 1 without a gap.
  Extrapolate(Signal, ExtPolOrder, 1, 1 - m, m, extended, 0);
  std::copy(Signal.begin(), Signal.end(), extended.begin() + m);
  // Fits the last m positions and goes on behind them: with n = 100 and m = 5, from x = 96 .. 100
  // to x = 101 .. 105.
  Extrapolate(Signal, ExtPolOrder, n - m + 1, n + 1, m, extended, size_t(n + m));
  // The extended signal is filtered as a whole, so the kernel finds extrapolated values beyond the
  // ends of the real signal, and the edge effects of the filter fall into the extensions.
  const TDoubleArray filtered = Filtered(extended, FilterKernel);
  // Takes the middle n values and drops the m at each end, in the example indexes 5 to 104, so
  // Signal keeps its length and its positions.
  std::copy(filtered.begin() + m, filtered.begin() + m + n, Signal.begin());
  return 0;
}

// Probability is replaced only when the estimate succeeded.
int ScriptEstimateProbDensity(const TDoubleArray &SampleData, TDoubleArray &Probability,
                              double LowBorder, double HighBorder, double Smoothing,
                              double WindowWidth, int Resolution, int &MinDensIx, int &MaxDensIx,
                              bool Feedback) {
  // MinDensIx and MaxDensIx are handed to the routine directly, so unlike Probability they are not
  // held back when it fails. A script should read them only after a result of 0.
  const auto sample = VectorOf(SampleData);
  TVector density;
  const int code =
      EstimateProbDensity(*sample, density, LowBorder, HighBorder, Smoothing, WindowWidth,
                          Resolution, MinDensIx, MaxDensIx, ScriptProgressEvent(Feedback));
  if (code == 0) Probability = ArrayOf(density);
  return code;
}

// Each row joins a C++ routine, given as the template argument, with the Pascal head scripts see
// and the pattern of its trace line. Arguments are matched by position, so a head must keep the
// order and kinds of the routine's parameters. The script name comes from the head alone:
// PerformMannSiegelTukeyTest runs PerformSiegelTukeyTest.
std::vector<TScriptHead> TestHeads() {
  // In a pattern, braces hold parameter names of the head, with R for the result; the rest is
  // printed as it stands. Data arrays mostly appear as bare words, so their content does not fill
  // the trace. CorrTest is cast to one signature because an overloaded name alone does not tell
  // the template which function is meant.
  return {
      ForwardRow<AdjustedRandIx>("function AdjustedRandIx (ContTab: TInt2DArray): double;",
                                 "AdjustedRandIx (ContTab): {R:r}"),
      ForwardRow<BartlettTest>("function BartlettTest (Data: TDouble2DArray; NSampleData: "
                               "TIntArray; var Chi2: double): double;",
                               "Bartletttest (Data,{NSampleData:all without brackets},{Chi2:r}): "
                               "{R:r}"),
      ForwardRow<BinomSigntest>("function BinomSigntest (Data: TBoolArray; p1: double): double;",
                                "BinomSignTest (Data,{p1:r}): {R:r}"),
      ForwardRow<CalcAndTestKurtosis>(
          "function CalcAndTestKurtosis (Data: TDoubleArray; OneSided: boolean; var m4, Gamma, "
          "zStatistic: double): double;",
          "CalcAndTestKurtosis (Data,{OneSided:b},{m4,Gamma,zStatistic:r}): {R:r}"),
      ForwardRow<CalcAndTestSkewness>(
          "function CalcAndTestSkewness (Data: TDoubleArray; OneSided: boolean; var m3, Gamma, "
          "zStatistic: double): double;",
          "CalcAndTestSkewness (Data,{OneSided:b},{m3,Gamma,zStatistic:r}): {R:r}"),
      ForwardRow<Chi2OfContTab>(
          "function Chi2OfContTab (ContTab: TInt2DArray; var chisq, p: double): integer;",
          "Chi2OfContTab (ContTab,{chisq,p:r}): {R}"),
      ForwardRow<Chi2OfContTabYates>(
          "function Chi2OfContTabYates (ContTab: TInt2DArray; var chisq, p: double): integer;",
          "Chi2OfContTabYates (ContTab,{chisq,p:r}): {R}"),
      ForwardRow<static_cast<int (*)(const TDoubleArray &, const TDoubleArray &, double, double &,
                                     double &)>(&CorrTest)>(
          "function CorrTest (Data1, Data2: TDoubleArray; RefCorr: double; var "
          "rxy: double; var pValue: double): integer;",
          "Corrtest(Data1,Data2,{RefCorr,rxy,pValue:r5}): {R}"),
      ForwardRow<FisherExactTest>(
          "function FisherExactTest (FreqTab: TInt2DArray; var ProbLow, ProbHigh, Prob2Tail: "
          "double): integer;",
          "FisherExactTest (FreqTab,[{ProbLow,ProbHigh,Prob2Tail:r}]): {R}"),
      ForwardRow<GiniCoeff>("function GiniCoeff (Data: TDoubleArray): double;",
                            "GiniCoeff (Data): {R:r}"),
      ForwardRow<GoodmanLambda>("function GoodmanLambda (ContTab: TInt2DArray; var LambdaRow, "
                                "LambdaCol: double): integer;",
                                "GoodmanLambda (ContTab,{LambdaRow,LambdaCol:r}): {R}"),
      ForwardRow<GrubbsCriticalValues>(
          "function GrubbsCriticalValues (NData: integer; alpha: double; twosided: boolean): "
          "double;",
          "GrubbsCriticalValues ({NData},{alpha:d3},{twosided:b}): {R:r}"),
      ForwardRow<GrubbsTest>("function GrubbsTest (Data: TDoubleArray; SigLevel: double; var "
                             "Statistic: double; var Outlier: integer): integer;",
                             "GrubbsTest (Data,{SigLevel,Statistic:r},{Outlier}): {R}"),
      ForwardRow<ScriptKSPValue>("function KSPValue (NumData: integer; KSD: double): double;",
                                 "KSPValue ({NumData},{KSD:r}): {R:r}"),
      ForwardRow<KSQuantile>("function KSQuantile (NumData: integer; alpha: TSignifLevel): "
                             "double;",
                             "KSQuantile ({NumData},{alpha:p}): {R:r}"),
      ForwardRow<MeanAbsDevVector>("function MeanAbsDevVector (Data: TDoubleArray; Mode: "
                                   "integer; var CentralPoint: double): double;",
                                   "MeanAbsDevVector (Data,{Mode},{CentralPoint:r}): {R:r}"),
      ForwardRow<PearsonCorrCoeff>("function PearsonCorrCoeff (Data1, Data2: TDoubleArray; var "
                                   "CorrCoeff: double): integer;",
                                   "PearsonCorrCoeff(Data1,Data2,{CorrCoeff:r5}): {R}"),
      ForwardRow<PerformKSNormalityTest>(
          "function PerformKSNormalityTest (Data: TDoubleArray; IsSorted: boolean): double;",
          "PerformKSNormalityTest (Data,{IsSorted:b}): {R:r}"),
      ForwardRow<PerformSiegelTukeyTest>(
          "function PerformMannSiegelTukeyTest (Data1, Data2: TDoubleArray; var UStatistic: "
          "double): double;",
          "PerformSiegelTukeyTest (Data1,Data2,{UStatistic:r}): {R:r}"),
      ForwardRow<Prob2x2Contingency>(
          "function Prob2x2Contingency (FreqTab: TInt2DArray; var Prob: double): integer;",
          "Prob2x2Contingency (FreqTab,{Prob:r}): {R}"),
      ForwardRow<ScriptRunsTest>("function RunsTest (Data: TBoolArray): double;",
                                 "RunsTest (Data): {R:r}"),
      ForwardRow<ScriptRunsTestSerial>("function RunsTestSerial (Data: TDoubleArray): double;",
                                       "RunsTestSerial (Data): {R:r}"),
      ForwardRow<TheilSenEstimator>(
          "function TheilSenEstimator (DataX, DataY: TDoubleArray; var slope, intercept, "
          "slopeLL, slopeUL, iceptLL, iceptUL: double): integer;",
          "TheilSenEstimator (DataX,DataY,{slope,intercept,slopeLL,slopeUL,iceptLL,iceptUL:r}): "
          "{R}"),
      ForwardRow<ScriptMultiLinReg>(
          "function MultiLinReg (InData: TDouble2DArray; TargetVector: TDoubleArray; var "
          "coeffs, deltacoeffs: TDoubleArray): integer;",
          "MultiLinReg (InData, TargetMatrix,coeffs,deltacoeffs): {R}"),
  };
}

// Functions of plain numbers, without var parameters, so the result is all a script gets back.
// FisherTransform goes through the wrapper with the limits of -20 and 20, while its inverse calls
// the library directly.
std::vector<TScriptHead> SpecialFunctionHeads() {
  return {
      ForwardRow<Erf>("function Erf (x: double): double;", "Erf ({x:r}): {R:r}"),
      ForwardRow<ErfApprox>("function ErfApprox (x: double): double;", "ErfApprox ({x:r}): {R:r}"),
      ForwardRow<ScriptFisherTransform>("function FisherTransform (x: double): double;",
                                        "FisherTransform ({x:r}): {R:r}"),
      ForwardRow<FisherTransformInv>("function FisherTransformInv (x: double): double;",
                                     "FisherTransformInv ({x:r}): {R:r}"),
      ForwardRow<HyperGeoDistriDensity>(
          "function HyperGeoDistriDensity (p: double; npop, nsample, k: integer): double;",
          "HyperGeoDistriDensity ({p:r},{npop,nsample,k}): {R:r}"),
      ForwardRow<IncompleteBeta>("function IncompleteBeta (x, a, b: double): double;",
                                 "IncompleteBeta ({x,a,b:r}): {R:r}"),
      ForwardRow<IncompleteGamma>("function IncompleteGamma (x, a: double): double;",
                                  "IncompleteGamma ({x,a:r}): {R:r}"),
      ForwardRow<LnBeta>("function LnBeta (z,w: double): double;", "LnBeta ({z,w:r}): {R:r}"),
      ForwardRow<LnGamma>("function LnGamma (x: double): double;", "LnGamma ({x:r}): {R:r}"),
  };
}

// The var arrays in these heads are changed in the script's own variables. ScaleMatrix and
// ScaleVector take their code from DiscardedNative instead of a forwarded routine, and their heads
// have the mode right after the data, where RescaleMatrix and RescaleVector have it after the
// index range; a script cannot just swap the names.
std::vector<TScriptHead> ArrayHeads() {
  return {
      ForwardRow<IsMonotone>("function IsMonotone (data: TDoubleArray): boolean;",
                             "IsMonotone (Data): {R:b}"),
      ForwardRow<IsStrictlyMonotone>("function IsStrictlyMonotone (data: TDoubleArray): boolean;",
                                     "IsStrictlyMonotone (Data): {R:b}"),
      ForwardRow<RandomFillIntArray>(
          "function RandomFillIntArray (var Arr: TIntArray; RangeLow, RangeHigh: integer; "
          "DupsAllowed: boolean): integer;",
          "RandomFillIntArray (Arr,{RangeLow,RangeHigh:r},{DupsAllowed:b}): {R}"),
      ForwardRow<ResampleMatrix>(
          "function ResampleMatrix (SrcMat: TDouble2DArray; var DstMat: TDouble2DArray; colpct, "
          "rowpct: double; BootStrap: boolean; var RndColIx, RndRowIx: TIntArray): integer;",
          "ResampleMatrix (SrcMat, DstMat,{colpct,rowpct:r},{BootStrap:b},RndColIx,RndRowIx): "
          "{R}"),
      ForwardRow<RescaleMatrix>(
          "function RescaleMatrix (var Arr: TDouble2DArray; LowCol, LowRow, HighCol, HighRow: "
          "integer; Mode : TRescaleMode; var Par1, Par2: double): integer;",
          "RescaleMatrix (Arr,{LowCol,LowRow,HighCol,HighRow},{Mode},{Par1,Par2:r}): {R}"),
      ForwardRow<RescaleVector>(
          "function RescaleVector (var Arr: TDoubleArray; First, Last: integer; Mode: "
          "TRescaleMode; var Par1, Par2: double): integer;",
          "RescaleVector (Arr,{First,Last},{Mode},{Par1,Par2:r}): {R}"),
      {"function ScaleMatrix (var Data: TDouble2DArray; RSMode : TRescaleMode; LowCol, LowRow, "
       "HighCol, HighRow: integer; var Par1, Par2: double): integer;",
       DiscardedNative(QStringLiteral("ScaleMatrix")), QString(), false, true},
      {"function ScaleVector (var Data: TDoubleArray; RSMode: TRescaleMode; var Par1, Par2: "
       "double): integer;",
       DiscardedNative(QStringLiteral("ScaleVector")), QString(), false, true},
  };
}

// DeriveSignal and the two KFilter functions replace Signal in place and return a code; with any
// code but 0 the signal is unchanged, so a script has to test the result to know whether it holds
// filtered data. The baseline and the density go into arrays of their own and leave the input data
// alone.
std::vector<TScriptHead> SignalHeads() {
  return {
      ForwardRow<DeriveSignal>(
          "function DeriveSignal (var Signal: TDoubleArray; Order, WindowSize: integer): "
          "integer;",
          "DeriveSignal (Signal,[{Order,WindowSize}]): {R}"),
      ForwardRow<KFilterSignal>(
          "function KFilterSignal (var Signal: TDoubleArray; FilterKernel: TDoubleArray): "
          "integer;",
          "KFilterSignal (Signal,FilterKernel); {R}"),
      ForwardRow<KFilterSignalEdgeSpecial>(
          "function KFilterSignalEdgeSpecial (var Signal: TDoubleArray; ExtPolOrder: integer; "
          "FilterKernel: TDoubleArray): integer;",
          "KFilterSignalEdgeSpecial (Signal, {ExtPolOrder}, FilterKernel); {R}"),
      ForwardRow<EstimateBaseLineOfSignal>(
          "function EstimateBaseLineOfSignal (Data: TDoubleArray; FirstIx, Lastix: integer; "
          "CorrType: TBLCorrType; Stiffness, Asymmetry: double; NbHood, PolyOrder, NIter, "
          "Smoothing: integer; NegPeaks: boolean; Pivots: TIntArray; var BaseLine: "
          "TDoubleArray): integer;",
          "EstimateBaseLineOfSignal ({FirstIx,Lastix},{CorrType},{Stiffness:r},{Asymmetry:r5},"
          "{NbHood,PolyOrder,NIter,Smoothing},{NegPeaks:b},Pivots,BaseLine): {R}"),
      ForwardRow<ScriptEstimateProbDensity>(
          "function EstimateProbDensity  (const SampleData: TDoubleArray; var Probability: "
          "TDoubleArray; LowBorder, HighBorder, Smoothing, WindowWidth: double; Resolution: "
          "integer; var MinDensIx, MaxDensIx: integer; Feedback: boolean): integer;",
          "EstimateProbDensity (SampleData,Probability,{LowBorder,HighBorder,Smoothing,"
          "WindowWidth:r},{Resolution,MinDensIx,MaxDensIx},{Feedback:b}): {R}"),
  };
}

}  // namespace

// Has no guard of its own against a second call; the flag in AddScriptHostApi makes sure the rows
// are added once.
void AddHostStatisticsFunctions() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("host statistics");
  p.Stage = isWindows;
  // The elements of a braced list are const, so auto makes a copy of each group, and the rows are
  // then moved out of that copy. With a const reference here the inner loop's reference would not
  // compile.
  for (auto heads : {TestHeads(), SpecialFunctionHeads(), ArrayHeads(), SignalHeads()})
    for (TScriptHead &h : heads) p.HostHeads.push_back(std::move(h));
  AddScriptApiProvider(std::move(p));
}
