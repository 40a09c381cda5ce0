// The file forms of TRLData: its XML (also the body of the update list), CSV, text lines into a
// column and an HTML table.
#include "controls/reportlistdata.h"

#include "foundation/codepage1252.h"
#include "foundation/filesys.h"
#include "foundation/htmlsupport.h"
#include "foundation/intoverflow.h"
#include "foundation/safesave.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/suitexml.h"
#include "foundation/textfile.h"
#include "foundation/tokenizers.h"
#include "foundation/xmltags.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>

namespace {

// The values are positions in RLTags, and the parsers' results are compared with them, so both
// lists must keep the same order: tCell is 6, and so is the place of "cell".
enum TRLTag { tNumCols, tNumRows, tColName, tCheckedCol, tCommonHeader, tColFormat, tCell,
              tComment, tEnd, tInvalid };

const TStrArray &RLTags() {
  static const TStrArray tags = {
      QStringLiteral("numcols"),     QStringLiteral("numrows"),      QStringLiteral("colname"),
      QStringLiteral("checkedcolumn"), QStringLiteral("commonheader"), QStringLiteral("columnformat"),
      QStringLiteral("cell"),        QStringLiteral("comment"),      QStringLiteral("/replist"),
      QString()};
  return tags;
}

// Cells a source of the given length may make the store allocate: a table without texts takes
// almost no bytes, so a floor lets real empty tables through; the ceiling keeps a damaged or
// hostile count from exhausting memory.
int64_t CellBudget(qint64 SourceLength) {
  // Sixteen cells a byte, between 4194304 and 67108864: a source of 1048576 bytes may have
  // 16777216 cells, while one of 1000 bytes is raised to the floor. Widening before the
  // multiplication keeps long sources from overflowing.
  return std::clamp<int64_t>(int64_t(SourceLength) * 16, int64_t(1) << 22, int64_t(1) << 26);
}

QChar DelimiterChar(TCSVDelimiters d) {
  static const char16_t chars[] = {0, u' ', u';', u',', u':', u'\t'};
  // The value of d is the index, so the table must follow the order of the enumeration. A value
  // outside it gives NUL, like csvUnknown.
  return QChar(chars[d >= csvUnknown && d <= csvTab ? d : 0]);
}

// Doubled quotes; enclosed when the field holds the delimiter, a quote or a line break, so that
// every field reads back as it was.
QString CSVField(const QString &text, QChar delimiter) {
  QString f = text;
  f.replace(u'"', QStringLiteral("\"\""));
  // With ";" as delimiter, 5;6 becomes "5;6" in quotes, and a"b becomes "a""b", while plain text
  // goes out unchanged.
  const bool enclose = text.contains(delimiter) || text.contains(u'"') || text.contains(u'\n') ||
                       text.contains(u'\r');
  return enclose ? u'"' + f + u'"' : f;
}

QStringList CSVFields(QString line, QChar delimiter) {
  // The added delimiter closes the last field like the others: "a;b" is read as "a;b;" and gives
  // two fields, "a;" gives a and an empty one, and an empty line gives a single empty field.
  line += delimiter;
  QStringList fields;
  qsizetype i = 0;
  while (i < line.size()) {
    QString field;
    if (line[i] == u'"') {
      ++i;
      while (i < line.size()) {
        // This test must come before the one for a single quote, or the first half of a doubled
        // quote would end the field.
        if (line[i] == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
          field += u'"';
          i += 2;
        } else if (line[i] == u'"') {
          ++i;
          break;
        } else {
          field += line[i++];
        }
      }
      // The end of the line is reached in here only when the closing quote is missing. The field
      // has then swallowed the added delimiter, which is taken off again.
      if (i >= line.size() && field.endsWith(delimiter)) field.chop(1);
      if (i < line.size() && line[i] == delimiter) ++i;
    } else {
      // The search cannot fail, since the line ends with the delimiter.
      const qsizetype end = line.indexOf(delimiter, i);
      field = line.mid(i, end - i);
      i = end + 1;
    }
    fields << field;
  }
  return fields;
}

// The lines of a text file read through its byte-order mark (Windows-1252 without one).
bool ReadTextLines(const QString &FName, QStringList &lines) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.readAll();
  QString text;
  switch (DetectFileEncoding(FName)) {
    case feUTF16LE: text = QStringDecoder(QStringDecoder::Utf16LE).decode(bytes); break;
    case feUTF16BE: text = QStringDecoder(QStringDecoder::Utf16BE).decode(bytes); break;
    case feUTF32LE: text = QStringDecoder(QStringDecoder::Utf32LE).decode(bytes); break;
    case feUTF32BE: text = QStringDecoder(QStringDecoder::Utf32BE).decode(bytes); break;
    case feUTF8: text = QStringDecoder(QStringDecoder::Utf8).decode(bytes); break;
    default: text = DecodeWin1252(bytes);
  }
  // A byte-order mark that is still in the decoded text would otherwise become part of the first
  // field.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  lines = text.split(u'\n');
  // A final line break leaves one empty piece that is no line. Just that one goes: "a" followed by
  // two breaks keeps its empty second line, and an empty file has no lines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString &l : lines)
    if (l.endsWith(u'\r')) l.chop(1);
  return true;
}

// The delimiter most frequent over all lines; the earlier one of NUL, blank, ";", ",", ":", tab
// on a tie; NUL when none occurs.
QChar DetectDelimiter(const QStringList &lines) {
  // Occurrences are counted in the raw lines, quoted fields included. For "a;b,c" and "d;e" the
  // semicolon wins with 2 against 1. With NUL as the result, CSVFields takes a line without NUL as
  // one field.
  int best = 0, bestCount = 0;
  for (int d = csvUnknown; d <= csvTab; ++d) {
    const QChar ch = DelimiterChar(TCSVDelimiters(d));
    int n = 0;
    for (const QString &l : lines) n += int(l.count(ch));
    if (n > bestCount) best = d, bestCount = n;
  }
  return DelimiterChar(TCSVDelimiters(best));
}

}  // namespace

// Writes the counts first, then names, formats and check columns, then the cells, so a reader has
// sized and set up the table before the first cell arrives. The first failed write stops the rest
// through ok.
bool TRLData::WriteXML(QIODevice &Out, bool CreateHeader, const QString &DataID,
                       bool RefsFor8Bit) {
  // The file forms pass true and have their texts written as HTML entities; WriteToXMLStream
  // passes false and gets XML escaping alone.
  const auto esc = [RefsFor8Bit](const QString &t) {
    return RefsFor8Bit ? EncodeHTMLEntities(t) : XMLEscaped(t);
  };
  const auto line = [&Out](const QString &t) { return WriteLnToStream(Out, t); };
  ReportPercent(0);
  const QString id = DataID.isEmpty() ? FDataID : DataID;
  bool ok = (!CreateHeader ||
             line(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"))) &&
            line(QString()) && line(QStringLiteral("<!-- TRLData / QKT Component Suite -->")) &&
            line(QStringLiteral("<replist sig=\"QKTCSuite\" vers=\"1070\" id=\"") + XMLEscaped(id) +
                 QStringLiteral("\">")) &&
            line(QStringLiteral("<comment>") + esc(FComment) + QStringLiteral("</comment>")) &&
            line(QStringLiteral("<numcols>%1</numcols>").arg(FNrOfCols)) &&
            line(QStringLiteral("<numrows>%1</numrows>").arg(FNrOfRows)) &&
            line(QStringLiteral("<commonheader>") + esc(FCommonHeader) +
                 QStringLiteral("</commonheader>"));
  for (int c = 1; c <= FNrOfCols && ok; ++c)
    ok = line(QStringLiteral("<colname ix=\"%1\">").arg(c) + esc(GetColName(c)) +
              QStringLiteral("</colname>"));
  for (int c = 1; c <= FNrOfCols && ok; ++c)
    if (!GetColumnFormat(c).isEmpty())
      ok = line(QStringLiteral("<columnformat ix=\"%1\">").arg(c) + XMLEscaped(GetColumnFormat(c)) +
                QStringLiteral("</columnformat>"));
  for (int c = 1; c <= FNrOfCols && ok; ++c)
    if (GetColCheckMode(c) == cmBox) ok = line(QStringLiteral("<checkedcolumn ix=\"%1\" />").arg(c));
  // The extra column is column 0, which is saved with the cells though it gets no name element.
  const int64_t total = int64_t(FNrOfRows) * (FNrOfCols + 1);
  // Gives about a hundred progress reports, and the added 1 keeps the modulo below from dividing
  // by zero: 1000 rows of 4 columns make 5000 cells and a step of 51.
  const int64_t step = total / 100 + 1;
  for (int r = 1; r <= FNrOfRows && ok; ++r)
    for (int c = 0; c <= FNrOfCols && ok; ++c) {
      if ((r + int64_t(c) * FNrOfRows) % step == 0)
        ReportPercent(int(std::lround(double(c + int64_t(r) * FNrOfCols) * 100.0 / double(total))));
      const QString stored = Strings.GetString(c, r);
      const bool box = GetColCheckMode(c) == cmBox;
      // Empty cells cost no element. In a tick box column one character stands ahead of the text,
      // so a lone blank there is an empty cell too.
      if (stored.isEmpty() || (box && stored == QStringLiteral(" "))) continue;
      QString text = box ? stored.mid(1) : stored;
      // A masked column puts the mask text in the output instead of its content; a cell without
      // content is not masked.
      if (ColumnMasked(c) && !GetElem(c, r).isEmpty()) text = RLMaskedText;
      // ApplyXMLElement looks for exactly this spelling of the attribute, so the two must change
      // together.
      const QString checked = GetElemChecked(c, r) ? QStringLiteral(" checked=\"\"") : QString();
      ok = line(QStringLiteral("<cell ix=\"%1\" iy=\"%2\"").arg(c).arg(r) + checked + u'>' +
                esc(text) + QStringLiteral("</cell>"));
    }
  ok = ok && line(QStringLiteral("</replist>"));
  // Reported after a failed write as well, so that a progress display comes to its end.
  ReportPercent(100);
  return ok;
}

bool TRLData::WriteToOpenXMLFile(QIODevice &OutFile, bool CreateHeader, const QString &DataID) {
  return WriteXML(OutFile, CreateHeader, DataID, true);
}

bool TRLData::SaveAsXMLFile(const QString &FName, const QString &DataID) {
  // The lambda hands its result on, so SaveThroughTemporary learns whether the whole document was
  // written.
  return SaveThroughTemporary(FName, [&](QIODevice &f) { return WriteXML(f, true, DataID, true); });
}

bool TRLData::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader, const QString &DataID) {
  return WriteXML(OutStream, CreateHeader, DataID, false);
}

// Puts one element into the table. False ends the reading, either for a count above the budget or
// for a tag that is not handled here; tEnd never arrives, as ReadXMLElements takes it first.
bool TRLData::ApplyXMLElement(int Tag, const QString &Attributes, const QString &Content,
                              int64_t CellBudget) {
  // The integer right behind ix=" or iy=", wherever the attribute text breaks its lines.
  const auto index = [&](const char *name) {
    const QString key = QString::fromLatin1(name) + QStringLiteral("=\"");
    // Lower-casing serves the search only; the number is cut from the original text at the same
    // place. A missing attribute gives 0, which the column elements ignore, since their columns
    // start at 1.
    const qsizetype at = AsciiLowerCase(Attributes).indexOf(key);
    return at < 0 ? 0 : XMLInt(Attributes.mid(at + key.size()));
  };
  switch (Tag) {
    case tNumCols: {
      const int n = XMLInt(Content);
      if (n <= 0) return true;
      if (int64_t(n + 1) * std::max(FNrOfRows, 1) > CellBudget) return false;
      SetNrOfColumns(n);
      return true;
    }
    case tNumRows: {
      const int n = XMLInt(Content);
      if (n < 0) return true;
      // Checked before the rows are allocated, with column 0 counted in: 9 columns and 10000000
      // rows would make 100000000 cells, more than the highest budget. Zero rows are accepted,
      // whereas a column count of zero is ignored.
      if (int64_t(FNrOfCols + 1) * std::max(n, 1) > CellBudget) return false;
      SetNrOfRows(n);
      return true;
    }
    case tColName:
      if (index("ix") > 0) SetColName(index("ix"), Content);
      return true;
    case tCheckedCol:
      if (index("ix") > 0) SetCheckedCol(index("ix"), true);
      return true;
    case tCommonHeader: FCommonHeader = Content; return true;
    case tColFormat:
      if (index("ix") > 0) SetColumnFormat(index("ix"), Content);
      return true;
    case tCell: {
      const int c = index("ix"), r = index("iy");
      SetElem(c, r, Content);
      if (Attributes.contains(QStringLiteral("checked=\"\""))) SetElemChecked(c, r, true);
      return true;
    }
    case tComment: FComment = Content; return true;
    default: return false;
  }
}

bool TRLData::ReadXMLElements(const std::function<int(QString &, QString &)> &NextTag,
                              qint64 SourceLength, const TXMLPosition &Position,
                              const TXMLFailureAt &FailureAt) {
  // Fixed once from the length of the source, so the counts inside the data cannot raise their own
  // limit.
  const int64_t budget = CellBudget(SourceLength);
  for (int64_t counter = 1;; ++counter) {
    QString attributes, content;
    // Taken before the tag is read, so that a failure points to the start of the offending element
    // and not behind it.
    const int64_t at = Position();
    const int tag = NextTag(attributes, content);
    if (tag == tEnd) return true;
    if (!ApplyXMLElement(tag, attributes, content, budget)) {
      FReadFailure = FailureAt(
          at, tag == tNumCols || tag == tNumRows
                  ? QStringLiteral("the counts announce more cells than the data can hold")
                  : QStringLiteral("expected </replist>, found an unknown element or the end of "
                                   "the data"));
      return false;
    }
    if (counter % FFeedbkStep == 0)
      ReportPercent(int(std::lround(double(counter) * 100.0 / FFeedbkNumCells)));
  }
}

// The common body of the three readers, which differ in how they fetch lines and tags and how they
// place a failure. Until the start element with the right id is found the table is left alone;
// from then on the old content is gone, even if the reading fails later.
bool TRLData::ReadXML(const std::function<bool(QString &)> &NextLine,
                      const std::function<int(QString &, QString &)> &NextTag,
                      const QString &DataID, qint64 SourceLength, const TXMLPosition &Position,
                      const TXMLFailureAt &FailureAt) {
  ReportPercent(0);
  QString found;
  FLastXMLError.clear();
  FReadFailure.Clear();
  if (!FindSuiteXMLStart(NextLine, QStringLiteral("replist"), DataID, found)) {
    FLastXMLError = QStringLiteral("no report list with the id \"%1\"").arg(DataID);
    FReadFailure = MissingXMLElement(QStringLiteral("replist"), DataID);
    ReportPercent(100);
    return false;
  }
  // An empty DataID leaves the choice to the search, so the id actually found is the one to keep.
  FDataID = found;
  // Modes, masks and sort columns go back to none because the document names only the columns that
  // have a check mode; leftovers would apply to the new cells.
  std::fill(FColButMode.begin(), FColButMode.end(), cmNone);
  std::fill(FColMasked.begin(), FColMasked.end(), false);
  Strings.Clear();
  FSortColumnPrim = FSortColumnSec = -1;
  bool ok = false;
  try {
    ok = ReadXMLElements(NextTag, SourceLength, Position, FailureAt);
  } catch (const EQKTError &) {
    // A count or index that the table rejects by exception becomes an ordinary failed read, so
    // callers need to test only the result.
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("a count or an index is out of range"));
    ok = false;
  }
  // The string reader may already have put down a more exact message, which must survive.
  if (!ok && FLastXMLError.isEmpty()) FLastXMLError = QStringLiteral("invalid XML tag");
  ReportPercent(100);
  return ok;
}

bool TRLData::ReadFromXMLString(const QString &InString, const QString &DataID) {
  // Counts from 1 and is shared by both lambdas, so the tags go on where the search for the start
  // element stopped. The failure position subtracts 1, as it counts from 0.
  int pos = 1;
  const auto nextLine = [&](QString &line) {
    if (pos > InString.size()) return false;
    bool eot = false;
    line = ReadLineFromString(InString, pos, eot, 0);
    return true;
  };
  const auto nextTag = [&](QString &attributes, QString &content) {
    const int tag = ParseXMLTag(InString, pos, RLTags(), attributes, content);
    // The message quotes up to 50 characters, beginning ten before the current one, to show the
    // place in its surroundings.
    if (tag == tInvalid)
      FLastXMLError = QStringLiteral("invalid XML tag: ") + InString.mid(std::max(0, pos - 11), 50);
    return tag;
  };
  return ReadXML(
      nextLine, nextTag, DataID, InString.size(), [&] { return int64_t(pos) - 1; },
      [&](int64_t at, const QString &reason) {
        return TextReadFailureAt(QStringView(InString), at, reason, false);
      });
}

bool TRLData::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  const auto nextLine = [&](QString &line) {
    if (InStream.atEnd()) return false;
    bool eos = false;
    line = ReadLineFromStream(InStream, eos, 0);
    return true;
  };
  const auto nextTag = [&](QString &attributes, QString &content) {
    return ReadXMLTagFromStream(InStream, RLTags(), attributes, content);
  };
  // The budget goes by the bytes still ahead, since the list may be embedded in a longer stream.
  return ReadXML(
      nextLine, nextTag, DataID, InStream.size() - InStream.pos(), [&] { return InStream.pos(); },
      [&](int64_t at, const QString &reason) {
        return DeviceReadFailureAt(InStream, at, reason, false);
      });
}

// Reads on from the current position of a file already open, which lets a caller take several
// lists from one file.
bool TRLData::ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID) {
  const auto nextLine = [&](QString &line) {
    if (InFile.Eof()) return false;
    line = InFile.ReadLine();
    return true;
  };
  const auto nextTag = [&](QString &attributes, QString &content) {
    return ReadXMLTagFromText(InFile, RLTags(), attributes, content);
  };
  return ReadXML(
      nextLine, nextTag, DataID, QFileInfo(InFile.FileName()).size(), [&] { return InFile.Pos(); },
      [&](int64_t at, const QString &reason) {
        return FileReadFailureAt(InFile.FileName(), at, reason, false);
      });
}

bool TRLData::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  TTextFile f;
  if (!f.Open(FName)) {
    FLastXMLError = QStringLiteral("file \"%1\" cannot be opened").arg(FName);
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return false;
  }
  return ReadFromOpenXMLFile(f, DataID);
}

// Returns 0 when written, -1 when writing failed, -2 for a range outside the table and -3 for an
// unusable delimiter; the last two are found before the file is touched.
int TRLData::ExportCSV(const QString &FName, TCSVDelimiters Delimiter, bool IncludeColHeaders,
                       bool IncludeCommonHeader, int FirstCol, int FirstRow, int LastCol,
                       int LastRow) {
  // csvUnknown is refused here: it stands for detection, which makes sense only on import.
  if (Delimiter < csvBlank || Delimiter > csvTab) return -3;
  const auto inCols = [this](int c) { return c >= 0 && c <= FNrOfCols; };
  const auto inRows = [this](int r) { return r >= 0 && r <= FNrOfRows; };
  if (!inCols(FirstCol) || !inCols(LastCol) || !inRows(FirstRow) || !inRows(LastRow)) return -2;
  // A zero at either end selects the full width, so FirstCol 3 with LastCol 0 exports from column
  // 1 to the last. Rows follow the same rule.
  if (FirstCol == 0 || LastCol == 0) FirstCol = 1, LastCol = FNrOfCols;
  if (FirstRow == 0 || LastRow == 0) FirstRow = 1, LastRow = FNrOfRows;
  const QChar delim = DelimiterChar(Delimiter);
  const auto joined = [&](const std::function<QString(int)> &field) {
    QStringList parts;
    for (int c = FirstCol; c <= LastCol; ++c) parts << CSVField(field(c), delim);
    return parts.join(delim);
  };
  const bool ok = SaveThroughTemporary(FName, [&](QIODevice &f) {
    bool good = !IncludeCommonHeader || WriteLnToStream(f, CSVField(FCommonHeader, delim));
    if (good && IncludeColHeaders) {
      QString text = joined([this](int c) { return GetColName(c); });
      // The handler gets the finished line with its quotes and delimiters, marked 1 for the column
      // names and 2 for a data row. The common header does not pass through it.
      if (OnExportText) OnExportText(this, 1, 0, text);
      good = WriteLnToStream(f, text);
    }
    const int n = LastRow - FirstRow + 1;
    for (int r = FirstRow, k = 1; r <= LastRow && good; ++r, ++k) {
      // n is at least 1 whenever this runs, as a range with LastRow below FirstRow skips the loop.
      ReportPercent(int(std::lround(100.0 / n * k)));
      QString text = joined([&](int c) { return ExportedText(c, r); });
      if (OnExportText) OnExportText(this, 2, r, text);
      good = WriteLnToStream(f, text);
    }
    return good;
  });
  return ok ? 0 : -1;
}

// Reads and splits the whole file before touching the table, so a file that cannot be opened or is
// too large leaves the present data as they were.
int TRLData::ImportCSV(const QString &FName, TCSVDelimiters Delimiter, bool IncludeColHeaders) {
  FReadFailure.Clear();
  QStringList lines;
  if (!ReadTextLines(FName, lines)) {
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return rliNotOpened;
  }
  const QChar delim =
      Delimiter == csvUnknown ? DetectDelimiter(lines) : DelimiterChar(Delimiter);
  std::vector<QStringList> rows;
  rows.reserve(size_t(lines.size()));
  int cols = 1;
  for (const QString &l : lines) {
    rows.push_back(CSVFields(l, delim));
    cols = std::max(cols, int(rows.back().size()));
  }
  const int head = IncludeColHeaders && !rows.empty() ? 1 : 0;
  const int nRows = int(rows.size()) - head;
  // The widest line sets the column count for all rows, so one very long line in a file of many
  // lines can ask for far more cells than there are fields. The test must come before the
  // allocation.
  if (int64_t(cols + 1) * std::max(nRows, 1) > CellBudget(QFileInfo(FName).size())) {
    FReadFailure = TextReadFailure(
        0, 0,
        QStringLiteral("%1 rows of %2 fields are more cells than a file of its length can hold")
            .arg(nRows)
            .arg(cols));
    return rliTooLarge;
  }
  // The table goes down to a single cell before it grows, so that old cells are not carried over
  // to places that a short line leaves unfilled.
  SetNrOfColumns(1);
  SetNrOfRows(1);
  SetNrOfColumns(cols);
  SetNrOfRows(std::max(nRows, 1));
  for (int k = 0; k < int(rows.size()); ++k)
    for (int f = 0; f < int(rows[size_t(k)].size()); ++f) {
      if (k < head)
        SetColName(f + 1, rows[size_t(k)][f]);
      else
        SetElem(f + 1, k + 1 - head, rows[size_t(k)][f]);
    }
  // At least one row was kept while filling; a file with nothing but a heading ends with none.
  SetNrOfRows(nRows);
  return rliOK;
}

// Returns the number of lines stored, 0 for an invalid column or first row, or rllNotOpened.
int TRLData::LoadLinesFromFile(int Column, int FirstRow, const QString &FName) {
  if (!ValidCol(Column) || FirstRow < 1) return 0;
  ReportPercent(0);
  TTextFile f;
  if (!f.Open(FName)) return rllNotOpened;
  const int lines = CountLinesOfTextFile(f);
  bool raised = false;
  const auto ensureRow = [&](int row) {
    if (row <= FNrOfRows) return;
    SetNrOfRows(row + 1000);
    raised = true;
  };
  ensureRow(FirstRow);
  int k = 0;
  while (k < lines && !f.Eof()) {
    const QString text = f.ReadLine();
    ++k;
    ReportPercent(int(std::lround(100.0 / lines * k)));
    ensureRow(FirstRow + k - 1);
    SetElem(Column, FirstRow + k - 1, text);
  }
  // Only a table that was enlarged is cut; one that had room for the lines keeps its rows below
  // them.
  if (raised) SetNrOfRows(FirstRow + k - 1);
  return k;
}

// Appends the table to an existing file by writing the old bytes first and the table behind them.
bool TRLData::ExportHTMLTable(const QString &FName, int LoC, int LoR, int HiC, int HiR,
                              const TIntArray &ColumnSelection, int Border, int CellSpacing,
                              int Cellpadding, bool IncludeHeader, const QString &HeadClass,
                              const QString &CellClass, const QString &TableClass) {
  // A given selection decides both which columns appear and in what order, and LoC and HiC then
  // have no effect.
  TIntArray columns = ColumnSelection;
  if (columns.empty())
    for (int c = LoC; c <= HiC; ++c) columns.push_back(c);
  // The text arrives already encoded and must not be escaped again; only the class name is. An
  // empty cell gets a non-breaking space.
  const auto cell = [](const QString &text, const QString &cls) {
    const QString open = cls.isEmpty() ? QStringLiteral("<td>")
                                       : QStringLiteral("<td class=\"") + XMLEscaped(cls) +
                                             QStringLiteral("\">");
    return open + (text.isEmpty() ? QStringLiteral("&nbsp;") : text) + QStringLiteral("</td>");
  };
  const auto row = [&](int r) {
    QString text = QStringLiteral("<tr>");
    for (const int c : columns) {
      // Encoding comes before the handler, so markup that a handler puts into t reaches the file
      // as markup. Row 0 stands for the column names.
      QString t = EncodeHTMLEntities(r == 0 ? GetColName(c) : ExportedText(c, r));
      if (OnBeforeHTMLExport) OnBeforeHTMLExport(this, t, c, r);
      text += cell(t, r == 0 ? HeadClass : CellClass);
    }
    return text + QStringLiteral("</tr>");
  };
  QByteArray old;
  QFile existing(FName);
  if (existing.exists()) {
    // Stopping here matters: going on without the old bytes would replace the file by the new
    // table alone.
    if (!existing.open(QIODevice::ReadOnly)) return false;
    old = existing.readAll();
    existing.close();
  }
  const QString attrs = QStringLiteral("border=%1 cellspacing=%2 cellpadding=%3>")
                            .arg(Border)
                            .arg(CellSpacing)
                            .arg(Cellpadding);
  return SaveThroughTemporary(FName, [&](QIODevice &f) {
    // A short write of the old content counts as a failure, like a failed line.
    bool ok = f.write(old) == old.size() &&
              WriteLnToStream(f, TableClass.isEmpty()
                                     ? QStringLiteral("<TABLE ") + attrs
                                     : QStringLiteral("<TABLE class=\"") + XMLEscaped(TableClass) +
                                           QStringLiteral("\" ") + attrs);
    if (ok && IncludeHeader) ok = WriteLnToStream(f, row(0));
    for (int r = LoR; r <= HiR && ok; ++r) ok = WriteLnToStream(f, row(r));
    return ok && WriteLnToStream(f, QStringLiteral("</TABLE>"));
  });
}
