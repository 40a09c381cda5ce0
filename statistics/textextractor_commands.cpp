// The fourteen commands of TExtractor and the parsing of their parameters.
#include "foundation/formatting.h"
#include "foundation/intoverflow.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "statistics/errors.h"
#include "statistics/expreval.h"
#include "statistics/textextractor.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Longest parameter text taken over, in characters; what lies beyond is cut off without an error.
constexpr int MaxParamLength = 255;

// The leading integer of the parameters; pos ends behind it. Beyond the 32-bit range it saturates.
int ScanCount(const QString &params, int &pos) {
  // pos is 1-based, as the scanning routines count. After an overflow the remaining digits are
  // skipped, so that pos still ends at the comma and the second parameter is found as usual.
  try {
    return ScanIntAt(params, pos);
  } catch (const EIntOverflow &) {
    while (pos <= params.size() && IsDigitChar(params[pos - 1])) ++pos;
    // The lower bound is -INT_MAX rather than INT_MIN, so its negation also fits an int.
    return StripLTBlanks(params).startsWith(u'-') ? -INT_MAX : INT_MAX;
  }
}

// The parameter behind "n,": one character after the number is skipped.
QString SecondParam(const QString &params, int pos) {
  // pos is 1-based and mid counts from 0, so mid(pos) starts one character behind the comma: for
  // "3,name" pos is 2 and the result "name". The cut to the maximum length comes before the
  // trimming.
  return StripLTBlanks(params.mid(pos).left(MaxParamLength));
}

// The text between the first single quote and the next (or the end); the whole text without one.
QString QuotedText(const QString &text) {
  const qsizetype open = text.indexOf(u'\'');
  if (open < 0) return text;
  const qsizetype close = text.indexOf(u'\'', open + 1);
  return close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
}

bool IsValidVarName(const QString &name) {
  // Only the first character is tested; the rest of the name may hold anything.
  return !name.isEmpty() && IsLetterChar(name[0]);
}

// 'quoted', name: false without two quotes; name is the trimmed text after the comma behind them.
bool QuoteAndName(const QString &params, QString &quoted, QString &name) {
  // The comma is searched for behind the closing quote, so the quoted text may itself be or
  // contain a comma. Without two quotes both outputs stay as they were; without a comma the name
  // is empty, which IsValidVarName rejects.
  const qsizetype open = params.indexOf(u'\'');
  const qsizetype close = open < 0 ? -1 : params.indexOf(u'\'', open + 1);
  if (close < 0) return false;
  quoted = params.mid(open + 1, close - open - 1);
  const qsizetype comma = params.indexOf(u',', close + 1);
  name = comma < 0 ? QString() : StripLTBlanks(params.mid(comma + 1).left(MaxParamLength));
  return true;
}

QString AsciiCase(const QString &text, bool upper) {
  QString s = text;
  for (QChar &c : s) {
    const char16_t u = c.unicode();
    // Only the 26 unaccented letters change, by their fixed distance of 32; every other character
    // stays as it is.
    if (upper && u >= u'a' && u <= u'z') c = QChar(u - 32);
    if (!upper && u >= u'A' && u <= u'Z') c = QChar(u + 32);
  }
  return s;
}

QString DateTimeText(TDateTime value) {
  // Day 0 is 30 December 1899. Rounding down keeps the time of day positive for earlier dates too:
  // -0.25 becomes day -1 plus 0.75, thus 1899-12-29 18:00:00. A fraction that rounds up to a full
  // day carries into the next date through addMSecs.
  const double days = std::floor(value);
  const QDateTime dt(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0));
  return dt.addMSecs(qint64(std::llround((value - days) * 86400000.0)))
      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A text value compares as text; a number equals a text that reads as the same number.
bool ValueEquals(const QVariant &value, const QString &text) {
  // A null value, which is also what an unknown variable resolves to, equals nothing, not even an
  // empty text.
  if (!value.isValid()) return false;
  if (value.typeId() == QMetaType::QString) return value.toString() == text;
  if (value.typeId() == QMetaType::Bool) return BoolToText(value.toBool(), 0) == text.toUpper();
  int pos = 1;
  const double number = ScanNumberAt(text, true, dsDot, pos);
  // The scan must have used up the whole text: 12 equals "12.0" but not "12abc", where pos stops
  // before the letters.
  return pos > text.size() && !text.isEmpty() && number == value.toDouble();
}

bool IsTrue(const QVariant &value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  if (value.typeId() == QMetaType::QString) return value.toString().toLower() == u"true";
  // Among numbers only -1 counts as true; 1 does not.
  return value.isValid() && value.toDouble() == -1;
}

TEmitType EmitTypeOfWord(const QString &word) {
  // The words stand in the order of TEmitType, since the index found is cast to the enumeration. A
  // new type needs its word at the same place and a higher loop limit.
  static const char16_t *const words[] = {u"etdefault", u"etdouble",   u"etinteger", u"etboolean",
                                          u"etstring",  u"etdatetime", u"etuser1",   u"etuser2"};
  const QString w = word.toLower();
  for (int i = 0; i < 8; ++i)
    if (w == QStringView(words[i])) return TEmitType(i);
  // An unknown type word is no error and counts as the default type.
  return etDefault;
}

}  // namespace

void TExtractor::LogPos() const {
  Log(QStringLiteral("  ... FSPos=") + QString::number(FSPos));
}

void TExtractor::LogVariables(const QString &title) const {
  // Log would write nothing either, but leaving here saves turning every variable into text.
  if (FLogPath.isEmpty()) return;
  Log(QStringLiteral("  ... variables used for ") + title + QStringLiteral(": "));
  for (int i = 1; i <= FVars.NumEntries(); ++i)
    Log(QStringLiteral("       ") + FVars.GetKeys(i) + u'=' +
        SimpleVariantToText(FVars.GetValues(i)));
}

QVariant TExtractor::Calculate(const QString &expression) {
  TMathExpression mex;
  mex.SetExpression(expression);
  // The evaluator asks for variables while it runs, so the handler has to be set before Evaluate.
  // An empty text is handed over as null, which makes it look the same as a variable that was
  // never stored.
  mex.OnVarRequest = [this](QObject *, const QString &name, QVariant &value, int) {
    value = FVars.Resolve(name);
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) value = QVariant();
  };
  return mex.Evaluate();
}

void TExtractor::CmdPos(const QString &params, bool relative) {
  int pos = 1;
  // The sum is formed in 64 bits because a saturated count added to the position can exceed an
  // int.
  const int64_t n = ScanCount(params, pos);
  const int64_t target = relative ? FSPos + n : n;
  // The position stays between 1 and one behind the last character: in a source of 10 characters,
  // inc(20) from position 5 aims at 25 and ends at 11.
  FSPos = int(std::clamp<int64_t>(target, 1, FSource.size() + 1));
  LogPos();
}

void TExtractor::CmdFind(const QString &params, bool backwards) {
  int pos = 1;
  const int n = ScanCount(params, pos);
  const QString text = QuotedText(SecondParam(params, pos));
  const int found = backwards ? NumberedPosBw(text, FSource, FSPos, n, true)
                              : NumberedPos(text, FSource, FSPos, n, true);
  // A search without a hit leaves the position where it was, and the program runs on without an
  // error.
  if (found > 0) FSPos = found;
  LogPos();
}

// Reads from the first character while no position is set, and moves on behind what it took, so
// that a second copy continues where the first ended.
void TExtractor::CmdCopy(const QString &params) {
  int pos = 1;
  const int n = ScanCount(params, pos);
  const QString name = SecondParam(params, pos);
  if (!IsValidVarName(name)) Fail(QStringLiteral("invalid variable name in command \"copy\""));
  if (n < 1) Fail(QStringLiteral("invalid number of characters in command \"copy\""));
  // mid returns what is there when fewer than n characters remain, so a short source gives a
  // shorter text and no error.
  const QString text = FSource.mid(Start() - 1, n);
  FVars.Add(name, text);
  // The position advances by the number asked for, not the number read: copy(10,a) from the start
  // of a 4-character source leaves it at 11, and a further copy then stores an empty text.
  FSPos = int(std::min<int64_t>(int64_t(Start()) + n, INT_MAX));
  LogPos();
  Log(QStringLiteral("  ... ") + name + u'=' + text);
}

void TExtractor::CmdCopyUntil(const QString &params) {
  QString delimiter, name;
  // Parameters without two quotes make the command do nothing; only a bad variable name raises an
  // error.
  if (!QuoteAndName(params, delimiter, name)) return;
  if (!IsValidVarName(name)) Fail(QStringLiteral("invalid variable name in command \"copy\""));
  const int start = Start();
  const qsizetype found = FSource.indexOf(delimiter, start - 1, Qt::CaseInsensitive);
  // end is the 1-based position of the delimiter, or one behind the source without a hit. For the
  // source "ab,cd" and a comma as delimiter, end is 3, the text is "ab" and the position moves to
  // 4, behind the delimiter.
  const int end = found < 0 ? int(FSource.size()) + 1 : int(found) + 1;
  // An earlier copy may have left the start beyond the source; end - start is then negative and is
  // raised to 0.
  const QString text = FSource.mid(start - 1, std::max(0, end - start));
  FVars.Add(name, text);
  FSPos = end + (found < 0 ? 0 : int(delimiter.size()));
  LogPos();
  Log(QStringLiteral("  ... ") + name + u'=' + text);
}

void TExtractor::CmdScanDateTime(const QString &params) {
  QString format, name;
  // The result needs no test here: when the quotes are missing, name stays empty and the check
  // below fails.
  QuoteAndName(params, format, name);
  if (!IsValidVarName(name)) {
    Log(QStringLiteral("  ... FSPos=%1 invalid variable name").arg(FSPos));
    Fail(QStringLiteral("invalid variable name in command \"scandatatime\""));
  }
  // At most 30 characters are offered to the scan. The position is not moved afterwards, unlike
  // with copy, so the program has to step over the date itself.
  const QString piece = FSource.mid(Start() - 1, 30);
  int error = 0;
  TDateTime value = 0;
  try {
    value = ScanDateTime(piece, format, lgEnglish, error);
  } catch (const EDateTimeEncodeError &) {
    error = -3;  // a date or time that does not exist reads as an unreadable field
  }
  if (error != 0) {
    const QString what = QStringLiteral("scandatetime received invalid string (\"%1\")").arg(piece);
    Log(QStringLiteral("  ... FSPos=%1 %2 error=%3").arg(FSPos).arg(what).arg(error));
    Fail(what);
  }
  FVars.Add(name, value);
  LogPos();
  Log(QStringLiteral("  ... ") + name + u'=' + DateTimeText(value));
}

void TExtractor::CmdAssign(const QString &params) {
  const qsizetype eq = params.indexOf(u'=');
  const QString name = eq < 0 ? QString() : StripLTBlanks(params.left(eq));
  if (!IsValidVarName(name)) Fail(QStringLiteral("invalid variable name in command \"copy\""));
  // The text behind "=" is not trimmed at its front: a quoted value has to follow directly,
  // otherwise it is read as a number.
  const QString text = params.mid(eq + 1).left(MaxParamLength);
  if (text.startsWith(u'\'') && text.endsWith(u'\'')) {
    // A single quote character both starts and ends the text, so the length is checked before two
    // characters are taken off; it stores an empty text.
    FVars.Add(name, text.size() >= 2 ? text.mid(1, text.size() - 2) : QString());
  } else {
    int pos = 1;
    FVars.Add(name, ScanNumberAt(text, true, dsBoth, pos));
  }
  LogPos();
  Log(QStringLiteral("  ... ") + name + u'=' + text);
}

void TExtractor::CmdCalc(const QString &params) {
  const qsizetype eq = params.indexOf(u'=');
  const QString name = eq < 0 ? params : params.left(eq);
  if (!IsValidVarName(name)) Fail(QStringLiteral("invalid variable name in command \"calc\""));
  // Only the first "=" separates, so later ones belong to the expression. The old value is still
  // stored while the expression is evaluated, which lets calc(n=n+1) count.
  const QVariant result = Calculate(eq < 0 ? QString() : params.mid(eq + 1));
  FVars.Add(name, result);
  Log(QStringLiteral("  ... ") + name + u'=' + SimpleVariantToText(result));
  LogVariables(QStringLiteral("calc"));
}

void TExtractor::CmdEmit(const QString &params) {
  const qsizetype eq = params.indexOf(u'=');
  const QString name = eq < 0 ? params : params.left(eq);
  QString expression = eq < 0 ? QString() : params.mid(eq + 1);
  TEmitType type = etDefault;
  const qsizetype colon = expression.indexOf(u':');
  // The first colon ends the expression, and the type word follows it: in emit(x=a*2:etDouble)
  // only a*2 is calculated. The expression itself can therefore hold no colon.
  if (colon >= 0) {
    type = EmitTypeOfWord(StripLTBlanks(expression.mid(colon + 1)));
    expression.truncate(colon);
  }
  QVariant result = Calculate(expression);
  Log(QStringLiteral("  ... result: ") + name + u'=' + SimpleVariantToText(result));
  LogVariables(QStringLiteral("emit"));
  // The handler receives the value by reference and runs before the pair is stored, so a change it
  // makes reaches Emission, while the log above shows the value as calculated.
  if (OnEmit) OnEmit(this, name, result, type);
  if (FEmitToAA) Emission.Add(name, result);
}

void TExtractor::CmdChangeCase(const QString &params, bool upper) {
  if (params.toLower() == u"$sourcestring") {
    // This changes the source itself, so later commands and later runs see the new case until
    // SetSourceString is called again.
    FSource = AsciiCase(FSource, upper);
    Log(QStringLiteral("  ... source string: ") + FSource);
    return;
  }
  // An unknown variable is passed over and not created.
  if (!FVars.Contains(params)) return;
  // The value goes through text, so a variable that held a number holds a text afterwards and is
  // compared as one by strcomp.
  const QString text = AsciiCase(FVars.Resolve(params).toString(), upper);
  FVars.Add(params, text);
  Log(QStringLiteral("  ... ") + params + u'=' + text);
}

void TExtractor::CmdStrComp(const QString &params) {
  const qsizetype eq = params.indexOf(u'=');
  // The first comma behind "=" separates the variable from the text, and the rest is left whole:
  // strcomp(r=a,'x,y') compares a with "x,y".
  const qsizetype comma = eq < 0 ? -1 : params.indexOf(u',', eq + 1);
  if (comma < 0) Fail(QStringLiteral("invalid parameters in command \"strcopy\""));
  const QString result = params.left(eq);
  const QString variable = StripLTBlanks(params.mid(eq + 1, comma - eq - 1));
  const bool equal = ValueEquals(FVars.Resolve(variable), QuotedText(params.mid(comma + 1)));
  // The result is stored as a Boolean, the form in which exiton can test it directly.
  FVars.Add(result, equal);
  Log(QStringLiteral("  ... ") + result +
      (equal ? QStringLiteral("=TRUE") : QStringLiteral("=FALSE")));
}

void TExtractor::CmdExitOn(const QString &params) {
  // Whether the name exists is asked separately, because a stored null and a missing name both
  // resolve to null. A missing variable never stops the run.
  const bool stored = FVars.Contains(params);
  const QVariant value = FVars.Resolve(params);
  // The flag is read by Execute's loop after this command returns, so the log line below is still
  // written; Execute then returns false.
  if (stored && IsTrue(value)) FStop = true;
  Log(QStringLiteral("  ... ") + params + u'=' +
      (stored ? SimpleVariantToText(value).toLower() : QString()));
}
