// The cells of spreadsheet workbooks as the readers leave them: per sheet a sparse, sorted list
// of the cells present (kind, value, text), so memory follows the cells and not the sheet size.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// What a cell holds. Numbers, dates and numeric formula results carry Value; text, text formula
// results and error codes carry their text; booleans carry 0 or 1.
enum TSheetCellKind : uint8_t {
  skBlank,
  skText,
  skNumber,
  skDate,  // a number shown as a date or time: Value is the serial (days since 1899-12-30)
  skBoolean,
  skError,
  skFormulaNumber,
  skFormulaText
};

struct TSheetCell {
  int32_t Row = 0, Col = 0;  // from 0
  TSheetCellKind Kind = skBlank;
  bool Date = false;  // a numeric formula result shown as a date or time
  int32_t Text = -1;  // index into the sheet's texts, -1 for none
  double Value = 0;
};

// The largest sheets of the two formats.
inline constexpr int XlsxMaxRows = 1048576, XlsxMaxCols = 16384;
inline constexpr int XlsMaxRows = 65536, XlsMaxCols = 256;

class TSheet {
 public:
  QString Name;

  // Adds a cell; cells may come in any order until Finish sorts them by row, then column (a
  // later cell at the same place wins).
  void Add(const TSheetCell &Cell);
  // Adds a cell holding text.
  void AddText(int Row, int Col, TSheetCellKind Kind, const QString &Text, bool Date = false);
  void Finish();

  // The cell at (Row, Col) from 0, or nullptr when none is present.
  const TSheetCell *At(int Row, int Col) const;
  const std::vector<TSheetCell> &Cells() const { return FCells; }
  QString Text(const TSheetCell &Cell) const;
  // One past the last row and column that hold a cell (0 for an empty sheet).
  int RowCount() const { return FRows; }
  int ColCount() const { return FCols; }

 private:
  std::vector<TSheetCell> FCells;
  QStringList FTexts;
  int FRows = 0, FCols = 0;
  bool FSorted = true;
};

struct TWorkbook {
  QString FileName;
  std::vector<TSheet> Sheets;
  // Formula cells that hold no stored result (openpyxl writes formulas so): they read as empty
  // cells. Their number and the place of the first (sheet "Name", cell C2).
  int64_t UnstoredFormulas = 0;
  QString FirstUnstoredFormula;
};

// The column label of the 1-based column n: A..Z, AA..ZZ, AAA..; values below 1 count as 1.
QString ExcelColumnLetters(int n);

// The text a cell shows: numbers in the shortest form that reads back, dates and times in the
// platform's DateFormat ("YYYY-MM-DD HH:mm"), booleans TRUE or FALSE, texts and error codes as
// they stand; empty for no cell.
QString ShownCellText(const TSheet &Sheet, const TSheetCell *Cell, const QString &DateFormat);

// The serial of a date and time (days since 1899-12-30), or false when the parts name none.
bool SerialOfDateTime(int Year, int Month, int Day, int Hour, int Minute, double Second,
                      double &Serial);
