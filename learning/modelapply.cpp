// Matching model variables to data columns, estimating every row and storing the results.
#include "learning/modelapply.h"

#include "datatable/datatable.h"
#include "foundation/largeblocks.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "matrix/workpool.h"
#include "regression/mlbfile.h"
#include "statistics/mblearner.h"
#include "statistics/plsmodel.h"
#include "statistics/rndforest.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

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
  QString head = Message.trimmed();
  while (head.endsWith(QLatin1Char('.'))) head.chop(1);
  return head + QLatin1Char(':') + names.join(QLatin1Char(','));
}

int TModelEstimates::RowsNotEstimated() const {
  return int(std::count(Estimated.begin(), Estimated.end(), 0));
}

namespace {

// Rows per call of an estimator: a block of inputs and results stays in the caches while the
// estimator passes over it column after column.
constexpr int kBlockRows = 8192;

bool ReadAsStored(const TDataTable &Data, int Col) {
  return Col >= 1 && Col <= Data.NrOfColumns() && !Data.IsCategorial(Col);
}

// Rows First .. First + Count - 1 (from 0) of a column not read as stored, as Elem reads them:
// rounded categories, zeros outside the table.
void CopyBlock(const TDataTable &Data, int Col, int First, int Count, double *Copy) {
  if (Col < 1 || Col > Data.NrOfColumns())
    std::fill_n(Copy, Count, 0.0);
  else
    for (int r = 0; r < Count; ++r) Copy[r] = Data.Elem(Col, First + r + 1);
}

// Y[r] += B[0] X[0][r] + ... + B[7] X[7][r], each row adding the terms one after another. Built
// for the wider vector units too, picked when the program starts; the rounding is the same
// (no fused multiply-adds), and the clone stays inside this file.
[[gnu::target_clones("avx2", "default")]] void AddEightTerms(const double *const *X,
                                                             const double *B, int Count,
                                                             double *Y) {
  const double *v0 = X[0], *v1 = X[1], *v2 = X[2], *v3 = X[3];
  const double *v4 = X[4], *v5 = X[5], *v6 = X[6], *v7 = X[7];
  const double b0 = B[0], b1 = B[1], b2 = B[2], b3 = B[3], b4 = B[4], b5 = B[5], b6 = B[6],
               b7 = B[7];
  for (int r = 0; r < Count; ++r)
    Y[r] = Y[r] + b0 * v0[r] + b1 * v1[r] + b2 * v2[r] + b3 * v3[r] + b4 * v4[r] + b5 * v5[r] +
           b6 * v6[r] + b7 * v7[r];
}

}  // namespace

TModelEstimates EstimateRows(const TDataTable &Data, const std::vector<int> &Columns,
                             const QStringList &ResultNames, const TBlockEstimator &Estimate,
                             int Threads) {
  TModelEstimates e;
  e.Names = ResultNames;
  const int rows = Data.NrOfRows();
  const size_t results = size_t(ResultNames.size()), inputs = Columns.size();
  e.Values.resize(results);
  for (TDoubleArray &v : e.Values) {
    ReserveLarge(v, size_t(rows));
    v.resize(size_t(rows));
  }
  e.Estimated.assign(size_t(rows), 1);
  // Each part estimates a run of whole blocks straight into the result columns; the rows it
  // refuses are flagged after all parts, since neighbouring flags share their words.
  const int blocks = (rows + kBlockRows - 1) / kBlockRows,
            parts = std::clamp(Threads, 1, std::max(blocks, 1));
  std::vector<std::vector<int>> refused(static_cast<size_t>(parts));
  // The columns read as stored are read in place; each other one has a slot for a copy of its
  // block (-1: none).
  std::vector<int> slot(inputs, -1);
  int copied = 0;
  for (size_t i = 0; i < inputs; ++i)
    if (!ReadAsStored(Data, Columns[i])) slot[i] = copied++;
  // The columns with empty cells, found before the values in one pass over their states: long
  // runs stream at the memory's speed, where short runs beside the values each start cold.
  const std::vector<int> sparse = Data.ColumnsWithCellState(Columns, csEmpty);
  const auto part = [&](int p) {
    std::vector<double> copies(size_t(copied) * kBlockRows);
    std::vector<const double *> in(inputs);
    std::vector<double *> out(results);
    std::vector<char> estimated(kBlockRows);
    for (int b = int(int64_t(blocks) * p / parts); b < int(int64_t(blocks) * (p + 1) / parts);
         ++b) {
      const int first = b * kBlockRows, count = std::min(kBlockRows, rows - first);
      for (size_t i = 0; i < inputs; ++i) {
        if (slot[i] < 0) {
          in[i] = Data.NumericData()->Mat[size_t(Columns[i] - 1)].data() + first;
          continue;
        }
        double *copy = copies.data() + size_t(slot[i]) * kBlockRows;
        CopyBlock(Data, Columns[i], first, count, copy);
        in[i] = copy;
      }
      for (size_t j = 0; j < results; ++j) out[j] = e.Values[j].data() + first;
      std::fill_n(estimated.begin(), count, 1);
      Estimate(in.data(), count, out.data(), estimated.data());
      // A row with an empty input has no number to estimate from.
      for (int c : sparse)
        if (Data.IfAnyCellHasCellState(c, first + 1, c, first + count, csEmpty))
          for (int r = 0; r < count; ++r)
            if (Data.IsEmpty(c, first + r + 1)) estimated[size_t(r)] = 0;
      // Most blocks have an estimate in every row.
      if (std::memchr(estimated.data(), 0, size_t(count)))
        for (int r = 0; r < count; ++r)
          if (!estimated[size_t(r)]) {
            refused[size_t(p)].push_back(first + r);
            for (size_t j = 0; j < results; ++j) out[j][r] = 0.0;
          }
    }
  };
  // On threads a part fails only when its buffers cannot be had.
  if (parts == 1)
    part(0);
  else if (!RunQuietJobs(parts, parts, part))
    throw std::bad_alloc();
  for (const std::vector<int> &list : refused)
    for (int r : list) e.Estimated[size_t(r)] = 0;
  return e;
}

TBlockEstimator LinearEstimator(const MLRMod &Model, bool Dichotomous) {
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
  // Every row adds its terms in the model's order, as one row at a time would.
  return [=](const double *const *x, int count, double *const *out, char *) {
    double *y = out[0];
    std::fill_n(y, count, constant);
    size_t i = 0;
    if (!standardized)
      for (; i + 8 <= coeff.size(); i += 8) AddEightTerms(x + i, coeff.data() + i, count, y);
    for (; i < coeff.size(); ++i) {
      const double *v = x[i], b = coeff[i], m = mean[i], s = sdev[i];
      if (standardized)
        for (int r = 0; r < count; ++r) y[r] += (v[r] - m) * b / s;
      else
        for (int r = 0; r < count; ++r) y[r] += b * v[r];
    }
    if (classes)
      for (int r = 0; r < count; ++r) y[r] = y[r] > thresh ? high : low;
  };
}

QStringList LinearModelNames(const MLRMod &Model) {
  QStringList names;
  for (int i = 1; i <= Model.NrVars; ++i) names << GetMLRVarName(Model, i);
  return names;
}

TBlockEstimator PLSEstimator(const TPLSModel &Model, bool Binary) {
  const TDouble2DArray coeff = Model.RegCoeff()->Mat;
  const int last = Model.RegCoeff()->NrOfRows();
  std::vector<double> thresh;
  if (Binary && Model.IsDiscriminantModel())
    for (int j = 1; j <= int(coeff.size()); ++j)
      thresh.push_back(Model.ClassifThreshold()->Elem(j));
  const size_t inputs = size_t(Model.XMat()->NrOfColumns());
  return [=](const double *const *x, int count, double *const *out, char *) {
    for (size_t j = 0; j < coeff.size(); ++j) {
      const TDoubleArray &b = coeff[j];
      double *y = out[j];
      std::fill_n(y, count, b[size_t(last - 1)]);
      for (size_t k = 0; k < inputs && int(k) < last; ++k) {
        const double bk = b[k], *v = x[k];
        for (int r = 0; r < count; ++r) y[r] += bk * v[r];
      }
      if (!thresh.empty())
        for (int r = 0; r < count; ++r) y[r] = y[r] > thresh[j] ? 1.0 : 0.0;
    }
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

TBlockEstimator ForestEstimator(const TRndForest &Forest, bool Binary) {
  const double thresh = Forest.ClThresh();
  const bool classes = Binary && Forest.IsClassifier();
  const TDecisionForest &f = Forest.Forest();
  // As TRndForest::Apply: zeros unless the forest takes the model's inputs.
  const bool usable = f.NTrees > 0 && f.NVars == Forest.TrnDataX()->NrOfColumns();
  auto evaluator = std::make_shared<const TForestEvaluator>(f);
  auto outputs = std::make_shared<std::vector<double>>();
  return [evaluator, outputs, usable, thresh, classes](const double *const *x, int count,
                                                       double *const *out, char *) {
    double *y = out[0];
    if (!usable) {
      std::fill_n(y, count, 0.0);
      return;
    }
    const size_t nc = size_t(evaluator->NClasses());
    outputs->resize(size_t(count) * nc);
    evaluator->Evaluate(x, count, outputs->data());
    for (int r = 0; r < count; ++r) {
      const double v = (*outputs)[size_t(r) * nc + nc - 1];
      y[r] = classes ? (v > thresh ? 1.0 : 0.0) : v;
    }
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

TBlockEstimator MBLEstimator(const TMemBasedLearner &Learner) {
  const std::vector<int> in = MBLColumnsOfType(Learner, mblVarIndep);
  const std::vector<int> out = MBLColumnsOfType(Learner, mblVarTarget);
  const int k = Learner.NumNearestNb();
  // The scaled memory and its search tree, made once for all rows.
  std::shared_ptr<const TMBLQuery> query = Learner.PrepareQuery(k);
  auto sensor = std::make_shared<TDoubleArray>(size_t(Learner.ModelData->NrOfColumns()));
  auto nb = std::make_shared<TMBLNeighbors>();
  return [&Learner, in, out, k, query, sensor, nb](const double *const *x, int count,
                                                   double *const *results, char *estimated) {
    for (int r = 0; r < count; ++r) {
      estimated[r] = 0;
      if (!query) continue;
      std::fill(sensor->begin(), sensor->end(), 0.0);
      for (size_t i = 0; i < in.size(); ++i) (*sensor)[size_t(in[i] - 1)] = x[i][r];
      Learner.QueryNeighbors(*query, *sensor, 0, *nb);
      if (Learner.EstimateFromNeighbors(*query, *nb, k, *sensor) != 0) continue;
      for (size_t j = 0; j < out.size(); ++j) results[j][r] = (*sensor)[size_t(out[j] - 1)];
      estimated[r] = 1;
    }
  };
}

QString ResultColumnName(const QString &Name) {
  return QStringLiteral("[*] ") + Name;
}

QString UniqueColumnName(const TDataTable &Table, int Col, const QString &Name) {
  const auto taken = [&](const QString &Candidate) {
    for (int c = 1; c <= Table.NrOfColumns(); ++c)
      if (c != Col && Table.ColName(c) == Candidate) return true;
    return false;
  };
  QString name = Name;
  for (int k = 2; taken(name); ++k) name = Name + QStringLiteral(" (%1)").arg(k);
  return name;
}

int WriteEstimates(TDataTable &Table, int First, TModelEstimates &&Estimates) {
  const int count = std::min<int>(int(Estimates.Values.size()), Table.NrOfColumns() - First + 1);
  const int rows = std::min(Estimates.Rows(), Table.NrOfRows());
  if (count <= 0) return 0;
  TTableUpdate update(Table);
  for (int j = 0; j < count; ++j) {
    const int col = First + j;
    Table.SetColName(col, UniqueColumnName(Table, col, ResultColumnName(Estimates.Names[j])));
    // A nominal or ordinal column would read the estimates rounded.
    if (Table.IsCategorial(col)) Table.SetMScaleType(col, stInterval);
    if (rows == 0) continue;
    TDoubleArray &values = Estimates.Values[size_t(j)];
    TDoubleArray &cells = Table.NumericData()->Mat[size_t(col - 1)];
    // Estimates of every row of the table become the column itself instead of being copied.
    if (values.size() == cells.size() && int(cells.size()) == rows) {
      cells.swap(values);
      Table.ChangedData();
    } else {
      Table.CopyDataFromArray(values, 0, rows - 1, col, 1, true);
    }
    Table.SetCellStates(col, 1, col, rows, 0, loAND);
    const char *estimated = Estimates.Estimated.data();
    for (int r = 0; r < rows;) {
      const void *gap = std::memchr(estimated + r, 0, size_t(rows - r));
      if (!gap) break;
      const int from = int(static_cast<const char *>(gap) - estimated);
      for (r = from; r < rows && !estimated[r];) ++r;
      std::fill(cells.begin() + from, cells.begin() + r, 0.0);
      Table.SetCellStates(col, from + 1, col, r, csEmpty, loOR);
    }
  }
  return count;
}

int AppendEstimates(TDataTable &Table, TModelEstimates &&Estimates) {
  const int first = Table.NrOfColumns() + 1;
  Table.SetNrOfColumns(Table.NrOfColumns() + int(Estimates.Values.size()));
  WriteEstimates(Table, first, std::move(Estimates));
  return first;
}

void WriteEstimatesToSlot(TDataTable &Slot, const TDataTable &Data, TModelEstimates &&Estimates) {
  Slot.Resize(int(Estimates.Values.size()), Data.NrOfRows());
  Slot.Clear();
  for (int r = 1; r <= Data.NrOfRows(); ++r) Slot.SetRowName(r, Data.RowName(r));
  WriteEstimates(Slot, 1, std::move(Estimates));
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
