// TVector members that the integer vector lacks or does differently.
#include "matrix/vector.h"

#include "foundation/random.h"
#include "foundation/randomdraws.h"
#include "matrix/histogrambins.h"
#include "matrix/intvector.h"

#include <algorithm>
#include <cmath>

// Works on the cells behind Values() by 0-based index, while element numbers in the parameters
// count from 1. The members that rescale or normalize take their length, deviation or percentiles
// from the untouched cells first and write afterwards. They leave the cells alone unless the
// divisor is above 0, a test written as !(x > 0) so that NaN stops them too. The random fills drop
// the empty mark before Changed(), so a listener sees the finished state.
void TVector::SetLeng(double L) {
  const double cur = Leng();
  if (!(cur > 0)) return;
  const double f = L / cur;
  double *x = Values();
  for (int i = 0; i < NrOfElem(); ++i) x[i] *= f;
  Changed();
}

void TVector::FillRandomUniform(double RangeLow, double RangeHigh) {
  double *x = Values();
  const double span = RangeHigh - RangeLow;
  for (int i = 0; i < NrOfElem(); ++i) x[i] = RangeLow + Random() * span;
  SetIsEmpty(false);
  Changed();
}

void TVector::FillRandomGauss(double Mean, double StdDev) {
  double *x = Values();
  for (int i = 0; i < NrOfElem(); ++i) x[i] = RandomGauss() * StdDev + Mean;
  SetIsEmpty(false);
  Changed();
}

double TVector::Correlate(const TVector *OtherVec, int ElemShift) const {
  if (!OtherVec) return 0;
  // With 5 elements on both sides and ElemShift 2, lo is 3 and hi is 5, pairing x[3] with y[1] up
  // to x[5] with y[3]. The bounds are 64-bit because an extreme shift would overflow an int.
  const int64_t lo = std::max<int64_t>(1, 1 + int64_t(ElemShift));
  const int64_t hi = std::min<int64_t>(NrOfElem(), OtherVec->NrOfElem() + int64_t(ElemShift));
  if (lo >= hi) return 0;
  const double *x = Values(), *y = OtherVec->Values();
  double s = 0;
  for (int64_t i = lo; i <= hi; ++i) s += x[i - 1] * y[i - ElemShift - 1];
  return s;
}

double TVector::MeanCenter() {
  double mean, var;
  MeanVar(0, 0, mean, var);
  double *x = Values();
  for (int i = 0; i < NrOfElem(); ++i) x[i] -= mean;
  return mean;
}

void TVector::Standardize(double &mean, double &stddev) {
  double var;
  MeanVar(0, 0, mean, var);
  stddev = std::sqrt(var);
  if (!(stddev > 0)) return;
  double *x = Values();
  for (int i = 0; i < NrOfElem(); ++i) x[i] = (x[i] - mean) / stddev;
}

void TVector::QNormalize(double RefQuant, double &Median, double &QuantDiff) {
  const double p = Percentile(RefQuant, 0, 0);
  // Both percentiles must be read before the loop rewrites the cells. With a median of 10 and a
  // reference percentile of 4, the value 16 becomes 1.
  Median = Percentile(50, 0, 0);
  QuantDiff = std::fabs(Median - p);
  if (!(QuantDiff > 0)) return;
  double *x = Values();
  for (int i = 0; i < NrOfElem(); ++i) x[i] = (x[i] - Median) / QuantDiff;
}

bool TVector::Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin,
                        double BinWidth, TIntArray &Histo, int &Underflow, int &Overflow,
                        int &MaxCnt) const {
  THistogramBins bins{FirstBin, LastBin, BinWidth, Histo, Underflow, Overflow, MaxCnt};
  if (!bins.Start()) return false;
  VisitAsGiven(FirstElem, LastElem, [&](double v, int64_t times) { bins.Count(v, times); });
  return true;
}

bool TVector::Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin,
                        double BinWidth, TIntVector *Histo, int &Underflow, int &Overflow,
                        int &MaxCnt) const {
  TIntArray counts;
  const bool ok = Histogram(FirstElem, LastElem, FirstBin, LastBin, BinWidth, counts, Underflow,
                            Overflow, MaxCnt);
  DeliverHistogram(counts, Histo);
  return ok;
}
