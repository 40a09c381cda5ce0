// Matching model variables to data columns, estimating every row and storing the results.
#include "learning/modelapply.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "regression/mlbfile.h"
#include "statistics/mblearner.h"
#include "statistics/plsmodel.h"
#include "statistics/rndforest.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Only the letters a to z change, as in the stored models' own comparison.
QString UpperAZ(const QString &Name) {
  QString s = Name;
  for (QChar &c : s)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return s;
}

QString MatchForm(const QString &Name, TNameMatch Rule) {
  return Rule == nmUpperAZ ? UpperAZ(Name) : Name.toLower();
}

}  // namespace

std::vector<int> MatchModelColumns(const TDataTable &Data, const QStringList &Names,
                                   TNameMatch Rule, QStringList &Missing) {
  Missing.clear();
  std::vector<QString> columns;
  columns.reserve(size_t(Data.NrOfColumns()));
  for (int c = 1; c <= Data.NrOfColumns(); ++c)
    columns.push_back(MatchForm(Data.ColName(c).trimmed(), Rule));
  std::vector<int> found;
  found.reserve(size_t(Names.size()));
  for (const QString &name : Names) {
    const QString wanted = MatchForm(name, Rule);
    int col = 0;
    for (size_t c = 0; c < columns.size(); ++c)
      if (columns[c] == wanted) col = int(c) + 1;
    if (col == 0) Missing << name;
    found.push_back(col);
  }
  return found;
}

QString UnmatchedText(const QString &Message, const QStringList &Missing) {
  QStringList names;
  for (const QString &name : Missing) names << QLatin1Char(' ') + name;
  return Message + QLatin1Char(':') + names.join(QLatin1Char(','));
}

int TModelEstimates::RowsNotEstimated() const {
  return int(std::count(Estimated.begin(), Estimated.end(), false));
}

TModelEstimates EstimateRows(const TDataTable &Data, const std::vector<int> &Columns,
                             const QStringList &ResultNames, const TRowEstimator &Estimate) {
  TModelEstimates e;
  e.Names = ResultNames;
  const int rows = Data.NrOfRows();
  const size_t results = size_t(ResultNames.size());
  e.Values.assign(results, std::vector<double>(size_t(rows), 0.0));
  e.Estimated.assign(size_t(rows), false);
  std::vector<double> inputs(Columns.size()), out(results);
  for (int r = 1; r <= rows; ++r) {
    for (size_t i = 0; i < Columns.size(); ++i) inputs[i] = Data.Elem(Columns[i], r);
    if (!Estimate(inputs, out.data())) continue;
    e.Estimated[size_t(r - 1)] = true;
    for (size_t j = 0; j < results; ++j) e.Values[j][size_t(r - 1)] = out[j];
  }
  return e;
}

TRowEstimator LinearEstimator(const MLRMod &Model, bool Dichotomous) {
  const int n = std::max(Model.NrVars, 0);
  std::vector<double> coeff(static_cast<size_t>(n)), mean(coeff), sdev(coeff);
  for (int i = 0; i < n; ++i) {
    double v = 1;
    GetMLRVarMeanVar(Model, i + 1, mean[size_t(i)], v);
    sdev[size_t(i)] = std::sqrt(v);
    coeff[size_t(i)] = GetMLRCoeff(Model, i + 1);
  }
  const bool standardized = Model.StdCoeffs != 0;
  const double constant = GetMLRConstant(Model);
  const bool classes = Dichotomous && Model.IsLDA;
  const double thresh = Model.OptThresh, low = Model.DichoV1, high = Model.DichoV2;
  return [=](const std::vector<double> &x, double *out) {
    double y = constant;
    if (standardized)
      for (size_t i = 0; i < coeff.size(); ++i) y += (x[i] - mean[i]) * coeff[i] / sdev[i];
    else
      for (size_t i = 0; i < coeff.size(); ++i) y += coeff[i] * x[i];
    out[0] = classes ? (y > thresh ? high : low) : y;
    return true;
  };
}

QStringList LinearModelNames(const MLRMod &Model) {
  QStringList names;
  for (int i = 1; i <= Model.NrVars; ++i) names << GetMLRVarName(Model, i);
  return names;
}

TRowEstimator PLSEstimator(const TPLSModel &Model, bool Binary) {
  const TDouble2DArray coeff = Model.RegCoeff()->Mat;
  const int last = Model.RegCoeff()->NrOfRows();
  std::vector<double> thresh;
  if (Binary && Model.IsDiscriminantModel())
    for (int j = 1; j <= int(coeff.size()); ++j)
      thresh.push_back(Model.ClassifThreshold()->Elem(j));
  return [=](const std::vector<double> &x, double *out) {
    for (size_t j = 0; j < coeff.size(); ++j) {
      const TDoubleArray &b = coeff[j];
      double y = b[size_t(last - 1)];
      for (size_t k = 0; k < x.size() && int(k) < last; ++k) y += b[k] * x[k];
      out[j] = thresh.empty() ? y : (y > thresh[j] ? 1.0 : 0.0);
    }
    return true;
  };
}

QStringList PLSPredictorNames(const TPLSModel &Model) {
  QStringList names;
  for (int i = 1; i <= Model.XMat()->NrOfColumns(); ++i) names << Model.GetPredName(i);
  return names;
}

QStringList PLSResponseNames(const TPLSModel &Model) {
  QStringList names;
  for (int i = 1; i <= Model.YMat()->NrOfColumns(); ++i) names << Model.GetRespoName(i);
  return names;
}

TRowEstimator ForestEstimator(const TRndForest &Forest, bool Binary) {
  const double thresh = Forest.ClThresh();
  const bool classes = Binary && Forest.IsClassifier();
  return [&Forest, thresh, classes](const std::vector<double> &x, double *out) {
    const double y = Forest.Apply(x);
    out[0] = classes ? (y > thresh ? 1.0 : 0.0) : y;
    return true;
  };
}

QStringList ForestInputNames(const TRndForest &Forest) {
  QStringList names;
  for (int i = 1; i <= Forest.TrnDataX()->NrOfColumns(); ++i)
    names << Forest.TrnDataX()->ColName(i);
  return names;
}

std::vector<int> MBLColumnsOfType(const TMemBasedLearner &Learner, int VarType) {
  std::vector<int> cols;
  for (int c = 1; c <= Learner.ModelData->NrOfColumns(); ++c)
    if (Learner.VarType(c) == VarType) cols.push_back(c);
  return cols;
}

QStringList MBLColumnNames(const TMemBasedLearner &Learner, const std::vector<int> &Columns) {
  QStringList names;
  for (int c : Columns) names << Learner.ModelData->ColName(c);
  return names;
}

TRowEstimator MBLEstimator(const TMemBasedLearner &Learner) {
  const std::vector<int> in = MBLColumnsOfType(Learner, mblVarIndep);
  const std::vector<int> out = MBLColumnsOfType(Learner, mblVarTarget);
  const int k = Learner.NumNearestNb();
  // The scaled memory and its search tree, made once for all rows.
  std::shared_ptr<const TMBLQuery> query = Learner.PrepareQuery(k);
  auto sensor = std::make_shared<TDoubleArray>(size_t(Learner.ModelData->NrOfColumns()));
  auto nb = std::make_shared<TMBLNeighbors>();
  return [&Learner, in, out, k, query, sensor, nb](const std::vector<double> &x, double *results) {
    if (!query) return false;
    std::fill(sensor->begin(), sensor->end(), 0.0);
    for (size_t i = 0; i < in.size(); ++i) (*sensor)[size_t(in[i] - 1)] = x[i];
    Learner.QueryNeighbors(*query, *sensor, 0, *nb);
    if (Learner.EstimateFromNeighbors(*query, *nb, k, *sensor) != 0) return false;
    for (size_t j = 0; j < out.size(); ++j) results[j] = (*sensor)[size_t(out[j] - 1)];
    return true;
  };
}

QString ResultColumnName(const QString &Name) {
  return QStringLiteral("[*] ") + Name;
}

int WriteEstimates(TDataTable &Table, int First, const TModelEstimates &Estimates) {
  const int count = std::min<int>(int(Estimates.Values.size()), Table.NrOfColumns() - First + 1);
  const int rows = std::min(Estimates.Rows(), Table.NrOfRows());
  for (int j = 0; j < count; ++j) {
    const int col = First + j;
    Table.SetColName(col, ResultColumnName(Estimates.Names[j]));
    // A nominal or ordinal column would read the estimates rounded.
    if (Table.IsCategorial(col)) Table.SetMScaleType(col, stInterval);
    const std::vector<double> &values = Estimates.Values[size_t(j)];
    for (int r = 1; r <= rows; ++r) {
      const bool has = Estimates.Estimated[size_t(r - 1)];
      Table.SetElem(col, r, has ? values[size_t(r - 1)] : 0.0);
      Table.SetCellState(col, r, has ? 0 : csEmpty);
    }
  }
  return std::max(count, 0);
}

int AppendEstimates(TDataTable &Table, const TModelEstimates &Estimates) {
  const int first = Table.NrOfColumns() + 1;
  Table.SetNrOfColumns(Table.NrOfColumns() + int(Estimates.Values.size()));
  WriteEstimates(Table, first, Estimates);
  return first;
}

void WriteEstimatesToSlot(TDataTable &Slot, const TDataTable &Data,
                          const TModelEstimates &Estimates) {
  Slot.Resize(int(Estimates.Values.size()), Data.NrOfRows());
  Slot.Clear();
  for (int r = 1; r <= Data.NrOfRows(); ++r) Slot.SetRowName(r, Data.RowName(r));
  WriteEstimates(Slot, 1, Estimates);
}

std::vector<int> ColumnsInRange(const std::vector<int> &Used, int First, int Count) {
  std::vector<int> inside;
  for (int c : Used)
    if (c >= First && c < First + Count) inside.push_back(c);
  std::sort(inside.begin(), inside.end());
  inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
  return inside;
}

TColumnStats NumericColumnStats(const TDataTable &Table, int Col) {
  TColumnStats s;
  int n = 0;
  double sum = 0;
  for (int r = 1; r <= Table.NrOfRows(); ++r) {
    if (!Table.IsNumber(Col, r)) continue;
    const double x = Table.Elem(Col, r);
    s.Min = n == 0 ? x : std::min(s.Min, x);
    s.Max = n == 0 ? x : std::max(s.Max, x);
    sum += x;
    ++n;
  }
  if (n == 0) return s;
  s.Mean = sum / n;
  double squares = 0;
  for (int r = 1; r <= Table.NrOfRows(); ++r)
    if (Table.IsNumber(Col, r))
      squares += (Table.Elem(Col, r) - s.Mean) * (Table.Elem(Col, r) - s.Mean);
  s.StdDev = n > 1 ? std::sqrt(squares / (n - 1)) : 0;
  return s;
}
