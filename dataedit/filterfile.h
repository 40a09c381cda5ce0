// Filter coefficient files (".flt"): the coefficient table as an ASC data file titled
// "Varelo LTI Filter".
#pragma once

#include <QString>

class TDataTable;

inline const QString FilterFileTitle = QStringLiteral("Varelo LTI Filter");

// Writes Coeffs (titled FilterFileTitle, 8 decimals) through a temporary file; the empty text on
// success, else the system's message (a previous file stays).
QString StoreFilterFile(TDataTable &Coeffs, const QString &FName);
// Reads a filter file into Coeffs: true when its header reads, its title is exactly
// FilterFileTitle, it has at most 2 columns and its cells read; otherwise Coeffs is unchanged.
bool LoadFilterFile(const QString &FName, TDataTable &Coeffs);
