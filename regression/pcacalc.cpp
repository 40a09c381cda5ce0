// The principal component analysis of the PCA window.
#include "regression/pcacalc.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "matrix/matrix.h"
#include "shell/commdata.h"
#include "shell/componentprojection.h"
#include "statistics/eigenstore.h"

#include <algorithm>
#include <cmath>

// Carries a principal component analysis from chosen table columns to the program's current
// result. CheckPCAInput decides whether the columns can be analysed, PCAWorkMatrix copies their
// values, and CalcPCARun computes into the given TPCARun. InstallPCARun then publishes the run
// through shared variables, which the summary and score functions read. Those functions therefore
// describe the last installed run, not one still being calculated.
QString PCAScalingNameKey(int Scaling) {
  switch (Scaling) {
    case pcaMeanCentering:
      return QStringLiteral("MSG_PCA_meancent");
    case pcaStandardize:
      return QStringLiteral("MSG_PCA_standard");
    default:
      return QStringLiteral("MSG_PCA_noscal");
  }
}

TInputRefusal CheckPCAInput(const TDataTable &Data, const std::vector<int> &Columns) {
  if (Columns.empty()) return {QStringLiteral("MSG_PCA_NODESCRIPTOR"), {}};
  if (TInputRefusal empty = Data.RefuseEmptyCell(Columns); !empty.Passed()) return empty;
  const uint8_t lowBits = csNotNumber | csEmpty;
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    // The first chosen column sets the state for the row: a row that is not a number in every
    // chosen column passes, while a difference in one column refuses the whole choice.
    const uint8_t first = Data.CellState(Columns.front(), r) & lowBits;
    for (int c : Columns)
      if ((Data.CellState(c, r) & lowBits) != first)
        return {QStringLiteral("MSG_PCA_NONEQUALROWS"), {}};
  }
  return {};
}

int PCAProgressTotal(int Rows, int Vars) {
  const double r = Rows, v = Vars;
  // The polynomial can turn negative, so the floor matters: 100 rows and 10 variables give -10341
  // and hence 1000.
  const double total = 12 * r * v + 12677 - 7406 * v + 394.85 * v * v - 0.0443 * r * r;
  return std::max(1000, int(std::lround(total)));
}

TDouble2DArray PCAWorkMatrix(const TDataTable &Data, const std::vector<int> &Columns) {
  TDouble2DArray m(Columns.size(), TDoubleArray(size_t(std::max(Data.NrOfRows(), 0))));
  for (size_t j = 0; j < Columns.size(); ++j)
    for (int r = 1; r <= Data.NrOfRows(); ++r) m[j][size_t(r - 1)] = Data.Elem(Columns[j], r);
  return m;
}

bool CalcPCARun(const TDouble2DArray &MatD, TPCARun &Run) {
  const int cols = int(MatD.size());
  const int rows = cols > 0 ? int(MatD.front().size()) : 0;
  return CalcPCA(MatD, 1, cols, 1, rows, Run.Scaling, false, Run.Eigen);
}

void InstallPCARun(TPCARun &&Run) {
  const int n = int(Run.Columns.size());
  // Moves the components out, so the caller's Run.Eigen must not be used afterwards.
  EigenStore() = std::move(Run.Eigen);
  if (!PCAVarCols) PCAVarCols = std::make_unique<TIntVector>();
  PCAVarCols->SetNrOfElem(n);
  for (int e = 1; e <= n; ++e) PCAVarCols->SetElem(e, Run.Columns[size_t(e - 1)]);
  PCANumVars = n;
  PCAScaling = Run.Scaling;
  PCAValid = true;
  // Raised last, when everything the number stands for is already in place.
  ++PCAVersion;
}

double PCATotalVariance() {
  double total = 0;
  // Index 0 of a component holds its eigenvalue; loadings start at index 1.
  for (int i = 1; i <= GetPCADim(); ++i) total += GetPCAResult(i, 0);
  return total;
}

std::vector<TPCASummaryRow> PCASummaryRows() {
  const double total = PCATotalVariance();
  std::vector<TPCASummaryRow> rows;
  double sum = 0;
  for (int i = 1; i <= GetPCADim(); ++i) {
    const double v = GetPCAResult(i, 0);
    sum += v;
    TPCASummaryRow row;
    row.Number = strff(i, 2, 0);
    // Eigenvalues 3 and 1 give shares of 75 and 25, cumulated to 75 and 100.
    row.Share = total == 0 ? QStringLiteral("0.00") : PercentShowing(std::fabs(v * 100 / total), 5);
    row.Cumulative = total == 0 ? QStringLiteral("0.00") : PercentShowing(sum * 100 / total, 6);
    rows.push_back(row);
  }
  return rows;
}

void CurrentPCAScores(const TDataTable &Data, TMatrix &Scores) {
  ProjectOntoLoadings(*Data.NumericData(), Scores, PCAScaling);
}
