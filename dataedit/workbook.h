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

// Whether a number format shows dates or times: the built-in date formats by NumFmtId, and
// codes with y, m, d, h or s outside quotes, brackets and escapes.
bool IsDateNumberFormat(int NumFmtId, const QString &FormatCode);
