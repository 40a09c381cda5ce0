// What FreeXL does not tell of an .xls workbook: the cached results of its formula cells and its
// boolean and error cells (BIFF8), and how many cells the sheets' dimension records declare
// (FreeXL allocates that many at once).
// The compound document's workbook stream is walked record by record, every sector number,
// chain, size and record length checked against the file.
#pragma once

#include "dataedit/sheetstore.h"

#include <QString>

#include <cstdint>

#include <vector>

struct TXlsFormulaCell {
  int Row = 0, Col = 0;
  TSheetCellKind Kind = skFormulaNumber;
  bool Date = false;
  double Value = 0;
  QString Text;
};

struct TXlsRecordsRead {
  // Per worksheet in the workbook's order (at most MaxSheets) its formula results, booleans and
  // error values; numeric results shown as dates carry their serial. Workbooks older than BIFF8
  // give none.
  std::vector<std::vector<TXlsFormulaCell>> Formulas;
  // The cells the dimension records of all worksheets declare.
  int64_t DeclaredCells = 0;
};

// False with Reason when the container or the stream is damaged.
bool ReadXlsRecords(const QString &FName, int MaxSheets, TXlsRecordsRead &Out, QString &Reason);
