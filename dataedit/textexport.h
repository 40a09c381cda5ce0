// Fixed-width text export of chosen columns of a table: per column a field width and a number
// of decimals, a heading, and one line per row.
#pragma once

#include "foundation/basetypes.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TDataTable;

inline constexpr int TextExportMinWidth = 1, TextExportMaxWidth = 32;
inline constexpr int TextExportMinDecimals = -2, TextExportMaxDecimals = 18;

// The field width and decimals of one column as the dialog steps them: down from the lowest
// goes to the highest and up from the highest to the lowest.
int StepFieldWidth(int Width, bool Up);
int StepDecimals(int Decimals, bool Up);

// The dialog's line of a column: its name cut or padded to 20 characters, a blank, the width
// right-aligned in 2, five blanks and the decimals right-aligned in 2.
QString Columndata(const QString &ColName, int FieldW, int DecP);

// The file's lines, one by one to Emit (no line ends): the title naming FName (its own name, no
// folder), the time Now, an empty line, the heading, a line of hyphens and one line per row. Cols
// are the chosen columns in order; FieldW and DecP are indexed by column number - 1. An empty cell
// is a blank field as wide as its column's heading; nominal and ordinal columns write their
// identifiers. False as soon as Emit answers false.
bool WriteFormattedText(const TDataTable &Table, const QString &FName, const TIntArray &Cols,
                        const TIntArray &FieldW, const TIntArray &DecP, const QDateTime &Now,
                        const std::function<bool(const QString &Line)> &Emit);

// Writes those lines in Windows-1252 with CR LF through a temporary file; false with the
// system's message in Error when it fails (a previous file stays as it was).
bool ExportDataAsText(const TDataTable &Table, const QString &FName, const TIntArray &Cols,
                      const TIntArray &FieldW, const TIntArray &DecP, const QDateTime &Now,
                      QString &Error);
