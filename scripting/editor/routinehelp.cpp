// Reading the help texts of the script functions and writing their page sections.
#include "scripting/editor/routinehelp.h"

#include <QStringList>

// Each unindented line starts an entry and names it; the indented lines below fill that entry.
// Keys are lower-cased, so a lookup must lower-case the routine name as well. Indented text ahead
// of the first name is dropped, because finish stores nothing while name is empty.
TRoutineTexts ParseRoutineTexts(const QString &Text) {
  TRoutineTexts texts;
  QString name;
  TRoutineText current;
  const auto finish = [&] {
    if (!name.isEmpty()) texts.emplace(name.toLower(), current);
    name.clear();
    current = {};
  };
  for (const QString &line : Text.split(u'\n')) {
    const QString t = line.trimmed();
    // Testing the trimmed text also skips indented "#" lines, and it guarantees that line[0] below
    // exists.
    if (t.isEmpty() || t.startsWith(u'#')) continue;
    if (!line[0].isSpace()) {
      finish();
      name = t;
    } else if (t.startsWith(QLatin1String("Example: "))) {
      current.Example = t.mid(9);
    } else if (t.startsWith(QLatin1String("Declaration: "))) {
      current.Declaration = t.mid(13);
    } else {
      // Description lines are joined with single spaces, so a text wrapped over several lines
      // becomes one paragraph.
      current.What += (current.What.isEmpty() ? QString() : QStringLiteral(" ")) + t;
    }
  }
  // No further name line follows the last entry, so it has to be stored here.
  finish();
  return texts;
}

namespace {

// The text between the first "(" and its matching ")"; End is the position after the ")", or
// -1 without a parameter list.
QString ParamList(const QString &Decl, int &End) {
  // For "Foo(A: Integer): Byte" the "(" is at 3 and its match at 14: the result is "A: Integer"
  // and End is 15, where ": Byte" begins. A "(" that is never closed gives an empty text and
  // leaves End at -1.
  const int open = int(Decl.indexOf(u'('));
  End = -1;
  if (open < 0) return QString();
  int depth = 0;
  for (int i = open; i < Decl.size(); ++i) {
    if (Decl[i] == u'(') ++depth;
    if (Decl[i] == u')' && --depth == 0) {
      End = i + 1;
      return Decl.mid(open + 1, i - open - 1);
    }
  }
  return QString();
}

// Rest is what follows the name or the parameter list: ": Integer; stdcall" gives "Integer", and
// anything not starting with a colon gives an empty type.
QString ResultTypeAfter(const QString &Rest) {
  QString t = Rest.trimmed();
  if (!t.startsWith(u':')) return QString();
  t = t.mid(1);
  if (const int semi = int(t.indexOf(u';')); semi >= 0) t = t.left(semi);
  return t.trimmed();
}

// The variable that receives the result in a generated example; types not listed, such as classes,
// get "r".
QString VariableFor(const QString &Type) {
  const QString t = Type.toLower();
  if (t == u"integer" || t == u"longint" || t == u"int64" || t == u"byte" || t == u"word" ||
      t == u"cardinal" || t == u"longword")
    return QStringLiteral("n");
  if (t == u"double" || t == u"extended" || t == u"single" || t == u"real")
    return QStringLiteral("x");
  if (t == u"string") return QStringLiteral("s");
  if (t == u"boolean") return QStringLiteral("ok");
  if (t == u"tcolor") return QStringLiteral("cl");
  if (t == u"tdatetime") return QStringLiteral("dt");
  return QStringLiteral("r");
}

QString ModeText(const QString &Mode) {
  if (Mode == u"var") return QStringLiteral(" (var: the routine may write into it)");
  if (Mode == u"out") return QStringLiteral(" (out: the routine sets it)");
  return QString();
}

}  // namespace

TRoutineSignature ParseSignature(const QString &Decl) {
  TRoutineSignature sig;
  QString d = QString(Decl)
                  .remove(QStringLiteral("[deprecated]."))
                  .remove(QStringLiteral("[discarded]."))
                  .trimmed();
  d = d.section(u' ', 1).trimmed();  // without "function" or "procedure"
  const bool isFunction = Decl.trimmed().startsWith(QLatin1String("function"), Qt::CaseInsensitive);
  int nameEnd = 0;
  while (nameEnd < d.size() && (d[nameEnd].isLetterOrNumber() || d[nameEnd] == u'_')) ++nameEnd;
  sig.Name = d.left(nameEnd);
  int end = -1;
  const QString params = ParamList(d, end);
  // Names in one group share mode and type: "var A, B: Integer; C: Double = 1" yields A and B as
  // var Integer, then C as Double with its default cut off.
  for (const QString &group : params.split(u';', Qt::SkipEmptyParts)) {
    QString g = group.trimmed();
    QString mode;
    // The trailing space keeps a parameter called "Variable" from being read as "var" plus a name.
    for (const char *m : {"var ", "const ", "out "})
      if (g.startsWith(QLatin1String(m), Qt::CaseInsensitive)) {
        // The mode is taken from this list and not from the declaration, so "VAR" also becomes the
        // lower-case "var" that ModeText compares with.
        mode = QString::fromLatin1(m).trimmed();
        g = g.mid(int(qstrlen(m))).trimmed();
      }
    const int colon = int(g.indexOf(u':'));
    const QString type = colon < 0 ? QString() : g.mid(colon + 1).section(u'=', 0, 0).trimmed();
    for (const QString &n : g.left(colon < 0 ? g.size() : colon).split(u',', Qt::SkipEmptyParts))
      sig.Params.push_back({n.trimmed(), type, mode});
  }
  if (isFunction) sig.ResultType = ResultTypeAfter(end < 0 ? d.mid(nameEnd) : d.mid(end));
  return sig;
}

// Parameter names stand in as arguments: a Double function Foo with A and B gives "x := Foo(A,
// B);", a procedure without parameters just "Foo;".
QString ExampleCall(const TRoutineSignature &Sig) {
  QStringList args;
  for (const TRoutineParam &p : Sig.Params) args << p.Name;
  QString call = Sig.Name;
  if (!args.isEmpty()) call += u'(' + args.join(QStringLiteral(", ")) + u')';
  if (!Sig.ResultType.isEmpty()) call = VariableFor(Sig.ResultType) + QStringLiteral(" := ") + call;
  return call + u';';
}

// Text may be null; the description is then left out and the example is built from the signature.
// Names, types and texts are escaped because they go into HTML.
QString RoutineHelpHtml(const TRoutineSignature &Sig, const TRoutineText *Text, int Level) {
  const auto heading = [Level](const char *Title) {
    // The first arg fills both %1 places, so the opening and closing tags get the same level.
    return QStringLiteral("<h%1>%2</h%1>\n").arg(Level).arg(QLatin1String(Title));
  };
  QString html;
  if (Text && !Text->What.isEmpty())
    html += QStringLiteral("<p>%1</p>\n").arg(Text->What.toHtmlEscaped());
  html += heading("Parameters");
  if (Sig.Params.empty()) {
    html += QStringLiteral("<p>None.</p>\n");
  } else {
    html += QStringLiteral("<ul>\n");
    for (const TRoutineParam &p : Sig.Params)
      html += QStringLiteral("<li><code>%1</code>: %2%3</li>\n")
                  .arg(p.Name.toHtmlEscaped(), p.Type.toHtmlEscaped(), ModeText(p.Mode));
    html += QStringLiteral("</ul>\n");
  }
  html +=
      heading("Result") + QStringLiteral("<p>%1</p>\n")
                              .arg(Sig.ResultType.isEmpty() ? QStringLiteral("None: a procedure.")
                                                            : Sig.ResultType.toHtmlEscaped());
  const QString example = Text && !Text->Example.isEmpty() ? Text->Example : ExampleCall(Sig);
  html += heading("Example") + QStringLiteral("<pre>%1</pre>\n").arg(example.toHtmlEscaped());
  return html;
}
