// Texts of the data grid without painting.
#include "datatable/grid/gridtext.h"

#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "foundation/formatting.h"
#include "foundation/largeblocks.h"
#include "foundation/processors.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace {

// Turns table cells into display, editor and clipboard text and reads such text back. Display and
// editing share the number format and the rounding of a categorial value to a level, whose
// identifier, if there is one, stands in for the number. Copying writes blocks of rows into
// separate strings, on several threads when the block is large, and joins them in row order.
// Pasting goes line by line through LineFields and AddField, which collect cells and unreadable
// fields in one TClipText.
struct TFixedLimits {
  double U, L;
};
// Indexed by the number of decimals: the largest and smallest magnitude shown in fixed notation.
// With 2 decimals that is 0.01 to 999999.99.
constexpr std::array<TFixedLimits, 9> FixedLimits{{{999999999, 1},
                                                   {9999999.9, 0.1},
                                                   {999999.99, 0.01},
                                                   {99999.999, 0.001},
                                                   {9999.9999, 0.0001},
                                                   {999.99999, 0.00001},
                                                   {99.999999, 0.000001},
                                                   {9.9999999, 0.0000001},
                                                   {0.99999999, 0.00000001}}};

// The level of a nominal or ordinal cell, -1 when it lies outside 0..150.
int NominalLevel(double v) {
  // Rounding comes before the range test, so 150.4 is level 150 and 150.6 is none. NaN fails both
  // comparisons and gives -1.
  const double n = std::nearbyint(v);
  return (n >= 0 && n <= MaxNominalOrdinal) ? static_cast<int>(n) : -1;
}

QString WholeNumber(double v) {
  return strff(std::nearbyint(v), 1, 0);
}

// The clipboard text of a cell without a number, read back as an empty cell.
constexpr QLatin1StringView ClipNotANumber("####");

}  // namespace

bool ConvertGridNumber(const QString &text, double &v) {
  if (text.isEmpty()) return false;
  int idx = 1;
  v = ScanNumberAt(text, true, dsDot, idx);
  // The scan position is 1-based, so a text used up to its end leaves idx one past its length: 5
  // for "12.5".
  return idx == text.size() + 1;
}

QString FormatGridNumber(double x, int NumWidth, int decimals) {
  if (decimals >= 0 && decimals <= 8) {
    const double a = std::fabs(x);
    const TFixedLimits &lim = FixedLimits[decimals];
    // Zero lies below each lower limit but is still written in fixed notation. A value such as
    // 0.004 with 2 decimals would lose its digits and goes to the exponent form, as do decimals
    // outside 0..8.
    if (a <= lim.U && (a >= lim.L || x == 0)) return strff(x, NumWidth, decimals);
  }
  return strff(x, NumWidth + 6, -2);
}

QString GridCellText(const TDataTable &tab, int col, int row, int NumWidth, int decimals) {
  const uint8_t st = tab.CellState(col, row);
  // Tested before csNaN, so a cell with both bits shows nothing.
  if (st & csEmpty) return QString();
  if (st & csNaN) return QStringLiteral("-nan-");
  const double v = tab.Elem(col, row);
  if (!tab.IsCategorial(col)) return FormatGridNumber(v, NumWidth, decimals);
  const int n = NominalLevel(v);
  const QString id = n >= 0 ? tab.NominalID(col, n) : QString();
  if (!id.isEmpty()) return id;
  const QString scale =
      tab.MScaleType(col) == stNominal ? QStringLiteral("Nominal") : QStringLiteral("Ordinal");
  // Reached without an identifier and also for values outside the levels: 3 in a nominal column
  // reads "Nominal:3", 200 reads "Nominal:200".
  return scale + u':' + WholeNumber(v);
}

QString GridEditText(const TDataTable &tab, int col, int row, int NumWidth, int decimals) {
  // The cell state is not consulted, unlike in GridCellText, so the editor gets the stored number
  // even where the grid shows a blank. The scale name is left out too, because StoreGridEditText
  // could not read it back.
  const double v = tab.Elem(col, row);
  if (!tab.IsCategorial(col)) return FormatGridNumber(v, NumWidth, decimals);
  const int n = NominalLevel(v);
  const QString id = n >= 0 ? tab.NominalID(col, n) : QString();
  return id.isEmpty() ? WholeNumber(v) : id;
}

double ClampToRange(double v, double low, double high) {
  if (low == 0 && high == 0) return v;
  if (v < low) v = low;
  if (v > high) v = high;
  return v;
}

bool StoreGridEditText(TDataTable &tab, int col, int row, const QString &text, double low,
                       double high) {
  const uint8_t st = tab.CellState(col, row);
  if (!tab.IsCategorial(col)) {
    double v = 0;
    // A comma counts as the decimal point, so "1,5" is stored as 1.5. The return comes before the
    // first write to the table.
    if (!ConvertGridNumber(StripLTBlanks(ReplaceCharInString(text, u',', u'.')), v)) return false;
    tab.SetElem(col, row, ClampToRange(v, low, high));
    tab.SetCellState(col, row, st & ~csNaN);
    return true;
  }
  // Whole limits keep a clamped level whole: a range of 0.6 to 3.4 becomes 1 to 3.
  const double lo = std::nearbyint(low), hi = std::nearbyint(high);
  // Cut to the length at which identifiers are stored, so that a longer typed text can still match
  // one.
  const QString id = StripLTBlanks(text).left(NominalIDLength);
  const int n = tab.OrdinalOfNominalID(col, id, true);
  // The identifier is looked up before the text is taken as a number. If "7" is the identifier of
  // level 2, typing 7 stores 2.
  if (n < 0 && !IsValidInteger(id)) return false;
  // A known identifier keeps the other bits (imputed, marks) as a typed number does.
  tab.SetElem(col, row, ClampToRange(n >= 0 ? n : ParseFloat(id), lo, hi));
  tab.SetCellState(col, row, st & ~csNaN);
  return true;
}

namespace {

// The text of a large block runs to tens of megabytes, written once: in huge pages it faults in
// a few pages instead of one per 4 KB.
void ReserveHugePages(QString &Text) {
  AdviseHugePages(Text.data(), size_t(Text.capacity()) * sizeof(QChar));
}

void AppendClipCell(QString &Out, double v, uint8_t state, bool FullPrec, int decimals) {
  if (state & csNotNumber)
    Out += ClipNotANumber;
  else if (FullPrec)
    AppendStrff(Out, v, 22, -1);
  else
    AppendStrff(Out, v, 1, decimals);
}

}  // namespace

QString ClipCellText(double v, uint8_t state, bool FullPrec, int decimals) {
  QString text;
  AppendClipCell(text, v, state, FullPrec, decimals);
  return text;
}

QString ClipBlockText(const TDataTable &tab, int c1, int r1, int c2, int r2, bool FullPrec,
                      const std::vector<int> &Decimals) {
  const auto rows = [&](int first, int last, QString &out) {
    // 23 is the 22 characters asked for at full precision plus the separator; 12 is an estimate,
    // and the string grows if it is too small. The max guards against a part without rows.
    out.reserve(qsizetype(std::max(last - first + 1, 0)) * (c2 - c1 + 1) * (FullPrec ? 23 : 12));
    ReserveHugePages(out);
    for (int r = first; r <= last; ++r) {
      for (int c = c1; c <= c2; ++c) {
        out += c == c1 ? u' ' : u'\t';
        AppendClipCell(out, tab.Elem(c, r), tab.CellState(c, r), FullPrec, Decimals[c - c1]);
      }
      out += QLatin1StringView("\r\n");
    }
  };
  constexpr int64_t CellsPerThread = 50'000;
  // Widened before the multiplication, since rows times columns can exceed an int.
  const int64_t cells = int64_t(r2 - r1 + 1) * (c2 - c1 + 1);
  // One thread for each full 50,000 cells: 120,000 cells get 2 if the processors allow, fewer than
  // 100,000 stay on the calling thread, and 8 is the limit.
  const int threads = int(std::clamp<int64_t>(
      std::min<int64_t>(cells / CellsPerThread, UsableProcessorCount()), 1, 8));
  std::vector<QString> parts(static_cast<size_t>(threads));
  // Rows per part, rounded up. Rows 1 to 10 on 4 threads give a step of 3 and the parts 1-3, 4-6,
  // 7-9 and 10. Rounding up can leave the last parts empty, as with 5 rows on 4 threads.
  const int step = (r2 - r1 + threads) / threads;
  const auto part = [&](int k) {
    // Each part fills a string of its own, so the threads share no output.
    rows(r1 + k * step, std::min(r1 + (k + 1) * step - 1, r2), parts[size_t(k)]);
  };
  if (threads == 1)
    part(0);
  else
    TWorkPool(threads, part).Run(threads, false);
  qsizetype length = 0;
  for (const QString &part : parts) length += part.size();
  QString text;
  text.reserve(length);
  ReserveHugePages(text);
  // Joined by part number, so the rows stay in order whichever thread finishes first.
  for (const QString &part : parts) text += part;
  return text;
}

namespace {

// A field is a number when the whole of it is one, with the chosen decimal separator; "####" and
// a field of blanks stand for an empty cell.
void AddField(QStringView Field, int Col, int Row, int DecP, TClipText &Out) {
  const QString f = Field.trimmed().toString();
  double v = 0;
  const QByteArray bytes = f.toLatin1();
  if (f.isEmpty() || f == ClipNotANumber) {
    Out.Cells.push_back({Col, Row, 0, true});
  } else if (f.size() == bytes.size() &&
             ParseWholeNumber(bytes.constData(), bytes.constData() + bytes.size(), DecP, v)) {
    Out.Cells.push_back({Col, Row, v, false});
  } else {
    // Listed in both places: the text for the caller to report, the empty cell to hold the column.
    Out.NotNumbers.push_back({Col, Row, f});
    Out.Cells.push_back({Col, Row, 0, true});
  }
}

bool Separates(QChar c, QChar DecSep) {
  // With "." as the decimal separator "1,5" is two fields, with "," it is one number. The tab is
  // missing because lines with tabs are split elsewhere.
  return c == u' ' || c == u'\r' || c == u';' || (c == u',' && DecSep != u',');
}

// The fields of the line: with tabs one a tab, else those between blanks, CR, ";" and the comma
// (unless it is the decimal separator). False for a line without tabs or fields.
bool LineFields(QStringView Line, int Row, QChar DecSep, TClipText &Out) {
  const int decP = DecSep == u',' ? dsComma : dsDot;
  if (Line.contains(u'\t')) {
    int col = 0;
    // Empty fields count here: a tab after 1 and two before 3 would put 3 in a later column, with
    // empty cells between. A CR at the end of the line is trimmed off in AddField.
    for (QStringView field : Line.split(u'\t')) AddField(field, col++, Row, decP, Out);
    return true;
  }
  int col = 0;
  for (qsizetype p = 0; p < Line.size();) {
    // A row of separators is skipped as one, so "1;;3" fills columns 0 and 1 without an empty cell
    // between them.
    if (Separates(Line[p], DecSep)) {
      ++p;
      continue;
    }
    qsizetype e = p;
    while (e < Line.size() && !Separates(Line[e], DecSep)) ++e;
    AddField(Line.mid(p, e - p), col++, Row, decP, Out);
    p = e;
  }
  return col > 0;
}

}  // namespace

TClipText ExtractClipCells(const QString &text, QChar DecSep) {
  TClipText out;
  // Lines before the first one with a field are left out.
  int line = 0, firstLine = -1;
  for (QStringView l : QStringView(text).split(u'\n')) {
    // The row is 0 until a line has yielded a field, and that line becomes row 0. Later blank
    // lines add no cells but still count, so "1", a blank line and "2" give rows 0 and 2.
    if (LineFields(l, firstLine < 0 ? 0 : line - firstLine, DecSep, out) && firstLine < 0)
      firstLine = line;
    ++line;
  }
  return out;
}

bool ClipMatrixSize(const QString &text, QChar DecSep, int &NCols, int &NRows) {
  NCols = 1;
  NRows = 1;
  const TClipText read = ExtractClipCells(text, DecSep);
  // Measured from the cells read, so blank lines at the end of the text do not enlarge the block.
  for (const TClipCell &n : read.Cells) {
    NCols = std::max(NCols, n.Col + 1);
    NRows = std::max(NRows, n.Row + 1);
  }
  return !read.Cells.empty();
}

int NextPrecision(int decimals) {
  const int d = decimals - 1;
  return d < -1 ? 10 : d;
}

int LimitDecPlaces(int dp) {
  // Within this range FormatGridNumber uses fixed notation for 0 to 8 only; -1, 9 and 10 give its
  // exponent form.
  return std::clamp(dp, -1, 10);
}
