// What the Edit and Matrix Clipboard commands do to a data table, without their dialogs: each
// works on the table in bulk and announces the change to the table's listeners once.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TDataTable;

// Mark A or mark B.
inline constexpr uint8_t MarkMask = 0xC0;

// Columns become rows: values and cell states transposed, row names and class numbers become
// column names and attributes, column names and attributes row names and class numbers.
void TransposeTable(TDataTable &Data);

// The columns (rows) that carry a mark, or with Marked false those that carry none; 1-based.
std::vector<int> MarkedColumns(const TDataTable &Data, bool Marked = true);
std::vector<int> MarkedRows(const TDataTable &Data, bool Marked = true);

// A table of the columns Cols and rows Rows of Src (1-based, in that order): names, attributes,
// scales, the identifiers of categorial columns, values and cell states ANDed with StateMask;
// the comment when WithComment.
void ExtractTable(const TDataTable &Src, const std::vector<int> &Cols, const std::vector<int> &Rows,
                  uint8_t StateMask, bool WithComment, TDataTable &Dest);
// Every column or row of the table, 1-based.
std::vector<int> AllColumns(const TDataTable &Data);
std::vector<int> AllRows(const TDataTable &Data);

// The table without the columns (rows) flagged in Remove (index 0 is column 1); false and
// nothing changed when that would remove every one.
bool DeleteColumns(TDataTable &Data, const std::vector<bool> &Remove);
bool DeleteRows(TDataTable &Data, const std::vector<bool> &Remove);

// Column Dest takes Src's scale, name, attribute, identifiers, values and states; false when
// they are the same column or one is outside.
bool CopyColumn(TDataTable &Data, int Src, int Dest);
// Row Dest takes Src's name, class number, values and cell states.
bool CopyRow(TDataTable &Data, int Src, int Dest);

// The class numbers from a column: the rounded minimum over the cells that hold numbers (0 when
// none does), which a negative offset would have to lift.
int ClassOffsetBase(const TDataTable &Data, int Col);
// Each row's class number becomes its rounded value plus Offset, kept within 0..127.
void ColumnToClassNumbers(TDataTable &Data, int Col, int Offset);
// Column Col becomes the class numbers: named Name, nominal, attribute 0, values the class
// numbers, states 0, no identifiers.
void ClassNumbersToColumn(TDataTable &Data, int Col, const QString &Name);

// Zero written into every cell of the columns (rows), clamped to Low..High unless both are 0;
// cell states kept. The number of columns (rows) written.
int ZeroColumns(TDataTable &Data, const std::vector<int> &Cols, double Low, double High);
int ZeroRows(TDataTable &Data, const std::vector<int> &Rows, double Low, double High);

// Whether the serialized table (four cells per former cell) stays within Cap cells.
bool CanSerialize(const TDataTable &Data, int64_t Cap);

// The rows of each class number 0..255.
std::vector<int> ClassCounts(const TDataTable &Data);
// The rows whose class number is flagged in Classes (index = class number).
std::vector<int> RowsOfClasses(const TDataTable &Data, const std::vector<bool> &Classes);
