// Gathering the x-y-z rows and estimating them on a grid.
#include "exploration/xyzgridding.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/nnestimation.h"

#include <algorithm>

namespace {

// The values standardised about their mean in two parts (a deviation of 0 counts as 1 and leaves
// them as they are), the mean and the deviation, and the centre the grid's nodes are taken about.
void Standardize(TDoubleArray &v, double &Mean, double &Sd, TTwoPartMean &Centre) {
  const TSpreadSums s = ArraySpreadSums(v.data(), long(v.size()));
  const double sd = StdDevOrOne(s);
  Mean = s.MeanX;
  Sd = sd == 0 ? 1 : sd;
  if (sd == 0) return;
  Centre = ArrayTwoPartMean(v.data(), long(v.size()));
  for (double &x : v) x = Centre.Less(x) / sd;
}

}  // namespace

bool GatherXYZSample(const TDataTable &Table, int ColX, int ColY, int ColZ, TXYZSample &Sample) {
  Sample = TXYZSample{};
  const int cols[3] = {ColX, ColY, ColZ};
  for (int c : cols)
    if (c < 1 || c > Table.NrOfColumns()) return false;
  std::vector<int> rows;
  for (int r = 1; r <= Table.NrOfRows(); ++r)
    if (std::all_of(cols, cols + 3, [&](int c) { return Table.IsNumber(c, r); })) rows.push_back(r);
  if (rows.empty()) return false;
  for (const int r : rows) {
    Sample.X.push_back(Table.Elem(ColX, r));
    Sample.Y.push_back(Table.Elem(ColY, r));
    Sample.Z.push_back(Table.Elem(ColZ, r));
  }
  const auto extremes = [](const TDoubleArray &v, double &lo, double &hi) {
    const auto [a, b] = std::minmax_element(v.begin(), v.end());
    lo = *a;
    hi = *b;
  };
  extremes(Sample.X, Sample.XMin, Sample.XMax);
  extremes(Sample.Y, Sample.YMin, Sample.YMax);
  extremes(Sample.Z, Sample.ZMin, Sample.ZMax);
  Standardize(Sample.X, Sample.MeanX, Sample.SdX, Sample.CentreX);
  Standardize(Sample.Y, Sample.MeanY, Sample.SdY, Sample.CentreY);
  return true;
}

bool GridEstimates(const TXYZSample &Sample, const TDoubleArray &Xs, const TDoubleArray &Ys, int k,
                   int Mode, double Smoothing, TGridResult &Result,
                   const std::function<bool(int Done)> &Progress) {
  const int nx = int(Xs.size()), ny = int(Ys.size());
  Result = TGridResult{};
  Result.Estimates.assign(nx, TDoubleArray(ny, 0.0));
  Result.Distances.assign(nx, TDoubleArray(ny, 0.0));
  if (Sample.Rows() < 1 || nx < 1 || ny < 1) return true;
  TMatrix data;
  data.Mat = {Sample.X, Sample.Y};
  data.SetMatExtentsAfterExternalMatChange();
  TVector values;
  values.Resize(Sample.Rows());
  std::copy(Sample.Z.begin(), Sample.Z.end(), values.Values());
  // Node (i, j) is point i * ny + j: the grid column by column, as the progress counts it.
  TMatrix points;
  points.Resize(2, nx * ny);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      points.Mat[0][i * ny + j] = Sample.CentreX.Less(Xs[i]) / Sample.SdX;
      points.Mat[1][i * ny + j] = Sample.CentreY.Less(Ys[j]) / Sample.SdY;
    }
  TVector estimates, dists;
  if (!EstimateByNearestNbs(&data, &values, std::max(k, 1), Mode, Smoothing, &points, &estimates,
                            &dists, Progress))
    return false;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const double e = estimates.Values()[i * ny + j];
      Result.Estimates[i][j] = e;
      Result.Distances[i][j] = dists.Values()[i * ny + j];
      Result.MinEstimate = std::min(Result.MinEstimate, e);
      Result.MaxEstimate = std::max(Result.MaxEstimate, e);
    }
  return true;
}
