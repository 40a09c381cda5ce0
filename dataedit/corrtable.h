// The correlation table: one pairwise measure between all columns of the data matrix (Pearson,
// Spearman, r squared, covariance, scatter, squared differences) as the lower triangle of a
// square table, the indications of its values and its report.
#pragma once

#include "foundation/basetypes.h"
#include "shell/commdata.h"

#include <QString>
#include <QStringList>

class TDataTable;
class TMatrix;

// Out becomes the n x n table of Mode (a TCorrMode) over every column and row of Data. The
// covariance kinds come from the data table's own routine; Spearman's coefficients are computed
// on worker threads over the rows in which both cells hold numbers, each one equal to
// TCurveFit's SpearmanRankCorr of those pairs, the diagonal 1; they count one progress step per
// column in CalcProgressCount without calling the hook (so this kind may run on a worker) and
// stop at CalcAbort. False when aborted.
bool CalcCorrelationTable(TDataTable &Data, int Mode, TMatrix &Out);

// Tab (n x n) gets the values of Out in its lower triangle and diagonal; the cells above the
// diagonal are empty, the others plain numbers. Names from Data's columns, 4 decimals.
void FillCorrelationTable(TDataTable &Tab, const TMatrix &Values, const TDataTable &Data);

// How the table's cell (Col, Row) is shown: its number, or the word for a pair with an ordinal
// variable (covariance kinds only) or a nominal one (every kind; wins over ordinal).
enum TCorrCellKind : int { ccNumber, ccOrdinal, ccNominal };
TCorrCellKind CorrCellKind(const TDataTable &Data, int Mode, int Col, int Row);

// The indications set marks on the lower triangle and diagonal of Tab after removing all marks:
// mark A for positive values, mark B for negative ones.
// Values <= -Threshold get B, values >= +Threshold get A.
void IndicateBeyondThreshold(TDataTable &Tab, double Threshold);
// Pairs[i - 1][j - 1]: the rows in which both columns i and j of Data hold numbers, the rows
// each correlation of the table is computed from ([i - 1][i - 1] the numbers of column i).
TInt2DArray NumberPairCounts(const TDataTable &Data);
// Correlations significant at Level percent: each cell by the two-sided t test with its own pair
// count n (from NumberPairCounts) and n - 2 degrees of freedom; a cell of fewer than three pairs
// is never marked.
void IndicateSignificant(TDataTable &Tab, double Level, const TInt2DArray &Pairs);
// The largest value gets A, the smallest B, visiting column by column; the diagonal takes part
// only in the scatter and covariance tables, pairs of a nominal variable never, of an ordinal one
// not in the Pearson, covariance and r squared tables. False when no cell took part.
bool IndicateExtremes(TDataTable &Tab, const TDataTable &Data, int Mode, double &Minimum,
                      double &Maximum);

// The decimals the grid shows column Col of Tab with: 4, or as many more (up to 8) as its
// smallest number other than 0 needs for ReportDigits significant digits; -1 (the exponent form)
// beyond 8.
int CorrColumnDecimals(const TDataTable &Tab, int Col);

// The words the report and the grid show in place of numbers.
struct TCorrReportTexts {
  QString Caption, FileLabel, FileName, Ordinal, Nominal, Stamp;  // Stamp: "YYYY-MM-DD HH:mm:ss"
};
QStringList CorrTableReport(const TDataTable &Tab, const TDataTable &Data, int Mode,
                            const TCorrReportTexts &Texts);
