// The multi-class discriminant window's calculation on a data table: the input checks, the
// routine's run, the scores of all rows, the shares of the functions, the discrimination power
// of each function, the expected progress count and the report text.
#pragma once

#include "datatable/datatable.h"
#include "foundation/basetypes.h"

#include <QString>

#include <functional>
#include <vector>

class TDataTable;

struct TMCLDAResult {
  bool Valid = false;
  int Code = 0;                       // the routine's result code
  int NClasses = 0, NrFunctions = 0;  // K and D = min(K - 1, p)
  TIntArray ClassCnt;
  TDouble2DArray ClassMeans, ClassVars, DiscrimDirs;
  TDoubleArray Eigenvals;
  TDouble2DArray Scores;  // [function][row], D functions over all rows of the table
  TDoubleArray Shares;    // per function: eigenvalue * 100 / sum of the first D (0 when it is 0)
  TDoubleArray F, P;      // one-way analysis of variance of each function's scores by class
};

// The first failing input check: "MSG_MCLDA_NODESCRIPTOR" (no column), MSG_CHOSEN_CELL_EMPTY
// naming the first empty cell of a descriptor column, "MSG_MCLDA_NONEQUALROWS" (the not-a-number
// and empty bits of a cell differ from the first descriptor's in that row),
// "MSG_MCLDA_CLASSNUMBERS" (the number of rows, the name and class of the first row whose class
// lies outside 1 .. rows); a pass otherwise.
TInputRefusal CheckMCLDAInput(const TDataTable &Data, const std::vector<int> &Columns);

// 12 n p + 12677 - 7406 p + 394.85 p^2 - 0.0443 n^2, rounded, at least 1000.
int MCLDAExpectedCount(int Rows, int Descriptors);

// Runs MultiClassLDA on the descriptor columns of every row with the rows' class numbers; on
// success fills scores (from the raw values), shares and the analysis of variance.
TMCLDAResult CalcMCLDA(const TDataTable &Data, const std::vector<int> &Columns);

// The text for a result code below 0 (not translated).
QString MCLDAErrorText(int Code);

// The report (CR LF lines) of a valid result; Tr translates the header keys.
QString MCLDAReport(const TDataTable &Data, const std::vector<int> &Columns, const TMCLDAResult &R,
                    const std::function<QString(const QString &Key)> &Tr);
