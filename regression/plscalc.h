// The PLS window's calculation without the window: the input check on the data table, the copy
// of the chosen columns a calculation runs on (so it can run on a worker), the model computed on
// that copy, and the texts derived from a model (factor summary, residual caption, protocol).
#pragma once

#include "foundation/basetypes.h"
#include "statistics/plsmodel.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDataTable;

// An error key with its parameters; empty when the input passed.
struct TPLSCheck {
  QString ErrorKey;
  QStringList ErrorParams;
  // Names of responses that are predictors as well (a warning; the check goes on).
  QStringList ResponsesAmongPredictors;
  bool Passed() const { return ErrorKey.isEmpty(); }
};
// Fewer than two rows ("MSG_PLS_TOOFEWROWS" with the number of rows), empty cells
// ("MSG_PLS_EMPTYCELLS" with "col,row" of the last one), in discriminant mode
// responses other than 0/1 columns ("MSG_PLSDA_NOTDICHOTOMOUS" with the column name), and
// predictors whose no-number cells sit in other rows than those of the first predictor
// ("MSG_PLS_NONEQUALROWS" with the last mismatch).
TPLSCheck CheckPLSInput(const TDataTable &Data, const std::vector<int> &Predictors,
                        const std::vector<int> &Responses, bool Discriminant);

// The highest number of factors: min(predictors, rows).
int PLSFactorLimit(int Predictors, int Rows);

// What one calculation needs, copied from the data table.
struct TPLSSetup {
  std::vector<int> Predictors, Responses;  // data column numbers
  QStringList PredNames, RespNames;
  TDouble2DArray X, Y;  // X[k][i]: predictor k at row i + 1; Y likewise
  int Factors = 1;      // already within PLSFactorLimit
  TPLSSclMode Scaling = scmCenter;
  bool Discriminant = false;
  // The responses' rows: the window's calculation hands X over to its model.
  int Rows() const { return Y.empty() ? 0 : int(Y.front().size()); }
};
// Factors is cut to the limit; the caller shows the cut value in its field.
TPLSSetup TakePLSSetup(const TDataTable &Data, const std::vector<int> &Predictors,
                       const std::vector<int> &Responses, int Factors, TPLSSclMode Scaling,
                       bool Discriminant);

// A computed model and the estimates of its own objects (YHat[j][i]: response j at row i + 1).
struct TPLSResult {
  std::unique_ptr<TPLSModel> Model;
  TDouble2DArray YHat;
};
// A model holding the setup's data, names, factors, scaling and mode, not yet calculated.
std::unique_ptr<TPLSModel> NewPLSModel(const TPLSSetup &Setup);
// Raises what CalculateModel raises.
TPLSResult CalcPLS(const TPLSSetup &Setup);
// The window's calculation: CalcPLS on a model that takes over the setup's predictor columns
// (Setup.X is empty afterwards), the protocol (PLSProtocol) formatted while the estimates are
// computed beside it.
TPLSResult CalcPLSWithProtocol(TPLSSetup &Setup, const QString &Header, const QString &DataFileName,
                               QString &Protocol);
// The model's estimates of its own X.
TDouble2DArray PredictOwnData(const TPLSModel &Model);

// One row of the factor summary: explained and cumulative variance in percent, "*****" for a
// cumulative fraction above 1 (its point is left out of the chart).
struct TFactorSummaryRow {
  QString Factor, PctX, CumX, PctY, CumY;
  double ValueX = 0, ValueY = 0;
  bool ShowX = true, ShowY = true;
};
std::vector<TFactorSummaryRow> FactorSummary(const TPLSModel &Model, int Factors);

// "s=" and the residual standard deviation with 3 decimals, or "s=undef." when n - F - 1 <= 0.
QString ResidualSCaption(double SumOfSquares, int Objects, int Factors);

// The protocol text of a calculation (lines end with CR LF); Header is the translated header,
// followed directly by the data-file name.
QString PLSProtocol(const TPLSModel &Model, const QString &Header, const QString &DataFileName);

// Actual values and estimates of all responses (name, "Est(name)"), one row per object, written
// as ASC (Filter 1) or CSV (Filter 2) with 12 decimals. FileName loses its extension and gets
// the filter's. The empty text on success, else the system's message (the old file stays).
struct TPLSExport {
  QStringList RespNames, RowNames;
  TDouble2DArray Y, YHat;
};
QString PLSExportFileName(const QString &FileName, int Filter);
QString ExportPLSResults(const TPLSExport &E, const QString &FileName, int Filter,
                         TCSVDelimiters Delimiter);
