// Variance inflation factors of the multicollinearity window: for every included column the R^2 of
// its regression (with a constant) on the other included columns, the texts of the list and the
// report, and the variable list handed to the regression window.
#pragma once

#include "exploration/resulttexts.h"

#include <atomic>
#include <functional>
#include <vector>

class TDataTable;

enum TVIFState : int { vsNotComputed, vsExcluded, vsValue, vsConstant, vsInfinite };

struct TVIFEntry {
  TVIFState State = vsNotComputed;
  double R2 = 0;
  double VIF = 0;
};

struct TVIFResult {
  // As many included variables as objects, or more: nothing computed.
  bool TooManyVars = false;
  int NIncluded = 0;
  // The rows where every included column holds a number.
  int NObjects = 0;
  bool Aborted = false;
  std::vector<TVIFEntry> Entries;  // one per list row
};

// Columns[i] is the column of list row i, Included[i] its check mark. Rows of the table where an
// included column holds no number are left out of every regression. Progress(i) is called before
// list row i (from 0) is processed; Abort is read there and ends the run (the remaining rows stay
// vsNotComputed). Safe on a worker thread while nothing changes Data.
TVIFResult CalcVIFs(const TDataTable &Data, const std::vector<int> &Columns,
                    const std::vector<bool> &Included, const std::atomic<bool> &Abort,
                    const std::function<void(int)> &Progress);

// The list's column-4 text: " - ", "{---}", the VIF right-justified in 11 characters, "(constant)"
// or "infinite" (translated).
QString VIFText(const TVIFEntry &Entry, const TTextTr &Tr);

struct TVIFReportRow {
  QString Number;  // the list's column-1 text
  QString Name;
  QString VIFText;
};
// The report's lines: the heading block, then the rows (only included ones are passed) or the
// message of too many variables.
QStringList VIFReport(const QString &DataFile, const std::vector<TVIFReportRow> &Rows,
                      int NIncluded, int NObjects, const TTextTr &Tr);

// "MLRInVars": every column number right-justified in 4 characters and followed by one blank.
QString VarListText(const std::vector<int> &Columns);
