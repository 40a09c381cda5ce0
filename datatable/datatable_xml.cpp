// TDataTable as the XML element "datatable": the line writer and the tag-by-tag reader over a
// stream, a text and an open text file. Reading fills a scratch table that is taken over only
// when the element was read to its end tag.
#include "datatable/datatable.h"

#include "datatable/datatable_files.h"
#include "datatable/datatable_internal.h"
#include "foundation/codepage1252.h"
#include "foundation/datafilecheck.h"
#include "foundation/formatting.h"
#include "foundation/safesave.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/suitexml.h"
#include "foundation/textfile.h"
#include "foundation/tokenizers.h"
#include "foundation/xmltags.h"
#include "foundation/zerocellquota.h"
#include "matrix/matrix.h"

#include <QIODevice>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The values double as positions in TableTags(): the parser's result is compared with them, and
// the failure text is built from TableTags()[tag]. Both lists must keep the same order, so tSize
// is 3 and entry 3 is "size".
enum TXMLTag : int {
  tDatatable,
  tEnd,
  tComment,
  tSize,
  tColNames,
  tRowNames,
  tColAttrib,
  tRowAttrib,
  tCol,
  tRow,
  tDataCells,
  tCell,
  tVarDef,
  tIdf,
  tUnknown
};

const TStrArray &TableTags() {
  // The empty entry at the end takes the place of tUnknown, so an index of any enum value stays
  // inside the array.
  static const TStrArray tags = {
      QStringLiteral("datatable"), QStringLiteral("/datatable"), QStringLiteral("comment"),
      QStringLiteral("size"),      QStringLiteral("colnames"),   QStringLiteral("rownames"),
      QStringLiteral("colattrib"), QStringLiteral("rowattrib"),  QStringLiteral("col"),
      QStringLiteral("row"),       QStringLiteral("datacells"),  QStringLiteral("cell"),
      QStringLiteral("vardef"),    QStringLiteral("idf"),        QString()};
  return tags;
}

// Escaped for XML; characters the code page lacks and control characters (which would end the
// element's line, and whose CR an XML reader turns into LF) become character references.
QString XMLText(const QString &text) {
  QString s;
  // Escaping runs first, so the ampersand of a reference such as &#10; for a line feed is not
  // escaped again. CharToWin1252 gives '?' for a character it cannot map, which is why a real
  // question mark has to be excepted from that test.
  for (const QChar ch : XMLEscaped(text))
    s += ch.unicode() < 32 || (ch != u'?' && CharToWin1252(ch) == '?')
             ? QStringLiteral("&#%1;").arg(ch.unicode())
             : QString(ch);
  return s;
}

bool NonAscii(const QString &text) {
  // A character the code page lacks does not count, because XMLText writes it as a reference made
  // of ASCII characters. A euro sign therefore makes the result true, a Greek alpha does not.
  for (const QChar ch : text)
    if (ch.unicode() >= 128 && CharToWin1252(ch) != '?') return true;
  return false;
}

// Whether the written text holds bytes beyond ASCII, which the declaration must then name.
bool NeedsCodePage(const TDataTable &t, const QString &DataID) {
  // Every text that WriteXMLLines passes through XMLText has to be looked at here; a new text
  // element needs its own test, or its bytes could go out under a declaration that does not name
  // the code page.
  if (NonAscii(t.Comment()) || NonAscii(DataID)) return true;
  for (int c = 1; c <= t.NrOfColumns(); ++c) {
    if (NonAscii(t.ColName(c))) return true;
    // Identifiers count even when the vardef elements are later left out. At worst the declaration
    // then names the code page without need.
    for (int o = 0; o <= MaxNominalOrdinal; ++o)
      if (NonAscii(t.NominalID(c, o))) return true;
  }
  for (int r = 1; r <= t.NrOfRows(); ++r)
    if (NonAscii(t.RowName(r))) return true;
  return false;
}

QString Element(const QString &tag, const QString &attributes, const QString &content) {
  return u'<' + tag + attributes + u'>' + content + QStringLiteral("</") + tag + u'>';
}

QString IxAttr(int ix) {
  return QStringLiteral(" ix=\"%1\"").arg(ix);
}

// Names that are empty or blank get no line, since the reader first gives every item the default
// "". With the names A, blank and B, only ix 1 and ix 3 are written. Blanks around a name are not
// kept.
void WriteHeadings(TLineWriter &w, const QString &group, const QString &item, int n,
                   const std::function<QString(int)> &name) {
  w.Line(u'<' + group + QStringLiteral(" default=\"\">"));
  for (int i = 1; i <= n; ++i) {
    const QString text = StripLTBlanks(name(i));
    if (!text.isEmpty()) w.Line(Element(item, IxAttr(i), XMLText(text)));
  }
  w.Line(QStringLiteral("</") + group + u'>');
}

// Works like WriteHeadings with 0 as the default: only attributes other than 0 get a line, and the
// reader fills in the rest from the default.
void WriteAttributes(TLineWriter &w, const QString &group, const QString &item, int n,
                     const std::function<int(int)> &attrib) {
  w.Line(u'<' + group + QStringLiteral(" default=\"0\">"));
  for (int i = 1; i <= n; ++i)
    if (attrib(i) != 0) w.Line(Element(item, IxAttr(i), QString::number(attrib(i))));
  w.Line(QStringLiteral("</") + group + u'>');
}

bool WriteXMLLines(const TDataTable &t, QIODevice &Out, bool CreateHeader, int Precision,
                   const QString &DataID) {
  TLineWriter w(Out);
  if (CreateHeader)
    w.Line(NeedsCodePage(t, DataID)
               ? QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>")
               : QStringLiteral("<?xml version=\"1.0\"?>"));
  w.Line(QString());
  w.Line(QStringLiteral("<datatable sig=\"QKTCSuite\" vers=\"1.0\" id=\"") + XMLText(DataID) +
         QStringLiteral("\">"));
  w.Line(QStringLiteral("<!-- TDataTable / QKT Component Suite -->"));
  w.Line(Element(QStringLiteral("comment"), QString(), XMLText(t.Comment())));
  // The size has to come before the names, attributes, cells and vardefs: the reader resizes its
  // table here and passes over every later index that lies outside it.
  w.Line(QStringLiteral("<size cols=\"%1\" rows=\"%2\" />").arg(t.NrOfColumns()).arg(t.NrOfRows()));
  const int nc = t.NrOfColumns(), nr = t.NrOfRows();
  WriteHeadings(w, QStringLiteral("colnames"), QStringLiteral("col"), nc,
                [&](int c) { return t.ColName(c); });
  WriteHeadings(w, QStringLiteral("rownames"), QStringLiteral("row"), nr,
                [&](int r) { return t.RowName(r); });
  WriteAttributes(w, QStringLiteral("colattrib"), QStringLiteral("col"), nc,
                  [&](int c) { return t.ColAttrib(c); });
  WriteAttributes(w, QStringLiteral("rowattrib"), QStringLiteral("row"), nr,
                  [&](int r) { return t.RowAttrib(r); });
  w.Line(QStringLiteral("<datacells default=\"0\">"));
  // The shortest cell line: <cell col="1" row="1">0</cell> and its line end.
  TZeroCellQuota zeros(TableStorage(nc, nr), 31);
  for (int r = 1; r <= nr; ++r)
    for (int c = 1; c <= nc; ++c) {
      // Most plain zeros can be left out because the reader fills the cells with the default 0.
      // The quota is built from the same TableStorage that ApplySize holds against the source
      // length, so some zeros are still written to make the text long enough for its declared
      // size. Take() stands last in the condition, so only a cell that could be dropped uses up
      // quota.
      const double v = t.Elem(c, r);
      const uint8_t s = t.CellState(c, r);
      // -0 is written: its sign is part of the value
      if (v == 0 && !std::signbit(v) && s == 0 && !zeros.Take()) continue;
      QString attributes = QStringLiteral(" col=\"%1\" row=\"%2\"").arg(c).arg(r);
      // A missing state attribute is read back as 0, so only other states need to be written.
      if (s != 0) attributes += QStringLiteral(" state=\"%1\"").arg(s);
      w.Line(Element(QStringLiteral("cell"), attributes, strffKeepingDigits(v, 12, Precision)));
    }
  w.Line(QStringLiteral("</datacells>"));
  // One column that is not on the interval scale is enough to write a vardef for every column,
  // interval ones included. If there is none, the whole group is left out.
  if (HasNonIntervalColumn(t)) {
    for (int c = 1; c <= nc; ++c) {
      w.Line(QStringLiteral("<vardef col=\"%1\" type=\"").arg(c) +
             ScaleName(t.MScaleType(c)).toLower() + QStringLiteral("\">"));
      // Ordinals start at 0, unlike column and row numbers, which start at 1.
      for (int o = 0; o <= MaxNominalOrdinal; ++o)
        if (!t.NominalID(c, o).isEmpty())
          w.Line(Element(QStringLiteral("idf"), IxAttr(o), XMLText(t.NominalID(c, o))));
      w.Line(QStringLiteral("</vardef>"));
    }
  }
  w.Line(QStringLiteral("</datatable>"));
  // The results of the single lines are not looked at; the success of the whole write is what
  // Flush reports at the end.
  return w.Flush();
}

// The children of one element's content with the wanted tag; false when one is damaged.
bool ForChildren(const QString &content, int wanted,
                 const std::function<bool(const QString &, const QString &)> &take) {
  // Text positions count from 1. ParseXMLTag moves pos behind the element it has read, which is
  // what carries the loop forward.
  int pos = 1;
  while (true) {
    QString attributes, text;
    const int tag = ParseXMLTag(content, pos, TableTags(), attributes, text);
    // tUnknown is also the answer at the end of the content, so it ends the walk as a success.
    // Known tags other than the wanted one are passed over, and only a refusal by take makes the
    // result false.
    if (tag == tUnknown) return true;
    if (tag == wanted && !take(attributes, text)) return false;
  }
}

// The number of a cell's text, the writer's infinities and NaN included; what is no whole number
// is scanned as far as it reads, as cells always were.
double CellNumber(const QString &text) {
  // The strict reading of the whole text comes first and the lenient scan is the fallback. A
  // cell's text therefore cannot make the read fail, while a col or row that is no whole number
  // does.
  const QByteArray bytes = EncodeWin1252(text);
  double v = 0;
  if (ParseCellNumber(bytes.constData(), bytes.constData() + bytes.size(), dsDot, v)) return v;
  int pos = 1;
  return ScanNumberAt(text, true, dsDot, pos);
}

// Callers answer false by reporting the whole element as damaged, which ends the read.
bool IntAttr(const QString &attributes, const char *name, int &value) {
  return StrictInt(GetXMLAttribute(attributes, QString::fromLatin1(name)), value);
}

// What an element that failed to apply should have held.
QString DamageOf(int tag) {
  // The text completes the message "the <...> element is damaged, expected ...". Only tVarDef
  // reaches the default branch in practice, as Apply cannot fail for the remaining tags. An
  // element that gains a way to fail needs its own text here.
  switch (tag) {
    case tSize:
      return QStringLiteral("whole numbers cols and rows of a size the file's length allows");
    case tColNames:
    case tRowNames:
      return QStringLiteral("a whole-number ix on every name");
    case tColAttrib:
    case tRowAttrib:
      return QStringLiteral("a whole-number default, ix and value on every attribute");
    case tDataCells:
      return QStringLiteral("a whole-number default, col and row on every cell, states 0 to 255");
    default:
      return QStringLiteral("a whole-number col, and a whole-number ix on every identifier");
  }
}

}  // namespace

// Applies the elements of one datatable element to a scratch table.
class TXMLTableReader {
 public:
  using TNextTag = std::function<int(QString &Attributes, QString &Content)>;
  using TNextLine = std::function<bool(QString &Line)>;
  // The source's position, and the failure at a position of it.
  using TPosition = std::function<int64_t()>;
  using TFailureAt = std::function<TReadFailure(int64_t Pos, const QString &Reason)>;

  // sourceBytes: the length of the source behind the start, which vouches for the declared size.
  static bool Read(TDataTable &t, const QString &DataID, const TNextLine &nextLine,
                   const TNextTag &nextTag, const std::function<int()> &percent,
                   const TPosition &position, const TFailureAt &failureAt,
                   const std::function<int64_t()> &sourceBytes) {
    QString found;
    // Progress is reported before each line while the start of the element is being searched for;
    // the tag loop below does the same before each tag.
    const auto line = [&](QString &text) {
      t.DoPercentDone(percent());
      return nextLine(text);
    };
    // The failure of an earlier read is cleared first, so that after a success none is left
    // standing.
    TTableFill::SetReadFailure(t, TReadFailure());
    if (!FindSuiteXMLStart(line, QStringLiteral("datatable"), DataID, found)) {
      TTableFill::SetReadFailure(t, MissingXMLElement(QStringLiteral("datatable"), DataID));
      return false;
    }
    // All elements are applied to this scratch table. Until the swap, t changes only in its read
    // failure, so a read that breaks off leaves the caller's data as it was.
    const std::unique_ptr<TDataTable> s = TTableFill::Scratch(t);
    bool complete = false;
    while (true) {
      t.DoPercentDone(percent());
      QString attributes, content;
      // The position is taken before the tag is read, so a failure points to where the damaged
      // element begins and not behind it.
      const int64_t at = position();
      const int tag = nextTag(attributes, content);
      // Only the end tag sets this flag. Both other ways out of the loop record a failure first
      // and leave it false.
      if (tag == tEnd) complete = true;
      if (tag == tEnd) break;
      if (tag == tUnknown) {
        TTableFill::SetReadFailure(
            t, failureAt(at, QStringLiteral("expected </datatable>, found an unknown element or "
                                            "the end of the data")));
        break;
      }
      if (!Apply(*s, tag, attributes, content, sourceBytes)) {
        TTableFill::SetReadFailure(
            t, failureAt(at, QStringLiteral("the <%1> element is damaged, expected %2")
                                 .arg(TableTags()[size_t(tag)], DamageOf(tag))));
        break;
      }
    }
    if (!complete) return false;
    TTableFill::FitNames(*s);
    // The old size must be noted before the swap, because afterwards t already has the new one and
    // ChangedSize could not be told what it was.
    const int oldCols = t.NrOfColumns(), oldRows = t.NrOfRows();
    // This object lives until the return, so the swap and all the Changed calls fall within its
    // scope.
    TTableUpdate once(t, tcWhole);
    TTableFill::Swap(t, *s);
    t.ChangedData();
    t.ChangedSetup();
    t.ChangedNames();
    t.ChangedAttrib();
    t.ChangedCellStates();
    if (oldCols != t.NrOfColumns() || oldRows != t.NrOfRows()) t.ChangedSize(oldCols, oldRows);
    return true;
  }

 private:
  static bool Apply(TDataTable &s, int tag, const QString &attributes, const QString &content,
                    const std::function<int64_t()> &sourceBytes) {
    // Elements take effect in the order they are read, and a repeated one is applied again over
    // the earlier result. Names, attributes and cells use the size the scratch table has at that
    // moment.
    switch (tag) {
      case tComment:
        s.SetComment(content);
        return true;
      case tSize:
        // The length is asked for only now, with the size element already read, so it is the text
        // still to come that must vouch for the table.
        return ApplySize(s, attributes, sourceBytes());
      case tColNames:
        return ApplyNames(s.NrOfColumns(), tCol, attributes, content,
                          [&s](int ix, const QString &name) {
                            // ix counts from 1 and the name list from 0, so ix 1 goes to place 0.
                            // ApplyNames passes on only indices from 1 to the column count, which
                            // keeps the subtraction from going below zero.
                            TTableFill::ColNames(s).SetAhead(size_t(ix - 1), name);
                          });
      case tRowNames:
        return ApplyNames(s.NrOfRows(), tRow, attributes, content,
                          [&s](int ix, const QString &name) {
                            TTableFill::RowNames(s).SetAhead(size_t(ix - 1), name);
                          });
      case tColAttrib:
        return ApplyAttributes(s.NrOfColumns(), tCol, attributes, content,
                               [&s](int ix, int value) { s.SetColAttrib(ix, value); });
      case tRowAttrib:
        return ApplyAttributes(s.NrOfRows(), tRow, attributes, content,
                               [&s](int ix, int value) { s.SetRowAttrib(ix, value); });
      case tDataCells:
        return ApplyCells(s, attributes, content);
      case tVarDef:
        return ApplyVarDef(s, attributes, content);
      default:
        return true;  // elements out of place are passed over
    }
  }

  static bool ApplySize(TDataTable &s, const QString &attributes, int64_t sourceBytes) {
    int cols = 0, rows = 0;
    if (!IntAttr(attributes, "cols", cols) || !IntAttr(attributes, "rows", rows)) return false;
    // Cells at 0 are left out, so the size is bounded by the storage the source can vouch for.
    if (cols < 0 || rows < 0 || !TableStorage(cols, rows).FitsSource(sourceBytes)) return false;
    // Resizing waits until the check has passed, so a short text that declares a huge table is
    // refused before memory is taken for it.
    s.Resize(cols, rows);
    return true;
  }

  // The default for items 1..count, then the items listed.
  static bool ApplyNames(int count, int item, const QString &attributes, const QString &content,
                         const std::function<void(int, const QString &)> &set) {
    // The default is not checked here, as any text can be a name. For three columns with default
    // "" and one item ix 2 holding B, the names become "", B and "".
    const QString name = GetXMLAttribute(attributes, QStringLiteral("default"));
    for (int ix = 1; ix <= count; ++ix) set(ix, name);
    return ForChildren(content, item, [&](const QString &a, const QString &text) {
      int ix = 0;
      if (!IntAttr(a, "ix", ix)) return false;
      // An index outside the table is passed over, while one that is no whole number is damage. If
      // an ix occurs twice, the later item wins.
      if (ix >= 1 && ix <= count) set(ix, text);
      return true;
    });
  }

  static bool ApplyAttributes(int count, int item, const QString &attributes,
                              const QString &content, const std::function<void(int, int)> &set) {
    int value = 0;
    // Unlike with names, a default that is no whole number makes the element fail, and this
    // happens before any attribute is set.
    if (!IntAttr(attributes, "default", value)) return false;
    for (int ix = 1; ix <= count; ++ix) set(ix, value);
    return ForChildren(content, item, [&](const QString &a, const QString &text) {
      int ix = 0, v = 0;
      if (!IntAttr(a, "ix", ix) || !StrictInt(text, v)) return false;
      if (ix >= 1 && ix <= count) set(ix, v);
      return true;
    });
  }

  static bool ApplyCells(TDataTable &s, const QString &attributes, const QString &content) {
    int value = 0;
    if (!IntAttr(attributes, "default", value)) return false;
    // Values and states are both reset before the listed cells are applied, so a cell without a
    // line gets the default and state 0. The default must be a whole number, although the cells
    // themselves hold doubles.
    s.NumericData()->Fill(value);
    const int cols = s.NrOfColumns(), rows = s.NrOfRows();
    for (int c = 1; c <= cols; ++c) std::fill_n(TTableFill::States(s, c), rows, 0);
    return ForChildren(content, tCell, [&](const QString &a, const QString &text) {
      int c = 0, r = 0, state = 0;
      if (!IntAttr(a, "col", c) || !IntAttr(a, "row", r)) return false;
      const QString stateText = GetXMLAttribute(a, QStringLiteral("state"));
      // The state is stored in one byte. Without the range check, 256 would be stored as 0 and
      // pass for a cell without a state.
      if (!stateText.isEmpty() && (!StrictInt(stateText, state) || state < 0 || state > 255))
        return false;
      // This test guards the direct writes below, which index the column's arrays with r - 1. It
      // comes after the checks of the attributes, so a cell outside the table still fails the
      // element if its state is damaged.
      if (c < 1 || c > cols || r < 1 || r > rows) return true;
      TTableFill::Values(s, c)[r - 1] = CellNumber(text);
      TTableFill::States(s, c)[r - 1] = uint8_t(state);
      return true;
    });
  }

  static bool ApplyVarDef(TDataTable &s, const QString &attributes, const QString &content) {
    int c = 0;
    if (!IntAttr(attributes, "col", c)) return false;
    const QString type = AsciiLowerCase(GetXMLAttribute(attributes, QStringLiteral("type")));
    // A type that matches no scale name is no damage; the column then gets stUnknown. Both sides
    // are compared in lower case, the form the writer uses.
    TMScaleType scale = stUnknown;
    for (int t = stNominal; t <= stRatio; ++t)
      if (type == ScaleName(t).toLower()) scale = TMScaleType(t);
    if (c < 1 || c > s.NrOfColumns()) return true;
    // The scale must be set before IsCategorial is asked, because the answer decides whether the
    // identifiers are read at all. For other columns the content is passed over unchecked.
    s.SetMScaleType(c, scale);
    if (!s.IsCategorial(c)) return true;
    return ForChildren(content, tIdf, [&](const QString &a, const QString &text) {
      int ix = 0;
      if (!IntAttr(a, "ix", ix)) return false;
      s.SetNominalID(c, ix, text);
      return true;
    });
  }
};

namespace {
int Percent(qint64 pos, qint64 size) {
  // An empty source gives 0 instead of a division by zero. Otherwise the share is rounded:
  // position 2 of 3 gives 67.
  return size > 0 ? int(std::lround(100.0 * double(pos) / double(size))) : 0;
}
}  // namespace

bool TDataTable::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader, int Precision,
                                  const QString &DataID) {
  // The line feeds are replaced in the table's own comment, so writing changes the table. Without
  // this step XMLText would write each one as &#10; instead of a blank.
  FComment = ReplaceCharInString(FComment, u'\n', u' ');
  return WriteXMLLines(*this, OutStream, CreateHeader, Precision, DataID);
}

bool TDataTable::WriteToOpenXMLFile(QIODevice &OutFile, bool CreateHeader, int Precision,
                                    const QString &DataID) {
  return WriteToXMLStream(OutFile, CreateHeader, Precision, DataID);
}

bool TDataTable::SaveAsXMLFile(const QString &FName, int Precision, const QString &DataID) {
  // The file always gets the XML declaration. The result of the write is handed on, so that
  // SaveThroughTemporary learns whether it succeeded.
  return SaveThroughTemporary(
      FName, [&](QIODevice &f) { return WriteToXMLStream(f, true, Precision, DataID); });
}

bool TDataTable::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  // Both functions work on the same stream position: the tags are read on from where the search
  // for the start line stopped.
  const auto nextLine = [&](QString &line) {
    if (InStream.atEnd()) return false;
    bool eos = false;
    line = ReadLineFromStream(InStream, eos, 0);
    return true;
  };
  const auto nextTag = [&](QString &attributes, QString &content) {
    return ReadXMLTagFromStream(InStream, TableTags(), attributes, content);
  };
  return TXMLTableReader::Read(
      *this, DataID, nextLine, nextTag, [&] { return Percent(InStream.pos(), InStream.size()); },
      [&] { return InStream.pos(); },
      [&](int64_t at, const QString &reason) {
        return DeviceReadFailureAt(InStream, at, reason, false);
      },
      [&] { return BytesLeft(InStream); });
}

bool TDataTable::ReadFromXMLString(const QString &InString, int &StartAt, const QString &DataID) {
  // StartAt counts from 1, and smaller values are raised to it. It is moved on as the text is read
  // and is left where reading stopped, also after a failure, so a caller can go on from there.
  StartAt = std::max(StartAt, 1);
  const auto nextLine = [&](QString &line) {
    if (StartAt > InString.size()) return false;
    bool end = false;
    line = ReadLineFromString(InString, StartAt, end, 0);
    return true;
  };
  const auto nextTag = [&](QString &attributes, QString &content) {
    return ParseXMLTag(InString, StartAt, TableTags(), attributes, content);
  };
  // The position handed to the reader counts from 0, so StartAt 1 is position 0. For the length
  // still to come, a text of 10 characters with StartAt 4 has 10 - 4 + 1 = 7 left; characters
  // stand in for bytes here.
  return TXMLTableReader::Read(
      *this, DataID, nextLine, nextTag, [&] { return Percent(StartAt, InString.size()); },
      [&] { return int64_t(StartAt) - 1; },
      [&](int64_t at, const QString &reason) {
        return TextReadFailureAt(QStringView(InString), at, reason, false);
      },
      [&] { return int64_t(InString.size()) - StartAt + 1; });
}

bool TDataTable::ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID) {
  // Reading begins at the file's present position, not at its start, and a false at the end of the
  // file stops the search for the element.
  const auto nextLine = [&](QString &line) {
    if (InFile.Eof()) return false;
    line = InFile.ReadLine();
    return true;
  };
  const auto nextTag = [&](QString &attributes, QString &content) {
    return ReadXMLTagFromText(InFile, TableTags(), attributes, content);
  };
  return TXMLTableReader::Read(
      *this, DataID, nextLine, nextTag, [&] { return Percent(InFile.Pos(), InFile.Size()); },
      [&] { return InFile.Pos(); },
      [&](int64_t at, const QString &reason) {
        return FileReadFailureAt(InFile.FileName(), at, reason, false);
      },
      [&] { return InFile.Size() - InFile.Pos(); });
}

bool TDataTable::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  // The file is checked before it is opened. Both early returns record their reason at position 0,
  // 0 and leave the table's contents alone; from the last line on, the reader sets the failure
  // itself.
  if (const QString why = TextFileRefusal(FName); !why.isEmpty()) {
    FReadFailure = TextReadFailure(0, 0, why);
    return false;
  }
  TTextFile f;
  if (!f.Open(FName)) {
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return false;
  }
  return ReadFromOpenXMLFile(f, DataID);
}
