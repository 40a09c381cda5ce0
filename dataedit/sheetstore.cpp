// Sparse sheet cells, column letters and the texts cells show.
#include "dataedit/sheetstore.h"

#include "foundation/platformtext.h"

#include <QDate>

#include <algorithm>

namespace {

// Keeps a sheet's cells as a list ordered by row, then column, and turns them into texts. Readers
// add cells with Add or AddText and then call Finish; At relies on that order for its binary
// search. This one comparison serves adding, sorting and searching, so the three must keep using
// it together.
bool Before(const TSheetCell &a, const TSheetCell &b) {
  return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col;
}

}  // namespace

void TSheet::Add(const TSheetCell &Cell) {
  // A cell at the same place as the last one also clears the flag, so that Finish removes the
  // duplicate.
  if (!FCells.empty() && !Before(FCells.back(), Cell)) FSorted = false;
  FCells.push_back(Cell);
  FRows = std::max(FRows, Cell.Row + 1);
  FCols = std::max(FCols, Cell.Col + 1);
}

void TSheet::AddText(int Row, int Col, TSheetCellKind Kind, const QString &Text, bool Date) {
  TSheetCell cell;
  cell.Row = Row;
  cell.Col = Col;
  cell.Kind = Kind;
  cell.Date = Date;
  // The size before the append is the index the new text will have.
  cell.Text = int32_t(FTexts.size());
  FTexts.push_back(Text);
  Add(cell);
}

void TSheet::Finish() {
  if (FSorted) return;
  // Stable, so that of two cells at one place the later stays last and wins.
  std::stable_sort(FCells.begin(), FCells.end(), Before);
  auto out = FCells.begin();
  for (auto in = FCells.begin(); in != FCells.end(); ++in) {
    // After sorting, a neighbour that does not come later lies at the same place. The earlier one
    // is skipped, so the last of a run survives.
    if (std::next(in) != FCells.end() && !Before(*in, *std::next(in))) continue;
    *out++ = *in;
  }
  FCells.erase(out, FCells.end());
  FSorted = true;
}

const TSheetCell *TSheet::At(int Row, int Col) const {
  TSheetCell key;
  key.Row = Row;
  key.Col = Col;
  const auto it = std::lower_bound(FCells.begin(), FCells.end(), key, Before);
  // The search stops at the first cell not before the key, which may be a later cell, so the place
  // is compared.
  return it != FCells.end() && it->Row == Row && it->Col == Col ? &*it : nullptr;
}

QString TSheet::Text(const TSheetCell &Cell) const {
  // The range check turns -1, the mark for no text, into an empty string.
  return Cell.Text >= 0 && Cell.Text < FTexts.size() ? FTexts[Cell.Text] : QString();
}

QString ExcelColumnLetters(int n) {
  QString letters;
  // There is no zero digit, hence v - 1: 26 gives "Z", while 28 gives "B" and then "A" in front.
  for (int v = std::max(n, 1); v > 0; v = (v - 1) / 26) letters.prepend(QChar(u'A' + (v - 1) % 26));
  return letters;
}

QString ShownCellText(const TSheet &Sheet, const TSheetCell *Cell, const QString &DateFormat) {
  if (!Cell) return {};
  switch (Cell->Kind) {
    case skBlank:
      return {};
    case skNumber:
      return ShortestFloatText(Cell->Value);
    case skFormulaNumber:
      return Cell->Date ? FormatDateTimeText(DateFormat, Cell->Value)
                        : ShortestFloatText(Cell->Value);
    case skDate:
      return FormatDateTimeText(DateFormat, Cell->Value);
    case skBoolean:
      return Cell->Value != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
      return Sheet.Text(*Cell);
  }
}

bool SerialOfDateTime(int Year, int Month, int Day, int Hour, int Minute, double Second,
                      double &Serial) {
  // Seconds from 60 to below 61 pass, so 23:59:60 yields a time of exactly 1.
  if (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59 || Second < 0 || Second >= 61)
    return false;
  const double time = (Hour * 3600.0 + Minute * 60.0 + Second) / 86400.0;
  // All three date parts 0 mean a time alone: 12:00 gives 0.5.
  if (Year == 0 && Month == 0 && Day == 0) {
    Serial = time;
    return true;
  }
  const QDate date(Year, Month, Day);
  if (!date.isValid()) return false;
  // 1900-03-01 at 12:00 gives 61.5.
  Serial = double(QDate(1899, 12, 30).daysTo(date)) + time;
  return true;
}
