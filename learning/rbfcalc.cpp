// Training on table columns and the fit of a trained net.
#include "learning/rbfcalc.h"

#include "datatable/datatable.h"
#include "foundation/spreadsums.h"

#include <cmath>

// Carries data from table columns to a trained net and its fit. TableColumns copies the cells into
// arrays, FillTrainingMatrices lays them out as matrices, and TrainRbf trains on these and passes
// the same matrices to NetFit. Where the net cannot be resized or trained, TrainRbf returns a
// default fit, whose Valid is false.
TColumnValues TableColumns(const TDataTable &Data, const std::vector<int> &Columns) {
  TColumnValues values;
  const int rows = Data.NrOfRows();
  for (int c : Columns) {
    TDoubleArray column(size_t(std::max(rows, 0)));
    for (int r = 1; r <= rows; ++r) column[size_t(r - 1)] = Data.Elem(c, r);
    values.push_back(std::move(column));
  }
  return values;
}

void FillTrainingMatrices(const TColumnValues &Inputs, const TDoubleArray &Target, TMatrix &X,
                          TMatrix &Y) {
  const int rows = int(Target.size());
  X.Resize(int(Inputs.size()), rows);
  Y.Resize(1, rows);
  // The target sets the number of rows: each input must hold at least that many values, and
  // further ones are ignored.
  for (size_t c = 0; c < Inputs.size(); ++c)
    std::copy(Inputs[c].begin(), Inputs[c].begin() + rows, X.Mat[c].begin());
  std::copy(Target.begin(), Target.end(), Y.Mat[0].begin());
  X.Changed();
  Y.Changed();
}

TRbfFit NetFit(const TRbfNet &Net, const TMatrix &X, const TMatrix &Y) {
  TRbfFit fit;
  const int rows = Y.NrOfRows(), nIn = Net.NInNeur();
  // From the residuals, taken at the bias: far from the origin the estimates carry the rounding
  // of their size. The correlation is that of the actual values about their mean and those plus
  // the residuals.
  std::vector<double> in(static_cast<size_t>(nIn));
  TDoubleArray residuals;
  for (int r = 0; r < rows; ++r) {
    for (int i = 0; i < nIn; ++i) in[size_t(i)] = X.Mat[size_t(i)][size_t(r)];
    fit.Actual.push_back(Y.Mat[0][size_t(r)]);
    residuals.push_back(Net.OutputLess(in.data(), 0, fit.Actual.back()));
    fit.Estimated.push_back(fit.Actual.back() + residuals.back());
  }
  TDoubleArray actual = fit.Actual;
  CentreOnMean(actual);
  // Centred actual value plus residual is the estimate less the mean of the actual values. This
  // shift leaves the correlation unchanged and keeps large offsets out of the sums.
  if (rows >= 3)
    fit.Corr = PairSpreadSums([&](auto visit) {
                 for (int r = 0; r < rows; ++r)
                   visit(actual[size_t(r)], actual[size_t(r)] + residuals[size_t(r)]);
               }).Correlation();
  if (rows > 1) fit.StdDev = RootOfSquaresOver(std::move(residuals), rows - 1);
  fit.Valid = true;
  return fit;
}

TRbfFit TrainRbf(TRbfNet &Net, const TColumnValues &Inputs, const TDoubleArray &Target,
                 const QStringList &InNames, const QString &OutName, const TRbfSettings &S,
                 bool KeepCentres) {
  TMatrix x, y;
  FillTrainingMatrices(Inputs, Target, x, y);
  // Resizing comes before the names, radius and slope because it resets them. With KeepCentres the
  // net keeps its size and centres, so it must already have as many inputs as are given and a
  // single output.
  if (!KeepCentres && !Net.Resize(int(Inputs.size()), S.NHid, 1)) return {};
  for (int i = 0; i < InNames.size(); ++i) Net.SetInVarName(i + 1, InNames[i].trimmed());
  Net.SetOutVarName(1, OutName.trimmed());
  Net.SetRadius(S.R);
  Net.SetSlope(S.S);
  if (!Net.TrainIt(&x, &y, !KeepCentres)) return {};
  return NetFit(Net, x, y);
}
