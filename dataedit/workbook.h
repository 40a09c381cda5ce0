// Reading spreadsheet workbooks into sheet stores: .xlsx by our own reader, .xls through FreeXL.
// Workbooks are outside input: every size, count and cell reference is checked, and a failure
// leaves the target workbook unchanged with a reason for the message.
#pragma once

#include "dataedit/sheetstore.h"

#include <QString>

#include <cstdint>
#include <functional>

// Percent of the reading done; false from it stops reading (the read then fails).
using TWorkbookProgress = std::function<bool(int Percent)>;

// Sheets beyond this are neither read nor shown.
inline constexpr int MaxWorkbookSheets = 20;
// The cells a workbook may hold in all its sheets read.
inline constexpr int64_t MaxWorkbookCells = int64_t(1) << 26;

// The format by the file's first bytes (a zip archive is taken for .xlsx, a compound document
// for .xls); false with Reason for anything else.
bool ReadWorkbook(const QString &FName, TWorkbook &Out, QString &Reason,
                  const TWorkbookProgress &Progress = {}, int MaxSheets = MaxWorkbookSheets);
bool ReadXlsxWorkbook(const QString &FName, TWorkbook &Out, QString &Reason,
                      const TWorkbookProgress &Progress = {}, int MaxSheets = MaxWorkbookSheets);
bool ReadXlsWorkbook(const QString &FName, TWorkbook &Out, QString &Reason,
                     const TWorkbookProgress &Progress = {}, int MaxSheets = MaxWorkbookSheets);

// A date serial of a workbook as one of the program (days since 1899-12-30): 1904 serials shifted
// by 1462 days, and the 1900 system's days before its fictitious 29 February 1900 one day on.
double WorkbookDateSerial(double Serial, bool Date1904);

// Whether a number format shows dates or times: the built-in date formats by NumFmtId, and
// codes with y, m, d, h or s outside quotes, brackets and escapes.
bool IsDateNumberFormat(int NumFmtId, const QString &FormatCode);
