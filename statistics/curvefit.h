// TCurveFit: a store of (x, y) pairs with running sums, its bivariate statistics, curve fits,
// prediction intervals and splines; RanksWithTies.
#pragma once

#include "foundation/ascresult.h"
#include "foundation/basetypes.h"
#include "foundation/readfailure.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>

class TMatrix;
class TVector;
struct TSpreadSums;

enum TRegModel : int {
  rmNone = 0,
  rmLinear = 1,
  rmParabolic = 2,
  rmGaussian = 3,
  rmReciLin = 4,
  rmHyperbolic = 5,
  rmReciHyperbolic = 6,
  rmLog = 7,
  rmReciLog = 8,
  rmPower = 9,
  rmExpo = 10,
  rmHoerl = 11,
  rmCircle = 12,
  rmPolynomial = 13,
  rmCenteredPoly = 14
};

// The identifiers as texts, indexed by TRegModel, for the script function monitor.
extern const std::array<const char *, 15> RegModelNames;

// Bits of ErrIndic(): data that forbid logarithms or reciprocals.
enum : uint8_t { eiXNotPositive = 1, eiYNotPositive = 2, eiXZero = 4, eiYZero = 8 };

// Members are spread over curvefit*.cpp: data store and statistics (curvefitdata, curvefitranks,
// curvefitasc), fits (curvefitfits, curvefitpoly), the stored model and prediction
// (curvefitmodel, curvefitpredict) and the splines (curvefitsplines).
class TCurveFit : public QObject {
  Q_OBJECT

 public:
  explicit TCurveFit(QObject *owner = nullptr);
  ~TCurveFit() override;

  // ---- data store
  // Clears sums, pairs (the storage keeps its size), extremes, error bits and the model.
  void Init();
  // Returns the new number of pairs.
  int EnterStatValue(double x, double y);
  // Pair ix (1-based) leaves; the sums and the error bits are rebuilt from the remaining pairs,
  // the extremes stay. An index outside 1..NumData changes no data. Invalidates the caches.
  void RemoveStatValue(int ix);
  // Exchanges x and y in the pairs, the sums, the extremes and the error bits.
  void FlipXY();

  int NumData() const { return FNumData; }
  // 0 outside 1..NumData.
  double DataX(int ix) const;
  double DataY(int ix) const;
  double MinX() const { return FMinX; }
  double MaxX() const { return FMaxX; }
  double MinY() const { return FMinY; }
  double MaxY() const { return FMaxY; }
  // Combination of the ei... bits.
  uint8_t ErrIndic() const { return FErrIndic; }

  // ---- statistics: 0 without data unless said otherwise
  double MeanX() const;
  double MeanY() const;
  double MeanDiff() const;
  double RMSDiff() const;
  // 0 for fewer than three pairs.
  double StdDevX() const;
  double StdDevY() const;
  double StdDevDiff() const;
  // Pearson r; 0 for n <= 2 or a constant column.
  double CorrCoeff() const;
  void CalcStatistics(int &NumData, double &MeanX, double &MeanY, double &StdevX, double &StdevY,
                      double &MeanDiff, double &StdevDiff, double &rxy) const;
  // prob in percent; the value of rank round(n prob / 100) (halves to even, from 0) in ascending
  // order.
  double PercentileX(double prob) const;
  double PercentileY(double prob) const;
  // By the (n + 1) p rule; false without data.
  bool QuartilesX(double &q1, double &q2, double &q3) const;
  bool QuartilesY(double &q1, double &q2, double &q3) const;
  // Bias-adjusted sample skewness and excess kurtosis; 0 for fewer than four pairs.
  double SkewnessX() const;
  double SkewnessY() const;
  double KurtosisX() const;
  double KurtosisY() const;
  // Circular mean of the column read as degrees, in [0, 360); 0 without data or when the sines
  // and cosines both sum to 0.
  double MeanAngleX() const;
  double MeanAngleY() const;
  // Kendall's tau-b with the two-sided p value of its normal approximation, the variance of the
  // score corrected for ties in both variables; p is -1 (none) below three pairs and when a
  // variable is constant.
  double KendallsTau(double &p);
  double KruskalGamma();
  // Rank correlation with the tie correction; 0 for fewer than three pairs.
  double SpearmanRankCorr() const;

  // ---- ASC exchange
  // "" on success, else the reason the file could not be written (an existing file then stays).
  QString ExportAsASC(const QString &FName, const QString &Comment, int Precision) const;
  // The codes of ImportASC besides the header reader's (ascBadColumnCount..ascNotOpened).
  enum TPairsFileResult : int {
    pfOK = 0,
    pfNotTwoColumns = -5,
    pfNominal = -7,  // the nominal flag is set
    pfBadRow = -8    // a row missing or a number unreadable
  };
  // pfOK, a header reader's code, or pfNotTwoColumns, pfNominal, pfBadRow; LastReadFailure()
  // then tells where. On failure nothing changes.
  int ImportASC(const QString &FName);
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // ---- closed-form fits: outputs are 0 first; refusals raise EQKTMath2Error
  void CalcLinFit(double &k, double &d, double &FitQual);
  void CalcParabolFit(double &k0, double &k1, double &k2, double &FitQual);
  void CalcGaussFit(double &k0, double &k1, double &k2, double &FitQual);
  void CalcReciLinFit(double &k0, double &k1, double &FitQual);
  void CalcHyperbolFit(double &k0, double &k1, double &FitQual);
  void CalcReciHyperbolFit(double &k0, double &k1, double &FitQual);
  void CalcLogFit(double &k0, double &k1, double &FitQual);
  void CalcReciLogFit(double &k0, double &k1, double &FitQual);
  void CalcPowerFit(double &k0, double &k1, double &FitQual);
  void CalcExponentialFit(double &k0, double &k1, double &FitQual);
  void CalcHoerlFit(double &k0, double &k1, double &k2, double &FitQual);
  void CalcCircleFit(double &r, double &dx, double &dy);

  // ---- polynomials (orders 0..10): kArray[k] is the coefficient of x^k (of (x - XShift)^k),
  // Alpha[k] its two-sided p value
  bool CalcPolyFit(int nOrder, TDoubleArray &kArray, TDoubleArray &Alpha, double &FitQual,
                   bool &NearSingular);
  bool CalcPolyFit(int nOrder, TDoubleArray &kArray, double &FitQual, bool &NearSingular);
  // XShift 0 takes the mean of x and writes it back.
  bool CalcCenteredPolyFit(int nOrder, TDoubleArray &kArray, TDoubleArray &alpha, double &XShift,
                           double &FitQual, bool &NearSingular);
  bool CalcCenteredPolyFit(int nOrder, TDoubleArray &kArray, double &XShift, double &FitQual,
                           bool &NearSingular);

  // ---- stored model
  // 0 fitted (or already fitted), -1 too few pairs, -2 rmNone; fills the residuals.
  int CalcRegModel(TRegModel RegModel, int PolyOrder);
  double Evaluate(double XVal) const;
  // Intervals at confidence p (0.5 <= p < 1) as half-widths in y: the model's own leverage and
  // degrees of freedom, linearised models on their transformed scale carried to y through the
  // slope of the back-transformation. 0, or -3 rmNone/rmCircle, -2 too few pairs, -1 bad p,
  // CalcRegModel's code, -4 no degrees of freedom left (PredVal is set, the intervals are 0).
  int Predict(TRegModel RegModel, double XVal, double p, int PolyOrder, double &PredVal,
              double &PredIv, double &ConfIv);
  // The pairs taken as (observed, fitted).
  void CalcAnovaReg(int NumVars, bool IncludeConst, int &dfreg, int &dfres, int &dftotal,
                    double &SSE, double &SSR, double &SST, double &MSE, double &MSR,
                    double &F) const;
  void ClearModel();

  TRegModel RegModel() const { return FRegMod; }
  int PolyOrder() const { return FPolyOrder; }
  double FitQual() const { return FModR2; }
  double CPXShift() const { return FRegMod == rmCenteredPoly ? FXShift : 0.0; }
  double StdDevResid() const;
  int NumResiduals() const { return static_cast<int>(FResids.size()); }
  double Residual(int ix) const;
  // ix 1 parameters, 2 companions (p values or -1).
  double ModelPar(int ix, int iy) const;

  // ---- splines
  double CubicSpline(double x);
  // valid is false (and the value 0) outside the range of x.
  double SmoothedSpline(double x, double &FitQual, bool &valid);
  bool SplineNatural1() const { return FNatural1; }
  bool SplineNaturalN() const { return FNaturalN; }
  double SplineDerivY1() const { return FY1Dash; }
  double SplineDerivYN() const { return FYNDash; }
  double SplineSmoothingFactor() const { return FPSplineSmooth; }
  void SetSplineNatural1(bool value);
  void SetSplineNaturalN(bool value);
  void SetSplineDerivY1(double value);
  void SetSplineDerivYN(double value);
  void SetSplineSmoothingFactor(double value);

 private:
  // Means and centred sums of the pairs in two passes; y replaced by x - y when Differences.
  TSpreadSums PairSums(bool Differences) const;
  // Running sums in extended precision.
  struct TSums {
    long double sumx = 0, sumy = 0, sumxq = 0, sumyq = 0, sumxy = 0;
    long double sumDiff = 0, SumDiffq = 0;
    long double sumx2y = 0, sumxy2 = 0, sumx3 = 0, sumy3 = 0;
    long double sum1byx = 0, sum1byxq = 0, sumybyx = 0, sum1byy = 0, sum1byyq = 0, sumxbyy = 0,
                sum1byxy = 0;
    long double sumlnx = 0, sumlnxq = 0, sumylnx = 0, sumxlnx = 0, sumlnxbyy = 0, sumlny = 0,
                sumlnyq = 0, sumxlny = 0, sumylny = 0, sumlnybyx = 0, sumlnxlny = 0;
  };
  struct TLineFit {
    long double k0 = 0, k1 = 0, FitQual = 0;
  };

  // Adds one pair to the sums; returns the error bits the pair raises.
  static uint8_t Accumulate(TSums &s, double x, double y);
  void AddToSums(double x, double y);
  void RebuildSums();
  void InvalidateCaches();
  TDoubleArray Column(int col) const;
  void CountKendallPairs();
  void ReplacePairs(const TDoubleArray &x, const TDoubleArray &y);

  [[noreturn]] void Refuse(const QString &msg);
  void StoreModel(TRegModel model, std::initializer_list<double> pars, double fitQual);
  struct TDomainCheck {
    uint8_t bits;
    const char *text;
  };
  // The transformed scales of a linearised model.
  using TTransform = long double (*)(double);
  TLineFit FitLinearised(const char *fit, std::initializer_list<TDomainCheck> checks, TTransform U,
                         TTransform V);
  void FitTransformedLine(TRegModel model, double &k0, double &k1, double &FitQual);
  bool PolyFit(bool centred, int nOrder, TDoubleArray &kArray, TDoubleArray &alpha, double &XShift,
               double &FitQual, bool &NearSingular);
  double EvaluateModel(TRegModel model, double x) const;

  void SortedPairs();
  void PrepareCubicSpline();
  void PreparePenalizedSpline();

  TSums FSums;
  int FNumData = 0;
  TMatrix *FData = nullptr;
  double FMinX = 0, FMaxX = 0, FMinY = 0, FMaxY = 0;
  uint8_t FErrIndic = 0;
  bool FKendallValid = false;
  int64_t FKendallConcord = 0, FKendallDiscord = 0, FKendallTies1 = 0, FKendallTies2 = 0;
  double FKendallScoreVar = 0;  // of C - D under independence, ties corrected

  TRegModel FRegMod = rmNone;
  // False after the pairs changed under a stored model, so that CalcRegModel refits.
  bool FModelFitsData = false;
  int FPolyOrder = 0;
  TDoubleArray FResids;
  double FModR2 = 0;
  double FXShift = 0;
  std::array<std::array<double, 11>, 2> FModPars{};

  TVector *SplSortedX = nullptr;
  TVector *SplSortedY = nullptr;
  TVector *Spl2Deriv = nullptr;
  bool FSplineValid = false;
  bool FNatural1 = true, FNaturalN = true;
  double FY1Dash = 0, FYNDash = 0;
  TDoubleArray PSplA, PSplB, PSplC, PSplD;
  double FPSplineSmooth = 0.5;
  double FPSplineFQ = 0;
  bool FPenSplineValid = false;
  TReadFailure FReadFailure;
};

// Ranks 1..n of the source's elements in ascending order, runs of equal values sharing their
// mean rank, written in the source's order into destination (resized to n). Returns the sum of
// t^3 - t over the runs (t the run length); 0 when either vector is missing.
double RanksWithTies(const TVector *source, TVector *destination);
// Spearman's rank correlation of n pairs from their mid-ranks and the tie sums (the sums of
// t^3 - t that RanksWithTies returns); TCurveFit::SpearmanRankCorr gives the same bits. 0 for
// fewer than three pairs.
double SpearmanOfRanks(const double *rx, const double *ry, int n, double TiesX, double TiesY);
