// The script class TCurveFit: data points, statistics, fits, predictions and splines. The fits
// report failures by their results; the script never sees their exceptions.
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"

#include "statistics/curvefit.h"

#include <array>
#include <tuple>

namespace {

// Builds the binding table through which a script reaches a TCurveFit object. A native finds its
// object with CF, reads its arguments by position, calls the C++ member on local variables and
// copies these back into the script's var parameters. Fit, Quartiles, Real and RealAt generate the
// natives for members that share a signature, while the others are written out as lambdas.
// Argument numbers count from 0 over the parameters of the Pascal head, so a head and its native
// have to change together.
TCurveFit &CF(const TPsCall &c) {
  return ScriptSelf<TCurveFit>(c);
}

// A fit into N var reals: 0 and the coefficients, or -1 and zeros when the fit is impossible.
template <size_t N, class Op>
TPsNative Fit(Op op) {
  // N has to equal the number of double references the member takes, and the head may hold nothing
  // but those var parameters in the same order: Fit<3> with CalcLinFit serves k, d and FitQual as
  // parameters 0, 1 and 2.
  return [op](TPsCall &c) {
    std::array<double, N> v{};
    int result = 0;
    try {
      std::apply([&](auto &...x) { (CF(c).*op)(x...); }, v);
    } catch (const std::exception &) {
      // The member may have set some coefficients before it threw, so they are cleared again and a
      // failure gives the script no partial fit.
      v.fill(0);
      result = -1;
    }
    for (size_t i = 0; i < N; ++i) SetVar(c, int(i), TPsValue::Real(v[i]));
    c.SetInt(result);
  };
}

// The fits are traced but leave the data flag alone. Since the native from Fit turns a
// std::exception into the result -1, it still returns normally, and the monitor line is written
// for a failed fit too.
TBindingRow FitRow(const char *Decl, TPsNative native, const char *Trace) {
  return {QString::fromLatin1(Decl), std::move(native), bkTraced, dfNone,
          QString::fromLatin1(Trace)};
}

// The three values start at 0 and are copied back whatever the boolean says, so a call that
// returns false without setting them leaves zeros in the script's variables.
TPsNative Quartiles(bool (TCurveFit::*op)(double &, double &, double &) const) {
  return [op](TPsCall &c) {
    double q1 = 0, q2 = 0, q3 = 0;
    c.SetBool((CF(c).*op)(q1, q2, q3));
    SetVar(c, 0, TPsValue::Real(q1));
    SetVar(c, 1, TPsValue::Real(q2));
    SetVar(c, 2, TPsValue::Real(q3));
  };
}

// The null writer makes the property read only for the compiler and at run time; the getter is
// held as a member pointer and applied to the object of the call.
TPropertyRow Real(const char *Name, double (TCurveFit::*get)() const) {
  return {QString::fromLatin1(Name), QStringLiteral("double"),
          [get](TPsCall &c) { c.SetReal((CF(c).*get)()); }, nullptr};
}

// The second word of the type text declares one integer index, which reaches the getter as
// argument 0: DataX is listed as property DataX[integer]: double; (read only).
TPropertyRow RealAt(const char *Name, double (TCurveFit::*get)(int) const) {
  return {QString::fromLatin1(Name), QStringLiteral("double integer"),
          [get](TPsCall &c) { c.SetReal((CF(c).*get)(ArgI(c, 0))); }, nullptr};
}

// The vector's order is the order of declaration and registration. Rows marked bkDirect write no
// monitor line; the traced ones name the head's parameters in their template, so renaming a
// parameter means changing both strings.
std::vector<TBindingRow> Methods() {
  return {
      CreateRow<TCurveFit>("constructor Create(AOwner: TComponent);"),
      {"procedure Free;", [](TPsCall &c) { FreeScriptObject(c, QStringLiteral("TCurveFit")); },
       bkTraced, dfNone, "Free;"},
      {"procedure Init;", [](TPsCall &c) { CF(c).Init(); }, bkDirect},
      {"function EnterStatValue (x,y: double): integer;",
       [](TPsCall &c) { c.SetInt(CF(c).EnterStatValue(c.Real(0), c.Real(1))); }, bkDirect},
      {"procedure FlipXY;", [](TPsCall &c) { CF(c).FlipXY(); }, bkDirect},
      FitRow("function CalcLinFit (var k, d, FitQual: double): integer;",
             Fit<3>(&TCurveFit::CalcLinFit), "CalcLinFit ({k,d,FitQual:r}): {R}"),
      FitRow("function CalcParabolFit (var k0, k1, k2, FitQual: double): integer;",
             Fit<4>(&TCurveFit::CalcParabolFit), "CalcParabolFit ({k0,k1,k2,FitQual:r}): {R}"),
      {"procedure RemoveStatValue (ix: integer);",
       [](TPsCall &c) { CF(c).RemoveStatValue(ArgI(c, 0)); }, bkDirect},
      {"procedure CalcAnovaReg (NumVars: integer; IncludeConst: boolean; var dfreg, dfres, "
       "dftotal: integer; var SSE, SSR, SST, MSE, MSR, F: double);",
       [](TPsCall &c) {
         int df[3] = {};
         double s[6] = {};
         CF(c).CalcAnovaReg(ArgI(c, 0), c.Bool(1), df[0], df[1], df[2], s[0], s[1], s[2], s[3],
                            s[4], s[5]);
         // NumVars and IncludeConst are parameters 0 and 1, so dfreg, dfres and dftotal take 2 to
         // 4, and SSE to F follow as 5 to 10 in the order in which s was passed.
         for (int i = 0; i < 3; ++i) SetVar(c, 2 + i, TPsValue::Int(df[i]));
         for (int i = 0; i < 6; ++i) SetVar(c, 5 + i, TPsValue::Real(s[i]));
       },
       bkDirect},
      {"procedure CalcStatistics (var NumData: longint; var MeanX, MeanY, StdevX, StdevY, "
       "MeanDiff, StdevDiff, rxy: double);",
       [](TPsCall &c) {
         // One integer and seven doubles come back: NumData is parameter 0 and s[0] to s[6] go to
         // 1 to 7, so MeanX is 1 and rxy is 7.
         int n = 0;
         double s[7] = {};
         CF(c).CalcStatistics(n, s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
         SetVar(c, 0, TPsValue::Int(n));
         for (int i = 0; i < 7; ++i) SetVar(c, 1 + i, TPsValue::Real(s[i]));
       },
       bkDirect},
      FitRow("function CalcCircleFit (var r, dx, dy: double): integer;",
             Fit<3>(&TCurveFit::CalcCircleFit), "CalcCircleFit ({r,dx,dy:r}): {R}"),
      FitRow("function CalcExponentialFit (var k0, k1, FitQual: double): integer;",
             Fit<3>(&TCurveFit::CalcExponentialFit), "CalcExponentialFit ({k0,k1,FitQual:r}): {R}"),
      FitRow("function CalcGaussFit (var k0, k1, k2, FitQual: double): integer;",
             Fit<4>(&TCurveFit::CalcGaussFit), "CalcGaussFit ({k0,k1,k2,FitQual:r}): {R}"),
      FitRow("function CalcHoerlFit (var k0, k1, k2, FitQual: double): integer;",
             Fit<4>(&TCurveFit::CalcHoerlFit), "CalcHoerlFit ({k0,k1,k2,FitQual:r}): {R}"),
      FitRow("function CalcLogFit (var k0, k1, FitQual: double): integer;",
             Fit<3>(&TCurveFit::CalcLogFit), "CalcLogFit ({k0,k1,FitQual:r}): {R}"),
      FitRow("function CalcPowerFit (var k0, k1, FitQual: double): integer;",
             Fit<3>(&TCurveFit::CalcPowerFit), "CalcPowerFit ({k0,k1,FitQual:r}): {R}"),
      {"function CalcPolyFit (const nOrder: byte; var kArray: TDoubleArray; var FitQual: double; "
       "var NearSingular: boolean): boolean;",
       [](TPsCall &c) {
         // This fit reports by a boolean and has an array of coefficients, so it does not go
         // through Fit. The locals are copied back also when the result is false, and the script's
         // array is then replaced by whatever k holds.
         TDoubleArray k;
         double q = 0;
         bool near = false;
         c.SetBool(CF(c).CalcPolyFit(ArgI(c, 0), k, q, near));
         SetVarArray(c, 1, k);
         SetVar(c, 2, TPsValue::Real(q));
         SetVarBool(c, 3, near);
       },
       bkTraced, dfNone, "CalcPolyfit ({nOrder},{kArray:all},{FitQual:r},{NearSingular:b}): {R:b}"},
      {"function CalcCenteredPolyFit (const nOrder: byte; var kArray: TDoubleArray; var XShift, "
       "FitQual: double; var NearSingular: boolean): boolean;",
       [](TPsCall &c) {
         // As in CalcPolyFit, but XShift is parameter 2, which moves FitQual to 3 and NearSingular
         // to 4.
         TDoubleArray k;
         double shift = 0, q = 0;
         bool near = false;
         c.SetBool(CF(c).CalcCenteredPolyFit(ArgI(c, 0), k, shift, q, near));
         SetVarArray(c, 1, k);
         SetVar(c, 2, TPsValue::Real(shift));
         SetVar(c, 3, TPsValue::Real(q));
         SetVarBool(c, 4, near);
       },
       bkTraced, dfNone,
       "CalcCenteredPolyfit ({nOrder},{kArray:all},{XShift,FitQual:r},{NearSingular:b}): {R:b}"},
      FitRow("function CalcReciLinFit (var k0, k1, FitQual: double): integer;",
             Fit<3>(&TCurveFit::CalcReciLinFit), "CalcReciLinFit ({k0,k1,FitQual:r}): {R}"),
      FitRow("function CalcReciLogFit (var k0, k1, FitQual: double): integer;",
             Fit<3>(&TCurveFit::CalcReciLogFit), "CalcReciLogFit ({k0,k1,FitQual:r}): {R}"),
      FitRow("function CalcHyperbolFit (var k0, k1, FitQual: double): integer;",
             Fit<3>(&TCurveFit::CalcHyperbolFit), "CalcHyperbolFit ({k0,k1,FitQual:r}): {R}"),
      FitRow("function CalcReciHyperbolFit (var k0, k1, FitQual: double): integer;",
             Fit<3>(&TCurveFit::CalcReciHyperbolFit),
             "CalcReciHyperbolFit ({k0,k1,FitQual:r}): {R}"),
      {"function CalcRegModel (RegModel: TRegModel; PolyOrder: integer): integer;",
       [](TPsCall &c) {
         // r is only assigned when the call returns, so a std::exception leaves -1; otherwise the
         // script gets the member's own result, not a fixed 0 as from Fit.
         int r = -1;
         try {
           r = CF(c).CalcRegModel(TRegModel(c.Int(0)), ArgI(c, 1));
         } catch (const std::exception &) {
         }
         c.SetInt(r);
       },
       bkTraced, dfNone, "CalcRegModel ({RegModel},{PolyOrder}): {R}"},
      {"function Evaluate (XVal: double): double;",
       [](TPsCall &c) { c.SetReal(CF(c).Evaluate(c.Real(0))); }, bkTraced, dfNone,
       "Evaluate ({XVal:r}): {R:r}"},
      {"function Predict (RegModel: TRegModel; XVal, p: double; PolyOrder: integer; var PredVal, "
       "PredIv, ConfIv: double): integer;",
       [](TPsCall &c) {
         // The four inputs are parameters 0 to 3, so PredVal, PredIv and ConfIv are written to 4,
         // 5 and 6; they start at 0 for a call that leaves them unset.
         double v[3] = {};
         c.SetInt(CF(c).Predict(TRegModel(c.Int(0)), c.Real(1), c.Real(2), ArgI(c, 3), v[0], v[1],
                                v[2]));
         for (int i = 0; i < 3; ++i) SetVar(c, 4 + i, TPsValue::Real(v[i]));
       },
       bkTraced, dfNone,
       "Predict({RegModel},{XVal,p:r},{PolyOrder},{PredVal,PredIv,ConfIv:r}): {R}"},
      {"function CubicSpline (x: double): double;",
       [](TPsCall &c) {
         // The head has no status to return, so a spline that throws a std::exception gives 0 as
         // its value, and the trace line is still written.
         double y = 0;
         try {
           y = CF(c).CubicSpline(c.Real(0));
         } catch (const std::exception &) {
         }
         c.SetReal(y);
       },
       bkTraced, dfNone, "CubicSpline ({x:r}): {R:r}"},
      {"function KendallsTau (var p: double): double;",
       [](TPsCall &c) {
         double p = 0;
         c.SetReal(CF(c).KendallsTau(p));
         SetVar(c, 0, TPsValue::Real(p));
       },
       bkDirect},
      {"function PercentileX (prob: double): double;",
       [](TPsCall &c) { c.SetReal(CF(c).PercentileX(c.Real(0))); }, bkDirect},
      {"function PercentileY (prob: double): double;",
       [](TPsCall &c) { c.SetReal(CF(c).PercentileY(c.Real(0))); }, bkDirect},
      {"function QuartilesX (var q1, q2, q3: double): boolean;", Quartiles(&TCurveFit::QuartilesX),
       bkDirect},
      {"function QuartilesY (var q1, q2, q3: double): boolean;", Quartiles(&TCurveFit::QuartilesY),
       bkDirect},
      {"function SmoothedSpline (x: double; var FitQual: double; var valid: boolean): double;",
       [](TPsCall &c) {
         // x is parameter 0; q and valid go back as 1 and 2 and read 0 and false if the member
         // leaves them alone.
         double q = 0;
         bool valid = false;
         c.SetReal(CF(c).SmoothedSpline(c.Real(0), q, valid));
         SetVar(c, 1, TPsValue::Real(q));
         SetVarBool(c, 2, valid);
       },
       bkDirect},
  };
}

// Only the five spline settings have a writer, which takes the new value as argument 0. ModelPar
// has two indexes, handed on as arguments 0 and 1.
std::vector<TPropertyRow> Properties() {
  return {
      {"NumData", "integer", [](TPsCall &c) { c.SetInt(CF(c).NumData()); }, nullptr},
      Real("CorrCoeff", &TCurveFit::CorrCoeff),
      Real("CPXShift", &TCurveFit::CPXShift),
      RealAt("DataX", &TCurveFit::DataX),
      RealAt("DataY", &TCurveFit::DataY),
      Real("FitQual", &TCurveFit::FitQual),
      {"KruskalGamma", "double", [](TPsCall &c) { c.SetReal(CF(c).KruskalGamma()); }, nullptr},
      Real("MinX", &TCurveFit::MinX),
      Real("MaxX", &TCurveFit::MaxX),
      Real("MinY", &TCurveFit::MinY),
      Real("MaxY", &TCurveFit::MaxY),
      Real("MeanDiff", &TCurveFit::MeanDiff),
      Real("MeanX", &TCurveFit::MeanX),
      Real("MeanY", &TCurveFit::MeanY),
      Real("MeanAngleX", &TCurveFit::MeanAngleX),
      Real("MeanAngleY", &TCurveFit::MeanAngleY),
      {"ModelPar", "double integer integer",
       [](TPsCall &c) { c.SetReal(CF(c).ModelPar(ArgI(c, 0), ArgI(c, 1))); }, nullptr},
      {"PolyOrder", "integer", [](TPsCall &c) { c.SetInt(CF(c).PolyOrder()); }, nullptr},
      RealAt("Residual", &TCurveFit::Residual),
      Real("RMSDiff", &TCurveFit::RMSDiff),
      Real("SpearmanRankCorr", &TCurveFit::SpearmanRankCorr),
      {"SplineSmoothingFactor", "double",
       [](TPsCall &c) { c.SetReal(CF(c).SplineSmoothingFactor()); },
       [](TPsCall &c) { CF(c).SetSplineSmoothingFactor(c.Real(0)); }},
      {"SplineDerivY1", "double", [](TPsCall &c) { c.SetReal(CF(c).SplineDerivY1()); },
       [](TPsCall &c) { CF(c).SetSplineDerivY1(c.Real(0)); }},
      {"SplineDerivYN", "double", [](TPsCall &c) { c.SetReal(CF(c).SplineDerivYN()); },
       [](TPsCall &c) { CF(c).SetSplineDerivYN(c.Real(0)); }},
      {"SplineNatural1", "boolean", [](TPsCall &c) { c.SetBool(CF(c).SplineNatural1()); },
       [](TPsCall &c) { CF(c).SetSplineNatural1(c.Bool(0)); }},
      {"SplineNaturalN", "boolean", [](TPsCall &c) { c.SetBool(CF(c).SplineNaturalN()); },
       [](TPsCall &c) { CF(c).SetSplineNaturalN(c.Bool(0)); }},
      Real("SkewnessX", &TCurveFit::SkewnessX),
      Real("SkewnessY", &TCurveFit::SkewnessY),
      Real("KurtosisX", &TCurveFit::KurtosisX),
      Real("KurtosisY", &TCurveFit::KurtosisY),
      Real("StdDevX", &TCurveFit::StdDevX),
      Real("StdDevY", &TCurveFit::StdDevY),
      Real("StdDevDiff", &TCurveFit::StdDevDiff),
      Real("StdDevResid", &TCurveFit::StdDevResid),
  };
}

}  // namespace

// Built at the first call and then kept, so callers get the same address, which WrappedRows uses
// as its cache key.
const TClassBinding &TCurveFitBinding() {
  static const TClassBinding b{QStringLiteral("TCurveFit"), Methods(), Properties()};
  return b;
}
