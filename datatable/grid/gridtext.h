// Texts of the data grid without painting: number display, cell texts, edit-text conversion,
// clipboard copy text and number extraction, name search and the precision cycle.
#pragma once

#include "datatable/datatabletypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class TDataTable;

// Fixed notation for 0..8 decimals when the number fits, else strff's exponent form.
QString FormatGridNumber(double x, int NumWidth, int decimals);

// The text a data cell shows: nothing when empty, "-nan-", a nominal identifier or scale
// name with the level, else the number.
QString GridCellText(const TDataTable &tab, int col, int row, int NumWidth, int decimals);

// The text put into the in-place editor (before OnGetEditText).
QString GridEditText(const TDataTable &tab, int col, int row, int NumWidth, int decimals);

// Takes an edited text back into the table cell, clamping to [low, high] unless both are 0.
// False, and the cell unchanged, for a text that is no number (nor, in a nominal or ordinal
// column, one of its identifiers).
bool StoreGridEditText(TDataTable &tab, int col, int row, const QString &text, double low,
                       double high);

// The whole text as a decimal number with "." and optional exponent.
bool ConvertGridNumber(const QString &text, double &v);

// The value range clamp of the grid; nothing when both ends are 0.
double ClampToRange(double v, double low, double high);

// The clipboard text of one cell: "####" for a cell that is no number.
QString ClipCellText(double v, uint8_t state, bool FullPrec, int decimals);

// The clipboard text of the cells of tab from (c1, r1) to (c2, r2), row by row: a blank before
// the first cell, tabs between, CR LF at the end; Decimals[k] for column c1 + k. Long blocks are
// written on several threads.
QString ClipBlockText(const TDataTable &tab, int c1, int r1, int c2, int r2, bool FullPrec,
                      const std::vector<int> &Decimals);

struct TClipCell {
  int Col;  // 0-based within the block
  int Row;
  double Value;
  bool Empty = false;  // the text holds no number for the cell
};

// A field of a clipboard text that is not a number, at its place in the block.
struct TClipField {
  int Col = 0, Row = 0;
  QString Text;
};

struct TClipText {
  std::vector<TClipCell> Cells;
  // The fields that are not numbers (their cells are empty), in block order.
  std::vector<TClipField> NotNumbers;
};

// The cells of a clipboard text in block order, a line for each row (lines before the first field
// left out). A line with tabs holds a field per tab, else the fields are separated by blanks, CR,
// ";" and the comma (unless DecSep is ','). A field that is, as a whole, a number with DecSep as
// decimal separator is a cell of that number; "####", a field of blanks and a field that is not a
// number are empty cells, so every cell keeps its column.
TClipText ExtractClipCells(const QString &text, QChar DecSep);

// Size of the block ExtractClipCells reads (lines with cells, the widest line); false and 1 x 1
// without a cell.
bool ClipMatrixSize(const QString &text, QChar DecSep, int &NCols, int &NRows);

// The next step of "Change Precision": one decimal less, from -1 back to 10.
int NextPrecision(int decimals);

// Decimal places limited to -1..10.
int LimitDecPlaces(int dp);
