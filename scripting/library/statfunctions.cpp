// Global script functions for distributions and statistical tests: forwarders to the statistics
// routines of the same name, and the few that carry arrays into vectors and matrices or add codes
// of their own (Anova1F, LeveneTest, FriedmanTest, LinReg, ShapiroWilkTest).
#include "foundation/openarrays_stats.h"
#include "foundation/spreadsums.h"
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "scripting/library/libraryapi.h"
#include "scripting/library/nativeforward.h"
#include "scripting/library/scriptvectors.h"
#include "statistics/contingency.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefit.h"
#include "statistics/discretedistributions.h"
#include "statistics/meantests.h"
#include "statistics/normalitytests.h"
#include "statistics/outliertests.h"
#include "statistics/ranktests.h"
#include "statistics/serialcorr.h"
#include "statistics/specialfunctions.h"

namespace {

// The parameters follow the order of the Pascal head in TestHeads, with var parameters as
// non-const references, so the routine writes its sums, degrees of freedom and F value straight
// into them. A change to this list has to be made in the head as well, since the head is only
// text.
double ScriptAnova1F(const TDoubleArray &Data, const TIntArray &TmLevel, double &SSTm,
                     double &SSErr, double &SSTotal, int &DFTm, int &DFErr, int &DFTotal,
                     double &FStat) {
  // VectorOf and IntVectorOf return owning pointers that are dereferenced on the spot. These
  // temporaries live until the end of the full expression, that is, until Anova1F has returned; a
  // reference to either vector kept beyond that would dangle. The script's arrays themselves are
  // not touched, as the vectors are copies.
  return Anova1F(*VectorOf(Data), *IntVectorOf(TmLevel), SSTm, SSErr, SSTotal, DFTm, DFErr, DFTotal,
                 FStat);
}

// Takes the same route through temporary vectors as ScriptAnova1F, but with the F statistic as the
// single output; the return value is passed on unchanged.
double ScriptLeveneTest(const TDoubleArray &Data, const TIntArray &TmLevel, double &FStat) {
  return LeveneTest(*VectorOf(Data), *IntVectorOf(TmLevel), FStat);
}

// Columns from the first index, rows as many as the first column has.
double ScriptFriedmanTest(const TDouble2DArray &Data, double &Chi2Stat) {
  // MatrixOf makes the matrix rectangular by the first column, so a ragged array is not refused
  // here: {{1,2,3},{4,5}} enters the test with 0 in row 3 of column 2, and values beyond the
  // length of the first column are dropped.
  return FriedmanTest(*MatrixOf(Data), Chi2Stat);
}

// 0; -1 lengths differ; -2 fewer than 3 values (checked last). The outputs change only with 0.
int LinReg(const TDoubleArray &XVals, const TDoubleArray &YVals, double &slope, double &offset,
           double &sdresid, double &FitQual) {
  int code = 0;
  if (XVals.size() != YVals.size()) code = -1;
  // Testing XVals alone is enough: if YVals has another length, the code is already -1 and the
  // call is refused either way. Two x values with three y values first give -1 and then -2, so -2
  // is returned; five with four give -1.
  if (XVals.size() < 3) code = -2;
  if (code != 0) return code;
  TCurveFit fit;
  for (size_t i = 0; i < XVals.size(); ++i) fit.EnterStatValue(XVals[i], YVals[i]);
  // The fit goes into locals, not into the var parameters, so the script's variables stay
  // untouched until every value has been worked out.
  double k = 0, d = 0, q = 0;
  fit.CalcLinFit(k, d, q);
  // The residuals about the means: far from the origin the offset d carries the rounding of its
  // size.
  TDoubleArray x = XVals, resid = YVals;
  // A least-squares line passes through the two means, so y - (k*x + d) equals (y - mean y) - k*(x
  // - mean x), and d is not needed. For x = 1, 2, 3 and y = 2, 4, 7 the slope is 2.5; the centred
  // values are -1, 0, 1 and about -2.33, -0.33, 2.67, which leaves residuals of about 0.17, -0.33
  // and 0.17. Both arrays must be centred, or the residuals are shifted by a constant.
  CentreOnMean(x);
  CentreOnMean(resid);
  // resid starts as the centred y values and is turned into the residuals in place. The slope
  // needs no correction, because shifting x and y does not change it.
  for (size_t i = 0; i < XVals.size(); ++i) resid[i] -= k * x[i];
  double sd = 0;
  // The bounds are inclusive indices, hence size - 1. The length check above guarantees at least
  // three residuals here.
  StdDevOf1DArray(resid, 0, int(resid.size()) - 1, sd);
  // The outputs are assigned together at the end, after the last calculation. Note that sdresid
  // and FitQual come in the opposite order in the parameter list.
  slope = k;
  offset = d;
  FitQual = q;
  sdresid = sd;
  return 0;
}

// The routine's positive failure codes become negative.
int ScriptShapiroWilkTest(const TDoubleArray &Data, int NCens, double &pW, double &WStat) {
  // Only the sign of the code changes: 2 becomes -2 and 0 stays 0, so a script can test for a
  // negative result as it does with LinReg. pW and WStat are passed by reference and reach the
  // caller as the routine left them.
  return -ShapiroWilkTest(Data, NCens, pW, WStat);
}

// Rows for routines that need no adapter: the C++ function is the template argument, and the two
// strings give its Pascal head and its trace template. The head is text that repeats the
// function's signature, so parameter order and types have to be kept in step by hand. A var
// parameter in the head, such as ActualProb in BinomDistriQuantile, needs a reference on the C++
// side.
std::vector<TScriptHead> DistributionHeads() {
  // In the templates, names in one pair of braces share the format after the colon, and {R} stands
  // for the result. Real values carry :r here, while integers have no suffix, so a new row mixing
  // both kinds needs separate groups, as in {SampleSize},{FractionA:r},{k}.
  return {
      ForwardRow<BinomCoeff>("function BinomCoeff (n,k: integer): longint;",
                             "BinomCoeff ({n,k}): {R}"),
      ForwardRow<BinomDistriDensity>(
          "function BinomDistriDensity (SampleSize: integer; FractionA: double; k: integer): "
          "double;",
          "BinomDistriDensity ({SampleSize},{FractionA:r},{k}): {R:r}"),
      ForwardRow<BinomDistriIntegral>(
          "function BinomDistriIntegral (SampleSize: integer; FractionA: double; k: integer): "
          "double;",
          "BinomDistriIntegral ({SampleSize},{FractionA:r},{k}): {R:r}"),
      ForwardRow<BinomDistriQuantile>(
          "function BinomDistriQuantile (SampleSize: integer; FractionA: double; p: double; var "
          "ActualProb: double): integer;",
          "BinomDistriQuantile ({SampleSize},{FractionA,p,ActualProb:r}): {R}"),
      ForwardRow<CalcFishQ>("function CalcFishQ (m1,m2,s1,s2: double): double;",
                            "CalcFishQ ([{m1,m2,s1,s2:r}]): {R:r}"),
      ForwardRow<Chi2DistriDensity>("function Chi2DistriDensity (chi2: double; df: integer): "
                                    "double;",
                                    "Chi2DistriDensity ({chi2:r},{df}): {R:r}"),
      ForwardRow<Chi2DistriIntegral>("function Chi2DistriIntegral (chi2: double; df: integer): "
                                     "double;",
                                     "Chi2DistriIntegral ({chi2:r},{df}): {R:r}"),
      ForwardRow<Chi2DistriQuantile>("function Chi2DistriQuantile (p: double; df: integer): "
                                     "double;",
                                     "Chi2DistriQuantile ({p:r},{df}): {R:r}"),
      ForwardRow<ConfidenceInterval>(
          "function ConfidenceInterval (alpha, StdDev: double; NumData: integer): double;",
          "ConfidenceInterval ({alpha,StdDev:r},{NumData}): {R:r}"),
      ForwardRow<FDistriDensity>("function FDistriDensity (F: double; df1, df2: integer): double;",
                                 "FDistriDensity ({F:r},{df1},{df2}): {R:r}"),
      ForwardRow<FDistriIntegral>(
          "function FDistriIntegral (F: double; df1, df2: integer): double;",
          "FDistriIntegral ({F:r},{df1},{df2}): {R:r}"),
      ForwardRow<FDistriQuantile>(
          "function FDistriQuantile (p: double; df1, df2: integer): double;",
          "FDistriQuantile ({p:r},{df1},{df2}): {R:r}"),
      ForwardRow<LillieforsPValue>(
          "function LillieforsPValue (NumData: integer; LFStat: double): double;",
          "LillieforsPValue ({NumData},{LFStat:r}): {R:r}"),
      ForwardRow<LillieforsQuantile>(
          "function LillieforsQuantile (NumData: integer; alpha: double): double;",
          "LillieforsQuantile ({NumData},{alpha:r}): {R:r}"),
      ForwardRow<LnBinomCoeff>("function LnBinomCoeff (n,k: integer): double;",
                               "LnBinomCoeff ({n,k}): {R:r}"),
      ForwardRow<nDistriDensity>("function nDistriDensity (u: double): double;",
                                 "nDistriDensity ({u:r}): {R:r}"),
      ForwardRow<nDistriIntegral>("function nDistriIntegral (u: double): double;",
                                  "nDistriIntegral ({u:r}): {R:r}"),
      ForwardRow<nDistriQuantile>("function nDistriQuantile (p: double): double;",
                                  "nDistriQuantile ({p:r}): {R:r}"),
      ForwardRow<ShapiroWilkIntegral>(
          "function ShapiroWilkIntegral (WStat: double; NDat, NCens: integer): double;",
          "ShapiroWilkIntegral ({WStat:r},{NDat},{NCens}): {R:r}"),
      ForwardRow<tDistriDensity>("function tDistriDensity (t: double; df: integer): double;",
                                 "tDistriDensity ({t:r},{df}): {R:r}"),
      ForwardRow<tDistriIntegral>("function tDistriIntegral (t: double; df: integer): double;",
                                  "tDistriIntegral ({t:r},{df}): {R:r}"),
      ForwardRow<tDistriQuantile>("function tDistriQuantile (p: double; df: integer): double;",
                                  "tDistriQuantile ({p:r},{df}): {R:r}"),
      ForwardRow<UDistriDensity>("function UDistriDensity (U: integer; M, N: integer): double;",
                                 "UDistriDensity ({U,M,N}): {R:r}"),
      ForwardRow<UDistriIntegral>("function UDistriIntegral (U: integer; M, N: integer): double;",
                                  "UDistriIntegral ({U,M,N}): {R:r}"),
      ForwardRow<UDistriQuantile>("function UDistriQuantile (M, N: integer; prob: double): "
                                  "integer;",
                                  "UDistriQuantile ({M,N},{prob:r}): {R}"),
  };
}

// Rows for the tests, some bound to the adapters above. A script knows a routine by the name in
// its head, so ScriptAnova1F is called as Anova1F; renaming the C++ adapter changes nothing for
// scripts, but editing the name in the head breaks the scripts that call it. LinReg is bound under
// its own name.
std::vector<TScriptHead> TestHeads() {
  // Besides :r for reals, these templates use :b for booleans and :p for the significance level.
  // They also name var parameters, such as {FStat:r}, whose results exist only once the routine
  // has run. Input arrays are written without braces and appear as bare names.
  return {
      ForwardRow<ScriptAnova1F>(
          "function Anova1F (Data: TDoubleArray; TmLevel: TIntArray; var SSTm, SSErr, SSTotal: "
          "double; var DFTm, DFErr, DFTotal: integer; var FStat: double): double;",
          "Anova1F (Data,TmLevel,{SSTm,SSErr,SSTotal:r},{DFTm,DFErr,DFTotal},{FStat:r}): {R:r}"),
      ForwardRow<DeanDixonCriticalValues>(
          "function DeanDixonCriticalValues (NData: integer; SigLevel: TSignifLevelEx): double;",
          "DeanDixonCriticalValues ({NData},{SigLevel:p}): {R:r}"),
      ForwardRow<DeanDixonTest>("function DeanDixonTest (Data: TDoubleArray; SigLevel: "
                                "TSignifLevelEx; var Statistic: double): integer;",
                                "DeanDixonTest (Data,{SigLevel:p},{Statistic:r}): {R}"),
      ForwardRow<DurbinWatsonCrit5pct>(
          "function DurbinWatsonCrit5pct (NData, NParam: integer; var dLower, dUpper: double): "
          "boolean;",
          "DurbinWatsonCrit5pct ({NData,NParam},{dLower,dUpper:r}): {R:b}"),
      ForwardRow<DurbinWatsonTest>("function DurbinWatsonTest (Residuals: TDoubleArray): double;",
                                   "DurbinWatsonTest (Residuals): {R:r}"),
      ForwardRow<ScriptFriedmanTest>(
          "function FriedmanTest (Data: TDouble2DArray; var Chi2Stat: double): double;",
          "FriedmanTest (Data,{Chi2Stat:r}): {R:r}"),
      ForwardRow<ScriptLeveneTest>("function LeveneTest (Data: TDoubleArray; TmLevel: TIntArray; "
                                   "var FStat: double): double;",
                                   "LeveneTest (Data,TmLevel,{FStat:r}): {R:r}"),
      ForwardRow<LinReg>("function LinReg (XVals, YVals: TDoubleArray; var slope, offset, "
                         "sdresid, FitQual: double): integer;",
                         "LinReg (XVals,YVals,[{slope,offset,sdresid,FitQual:r}]): {R}"),
      ForwardRow<MedianTest>(
          "function MedianTest (DataGrp1, DataGrp2: TDoubleArray; var Chi2, pChi2, Chi2Yates, "
          "pChi2Yates, pExact: double): integer;",
          "MedianTest (DataGrp1,DataGrp2,{Chi2,pChi2,Chi2Yates,pChi2Yates,pExact:r}): {R}"),
      ForwardRow<PercentileVector>(
          "function PercentileVector (prob: double; Data: TDoubleArray): double;",
          "PercentileVector ({prob:r},Data): {R:g10}"),
      ForwardRow<Perform1SampleChi2Test>(
          "function Perform1SampleChi2Test (data: TDoubleArray; RefStdDev: double; OneSided: "
          "boolean; var Mean, StdDev, Chi2Statistic: double; var df: integer): double;",
          "Perform1SampleChi2Test (Data,{RefStdDev:r},{OneSided:b},{Mean,StdDev,Chi2Statistic:"
          "r},{df}): {R:r}"),
      ForwardRow<Perform1SampleTTest>(
          "function Perform1SampleTTest (data: TDoubleArray; RefMean: double; OneSided: "
          "boolean; var Mean, StdDev, tStatistic: double; var df: integer): double;",
          "Perform1SampleTTest (Data,{RefMean:r},{OneSided:b},{Mean,StdDev,tStatistic:r},{df})"
          ": {R:r}"),
      ForwardRow<Perform2SampleTTest>(
          "function Perform2SampleTTest (Data1, Data2: TDoubleArray; TestType: TtTestVersion; "
          "OneSided: boolean; var Mean1, Mean2, Stdv1, Stdv2, MeanDiff, StdDiff, tStatistic: "
          "double; var df: integer): double;",
          "Perform2SampleTTest (Data1,Data2,{TestType},{OneSided:b},{Mean1,Mean2,Stdv1,Stdv2,"
          "MeanDiff,StdDiff,tStatistic:r},{df}): {R:r}"),
      ForwardRow<PerformChi2DistComp>(
          "function PerformChi2DistComp (CountObserved, CountExpected: TIntArray; var Chi2, p: "
          "double; var df: integer; var nObs, nExp: integer): integer;",
          "PerformChi2DistComp (CountObserved,CountExpected,[{Chi2,p:r}],[{df,nObs,nExp}]): "
          "{R}"),
      ForwardRow<PerformFTest>(
          "function PerformFTest (Data1, Data2: TDoubleArray; OneSided: boolean; var Mean1, "
          "Mean2, Stdv1, Stdv2, FStatistic: double; var df1, df2: integer): double;",
          "PerformFTest (Data1,Data2,{OneSided:b},{Mean1,Mean2,Stdv1,Stdv2,FStatistic:r},{df1,"
          "df2}): {R:r}"),
      ForwardRow<PerformLillieforsTest>(
          "function PerformLillieforsTest (Data: TDoubleArray; IsSorted: boolean): double;",
          "PerformLillieforsTest (Data,{IsSorted:b}): {R:r}"),
      ForwardRow<PerformMannWhitneyUTest>(
          "function PerformMannWhitneyUTest (Data1, Data2: TDoubleArray; OneSided: boolean; var "
          "UStatistic: double): double;",
          "PerformMannWhitneyUTest (Data1,Data2,{OneSided:b},{UStatistic:r}): {R:r}"),
      ForwardRow<ScriptShapiroWilkTest>(
          "function ShapiroWilkTest (Data: TDoubleArray; NCens: integer; var pW: double; var "
          "WStat: double): integer;",
          "ShapiroWilkTest (Data,{NCens},{pW,WStat:r}): {R}"),
      ForwardRow<WilcoxonSignedRankTest>(
          "function WilcoxonSignedRankTest (data1, data2: TDoubleArray; alpha: double; "
          "OneSided: boolean; var mdiff, WStat, WCritLow, WCritHigh: double): integer;",
          "WilcoxonSignedRankTest (data1,data2,{alpha:r},{OneSided:b},{mdiff,WStat,WCritLow,"
          "WCritHigh:r}): {R}"),
  };
}

}  // namespace

// Gathers both lists under one provider name, which is also the handle RemoveScriptApiProvider
// takes. The order of the rows does not matter to the completion list, which is sorted by name; it
// does show in ScriptProviderRoutines, which keeps table order.
void AddStatisticsFunctionsApi() {
  TScriptApiProvider p;
  p.Name = QStringLiteral("library statistics");
  p.LibraryHeads = DistributionHeads();
  // The vector returned by TestHeads is a temporary that the range-based for keeps alive for the
  // whole loop. Its elements can therefore be bound by non-const reference and moved out, which
  // saves copying the strings and natives.
  for (TScriptHead &h : TestHeads()) p.LibraryHeads.push_back(std::move(h));
  AddScriptApiProvider(std::move(p));
}
