// What leaves the PCA window as text and numbers: the fixed-width report of eigenvalues,
// loadings, communalities and scores, and the column names of the score copy.
#pragma once

#include "foundation/basetypes.h"

#include <QChar>
#include <QString>

#include <vector>

class TMatrix;
struct TEigenResult;

// The report's inputs: the analysis, the names of its variables and of the data rows, the scores
// (one column per component, one row per data row) and the four translated section titles.
struct TPCAReportInput {
  const TEigenResult *Eigen = nullptr;
  std::vector<QString> VarNames, RowNames;
  const TMatrix *Scores = nullptr;
  QString Titles[4];
};

// The communality of variable Var over the components 1 .. Comp: the sum of its squared loadings
// times the eigenvalues.
double PCACommunality(const TEigenResult &Eigen, int Var, int Comp);

// Lines ending in CR LF. With a blank as SepChar the names are right-justified in 12 characters
// and followed by ": "; with any other SepChar the names stand plain and the numbers take
// DecimalSep in place of ".".
QString CreatePCAProtocString(const TPCAReportInput &In, QChar SepChar, QChar DecimalSep);

// "PC-<c> (<share of eigenvalue c in per cent, 2 decimals>%)" for c = 1 .. Values.size().
std::vector<QString> PCAScoreColumnNames(const TDoubleArray &Values);
