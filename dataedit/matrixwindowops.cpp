// The matrix window's table operations.
#include "dataedit/matrixwindowops.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/platformtext.h"

#include <algorithm>
#include <cmath>

namespace {

// Carries out the matrix window's resizing, heading pastes, deletions and status texts as free
// functions on a TDataTable or on plain text. Pasted text is cut by PastedLines, then by
// PastedItems, which cleans each item here, and the two heading pastes store the items by grid
// column. ResizeWithEmptyCells does not test the size itself; CheckNewSize is the separate test
// for that.
QString CleanItem(const QString &item) {
  QString clean;
  clean.reserve(item.size());
  // Splitting is done at "\n" only, so this also removes the "\r" of a Windows line end.
  for (const QChar ch : item)
    if (ch.unicode() >= 32) clean += ch;
  return clean.left(DTNameLength);
}

}  // namespace

TResizeCheck CheckNewSize(int64_t Columns, int64_t Rows) {
  // The product is formed only for positive sizes, so two large negative ones give rcInvalid, not
  // rcTooLarge.
  if (Columns > 0 && Rows > 0 && Columns * Rows > MatrixCellLimit) return rcTooLarge;
  if (Columns < 1 || Rows < 1) return rcInvalid;
  return rcOK;
}

int ResizeInputLimit(int Current) {
  // 3 allows 10, and 40 allows 80.
  return std::max(2 * Current, 10);
}

void ResizeWithEmptyCells(TDataTable &Table, int Columns, int Rows) {
  // The old sizes must be read before Resize, as they mark where the new cells begin.
  const int oldColumns = Table.NrOfColumns(), oldRows = Table.NrOfRows();
  TTableUpdate once(Table);
  Table.Resize(Columns, Rows);
  // Growing from 3 x 4 to 5 x 6 marks columns 4 to 5 over rows 1 to 6 here, then columns 1 to 3
  // over rows 5 to 6 below.
  if (Columns > oldColumns) Table.SetCellStates(oldColumns + 1, 1, Columns, Rows, csEmpty, loOR);
  if (Rows > oldRows && oldColumns > 0)
    Table.SetCellStates(1, oldRows + 1, std::min(oldColumns, Columns), Rows, csEmpty, loOR);
}

const QStringList &ScaleNamesEnglish() {
  // The order must match TMScaleType, because ScaleOfPastedName casts the position to that type.
  static const QStringList names = {"Unknown", "Nominal", "Ordinal", "Interval", "Ratio"};
  return names;
}

TMScaleType ScaleOfPastedName(const QString &Name) {
  const int ix = ScaleOfChosenName(Name, ScaleNamesEnglish());
  return ix < 0 ? stUnknown : static_cast<TMScaleType>(ix);
}

int ScaleOfChosenName(const QString &Text, const QStringList &TranslatedNames) {
  int found = -1;
  // The loop runs to the end, so if two names are equal the later one wins.
  for (int i = 0; i < TranslatedNames.size(); ++i)
    if (Text.toLower() == TranslatedNames[i].toLower()) found = i;
  return found;
}

QString CategorialMarker(TMScaleType Scale) {
  return Scale == stNominal || Scale == stOrdinal ? QStringLiteral("*") : QString();
}

int TypedClassNumber(const QString &Text, int Stored) {
  int64_t value = 0;
  // Text that is not a whole number keeps the stored class; a negative number becomes 0.
  if (!TextToInt64(Text, value)) return Stored;
  return static_cast<int>(std::clamp<int64_t>(value, 0, MaxClassNumber));
}

int PastedClassNumber(const QString &Text) {
  double value = 0;
  // Written as a negated comparison so that NaN also gives 0.
  if (!TextToFloat(Text, value) || !(value > 0)) return 0;
  // The limit is applied before the cast, so a huge value cannot overflow int.
  return static_cast<int>(std::min(std::nearbyint(value), double(MaxClassNumber)));
}

QStringList PastedLines(const QString &Text, bool OnlyEnded) {
  QStringList lines = Text.split(u'\n');
  // Drops whatever follows the last "\n": "a\nb\n" keeps a and b, while "a\nb" keeps only a.
  if (OnlyEnded) lines.removeLast();
  return lines;
}

QStringList PastedItems(const QString &Line) {
  QStringList items = Line.split(u'\t');
  for (QString &item : items) item = CleanItem(item);
  // Removes one trailing empty item at most, and after cleaning, so a lone "\r" counts as empty.
  if (!items.isEmpty() && items.last().isEmpty()) items.removeLast();
  return items;
}

void PasteIntoColumnHeadings(TDataTable &Data, int Top, int LeftGridCol, const QString &Text) {
  const QStringList lines = PastedLines(Text, false);
  // Each pasted line describes one table column, hence the bound on NrOfColumns.
  for (int k = 0; k < lines.size() && Top + k <= Data.NrOfColumns(); ++k) {
    const QStringList items = PastedItems(lines[k]);
    for (int n = 0; n < items.size(); ++n) {
      const int gridCol = LeftGridCol + n;
      if (gridCol == 1)
        Data.SetColName(Top + k, items[n]);
      else if (gridCol == 2)
        Data.SetMScaleType(Top + k, ScaleOfPastedName(items[n]));
    }
  }
}

void PasteIntoRowHeadings(TDataTable &Data, int Top, int LeftGridCol, const QString &Text) {
  const QStringList lines = PastedLines(Text, true);
  for (int k = 0; k < lines.size() && Top + k <= Data.NrOfRows(); ++k) {
    const QStringList items = PastedItems(lines[k]);
    for (int n = 0; n < items.size(); ++n) {
      const int gridCol = LeftGridCol + n;
      if (gridCol == 1)
        Data.SetRowAttrib(Top + k, PastedClassNumber(items[n]));
      else if (gridCol == 0 || gridCol == 2)
        Data.SetRowName(Top + k, items[n]);
    }
  }
}

QString SelectionAsText(const QList<QStringList> &Rows) {
  QString text;
  // The last row is ended too, so PastedLines with OnlyEnded keeps every row.
  for (const QStringList &row : Rows) text += row.join(u'\t') + QStringLiteral("\r\n");
  return text;
}

bool DeleteColumnRange(TDataTable &Data, int First, int Last) {
  if (First > Last) std::swap(First, Last);
  First = std::max(First, 1);
  Last = std::min(Last, Data.NrOfColumns());
  // At least one column must remain. Of 5 columns, 4 to 9 is clipped to 4 to 5 and removed, but 0
  // to 9 is refused.
  if (Last - First + 1 >= Data.NrOfColumns()) return false;
  // Going from right to left keeps the numbers of the columns still to be removed valid.
  for (int c = Last; c >= First; --c) Data.RemoveColumn(c);
  return true;
}

bool DeleteRowRange(TDataTable &Data, int First, int Last) {
  if (First > Last) std::swap(First, Last);
  First = std::max(First, 1);
  Last = std::min(Last, Data.NrOfRows());
  if (Last - First + 1 >= Data.NrOfRows()) return false;
  // A range wholly past the end is empty after clipping; nothing is removed and the result is
  // still true.
  if (First <= Last) Data.RemoveRows(First, Last);
  return true;
}

QString WrappedComment(const QString &Text) {
  const QString text = Text.trimmed();
  return text.startsWith(QStringLiteral("<p>"))
             ? text
             : QStringLiteral("<p>") + text + QStringLiteral("</p>");
}

QString StatusSizeText(int Columns, int Rows) {
  return QString::number(Columns) + QStringLiteral(" x ") + QString::number(Rows);
}

QString StatusIndexText(int Index, const QString &Name) {
  const QString number = QString::number(Index);
  // Each digit short of six adds two blanks: 42 gets 8, plus the fixed 2.
  const int fill = std::max(0, 6 - static_cast<int>(number.size()));
  return number + QString(2 * fill, u' ') + QStringLiteral("  ") + Name;
}

QString StatusValueText(double Value) {
  return strff(Value, 12, -2).trimmed();
}

QString StatusCellText(const TDataTable &Data, int Col, int Row) {
  return Data.IsEmpty(Col, Row) ? QString() : StatusValueText(Data.Elem(Col, Row));
}
