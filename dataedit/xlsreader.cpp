// The .xls reader on FreeXL. FreeXL hands dates and times over as text; they become serial
// numbers again (days since 1899-12-30, whatever date system the workbook uses). FreeXL passes
// formula cells over, gives booleans and error values as integers and allocates every cell the
// sheets declare: our own walk over the records checks the declared sizes first and supplies
// those cells (a later cell at one place wins).
#include "dataedit/workbook.h"
#include "dataedit/xlsformulas.h"

#include <QFile>
#include <QRegularExpression>

#include <freexl.h>

namespace {

// Two full sheets of the format; FreeXL keeps 16 bytes a declared cell.
constexpr int64_t MaxXlsDeclaredCells = int64_t(2) * XlsMaxRows * XlsMaxCols;

// The default branch keeps the number of a code without a sentence of its own, so that the message
// still tells such failures apart. FREEXL_OK has no case here; callers compare with it first.
QString FreeXLError(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND:
      return QStringLiteral("the file cannot be opened");
    case FREEXL_INSUFFICIENT_MEMORY:
      return QStringLiteral("not enough memory");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
      return QStringLiteral("the file holds no workbook");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
      return QStringLiteral("a text in an unsupported character set");
    case FREEXL_CRAFTED_FILE:
      return QStringLiteral("the file is severely damaged");
    default:
      return QStringLiteral("the workbook is damaged (FreeXL error %1)").arg(code);
  }
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a serial.
bool DateTextSerial(const char *Text, double &Serial) {
  // Both halves of the pattern are optional, so a blank text matches too; the test of captures 1
  // and 4 below turns it away. The pattern is static and so compiled once, as this runs for each
  // date cell.
  static const QRegularExpression re(QStringLiteral(
      R"(^\s*(?:(\d{4})-(\d{1,2})-(\d{1,2}))?\s*(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}(?:\.\d*)?))?)?\s*$)"));
  const QRegularExpressionMatch m = re.match(QString::fromUtf8(Text));
  if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(4).isEmpty())) return false;
  // Groups that took no part in the match are empty and toInt makes them 0: "10:20:30" is passed
  // on as year, month and day 0 with 10, 20 and 30.
  return SerialOfDateTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                          m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toDouble(),
                          Serial);
}

// Closes the workbook on every return path of ReadXlsWorkbook. A copy would close the same handle
// a second time, so pass H itself on, as the calls below do.
class THandle {
 public:
  ~THandle() {
    if (H) freexl_close(H);
  }
  const void *H = nullptr;
};

// RowDone hears the fraction of the sheet's rows read after each row; false from it stops.
bool ReadSheetCells(const void *h, unsigned Sheet, TSheet &Out, int64_t &Cells, QString &Reason,
                    const std::function<bool(double)> &RowDone) {
  if (const int rc = freexl_select_active_worksheet(h, Sheet); rc != FREEXL_OK) {
    Reason = FreeXLError(rc);
    return false;
  }
  unsigned rows = 0;
  unsigned short cols = 0;
  if (const int rc = freexl_worksheet_dimensions(h, &rows, &cols); rc != FREEXL_OK) {
    Reason = FreeXLError(rc);
    return false;
  }
  // The loop bounds come from the file, so they are cut to the format's limits before any cell is
  // asked for.
  rows = std::min<unsigned>(rows, XlsMaxRows);
  cols = std::min<unsigned short>(cols, XlsMaxCols);
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < cols; ++c) {
      FreeXL_CellValue v;
      // Empty cells and those FreeXL refuses are passed over before the count, so only cells that
      // are stored use up the limit.
      if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK || v.type == FREEXL_CELL_NULL) continue;
      // Cells belongs to the caller and runs on from sheet to sheet: the limit holds for the whole
      // workbook.
      if (++Cells > MaxWorkbookCells) {
        Reason = QStringLiteral("more than %1 cells").arg(MaxWorkbookCells);
        return false;
      }
      TSheetCell cell;
      cell.Row = int(r);
      cell.Col = int(c);
      switch (v.type) {
        case FREEXL_CELL_INT:
          cell.Kind = skNumber;
          cell.Value = v.value.int_value;
          Out.Add(cell);
          break;
        case FREEXL_CELL_DOUBLE:
          cell.Kind = skNumber;
          cell.Value = v.value.double_value;
          Out.Add(cell);
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          cell.Kind = skDate;
          // A date that cannot be turned into a serial is kept as the text FreeXL gave, so its
          // content is not lost.
          if (DateTextSerial(v.value.text_value, cell.Value))
            Out.Add(cell);
          else
            Out.AddText(cell.Row, cell.Col, skText, QString::fromUtf8(v.value.text_value));
          break;
        default:
          Out.AddText(cell.Row, cell.Col, skText,
                      v.value.text_value ? QString::fromUtf8(v.value.text_value) : QString());
      }
    }
    // r counts from 0, hence r + 1: of four rows the first reports 0.25 and the last 1.0.
    if (RowDone && !RowDone(double(r + 1) / rows)) {
      Reason = QStringLiteral("reading stopped");
      return false;
    }
  }
  Out.Finish();
  return true;
}

}  // namespace

bool ReadXlsWorkbook(const QString &FName, TWorkbook &Out, QString &Reason,
                     const TWorkbookProgress &Progress, int MaxSheets) {
  // FreeXL allocates every declared cell of every sheet when it opens the file.
  TXlsRecordsRead records;
  if (!ReadXlsRecords(FName, MaxSheets, records, Reason)) return false;
  // The sum covers all worksheets, also those beyond MaxSheets, because opening the file allocates
  // them as well. This test must therefore stay ahead of freexl_open.
  if (records.DeclaredCells > MaxXlsDeclaredCells) {
    Reason = QStringLiteral("the sheets declare %1 cells, more than %2")
                 .arg(records.DeclaredCells)
                 .arg(MaxXlsDeclaredCells);
    return false;
  }
  THandle h;
  const QByteArray path = QFile::encodeName(FName);
  if (const int rc = freexl_open(path.constData(), &h.H); rc != FREEXL_OK) {
    Reason = FreeXLError(rc);
    return false;
  }
  unsigned info = 0;
  if (freexl_get_info(h.H, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
      info == FREEXL_BIFF_OBFUSCATED) {
    Reason = QStringLiteral("the workbook is protected by a password");
    return false;
  }
  unsigned count = 0;
  if (const int rc = freexl_get_info(h.H, FREEXL_BIFF_SHEET_COUNT, &count); rc != FREEXL_OK) {
    Reason = FreeXLError(rc);
    return false;
  }
  if (count == 0) {
    Reason = QStringLiteral("the workbook names no worksheet");
    return false;
  }
  TWorkbook book;
  book.FileName = FName;
  // A negative MaxSheets becomes 0 rather than a huge unsigned number. With n = 0 the loop is
  // skipped, and with it the division by n in rowDone.
  const unsigned n = std::min<unsigned>(count, unsigned(std::max(MaxSheets, 0)));
  int64_t cells = 0;
  for (unsigned s = 0; s < n; ++s) {
    // The sheet is added even when its name cannot be read, so that its index stays the one
    // records.Formulas uses.
    book.Sheets.emplace_back();
    const char *name = nullptr;
    if (freexl_get_worksheet_name(h.H, static_cast<unsigned short>(s), &name) == FREEXL_OK && name)
      book.Sheets.back().Name = QString::fromUtf8(name);
    // With n = 4, half way through the second sheet (s = 1, Part = 0.5) this reports 37 percent.
    const auto rowDone = [&](double Part) {
      return !Progress || Progress(int((s + Part) * 100 / n));
    };
    if (!ReadSheetCells(h.H, s, book.Sheets.back(), cells, Reason, rowDone)) return false;
  }
  for (size_t s = 0; s < records.Formulas.size() && s < book.Sheets.size(); ++s) {
    TSheet &sheet = book.Sheets[s];
    for (const TXlsFormulaCell &f : records.Formulas[s]) {
      // The count goes on from FreeXL's cells. A boolean that FreeXL already gave as an integer
      // counts twice here, although only the later cell remains.
      if (++cells > MaxWorkbookCells) {
        Reason = QStringLiteral("more than %1 cells").arg(MaxWorkbookCells);
        return false;
      }
      if (f.Kind == skFormulaText || f.Kind == skError)
        sheet.AddText(f.Row, f.Col, f.Kind, f.Text);
      else
        sheet.Add({f.Row, f.Col, f.Kind, f.Date, -1, f.Value});
    }
    // Finish has already run at the end of ReadSheetCells; it is needed again because cells were
    // added after it.
    sheet.Finish();
  }
  // Out is assigned only here, so a failed read leaves the caller's workbook as it was.
  Out = std::move(book);
  return true;
}
