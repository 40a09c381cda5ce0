// The principal component analysis of the PCA window: the input checks, the progress total, the
// run into its own result (worker-safe: it reads only what it was given), the installation of a
// finished run as the program's current component analysis, and the summary figures.
#pragma once

#include "datatable/datatable.h"
#include "foundation/basetypes.h"
#include "statistics/pca.h"

#include <QString>

#include <vector>

class TDataTable;
class TMatrix;

// Scaling codes of the analysis (PCAScaling): cross products of the raw values, covariances,
// correlations.
enum TPCAScalingCode : int { pcaNoScaling = 0, pcaMeanCentering = 1, pcaStandardize = 2 };
// The translation key of a scaling's name in captions ("MSG_PCA_noscal", ...).
QString PCAScalingNameKey(int Scaling);

// Grows by one whenever an analysis becomes the current one, so that windows showing it can
// tell that it changed. User-interface thread only.
inline int PCAVersion = 0;

// The first failed check of the chosen columns, a pass when there is none:
// "MSG_PCA_NODESCRIPTOR" for none, MSG_CHOSEN_CELL_EMPTY naming the first empty cell of them,
// "MSG_PCA_NONEQUALROWS" when a row's not-a-number and empty states differ between them.
TInputRefusal CheckPCAInput(const TDataTable &Data, const std::vector<int> &Columns);

// The expected progress count of an analysis of Rows rows and Vars variables (at least 1000).
int PCAProgressTotal(int Rows, int Vars);

// One analysis: its choice and, once calculated, its components.
struct TPCARun {
  std::vector<int> Columns;
  int Scaling = pcaStandardize;
  TEigenResult Eigen;
};

// The values of the chosen columns, all rows, one array per column in list order.
TDouble2DArray PCAWorkMatrix(const TDataTable &Data, const std::vector<int> &Columns);
// Computes Run's components from MatD; false when the computation failed or was aborted.
bool CalcPCARun(const TDouble2DArray &MatD, TPCARun &Run);
// Run becomes the current component analysis: components, PCAVarCols, PCANumVars, PCAScaling
// and PCAValid together; PCAVersion grows.
void InstallPCARun(TPCARun &&Run);

// The explained variance of the current analysis, one row per component: the number right-aligned
// in 2 characters, the share in per cent (width 5, 2 decimals) and the cumulative share (width 6,
// 2 decimals), both as PercentShowing; "0.00" for both when the eigenvalues sum to 0.
struct TPCASummaryRow {
  QString Number, Share, Cumulative;
};
std::vector<TPCASummaryRow> PCASummaryRows();
// The sum of the current eigenvalues.
double PCATotalVariance();

// Scores of every row of Data on the current components (ProjectOntoLoadings with PCAScaling).
void CurrentPCAScores(const TDataTable &Data, TMatrix &Scores);
