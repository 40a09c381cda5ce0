// The matrix window's operations on the data table: checking a new size, the measurement scale
// names, class numbers typed or pasted, text pasted into the column and row headings, deleting
// columns or rows, the comment's paragraph, and the texts of the status grid.
#pragma once

#include "datatable/datatabletypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TDataTable;

// ---- resizing ----
inline constexpr int64_t MatrixCellLimit = 500'000'000;
enum TResizeCheck : int { rcOK, rcTooLarge, rcInvalid };
// A product above the limit is too large; otherwise a count below 1 is invalid.
TResizeCheck CheckNewSize(int64_t Columns, int64_t Rows);
// The upper limit the resize dialog offers for a current count.
int ResizeInputLimit(int Current);
// Resizes Table; the columns and rows it gains are empty cells.
void ResizeWithEmptyCells(TDataTable &Table, int Columns, int Rows);

// ---- measurement scales ----
// "Unknown", "Nominal", "Ordinal", "Interval", "Ratio" in type order.
const QStringList &ScaleNamesEnglish();
// A pasted English name, case ignored; anything else is stUnknown.
TMScaleType ScaleOfPastedName(const QString &Name);
// The type whose translated name matches Text (case ignored); -1 when none.
int ScaleOfChosenName(const QString &Text, const QStringList &TranslatedNames);
// "*" for nominal and ordinal columns, else empty.
QString CategorialMarker(TMScaleType Scale);

// ---- class numbers (0..127) ----
inline constexpr int MaxClassNumber = 127;
// A typed integer limited to 0..127; Stored when the text is no integer.
int TypedClassNumber(const QString &Text, int Stored);
// A pasted real: negative gives 0, rounded (halves to even), at most 127.
int PastedClassNumber(const QString &Text);

// ---- pasting ----
// The clipboard text split at line feeds; with OnlyEnded the text after the last line feed is
// dropped.
QStringList PastedLines(const QString &Text, bool OnlyEnded);
// A line split at tabs, characters below 32 removed, each item cut to 50 characters, a last
// empty item dropped.
QStringList PastedItems(const QString &Line);
// Line k names data column Top + k: grid column 1 the name, 2 the scale (English names).
void PasteIntoColumnHeadings(TDataTable &Data, int Top, int LeftGridCol, const QString &Text);
// Line k goes to data row Top + k: grid column 1 the class number, 0 and 2 the name.
void PasteIntoRowHeadings(TDataTable &Data, int Top, int LeftGridCol, const QString &Text);
// Rows of a grid selection as text: cells joined by tabs, every row ended by CR LF.
QString SelectionAsText(const QList<QStringList> &Rows);

// ---- deleting ----
// False, and nothing deleted, when First..Last would take every column (row) of the table.
bool DeleteColumnRange(TDataTable &Data, int First, int Last);
bool DeleteRowRange(TDataTable &Data, int First, int Last);

// ---- comment ----
// Trimmed, and put between "<p>" and "</p>" unless it begins with "<p>". What its links may open
// and its pictures show: shell/htmlresources.
QString WrappedComment(const QString &Text);

// ---- status grid ----
QString StatusSizeText(int Columns, int Rows);
// The number left-justified in six characters with its filling blanks doubled, two blanks and
// the name.
QString StatusIndexText(int Index, const QString &Name);
// The value in exponent form with a two-digit exponent, blanks trimmed.
QString StatusValueText(double Value);
// That text of a cell's value; nothing for an empty cell.
QString StatusCellText(const TDataTable &Data, int Col, int Row);
