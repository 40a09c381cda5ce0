// The operations of the matrix clipboard on plain tables: the heading a slot gets, the slot the
// chooser offers first, marking by heading clicks, the transfer buttons they enable, and moving
// marked columns or rows of a slot into the data matrix.
#pragma once

#include <QString>

#include <array>

class TDataTable;

inline constexpr int MatClipSlots = 8;  // A to H; index 0 is the master page

// How the user last marked a slot.
enum TLastMarkMode : int { lmNone = 0, lmColumns = 1, lmRows = 2, lmAll = 4 };

struct TTransferButtons {
  bool Replace = false;
  bool AppendCol = false;
  bool AppendRow = false;
  bool operator==(const TTransferButtons &) const = default;
};

// A heading of at most 40 characters; a longer one keeps its first 38 followed by "..".
QString ShortenedSlotHeading(const QString &Heading);
// The slot (1..8) the chooser preselects: the first of A..G that is free, else H.
int PreselectedSlot(const std::array<bool, MatClipSlots> &Occupied);
// The buttons of an occupied slot as its marks and last mode give them.
TTransferButtons SlotButtonStates(const TDataTable &Slot, int LastMarkMode);

// A click on the heading of data column Col (row heading: data row Row) of a slot: marks of the
// other kind are removed first, mark A of the column's (row's) cells is toggled, and the mode
// becomes columns (rows), or none when no mark is left. Returns the buttons it enables.
TTransferButtons ClickColumnHeading(TDataTable &Slot, int Col, int &LastMarkMode);
TTransferButtons ClickRowHeading(TDataTable &Slot, int Row, int &LastMarkMode);

// Result of the appending operations: the number appended, or one of these.
inline constexpr int AppendUnmatched = -1;  // the slot's row (column) count differs
// Appends the marked columns of Slot to Data, named "[" + Caption + "] " + their names, with
// attributes, scales, identifiers of categorial columns, values and states without marks. Data
// stays unchanged when the counts do not match or nothing is marked.
int AppendMarkedColumns(TDataTable &Data, const TDataTable &Slot, const QString &Caption);
// The marked rows of Slot with names, classes, values and states without marks.
int AppendMarkedRows(TDataTable &Data, const TDataTable &Slot);
// Data becomes the marked part of Slot: all rows of the marked columns when every row holds a
// mark (a column selection or all cells), else the marked rows with all columns; afterwards no
// cell of Data carries a mark. Nothing happens when Slot holds no mark.
void ReplaceByMarkedCells(TDataTable &Data, const TDataTable &Slot);
