// String utilities; every search is a single forward pass, so long texts cost linear time.
#include "foundation/stringutils.h"

#include <algorithm>
#include <array>
#include <bitset>

namespace {

using TCharSet = std::bitset<256>;

// Covers only the codes 0 to 31; 127 and 128 to 159 pass, although HasControlCharacter reports
// them.
bool IsControl(QChar c) {
  return c.unicode() < 32;
}

// 0-based start of the next occurrence at or after from; -1 when absent. Texts already folded.
qsizetype Find(QStringView main, QStringView sub, qsizetype from) {
  // indexOf finds an empty text at any position; the loops that advance by the length of sub would
  // then never move on.
  if (sub.isEmpty()) return -1;
  return main.indexOf(sub, from);
}

// Folding replaces single characters and keeps the length, so a position found in main is valid in
// the unfolded text too.
struct TFolded {
  QString main, sub;
  TFolded(const QString &m, const QString &s, bool fold)
      : main(fold ? AsciiLowerCase(m) : m), sub(fold ? AsciiLowerCase(s) : s) {}
};

// Characters above 255 in the specification are dropped. Such a character in a tested text is
// therefore outside the set, even if the specification lists it.
TCharSet CharSetOf(const QString &charSet) {
  TCharSet set;
  for (QChar c : ExpandCharClasses(charSet))
    if (c.unicode() < 256) set.set(c.unicode());
  return set;
}

bool InSet(const TCharSet &set, QChar c) {
  return c.unicode() < 256 && set.test(c.unicode());
}

QString CharRange(int first, int last) {
  QString s;
  for (int code = first; code <= last; ++code) s += QChar(char16_t(code));
  return s;
}

QString Blanks(int n) {
  return QString(std::max(n, 0), u' ');
}

}  // namespace

QString AsciiLowerCase(QStringView text) {
  QString s = text.toString();
  for (QChar &c : s) c = AsciiLowerChar(c);
  return s;
}

bool SameTextAscii(QStringView a, QStringView b) {
  // Folding never changes a length, so texts of different size cannot be equal.
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (AsciiLowerChar(a[i]) != AsciiLowerChar(b[i])) return false;
  return true;
}

int IndexOfStr(const QString &text, const TStrArray &values) {
  return StringIx(text, true, values);
}

int StringIx(const QString &InString, bool CaseSensitive, const TStrArray &SArray) {
  // The first match wins among duplicates. The index is raised by one so that 0 can mean absent.
  for (size_t i = 0; i < SArray.size(); ++i)
    if (CaseSensitive ? SArray[i] == InString : SameTextAscii(SArray[i], InString))
      return int(i) + 1;
  return 0;
}

QString ReplaceCharInString(const QString &Instring, QChar OldChar, QChar NewChar) {
  QString s = Instring;
  return s.replace(OldChar, NewChar);
}

QString ReplaceAllSubstr(const QString &text, const QString &oldSub, const QString &newSub,
                         bool ignoreCase) {
  if (oldSub.isEmpty()) return text;
  // The search runs on folded copies, but the kept pieces are cut from text, so their case
  // survives. With "aXbx", "x" to "yy" and ignoreCase, the hits are at 1 and 3 and the result is
  // "ayybyy".
  const TFolded f(text, oldSub, ignoreCase);
  QString result;
  qsizetype from = 0;
  for (qsizetype at = Find(f.main, f.sub, 0); at >= 0; at = Find(f.main, f.sub, from)) {
    result += QStringView(text).mid(from, at - from);
    result += newSub;
    from = at + oldSub.size();
  }
  result += QStringView(text).mid(from);
  return result;
}

QString RemoveCharInString(const QString &Instring, QChar CharToRemove) {
  QString s = Instring;
  return s.remove(CharToRemove);
}

QString StripControlChars(const QString &text) {
  QString s;
  s.reserve(text.size());
  for (QChar c : text)
    if (!IsControl(c)) s += c;
  return s;
}

QString ReplaceControlChars(const QString &Instring, QChar ReplacementChar) {
  QString s = Instring;
  for (QChar &c : s)
    if (IsControl(c)) c = ReplacementChar;
  return s;
}

QString ReplaceNonAlnumChars(const QString &text) {
  QString s = text;
  for (QChar &c : s)
    if (!IsAlphaNumChar(c)) c = u'_';
  return s;
}

// Replaces character by character, so the length stays but different names can meet: "a b" and
// "a_b" both give "a_b". Path separators and colons are replaced too, so pass a bare name and not
// a path.
QString MakeValidFileName(const QString &text) {
  static const QString forbidden = QStringLiteral(" \"*+,/:;<=>?[\\]|");
  QString s = text;
  for (QChar &c : s)
    if (c.unicode() < 32 || c.unicode() > 126 || forbidden.contains(c)) c = u'_';
  return s;
}

QString DecodeEscapes(const QString &text) {
  QString s;
  s.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A backslash at the very end starts no escape and is copied as it is, as is one before any
    // other character.
    const bool escape = text[i] == u'\\' && i + 1 < text.size();
    if (escape && text[i + 1] == u'#') {
      int pos = 1;
      s += QChar(char16_t(ParseHexAt(text.mid(i + 2, 2), pos) & 0xFFFF));
      // Together with the loop's own step this passes the four characters of the escape: "\#41x"
      // gives "A" and goes on at "x".
      i += 3;
    } else if (escape && text[i + 1] == u'\\') {
      s += u'\\';
      ++i;
    } else {
      s += text[i];
    }
  }
  return s;
}

// Only the blank character is removed; tabs and line ends stay. A text of blanks becomes empty.
QString StripLTBlanks(const QString &InString) {
  qsizetype first = 0, last = InString.size();
  while (first < last && InString[first] == u' ') ++first;
  while (last > first && InString[last - 1] == u' ') --last;
  return InString.mid(first, last - first);
}

QString TrimTrailingChar(QChar c, const QString &text) {
  qsizetype n = text.size();
  while (n > 1 && text[n - 1] == c) --n;
  return text.left(n);
}

QString TrimLeadingChar(QChar c, const QString &text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == c) ++i;
  return text.mid(i);
}

QString AddTrailingBackslash(const QString &path) {
  return AppendCharIfMissing(u'/', path);
}

QString AppendCharIfMissing(QChar c, const QString &text) {
  // An empty text stays empty, so an empty path does not turn into the root "/".
  if (text.isEmpty() || text.endsWith(c)) return text;
  return text + c;
}

QString LeftString(const QString &Instring, uint8_t Width) {
  if (Instring.size() >= Width) return Instring.left(Width);
  return Instring + Blanks(Width - int(Instring.size()));
}

QString RightString(const QString &Instring, uint8_t Width) {
  if (Instring.size() >= Width) return Instring.left(Width);
  return Blanks(Width - int(Instring.size())) + Instring;
}

QString CenterString(const QString &Instring, uint8_t Width) {
  if (Instring.size() >= Width) return Instring.left(Width);
  const int spare = Width - int(Instring.size());
  // An odd blank goes to the right: "abc" in width 6 has 3 to spare, one in front and two behind.
  return Blanks(spare / 2) + Instring + Blanks(spare - spare / 2);
}

QString AlignAtChar(const QString &text, QChar c, int column) {
  const QString s = StripLTBlanks(text);
  const int p = int(s.indexOf(c)) + 1;
  // Puts c in the given 1-based column: "12.5" with "." and column 6 has p = 3 and gets 3 blanks.
  // Where c already stands at or beyond the column, nothing is cut.
  return p < column ? Blanks(column - p) + s : s;
}

QString ShortenWithDots(const QString &text, int length) {
  if (text.size() <= length) return text;
  // The dots count towards length: "abcdef" at 5 becomes "abc..". The lower bound of 0 matters
  // because left returns the whole text for a negative count.
  return text.left(std::max(length - 2, 0)) + QStringLiteral("..");
}

QStringList WrapAtBlanks(const QString &text, int Width) {
  QStringList lines;
  QString line;
  // Skipping empty parts turns a run of blanks into a single one and drops those at the ends.
  for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
    // The 1 is the joining blank. At width 5, "aa bb" just fits; adding "cc" would need 8, so it
    // starts a new line. The test for an empty line keeps an overlong word from leaving an empty
    // line before it.
    if (!line.isEmpty() && line.size() + 1 + word.size() > Width) {
      lines << line;
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  // An empty or blank text still gives one empty line, so the result always has at least one
  // entry.
  if (!line.isEmpty() || lines.isEmpty()) lines << line;
  return lines;
}

QString RepeatChar(QChar c, int N) {
  return QString(std::clamp(N, 1, 255), c);
}

QString ReverseString(const QString &text) {
  QString s = text;
  std::reverse(s.begin(), s.end());
  return s;
}

void SplitAtSubstr(const QString &text, const QString &separator, bool trim, QString &before,
                   QString &after) {
  // indexOf would find an empty separator at 0; it is treated as absent instead.
  const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
  before = at < 0 ? QString() : text.left(at);
  after = at < 0 ? QString() : text.mid(at + separator.size());
  if (trim) {
    before = StripLTBlanks(before);
    after = StripLTBlanks(after);
  }
}

int NumberedPos(const QString &SubStr, const QString &MainStr, int StartIx, int Count,
                bool IgnoreCase) {
  if (Count <= 0 || SubStr.isEmpty()) return 0;
  const TFolded f(MainStr, SubStr, IgnoreCase);
  qsizetype at = Find(f.main, f.sub, std::max(StartIx, 1) - 1);
  // Continues behind the whole match, so hits do not overlap: "aa" in "aaaa" with Count 2 is found
  // at 0 and 2, and 3 is returned. With too few hits, at is -1 and the result 0.
  for (int k = 1; k < Count && at >= 0; ++k) at = Find(f.main, f.sub, at + SubStr.size());
  return int(at) + 1;
}

int NumberedPosBw(const QString &SubStr, const QString &MainStr, int StartIx, int Count,
                  bool IgnoreCase) {
  // An empty MainStr has to leave here, since the clamp below needs an upper bound of at least 1.
  if (Count <= 0 || SubStr.isEmpty() || MainStr.isEmpty()) return 0;
  const TFolded f(MainStr, SubStr, IgnoreCase);
  qsizetype limit = std::clamp<qsizetype>(StartIx, 1, MainStr.size());  // last position covered
  qsizetype at = -1;
  for (int k = 0; k < Count; ++k) {
    // The last start from which a match still ends within limit. For "ab" in "abab" and StartIx 4
    // this is 2, a hit; limit becomes 2, so a second hit can start only at 0, returned as 1.
    const qsizetype from = limit - SubStr.size();
    // A negative start would make lastIndexOf count from the end of the text, so it is caught
    // first.
    at = from < 0 ? -1 : QStringView(f.main).lastIndexOf(f.sub, from);
    if (at < 0) return 0;
    limit = at;
  }
  return int(at) + 1;
}

int LastPosOfSubstr(const QString &sub, const QString &text) {
  qsizetype last = -1;
  // Steps over whole matches from the front, so overlapping ones are not seen: "aa" in "aaa" gives
  // 1.
  for (qsizetype at = Find(text, sub, 0); at >= 0; at = Find(text, sub, at + sub.size())) last = at;
  return int(last) + 1;
}

int CountSubstr(const QString &sub, const QString &text, bool caseSensitive) {
  const TFolded f(text, sub, !caseSensitive);
  int n = 0;
  // Counts matches that do not overlap: "aa" occurs twice in "aaaa".
  for (qsizetype at = Find(f.main, f.sub, 0); at >= 0; at = Find(f.main, f.sub, at + sub.size()))
    ++n;
  return n;
}

int CountChar(QChar c, const QString &text, bool caseSensitive) {
  const QChar want = caseSensitive ? c : AsciiLowerChar(c);
  int n = 0;
  for (QChar t : text)
    if ((caseSensitive ? t : AsciiLowerChar(t)) == want) ++n;
  return n;
}

int CountControlChars(const QString &text) {
  return int(std::count_if(text.begin(), text.end(), IsControl));
}

bool HasControlCharacter(const QString &text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool IsDigitChar(QChar c) {
  return c >= u'0' && c <= u'9';
}
bool IsLetterChar(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAlphaNumChar(QChar c) {
  return IsDigitChar(c) || IsLetterChar(c);
}
bool IsHexDigitChar(QChar c) {
  return IsDigitChar(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool IsUmlautChar(QChar c) {
  return QStringView(u"äöüÄÖÜß").contains(c);
}

bool IsHexString(const QString &text) {
  // True for an empty text as well; a caller that needs at least one digit has to test for that.
  // IsDigitString behaves the same way.
  return std::all_of(text.begin(), text.end(), IsHexDigitChar);
}

bool IsDigitString(const QString &text) {
  return std::all_of(text.begin(), text.end(), IsDigitChar);
}

QString ExpandCharClasses(const QString &charSet) {
  static const std::array<std::pair<QString, QString>, 5> classes = {{
      {QStringLiteral("//dig"), QStringLiteral("0123456789")},
      {QStringLiteral("//lc"), QStringLiteral("abcdefghijklmnopqrstuvwxyz")},
      {QStringLiteral("//uc"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
      {QStringLiteral("//31dwn"), CharRange(0, 31)},
      {QStringLiteral("//128up"), CharRange(128, 255)},
  }};
  QString s = charSet;
  // Each round replaces the first occurrence of every class name until none is left. It ends
  // because no member list contains a "/", so an expansion cannot bring in a new name.
  for (bool replaced = true; replaced;) {
    replaced = false;
    for (const auto &[name, members] : classes) {
      const qsizetype at = s.indexOf(name);
      if (at < 0) continue;
      s.replace(at, name.size(), members);
      replaced = true;
    }
  }
  return s;
}

bool ContainsAnyChar(const QString &text, const QString &charSet) {
  const TCharSet set = CharSetOf(charSet);
  return std::any_of(text.begin(), text.end(), [&](QChar c) { return InSet(set, c); });
}

bool ContainsCharNotIn(const QString &text, const QString &charSet) {
  const TCharSet set = CharSetOf(charSet);
  return std::any_of(text.begin(), text.end(), [&](QChar c) { return !InSet(set, c); });
}

// pos is 1-based and moves past what was read: "$1F" from 1 gives 31 and leaves pos at 4, one
// behind the end. Without any digit the value is 0.
int ParseHexAt(const QString &text, int &pos) {
  const int len = int(text.size());
  pos = std::max(pos, 1);
  while (pos < len && text[pos - 1] == u' ') ++pos;
  uint32_t value = 0;
  for (; pos <= len; ++pos) {
    const QChar c = text[pos - 1];
    // Only a "$" at index 1 is passed over; anywhere else it ends the number.
    if (pos == 1 && c == u'$') continue;
    if (!IsHexDigitChar(c)) break;
    const int digit =
        IsDigitChar(c) ? c.unicode() - u'0' : (AsciiLowerChar(c).unicode() - u'a' + 10);
    // Unsigned, so more than eight digits drop the highest bits without undefined overflow;
    // "FFFFFFFF" is returned as -1.
    value = value * 16 + uint32_t(digit);
  }
  return int32_t(value);
}
