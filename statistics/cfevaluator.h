// TCFEvaluator: confusion matrix, metrics, ROC curve and optimal thresholds of a two-class
// classifier from true classes and continuous estimates.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>

#include <cstdint>

class TMatrix;

// The positive class is the larger of the two true values. An object is predicted positive
// when its estimate is at least the threshold, whatever its true class.
class TCFEvaluator : public QObject {
  Q_OBJECT

 public:
  explicit TCFEvaluator(QObject *owner = nullptr);

  // The common length of both arrays, -1 when they differ. A positive value sets both lengths
  // and keeps their contents; other values are ignored.
  int NData() const;
  void SetNData(int value);
  // ix from 1; reads outside give 0, writes outside are ignored.
  double TrueData(int ix) const;
  double EstimData(int ix) const;
  void SetTrueData(int ix, double value);
  void SetEstimData(int ix, double value);
  double DichoV1() const;
  double DichoV2() const;
  double Threshold() const { return FCFThresh; }

  // -1 Col outside the matrix; -2 the column is not dichotomous (the values are taken all the
  // same); 0.
  int CopyTrueFromMatrix(int Col, const TMatrix *SrcMat);
  // -1 Col outside the matrix; 0.
  int CopyEstFromMatrix(int Col, const TMatrix *SrcMat);
  // The first value and the first that differs from it, smaller first; false for fewer than two
  // values, no second value or a third distinct one (v1 = v2 = 0 then unless found).
  bool GetActualDichoValues(double &v1, double &v2) const;

  // 0; -2 true values not dichotomous; -1 lengths differ.
  int CalcConfusionMatrix(double CFThresh);
  // 0; -2 not dichotomous; -1 no confusion matrix since the last change of the estimates.
  int GetConfMatValues(int &tp, int &fp, int &tn, int &fn, double &Thresh) const;

  // Each -2 when the true values are not dichotomous and -1 without a confusion matrix, except
  // Informedness (-3, -2) and MatthewsCorr (-2, -3); 0 for a zero denominator.
  double TpRate() const;
  double Precision() const;
  double NegPredVal() const;
  double ThreatScore() const;
  double UncertCoeff() const;
  double F1Score() const;
  double TnRate() const;
  double FnRate() const;
  double FpRate() const;
  double Informedness() const;
  double MatthewsCorr() const;
  double Accuracy() const;

  // ROCCoords: rows 0 false-positive rate, 1 true-positive rate, 2 threshold, one point per
  // group of equal estimates (descending) and a closing point; ties count as one step, so the
  // area of a tied group is its half. The three thresholds maximise the metrics over every cut
  // between two distinct estimates (the middle of the gap; beyond the ends by 5 % of the range),
  // the first run of equally good neighbouring cuts giving the middle of its thresholds. 0; -1
  // not dichotomous; -3 lengths differ; -2 a class is empty. The confusion matrix left is that of
  // the cut above every estimate.
  int OptimizeThresholds(TDouble2DArray &ROCCoords, int &BestROC, double &AUC, double &ThreshMMC,
                         double &ThreshAccuracy, double &ThreshInformedness);

 private:
  void SortIfNeeded();
  void UpdateDicho() const;
  bool IsDicho() const;
  bool IsPositive(double trueValue) const { return trueValue > (FDichoV1 + FDichoV2) / 2.0; }
  template <class F>
  double Metric(double notDicho, double notSorted, F &&formula) const;

  TDoubleArray FTrueVec{0.0};
  TDoubleArray FEstVec{0.0};
  bool FIsSorted = false;
  int64_t Ftp = 0, Ffp = 0, Ftn = 0, Ffn = 0;
  double FCFThresh = 0.0;
  // The dichotomy is found when first asked after a change of the true values.
  mutable bool FDichoStale = true;
  mutable bool FIsDicho = false;
  mutable double FDichoV1 = 0.0, FDichoV2 = 0.0;
};
