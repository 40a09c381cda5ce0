// Trace templates and the texts of the output procedures.
#include "scripting/library/functrace.h"

#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/stringutils.h"
#include "scripting/library/scriptapi.h"

#include <cmath>

namespace {

// Turns script calls and script values into text. A trace template is parsed once, against the
// routine's Pascal head, into literal and placeholder parts; rendering then walks those parts in
// order and formats the arguments of one call. The type names found in the head travel along, the
// result's type last, so that an ordinal can be shown by its enumerator name. The output texts
// convert values through PsValueToVariant, or fetch matrix and vector elements through a callback
// and stop after ten per direction.
const QString CrLf = QStringLiteral("\r\n");

// The text between the head's outer parentheses, split at ";" outside of quotes.
QStringList ParamGroups(const QString &Head, QString &rest) {
  const int open = Head.indexOf(u'(');
  const int colon = Head.indexOf(u':');
  // A colon ahead of the first parenthesis, or no parenthesis at all, means a head without
  // parameters: "function F: integer;" gives no groups and leaves ": integer;" as the rest.
  if (open < 0 || (colon >= 0 && colon < open)) {
    rest = colon >= 0 ? Head.mid(colon) : QString();
    return {};
  }
  QStringList groups;
  QString cur;
  bool quoted = false;
  int i = open + 1;
  for (; i < Head.size(); ++i) {
    const QChar ch = Head[i];
    // Quotes keep a ";" or ")" inside a default value from ending a group. A doubled quote toggles
    // twice, so the state after it is the same as before.
    if (ch == u'\'') quoted = !quoted;
    if (!quoted && ch == u')') break;
    if (!quoted && ch == u';') {
      groups << cur;
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.trimmed().isEmpty()) groups << cur;
  // Skips the closing parenthesis itself. Without one, i is already at the end and the rest is
  // empty.
  rest = Head.mid(i + 1);
  return groups;
}

// Integers are accepted too, since a numeric argument may arrive as either kind.
QString RealText(const TPsValue &v, int digits) {
  return FormatFloatSig(v.K == vkReal ? v.R : double(v.I), digits);
}

QString ScalarText(const TPsValue &v, const QString &typeName) {
  switch (v.K) {
    case vkReal:
      return FormatFloatSig(v.R, 3);
    case vkBool:
      return BoolToText(v.I != 0, 0);
    case vkChar:
      return QString(QChar(char16_t(v.I)));
    case vkString:
      return v.S;
    case vkInt: {
      const QStringList &names = ScriptEnumNames(typeName);
      // An ordinal within the enumerator list is shown by name; a negative one, or one past the
      // end, as in a type without names, stays a number.
      if (v.I >= 0 && v.I < names.size()) return names[int(v.I)];
      return QString::number(v.I);
    }
    default:
      // Blocks and null values have no scalar text and come out empty.
      return QString();
  }
}

// The significance level an enumerator DotNNN stands for (0.NNN) with the given decimals;
// any other name stays as it is.
QString LevelText(const QString &name, int decimals) {
  const QString digits = name.mid(3);
  bool ok = name.startsWith(QLatin1String("Dot")) && !digits.isEmpty();
  for (const QChar ch : digits) ok = ok && ch.isDigit();
  if (!ok) return name;
  // The count of digits sets the divisor, so leading zeros matter: Dot05 gives 5 / 100 = 0.05,
  // while Dot5 gives 5 / 10 = 0.5.
  return strff(digits.toInt() / std::pow(10.0, digits.size()), 0, decimals).trimmed();
}

}  // namespace

// Names and TypeNames grow in step, so one index serves both: "var A, B: integer" adds two names
// and the type integer twice.
THeadParams ParseHeadParams(const QString &Head) {
  THeadParams p;
  QString rest;
  for (QString g : ParamGroups(Head, rest)) {
    g = g.trimmed();
    // The default value is cut off before the colon is looked for, since its text could hold a
    // colon of its own.
    const int eq = g.indexOf(u'=');
    if (eq >= 0) g = g.left(eq).trimmed();
    const int colon = g.indexOf(u':');
    QString names = colon >= 0 ? g.left(colon) : g;
    const QString type = colon >= 0 ? g.mid(colon + 1).trimmed() : QString();
    names = names.trimmed();
    // The blank is part of each prefix, so a parameter called Variance does not lose its first
    // letters.
    for (const char *mode : {"var ", "const ", "out "}) {
      if (names.startsWith(QLatin1String(mode), Qt::CaseInsensitive))
        names = names.mid(int(strlen(mode))).trimmed();
    }
    for (const QString &n : names.split(u',', Qt::SkipEmptyParts)) {
      p.Names << n.trimmed();
      p.TypeNames << type;
    }
  }
  rest = rest.trimmed();
  // Only a function has a colon here. For a procedure the rest is just ";" and ResultType stays
  // empty.
  if (rest.startsWith(u':')) {
    rest = rest.mid(1);
    rest.remove(u';');
    p.ResultType = rest.trimmed();
  }
  return p;
}

TTraceTemplate::TTraceTemplate(const QString &Template, const QString &Head) {
  const THeadParams params = ParseHeadParams(Head);
  FTypeNames = params.TypeNames;
  // The result type goes behind those of the parameters; Value relies on finding it in the last
  // place.
  FTypeNames << params.ResultType;
  static const struct {
    const char *Name;
    TFormat Format;
    int Width;
  } formats[] = {{"r", tfReal, 3},     {"r4", tfReal, 4},
                 {"r2", tfReal, 2},    {"b", tfBool, 0},
                 {"b1", tfBool1, 0},   {"h2", tfHex, 2},
                 {"h8", tfHex, 8},     {"list", tfList, 10},
                 {"all", tfAll, 0},    {"s60", tfShort, 60},
                 {"s50", tfShort, 50}, {"s40", tfShort, 40},
                 {"p60", tfPath, 60},  {"c10", tfFirst, 10},
                 {"u", tfCtrl, 0},     {"v", tfVariant, 0},
                 {"n", tfOrdinal, 0},  {"r5", tfReal, 5},
                 {"d3", tfFixed, 3},   {"g10", tfFit, 10},
                 {"p", tfLevel, 3},    {"all without brackets", tfAllBare, 0}};

  TPart literal;
  int i = 0;
  while (i < Template.size()) {
    // A "{" without a closing "}" gives -1 here and is copied like any other character.
    const int close = Template[i] == u'{' ? Template.indexOf(u'}', i) : -1;
    if (close < 0) {
      literal.Literal += Template[i++];
      continue;
    }
    const QString inner = Template.mid(i + 1, close - i - 1);
    const int colon = inner.indexOf(u':');
    TPart p;
    bool ok = true;
    for (const QString &name : (colon >= 0 ? inner.left(colon) : inner).split(u',')) {
      // Parameters are looked up before the name R, so a parameter called R hides the result. The
      // comparison is case-sensitive: the spelling must be that of the head.
      const int ix = params.Names.indexOf(name.trimmed(), 0);
      if (ix >= 0) {
        p.Args.push_back(ix);
      } else if (name.trimmed() == u"R") {
        p.Args.push_back(-1);
      } else {
        ok = false;
      }
    }
    if (colon >= 0) {
      const QString f = inner.mid(colon + 1);
      // The match also copies format and width into the part. An unknown format name makes the
      // whole placeholder invalid, just as an unknown parameter does.
      ok = ok && std::any_of(std::begin(formats), std::end(formats), [&](const auto &d) {
             if (f != QLatin1String(d.Name)) return false;
             p.Format = d.Format;
             p.Width = d.Width;
             return true;
           });
    }
    if (!ok) {
      literal.Literal += Template.mid(i, close - i + 1);
    } else {
      // The text gathered so far must go in ahead of the placeholder to keep the order. For
      // "[{Wgt,Offs:r}]" the parts are "[", one part with two arguments, and "]".
      if (!literal.Literal.isEmpty()) FParts.push_back(literal);
      literal = TPart();
      FParts.push_back(p);
    }
    i = close + 1;
  }
  // Text behind the last placeholder is still waiting in literal at this point.
  if (!literal.Literal.isEmpty()) FParts.push_back(literal);
}

// For arg -1 the call must have a result, because the pointer is dereferenced at once; Render
// checks that first.
QString TTraceTemplate::Value(const TPsCall &c, int arg, const TPart &p) const {
  const TPsValue &v = arg < 0 ? PsDeref(*c.Result) : c.Arg(arg);
  const QString &typeName = FTypeNames[arg < 0 ? FTypeNames.size() - 1 : arg];
  switch (p.Format) {
    case tfReal:
      return RealText(v, p.Width);
    case tfBool:
      return BoolToText(v.I != 0, 0);
    case tfBool1:
      return BoolToText(v.I != 0, 3);
    case tfHex:
      // Only the low 32 bits are shown, so a negative integer appears in its two's complement
      // form.
      return Hex(int(uint32_t(v.I)), p.Width);
    case tfFixed:
      return strff(v.K == vkReal ? v.R : double(v.I), 0, p.Width).trimmed();
    case tfFit:
      return SigDigStr(v.K == vkReal ? v.R : double(v.I), p.Width, 3, true);
    case tfLevel:
      return LevelText(ScalarText(v, typeName), p.Width);
    case tfList:
    case tfAll:
    case tfAllBare: {
      // A block without storage is treated as an empty list. Elements that are arrays themselves
      // yield empty text between the commas.
      const auto &items = v.B ? v.B->Items : std::vector<TPsValue>();
      const size_t shown = p.Format == tfList ? std::min<size_t>(items.size(), 10) : items.size();
      QString s;
      for (size_t k = 0; k < shown; ++k) {
        if (k > 0) s += u',';
        s += ScalarText(items[k], QString());
      }
      if (shown < items.size()) s += QStringLiteral(",...");
      return p.Format == tfAllBare ? s : u'[' + s + u']';
    }
    case tfShort: {
      const QString s = ScalarText(v, typeName);
      // The two dots count towards the width: with 60, a text of 61 characters becomes its first
      // 58 and "..".
      return s.size() > p.Width ? s.left(p.Width - 2) + QStringLiteral("..") : s;
    }
    case tfPath:
      return ShortenPath(ScalarText(v, typeName), p.Width);
    case tfFirst:
      return ScalarText(v, typeName).left(p.Width);
    case tfCtrl:
      return ReplaceControlChars(ScalarText(v, typeName), u'_');
    case tfVariant:
      return VariantToText(PsValueToVariant(v));
    case tfOrdinal:
      // Shows the number even where the default format would give an enumerator name.
      return QString::number(v.I);
    case tfDefault:
      break;
  }
  return ScalarText(v, typeName);
}

QString TTraceTemplate::Render(const TPsCall &c) const {
  QString s;
  for (const TPart &p : FParts) {
    if (p.Args.empty()) {
      s += p.Literal;
      continue;
    }
    for (size_t k = 0; k < p.Args.size(); ++k) {
      if (k > 0) s += u',';
      // A call without a result leaves the place empty instead of dereferencing a null pointer.
      if (p.Args[k] < 0 && !c.Result) continue;
      s += Value(c, p.Args[k], p);
    }
  }
  return s;
}

QVariant PsValueToVariant(const TPsValue &value) {
  // The cast merely satisfies the parameter type of PsDeref; the value is only read here.
  const TPsValue &v = PsDeref(const_cast<TPsValue &>(value));
  switch (v.K) {
    case vkInt:
      return QVariant(qlonglong(v.I));
    case vkReal:
      return QVariant(v.R);
    case vkBool:
      return QVariant(v.I != 0);
    case vkChar:
      return QVariant(QString(QChar(char16_t(v.I))));
    case vkString:
      return QVariant(v.S);
    case vkNull:
      // Null becomes a variant holding nullptr, which differs from the invalid variant that
      // unlisted kinds get.
      return QVariant::fromValue(nullptr);
    case vkBlock: {
      QVariantList list;
      if (v.B) {
        for (const TPsValue &item : v.B->Items) list << PsValueToVariant(item);
      }
      return list;
    }
    default:
      return QVariant();
  }
}

// Params is expected to be an array; with no block behind it the parentheses stay empty, as in "F
// (): 0".
QString FuncMonOutText(const QString &FuncName, const TPsValue &Params, int64_t ReturnValue) {
  QStringList texts;
  const TPsValue &p = PsDeref(const_cast<TPsValue &>(Params));
  if (p.B) {
    for (const TPsValue &item : p.B->Items)
      texts << VariantToText(PsValueToVariant(item)).trimmed();
  }
  return FuncName + QStringLiteral(" (") + texts.join(u',') + QStringLiteral("): ") +
         QString::number(ReturnValue);
}

QString CoutText(const QString &s, const TPsValue &val) {
  return s + VariantToText(PsValueToVariant(val));
}

// Elem is called with indices from 1, column first, though the text runs row by row. Each value is
// followed by a comma, also the last of a row, so that a row of 12 columns ends in ",...".
QString CoutMatText(const QString &s, const QString &Header, int Cols, int Rows,
                    const std::function<double(int col, int row)> &Elem) {
  QString t = s + QStringLiteral(" (") + Header + u'[' + QString::number(Cols) + u',' +
              QString::number(Rows) + QStringLiteral("]):");
  for (int r = 1; r <= std::min(Rows, 10); ++r) {
    t += CrLf;
    for (int col = 1; col <= std::min(Cols, 10); ++col) t += FormatFloatSig(Elem(col, r), 4) + u',';
    if (Cols > 10) t += QStringLiteral("...");
  }
  if (Rows > 10) t += CrLf + QStringLiteral(" ...");
  return t;
}

QString CoutVecText(const QString &s, int N, const std::function<double(int i)> &Elem) {
  QStringList values;
  // Elem must therefore accept index 0, which is asked for when N is 0; the loop below then does
  // not run.
  if (N == 0) values << FormatFloatSig(Elem(0), 4);
  for (int i = 1; i <= std::min(N, 10); ++i) values << FormatFloatSig(Elem(i), 4);
  return s + QStringLiteral(" (TVector[") + QString::number(N) + QStringLiteral("]):") + CrLf +
         values.join(u',') + (N > 10 ? QStringLiteral(",...") : QString());
}
