// The matrix window's operations on the data table: checking a new size, the measurement scale
// names, class numbers typed or pasted, text pasted into the column and row headings, deleting
// columns or rows, the comment and its links, and the texts of the status grid.
#pragma once

#include "datatable/datatabletypes.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QImage;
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
// Trimmed, and put between "<p>" and "</p>" unless it begins with "<p>".
QString WrappedComment(const QString &Text);
enum TLinkKind : int { lkRefused, lkAddress, lkFile };
// What a link of the comment may open: http, https and mailto addresses, or a relative name of
// an existing file inside ProgramDir (Target then holds its full path); anything else is refused.
TLinkKind CommentLinkTarget(const QString &Href, const QString &ProgramDir, QString &Target);
// The largest picture file a comment shows, and the most memory its decoding may take.
inline constexpr int64_t CommentImageMaxBytes = int64_t(4) << 20;
inline constexpr int CommentImageMaxDecodedMB = 64;
// The picture a comment's Src names: a relative name of a plain file inside ProgramDir, as for a
// link, of at most CommentImageMaxBytes. A null image for anything else (an address, a pipe, a
// device, a name that leads out of the folder, a file too large or no picture), and nothing is
// read of it.
QImage CommentImage(const QString &Src, const QString &ProgramDir);

// ---- status grid ----
QString StatusSizeText(int Columns, int Rows);
// The number left-justified in six characters with its filling blanks doubled, two blanks and
// the name.
QString StatusIndexText(int Index, const QString &Name);
// The value in exponent form with a two-digit exponent, blanks trimmed.
QString StatusValueText(double Value);
// That text of a cell's value; nothing for an empty cell.
QString StatusCellText(const TDataTable &Data, int Col, int Row);
