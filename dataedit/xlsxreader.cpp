// The .xlsx reader: the package's relationships lead to the workbook, its sheets, shared strings
// and styles; each sheet is parsed while it inflates, every reference checked against the
// format's limits.
#include "dataedit/workbook.h"
#include "dataedit/xmlpull.h"
#include "dataedit/zippackage.h"

#include <QHash>
#include <QStringList>

#include <charconv>
#include <vector>

namespace {

// Small package parts (relationships, workbook, styles) are read whole.
constexpr int64_t MaxSmallPart = int64_t(64) << 20;

// Target is already resolved to a part name from the package root. Type stays a full URI and is
// compared by its ending only, since the transitional and strict forms of the format begin it
// differently.
struct TRelation {
  QString Type, Target;
};

// The part Target names relative to the folder of the part Base ("/" starts at the root).
QString ResolvePart(const QString &Base, const QString &Target) {
  // With Base "xl/workbook.xml" the list starts as "xl"; the target "worksheets/sheet1.xml" gives
  // "xl/worksheets/sheet1.xml", and "../a.xml" gives "a.xml". A ".." above the root is dropped.
  QStringList parts;
  if (!Target.startsWith(u'/')) {
    parts = Base.split(u'/');
    parts.removeLast();
  }
  for (const QString &p : Target.split(u'/', Qt::SkipEmptyParts)) {
    if (p == u"..") {
      if (!parts.isEmpty()) parts.removeLast();
    } else if (p != u".") {
      parts << p;
    }
  }
  return parts.join(u'/');
}

// The relationships file of Part ("xl/workbook.xml" -> "xl/_rels/workbook.xml.rels").
QString RelsOf(const QString &Part) {
  // Without a slash lastIndexOf gives -1, so left(0) is empty and mid(0) the whole name:
  // "workbook.xml" becomes "_rels/workbook.xml.rels".
  const qsizetype slash = Part.lastIndexOf(u'/');
  return Part.left(slash + 1) + QStringLiteral("_rels/") + Part.mid(slash + 1) +
         QStringLiteral(".rels");
}

// Reads one workbook and is then done with: strings, styles, counters and Reason gather in the
// members and are not reset. Shared strings and styles must be loaded before the first sheet,
// because Store looks both up as soon as a cell ends.
class TXlsxReader {
 public:
  TXlsxReader(const TWorkbookProgress &Progress, int MaxSheets)
      : FProgress(Progress), FMaxSheets(MaxSheets) {}

  bool Read(const QString &FName, TWorkbook &Out) {
    if (!FZip.Open(FName, Reason)) return false;
    QHash<QString, TRelation> root;
    if (!ReadRelations(QStringLiteral("_rels/.rels"), QString(), root)) return false;
    // The usual place, used when the root relationships name no workbook.
    QString workbook = QStringLiteral("xl/workbook.xml");
    for (const TRelation &r : root)
      if (r.Type.endsWith(QStringLiteral("/officeDocument"))) workbook = r.Target;
    QHash<QString, TRelation> rels;
    // A missing relationships part is no error in itself, but then no sheet id can be resolved and
    // ReadWorkbookPart fails for want of a worksheet.
    if (FZip.Has(RelsOf(workbook)) && !ReadRelations(RelsOf(workbook), workbook, rels))
      return false;
    std::vector<std::pair<QString, QString>> sheets;  // name, part
    if (!ReadWorkbookPart(workbook, rels, sheets)) return false;
    for (const TRelation &r : rels) {
      if (r.Type.endsWith(QStringLiteral("/sharedStrings")) && !ReadSharedStrings(r.Target))
        return false;
      if (r.Type.endsWith(QStringLiteral("/styles")) && !ReadStyles(r.Target)) return false;
    }
    const int n = std::min<int>(int(sheets.size()), FMaxSheets);
    // The sum must be complete before the first sheet is read, since ReadSheet divides by it to
    // report progress.
    for (int i = 0; i < n; ++i) FTotalBytes += ClaimedSize(sheets[i].second);
    TWorkbook book;
    book.FileName = FName;
    for (int i = 0; i < n; ++i) {
      book.Sheets.emplace_back();
      book.Sheets.back().Name = sheets[i].first;
      if (!ReadSheet(sheets[i].second, book.Sheets.back())) return false;
    }
    book.UnstoredFormulas = FUnstoredFormulas;
    book.FirstUnstoredFormula = FFirstUnstoredFormula;
    Out = std::move(book);
    return true;
  }

  QString Reason;

 private:
  // The reason goes to a local variable on purpose: a sheet that cannot be opened counts 0 here
  // and is reported when ReadSheet opens it. Writing to Reason would make ReadSheet fail on an
  // earlier, sound sheet.
  int64_t ClaimedSize(const QString &Part) {
    QString why;
    std::unique_ptr<TZipEntry> e = FZip.OpenEntry(Part, why);
    return e ? e->ClaimedSize() : 0;
  }

  // The first reason is kept, so a later and more general message cannot cover the actual cause.
  // The result is false throughout, which lets callers return the call itself.
  bool Fail(const QString &Part, const QString &Why) {
    if (Reason.isEmpty()) Reason = Part + QStringLiteral(": ") + Why;
    return false;
  }

  // The sheet being read and the cell in it, or the last cell read before.
  QString Place() const {
    // Row and column are kept from 0: row 11 and column 27 are shown as AB12. FInCell tells a
    // failure inside that cell from one after it.
    const QString sheet = QStringLiteral("sheet \"%1\"").arg(FSheetName);
    if (FCellRow < 0) return sheet + QStringLiteral(", before its first cell");
    return sheet + (FInCell ? QStringLiteral(", cell ") : QStringLiteral(", after cell ")) +
           ExcelColumnLetters(FCellCol + 1) + QString::number(FCellRow + 1);
  }

  bool FailInSheet(const QString &Part, const QString &Why) {
    return Fail(Part, Place() + QStringLiteral(": ") + Why);
  }

  // The part's entry; Reason set when it cannot be opened.
  std::unique_ptr<TZipEntry> Open(const QString &Part) { return FZip.OpenEntry(Part, Reason); }

  // Next returns false at the end of the part as well as on an error, so each reading loop must be
  // followed by this look at the parser's reason.
  bool Finish(TXmlPull &X, const QString &Part) {
    if (!X.Reason.isEmpty()) return Fail(Part, X.Reason);
    return true;
  }

  bool ReadRelations(const QString &Part, const QString &Base, QHash<QString, TRelation> &Out) {
    std::unique_ptr<TZipEntry> entry = Open(Part);
    if (!entry) return false;
    TXmlPull x(*entry);
    while (x.Next())
      if (x.IsStart(QLatin1StringView("Relationship"))) {
        const QString target = x.Attribute(QLatin1StringView("Target")).toString();
        // An external target is an address outside the package and must not be resolved as a part
        // name.
        if (x.Attribute(QLatin1StringView("TargetMode")) == u"External") continue;
        // "x" stands for a part in the root folder, so the targets of the root relationships
        // resolve from the root.
        Out.insert(x.Attribute(QLatin1StringView("Id")).toString(),
                   {x.Attribute(QLatin1StringView("Type")).toString(),
                    ResolvePart(Base.isEmpty() ? QStringLiteral("x") : Base, target)});
      }
    return Finish(x, Part);
  }

  bool ReadWorkbookPart(const QString &Part, const QHash<QString, TRelation> &Rels,
                        std::vector<std::pair<QString, QString>> &Sheets) {
    std::unique_ptr<TZipEntry> entry = Open(Part);
    if (!entry) return false;
    TXmlPull x(*entry);
    while (x.Next()) {
      if (x.IsStart(QLatin1StringView("workbookPr"))) {
        const QStringView v = x.Attribute(QLatin1StringView("date1904"));
        F1904 = v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
      } else if (x.IsStart(QLatin1StringView("sheet"))) {
        QString id;
        // The id attribute belongs to the relationships namespace and mostly carries a prefix
        // (r:id). name() is the local name, so the match depends on neither prefix nor namespace;
        // sheetId does not match.
        for (const QXmlStreamAttribute &a : x.X.attributes())
          if (a.name() == u"id") id = a.value().toString();
        const auto rel = Rels.constFind(id);
        // Chart and dialog sheets hold no cells.
        if (rel == Rels.constEnd() || !rel->Type.endsWith(QStringLiteral("/worksheet"))) continue;
        Sheets.emplace_back(x.Attribute(QLatin1StringView("name")).toString(), rel->Target);
      }
    }
    if (!Finish(x, Part)) return false;
    if (Sheets.empty()) return Fail(Part, QStringLiteral("the workbook names no worksheet"));
    return true;
  }

  // The text of a rich or plain string (<si> or <is>), phonetic runs left out.
  bool StringItem(TXmlPull &x, QString &Out) {
    Out.clear();
    // The caller stands on the opening tag, which is depth 1; the loop ends with its closing tag.
    // ElementText and SkipElement consume their element's end themselves, so they leave depth
    // alone. Two runs <r><t>ab</t></r><r><t>c</t></r> take depth through 2, 1, 2, 1 to 0 and give
    // "abc".
    for (int depth = 1; depth > 0;) {
      if (!x.Next()) return false;
      if (x.IsStart(QLatin1StringView("rPh"))) {
        if (!x.SkipElement()) return false;
      } else if (x.IsStart(QLatin1StringView("t"))) {
        QString t;
        if (!x.ElementText(t)) return false;
        Out += t;
      } else if (x.X.isStartElement()) {
        ++depth;
      } else if (x.X.isEndElement()) {
        --depth;
      }
    }
    return true;
  }

  bool ReadSharedStrings(const QString &Part) {
    std::unique_ptr<TZipEntry> entry = Open(Part);
    if (!entry) return false;
    TXmlPull x(*entry);
    QString s;
    while (x.Next())
      if (x.IsStart(QLatin1StringView("si"))) {
        // The break leaves the error to Finish, which finds it in the parser.
        if (!StringItem(x, s)) break;
        // Cells refer to a string by its position, so an empty item must be appended too; leaving
        // it out would shift all later ones.
        FStrings << s;
      }
    return Finish(x, Part);
  }

  bool ReadStyles(const QString &Part) {
    std::unique_ptr<TZipEntry> entry = Open(Part);
    if (!entry) return false;
    if (entry->ClaimedSize() > MaxSmallPart) return Fail(Part, QStringLiteral("too large"));
    TXmlPull x(*entry);
    QHash<int, QString> codes;
    // Only the xf elements inside cellXfs are numbered by a cell's s attribute. Those of
    // cellStyleXfs look the same, and counting them would shift the index.
    bool inXfs = false;
    while (x.Next()) {
      if (x.IsStart(QLatin1StringView("numFmt"))) {
        codes.insert(x.Attribute(QLatin1StringView("numFmtId")).toInt(),
                     x.Attribute(QLatin1StringView("formatCode")).toString());
      } else if (x.IsStart(QLatin1StringView("cellXfs"))) {
        inXfs = true;
      } else if (x.IsEnd(QLatin1StringView("cellXfs"))) {
        inXfs = false;
      } else if (inXfs && x.IsStart(QLatin1StringView("xf"))) {
        const int id = x.Attribute(QLatin1StringView("numFmtId")).toInt();
        // The custom codes stand ahead of cellXfs in the part and are known by now. A built-in
        // format has no entry in codes, so it is judged by its id with an empty code.
        FDateStyle.push_back(IsDateNumberFormat(id, codes.value(id)));
      }
    }
    return Finish(x, Part);
  }

  // "AB12" -> column 27, row 11 (from 0); false beyond the format's limits.
  static bool CellRef(QStringView Ref, int &Row, int &Col) {
    // "AB" gives 1, then 1 * 26 + 2 = 28, so column 27 from 0. Both loops stop at the first value
    // beyond the limit, which keeps a long run of letters or digits from overflowing; the final
    // test then refuses the reference.
    qsizetype i = 0;
    int64_t c = 0, r = 0;
    for (; i < Ref.size() && Ref[i] >= u'A' && Ref[i] <= u'Z' && c <= XlsxMaxCols; ++i)
      c = c * 26 + (Ref[i].unicode() - u'A' + 1);
    const qsizetype digits = i;
    for (; i < Ref.size() && Ref[i].isDigit() && r <= XlsxMaxRows; ++i)
      r = r * 10 + (Ref[i].unicode() - u'0');
    if (digits == 0 || i == digits || i != Ref.size() || c > XlsxMaxCols || r < 1 ||
        r > XlsxMaxRows)
      return false;
    Row = int(r - 1);
    Col = int(c - 1);
    return true;
  }

  static bool Number(QStringView Text, double &Value) {
    char buf[64];
    const QStringView t = Text.trimmed();
    // A text of 64 or more characters does not fit the buffer and is refused, not cut.
    if (t.isEmpty() || t.size() >= qsizetype(sizeof buf)) return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
      if (t[i].unicode() > 127) return false;
      buf[i] = char(t[i].unicode());
    }
    // from_chars ignores the locale, so the decimal point stays a point on every system. It may
    // stop early, hence the comparison with the end: "12abc" is no number.
    const auto [end, ec] = std::from_chars(buf, buf + t.size(), Value);
    return ec == std::errc() && end == buf + t.size();
  }

  // An ISO 8601 date and time ("2024-03-01T10:20:30", either part alone) as a serial.
  static bool IsoSerial(const QString &Text, double &Serial) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0;
    const QString t = Text.trimmed();
    const qsizetype tpos = t.indexOf(u'T');
    // Without a T a colon decides: "10:20" is a time alone, "2024-03-01" a date alone. left(-1)
    // returns the whole text, which is what the date needs.
    const QString date = tpos < 0 && t.contains(u':') ? QString() : t.left(tpos);
    const QString time = tpos < 0 ? (t.contains(u':') ? t : QString()) : t.mid(tpos + 1);
    if (!date.isEmpty()) {
      const QStringList p = date.split(u'-');
      bool a = false, b = false, c = false;
      if (p.size() != 3) return false;
      y = p[0].toInt(&a), mo = p[1].toInt(&b), d = p[2].toInt(&c);
      if (!a || !b || !c) return false;
    }
    if (!time.isEmpty()) {
      // A trailing Z is dropped without any conversion. An offset such as "10:20:30+01:00" leaves
      // "30+01" as the seconds, which Number refuses, so Store keeps the cell as text.
      const QStringList p = QString(time).remove(u'Z').split(u':');
      bool a = false, b = false;
      if (p.size() < 2) return false;
      h = p[0].toInt(&a), mi = p[1].toInt(&b);
      if (!a || !b || (p.size() > 2 && !Number(p[2], s))) return false;
    }
    return SerialOfDateTime(y, mo, d, h, mi, s, Serial);
  }

  // One object serves all cells of a sheet and only its flags are reset. V and Inline may still
  // hold an earlier cell's text, so they count only when HasV or HasInline is set.
  struct TCellRead {
    int Row = 0, Col = 0, Style = 0;
    QString Type, V, Inline;
    // VTag: the cell has a <v> element, HasV: one with a text.
    bool Formula = false, VTag = false, HasV = false, HasInline = false;
  };

  // A cell without a stored value (no <v>, or an empty one, as formula cells of openpyxl) is an
  // empty cell; only a text may consist of blanks.
  bool Store(const QString &Part, const TCellRead &c, TSheet &Sheet) {
    // Counted before anything else, so cells without a value use up the limit as well, over all
    // sheets together.
    if (++FCells > MaxWorkbookCells)
      return FailInSheet(Part, QStringLiteral("more than %1 cells").arg(MaxWorkbookCells));
    // A style number outside the table means no date, rather than an error.
    const bool date = c.Style >= 0 && c.Style < int(FDateStyle.size()) && FDateStyle[c.Style];
    const QString &t = c.Type;
    const bool stored = c.HasV && !QStringView(c.V).trimmed().isEmpty();
    // An empty <v> of a text formula is its result, the empty text, as spreadsheets write it.
    if (c.Formula && !stored && !(t == u"str" && c.VTag) && FUnstoredFormulas++ == 0)
      FFirstUnstoredFormula = Place();
    if (t == u"s") {
      bool ok = false;
      const int ix = c.V.trimmed().toInt(&ok);
      if (!stored) return true;
      if (!ok || ix < 0 || ix >= FStrings.size())
        return FailInSheet(Part,
                           QStringLiteral("shared string %1 does not exist").arg(c.V.trimmed()));
      Sheet.AddText(c.Row, c.Col, skText, FStrings[ix]);
    } else if (t == u"inlineStr") {
      // Text from an <is> element goes first; a <v> is the fallback.
      if (c.HasInline || c.HasV) Sheet.AddText(c.Row, c.Col, skText, c.HasInline ? c.Inline : c.V);
    } else if (t == u"str") {
      if (c.HasV) Sheet.AddText(c.Row, c.Col, c.Formula ? skFormulaText : skText, c.V);
    } else if (t == u"e") {
      if (c.HasV) Sheet.AddText(c.Row, c.Col, skError, c.V);
    } else if (t == u"b") {
      if (!stored) return true;
      TSheetCell cell{c.Row, c.Col, skBoolean, false, -1, c.V.trimmed() == u"1" ? 1.0 : 0.0};
      Sheet.Add(cell);
    } else if (t == u"d") {
      if (!stored) return true;
      double serial = 0;
      // The text names its day itself, so the workbook's 1904 setting is not applied here. What
      // cannot be read as a date stays a text.
      if (IsoSerial(c.V, serial))
        Sheet.Add({c.Row, c.Col, c.Formula ? skFormulaNumber : skDate, c.Formula, -1, serial});
      else
        Sheet.AddText(c.Row, c.Col, skText, c.V);
    } else {
      if (!stored) return true;
      double v = 0;
      // This branch takes each type not handled above, a missing one included, so a stored value
      // that is no number ends the reading with an error.
      if (!Number(c.V, v))
        return FailInSheet(Part, QStringLiteral("the cell value %1 is no number").arg(c.V));
      // Only a cell with a date style is converted; a plain number in a 1904 workbook must keep
      // its value.
      if (date) v = WorkbookDateSerial(v, F1904);
      // Formula goes before date: a formula cell shown as a date is skFormulaNumber with its date
      // flag set, while a typed-in date is skDate with the flag clear.
      const TSheetCellKind kind = c.Formula ? skFormulaNumber : date ? skDate : skNumber;
      Sheet.Add({c.Row, c.Col, kind, date && c.Formula, -1, v});
    }
    return true;
  }

  bool ReadCell(TXmlPull &x, TCellRead &c) {
    // Like StringItem, this starts inside the open element and returns once its closing tag is
    // consumed, leaving ReadSheet at the next cell.
    for (int depth = 1; depth > 0;) {
      if (!x.Next()) return false;
      if (x.IsStart(QLatin1StringView("v"))) {
        if (!x.ElementText(c.V)) return false;
        c.VTag = true;
        c.HasV = !c.V.isEmpty();
      } else if (x.IsStart(QLatin1StringView("f"))) {
        c.Formula = true;
        // The formula's text is not kept; that there is one decides the cell's kind in Store.
        if (!x.SkipElement()) return false;
      } else if (x.IsStart(QLatin1StringView("is"))) {
        if (!StringItem(x, c.Inline)) return false;
        c.HasInline = true;
      } else if (x.X.isStartElement()) {
        ++depth;
      } else if (x.X.isEndElement()) {
        --depth;
      }
    }
    return true;
  }

  bool ReadSheet(const QString &Part, TSheet &Sheet) {
    // Set before the part is opened, so that no message names the place of the previous sheet.
    FSheetName = Sheet.Name;
    FCellRow = FCellCol = -1;
    FInCell = false;
    std::unique_ptr<TZipEntry> entry = Open(Part);
    if (!entry) {
      Reason = QStringLiteral("sheet \"%1\": ").arg(FSheetName) + Reason;
      return false;
    }
    const int64_t base = FDoneBytes;
    TXmlPull x(*entry, [this, base](int64_t bytes) {
      if (!FProgress || FTotalBytes <= 0) return true;
      // With 300 bytes done before this sheet, 100 read in it and 800 in total this reports 50.
      // The cap is needed because the total rests on claimed sizes, which the real ones can
      // exceed.
      return FProgress(int(std::min<int64_t>(100, (base + bytes) * 100 / FTotalBytes)));
    });
    int row = -1, col = -1;
    bool inData = false;
    TCellRead c;  // one for every cell: its texts keep their buffers
    while (x.Next()) {
      if (x.IsStart(QLatin1StringView("sheetData"))) {
        inData = true;
      } else if (x.IsEnd(QLatin1StringView("sheetData"))) {
        inData = false;
      } else if (inData && x.IsStart(QLatin1StringView("row"))) {
        const QStringView r = x.Attribute(QLatin1StringView("r"));
        bool ok = true;
        // row counts from 0 and n from 1, so the row after the current one is row + 2: 1 at the
        // start, where row is -1, and 6 after the fifth row.
        const int64_t n = r.isEmpty() ? row + 2 : r.toLongLong(&ok);
        if (!ok || n < 1 || n > XlsxMaxRows)
          return FailInSheet(Part, QStringLiteral("row %1 lies outside the sheet").arg(r));
        row = int(n - 1);
        col = -1;
      } else if (inData && x.IsStart(QLatin1StringView("c"))) {
        c.Formula = c.VTag = c.HasV = c.HasInline = false;
        // Held in a variable because ref is only a view into it. Type and Style are taken out
        // before ReadCell moves the parser on.
        const QXmlStreamAttributes attributes = x.X.attributes();
        const QStringView ref = attributes.value(QLatin1StringView("r"));
        if (ref.isEmpty()) {
          // A cell without a reference follows the one before it: after C5 (row 4, column 2) comes
          // D5. max covers a cell ahead of any row, where row is still -1.
          c.Row = std::max(row, 0);
          c.Col = col + 1;
          if (c.Col >= XlsxMaxCols)
            return FailInSheet(Part, QStringLiteral("a cell lies right of the last column"));
        } else if (!CellRef(ref, c.Row, c.Col)) {
          return FailInSheet(
              Part, QStringLiteral("the cell reference %1 lies outside the sheet").arg(ref));
        }
        // An explicit reference also moves the running position, so later cells and rows without
        // one go on from there.
        row = FCellRow = c.Row;
        col = FCellCol = c.Col;
        FInCell = true;
        c.Type = attributes.value(QLatin1StringView("t")).toString();
        c.Style = attributes.value(QLatin1StringView("s")).toInt();
        // After a failure FInCell stays true, so the messages below name this cell as the one
        // being read.
        if (!ReadCell(x, c) || !Store(Part, c, Sheet)) break;
        FInCell = false;
      }
    }
    if (x.Stopped) return FailInSheet(Part, QStringLiteral("reading stopped"));
    if (!x.Reason.isEmpty()) return FailInSheet(Part, x.Reason);
    // Catches the reason Store has set; the parser itself reports no error in that case.
    if (!Reason.isEmpty()) return false;
    // The bytes really read, not the claimed size, become the base of the next sheet's progress.
    FDoneBytes += entry->BytesRead();
    Sheet.Finish();
    return true;
  }

  // A reference, so the caller's function must outlive the reader; ReadXlsxWorkbook keeps the
  // reader within its own call.
  const TWorkbookProgress &FProgress;
  const int FMaxSheets;
  TZipPackage FZip;
  QStringList FStrings;
  // One entry for each xf of cellXfs, indexed by a cell's s attribute.
  std::vector<bool> FDateStyle;
  bool F1904 = false;
  int64_t FCells = 0, FTotalBytes = 0, FDoneBytes = 0, FUnstoredFormulas = 0;
  QString FFirstUnstoredFormula;
  // Where the sheet being read is, for the messages.
  QString FSheetName;
  int FCellRow = -1, FCellCol = -1;
  bool FInCell = false;
};

}  // namespace

bool ReadXlsxWorkbook(const QString &FName, TWorkbook &Out, QString &Reason,
                      const TWorkbookProgress &Progress, int MaxSheets) {
  TXlsxReader reader(Progress, MaxSheets);
  // Read moves its result into Out as its last step, so Out is unchanged when a reason is
  // returned.
  if (reader.Read(FName, Out)) return true;
  Reason = reader.Reason;
  return false;
}
