// TVector: the program's vector of reals, elements 1..NrOfElem.
#pragma once

#include "matrix/vectorcore.h"

class TIntVector;

enum TIntegMethod : int { imSimple = 0, imTrapezoidal = 1, imSimpson = 2 };

class TVector : public TVectorOf<double> {
  Q_OBJECT

 public:
  explicit TVector(QObject *owner = nullptr) : TVectorOf<double>(owner) {}

  // Rescales to length L (a negative L reverses the direction); nothing for a zero vector.
  void SetLeng(double L);

  // From the program-wide generator: RangeLow + u * (RangeHigh - RangeLow), u in [0, 1).
  void FillRandomUniform(double RangeLow, double RangeHigh);
  // g * StdDev + Mean, g standard normal.
  void FillRandomGauss(double Mean, double StdDev);

  // Sum of x[i] * y[i - ElemShift] over the overlap; 0 for fewer than two overlapping elements.
  double Correlate(const TVector *OtherVec, int ElemShift) const;

  // Subtract the mean of the whole vector and return it; these three fire no OnChange.
  double MeanCenter();
  // Zero mean and unit deviation when the deviation is above 0 (else unchanged).
  void Standardize(double &mean, double &stddev);
  // (x - Median) / |Median - Percentile(RefQuant)| when that difference is above 0.
  void QNormalize(double RefQuant, double &Median, double &QuantDiff);

  // Bin counts of elements FirstElem..LastElem as given (outside the vector reads 0).
  // False, changing nothing, for more than 500 bins or a BinWidth that is not above 0.
  bool Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin, double BinWidth,
                 TIntArray &Histo, int &Underflow, int &Overflow, int &MaxCnt) const;
  // The same delivered into an integer vector, resized to the bin count.
  bool Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin, double BinWidth,
                 TIntVector *Histo, int &Underflow, int &Overflow, int &MaxCnt) const;

  // Integral of the samples at abscissae 1..NrOfElem between two real positions.
  double Integrate(double BoundLow, double BoundHigh, TIntegMethod Method) const;
};
