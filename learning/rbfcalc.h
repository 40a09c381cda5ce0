// Training an RBF network on columns of a data table and the fit of a trained net on its data,
// as the RBF network window and the growing-network selection use them.
#pragma once

#include "foundation/basetypes.h"
#include "learning/rbfnet.h"

#include <vector>

class TDataTable;

struct TRbfSettings {
  int NHid = 10;
  double R = 0.1, S = 0.5;
};

// Column values of a table: Columns[i] holds every row of one column, as the table gives them.
using TColumnValues = std::vector<TDoubleArray>;
TColumnValues TableColumns(const TDataTable &Data, const std::vector<int> &Columns);

// The fit of a net on its training rows: estimates, the residuals' standard deviation (divisor
// n - 1, 0 below two rows) and the correlation of actual and estimated values (0 below three
// rows or without variation).
struct TRbfFit {
  bool Valid = false;
  TDoubleArray Actual, Estimated;
  double StdDev = 0, Corr = 0;
  double R2() const { return Corr * Corr; }
};

// Resizes Net to the inputs, names them (blanks at both ends removed), sets R and S and trains
// it (with centre search unless KeepCentres) on every row; Inputs and Target hold the values.
// An invalid fit when the training was aborted.
TRbfFit TrainRbf(TRbfNet &Net, const TColumnValues &Inputs, const TDoubleArray &Target,
                 const QStringList &InNames, const QString &OutName, const TRbfSettings &S,
                 bool KeepCentres = false);

// The fit of a trained net on X and Y.
TRbfFit NetFit(const TRbfNet &Net, const TMatrix &X, const TMatrix &Y);

// The matrices of the training: one column per input, Y the target.
void FillTrainingMatrices(const TColumnValues &Inputs, const TDoubleArray &Target, TMatrix &X,
                          TMatrix &Y);
