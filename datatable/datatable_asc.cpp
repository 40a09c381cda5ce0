// TDataTable ASC data files: the writers, the whole-table import and the paste into a table.
// Readers take the whole input at once and scan its bytes; they fill a scratch table and take
// it over only when everything was read.
#include "datatable/datatable.h"

#include "datatable/datatable_files.h"
#include "datatable/datatable_internal.h"
#include "foundation/ascresult.h"
#include "foundation/codepage1252.h"
#include "foundation/datafilecheck.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/htmlsupport.h"
#include "foundation/safesave.h"
#include "foundation/stringutils.h"
#include "foundation/tokenizers.h"
#include "matrix/matrix.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <cstring>
#include <memory>
#include <new>

namespace {

const QString EmptyNameMarker = QStringLiteral("(.;#;.)");
const QString ExportedBy = QStringLiteral("Exported by QKT DataTable component");

// A control character would end a name wherever it stands, so a name keeps it as the reference
// "&#code;"; an "&" before "#" is written "&#38;" so that a name holding such a text reads back
// as it was. Names without either are written as they stand.
QString NameEscaped(const QString &name) {
  QString out;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar ch = name[i];
    if (ch.unicode() < 32 || (ch == u'&' && i + 1 < name.size() && name[i + 1] == u'#'))
      out += QStringLiteral("&#%1;").arg(ch.unicode());
    else
      out += ch;
  }
  return out;
}

// The references NameEscaped writes turned back into their characters; every other text stays.
QString NameUnescaped(const QString &field) {
  if (!field.contains(QStringLiteral("&#"))) return field;
  QString out;
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == u'&' && i + 3 < field.size() && field[i + 1] == u'#') {
      qsizetype j = i + 2;
      int code = 0;
      while (j < field.size() && j < i + 5 && field[j].isDigit())
        code = code * 10 + field[j++].digitValue();
      if (j > i + 2 && j < field.size() && field[j] == u';' && (code < 32 || code == 38) &&
          code > 0) {
        out += QChar(char16_t(code));
        i = j;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// Trimmed of blanks; control characters as references; "(.;#;.)" for an empty name. A name with
// a blank is enclosed in quotes, a quote outside quotes is doubled. The text is made for the
// quoted-name scanner, whose state it follows: a quote inside an enclosed name closes it, stands
// doubled and opens it again, so that every name reads back unchanged.
QString NameField(const QString &name) {
  const QString n = NameEscaped(StripLTBlanks(name));
  if (n.isEmpty()) return EmptyNameMarker;
  QString out;
  TQuotedStrState state = vsStart;
  if (n.contains(u' ')) {
    out += u'"';
    state = vs1stQuote;
  }
  for (const QChar ch : n) {
    if (ch == u'"') {
      if (state == vsQuote) out += u'"';
      out += state == vs1stQuote ? QStringLiteral("\"") : QStringLiteral("\"\"");
      state = vsNormal;
    } else if (ch == u' ') {
      if (state == vsNormal || state == vsStart) out += u'"';
      out += ch;
      state = vsQuote;
    } else {
      out += ch;
      state = (state == vsStart || state == vsNormal) ? vsNormal : vsQuote;
    }
  }
  if (state == vsQuote) out += u'"';
  return out;
}

QString CellField(const TDataTable &t, int c, int r, int Precision, bool ImputedParens) {
  const uint8_t s = t.CellState(c, r);
  if (s & csEmpty) return QStringLiteral("###");
  if (s & csNaN) return QStringLiteral("NAN");
  const QString num = strffKeepingDigits(t.Elem(c, r), 12, Precision);
  return ImputedParens && (s & csImputed) ? u'(' + num + u')' : num;
}

// Identifiers keep "<", ">", "&" and control characters as references, so that a list item
// cannot break and its line cannot end inside it.
QString IDField(const QString &id) {
  QString s;
  for (const QChar ch : id) {
    if (ch == u'&')
      s += QStringLiteral("&amp;");
    else if (ch == u'<')
      s += QStringLiteral("&lt;");
    else if (ch == u'>')
      s += QStringLiteral("&gt;");
    else if (ch.unicode() < 32)
      s += QStringLiteral("&#%1;").arg(ch.unicode());
    else
      s += ch;
  }
  return s;
}

// Custom keys and values as references where they could break their line or tag.
QString CustField(const QString &text) {
  QString s;
  for (const QChar ch : EncodeHTMLEntities(text))
    s += ch.unicode() < 32 ? QStringLiteral("&#%1;").arg(ch.unicode()) : QString(ch);
  return s;
}

bool WriteASCLines(const TDataTable &t, QIODevice &Out, int Precision, bool ImputedParens,
                   const QString &Title, const TStr2DArray *CustData) {
  TLineWriter w(Out);
  const bool typed = HasNonIntervalColumn(t);
  w.Line(Title);
  w.Line(QString::number(t.NrOfColumns()) + QStringLiteral("\t;nr. of columns"));
  w.Line(QString::number(t.NrOfRows()) + QStringLiteral("\t;nr. of rows"));
  w.Line(QStringLiteral("TRUE TRUE TRUE ") + BoolToText(typed, 0) +
         QStringLiteral("\t;row attributes, column names, row names, nominal variables"));
  QString line;
  for (int c = 1; c <= t.NrOfColumns(); ++c) line += u'\t' + NameField(t.ColName(c));
  w.Line(line);
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    line = QString::number(t.RowAttrib(r)) + u'\t' + NameField(t.RowName(r));
    for (int c = 1; c <= t.NrOfColumns(); ++c)
      line += u'\t' + CellField(t, c, r, Precision, ImputedParens);
    w.Line(line);
  }
  if (typed) {
    w.Line(QStringLiteral("<VARTYPES>"));
    for (int c = 1; c <= t.NrOfColumns(); ++c) {
      if (t.MScaleType(c) == stInterval) continue;
      line = QString::number(c) + u' ' + ScaleName(t.MScaleType(c)) + u' ';
      for (int o = 0; o <= MaxNominalOrdinal; ++o) {
        const QString id = t.NominalID(c, o);
        if (!id.isEmpty()) line += QStringLiteral("<%1=").arg(o) + IDField(id) + u'>';
      }
      w.Line(line);
    }
    w.Line(QStringLiteral("</VARTYPES>"));
  }
  if (CustData) {
    w.Line(QStringLiteral("<CUSTDATA>"));
    const TStrArray &keys = (*CustData)[0], &values = (*CustData)[1];
    for (size_t i = 0; i < keys.size(); ++i) {
      const QString key = CustField(keys[i]);
      w.Line(u'<' + key + u'>' + CustField(i < values.size() ? values[i] : QString()) +
             QStringLiteral("</") + key + u'>');
    }
    w.Line(QStringLiteral("</CUSTDATA>"));
  }
  return w.Flush();
}

QString TitleOf(const QString &comment, const QString &whenEmpty) {
  return comment.isEmpty() ? whenEmpty : ReplaceCharInString(comment, u'\n', u' ');
}

// The whole rest of a device; false when it cannot be read.
bool ReadAllOf(QIODevice &In, QByteArray &Data) {
  if (!In.isReadable()) return false;
  Data = In.readAll();
  return true;
}

bool ReadFileBytes(const QString &FName, QByteArray &Data) {
  QFile f(FName);
  return QFileInfo(FName).isFile() && f.open(QIODevice::ReadOnly) && ReadAllOf(f, Data);
}

// The file's bytes, or the code of its refusal: missing, or (with the reason) unreadable, empty
// or binary.
int ReadASCFileBytes(TDataTable &t, const QString &FName, QByteArray &Data) {
  if (!QFileInfo::exists(FName)) return ascNoFile;
  QString why = ReadFileBytes(FName, Data) ? TextDataRefusal(Data) : TextFileRefusal(FName);
  if (why.isEmpty() && Data.isNull()) why = QStringLiteral("the file cannot be read");
  if (why.isEmpty()) return ascOK;
  TTableFill::SetReadFailure(t, TextReadFailure(0, 0, why));
  return ascNotOpened;
}

// The clipboard's text as 8-bit characters; false when it holds none.
bool ClipboardBytes(const QClipboard *ClipBd, QByteArray &Data) {
  const QMimeData *mime = ClipBd ? ClipBd->mimeData() : nullptr;
  if (!mime || !mime->hasText()) return false;
  Data = EncodeWin1252(mime->text());
  return true;
}

}  // namespace

// The body of an ASC text after its header, scanned byte by byte.
class TASCReader {
 public:
  TASCReader(const QByteArray &Data, qsizetype Start, bool Markers, bool CommaToo)
      : FData(Data),
        FP(Data.constData() + Start),
        FEnd(Data.constData() + Data.size()),
        FMarkers(Markers),
        FDecSep(CommaToo ? dsBoth : dsDot) {}

  bool FClInf = false, FNamFeat = false, FNamObj = false, FNominal = false;
  bool FSkipNameLineRest = false;
  int64_t FMaxCells = 0;  // 0: no cap
  bool FCut = false;
  TReadFailure FFailure;

  qsizetype Consumed() const { return FP - FData.constData(); }

  // Fills t (a fresh scratch table) from the header on.
  int Read(TDataTable &t, TStr2DArray *CustData) {
    int nc = 0, nr = 0;
    QString title;
    {
      QBuffer buf;
      buf.setData(FData);
      buf.open(QIODevice::ReadOnly);
      buf.seek(Consumed());
      const int code = ReadASCHeaderFromStream(buf, title, nc, nr, FClInf, FNamFeat, FNamObj,
                                               FNominal, &FFailure);
      if (code != ascOK) return code;
      FP = FData.constData() + buf.pos();
    }
    // Every cell takes at least a character and a separator.
    const int64_t room = (FEnd - FP) / 2 + 1;
    if (nc > room) return ascBadColumnCount;
    if (nr > room || int64_t(nc) * nr > room) return ascBadRowCount;
    // Under the cap the rows beyond it are read into one spare row, so the table never holds
    // more than the cap and a row; the spare row goes after the last row.
    int keep = nr;
    if (FMaxCells > 0 && nc > 0 && int64_t(nc) * nr > FMaxCells) keep = int(FMaxCells / nc);
    FCut = keep < nr;
    t.Resize(nc, FCut ? keep + 1 : nr);
    t.SetComment(title);
    if (FNamFeat)
      for (int c = 1; c <= nc; ++c) TTableFill::ColNames(t).SetAhead(size_t(c - 1), ReadName());
    if (FSkipNameLineRest) SkipLine();
    FBodyStart = FP;
    FRows = nr;
    FColumns = nc;
    for (int r = 0; r < nr; ++r) {
      FRow = r + 1;
      const int code = ReadRow(t, std::min(r, keep));
      if (code != ascOK) return code;
    }
    if (FCut) t.Resize(nc, keep);
    TTableFill::FitNames(t);
    if (FNominal && !ReadVarTypes(t)) return ascBadVarTypes;
    if (CustData) ReadCustData(*CustData);
    return ascOK;
  }

  // The code, with a failure record for a source that is missing.
  static int Refuse(TDataTable &t, int code) {
    TTableFill::SetReadFailure(
        t, TextReadFailure(0, 0,
                           code == ascNoFile ? QStringLiteral("the file does not exist")
                                             : QStringLiteral("the clipboard holds no text")));
    return code;
  }

  // Every code announces a whole replacement, also when the table kept its contents.
  static int Import(TDataTable &t, const QByteArray &Data, qsizetype Start, bool CommaToo,
                    TStr2DArray *CustData, qsizetype *Consumed = nullptr, int64_t MaxCells = 0,
                    bool *Cut = nullptr) {
    const int oldCols = t.NrOfColumns(), oldRows = t.NrOfRows();
    const std::unique_ptr<TDataTable> scratch = TTableFill::Scratch(t);
    TASCReader reader(Data, Start, true, CommaToo);
    reader.FMaxCells = MaxCells;
    TStr2DArray cust;
    const int code = reader.Read(*scratch, CustData ? &cust : nullptr);
    TTableFill::SetReadFailure(t, reader.Failure(code));
    if (Cut) *Cut = code == ascOK && reader.FCut;
    TTableUpdate once(t, tcWhole);
    if (code == ascOK) {
      TTableFill::Swap(t, *scratch);
      if (CustData) *CustData = std::move(cust);
    }
    if (Consumed) *Consumed = reader.Consumed() - Start;
    AnnounceEveryPart(t);
    t.ChangedSize(oldCols, oldRows);
    return code;
  }

  // The file writer. Comments hold no control characters, so the title is the comment itself.
  static QString ExportFile(const TDataTable &t, const QString &FName, int Precision,
                            const TStr2DArray *CustData) {
    // the name alone: the folders are the user's business, not the reader's
    const QString title =
        TitleOf(t.Comment(), ExportedBy + QStringLiteral(": ") + FileNameOfPath(FName));
    QString error;
    const auto write = [&](QIODevice &f) {
      return WriteASCLines(t, f, Precision, true, title, CustData);
    };
    return SaveThroughTemporary(FName, write, error) ? QString() : error;
  }

  static int Paste(TDataTable &t, const QByteArray &Data, qsizetype Start, bool Stream, int PosX,
                   int PosY, bool ReplaceIDs) {
    const std::unique_ptr<TDataTable> s = TTableFill::Scratch(t);
    TASCReader reader(Data, Start, false, Stream);
    reader.FSkipNameLineRest = Stream;
    const int code = reader.Read(*s, nullptr);
    TTableFill::SetReadFailure(t, reader.Failure(code));
    TTableUpdate once(t);
    if (code == ascOK) {
      TMutedTable muted(t, true, true);
      reader.PasteInto(t, *s, PosX, PosY, ReplaceIDs);
    }
    AnnounceEveryPart(t);
    return code;
  }

 private:
  bool AtEnd() const { return FP >= FEnd; }

  QByteArrayView Data() const { return QByteArrayView(FData); }
  int64_t OffsetOf(const char *p) const { return p - FData.constData(); }

  // The record of the code Read returned: the place found while reading, else the header line
  // whose count the data cannot hold.
  TReadFailure Failure(int code) const {
    if (code == ascOK || FFailure.IsSet()) return FFailure;
    const bool cols = code == ascBadColumnCount;
    return TextReadFailure(cols ? 2 : 3, 1,
                           QStringLiteral("the header announces more %1 than the data can hold")
                               .arg(cols ? QStringLiteral("columns") : QStringLiteral("cells")));
  }

  // A row value that failed at the word at or after p.
  int FailAt(int code, const char *p, const QString &what, const QString &expected) {
    const int leading = (FClInf ? 1 : 0) + (FNamObj ? 1 : 0);
    FFailure = ASCValueFailure(Data(), OffsetOf(FBodyStart), OffsetOf(p), leading, FColumns, FRow,
                               FRows, what, expected);
    return code;
  }

  bool NextWord(const char *&b, const char *&e) {
    while (FP < FEnd && uint8_t(*FP) <= 32) ++FP;
    b = FP;
    while (FP < FEnd && uint8_t(*FP) > 32) ++FP;
    e = FP;
    if (FP < FEnd) ++FP;
    return b < e;
  }

  QString ReadName() {
    FScanned.clear();
    FScanState = vsStart;
    while (FP < FEnd)
      if (TokenizeByCharClass(Win1252ToChar(uint8_t(*FP++)), u'"', FScanned, FScanState)) break;
    return FScanned == EmptyNameMarker ? QString() : NameUnescaped(FScanned);
  }

  QString ReadLine() {
    const char *b = FP;
    const char *lf = static_cast<const char *>(std::memchr(FP, '\n', FEnd - FP));
    const char *e = lf ? lf : FEnd;
    FP = lf ? lf + 1 : FEnd;
    if (e > b && e[-1] == '\r') --e;
    return DecodeWin1252(QByteArrayView(b, e - b));
  }
  void SkipLine() { ReadLine(); }

  // ascOK, or ascBadCell for a word that is no cell.
  int ReadCell(double &v, uint8_t &state) {
    const char *b, *e;
    if (!NextWord(b, e)) return ascBadCell;
    state = 0;
    if (FMarkers) {
      if (*b == '(') {
        if (++b == e && !NextWord(b, e)) return ascBadCell;
        const char *close = static_cast<const char *>(std::memchr(b, ')', e - b));
        state = csImputed;
        return ParseWholeNumber(b, close ? close : e, FDecSep, v) ? ascOK : ascBadCell;
      }
      if (e - b == 3 && (std::memcmp(b, "NAN", 3) == 0 || std::memcmp(b, "###", 3) == 0)) {
        v = 0;
        state = *b == 'N' ? csNaN : csEmpty;
        return ascOK;
      }
    }
    return ParseCellNumber(b, e, FDecSep, v) ? ascOK : ascBadCell;
  }

  int ReadRow(TDataTable &t, int r) {
    if (FClInf) {
      const char *b, *e;
      double a = 0;
      const char *at = FP;
      if (!NextWord(b, e) || !ParseWholeNumber(b, e, FDecSep, a))
        return FailAt(ascBadRowAttribute, at, QStringLiteral("the row attribute"),
                      QStringLiteral("a number"));
      t.SetRowAttrib(r + 1, RoundToInt32(a));
    }
    if (FNamObj) TTableFill::RowNames(t).SetAhead(size_t(r), ReadName());
    for (int c = 1; c <= t.NrOfColumns(); ++c) {
      const char *at = FP;
      const int code = ReadCell(TTableFill::Values(t, c)[r], TTableFill::States(t, c)[r]);
      if (code != ascOK)
        return FailAt(code, at, QStringLiteral("a cell"),
                      FMarkers ? QStringLiteral("a number, NAN, ### or a number in parentheses")
                               : QStringLiteral("a number"));
    }
    return ascOK;
  }

  // The lines after "<VARTYPES>" up to "</VARTYPES>"; false when they are damaged or the block
  // does not end.
  bool ReadVarTypes(TDataTable &t) {
    bool inBlock = false;
    while (!AtEnd()) {
      const char *start = FP;
      const QString line = ReadLine();
      const QString upper = line.toUpper();
      if (upper.contains(QStringLiteral("</VARTYPES>"))) return true;
      if (!inBlock) {
        inBlock = upper.contains(QStringLiteral("<VARTYPES>"));
      } else if (!StripLTBlanks(line).isEmpty() && !ApplyVarType(t, line)) {
        FFailure = TextReadFailureAt(
            Data(), OffsetOf(start),
            QStringLiteral("the <VARTYPES> line %1 is damaged, expected a column number, a scale "
                           "and <ordinal=identifier> entries")
                .arg(QuotedFound(line)),
            false);
        return false;
      }
    }
    FFailure = TextReadFailureAt(
        Data(), OffsetOf(FEnd),
        inBlock ? QStringLiteral("the <VARTYPES> block does not end with </VARTYPES>")
                : QStringLiteral("the header announces nominal variables, but no <VARTYPES> "
                                 "block follows"),
        false);
    return false;
  }

  static bool ApplyVarType(TDataTable &t, const QString &line) {
    const qsizetype blank = line.indexOf(u' ');
    int col = 0;
    if (!StrictInt(line.left(blank), col)) return false;
    const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
    const qsizetype blank2 = rest.indexOf(u' ');
    const QString word = AsciiLowerCase(rest.left(blank2));
    TMScaleType scale = stInterval;
    if (word == u"nominal") scale = stNominal;
    if (word == u"ordinal") scale = stOrdinal;
    if (word == u"ratio") scale = stRatio;
    if (col < 1 || col > t.NrOfColumns() || scale == stInterval) return true;
    t.SetMScaleType(col, scale);
    if (blank2 < 0) return true;
    for (const QString &piece : rest.mid(blank2 + 1).split(u'>')) {
      const qsizetype eq = piece.indexOf(u'=');
      if (eq < 0) continue;
      int ord = 0;
      if (!StrictInt(piece.mid(1, eq - 1), ord)) return false;
      t.SetNominalID(col, ord, DecodeHTMLEntities(piece.mid(eq + 1)));
    }
    return true;
  }

  void ReadCustData(TStr2DArray &cust) {
    cust.assign(2, TStrArray());
    while (!AtEnd() && !ReadLine().contains(QStringLiteral("<custdata>"), Qt::CaseInsensitive)) {
    }
    while (!AtEnd()) {
      const QString line = ReadLine();
      const qsizetype open = line.indexOf(u'<'), close = line.indexOf(u'>');
      if (open < 0 || close < open) continue;
      const QString key = line.mid(open + 1, close - open - 1);
      if (SameTextAscii(key, u"/custdata")) break;
      const qsizetype endOpen = line.indexOf(u'<', close + 1);
      const qsizetype endClose = endOpen < 0 ? -1 : line.indexOf(u'>', endOpen);
      if (endClose < 0 ||
          !SameTextAscii(QStringView(line).mid(endOpen + 1, endClose - endOpen - 1), u'/' + key))
        continue;
      cust[0].push_back(DecodeHTMLEntities(key));
      cust[1].push_back(DecodeHTMLEntities(line.mid(close + 1, endOpen - close - 1)));
    }
    if (cust[0].empty()) cust.clear();
  }

  // Into t, whose announcements the caller mutes; the target's cell states stay.
  void PasteInto(TDataTable &t, TDataTable &s, int PosX, int PosY, bool ReplaceIDs) const {
    const auto inside = [](int i, int n) { return i >= 1 && i <= n; };
    for (int c = 1; c <= s.NrOfColumns(); ++c) {
      const int tc = PosX + c - 1;
      if (!inside(tc, t.NrOfColumns())) continue;
      const double *src = TTableFill::Values(s, c);
      double *dst = TTableFill::Values(t, tc);
      for (int r = 1; r <= s.NrOfRows(); ++r)
        if (inside(PosY + r - 1, t.NrOfRows())) dst[PosY + r - 2] = src[r - 1];
      if (!ReplaceIDs) continue;
      if (FNamFeat) t.SetColName(tc, s.ColName(c));
      t.SetMScaleType(tc, s.MScaleType(c));
      for (int o = 0; o <= MaxNominalOrdinal; ++o) {
        const QString id = s.NominalID(c, o);
        if (!id.isEmpty()) t.SetNominalID(tc, o, id);
      }
    }
    if (!ReplaceIDs) return;
    for (int r = 1; r <= s.NrOfRows(); ++r) {
      const int tr = PosY + r - 1;
      if (!inside(tr, t.NrOfRows())) continue;
      if (FClInf) t.SetRowAttrib(tr, s.RowAttrib(r));
      if (FNamObj) t.SetRowName(tr, s.RowName(r));
    }
  }

  const QByteArray &FData;
  const char *FP;
  const char *FEnd;
  bool FMarkers;
  int FDecSep;
  // Where the rows begin, the row being read (from 1) of FRows, and the columns of a row: only
  // a failure looks at them.
  const char *FBodyStart = nullptr;
  int FRow = 0;
  int FRows = 0;
  int FColumns = 0;
  // The quoted-name scanner's state and text.
  TQuotedStrState FScanState = vsStart;
  QString FScanned;
};

QString TDataTable::ExportAsASC(const QString &FName, int Precision) {
  return TASCReader::ExportFile(*this, FName, Precision, nullptr);
}

QString TDataTable::ExportAsASC(const QString &FName, int Precision, const TStr2DArray &CustData) {
  if (CustData.size() == 2) return TASCReader::ExportFile(*this, FName, Precision, &CustData);
  const QString error = TASCReader::ExportFile(*this, FName, Precision, nullptr);
  return error.isEmpty() ? QStringLiteral("CustData does not have two columns") : error;
}

QString TDataTable::ExportAsASCToOpenFile(QIODevice &OutFile, int Precision) {
  FComment = ReplaceCharInString(FComment, u'\n', u' ');
  if (!WriteASCLines(*this, OutFile, Precision, true, TitleOf(FComment, ExportedBy), nullptr))
    return OutFile.errorString();
  return QString();
}

QString TDataTable::ExportAsASC(QIODevice &OutStream, int Precision) const {
  if (!WriteASCLines(*this, OutStream, Precision, false, TitleOf(FComment, ExportedBy), nullptr))
    return OutStream.errorString();
  return QString();
}

int TDataTable::ImportASC(const QString &FName) {
  QByteArray data;
  if (const int code = ReadASCFileBytes(*this, FName, data); code != ascOK)
    return code == ascNoFile ? TASCReader::Refuse(*this, ascNoFile) : code;
  return TASCReader::Import(*this, data, 0, false, nullptr);
}

int TDataTable::ImportASC(const QString &FName, int64_t MaxCells, bool &Cut) {
  Cut = false;
  QByteArray data;
  if (const int code = ReadASCFileBytes(*this, FName, data); code != ascOK)
    return code == ascNoFile ? TASCReader::Refuse(*this, ascNoFile) : code;
  return TASCReader::Import(*this, data, 0, false, nullptr, nullptr, MaxCells, &Cut);
}

int TDataTable::ImportASC(const QString &FName, TStr2DArray &CustData) {
  CustData.clear();
  QByteArray data;
  if (const int code = ReadASCFileBytes(*this, FName, data); code != ascOK)
    return code == ascNoFile ? TASCReader::Refuse(*this, ascNoFile) : code;
  return TASCReader::Import(*this, data, 0, false, &CustData);
}

int TDataTable::ImportASC(QIODevice &InStream) {
  const qint64 start = InStream.pos();
  QByteArray data;
  ReadAllOf(InStream, data);
  qsizetype used = 0;
  const int code = TASCReader::Import(*this, data, 0, true, nullptr, &used);
  if (!InStream.isSequential()) InStream.seek(start + used);
  return code;
}

int TDataTable::ImportASC(const QClipboard *ClipBd) {
  QByteArray data;
  if (!ClipboardBytes(ClipBd, data)) return TASCReader::Refuse(*this, ascNoClipboardText);
  return TASCReader::Import(*this, data, 0, true, nullptr);
}

int TDataTable::ReadFromASC(const QString &FName, int PosX, int PosY, bool ReplaceIDs) {
  QByteArray data;
  if (const int code = ReadASCFileBytes(*this, FName, data); code != ascOK)
    return code == ascNoFile ? TASCReader::Refuse(*this, ascNoFile) : code;
  return TASCReader::Paste(*this, data, 0, false, PosX, PosY, ReplaceIDs);
}

int TDataTable::ReadFromASC(QIODevice &InStream, int PosX, int PosY, bool ReplaceIDs) {
  QByteArray data;
  ReadAllOf(InStream, data);
  return TASCReader::Paste(*this, data, 0, true, PosX, PosY, ReplaceIDs);
}

int TDataTable::ReadFromASC(const QClipboard *ClipBd, int PosX, int PosY, bool ReplaceIDs) {
  QByteArray data;
  if (!ClipboardBytes(ClipBd, data)) return TASCReader::Refuse(*this, ascNoClipboardText);
  return TASCReader::Paste(*this, data, 0, true, PosX, PosY, ReplaceIDs);
}
