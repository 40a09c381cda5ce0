// TRLData: cells and marks, names and formats, structure changes, sorting, values, copies.
#include "controls/reportlistdata.h"

#include "foundation/assignment.h"
#include "foundation/codepage1252.h"
#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/platformtext.h"
#include "foundation/randomdraws.h"
#include "foundation/stringutils.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <new>

namespace {

// An 8-bit short string of at most n characters.
QString ShortString8(const QString &text, int n) {
  // The text is cut to n characters first and then passes through Windows-1252, so what is stored
  // can differ from what was given when it holds characters outside that code page.
  return DecodeWin1252(EncodeWin1252(text.left(n)));
}

QString DefaultColName(int c) {
  return QStringLiteral("C-%1").arg(c);
}

// The unsigned number at the 0-based index of text; 0 when there is none.
int DigitsAt(const QString &text, int index) {
  int n = 0;
  // The limit on n ends the loop before the int can overflow: "1234567" gives 123456, and no
  // result exceeds 999999.
  for (int i = index; i < text.size() && text[i].isDigit() && n < 100000; ++i)
    n = n * 10 + text[i].digitValue();
  return n;
}

}  // namespace

TRLData::TRLData(QObject *owner) : QObject(owner) {
  try {
    Strings.SetAllocRowsBy(10);
    ResizeColumnArrays(1);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTRLDataError>(this, QStringLiteral("failed to initialize (out of memory)"));
  }
  // Both handlers look up this object's own event at the time of the call, so an event assigned
  // later still takes effect. They capture this, which is why Assign must not leave another
  // object's handlers in Strings.
  Strings.OnBeforeSortExchange = [this](QObject *, const QString &in, QString &out) {
    if (OnBeforeSortExchange) OnBeforeSortExchange(this, in, out);
  };
  Strings.OnPercentDone = [this](QObject *, int percent) { ReportPercent(percent); };
}

void TRLData::ReportPercent(int Percent) {
  if (OnPercentDone) OnPercentDone(this, Percent);
}

void TRLData::SetFeedbackScale(int Cells) {
  FFeedbkNumCells = std::max(1, Cells);
  // The step is about one hundredth of the cells and at least 1, so it can serve as a divisor: 250
  // cells give 3, 50 cells give 1.
  FFeedbkStep = FFeedbkNumCells / 100 + 1;
}

// Columns that already exist keep their settings, and only those beyond the old size get a default
// name. Growing from 2 to 4 adds "C-3" and "C-4".
void TRLData::ResizeColumnArrays(int Value) {
  const size_t old = FColName.size();
  FColName.resize(size_t(Value));
  FColumnFormat.resize(size_t(Value));
  FColButMode.resize(size_t(Value), cmNone);
  FColMasked.resize(size_t(Value), false);
  for (size_t c = old; c < size_t(Value); ++c) FColName[c] = DefaultColName(int(c) + 1);
}

void TRLData::SetNrOfColumns(int Value) {
  Value = std::max(1, Value);
  try {
    // The string table keeps at least one row even when the list has none. A refused resize is
    // thrown as bad_alloc so that it ends in the same handler as a failed growth of the column
    // arrays.
    if (!Strings.Resize(Value, std::max(FNrOfRows, 1))) throw std::bad_alloc();
    ResizeColumnArrays(Value);
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTRLDataError>(this, MsgNotEnoughMemory);
  }
  // Set only after both resizes have succeeded, so the count does not run ahead of the storage
  // behind it.
  FNrOfCols = Value;
  SetFeedbackScale(std::max(FNrOfRows, 1) * (FNrOfCols + 1));
}

void TRLData::SetNrOfRows(int Value) {
  Value = std::max(0, Value);
  // Row 1 stays allocated when the list becomes empty, so its texts are wiped here; otherwise they
  // would show up again as soon as a row is added. Column 0 is not touched.
  if (Value == 0)
    for (int c = 1; c <= FNrOfCols; ++c)
      Strings.SetString(c, 1, IsMarkCol(c) ? Strings.GetString(c, 1).left(1) : QString());
  if (!Strings.Resize(FNrOfCols, std::max(Value, 1)))
    RaiseComponentError<EQKTRLDataError>(this, MsgNotEnoughMemory);
  FNrOfRows = Value;
  // The extra column in the product is the hidden column 0.
  SetFeedbackScale(FNrOfRows * (FNrOfCols + 1));
}

void TRLData::SetLastSortColumnSec(int Value) {
  if (Value >= -1 && Value <= FNrOfCols) FSortColumnSec = Value;
}

QString TRLData::GetElem(int ACol, int ARow) const {
  if (!ValidCell(ACol, ARow)) return QString();
  const QString s = Strings.GetString(ACol, ARow);
  // Column 0 can't be a check column, because GetColCheckMode returns cmNone for it, so its text
  // comes back whole.
  return IsMarkCol(ACol) ? s.mid(1) : s;
}

void TRLData::SetElem(int ACol, int ARow, const QString &Value) {
  if (!ValidCell(ACol, ARow)) return;
  if (!IsMarkCol(ACol)) return Strings.SetString(ACol, ARow, Value);
  const QString s = Strings.GetString(ACol, ARow);
  // Only the text behind the mark is replaced. A cell that was empty starts with a blank, which
  // means unmarked.
  Strings.SetString(ACol, ARow, (s.isEmpty() ? QChar(u' ') : s[0]) + Value);
}

bool TRLData::GetElemChecked(int ACol, int ARow) const {
  if (!ValidCell(ACol, ARow) || !IsMarkCol(ACol)) return false;
  const QString s = Strings.GetString(ACol, ARow);
  return !s.isEmpty() && s[0] != u' ';
}

// Writes the mark and leaves the visible text behind it alone. It tests nothing itself: the caller
// must have made sure that the column is a check column, or the first character of an ordinary
// text would be overwritten.
void TRLData::PutMark(int c, int r, bool Checked) {
  QString s = Strings.GetString(c, r);
  const QChar mark = Checked ? u'X' : u' ';
  if (s.isEmpty())
    s = mark;
  else
    s[0] = mark;
  Strings.SetString(c, r, s);
}

void TRLData::SetElemChecked(int ACol, int ARow, bool Value) {
  if (!ValidCell(ACol, ARow) || !IsMarkCol(ACol)) return;
  // Clears disabled rows as well, so that at most one mark is left. With Value false the radio
  // column ends up with no mark at all.
  if (GetColCheckMode(ACol) == cmRadio) SetAllMarks(ACol, false, false);
  PutMark(ACol, ARow, Value);
}

double TRLData::GetAsNumber(int ACol, int ARow) const {
  return NumberOfCell(ACol, ARow, QStringLiteral("TRLData"));
}

// Works on the visible text without its mark, so "X 3,5" in a check column is read as "3.5". Every
// comma becomes a point, so commas cannot serve as thousands separators.
double TRLData::NumberOfCell(int ACol, int ARow, const QString &ClassName) const {
  const QString t = ReplaceCharInString(StripLTBlanks(GetElem(ACol, ARow)), u',', u'.');
  if (t.isEmpty()) return 0;
  double v = 0;
  // The cell text is appended after the arg calls, so a "%1" inside it is not taken for a
  // placeholder. It is the stored string, which in a check column begins with the mark.
  if (!TextToFloat(t, v))
    throw EQKTDStructError(QStringLiteral("Class %1: invalid numeric string: [%2,%3]: ")
                               .arg(ClassName)
                               .arg(ACol)
                               .arg(ARow) +
                           Strings.GetString(ACol, ARow));
  return v;
}

QString FormatDefaultValue(const QString &fmt, int ARow) {
  // Both searches find the first bracket of their kind, so the type letter is the one right after
  // the first "[". The "#" of a read-only type is not a letter and ends here with an empty text.
  const qsizetype open = fmt.indexOf(u'['), close = fmt.indexOf(u']');
  if (open < 0 || close < 0 || open + 1 >= fmt.size() || !IsLetterChar(fmt[open + 1]))
    return QString();
  const QChar type = AsciiLowerChar(fmt[open + 1]);
  QString rest = fmt.mid(close + 1);
  // Drops the width part: "[i][5]rix3" first leaves "[5]rix3" and then "rix3". A format without a
  // width therefore loses everything up to a "]" in its own text.
  if (rest.contains(u']')) rest = rest.mid(rest.indexOf(u']') + 1);
  const QString lower = AsciiLowerCase(rest);
  switch (type.unicode()) {
    case u'c':
    case u'l':
      return rest.section(u'|', 0, 0);
    case u'd':
      return rest;
    case u'e':
    case u'f':
    case u'h':
    case u'i': {
      if (!lower.contains(QStringLiteral("rix"))) return rest;
      // Index 3 is the place right after a leading "rix", so "rix4" gives 4; without digits there
      // the count is 0.
      const int n = DigitsAt(rest, 3);
      if (type == u'h') return Hex(ARow, n);
      if (type == u'i') return Decimal(ARow, n);
      return strff(ARow, 1, std::min(n, 216));
    }
    case u's':
      // The length stands right after the five characters of "$pwd$", so "$pwd$8" asks for 8. Each
      // call draws a new word.
      return lower.contains(QStringLiteral("$pwd$")) ? RandomPronounceableWord(DigitsAt(rest, 5))
                                                     : rest;
    default:
      return QString();
  }
}

QString TRLData::GetCellDefaultValue(int ACol, int ARow) const {
  return FormatDefaultValue(GetColumnFormat(ACol), ARow);
}

QString TRLData::GetColName(int ColNr) const {
  return ValidCol(ColNr) ? FColName[size_t(ColNr - 1)] : QString();
}

void TRLData::SetColName(int ColNr, const QString &HLine) {
  if (ValidCol(ColNr)) FColName[size_t(ColNr - 1)] = ShortString8(HLine, RLNameLength);
}

QString TRLData::GetColumnFormat(int ColNr) const {
  return ValidCol(ColNr) ? FColumnFormat[size_t(ColNr - 1)] : QString();
}

void TRLData::SetColumnFormat(int ColNr, const QString &DefValue) {
  if (ValidCol(ColNr)) FColumnFormat[size_t(ColNr - 1)] = ShortString8(DefValue, RLFormatLength);
}

TCheckMode TRLData::GetColCheckMode(int ColNr) const {
  return ValidCol(ColNr) ? FColButMode[size_t(ColNr - 1)] : cmNone;
}

void TRLData::SetColCheckMode(int ColNr, TCheckMode Value) {
  if (!ValidCol(ColNr) || GetColCheckMode(ColNr) == Value) return;
  // The table's change event is switched off while the cells are rewritten, because a change of
  // mode can touch every row; a caller that needs a notice has to give it itself, as the list view
  // does.
  const TNotifyEvent saved = Strings.OnChange;
  Strings.OnChange = nullptr;
  const TCheckMode from = GetColCheckMode(ColNr);
  // The new mode has to be in place before the conversion, since SetAllMarks looks it up and does
  // nothing for cmNone.
  FColButMode[size_t(ColNr - 1)] = Value;
  ConvertColumnMarks(ColNr, from, Value);
  Strings.OnChange = saved;
}

void TRLData::ConvertColumnMarks(int c, TCheckMode From, TCheckMode To) {
  // A box column can hold several marks and a radio column only one, so all are cleared instead of
  // one being picked.
  if (From == cmBox && To == cmRadio) return SetAllMarks(c, false, false);
  // Radio to box needs no work, as both use the same stored form.
  if (From != cmNone && To != cmNone) return;
  for (int r = 1; r <= FNrOfRows; ++r) {
    const QString s = Strings.GetString(c, r);
    // Turning marks on makes "abc" into " abc"; turning them off makes "Xabc" into "abc" and drops
    // the mark for good. Empty cells stay empty, which already reads as unmarked.
    if (!s.isEmpty()) Strings.SetString(c, r, From == cmNone ? u' ' + s : s.mid(1));
  }
}

bool TRLData::ColumnMasked(int ColNr) const {
  return ValidCol(ColNr) && FColMasked[size_t(ColNr - 1)];
}

void TRLData::SetColumnMasked(int ColNr, bool Value) {
  if (ValidCol(ColNr)) FColMasked[size_t(ColNr - 1)] = Value;
}

QString TRLData::ExportedText(int c, int r) const {
  const QString s = GetElem(c, r);
  // An empty text stays empty even in a masked column; any other text gives the same mask,
  // whatever its length.
  return ColumnMasked(c) && !s.isEmpty() ? RLMaskedText : s;
}

int TRLData::ColumnIndex(const QString &Head, bool PartialMatch) const {
  const QString head = AsciiLowerCase(Head);
  // Where several names fit, the rightmost column wins. With PartialMatch an empty Head fits every
  // name and gives the last column.
  for (int c = FNrOfCols; c >= 1; --c) {
    const QString name = AsciiLowerCase(GetColName(c));
    if (PartialMatch ? name.contains(head) : name == head) return c;
  }
  return -1;
}

// Padded alone chooses between fixed widths and separators; when it is set, Separator is not used.
// The range is taken as given, and cells outside the table come out empty.
QString TRLData::TextForClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow,
                                  bool AddHeader, const QString &Separator, bool Padded) const {
  std::vector<int> width;
  if (Padded) {
    RightCol = std::min(RightCol, LeftCol + 9999);
    for (int c = LeftCol; c <= RightCol; ++c) {
      int w = AddHeader ? int(GetColName(c).size()) : 0;
      for (int r = TopRow; r <= BottomRow; ++r) {
        // A stored mark widens its column by one although only the text after it is written.
        const int mark = IsMarkCol(c) && !Strings.GetString(c, r).isEmpty() ? 1 : 0;
        w = std::max(w, int(ExportedText(c, r).size()) + mark);
      }
      // The extra character keeps neighbouring columns apart: a longest text of 6 gives a width of
      // 7.
      width.push_back(w + 1);
    }
  }
  // Header and data rows share this one routine, so they line up; it differs only in where the
  // field text comes from.
  const auto line = [&](const std::function<QString(int)> &field) {
    QString text;
    for (int c = LeftCol; c <= RightCol; ++c) {
      if (Padded)
        text += field(c).leftJustified(width[size_t(c - LeftCol)], u' ', true);
      else
        text += (c > LeftCol ? Separator : QString()) + field(c);
    }
    return text;
  };
  QString out;
  // The second line break leaves an empty line between the header and the data.
  if (AddHeader) out += line([&](int c) { return GetColName(c); }) + QStringLiteral("\n\n");
  for (int r = TopRow; r <= BottomRow; ++r)
    out += line([&](int c) { return ExportedText(c, r); }) + u'\n';
  return out;
}

void TRLData::CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow,
                              bool AddHeader, bool UseTabs) const {
  // The tab goes along in both cases but counts only with UseTabs; without it the fields are
  // padded.
  QGuiApplication::clipboard()->setText(TextForClipBoard(
      LeftCol, TopRow, RightCol, BottomRow, AddHeader, QStringLiteral("\t"), !UseTabs));
}

void TRLData::CopyToClipBoard(int LeftCol, int TopRow, int RightCol, int BottomRow,
                              bool AddHeader, const QString &Separator) const {
  QGuiApplication::clipboard()->setText(
      TextForClipBoard(LeftCol, TopRow, RightCol, BottomRow, AddHeader, Separator, false));
}

void TRLData::Fill(const QString &s) {
  // Starts at column 1, so the hidden key column keeps its texts. In check columns the mark is
  // read before the cell is overwritten and put in front of the new text.
  for (int c = 1; c <= FNrOfCols; ++c)
    for (int r = 1; r <= FNrOfRows; ++r)
      Strings.SetString(c, r, IsMarkCol(c) ? (GetElemChecked(c, r) ? u'X' : u' ') + s : s);
}

void TRLData::Clear() {
  Strings.Clear();
  // Runs over the array size and not FNrOfCols, because the arrays keep one entry even after the
  // last column was removed and the count is 0. The row and column counts are not changed here.
  for (int c = 1; c <= int(FColName.size()); ++c) {
    FColName[size_t(c - 1)] = DefaultColName(c);
    FColumnFormat[size_t(c - 1)].clear();
    FColButMode[size_t(c - 1)] = cmNone;
    FColMasked[size_t(c - 1)] = false;
  }
}

void TRLData::CopyRow(int Source, int Target) {
  if (Source >= 1 && Source <= FNrOfRows && Target >= 1 && Target <= FNrOfRows)
    Strings.CopyRow(Source, Target);
}

// Rows are searched in display order, and 0 means that nothing is marked, which is no valid row
// number.
int TRLData::FirstCheckedElemInCol(int ColNr) const {
  if (!IsMarkCol(ColNr)) return 0;
  for (int r = 1; r <= FNrOfRows; ++r)
    if (GetElemChecked(ColNr, r)) return r;
  return 0;
}

int TRLData::FirstCheckedElemInRow(int RowNr) const {
  if (RowNr < 1 || RowNr > FNrOfRows) return 0;
  for (int c = 1; c <= FNrOfCols; ++c)
    if (GetElemChecked(c, RowNr)) return c;
  return 0;
}

int TRLData::CountMarks(int Column, bool EnabledOnly) const {
  if (!IsMarkCol(Column)) return 0;
  int n = 0;
  for (int r = 1; r <= FNrOfRows; ++r)
    if (GetElemChecked(Column, r) && !(EnabledOnly && (Strings.GetRowAttrib(r) & RLRowDisabled)))
      ++n;
  return n;
}

int TRLData::CountCheckedElemsInRow(int Row) const {
  int n = 0;
  for (int c = 1; c <= FNrOfCols; ++c)
    if (GetElemChecked(c, Row)) ++n;
  return n;
}

void TRLData::SetAllMarks(int Column, bool Checked, bool EnabledOnly) {
  const TCheckMode mode = GetColCheckMode(Column);
  // Setting every mark would break the one-mark rule of a radio column, so only clearing is
  // allowed there. A column outside the table reports cmNone and is ignored too.
  if (mode == cmNone || (mode == cmRadio && Checked)) return;
  for (int r = 1; r <= FNrOfRows; ++r)
    if (!(EnabledOnly && (Strings.GetRowAttrib(r) & RLRowDisabled))) PutMark(Column, r, Checked);
}

void TRLData::InvertMarks(int Column, bool EnabledOnly) {
  // Limited to box columns, since inverting a radio column would leave marks on all rows but one.
  if (GetColCheckMode(Column) != cmBox) return;
  for (int r = 1; r <= FNrOfRows; ++r) {
    if (EnabledOnly && (Strings.GetRowAttrib(r) & RLRowDisabled)) continue;
    const QString s = Strings.GetString(Column, r);
    // An empty cell counts as unmarked and becomes "X".
    PutMark(Column, r, s.isEmpty() || s[0] != u'X');
  }
}

void TRLData::InsertColumn(int c) {
  if (!ValidCol(c)) return;
  // The insertion is judged by whether the table's column count has moved, so the count must be
  // read beforehand. On failure the exception leaves before the column arrays are touched.
  const int before = Strings.NrOfColumns();
  Strings.InsertColumn(c);
  if (Strings.NrOfColumns() == before) RaiseComponentError<EQKTRLDataError>(this, MsgNotEnoughMemory);
  const auto at = size_t(c - 1);
  // All four arrays must gain an entry at the same index, or settings would slide onto the wrong
  // column. The new column has an empty name, not the "C-n" form that SetNrOfColumns gives.
  FColName.insert(FColName.begin() + long(at), QString());
  FColumnFormat.insert(FColumnFormat.begin() + long(at), QString());
  FColButMode.insert(FColButMode.begin() + long(at), cmNone);
  FColMasked.insert(FColMasked.begin() + long(at), false);
  ++FNrOfCols;
  SetFeedbackScale(std::max(FNrOfRows, 1) * (FNrOfCols + 1));
}

void TRLData::InsertRow(int r) {
  // Takes existing positions only; a row at the end is added through SetNrOfRows.
  if (r < 1 || r > FNrOfRows) return;
  Strings.CommitSorting();
  Strings.InsertRow(r);
  ++FNrOfRows;
  SetFeedbackScale(FNrOfRows * (FNrOfCols + 1));
}

void TRLData::RemoveColumn(int c) {
  if (!ValidCol(c)) return;
  Strings.CommitSorting();
  Strings.RemoveColumn(c);
  if (FNrOfCols > 1) {
    const auto at = long(c - 1);
    FColName.erase(FColName.begin() + at);
    FColumnFormat.erase(FColumnFormat.begin() + at);
    FColButMode.erase(FColButMode.begin() + at);
    FColMasked.erase(FColMasked.begin() + at);
    --FNrOfCols;
  } else {
    // The arrays keep one blank entry while the count goes to 0. A later SetNrOfColumns(1) finds
    // that entry and leaves its name empty instead of writing "C-1".
    FColName.assign(1, QString());
    FColumnFormat.assign(1, QString());
    FColButMode.assign(1, cmNone);
    FColMasked.assign(1, false);
    FNrOfCols = 0;
  }
  SetFeedbackScale(std::max(FNrOfRows, 1) * (FNrOfCols + 1));
}

void TRLData::RemoveRow(int r) {
  if (r < 1 || r > FNrOfRows) return;
  Strings.CommitSorting();
  Strings.RemoveRow(r);
  --FNrOfRows;
  SetFeedbackScale(FNrOfRows * (FNrOfCols + 1));
}

// A text in the hidden column 0 is enough to keep a row from counting as empty. A row outside the
// table reads as empty, so callers pass valid rows.
bool TRLData::RowIsEmpty(int r) const {
  for (int c = 0; c <= FNrOfCols; ++c)
    if (!GetElem(c, r).isEmpty()) return false;
  return true;
}

void TRLData::RemoveEmptyRows() {
  // Goes from the bottom because RemoveRow moves the rows below up: with rows 2 and 3 empty, an
  // upward count would remove row 2 and then step over the old row 3.
  for (int r = FNrOfRows; r >= 1; --r)
    if (RowIsEmpty(r)) RemoveRow(r);
}

void TRLData::Sort(int PrimCol, int SecCol, bool Ascending) {
  FSortColumnPrim = PrimCol;
  FSortColumnSec = SecCol;
  FSortOrderPrim = Ascending;
  // This form has no direction for the secondary column, so ascending is what gets recorded.
  FSortOrderSec = true;
  Strings.Sort(PrimCol, SecCol, Ascending);
}

void TRLData::Sort(int PrimCol, int SecCol, bool AscendPrim, bool AscendSec) {
  FSortColumnPrim = PrimCol;
  FSortColumnSec = SecCol;
  FSortOrderPrim = AscendPrim;
  FSortOrderSec = AscendSec;
  Strings.Sort(PrimCol, SecCol, AscendPrim, AscendSec);
}

// Forgets the sort columns as well as asking the table to undo the order; ForgetSort alone leaves
// the display as it is.
void TRLData::UnSort() {
  ForgetSort();
  Strings.UnSort();
}

void TRLData::Assign(const QObject *Source) {
  const TRLData &src = AssignSourceAs<TRLData>(Source);
  // Assigning an object to itself ends here, before anything is copied.
  if (&src == this) return;
  try {
    // The constructor's handlers are bound to their own object, so this table's three are saved
    // and put back after the copy. One taken from the source would report in the source's name and
    // could be called after the source is gone.
    const TNotifyEvent onChange = Strings.OnChange;
    const TOnPercentDoneEvent onPercent = Strings.OnPercentDone;
    const TBeforeSortExchgEvent onSortKey = Strings.OnBeforeSortExchange;
    Strings.Assign(&src.Strings);
    Strings.OnChange = onChange;
    Strings.OnPercentDone = onPercent;
    Strings.OnBeforeSortExchange = onSortKey;
    FColName = src.FColName;
    FColumnFormat = src.FColumnFormat;
    FColButMode = src.FColButMode;
    FColMasked = src.FColMasked;
  } catch (const std::bad_alloc &) {
    RaiseComponentError<EQKTRLDataError>(this, MsgNotEnoughMemory);
  }
  // The counts follow only once the cells and column arrays have been copied, so running out of
  // memory there leaves them unchanged.
  FNrOfCols = src.FNrOfCols;
  FNrOfRows = src.FNrOfRows;
  FSortColumnPrim = src.FSortColumnPrim;
  FSortColumnSec = src.FSortColumnSec;
  FSortOrderPrim = src.FSortOrderPrim;
  FSortOrderSec = src.FSortOrderSec;
  FSortToggle = src.FSortToggle;
  FComment = src.FComment;
  FCommonHeader = src.FCommonHeader;
  FDataID = src.FDataID;
  // The sort-key handler is taken over from the source; the handlers for HTML export, text export
  // and progress stay this object's own.
  OnBeforeSortExchange = src.OnBeforeSortExchange;
  SetFeedbackScale(std::max(FNrOfRows, 1) * (FNrOfCols + 1));
}

// Turns the call round, so the copying rules stand in Assign alone.
void TRLData::AssignTo(QObject *Dest) const {
  AssignDestAs<TRLData>(Dest).Assign(this);
}
