// The principal component regression of the PCR window: the proposed number of components, the
// progress total of its analysis, the regression of the target on the first k scores with its
// statistics and the coefficients on the scaled variables, and its text report. Worker safe.
#pragma once

#include "foundation/basetypes.h"
#include "regression/mlrreport.h"

#include <QString>

#include <vector>

class TMatrix;

// The number of leading eigenvalues above 1 (counting stops at the first one that is not).
int PCRProposedComponents(const TDoubleArray &Eigenvalues);
// The expected progress count of the analysis of m descriptors (at least 1000).
int PCRProgressTotal(int m);

// What a refit needs: the scores of all rows (Scores->Elem(component, row)), the target values,
// the loadings Loadings[i - 1][j - 1] of component i on variable j, and the eigenvalues.
struct TPCRInput {
  const TMatrix *Scores = nullptr;
  TDoubleArray Y;
  TDouble2DArray Loadings;
  TDoubleArray Eigenvalues;
};

struct TPCRResult {
  bool Valid = false;
  int k = 0, n = 0;
  TDoubleArray vecX, VecdX;  // b1..bk, then the intercept; their standard-error factors
  TDoubleArray Est;          // per row
  double TargMin = 1.7e38, TargMax = -1.7e38, SMin = 1.7e38, SMax = -1.7e38;
  double DeltMin = 1.7e38, DeltMax = -1.7e38;
  double SminQ = 0, s = 0, RXY = 0, FStatistic = 0;
  double MeanTarg = 0, StdDTarg = 0, MeanAct = 0, StdDAct = 0, MeanDiff = 0, StdDevDiff = 0;
  TDoubleArray t, p;  // per coefficient, in vecX's order
  TDoubleArray Beta;  // per variable of the analysis
};

// The regression on components 1..k (k raised to 1); invalid when the solver fails.
TPCRResult CalcPCR(const TPCRInput &In, int k);

// Names and translations of the report.
struct TPCRReportNames {
  QString DataFileName, ScalingName, TargetName;
  int TargetColumn = 0;
  std::vector<int> Columns;          // data columns of the analysis
  std::vector<QString> ColumnNames;  // their names
};
const QStringList &PCRReportKeys();
// The report lines joined by CR LF.
QString PCRReport(const TPCRInput &In, const TPCRResult &R, const TPCRReportNames &Names,
                  const TReportTexts &Tr);
