// ProjectOntoLoadings: centres and scales once per variable, then a row-by-column product.
#include "shell/componentprojection.h"

#include "matrix/matrix.h"
#include "shell/commdata.h"
#include "statistics/eigenstore.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// An analysed variable that enters the sums: its number in the analysis (from 1), its data
// column, centre and scale.
struct TProjectedVar {
  int Var;
  const double *Column;
  double Centre, Scale;
};

// A variable whose column lies outside Data reads as zeros and adds nothing in any scaling.
std::vector<TProjectedVar> ProjectedVars(const TMatrix &Data, const std::vector<int> &Columns,
                                         int ScalingType) {
  std::vector<TProjectedVar> vars;
  for (int e = 1; e <= int(Columns.size()); ++e) {
    const int c = Columns[size_t(e - 1)];
    if (c < 1 || c > Data.NrOfColumns()) continue;
    double mean = 0, var = 1;
    if (ScalingType == psMeanCenter || ScalingType == psStandardize)
      Data.MeanVar(c, 1, c, Data.NrOfRows(), mean, var);
    const double scale = ScalingType == psStandardize ? std::sqrt(std::max(var, 0.0)) : 1.0;
    if (scale != 0) vars.push_back({e, Data.Mat[c - 1].data(), mean, scale});
  }
  return vars;
}

}  // namespace

void ProjectOntoLoadings(const TMatrix &Data, TMatrix &Result, int ScalingType) {
  std::vector<int> columns(size_t(std::max(PCANumVars, 0)), 0);
  for (int e = 1; e <= PCANumVars; ++e)
    columns[size_t(e - 1)] = PCAVarCols ? PCAVarCols->Elem(e) : 0;
  ProjectOntoLoadings(Data, Result, ScalingType, EigenStore(), columns);
}

void ProjectOntoLoadings(const TMatrix &Data, TMatrix &Result, int ScalingType,
                         const TEigenResult &Eigen, const std::vector<int> &Columns) {
  const int n = int(Columns.size()), rows = Data.NrOfRows();
  const std::vector<TProjectedVar> vars = ProjectedVars(Data, Columns, ScalingType);
  Result.Mat.assign(n, TDoubleArray(rows, 0.0));
  Result.SetMatExtentsAfterExternalMatChange();
  std::vector<double> z(rows);
  for (const TProjectedVar &v : vars) {
    for (int r = 0; r < rows; ++r) z[r] = (v.Column[r] - v.Centre) / v.Scale;
    for (int k = 1; k <= n; ++k) {
      const double loading = Eigen.Value(k, v.Var);
      double *score = Result.Mat[k - 1].data();
      for (int r = 0; r < rows; ++r) score[r] += loading * z[r];
    }
  }
  Result.Changed();
}
