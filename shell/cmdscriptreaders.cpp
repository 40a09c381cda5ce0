// Keyword lookup, argument readers and error texts of the command-script language.
#include "shell/cmdscriptreaders.h"

#include "foundation/codepage1252.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"

#include <algorithm>

namespace {

// Turns the text of script lines into keywords, numbers, ranges and blocks of lines. Character
// positions are 1-based and Pos is moved by reference, so a caller can find a word with
// FindScriptKeyword and go on from the same Pos with a value reader. The three range scanners
// differ just in their targets and terminators and share ScanValues, which cuts tokens with
// NextToken and converts them with RangeValue. The readers hold no state of their own: after a
// missing value the caller's TScriptRange simply keeps what it held before.
bool FollowsKeyword(QChar c) {
  return c == u' ' || c == u'(' || c == u'.' || c == u':' || c == u'=' || c == u'[';
}

// Reads Count values into Targets; value i ends at one of Terminators[i].
QChar ScanValues(const QString &Text, int &Pos, int *const *Targets, const char *const *Terminators,
                 int Count, int NCol, int NRow) {
  QChar last;
  for (int i = 0; i < Count; ++i) {
    QString token;
    // Cleared for each value, so the result speaks for the last value alone and not for a
    // terminator that ended an earlier one.
    last = QChar();
    // A failed NextToken leaves Pos where it was, so the next value is tried on the same text.
    // With "7)" and the terminators "," and ",)]", the first target keeps its old content and 7
    // goes to the second.
    if (NextToken(Text, Pos, QString::fromLatin1(Terminators[i]), token, last))
      *Targets[i] = RangeValue(token, NCol, NRow);
  }
  return last;
}

}  // namespace

QString ScriptErrorText(int Code) {
  switch (Code) {
    case seMissingIndex:
      return QStringLiteral("missing index");
    case seBrackets:
      return QStringLiteral("mismatch in square brackets");
    case seMissingArgument:
      return QStringLiteral("missing argument");
    case seUnknownCommand:
      return QStringLiteral("unknown command");
    case seTooManyCharts:
      return QStringLiteral("maximum number of plot windows exceeded");
    case seDataFile:
      return QStringLiteral("data file error");
    case seInvalidParameter:
      return QStringLiteral("invalid parameter");
    case seInvalidOption:
      return QStringLiteral("invalid option");
    case seSortCriterion:
      return QStringLiteral("invalid sort criterion");
    case seSortRange:
      return QStringLiteral("invalid sort range");
    case seParameterCount:
      return QStringLiteral("invalid number of parameters");
    case seParentheses:
      return QStringLiteral("parantheses do not match");
    case seCannotOpenScript:
      return QStringLiteral("cannot open script file");
    case seStopped:
      return QStringLiteral(
          "stopped: the save question before replacing the changed data was "
          "cancelled");
    default:
      return QString();
  }
}

int FindScriptKeyword(const QString &Text, const QStringList &Table, int &Pos) {
  // Only the text is lower-cased, so the entries of Table must be in lower case to match.
  const QString text = AsciiLowerCase(Text);
  if (!Table.isEmpty() && Table.first() == u";" && text.startsWith(u';')) {
    Pos = 2;
    return 1;
  }
  const QStringView rest = QStringView(text).mid(std::max(Pos, 1) - 1);
  for (int i = 0; i < Table.size(); ++i) {
    const QString &word = Table[i];
    if (!rest.startsWith(word)) continue;
    // The check of the next character keeps a word from matching the start of a longer one. For
    // "width=300" at Pos 1, Pos becomes 6, the position of "=".
    if (rest.size() == word.size() || FollowsKeyword(rest[word.size()])) {
      Pos = std::max(Pos, 1) + int(word.size());
      return i + 1;
    }
  }
  return 0;
}

bool NextToken(const QString &Text, int &Pos, const QString &Ends, QString &Token, QChar &End) {
  const qsizetype from = std::max(Pos, 1) - 1;
  for (qsizetype k = from; k < Text.size(); ++k) {
    if (!Ends.contains(Text[k])) continue;
    Token = Text.mid(from, k - from);
    End = Text[k];
    // k is 0-based, hence the 2: in "12,7" the comma is at k = 2 and Pos becomes 4, where "7"
    // stands.
    Pos = int(k) + 2;
    return true;
  }
  return false;
}

int RangeValue(const QString &Token, int NCol, int NRow) {
  if (SameTextAscii(Token, u"ncol")) return NCol;
  if (SameTextAscii(Token, u"nrow")) return NRow;
  int value = 0;
  // The 0 for unreadable text has a meaning further on: ExecDataCommand takes index 0 as all
  // columns or rows.
  return StrictInt(Token, value) ? value : 0;
}

QChar ScanCellRange(const QString &Text, int &Pos, TScriptRange &Range, int NCol, int NRow) {
  int *const targets[] = {&Range.FirstCol, &Range.FirstRow, &Range.LastCol, &Range.LastRow};
  const char *const ends[] = {",", ",", ",", ",)"};
  return ScanValues(Text, Pos, targets, ends, 4, NCol, NRow);
}

QChar ScanTwoValues(const QString &Text, int &Pos, TScriptRange &Range, int NCol, int NRow) {
  int *const targets[] = {&Range.FirstCol, &Range.FirstRow};
  const char *const ends[] = {",", ",)]"};
  return ScanValues(Text, Pos, targets, ends, 2, NCol, NRow);
}

QChar ScanThreeValues(const QString &Text, int &Pos, TScriptRange &Range, int NCol, int NRow) {
  int *const targets[] = {&Range.FirstCol, &Range.FirstRow, &Range.LastCol};
  const char *const ends[] = {",", ",", ")"};
  return ScanValues(Text, Pos, targets, ends, 3, NCol, NRow);
}

TIntArray ParseIndexList(const QString &Text, QChar Separator, int MaxIndex) {
  // One flag per index removes duplicates and sorts at once: with MaxIndex 4, "5,2:3,3" split at
  // commas gives 2 and 3. A negative MaxIndex still allocates one flag, which the loop below then
  // leaves unset.
  std::vector<bool> taken(size_t(std::max(MaxIndex, 0)) + 1, false);
  for (const QString &item : Text.split(Separator)) {
    const qsizetype colon = item.indexOf(u':');
    int a = 0, b = 0;
    const bool ok = colon < 0 ? StrictInt(item, a) && StrictInt(item, b)
                              : StrictInt(item.left(colon), a) && StrictInt(item.mid(colon + 1), b);
    if (!ok) continue;
    for (int i = std::max(a, 0); i <= std::min(b, MaxIndex); ++i) taken[size_t(i)] = true;
  }
  TIntArray result;
  for (size_t i = 0; i < taken.size(); ++i)
    if (taken[i]) result.push_back(int(i));
  return result;
}

// Replaces character for character, so positions stay valid: "a[1,2],b" becomes "a[1;2],b" and can
// be split at its remaining comma. An unmatched "]" cannot push depth below 0, so a later "["
// still masks.
QString MaskCommasInBrackets(const QString &Text) {
  QString result = Text;
  int depth = 0;
  for (QChar &c : result) {
    if (c == u'[')
      ++depth;
    else if (c == u']')
      depth = std::max(depth - 1, 0);
    else if (c == u',' && depth > 0)
      c = u';';
  }
  return result;
}

bool ExtractDelimited(const QString &Text, int From, QChar Open, QChar Close, QString &Inner) {
  Inner.clear();
  const qsizetype open = Text.indexOf(Open, std::max(From, 1) - 1);
  if (open < 0) return false;
  // Nesting is not followed: "(a(b)c)" yields "a(b".
  const qsizetype close = Text.indexOf(Close, open + 1);
  if (close < 0) return false;
  Inner = Text.mid(open + 1, close - open - 1);
  return true;
}

bool ExtractParenArgument(const QString &Text, QString &Inner) {
  Inner.clear();
  if (Text.size() < 2 || !Text.startsWith(u'(') || !Text.endsWith(u')')) return false;
  Inner = Text.mid(1, Text.size() - 2);
  return true;
}

bool ExtractBracketed(const QString &Text, QString &Inner) {
  Inner.clear();
  if (Text.size() < 2 || !Text.startsWith(u'[') || !Text.endsWith(u']')) return false;
  Inner = Text.mid(1, Text.size() - 2);
  return true;
}

bool StrictReal(const QString &Text, int DecPChar, bool AllowExp, double &Value) {
  if (Text.isEmpty() || !IsValidNumber(Text, AllowExp, uint8_t(DecPChar))) return false;
  int idx = 1;
  const double v = ScanNumberAt(Text, AllowExp, DecPChar, idx);
  // idx is 1-based and must stand one behind the last character; otherwise the scan stopped early
  // and Value stays untouched.
  if (idx != Text.size() + 1) return false;
  Value = v;
  return true;
}

bool ReadDigitsAt(const QString &Text, int &Pos, int &Value) {
  int end = Pos;
  while (end <= Text.size() && IsDigitChar(Text[end - 1])) ++end;
  if (end == Pos || !StrictInt(Text.mid(Pos - 1, end - Pos), Value)) return false;
  Pos = end;
  return true;
}

QStringList CollectScriptBlock(const QStringList &Lines, int &Next, int &LineCnt,
                               const QString &EndTag) {
  QStringList block;
  while (Next < Lines.size()) {
    const QString &line = Lines[Next++];
    ++LineCnt;
    // Only the line is lower-cased, so EndTag has to be passed in lower case.
    const qsizetype end = AsciiLowerCase(line).indexOf(EndTag);
    if (end >= 0) {
      // Text behind the tag is dropped; a tag at the start of its line adds an empty last entry.
      block << line.left(end);
      break;
    }
    block << line;
  }
  return block;
}

QStringList SplitScriptText(const QByteArray &Bytes) {
  QStringList lines = DecodeWin1252(Bytes).split(u'\n');
  // The split leaves an empty piece behind a final line feed, so "a\nb\n" would count as three
  // lines. Just one piece is removed; further blank lines at the end stay.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString &line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  return lines;
}
