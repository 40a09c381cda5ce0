// Variance inflation factors from one pass over the data: the centred cross products of the
// included columns, then for every target a Cholesky factorisation of the others' correlations
// that drops columns lying in the span of earlier ones (as a pseudo-inverse would).
#include "exploration/vifcalc.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/spreadsums.h"
#include "foundation/stringutils.h"

#include <cmath>

namespace {

constexpr double InfiniteR2 = 0.999999;
constexpr double ConstantR2 = 1e-5;
// A pivot below this (on the correlation scale) marks a column as a combination of earlier ones.
constexpr double DropPivot = 1e-12;

// The included columns over the rows where all of them hold numbers, centred; Constant tells
// columns whose used values are all equal.
struct TCentred {
  std::vector<std::vector<double>> X;
  std::vector<bool> Constant;
};

TCentred CentredColumns(const TDataTable &Data, const std::vector<int> &Cols) {
  std::vector<int> rows;
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    bool all = true;
    for (int c : Cols) all = all && Data.IsNumber(c, r);
    if (all) rows.push_back(r);
  }
  TCentred t;
  for (int c : Cols) {
    std::vector<double> x(rows.size());
    double sum = 0;
    bool constant = true;
    for (size_t i = 0; i < rows.size(); ++i) {
      x[i] = Data.Elem(c, rows[i]);
      sum += x[i];
      constant = constant && x[i] == x[0];
    }
    const double mean = rows.empty() ? 0 : sum / double(rows.size());
    for (double &v : x) v = constant ? 0 : v - mean;
    // r does not change with a power of two; the squares of tiny or huge columns would.
    ScaleNearOne(x);
    t.X.push_back(std::move(x));
    t.Constant.push_back(constant);
  }
  return t;
}

// Correlations of the centred columns (0 against a constant one, 1 on its own diagonal).
std::vector<std::vector<double>> Correlations(const TCentred &t) {
  const size_t m = t.X.size();
  std::vector<double> norm(m);
  for (size_t i = 0; i < m; ++i) {
    double s = 0;
    for (double v : t.X[i]) s += v * v;
    norm[i] = std::sqrt(s);
  }
  std::vector<std::vector<double>> R(m, std::vector<double>(m, 0.0));
  for (size_t i = 0; i < m; ++i) {
    R[i][i] = 1;
    if (t.Constant[i]) continue;
    for (size_t j = 0; j < i; ++j) {
      if (t.Constant[j]) continue;
      const double *a = t.X[i].data(), *b = t.X[j].data();
      double s = 0;
      for (size_t k = 0, n = t.X[i].size(); k < n; ++k) s += a[k] * b[k];
      R[i][j] = R[j][i] = s / (norm[i] * norm[j]);
    }
  }
  return R;
}

// R^2 of variable t on all other non-constant variables.
double RSquared(const std::vector<std::vector<double>> &R, const std::vector<bool> &Constant,
                size_t t) {
  std::vector<size_t> P;
  for (size_t j = 0; j < R.size(); ++j)
    if (j != t && !Constant[j]) P.push_back(j);
  const size_t q = P.size();
  std::vector<std::vector<double>> L(q, std::vector<double>(q, 0.0));
  std::vector<double> z(q, 0.0);
  double r2 = 0;
  for (size_t k = 0; k < q; ++k) {
    double d = 1;
    for (size_t j = 0; j < k; ++j) d -= L[k][j] * L[k][j];
    if (d < DropPivot) continue;  // row k of L stays 0: the column adds nothing
    const double root = std::sqrt(d);
    L[k][k] = root;
    for (size_t i = k + 1; i < q; ++i) {
      double s = R[P[i]][P[k]];
      for (size_t j = 0; j < k; ++j) s -= L[i][j] * L[k][j];
      L[i][k] = s / root;
    }
    double s = R[P[k]][t];
    for (size_t j = 0; j < k; ++j) s -= L[k][j] * z[j];
    z[k] = s / root;
    r2 += z[k] * z[k];
  }
  return std::min(r2, 1.0);
}

}  // namespace

TVIFResult CalcVIFs(const TDataTable &Data, const std::vector<int> &Columns,
                    const std::vector<bool> &Included, const std::atomic<bool> &Abort,
                    const std::function<void(int)> &Progress) {
  TVIFResult res;
  res.Entries.resize(Columns.size());
  std::vector<int> cols;
  std::vector<size_t> position(Columns.size(), 0);
  for (size_t i = 0; i < Columns.size(); ++i)
    if (i < Included.size() && Included[i]) position[i] = cols.size(), cols.push_back(Columns[i]);
  res.NIncluded = int(cols.size());
  const TCentred centred = CentredColumns(Data, cols);
  res.NObjects = cols.empty() ? Data.NrOfRows() : int(centred.X[0].size());
  if (res.NIncluded >= res.NObjects) {
    res.TooManyVars = true;
    return res;
  }
  const auto R = Correlations(centred);
  for (size_t i = 0; i < Columns.size(); ++i) {
    if (Progress) Progress(int(i));
    if (Abort) {
      res.Aborted = true;
      break;
    }
    TVIFEntry &e = res.Entries[i];
    if (i >= Included.size() || !Included[i]) {
      e.State = vsExcluded;
      continue;
    }
    if (cols.size() < 2) continue;
    const size_t t = position[i];
    e.R2 = centred.Constant[t] ? 0 : RSquared(R, centred.Constant, t);
    e.State = e.R2 > InfiniteR2                          ? vsInfinite
              : e.R2 < ConstantR2 && centred.Constant[t] ? vsConstant
                                                         : vsValue;
    e.VIF = 1 / (1 - e.R2);
  }
  return res;
}

QString VIFText(const TVIFEntry &Entry, const TTextTr &Tr) {
  switch (Entry.State) {
    case vsNotComputed:
      return QStringLiteral(" - ");
    case vsExcluded:
      return QStringLiteral("{---}");
    case vsConstant:
      return QLatin1Char('(') + TrText(Tr, QStringLiteral("constant")) + QLatin1Char(')');
    case vsInfinite:
      return TrText(Tr, QStringLiteral("infinite"));
    default:
      return RightString(strff(Entry.VIF, 1, 3), 11);
  }
}

QStringList VIFReport(const QString &DataFile, const std::vector<TVIFReportRow> &Rows,
                      int NIncluded, int NObjects, const TTextTr &Tr) {
  const QString equals(60, QLatin1Char('='));
  QStringList lines{equals, TrText(Tr, QStringLiteral("MSG_vif_heading")),
                    TrText(Tr, QStringLiteral("Data File")) + QStringLiteral(": ") + DataFile,
                    equals, QString()};
  if (NIncluded >= NObjects) {
    lines << TrText(Tr, QStringLiteral("MSG_VIF_toomanyvars"),
                    {QString::number(NIncluded), QString::number(NObjects)});
    return lines;
  }
  lines << TrText(Tr, QStringLiteral("MSG_variance_inflation")) << QString(40, QLatin1Char('-'));
  for (const TVIFReportRow &r : Rows)
    lines << RightString(r.Number, 4) + QStringLiteral("  ") + LeftString(r.Name, 20) +
                 QStringLiteral("  ") + r.VIFText;
  return lines;
}

QString VarListText(const std::vector<int> &Columns) {
  QString text;
  for (int c : Columns) text += RightString(QString::number(c), 4) + QLatin1Char(' ');
  return text;
}
