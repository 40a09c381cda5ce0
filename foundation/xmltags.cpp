// One tag scanner over three character sources.
#include "foundation/xmltags.h"

#include "foundation/codepage1252.h"
#include "foundation/htmlsupport.h"
#include "foundation/stringutils.h"
#include "foundation/textfile.h"

#include <QIODevice>

namespace {

// Reads markup one element at a time from a byte stream, a text file or a string. Each public
// reader wraps its input in a source whose Next() hands out one character, and ScanTag does the
// same work on all of them: it finds a tag, splits it into name and attribute text, looks the name
// up and reads an opening tag's content. Sources are read forward only, so the next call goes on
// behind what the last one consumed. GetXMLAttribute then picks single values out of the attribute
// text.
struct TStreamSource {
  QIODevice &stream;
  bool Next(QChar &c) {
    char b = 0;
    if (!stream.getChar(&b)) return false;
    c = Win1252ToChar(uint8_t(b));
    return true;
  }
};

struct TTextFileSource {
  TTextFile &file;
  bool Next(QChar &c) { return file.ReadChar(c); }
};

struct TStringSource {
  const QString &text;
  // A reference to the caller's 1-based position, so progress outlives the call; it ends at size +
  // 1.
  int &position;
  bool Next(QChar &c) {
    if (position > text.size()) return false;
    c = text[position - 1];
    ++position;
    return true;
  }
};

int FindTagIndex(const QString &name, const TStrArray &tags) {
  const QString lower = AsciiLowerCase(name);
  // The last entry is never compared, as it stands for unknown names: with {"a", "b", "?"}, "B"
  // gives 1 and "x" gives 2.
  for (size_t i = 0; i + 1 < tags.size(); ++i)
    if (tags[i] == lower) return int(i);
  return int(tags.size()) - 1;
}

// The text between "<" and the next ">" (inclusive) of the next element tag; false at the end.
template <class TSource>
bool NextTagText(TSource &src, QString &tag) {
  QChar c;
  do {
    do {
      if (!src.Next(c)) return false;
    } while (c != u'<');
    tag.clear();
    // A source that ends inside a tag still yields what was read, without the ">".
    while (src.Next(c)) {
      tag += c;
      if (c == u'>') break;
    }
  } while (tag.startsWith(u'!') || tag.startsWith(u'?'));
  return true;
}

// Appends characters until the content ends with the closing tag, which is then cut off.
template <class TSource>
void ReadContent(TSource &src, const QString &name, QString &content) {
  const QString closing = QStringLiteral("</") + name + u'>';
  QChar c;
  while (src.Next(c)) {
    content += c;
    if (c == u'>' && content.size() >= closing.size() &&
        SameTextAscii(QStringView(content).right(closing.size()), closing)) {
      content.chop(closing.size());
      break;
    }
  }
  // Content with child elements stays encoded: decoding "&lt;" here would create false tags for
  // the next scan.
  if (!content.contains(u'<')) content = DecodeHTMLEntities(content);
}

template <class TSource>
int ScanTag(TSource &src, const TStrArray &tags, QString &attributes, QString &content) {
  attributes.clear();
  content.clear();
  QString tag;
  if (!NextTagText(src, tag)) return int(tags.size()) - 1;
  // The tag text stops at its first ">", so "/>" can stand only at its end.
  const qsizetype empty = tag.indexOf(QStringLiteral("/>"));
  const qsizetype blank = tag.indexOf(u' ');
  QString name;
  if (empty < 0) {
    if (tag.endsWith(u'>')) tag.chop(1);
    if (blank >= 0) attributes = StripLTBlanks(tag.mid(blank + 1));
    name = AsciiLowerCase(blank >= 0 ? QStringView(tag).left(blank) : QStringView(tag));
  } else {
    const bool named = blank >= 0 && blank < empty;
    name = AsciiLowerCase(QStringView(tag).left(named ? blank : empty));
    // For a x="1"/> blank is 1 and empty is 7, so five characters from index 2 are taken: x="1".
    if (named) attributes = StripLTBlanks(tag.mid(blank + 1, empty - blank - 1));
  }
  const int index = FindTagIndex(name, tags);
  // Unknown elements are read too, so their children are not taken for the next tags.
  if (empty < 0 && !name.isEmpty() && !name.startsWith(u'/')) ReadContent(src, name, content);
  return index;
}

enum TAttrState { asName, asAfterAssign, asQuoted, asPlain };

// Reads one name/value pair from i; false when the pair is malformed.
bool ParseXMLAttrPair(const QString &text, qsizetype &i, QString &name, QString &value) {
  // Stops behind the value's closing quote, so the blank before the next pair lands in that pair's
  // name and the caller strips it. Text that ends early still counts as a pair.
  TAttrState state = asName;
  while (i < text.size()) {
    const QChar c = text[i++];
    switch (state) {
      case asName:
        if (c == u'"') return false;
        if (c == u'=')
          state = asAfterAssign;
        else
          name += c;
        break;
      case asAfterAssign:
        if (c == u' ') break;
        if (c == u'=') return false;
        if (c == u'"')
          state = asQuoted;
        else {
          value += c;
          state = asPlain;
        }
        break;
      case asQuoted:
        // Within quotes, blanks and "=" belong to the value.
        if (c == u'"') return true;
        value += c;
        break;
      case asPlain:
        if (c == u' ' || c == u'"') return true;
        if (c == u'=') return false;
        value += c;
        break;
    }
  }
  return true;
}

}  // namespace

int ReadXMLTagFromStream(QIODevice &stream, const TStrArray &Tags, QString &attributes,
                         QString &content) {
  TStreamSource src{stream};
  return ScanTag(src, Tags, attributes, content);
}

int ReadXMLTagFromText(TTextFile &F, const TStrArray &Tags, QString &attributes, QString &content) {
  TTextFileSource src{F};
  return ScanTag(src, Tags, attributes, content);
}

int ParseXMLTag(const QString &text, int &position, const TStrArray &Tags, QString &attributes,
                QString &content) {
  position = std::max(position, 1);
  TStringSource src{text, position};
  return ScanTag(src, Tags, attributes, content);
}

QString GetXMLAttribute(const QString &attributes, const QString &name) {
  qsizetype i = 0;
  while (i < attributes.size()) {
    QString pairName, value;
    if (!ParseXMLAttrPair(attributes, i, pairName, value)) return QString();
    // Decoding follows the split, so an encoded quote cannot end a value.
    if (SameTextAscii(StripLTBlanks(pairName), name)) return DecodeHTMLEntities(value);
  }
  return QString();
}
