// Completion items, parameter lists and the parameter hint scan.
#include "scripting/editor/completionlists.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace {

// Turns the declaration texts of the script API into rows for the completion list and into a table
// for the parameter hint. NameSpan finds the name inside a declaration, and the item formatting,
// the class look-up and the note of global variables build on it. BuildCompletionLists fills the
// sorted parallel lists together with FClasses and FGlobals, so it has to run before ClassOf,
// MemberClassAt or Matching can give results. BuildParamLookup fills a separate table, which
// IsRoutine and FuncParams read. Row numbers from Matching index all the parallel lists and hold
// until the next build.
const QString ColumnCode = QStringLiteral("\\column{}");
const QString BoldOn = QStringLiteral("\\style{+B}");
const QString BoldOff = QStringLiteral("\\style{-B}");

// Where the name starts (0-based) for the kind word.
int NameStart(const QString &Kind) {
  // Each number is the length of the kind word plus one blank: "function" has 8 letters, so the
  // name starts at 9. An unlisted word gives 0 and stays part of the name.
  if (Kind == u"function" || Kind == u"property") return 9;
  if (Kind == u"procedure") return 10;
  if (Kind == u"constructor") return 12;
  if (Kind == u"destructor" || Kind == u"global_var") return 11;
  if (Kind == u"const" || Kind == u"class") return 6;
  if (Kind == u"type") return 5;
  return 0;
}

// Digits count too, so callers that must tell a number from a name look at the first character
// themselves.
bool IsIdent(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// The marks of the head lists are not part of the stored declaration.
QString WithoutMarks(QString d) {
  // The dot goes with the mark; left in front of a name it would be read as the separator between
  // class and member.
  d.remove(QStringLiteral("[deprecated]."));
  d.remove(QStringLiteral("[discarded]."));
  return d;
}

// Where the declared name (with its class, for a member) starts and ends; the kind word too.
void NameSpan(const QString &Decl, QString &Kind, int &Start, int &End) {
  const int blank = Decl.indexOf(u' ');
  Kind = Decl.left(blank < 0 ? 0 : blank).toLower();
  Start = std::min<int>(NameStart(Kind), Decl.size());
  // The second blank often lies inside the parameters: in "function Foo(x: double)" it gives 15,
  // and the "(" found further down pulls the end back to 12.
  const int second = blank < 0 ? -1 : Decl.indexOf(u' ', blank + 1);
  End = second >= 0 ? second : Decl.indexOf(u';');
  if (End < 0) End = Decl.size();
  // An indexed property's brackets belong to its name, blanks between indices included (a
  // mark such as "[Pascal]." in front is no index).
  for (int open = Decl.indexOf(u'[', Start + 1); open > 0 && open < End;
       open = Decl.indexOf(u'[', open + 1)) {
    // An index bracket directly follows an identifier character. In "property TGrid.Cells[integer,
    // integer]: string" the end moves from the blank after the comma to just behind the "]".
    if (!IsIdent(Decl[open - 1])) continue;
    if (const int close = Decl.indexOf(u']', open); close >= 0) End = close + 1;
    break;
  }
  // A head written without the blank before its parameters ends its name at the "(".
  if (const int open = Decl.indexOf(u'(', Start); open >= 0 && open < End) End = open;
  if (End > 0 && Decl[End - 1] == u':') --End;
  // Callers pass End - Start to mid, where a length of -1 would mean the whole rest of the text.
  End = std::max(End, Start);
}

// The class of a member's declaration (upper case), empty for the rest.
QString DeclaredClass(const QString &Decl) {
  QString kind;
  int start = 0, end = 0;
  NameSpan(Decl, kind, start, end);
  // The position is relative to start, so it serves as the length of the class name as well; a
  // leading dot yields no class.
  const int dot = Decl.mid(start, end - start).indexOf(u'.');
  return dot > 0 ? Decl.mid(start, dot).toUpper() : QString();
}

}  // namespace

void FormatCompletionItem(const QString &Decl, QString &InsertText, QString &ItemText) {
  QString kind;
  int start = 0, end = 0;
  NameSpan(Decl, kind, start, end);
  const QString name = Decl.mid(start, end - start);
  const int dot = name.indexOf(u'.');
  InsertText = dot >= 0 ? name.mid(dot + 1) : name;
  // The indices are the script's to write: "ColName[integer]" inserts "ColName".
  if (const int open = InsertText.indexOf(u'['); open > 0) InsertText.truncate(open);

  ItemText = Decl;
  // The later position is filled first, so that start still fits the text when the next code goes
  // in.
  ItemText.insert(end, BoldOff);
  ItemText.insert(start, ColumnCode);
  const int nameEnd = end + ColumnCode.size();
  const int firstDot = ItemText.indexOf(u'.');
  // A dot inside the name separates class and member and turns into the column code; a dot further
  // right belongs to the parameters or the type. Without a class both codes stand side by side,
  // "function \column{}\column{}\style{+B}Foo\style{-B};", so the class column exists but is
  // empty.
  if (firstDot >= 0 && firstDot < nameEnd)
    ItemText.replace(firstDot, 1, ColumnCode + BoldOn);
  else
    ItemText.insert(start + ColumnCode.size(), ColumnCode + BoldOn);
}

void SplitDeclaration(const QString &Decl, QString &ParamList, QString &Name) {
  QString s = Decl.trimmed();
  const QString first = s.section(u' ', 0, 0).toLower();
  if (first == u"function" || first == u"procedure" || first == u"constructor" ||
      first == u"destructor")
    s = s.mid(first.size()).trimmed();
  // The dot has to come before both the blank and the parenthesis, otherwise it may belong to a
  // parameter, such as a default value.
  const int b = s.indexOf(u' '), o = s.indexOf(u'('), e = s.indexOf(u'.');
  // A missing blank or parenthesis keeps the class (as the 1-based "not found" 0 would).
  if (e >= 0 && b >= 0 && o >= 0 && e < b && e < o) s = s.mid(e + 1);
  const int open = s.indexOf(u'(');
  // Without parameters the name ends at the colon of the result type, "Foo: integer;" giving
  // "Foo", or else at a closing semicolon.
  if (open < 0) {
    const int colon = s.indexOf(u':');
    Name = (colon >= 0 ? s.left(colon) : (s.endsWith(u';') ? s.chopped(1) : s)).trimmed();
    ParamList.clear();
    return;
  }
  const int blank = s.indexOf(u' ');
  Name = s.left(blank >= 0 && blank < open ? blank : open).trimmed();
  const int close = s.indexOf(u')', open);
  QString p = u'"' + s.mid(open + 1, (close < 0 ? s.size() : close) - open - 1) + u'"';
  // Commas are replaced before semicolons, because the text put in for a semicolon contains a
  // comma that would be split again. "a, b: double; n: integer" becomes "a","b: double;","n:
  // integer" once the blanks after the quotes are gone.
  p.replace(u',', QStringLiteral("\",\""));
  p.replace(u';', QStringLiteral(";\",\""));
  while (p.contains(QStringLiteral("\" "))) p.replace(QStringLiteral("\" "), QStringLiteral("\""));
  ParamList = p;
}

QStringList ParamItems(const QString &ParamList) {
  QStringList items;
  for (const QString &part : ParamList.split(QStringLiteral("\",\""))) {
    QString t = part;
    if (t.startsWith(u'"')) t.remove(0, 1);
    if (t.endsWith(u'"')) t.chop(1);
    items << t;
  }
  // Splitting an empty text still yields one empty part, so that case is answered separately.
  // Empty parentheses are stored as two quotes and do give one empty item.
  return ParamList.isEmpty() ? QStringList() : items;
}

TCompletionColumns CompletionColumns(const QString &ItemText) {
  TCompletionColumns c;
  const QStringList cols = ItemText.split(ColumnCode);
  c.Kind = cols.value(0).trimmed();
  // Three or more parts mean that a class column is present, even if empty. With only two, the
  // second part is the name column.
  c.Class = cols.size() > 2 ? cols.value(1) : QString();
  QString rest = cols.size() > 2 ? cols.mid(2).join(QString()) : cols.value(1);
  rest.remove(BoldOn);
  const int off = rest.indexOf(BoldOff);
  c.Bold = off < 0 ? rest : rest.left(off);
  c.After = off < 0 ? QString() : rest.mid(off + BoldOff.size());
  return c;
}

void TCompletionLists::BuildCompletionLists(const TScriptDeclarationSet &Set) {
  struct TItem {
    QString Nice, Fmt, Decl;
  };
  std::vector<TItem> items;
  FClasses.clear();
  FGlobals.clear();
  for (const QStringList *list : {&Set.LibraryHeads, &Set.HostHeads, &Set.Items, &Set.Members}) {
    for (const QString &d : *list) {
      TItem it;
      // The item text is made from the marked declaration, so a mark before the name shows up in
      // the class column, while the stored declaration is free of it.
      FormatCompletionItem(d, it.Nice, it.Fmt);
      it.Decl = WithoutMarks(d);
      NoteMemberHolder(it.Decl);
      items.push_back(std::move(it));
    }
  }
  // The stable sort keeps equal names in the order of the source lists, library heads first.
  std::stable_sort(items.begin(), items.end(), [](const TItem &a, const TItem &b) {
    return a.Nice.compare(b.Nice, Qt::CaseInsensitive) < 0;
  });
  CCNiceList.clear();
  CCFmtList.clear();
  CCDecl.clear();
  FItemClass.clear();
  for (TItem &it : items) {
    CCNiceList << it.Nice;
    CCFmtList << it.Fmt;
    FItemClass << DeclaredClass(it.Decl);
    CCDecl << it.Decl;
  }
}

void TCompletionLists::NoteMemberHolder(const QString &Decl) {
  QString kind;
  int start = 0, end = 0;
  NameSpan(Decl, kind, start, end);
  const QString name = Decl.mid(start, end - start);
  // A class becomes known only through a declaration of one of its members; a bare type
  // declaration does not add it.
  if (const QString cls = DeclaredClass(Decl); !cls.isEmpty()) FClasses.insert(cls);
  if (kind != u"global_var") return;
  const int colon = Decl.indexOf(u':', end);
  if (colon < 0) return;
  QString type = Decl.mid(colon + 1).trimmed();
  if (type.endsWith(u';')) type.chop(1);
  // The type is stored whether or not it has members, since the member declarations may come
  // later; ClassOf checks it on use. A repeated variable name replaces the earlier type.
  FGlobals.insert(name.toUpper(), type.trimmed().toUpper());
}

bool TCompletionLists::NamesSomethingWithMembers(const QString &Word, const QString &Script) const {
  return !ClassOf(Word, Script).isEmpty();
}

QString TCompletionLists::ClassOf(const QString &Word, const QString &Script) const {
  const QString w = Word.toUpper();
  if (w.isEmpty()) return QString();
  if (FClasses.contains(w)) return w;
  // "a, b: TMatrix" in a var section or a parameter list; ":=" is no declaration. The script's
  // own names come before the program's globals.
  static const QRegularExpression declared(
      QStringLiteral("([A-Za-z_]\\w*(?:\\s*,\\s*[A-Za-z_]\\w*)*)\\s*:\\s*([A-Za-z_]\\w*)"));
  for (auto it = declared.globalMatch(Script); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString type = m.captured(2).toUpper();
    // Declarations of other types are passed over, so "M: integer" in the script does not end the
    // search for M. The first declaration in the text with a known class decides, whichever
    // routine it stands in.
    if (!FClasses.contains(type)) continue;
    for (const QString &n : m.captured(1).split(u','))
      if (n.trimmed().toUpper() == w) return type;
  }
  const QString global = FGlobals.value(w);
  return FClasses.contains(global) ? global : QString();
}

QString TCompletionLists::MemberClassAt(const QString &BeforeCaret, const QString &Script) const {
  int dot = int(BeforeCaret.size());
  while (dot > 0 && IsIdent(BeforeCaret[dot - 1])) --dot;
  // In "DStore.Col" the first walk stops behind the dot at 7, and this step lands on the dot at 6.
  // Anything but a dot there means that no member is being typed.
  if (--dot < 0 || BeforeCaret[dot] != u'.') return QString();
  int start = dot;
  while (start > 0 && IsIdent(BeforeCaret[start - 1])) --start;
  if (start == dot || BeforeCaret[start].isDigit()) return QString();
  return ClassOf(BeforeCaret.mid(start, dot - start), Script);
}

bool MembersMayFollow(const QString &Line, int DotIndex,
                      const std::function<bool(const QString &)> &HasMembers) {
  // A place that holds no dot (a caret column counted in bytes on a line with wide characters)
  // gives no grounds to hold the list back.
  if (DotIndex < 0 || DotIndex >= Line.size() || Line[DotIndex] != u'.') return true;
  int start = DotIndex;
  while (start > 0 && IsIdent(Line[start - 1])) --start;
  // An element or a call result: what it is only the compiler knows.
  if (start == DotIndex)
    return DotIndex > 0 && (Line[DotIndex - 1] == u']' || Line[DotIndex - 1] == u')');
  // A number's decimal point.
  if (Line[start].isDigit()) return false;
  return HasMembers(Line.mid(start, DotIndex - start));
}

void TCompletionLists::BuildParamLookup(const TScriptDeclarationSet &Set) {
  FuncLookUpList.clear();
  FFuncParams.clear();
  for (const QStringList *list : {&Set.LibraryHeads, &Set.HostHeads, &Set.Members}) {
    for (const QString &d : *list) {
      QString params, name;
      SplitDeclaration(WithoutMarks(d), params, name);
      FuncLookUpList << name;
      // The first declaration of a name supplies the parameters, so library heads win over host
      // heads and those over members. FuncLookUpList keeps the duplicates.
      if (!FFuncParams.contains(name.toUpper())) FFuncParams.insert(name.toUpper(), params);
    }
  }
}

QList<int> TCompletionLists::Matching(const QString &Prefix, const QString &Class) const {
  QList<int> rows;
  // An empty prefix matches every name, which lists all items of the class, or all items if no
  // class is given either.
  for (int i = 0; i < CCNiceList.size(); ++i)
    if ((Class.isEmpty() || FItemClass.value(i) == Class) &&
        CCNiceList[i].startsWith(Prefix, Qt::CaseInsensitive))
      rows << i;
  return rows;
}

bool FindParamHint(const QString &Line, int CaretIndex,
                   const std::function<bool(const QString &)> &IsRoutine, QString &Name,
                   int &Param) {
  int i = 0;
  for (int p = std::min<int>(CaretIndex, Line.size()) - 1; p >= 0; --p) {
    const QChar c = Line[p];
    if (c == u',') {
      ++i;
    } else if (c == u')') {
      // Leaves p on the matching "(", which the outer loop then steps over. With the caret at the
      // end of "Foo(a, Bar(b, c), " the comma inside Bar is not counted, and the result is Foo
      // with Param 2.
      for (int depth = 1; depth > 0 && p > 0;) {
        --p;
        if (Line[p] == u')') ++depth;
        if (Line[p] == u'(') --depth;
      }
    } else if (c == u'(') {
      int q = p - 1;
      while (q >= 0 && !IsIdent(Line[q])) --q;
      const int end = q + 1;
      while (q >= 0 && IsIdent(Line[q])) --q;
      const QString word = Line.mid(q + 1, end - q - 1);
      // A parenthesis that merely groups, as in "Foo(a * (b", has no routine before it, so the
      // scan goes on outwards. Name and Param stay untouched until a routine is found.
      if (!word.isEmpty() && IsRoutine(word)) {
        Name = word;
        Param = i;
        return true;
      }
    }
  }
  return false;
}

QString DeclarationWithoutKind(const QString &Decl) {
  const int blank = Decl.indexOf(u' ');
  return blank < 0 ? Decl : Decl.mid(blank + 1);
}
