// Row headings made from one column: numbers in a field width with decimals, optionally led by
// zeros, nominal identifiers where wanted, framed by a leading and a trailing text.
#pragma once

#include <QString>
#include <QStringList>

class TDataTable;

struct TRowHeadingFormat {
  QString Leading, Trailing;
  int FieldWidth = 10;  // 1..20
  int DecPlaces = 3;    // 0..20; not used by nominal and ordinal columns
  bool LeadingZeros = false;
  bool NominalIds = false;  // nominal and ordinal columns only
};

enum TRowHeadingCheck : int { rhOk, rhInvalidColumn, rhInvalidParams };

// Column (rounded) within the table and, when they apply, the width and decimals within their
// ranges.
TRowHeadingCheck CheckRowHeadingParams(const TDataTable &Data, double Column,
                                       const TRowHeadingFormat &Format);
// The heading of row Row made from column Col; an empty cell gives the leading and the trailing
// text alone.
QString RowHeadingOf(const TDataTable &Data, int Col, int Row, const TRowHeadingFormat &Format);
// Every row name made from column Col, one announcement of the names.
void CopyColumnToRowHeadings(TDataTable &Data, int Col, const TRowHeadingFormat &Format);

QStringList RowNamesOf(const TDataTable &Data);
// Row r gets Names[r - 1] (rows beyond the list keep theirs).
void RestoreRowNames(TDataTable &Data, const QStringList &Names);
