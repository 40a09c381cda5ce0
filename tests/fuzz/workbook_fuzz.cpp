// .xlsx workbooks read into sheet stores, the records of .xls workbooks that our own walk reads
// (formula results, declared sizes), and text import filters.
#include "fuzzharness.h"

#include "dataedit/importfilter.h"
#include "dataedit/workbook.h"
#include "dataedit/xlsformulas.h"

VARELO_FUZZ_TARGET(xlsx) {
  const QString path = InputFile(input, QStringLiteral(".xlsx"));
  TWorkbook book;
  // A marker in FileName, together with the empty sheet list, shows whether a failed read touched
  // the book.
  book.FileName = QStringLiteral("kept");
  bool ok = false;
  QString reason;
  CheckedRead("ReadXlsxWorkbook", [&] { ok = ReadXlsxWorkbook(path, book, reason); });
  if (!ok && (book.FileName != u"kept" || !book.Sheets.empty()))
    BreakContract("ReadXlsxWorkbook: the reader failed but changed its target");
  if (!ok && reason.isEmpty()) BreakContract("ReadXlsxWorkbook: a failure without a reason");
  // Counts may equal the limits, so a sheet of exactly XlsxMaxRows rows passes and one more row
  // breaks the contract.
  for (const TSheet &s : book.Sheets)
    if (s.RowCount() > XlsxMaxRows || s.ColCount() > XlsxMaxCols)
      BreakContract("ReadXlsxWorkbook: a cell outside the sheet's limits");
}

VARELO_FUZZ_TARGET(xls_records) {
  const QString path = InputFile(input, QStringLiteral(".xls"));
  TXlsRecordsRead read;
  // A count of -1 is planted as a marker; any other value after a failure shows that the reader
  // wrote to its result.
  read.DeclaredCells = -1;
  bool ok = false;
  QString reason;
  CheckedRead("ReadXlsRecords", [&] { ok = ReadXlsRecords(path, 20, read, reason); });
  if (!ok && read.DeclaredCells != -1)
    BreakContract("ReadXlsRecords: the reader failed but changed its target");
  // Rows and columns count from 0 here, so the last valid row is XlsMaxRows - 1, unlike the sheet
  // counts above, which may reach their limit.
  for (const auto &sheet : read.Formulas)
    for (const TXlsFormulaCell &c : sheet)
      if (c.Row < 0 || c.Row >= XlsMaxRows || c.Col < 0 || c.Col >= XlsMaxCols)
        BreakContract("ReadXlsRecords: a formula cell outside the sheet's limits");
}

VARELO_FUZZ_TARGET(iflt) {
  const QString path = InputFile(input, QStringLiteral(".iflt"));
  TImportFilter filter;
  bool ok = false;
  CheckedRead("ReadImportFilter", [&] { ok = ReadImportFilter(path, filter); });
  // Checked on success only. Both skip counts may run from 0 up to and including MaxFilterSkip,
  // and the number of names may equal MaxFilterVars.
  if (ok && (filter.VarNames.size() > MaxFilterVars || filter.SkipBefore < 0 ||
             filter.SkipBefore > MaxFilterSkip || filter.SkipAfter < 0 ||
             filter.SkipAfter > MaxFilterSkip))
    BreakContract("ReadImportFilter: a count outside its range");
}
