// TDataTable CSV exchange: the export with its text hook and the import, which counts the file's
// lines in a first pass, reads them into a scratch table in a second and replaces the table only
// at the end.
#include "datatable/datatable.h"

#include "datatable/csvexport.h"
#include "datatable/csvimport.h"
#include "datatable/datatable_files.h"
#include "datatable/datatable_internal.h"
#include "datatable/nominalmerges.h"
#include "datatable/textchunks.h"
#include "foundation/codepage1252.h"
#include "foundation/datafilecheck.h"
#include "foundation/decimalseparator.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/safesave.h"
#include "matrix/matrix.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A file that would need more columns or cells than this is refused before the storage grows:
// one line of many fields beside many short lines would otherwise exhaust memory. Below the fixed
// caps (MaxFileCells as for the other table files) the cells are held to a multiple of the file
// length, which real files, ragged ones included, stay far below.
constexpr int MaxCSVColumns = 1 << 20;
constexpr int64_t MinCSVCellBound = int64_t(1) << 20;
constexpr int64_t CSVCellsPerByte = 64;
constexpr int TooLargeCode = ciTooLarge;

int64_t CellBound(qsizetype FileLength) {
  return std::min(MaxFileCells, std::max(MinCSVCellBound, CSVCellsPerByte * int64_t(FileLength)));
}

constexpr std::array<char, 6> DelimiterChars = {'\0', ' ', ';', ',', ':', '\t'};

QChar ExportDelimiter(TCSVDelimiters d) {
  return d > csvUnknown && d <= csvTab ? QChar(DelimiterChars[d]) : QChar(u',');
}

// Enclosed in quotes, its quotes doubled, when it holds the delimiter, a quote or a line break,
// so that every reader of the format takes it back whole.
QString Quoted(QString text, QChar delimiter) {
  const bool quote = text.contains(delimiter) || text.contains(u'"') || text.contains(u'\n') ||
                     text.contains(u'\r');
  if (!quote) return text;
  text.replace(u'"', QStringLiteral("\"\""));
  return u'"' + text + u'"';
}

// What a field that is no number of the program's syntax stands for.
enum TFieldMark { fmText, fmNaNCell, fmMissing, fmPlusInf, fmMinusInf };

// "NAN" exactly as the writers put it is the program's not-a-number cell; blanks, "NA" and "NaN"
// in other cases (R, pandas) mark a missing value, "inf" and "Infinity" with a sign the
// infinities.
TFieldMark MarkOf(const char *b, const char *e) {
  if (e - b == 3 && std::memcmp(b, "NAN", 3) == 0) return fmNaNCell;
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  if (b == e) return fmMissing;
  const bool hasSign = *b == '-' || *b == '+';
  const bool negative = *b == '-';
  if (hasSign) ++b;
  char word[8];
  const size_t n = size_t(e - b);
  if (n > sizeof word) return fmText;
  for (size_t i = 0; i < n; ++i) word[i] = char(std::tolower(uchar(b[i])));
  const std::string_view w(word, n);
  if (!hasSign && (w == "na" || w == "nan")) return fmMissing;
  if (w == "inf" || w == "infinity") return negative ? fmMinusInf : fmPlusInf;
  return fmText;
}

// The field of cell (c, r). An identifier that would read as a number's mark is quoted: the
// reader takes quoted marks as texts.
QString CellField(const TDataTable &t, int c, int r, int Precision, QChar d, QChar Decimal) {
  const uint8_t s = t.CellState(c, r);
  if (s & csNaN) return QStringLiteral("NAN");
  if (s & csEmpty) return QString();
  if (t.IsCategorial(c)) {
    const double v = t.Elem(c, r);
    const int ord = std::fabs(v) < 2e9 ? int(v) : -1;
    const QString id = t.NominalID(c, ord);
    if (id.isEmpty()) return ScaleName(t.MScaleType(c)) + u'-' + strff(v, 1, 0);
    const QByteArray bytes = id.toLatin1();
    const bool mark = MarkOf(bytes.data(), bytes.data() + bytes.size()) != fmText;
    return mark ? u'"' + id + u'"' : Quoted(id, d);
  }
  const double v = t.Elem(c, r);
  // pandas reads the infinities only without blanks in front of them
  QString text = std::isinf(v) ? strff(v, 1, 0) : FormatFloatFitWhole(v, Precision + 6, Precision);
  return Quoted(Decimal == u'.' ? text : text.replace(u'.', Decimal), d);
}

// How WriteCSV lays out the file.
struct TCSVLayout {
  QChar Delimiter, Decimal;
  int Precision;
  bool ColHeaders, RowHeaders, RowAttributes, Comment;
  // Whether the lines go through the table's OnExportText.
  bool TextHook;
};

void ExportLine(TDataTable &t, const TCSVLayout &L, TLineWriter &w, int mode, int index,
                QString line) {
  if (L.TextHook && t.OnExportText) t.OnExportText(&t, mode, index, line);
  w.Line(line);
}

// Report gets the percentage of the rows written; false from it stops the writing (false).
bool WriteCSV(TDataTable &t, TLineWriter &w, const TCSVLayout &L,
              const std::function<bool(int)> &Report) {
  const QChar d = L.Delimiter;
  if (L.Comment) w.Line(t.Comment());
  if (L.ColHeaders) {
    QString line = L.RowHeaders ? QString(d) : QString();
    if (L.RowAttributes) line += QStringLiteral("Attribute") + d;
    for (int c = 1; c <= t.NrOfColumns(); ++c)
      line += (c > 1 ? QString(d) : QString()) + Quoted(t.ColName(c), d);
    ExportLine(t, L, w, 1, 0, line);
  }
  const int rows = t.NrOfRows(), step = std::max(rows / 100, 1);
  for (int r = 1; r <= rows; ++r) {
    if (r % step == 0 && !Report(int(std::lround(100.0 * r / rows)))) return false;
    QString line;
    if (L.RowHeaders) line += Quoted(t.RowName(r), d) + d;
    if (L.RowAttributes) line += QString::number(t.RowAttrib(r)) + d;
    for (int c = 1; c <= t.NrOfColumns(); ++c)
      line += (c > 1 ? QString(d) : QString()) + CellField(t, c, r, L.Precision, d, L.Decimal);
    ExportLine(t, L, w, 2, r, line);
  }
  return w.Flush();
}

// The text of the file: plain or UTF-8 bytes after a byte-order mark, read in chunks; a wide
// encoding (UTF-16, UTF-32) is converted to UTF-8 in memory first. Null when it cannot be read.
std::unique_ptr<TTextChunks> OpenCSVText(QFile &f, bool &Utf8) {
  if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) return nullptr;
  int encoding = fePlain;
  try {
    encoding = DetectFileEncoding(f.fileName());
  } catch (const EQKTError &) {
    return nullptr;
  }
  // By the code of DetectFileEncoding: the decoder and the length of the byte-order mark.
  static const std::pair<QStringDecoder::Encoding, int> wide[4] = {{QStringDecoder::Utf16LE, 2},
                                                                   {QStringDecoder::Utf16BE, 2},
                                                                   {QStringDecoder::Utf32LE, 4},
                                                                   {QStringDecoder::Utf32BE, 4}};
  const bool isWide = encoding >= feUTF16LE && encoding <= feUTF32BE;
  Utf8 = isWide || encoding == feUTF8;
  if (!isWide) return std::make_unique<TTextChunks>(f, encoding == feUTF8 ? 3 : 0);
  const QByteArray bytes = f.readAll();
  if (bytes.size() != f.size()) return nullptr;
  QStringDecoder decoder(wide[encoding].first);
  return std::make_unique<TTextChunks>(QString(decoder(bytes.mid(wide[encoding].second))).toUtf8());
}

// Whether bytes without a byte-order mark are UTF-8, as R and pandas write them: every byte
// beyond ASCII stands in a well-formed sequence and there is at least one. Windows-1252 text
// with letters beyond ASCII practically never passes.
class TUtf8Check {
 public:
  void Add(const char *b, const char *e) {
    for (; b < e && FValid; ++b) {
      const auto c = uint8_t(*b);
      if (FPending > 0) {
        FValid = (c & 0xC0) == 0x80;
        --FPending;
      } else if (c >= 0x80) {
        FMultibyte = true;
        FPending = c >= 0xC2 && c <= 0xDF   ? 1
                   : c >= 0xE0 && c <= 0xEF ? 2
                   : c >= 0xF0 && c <= 0xF4 ? 3
                                            : -1;
        FValid = FPending > 0;
      }
    }
  }
  bool IsUtf8() const { return FValid && FMultibyte && FPending == 0; }

 private:
  bool FValid = true, FMultibyte = false;
  int FPending = 0;
};

// The lines of the text (a last one without a line feed counts) and, with Counts, how often
// each of DelimiterChars occurs (NUL among them); with Utf8, whether the bytes are UTF-8.
// Progress is asked after every chunk; false when a read failed or it stopped.
bool ScanText(TTextChunks &Text, std::array<int64_t, DelimiterChars.size()> *Counts,
              TUtf8Check *Utf8, const TReadProgressEvent &Progress, int64_t &Lines) {
  Lines = 0;
  return Text.ForEach([&](const char *b, const char *e, int64_t) {
    Lines += std::count(b, e, '\n') + (e[-1] != '\n');
    if (Utf8) Utf8->Add(b, e);
    if (Counts)
      for (size_t k = 0; k < DelimiterChars.size(); ++k)
        (*Counts)[k] += std::count(b, e, DelimiterChars[k]);
    // The bytes count as taken once the table holds them.
    return !Progress || Progress(0, Text.Size());
  });
}

// The most frequent delimiter character, the earlier one on a tie.
char MostFrequentDelimiter(const std::array<int64_t, DelimiterChars.size()> &Counts) {
  size_t best = 0;
  for (size_t k = 1; k < DelimiterChars.size(); ++k)
    if (Counts[k] > Counts[best]) best = k;
  return DelimiterChars[best];
}

}  // namespace

// One pass over the lines of a CSV text into a scratch table.
class TCSVReader {
 public:
  TCSVReader(TDataTable &Owner, TDataTable &t, bool Utf8, char Delimiter, int DecSep,
             bool ColHeaders, bool RowHeaders, const TReadProgressEvent &Progress)
      : FOwner(Owner),
        FT(t),
        FUtf8(Utf8),
        FD(Delimiter),
        FColHeaders(ColHeaders),
        FRowHeaders(RowHeaders),
        FDecSep(DecSep),
        FProgress(Progress) {}

  // The reader's codes; ciTooLarge (table unchanged) for a file beyond the column or cell bound,
  // ciAborted (table unchanged) when Progress stopped the import.
  // The decimal separator is "," for a Decimal of ",", else ".".
  static int Import(TDataTable &t, const QString &FName, TCSVDelimiters Delimiter, QChar Decimal,
                    int NLinesSkip, int LastImportLine, bool ColHeaders, bool RowHeaders,
                    const TReadProgressEvent &Progress = {}) {
    const int decSep = Decimal == u',' ? dsComma : dsDot;
    const auto refuse = [&t](int code, const QString &reason) {
      TTableFill::SetReadFailure(t, TextReadFailure(0, 0, reason));
      return code;
    };
    if (NLinesSkip < 0 || LastImportLine < 0)
      return refuse(ciNegativeLines,
                    QStringLiteral("the lines to skip (%1) and the last line (%2) must not be "
                                   "negative")
                        .arg(NLinesSkip)
                        .arg(LastImportLine));
    if (LastImportLine != 0 && LastImportLine <= NLinesSkip)
      return refuse(ciLastLineNotAfterSkip,
                    QStringLiteral("the last line to import (%1) is not after the %2 lines to "
                                   "skip")
                        .arg(LastImportLine)
                        .arg(NLinesSkip));
    if (const QString why = TextFileRefusal(FName); !why.isEmpty())
      return refuse(ciUnreadable, why);
    QFile file(FName);
    bool utf8 = false;
    const std::unique_ptr<TTextChunks> text = OpenCSVText(file, utf8);
    const auto unreadable = [&] {
      return refuse(ciUnreadable, QStringLiteral("the file cannot be read"));
    };
    if (!text) return unreadable();
    const bool detect = !(Delimiter > csvUnknown && Delimiter <= csvTab);
    std::array<int64_t, DelimiterChars.size()> counts{};
    int64_t lines = 0;
    TUtf8Check utf8Check;
    if (!ScanText(*text, detect ? &counts : nullptr, utf8 ? nullptr : &utf8Check, Progress, lines))
      return text->Stopped() ? refuse(ciAborted, QStringLiteral("reading was stopped"))
                             : unreadable();
    utf8 = utf8 || utf8Check.IsUtf8();
    // With the decimal comma the comma cannot part the fields.
    if (decSep == dsComma) counts[csvComma] = 0;
    const char d = detect ? MostFrequentDelimiter(counts) : DelimiterChars[Delimiter];
    const int oldCols = t.NrOfColumns(), oldRows = t.NrOfRows();
    const std::unique_ptr<TDataTable> scratch = TTableFill::Scratch(t);
    TCSVReader reader(t, *scratch, utf8, d, decSep, ColHeaders, RowHeaders, Progress);
    const int code = reader.Read(*text, lines, NLinesSkip, LastImportLine);
    if (code == ciUnreadable) return unreadable();
    TTableFill::SetReadFailure(t, reader.Failure());
    if (code == TooLargeCode || code == ciAborted) return code;
    TTableUpdate once(t, tcWhole);
    TTableFill::Swap(t, *scratch);
    AnnounceEveryPart(t);
    if (oldCols != t.NrOfColumns() || oldRows != t.NrOfRows()) t.ChangedSize(oldCols, oldRows);
    return code;
  }

  // Text is the file's text of LineCount lines; ciUnreadable when a read failed on the way.
  int Read(TTextChunks &Text, int64_t LineCount, int NLinesSkip, int LastLine) {
    const int64_t maxLines64 = LastLine == 0 ? LineCount : std::min<int64_t>(LastLine, LineCount);
    FMaxCells = CellBound(Text.Size());
    // Sized for every line after the skipped ones and the headings, so that the columns need
    // not be shrunk, which copies them, unless there are blank lines.
    const int64_t rows = std::max<int64_t>(maxLines64 - NLinesSkip - (FColHeaders ? 1 : 0), 0);
    if (rows > FMaxCells) {
      TooLarge(0);
      return FCode;
    }
    const int maxLines = int(std::min<int64_t>(maxLines64, INT_MAX));
    FT.Resize(1, int(rows));
    FColumns.assign(1, TColumnKind());
    EmptyColumn(1);
    const int64_t progressStep = std::max<int64_t>(LineCount / 100, 1);
    const int64_t size = Text.Size(), reportStep = std::max<int64_t>(size / 200, 1);
    int64_t nextReport = 0;
    int L = 0, lineNo = 0;
    // A record whose quoted field holds line breaks, gathered over its lines; FLineNo is its first.
    std::string open;
    const auto record = [&](const char *b, const char *e) {
      ++L;
      if (L % progressStep == 0) FOwner.DoPercentDone(int(std::lround(100.0 * L / LineCount)));
      ReadLine(L, b, e);
      open.clear();
    };
    const auto lines = [&](const char *chunk, const char *end, int64_t offset) {
      for (const char *p = chunk; lineNo < maxLines && p < end && FCode != TooLargeCode;) {
        ++lineNo;
        if (const int64_t at = offset + (p - chunk); FProgress && at >= nextReport) {
          if (!FProgress(at, size)) {
            FCode = ciAborted;
            return false;
          }
          nextReport = at + reportStep;
        }
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', end - p));
        const char *b = p, *e = lf ? lf : end;
        p = lf ? lf + 1 : end;
        const bool cr = e > b && e[-1] == '\r';
        if (cr) --e;
        if (lineNo <= NLinesSkip) continue;
        // A line break inside quotes belongs to the text as the file holds it, CR included.
        if (!open.empty()) {
          open.append(1, '\n').append(b, e);
          if (OpenAtEnd(open)) {
            if (cr) open += '\r';
            continue;
          }
          b = open.data();
          e = b + open.size();
        } else if (b == e) {
          continue;
        } else {
          FLineNo = lineNo;
          if (std::memchr(b, '"', e - b) && OpenAtEnd(open.assign(b, e))) {
            if (cr) open += '\r';
            continue;
          }
        }
        record(b, e);
      }
      return lineNo < maxLines && FCode != TooLargeCode;
    };
    if (!Text.ForEach(lines) && !Text.Stopped()) return ciUnreadable;
    if (FCode == ciAborted) return FCode;
    // A quote never closed runs to the end of the lines read.
    if (!open.empty() && FCode != TooLargeCode) record(open.data(), open.data() + open.size());
    FT.SetNrOfRows(std::max(L - (FColHeaders ? 1 : 0), 0));
    TTableFill::FitNames(FT);
    return FCode;
  }

  // The record of the first cell whose text was lost, with the number of such cells; the place
  // of a file that is too large; empty when nothing happened. A file read whole adds its remarks.
  TReadFailure Failure() const {
    TReadFailure failure = FailureRecord();
    if (FCode != ciAborted && FCode != TooLargeCode) failure.Remarks = Remarks();
    return failure;
  }

  // What the table read holds that the file may not have meant: texts that became one value,
  // a last column without a name or a value (every line ending with the separator), and column
  // names that stand more than once.
  QStringList Remarks() const {
    QStringList remarks = FMerges.Remarks(FT);
    const int last = FT.NrOfColumns();
    if (last > 1 && FT.NrOfRows() > 0 && (!FColHeaders || FT.ColName(last).isEmpty())) {
      const uint8_t *states = TTableFill::States(FT, last);
      if (std::all_of(states, states + FT.NrOfRows(), [](uint8_t s) { return s == csEmpty; }))
        remarks << QStringLiteral("column %1 has neither a name nor a value: the lines end with "
                                  "the separator")
                       .arg(last);
    }
    if (!FColHeaders) return remarks;
    QHash<QString, int> first;
    int repeated = 0;
    QString pair;
    for (int c = 1; c <= last; ++c) {
      const QString name = FT.ColName(c);
      if (name.isEmpty()) continue;
      const auto known = first.constFind(name);
      if (known == first.constEnd()) {
        first.insert(name, c);
      } else if (++repeated == 1) {
        pair = QStringLiteral("columns %1 and %2 are both named %3")
                   .arg(QString::number(*known), QString::number(c), QuotedFound(name));
      }
    }
    if (repeated == 1) remarks << pair;
    if (repeated > 1)
      remarks << pair + QStringLiteral(", and %1 more columns repeat a name before them")
                            .arg(repeated - 1);
    return remarks;
  }

  TReadFailure FailureRecord() const {
    if (FCode == ciAborted)
      return TextReadFailure(FLineNo, 0, QStringLiteral("reading was stopped"));
    if (FCode == TooLargeCode)
      return TextReadFailure(FEventLine, FEventField,
                             QStringLiteral("the file needs more columns or cells than a file of "
                                            "its length can hold"));
    if (FLost == 0)
      return FOddLines == 0 ? TReadFailure() : TextReadFailure(FOddLine, 0, FieldCounts(false));
    const QString what = FFirst.Code == ciTooManyIDs
                             ? QStringLiteral(
                                   "%1 would be the 152nd nominal identifier of its column, which "
                                   "holds 151")
                                   .arg(QuotedFound(FFirst.Text))
                             : QStringLiteral("%1 is no number, in a column of numbers")
                                   .arg(QuotedFound(FFirst.Text));
    const QString lost =
        FLost == 1 ? what + QStringLiteral(" (the cell is left empty)")
                   : what + QStringLiteral(", the first of %1 cells left empty").arg(FLost);
    return TextReadFailure(FFirst.Line, FFirst.Field,
                           FOddLines == 0 ? lost : lost + QStringLiteral("; ") + FieldCounts(true));
  }

  // Lines whose field count differs from the first line's (the header's): the first of them is
  // named, at its own line or, beside another failure, in words.
  QString FieldCounts(bool WithLine) const {
    const QString first = FColHeaders ? QStringLiteral("the header") : QStringLiteral("line 1");
    QString text = WithLine ? QStringLiteral("line %1 has ").arg(FOddLine) : QString();
    text +=
        QStringLiteral("%1 fields where %2 has %3").arg(FOddFields).arg(first).arg(FFirstFields);
    return FOddLines == 1
               ? text + QStringLiteral(" (the only such line)")
               : text + QStringLiteral(", the first of %1 lines of another count").arg(FOddLines);
  }

 private:
  // A text in a file line and field.
  struct TPlace {
    int Code = ciOK;
    int Line = 0, Field = 0;
    QString Text;
    bool Before(const TPlace &Other) const {
      return Other.Line == 0 || Line < Other.Line || (Line == Other.Line && Field < Other.Field);
    }
  };

  // What the reader knows of a column: whether a number came, and its first text before that.
  struct TColumnKind {
    bool HasNumber = false;
    TPlace FirstText;
  };

  void TooLarge(int k) {
    FCode = TooLargeCode;
    FEventLine = FLineNo;
    FEventField = k;
  }

  // Count cells whose texts were lost, the first of them at Place; the later event gives the code.
  void Lost(const TPlace &Place, int Count = 1) {
    FCode = Place.Code;
    FLost += Count;
    if (Place.Before(FFirst)) FFirst = Place;
  }

  QString Text(const char *b, const char *e) const {
    return FUtf8 ? QString::fromUtf8(b, e - b) : DecodeWin1252(QByteArrayView(b, e - b));
  }

  // Column c (from 1) of the scratch table.
  void EmptyColumn(int c) {
    uint8_t *states = TTableFill::States(FT, c);
    std::fill(states, states + FT.NrOfRows(), csEmpty);
  }

  // The fields of a record, as Take(k, begin, end, quoted) for k = 1, 2, ...; Take returns false
  // to stop. True when the last field is a quoted one still open at the record's end (it is
  // taken as it stands): within a file its line break belongs to the field and the next line
  // continues the record.
  template <class TTake>
  static bool SplitFields(const char *s, qsizetype n, char FD, TTake &&Take) {
    qsizetype i = 0;
    std::string unquoted;
    for (int k = 1; i <= n; ++k) {
      if (FD == ' ') {
        while (i <= n && (i == n || s[i] == ' ')) ++i;
        if (i > n) break;
      }
      if (i < n && s[i] == '"') {
        unquoted.clear();
        bool closed = false;
        for (++i; i < n && !closed; ++i) {
          if (s[i] == '"' && !(i + 1 < n && s[i + 1] == '"')) {
            closed = true;
            continue;
          }
          if (s[i] == '"') ++i;
          unquoted += s[i];
        }
        const bool go = Take(k, unquoted.data(), unquoted.data() + unquoted.size(), true);
        if (!closed) return go;
        if (!go) return false;
        if (i == n || s[i] == FD) ++i;
      } else {
        const char *d = static_cast<const char *>(std::memchr(s + i, FD, n - i));
        const qsizetype j = d ? d - s : n;
        if (!Take(k, s + i, s + j, false)) return false;
        i = j + 1;
      }
    }
    return false;
  }

  // Whether the record ends inside a quoted field.
  bool OpenAtEnd(const std::string &Record) const {
    return SplitFields(Record.data(), qsizetype(Record.size()), FD,
                       [](int, const char *, const char *, bool) { return true; });
  }

  // The first record gives the field count the others should have.
  void CountFields(int L, int Fields) {
    if (L == 1) {
      FFirstFields = Fields;
    } else if (Fields != FFirstFields && ++FOddLines == 1) {
      FOddLine = FLineNo;
      FOddFields = Fields;
    }
  }

  // Fields are taken off the front of the record.
  void ReadLine(int L, const char *s, const char *le) {
    int fields = 0;
    const auto take = [&](int k, const char *b, const char *e, bool quoted) {
      Field(L, k, b, e, quoted);
      fields = k;
      return FCode != TooLargeCode;
    };
    SplitFields(s, le - s, FD, take);
    CountFields(L, fields);
  }

  // A quoted field is a text unless it is empty or a number.
  void Field(int L, int k, const char *b, const char *e, bool quoted) {
    const int C = k - (FRowHeaders ? 1 : 0);
    if (C > FT.NrOfColumns()) {
      if (C > MaxCSVColumns || int64_t(C) * FT.NrOfRows() > FMaxCells) {
        TooLarge(k);
        return;
      }
      FT.SetNrOfColumns(C);
      FColumns.resize(size_t(C));
      EmptyColumn(C);
    }
    if (L == 1 && FColHeaders) {
      if (C >= 1) TTableFill::ColNames(FT).SetAhead(size_t(C - 1), Text(b, e));
      return;
    }
    const int R = L - (FColHeaders ? 1 : 0);
    if (C < 1) {
      TTableFill::RowNames(FT).SetAhead(size_t(R - 1), Text(b, e));
      return;
    }
    double &v = TTableFill::Values(FT, C)[R - 1];
    uint8_t &state = TTableFill::States(FT, C)[R - 1];
    TColumnKind &kind = FColumns[size_t(C - 1)];
    state = 0;
    if (ParseWholeNumber(b, e, FDecSep, v)) {
      if (!kind.HasNumber) TakeNumbers(C, R);
      return;
    }
    v = 0;
    const TFieldMark mark = quoted ? (b == e ? fmMissing : fmText) : MarkOf(b, e);
    switch (mark) {
      case fmNaNCell:
        state = csNaN;
        return;
      case fmMissing:
        state = csEmpty;
        FCode = ciEmptyField;
        return;
      case fmPlusInf:
      case fmMinusInf:
        v = mark == fmPlusInf ? HUGE_VAL : -HUGE_VAL;
        if (!kind.HasNumber) TakeNumbers(C, R);
        return;
      case fmText:
        break;
    }
    const TPlace place{ciNotANumber, FLineNo, k, Text(b, e)};
    if (kind.HasNumber) {
      state = csEmpty;
      return Lost(place);
    }
    const int ord = FT.AddNominalID(C, place.Text);
    if (kind.FirstText.Line == 0) kind.FirstText = place;
    if (ord >= 0) {
      FMerges.Took(C, ord, place.Text);
      v = ord;
    } else {
      state = csEmpty;
      Lost({ciTooManyIDs, FLineNo, k, place.Text});
    }
  }

  // The first number of column C, which came in row R: the texts before it are lost.
  void TakeNumbers(int C, int R) {
    TColumnKind &kind = FColumns[size_t(C - 1)];
    kind.HasNumber = true;
    if (kind.FirstText.Line == 0) return;
    uint8_t *states = TTableFill::States(FT, C);
    double *values = TTableFill::Values(FT, C);
    int lost = 0;
    for (int r = 0; r < R - 1; ++r)
      if (states[r] == 0) {
        states[r] = csEmpty;
        values[r] = 0;
        ++lost;
      }
    FT.ClearNominalIDs(C);
    FMerges.Forget(C);
    FT.SetMScaleType(C, stInterval);
    Lost(kind.FirstText, lost);
    kind.FirstText = TPlace();
  }

  TDataTable &FOwner;
  TDataTable &FT;
  bool FUtf8;
  char FD;
  bool FColHeaders;
  bool FRowHeaders;
  int FDecSep;
  const TReadProgressEvent &FProgress;
  int FCode = ciOK;
  int64_t FMaxCells = MaxFileCells;
  std::vector<TColumnKind> FColumns;
  TNominalMerges FMerges;
  // The file line being read, where a file too large was found, and the first lost text.
  int FLineNo = 0;
  int FEventLine = 0;
  int FEventField = 0;
  int FLost = 0;
  TPlace FFirst;
  // The field count of the first record; the records with another count and the first of them.
  int FFirstFields = 0;
  int FOddLines = 0;
  int FOddLine = 0;
  int FOddFields = 0;
};

QString TDataTable::ExportAsCSV(const QString &FName, int Precision, TCSVDelimiters Delimiter,
                                bool IncludeColHeaders, bool IncludeRowHeaders) {
  return ExportAsCSV(FName, Precision, Delimiter, IncludeColHeaders, IncludeRowHeaders, false,
                     false);
}

QString TDataTable::ExportAsCSV(const QString &FName, int Precision, TCSVDelimiters Delimiter,
                                bool IncludeColHeaders, bool IncludeRowHeaders,
                                bool IncludeRowAttributes) {
  return ExportAsCSV(FName, Precision, Delimiter, IncludeColHeaders, IncludeRowHeaders,
                     IncludeRowAttributes, false);
}

QString TDataTable::ExportAsCSV(const QString &FName, int Precision, TCSVDelimiters Delimiter,
                                bool IncludeColHeaders, bool IncludeRowHeaders,
                                bool IncludeRowAttributes, bool IncludeComment) {
  const TCSVLayout layout{
      ExportDelimiter(Delimiter), DecimalSeparator(),   Precision,      IncludeColHeaders,
      IncludeRowHeaders,          IncludeRowAttributes, IncludeComment, true};
  QString error;
  SaveThroughTemporary(
      FName,
      [&](QIODevice &f) {
        TLineWriter w(f);
        return WriteCSV(*this, w, layout, [this](int percent) {
          DoPercentDone(percent);
          return true;
        });
      },
      error);
  return error;
}

QString ExportAsCSVWithProgress(TDataTable &Table, const QString &FName,
                                const TCSVExportChoice &Choice,
                                const std::function<bool(int)> &Progress) {
  const TCSVLayout layout{ExportDelimiter(Choice.Delimiter),
                          Choice.DecimalSeparator == u',' ? QChar(u',') : QChar(u'.'),
                          Choice.Precision,
                          Choice.ColHeaders,
                          Choice.RowHeaders,
                          false,
                          false,
                          false};
  bool stopped = false;
  QString error;
  SaveThroughTemporary(
      FName,
      [&](QIODevice &f) {
        if (Choice.Utf8 && f.write("\xEF\xBB\xBF", 3) != 3) return false;
        TLineWriter w(f, Choice.Utf8);
        return WriteCSV(Table, w, layout, [&](int percent) {
          stopped = Progress && !Progress(percent);
          return !stopped;
        });
      },
      error);
  return stopped ? QStringLiteral("writing was stopped") : error;
}

int TDataTable::ImportFromCSV(const QString &FName, TCSVDelimiters Delimiter,
                              bool IncludeColHeaders, bool IncludeRowHeaders) {
  return ImportFromCSV(FName, Delimiter, 0, 0, IncludeColHeaders, IncludeRowHeaders);
}

int TDataTable::ImportFromCSV(const QString &FName, TCSVDelimiters Delimiter, int NLinesSkip,
                              int LastImportLine, bool IncludeColHeaders, bool IncludeRowHeaders) {
  return TCSVReader::Import(*this, FName, Delimiter, DecimalSeparator(), NLinesSkip, LastImportLine,
                            IncludeColHeaders, IncludeRowHeaders);
}

int ImportFromCSVWithProgress(TDataTable &Table, const QString &FName,
                              const TCSVImportChoice &Choice, const TReadProgressEvent &Progress) {
  return TCSVReader::Import(Table, FName, Choice.Delimiter, Choice.DecimalSeparator, 0, 0,
                            Choice.ColHeaders, Choice.RowHeaders, Progress);
}
