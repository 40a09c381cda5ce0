// TCurveFit data store: pairs, running sums, extremes, error bits and the one-column statistics.
#include "statistics/curvefit.h"

#include "foundation/spreadsums.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/curvefitshared.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

using namespace curvefit;

const std::array<const char *, 15> RegModelNames = {
    "rmNone",       "rmLinear",         "rmParabolic", "rmGaussian",   "rmReciLin",
    "rmHyperbolic", "rmReciHyperbolic", "rmLog",       "rmReciLog",    "rmPower",
    "rmExpo",       "rmHoerl",          "rmCircle",    "rmPolynomial", "rmCenteredPoly"};

namespace {

// Both the initial row capacity and the smallest step by which EnterStatValue enlarges the matrix.
constexpr int kGrowRows = 1000;

// Standard deviation of x or y of the sums; 0 below three values.
double StdDevOf(const TSpreadSums &s, bool OfY) {
  return s.N < 3 ? 0.0 : OfY ? s.StdDevY() : s.StdDevX();
}

void FillVector(TVector &v, const TDoubleArray &values) {
  v.Resize(static_cast<int>(values.size()));
  std::copy(values.begin(), values.end(), v.Values());
}

// Takes its values as a copy because it sorts them. The rounded rank serves as a zero-based index:
// 10 values at 50 percent give rank 5, the sixth smallest; at 100 percent rank 10 is capped to
// index 9.
double Percentile(TDoubleArray values, double prob) {
  if (values.empty()) return 0;
  // The negated test also sends NaN to 0, which would otherwise reach the index calculation.
  if (!(prob >= 0)) prob = 0;
  prob = std::min(prob, 100.0);
  std::sort(values.begin(), values.end());
  const double rank = std::nearbyint(values.size() * prob / 100);
  return values[std::min(static_cast<size_t>(rank), values.size() - 1)];
}

// An empty column gives false and three zeros; otherwise the result is that of the vector's own
// calculation.
bool Quartiles(const TDoubleArray &values, double &q1, double &q2, double &q3) {
  q1 = q2 = q3 = 0;
  if (values.empty()) return false;
  TVector v;
  FillVector(v, values);
  return v.Quartiles(0, 0, q1, q2, q3);
}

// Skewness and kurtosis.
std::pair<double, double> SkewKurt(const TDoubleArray &values) {
  double skew = 0, kurt = 0;
  if (values.size() < 4) return {0, 0};
  TVector v;
  FillVector(v, values);
  v.SkewKurtSample(0, 0, skew, kurt);
  return {skew, kurt};
}

// Angles are reduced to (-180, 180] first, so that 350 and 10 cancel exactly; sums within
// rounding of 0 (sin 180 is 1.2e-16) count as 0.
double MeanAngle(const TDoubleArray &values) {
  double S = 0, C = 0;
  for (const double v : values) {
    const double rad = std::remainder(v, 360.0) * std::numbers::pi / 180;
    S += std::sin(rad);
    C += std::cos(rad);
  }
  // The tolerance grows with the count, as the rounding of the sums does: four angles give 4e-12.
  const double zero = 1e-12 * static_cast<double>(values.size());
  if (std::fabs(S) < zero) S = 0;
  if (std::fabs(C) < zero) C = 0;
  // A zero cosine sum would divide by zero below, so the vertical directions are settled here.
  // Angles that cancel completely, and an empty column, give 0.
  if (C == 0) return S > 0 ? 90 : S < 0 ? 270 : 0;
  // The arctangent covers only -90 to 90, so the signs pick the quadrant. For 120 degrees C is
  // negative, atan gives -60 and adding 180 restores 120; for 315 it gives -45 and adding 360
  // restores 315.
  const double m = std::atan(S / C) * 180 / std::numbers::pi;
  if (C < 0) return m + 180;
  return S < 0 ? m + 360 : m;
}

}  // namespace

TCurveFit::TCurveFit(QObject *owner) : QObject(owner) {
  // Mat[0] holds x and Mat[1] holds y. The matrix has to exist before Init, which fills it. It
  // usually has more rows than pairs, so loops must stop at FNumData.
  FData = new TMatrix(this);
  FData->Resize(2, kGrowRows);
  SplSortedX = new TVector(this);
  SplSortedY = new TVector(this);
  Spl2Deriv = new TVector(this);
  Init();
}

TCurveFit::~TCurveFit() = default;

void TCurveFit::Init() {
  FSums = TSums();
  FNumData = 0;
  FData->Fill(0);
  // The extremes start at the opposite ends of the range, so that the first ordinary pair replaces
  // all four.
  FMinX = FMinY = DBL_MAX;
  FMaxX = FMaxY = -DBL_MAX;
  FErrIndic = 0;
  ClearModel();
  FPSplineFQ = 0;
  InvalidateCaches();
}

// Has to run whenever the pairs change, or results computed from the old pairs would still be
// taken as valid.
void TCurveFit::InvalidateCaches() {
  FKendallValid = false;
  FSplineValid = false;
  FPenSplineValid = false;
}

// Returns the new count, which is also the one-based index of the pair just added. When full, 1000
// rows grow to 2000 and then 4000; a store sized to 10 rows by ReplacePairs grows to 1010.
int TCurveFit::EnterStatValue(double x, double y) {
  AddToSums(x, y);
  // Growing by a fixed step would copy the pairs once per step: double instead, at least 1000.
  if (FNumData == FData->NrOfRows()) FData->Resize(2, std::max(FNumData + kGrowRows, 2 * FNumData));
  ++FNumData;
  FData->Mat[0][FNumData - 1] = x;
  FData->Mat[1][FNumData - 1] = y;
  InvalidateCaches();
  ClearModel();
  return FNumData;
}

// The index is one-based, and one outside 1 to FNumData removes nothing.
void TCurveFit::RemoveStatValue(int ix) {
  InvalidateCaches();
  if (ix < 1 || ix > FNumData) return;
  for (auto &column : FData->Mat) {
    // Moves the later rows up by one: removing pair 2 of 4 copies indices 2 and 3 onto 1 and 2,
    // then index 3 is cleared. The copy runs forwards, so the overlap does no harm.
    std::copy(column.begin() + ix, column.begin() + FNumData, column.begin() + ix - 1);
    column[FNumData - 1] = 0;
  }
  // The count must drop before the rebuild, which runs over FNumData rows.
  --FNumData;
  RebuildSums();
  FModelFitsData = false;
}

// Exchanges each sum with its mirror image instead of adding up the pairs again. Symmetric sums
// such as sumxy and SumDiffq stay as they are. A new sum without that symmetry needs its own swap
// here.
void TCurveFit::FlipXY() {
  std::swap(FMinX, FMinY);
  std::swap(FMaxX, FMaxY);
  TSums &s = FSums;
  std::swap(s.sumx, s.sumy);
  std::swap(s.sumxq, s.sumyq);
  std::swap(s.sumx2y, s.sumxy2);
  std::swap(s.sumx3, s.sumy3);
  std::swap(s.sum1byy, s.sum1byx);
  std::swap(s.sum1byyq, s.sum1byxq);
  std::swap(s.sumxbyy, s.sumybyx);
  std::swap(s.sumlnx, s.sumlny);
  std::swap(s.sumlnxq, s.sumlnyq);
  std::swap(s.sumylnx, s.sumxlny);
  std::swap(s.sumxlnx, s.sumylny);
  std::swap(s.sumlnxbyy, s.sumlnybyx);
  s.sumDiff = -s.sumDiff;
  std::swap(FData->Mat[0], FData->Mat[1]);
  // Each x bit sits one position below its y partner, so shifting exchanges them: a zero among the
  // x values is reported as eiYZero after the flip.
  FErrIndic = static_cast<uint8_t>(((FErrIndic & eiXNotPositive) << 1) |
                                   ((FErrIndic & eiYNotPositive) >> 1) |
                                   ((FErrIndic & eiXZero) << 1) | ((FErrIndic & eiYZero) >> 1));
  // FKendallValid is left alone, since Kendall's coefficient is symmetric in x and y.
  FSplineValid = false;
  FPenSplineValid = false;
  FModelFitsData = false;
}

void TCurveFit::AddToSums(double x, double y) {
  if (!(x >= FMinX)) FMinX = x;
  if (!(y >= FMinY)) FMinY = y;
  if (x > FMaxX) FMaxX = x;
  if (y > FMaxY) FMaxY = y;
  FErrIndic |= Accumulate(FSums, x, y);
}

// Subtracting a pair's contributions again loses the other pairs' share of a sum that once took
// 1.7e38 or a value far above the rest; a rebuild is exact and no slower than moving the rows.
void TCurveFit::RebuildSums() {
  FSums = TSums();
  // The bits are gathered anew as well, so removing the one pair with a zero x lifts the refusal
  // of fits that need 1/x.
  FErrIndic = 0;
  for (int i = 0; i < FNumData; ++i)
    FErrIndic |= Accumulate(FSums, FData->Mat[0][i], FData->Mat[1][i]);
}

// Expects y to be at least as long as x. Init comes first because it resets the sums, extremes and
// model that the loop then builds up. The matrix gets exactly one row per pair.
void TCurveFit::ReplacePairs(const TDoubleArray &x, const TDoubleArray &y) {
  Init();
  FData->Resize(2, static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) {
    AddToSums(x[i], y[i]);
    FData->Mat[0][i] = x[i];
    FData->Mat[1][i] = y[i];
  }
  FNumData = static_cast<int>(x.size());
  InvalidateCaches();
}

// Column 1 is x and 2 is y. The copy ends at FNumData, leaving out the spare rows that would
// distort sorting and quartiles.
TDoubleArray TCurveFit::Column(int col) const {
  const TDoubleArray &c = FData->Mat[col - 1];
  return TDoubleArray(c.begin(), c.begin() + FNumData);
}

double TCurveFit::DataX(int ix) const {
  return ix >= 1 && ix <= FNumData ? FData->Mat[0][ix - 1] : 0.0;
}

double TCurveFit::DataY(int ix) const {
  return ix >= 1 && ix <= FNumData ? FData->Mat[1][ix - 1] : 0.0;
}

// With Differences set, x - y takes the place of y. That is why MeanDiff reads MeanY and the
// deviation of the differences is requested as that of y.
TSpreadSums TCurveFit::PairSums(bool Differences) const {
  const double *x = FData->Mat[0].data(), *y = FData->Mat[1].data();
  return PairSpreadSums([&](auto visit) {
    for (int i = 0; i < FNumData; ++i) visit(x[i], Differences ? x[i] - y[i] : y[i]);
  });
}

double TCurveFit::MeanX() const {
  return PairSums(false).MeanX;
}

double TCurveFit::MeanY() const {
  return PairSums(false).MeanY;
}

double TCurveFit::MeanDiff() const {
  return PairSums(true).MeanY;
}

// Divides by the full count: the pairs (1, 2) and (3, 3) have squared differences 1 and 0, giving
// sqrt(1/2) = 0.707.
double TCurveFit::RMSDiff() const {
  return FNumData > 0 ? static_cast<double>(std::sqrt(FSums.SumDiffq / FNumData)) : 0.0;
}

double TCurveFit::StdDevX() const {
  const TSpreadSums s = PairSums(false);
  return StdDevOf(s, false);
}

double TCurveFit::StdDevY() const {
  const TSpreadSums s = PairSums(false);
  return StdDevOf(s, true);
}

double TCurveFit::StdDevDiff() const {
  const TSpreadSums s = PairSums(true);
  return StdDevOf(s, true);
}

double TCurveFit::CorrCoeff() const {
  return FNumData <= 2 ? 0.0 : PairSums(false).Correlation();
}

void TCurveFit::CalcStatistics(int &NumData, double &MeanX, double &MeanY, double &StdevX,
                               double &StdevY, double &MeanDiff, double &StdevDiff,
                               double &rxy) const {
  NumData = FNumData;
  // The parameters hide the methods of the same names, so the results come straight from two sets
  // of sums, under the same small-count rules as the single getters.
  const TSpreadSums s = PairSums(false), d = PairSums(true);
  MeanX = s.MeanX;
  MeanY = s.MeanY;
  MeanDiff = d.MeanY;
  StdevX = StdDevOf(s, false);
  StdevY = StdDevOf(s, true);
  StdevDiff = StdDevOf(d, true);
  rxy = FNumData <= 2 ? 0.0 : s.Correlation();
}

double TCurveFit::PercentileX(double prob) const {
  return Percentile(Column(1), prob);
}
double TCurveFit::PercentileY(double prob) const {
  return Percentile(Column(2), prob);
}

bool TCurveFit::QuartilesX(double &q1, double &q2, double &q3) const {
  return Quartiles(Column(1), q1, q2, q3);
}

bool TCurveFit::QuartilesY(double &q1, double &q2, double &q3) const {
  return Quartiles(Column(2), q1, q2, q3);
}

double TCurveFit::SkewnessX() const {
  return SkewKurt(Column(1)).first;
}
double TCurveFit::SkewnessY() const {
  return SkewKurt(Column(2)).first;
}
double TCurveFit::KurtosisX() const {
  return SkewKurt(Column(1)).second;
}
double TCurveFit::KurtosisY() const {
  return SkewKurt(Column(2)).second;
}

double TCurveFit::MeanAngleX() const {
  return MeanAngle(Column(1));
}
double TCurveFit::MeanAngleY() const {
  return MeanAngle(Column(2));
}
// Adds one pair to the sums and returns its error bits. It does not touch FErrIndic; callers merge
// the bits, which lets AddToSums and RebuildSums share it.
uint8_t TCurveFit::Accumulate(TSums &s, double xd, double yd) {
  const long double x = xd, y = yd, diff = x - y;
  uint8_t bits = 0;
  s.sumx += x;
  s.sumy += y;
  s.sumxq += x * x;
  s.sumyq += y * y;
  s.sumDiff += diff;
  s.SumDiffq += diff * diff;
  s.sumxy += x * y;
  s.sumx2y += x * x * y;
  s.sumxy2 += x * y * y;
  s.sumx3 += x * x * x;
  s.sumy3 += y * y * y;
  // A value within kTiny of zero counts as zero, and kSubst then stands in for its reciprocal. For
  // x = 2, y = 0 the sum of 1/y grows by kSubst and that of x/y by 2 * kSubst; the returned bit
  // tells the fits about it.
  const bool xZero = std::fabs(x) <= kTiny, yZero = std::fabs(y) <= kTiny;
  if (yZero) {
    bits |= eiYZero;
    s.sum1byy += kSubst;
    s.sum1byyq += static_cast<long double>(kSubst) * kSubst;
    s.sumxbyy += x * kSubst;
    // With both values zero kSubst goes in once, not as a product of two substitutes.
    s.sum1byxy += xZero ? kSubst : kSubst / x;
  } else {
    s.sum1byy += 1 / y;
    s.sum1byyq += 1 / (y * y);
    s.sumxbyy += x / y;
    s.sum1byxy += xZero ? kSubst / y : 1 / x / y;
  }
  if (xZero) {
    bits |= eiXZero;
    s.sum1byx += kSubst;
    s.sum1byxq += static_cast<long double>(kSubst) * kSubst;
    s.sumybyx += y * kSubst;
  } else {
    s.sum1byx += 1 / x;
    s.sum1byxq += 1 / (x * x);
    s.sumybyx += y / x;
  }
  // Logarithms exist for positive values only. Other pairs add nothing to the logarithmic sums,
  // which then cover fewer pairs than FNumData, and the bit marks this.
  if (x <= 0) {
    bits |= eiXNotPositive;
  } else {
    const long double lx = std::log(x);
    s.sumlnx += lx;
    s.sumlnxq += lx * lx;
    s.sumylnx += y * lx;
    s.sumxlnx += x * lx;
    if (!yZero)
      s.sumlnxbyy += lx / y;
    else
      bits |= eiYZero;
    if (y > kTiny)
      s.sumlnxlny += lx * std::log(y);
    else
      bits |= eiYNotPositive;
  }
  if (y <= 0) {
    bits |= eiYNotPositive;
  } else {
    const long double ly = std::log(y);
    s.sumlny += ly;
    s.sumlnyq += ly * ly;
    s.sumxlny += x * ly;
    s.sumylny += y * ly;
    if (!xZero)
      s.sumlnybyx += ly / x;
    else
      bits |= eiXZero;
  }
  return bits;
}
