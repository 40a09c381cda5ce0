// TRandGen: random numbers from a tabulated distribution on an interval, drawn by rejection.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>

class TRandGen : public QObject {
  Q_OBJECT

 public:
  // 500 bins, all 1.0; borders 0.
  explicit TRandGen(QObject *owner = nullptr);

  double LowBorder() const { return FLowBorder; }
  void SetLowBorder(double value) { FLowBorder = value; }
  double HighBorder() const { return FHighBorder; }
  void SetHighBorder(double value) { FHighBorder = value; }
  int Resolution() const { return FResolution; }
  // Clamped to 10..4000; the table starts again flat (all 1.0).
  void SetResolution(int value);

  // A new number at every call, from the program-wide generator.
  double Random();
  // Start of bin ix; LowBorder below 1, HighBorder beyond Resolution.
  double Lambda(int ix) const;
  // The bin (1..Resolution) holding Lambda; 0 below the interval, Resolution + 1 above it.
  // An interval of width 0 is bin 1.
  int IndexOfLambda(double Lambda) const;
  // Table entry of bin Idx (1-based); 0 outside.
  double Probability(int Idx) const;
  // Clamped to 0..1; ignored outside 1..Resolution.
  void SetProbability(int Idx, double Value);

  // Rescales the entries to 0..1; nothing when they are all equal.
  void Normalize();
  // Divides by the largest entry; false, nothing changed, when that is 0.
  bool Standardize();

  // Fillers: entry i from the bin start x_i, not rescaled.
  void NormalDistri(double m, double s);
  void tDistri(int df);
  void Chi2Distri(int df);
  void FDistri(int df1, int df2);
  void WeibullDistri(double beta, double eta);
  void UniformDistri();

 private:
  double BinStart(int i) const;
  template <class F>
  void Fill(F density);
  void Allocate(int n, const QString &failure);

  double FLowBorder = 0;
  double FHighBorder = 0;
  int FResolution = 0;
  TDoubleArray FDistVec;
};
