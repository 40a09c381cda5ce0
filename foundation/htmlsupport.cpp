// HTML page head and foot, entity encoding and decoding.
#include "foundation/htmlsupport.h"

#include "foundation/intoverflow.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"

#include <array>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Marks the spot in a pattern where Line puts the escaped value.
const QString Placeholder = QStringLiteral("#####");

// HTML 4 names of the Latin-1 characters 160 to 255.
constexpr std::array<const char16_t *, 96> Latin1Names = {
    u"nbsp",   u"iexcl",  u"cent",   u"pound",  u"curren", u"yen",    u"brvbar", u"sect",
    u"uml",    u"copy",   u"ordf",   u"laquo",  u"not",    u"shy",    u"reg",    u"macr",
    u"deg",    u"plusmn", u"sup2",   u"sup3",   u"acute",  u"micro",  u"para",   u"middot",
    u"cedil",  u"sup1",   u"ordm",   u"raquo",  u"frac14", u"frac12", u"frac34", u"iquest",
    u"Agrave", u"Aacute", u"Acirc",  u"Atilde", u"Auml",   u"Aring",  u"AElig",  u"Ccedil",
    u"Egrave", u"Eacute", u"Ecirc",  u"Euml",   u"Igrave", u"Iacute", u"Icirc",  u"Iuml",
    u"ETH",    u"Ntilde", u"Ograve", u"Oacute", u"Ocirc",  u"Otilde", u"Ouml",   u"times",
    u"Oslash", u"Ugrave", u"Uacute", u"Ucirc",  u"Uuml",   u"Yacute", u"THORN",  u"szlig",
    u"agrave", u"aacute", u"acirc",  u"atilde", u"auml",   u"aring",  u"aelig",  u"ccedil",
    u"egrave", u"eacute", u"ecirc",  u"euml",   u"igrave", u"iacute", u"icirc",  u"iuml",
    u"eth",    u"ntilde", u"ograve", u"oacute", u"ocirc",  u"otilde", u"ouml",   u"divide",
    u"oslash", u"ugrave", u"uacute", u"ucirc",  u"uuml",   u"yacute", u"thorn",  u"yuml",
};

// No known reference is longer; longer candidates are not looked at, which keeps decoding linear.
constexpr qsizetype MaxReferenceLength = 32;

// The value is plain text: it is escaped, so a title such as "a<b" cannot break the page.
QString Line(const QString &pattern, const QString &value) {
  return ReplaceAllSubstr(pattern, Placeholder, EncodeHTMLEntities(value), false) + CRLF;
}

// A numeric reference counts only when its digits run up to the ";", so text such as
// "&#1 and 2;" in files written without escaping stays as it is.
uint16_t NumericReference(const QString &entity, bool hex) {
  // Skips "&#x" or "&#". "&#x41;" leaves the digits "41" and "&#65;" leaves "65"; both give 65.
  const qsizetype first = hex ? 3 : 2;
  const qsizetype end = entity.endsWith(u';') ? entity.size() - 1 : entity.size();
  const QString digits = entity.mid(first, end - first);
  if (digits.isEmpty() || !(hex ? IsHexString(digits) : IsDigitString(digits))) return 0;
  int pos = 1;
  try {
    const int code = hex ? ScanHexAt(digits, pos) : ScanIntAt(digits, pos);
    // 0 is the answer for "unknown", so a reference to character 0 can't be told from one. Codes
    // above 0xFFFF don't fit the 16-bit result and count as unknown too.
    return (code > 0 && code <= 0xFFFF) ? uint16_t(code) : 0;
  } catch (const EIntOverflow &) {
    // More digits than an int holds make the reference unknown instead of ending the decoding of
    // the whole text.
    return 0;
  }
}

}  // namespace

// The title, author and style sheet lines are left out when their text is empty; the charset line
// is always written. Values pass through Line, which leaves only ASCII characters of them.
// WriteHTMLFooter has to get the same WithBody, or the body tags don't pair up.
QString WriteHTMLHeader(const QString &Title, const QString &Author, const QString &Charset,
                        const QString &StyleSheet, bool WithBody) {
  QString s = QStringLiteral("<html>") + CRLF + QStringLiteral("<head>") + CRLF;
  if (!Title.isEmpty()) s += Line(QStringLiteral("<title>#####</title>"), Title);
  s += Line(QStringLiteral("<meta content=\"text/html; charset=#####\" http-equiv=Content-Type>"),
            Charset.isEmpty() ? QStringLiteral("iso-8859-1") : Charset);
  if (!Author.isEmpty())
    s += Line(QStringLiteral("<meta name=\"author\" content=\"#####\">"), Author);
  if (!StyleSheet.isEmpty())
    s += Line(QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"#####\">"),
              StyleSheet);
  s += QStringLiteral("</head>") + CRLF;
  if (WithBody) s += QStringLiteral("<body>") + CRLF;
  return s;
}

QString WriteHTMLFooter(bool WithBody) {
  // Ends the last line of the body, which may have come without a line break.
  QString s = CRLF;
  if (WithBody) s += QStringLiteral("</body>") + CRLF;
  return s + QStringLiteral("</html>") + CRLF;
}

// Not to be applied twice: the "&" of a finished reference is escaped again, so "&lt;" becomes
// "&amp;lt;".
QString EncodeHTMLEntities(const QString &Text) {
  QString s;
  s.reserve(Text.size());
  for (QChar c : Text) {
    switch (c.unicode()) {
      case u'<':
        s += QStringLiteral("&lt;");
        break;
      case u'>':
        s += QStringLiteral("&gt;");
        break;
      case u'&':
        s += QStringLiteral("&amp;");
        break;
      case u'"':
        s += QStringLiteral("&quot;");
        break;
      default:
        // The result is pure ASCII and so reads the same under any charset that extends ASCII; a
        // character with code 233 becomes "&#233;".
        if (c.unicode() < 128)
          s += c;
        else
          s += QStringLiteral("&#%1;").arg(c.unicode());
    }
  }
  return s;
}

QString DecodeHTMLEntities(const QString &Text) {
  QString s;
  s.reserve(Text.size());
  // Position of the next ";", kept between rounds so that a text with many "&" isn't searched from
  // each of them to its end.
  qsizetype semicolon = -1;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] != u'&') {
      s += Text[i];
      continue;
    }
    // A ";" behind i belongs to a reference already dealt with.
    if (semicolon >= 0 && semicolon < i) semicolon = -1;
    if (semicolon < 0) semicolon = Text.indexOf(u';', i);
    // The text's size serves as a mark that stays ahead of i, so the search isn't repeated for
    // later "&".
    if (semicolon < 0) semicolon = Text.size();  // no further ";" anywhere
    const qsizetype length = semicolon - i + 1;
    const uint16_t code = (semicolon < Text.size() && length <= MaxReferenceLength)
                              ? HTMLEntityToChar(Text.mid(i, length))
                              : 0;
    if (code == 0) {
      // Only the "&" is copied and the scan goes on right after it, so a reference further on is
      // still found: "&x &lt;" gives "&x <".
      s += Text[i];
    } else {
      s += QChar(char16_t(code));
      // Jumps past the reference; the decoded character is not looked at again, so "&amp;lt;"
      // gives "&lt;" and not "<".
      i = semicolon;
    }
  }
  return s;
}

uint16_t HTMLEntityToChar(const QString &Entity) {
  // The shortest references, such as "&lt;" and "&#9;", have four characters; the test also covers
  // the indexing of characters 1 and 2 below.
  if (Entity.size() < 4) return 0;
  // Only a small "x" selects hexadecimal; "&#X41;" is taken as decimal, fails the digit test and
  // gives 0.
  if (Entity[1] == u'#') return NumericReference(Entity, Entity[2] == u'x');
  static const std::array<std::pair<QString, char16_t>, 5> basic = {{
      {QStringLiteral("&quot;"), u'"'},
      {QStringLiteral("&nbsp;"), u' '},
      {QStringLiteral("&amp;"), u'&'},
      {QStringLiteral("&lt;"), u'<'},
      {QStringLiteral("&gt;"), u'>'},
  }};
  // Searched before Latin1Names, so for "&nbsp;" the entry here decides.
  for (const auto &[name, code] : basic)
    if (Entity == name) return code;
  if (!Entity.startsWith(u'&') || !Entity.endsWith(u';')) return 0;
  const QStringView name = QStringView(Entity).mid(1, Entity.size() - 2);
  // The position in the table is the code less 160, so its order must not change: "eacute" is at
  // 73 and gives 233. Case matters, as "Eacute" at 41 gives 201.
  for (size_t k = 0; k < Latin1Names.size(); ++k)
    if (name == QStringView(Latin1Names[k])) return uint16_t(160 + k);
  return 0;
}
