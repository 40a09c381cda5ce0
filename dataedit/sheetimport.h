// A rectangular block of a workbook sheet as a data table: names from a chosen row and column,
// text columns made nominal, numbers, dates (their serials) and formula results as values.
#pragma once

#include <QString>
#include <QStringList>

class TDataTable;
class TSheet;

// Sheet coordinates from 0, both corners inside the block; NameRow and NameCol -1 for none.
struct TSheetBlock {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int NameRow = -1, NameCol = -1;
  int Columns() const { return Right - Left + 1; }
  int Rows() const { return Bottom - Top + 1; }
};

// Nominal identifiers are cut to this many characters.
inline constexpr int SheetNominalIDLength = 10;

// Target becomes the block: its size, "R-"/"C-" names numbered from the block's first row and
// column or the texts of the name column and row (dates in DateFormat), and per cell by its
// kind: text a nominal identifier (the column becomes nominal; empty when no identifier is
// left), numbers, dates and numeric formula results their value, booleans 1 (TRUE) and 0 (FALSE),
// anything else (blanks, errors) 0 and empty.
// The comment is left alone. Raises what TDataTable::Resize raises. The result: a remark for
// each column in which different texts became one nominal value.
QStringList ImportSheetBlock(const TSheet &Sheet, const TSheetBlock &Block,
                             const QString &DateFormat, TDataTable &Target);
