// Dichotomization of the data table: numbers above a threshold become the high value, the others
// the low value, for a column, a row, the marked cells, the whole table or every column or row.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class TDataTable;

enum TDichoData : int {
  ddColumn = 0,
  ddRow = 1,
  ddMarked = 2,
  ddEntire = 3,
  ddAllColwise = 4,
  ddAllRowwise = 5
};

enum TDichoThreshold : int { dtUserDefined = 0, dtMean = 1, dtQuantile = 2 };

struct TDichoOptions {
  TDichoData Data = ddColumn;
  int Index = 1;  // the column or row of ddColumn and ddRow
  TDichoThreshold Threshold = dtQuantile;
  double UserValue = 0;
  double Quantile = 0.5;  // 0.01 .. 0.99
  double Low = 0, High = 1;
};

struct TDichoResult {
  // The untranslated reason processing stopped; empty when it went through. Cells changed before
  // the failure stay changed.
  QString Error;
  // Column-wise: the names of the columns left alone for their scale.
  QStringList Skipped;
  // The thresholds taken, one per column or row dichotomized on its own, else one.
  std::vector<double> Thresholds;
  // The cells of the dichotomized part that hold no number: they stay as they are.
  int LeftEmpty = 0;
};

// Values are written without clipping; cell states stay; cells without a number are not read.
TDichoResult Dichotomize(TDataTable &Table, const TDichoOptions &Options);
