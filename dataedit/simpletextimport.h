// The simple text import: a separated text table from a file or the clipboard, listed line by
// line (at most 1000 lines), single lines left out, read by the CSV reader into a preview table.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

class TDataTable;

inline constexpr int MaxListedLines = 1000;
// A longer listed line is cut.
inline constexpr qint64 MaxListedLineBytes = qint64(1) << 20;

// The first lines of an 8-bit text file (at most MaxListedLines); Abbreviated when the file has
// that many or more. False when the file cannot be read.
bool ListedLinesOfFile(const QString &FName, QStringList &Lines, bool &Abbreviated);
// Clipboard text cut at its carriage returns into at most MaxListedLines parts.
QStringList ListedPartsOfText(const QString &Text);
// The text and a line break written to FName in Windows-1252; false on failure.
bool WriteClipboardText(const QString &FName, const QString &Text);

// Source copied to AuxFile without the 1-based lines of Skip, then read into Preview with the
// separator code and the headings item (0 none, 1 columns, 2 rows, 3 both). 0, or 254 (writing)
// and 255 (reading) when the copy fails (Preview then empty).
int BuildSimplePreview(const QString &Source, const QString &AuxFile, const TIntArray &Skip,
                       int Separator, int Headings, TDataTable &Preview);
