// TMatrix normalisation of columns or rows: standardisation, mean centring and quantile
// normalisation, written to the cells directly with one OnChange at the end.
#include "matrix/matrix.h"

#include "foundation/openarrays_rescale.h"
#include "foundation/openarrays_stats.h"
#include "foundation/spreadsums.h"
#include "matrix/matrixblock.h"

#include <cmath>

namespace {
// The cells of column (byColumns) or row i, 0-based.
TDoubleArray LineOf(const TMatrix &m, bool byColumns, int i) {
  if (byColumns) return m.Mat[i];
  TDoubleArray row(m.NrOfColumns());
  for (int c = 0; c < m.NrOfColumns(); ++c) row[c] = m.Mat[c][i];
  return row;
}

// Every cell x of the line becomes (x - offset) / divisor.
void ScaleLine(TMatrix &m, bool byColumns, int i, double offset, double divisor) {
  const int n = byColumns ? m.NrOfRows() : m.NrOfColumns();
  for (int k = 0; k < n; ++k) {
    double &x = byColumns ? m.Mat[i][k] : m.Mat[k][i];
    x = (x - offset) / divisor;
  }
}

int LineCount(const TMatrix &m, bool byColumns) {
  return m.Mat.empty() ? 0 : byColumns ? m.NrOfColumns() : m.NrOfRows();
}

// Mean and deviation of every line; the variance of fewer than three cells counts as 1, so such a
// line is only centred.
void Standardize(TMatrix &m, bool byColumns, TVector *Means, TVector *StdDevs) {
  const int n = LineCount(m, byColumns);
  TDoubleArray means(n), devs(n);
  for (int i = 0; i < n; ++i) {
    const TDoubleArray line = LineOf(m, byColumns, i);
    // The deviation itself: the variance of tiny or huge data is no normal double.
    const TSpreadSums s = ArraySpreadSums(line.data(), long(line.size()));
    means[i] = s.MeanX;
    devs[i] = line.empty() ? 0 : StdDevOrOne(s);
    if (devs[i] > 0) ScaleLine(m, byColumns, i, means[i], devs[i]);
  }
  StoreValues(Means, means);
  StoreValues(StdDevs, devs);
  m.Changed();
}

// The median is the middle cell (the upper middle of an even count): the 50th percentile by the
// rank rule would be the largest of three cells.
void QNormalize(TMatrix &m, bool byColumns, double RefQuant, TVector *Medians,
                TVector *QuantDiffs) {
  const int n = LineCount(m, byColumns);
  TDoubleArray medians(n), diffs(n);
  for (int i = 0; i < n; ++i) {
    const TDoubleArray line = LineOf(m, byColumns, i);
    medians[i] = MedianOf1DArray(line);
    diffs[i] = std::fabs(medians[i] - PercentileVector(RefQuant, line));
    if (diffs[i] > 0) ScaleLine(m, byColumns, i, medians[i], diffs[i]);
  }
  StoreValues(Medians, medians);
  StoreValues(QuantDiffs, diffs);
  m.Changed();
}

void MeanCenter(TMatrix &m, bool byColumns, TVector *Means) {
  TDoubleArray means(LineCount(m, byColumns));
  if (byColumns)
    MeanCenterColumnsOfMatrix(m.Mat, means);
  else
    MeanCenterRowsOfMatrix(m.Mat, means);
  StoreValues(Means, means);
  m.Changed();
}
}  // namespace

void TMatrix::StandardizeColumns(TVector *Means, TVector *StdDevs) {
  Standardize(*this, true, Means, StdDevs);
}

void TMatrix::StandardizeRows(TVector *Means, TVector *StdDevs) {
  Standardize(*this, false, Means, StdDevs);
}

void TMatrix::MeanCenterColumns(TVector *Means) {
  MeanCenter(*this, true, Means);
}

void TMatrix::MeanCenterRows(TVector *Means) {
  MeanCenter(*this, false, Means);
}

void TMatrix::QNormalizeColumns(double RefQuant, TVector *Medians, TVector *QuantDiffs) {
  QNormalize(*this, true, RefQuant, Medians, QuantDiffs);
}

void TMatrix::QNormalizeRows(double RefQuant, TVector *Medians, TVector *QuantDiffs) {
  QNormalize(*this, false, RefQuant, Medians, QuantDiffs);
}
