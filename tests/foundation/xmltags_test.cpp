/*
 * Reads the same XML text from a stream, a text file and a string and expects equal results from
 * all three. Each read delivers the next element as its index in a tag list, with the raw
 * attribute text and the content. Nested elements are read by setting a second reader on the
 * content of the first. Attribute values are then picked from the attribute text by
 * GetXMLAttribute, which has its own table of cases.
 */
#include "foundation/xmltags.h"

#include "foundation/codepage1252.h"
#include "foundation/textfile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const TStrArray Tags = {"matrix", "nc", "cell", "name", "legacy", "$invalidtag$"};
// Index of the last entry in Tags, returned for elements not in the list and at the end of the
// source. It has to move when Tags grows.
constexpr int Invalid = 5;

// Mixes the forms a reader must accept: a declaration and a comment before the first element, tags
// that differ in case, an element without content, a numeric entity, and raw "&" and "<" in the
// text.
const QString Document = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
    "\r\n"
    "<!-- TMatrix, QKTCSuite -->\r\n"
    "<matrix sig=\"QKTCSuite\" vers=\"1.0\" id=\"A&amp;B\">\r\n"
    "<NC>2</nc>\r\n"
    "<cell col=\"1\" row=\"2\"/>\r\n"
    "<name>a &lt;b&gt; &amp; c &#233;</name>\r\n"
    "<legacy>R&D a<b</legacy>\r\n"
    "<other>x</other>\r\n"
    "</matrix>\r\n");

enum TSource { srcStream, srcTextFile, srcText };

// Reads the document tag by tag from one of the three sources.
class TTagReader {
 public:
  // All three sources are prepared, whichever one is read. FBuffer works on FBytes through a
  // pointer, so FBytes must stay declared before it.
  TTagReader(TSource source, const QString &text, const QString &tempFile)
      : FSource(source), FText(text), FBytes(EncodeWin1252(text)), FBuffer(&FBytes) {
    FBuffer.open(QIODevice::ReadOnly);
    QFile f(tempFile);
    f.open(QIODevice::WriteOnly);
    f.write(FBytes);
    // Closing writes the buffered bytes out before FFile opens the same file.
    f.close();
    FFile.Open(tempFile);
  }
  // Each source keeps its own read position between calls; for the plain text it is FPos, which
  // counts from 1.
  int Next(QString &attributes, QString &content) {
    switch (FSource) {
      case srcStream:
        return ReadXMLTagFromStream(FBuffer, Tags, attributes, content);
      case srcTextFile:
        return ReadXMLTagFromText(FFile, Tags, attributes, content);
      default:
        return ParseXMLTag(FText, FPos, Tags, attributes, content);
    }
  }

 private:
  TSource FSource;
  QString FText;
  QByteArray FBytes;
  QBuffer FBuffer;
  TTextFile FFile;
  int FPos = 1;
};

}  // namespace

class XMLTagScanTest : public testing::TestWithParam<TSource> {
 protected:
  QTemporaryDir dir;
  TTagReader Reader(const QString &text) {
    // QBuffer cannot be copied, so the reader must be built directly in the return statement; a
    // named local variable would not compile.
    return TTagReader(GetParam(), text, dir.filePath(QStringLiteral("doc.xml")));
  }
};

TEST_P(XMLTagScanTest, ElementWithChildrenThenEndOfSource) {
  TTagReader reader(GetParam(), Document, dir.filePath(QStringLiteral("doc.xml")));
  QString attrs, content;
  ASSERT_EQ(reader.Next(attrs, content), 0);
  // The attribute text arrives with its entities intact; GetXMLAttribute decodes the value and
  // ignores the case of the name.
  EXPECT_EQ(attrs, QStringLiteral("sig=\"QKTCSuite\" vers=\"1.0\" id=\"A&amp;B\""));
  EXPECT_EQ(GetXMLAttribute(attrs, QStringLiteral("ID")), QStringLiteral("A&B"));
  EXPECT_TRUE(content.startsWith(QStringLiteral("\r\n<NC>2</nc>")));
  EXPECT_TRUE(content.endsWith(QStringLiteral("<other>x</other>\r\n")));
  // Only a line break is left. Empty attributes and content mark the end of the source.
  EXPECT_EQ(reader.Next(attrs, content), Invalid);
  EXPECT_TRUE(attrs.isEmpty() && content.isEmpty());
}

TEST_P(XMLTagScanTest, ChildrenDecodeLeafTextAndKeepLegacyText) {
  TTagReader reader(GetParam(), Document, dir.filePath(QStringLiteral("doc.xml")));
  QString attrs, matrix;
  reader.Next(attrs, matrix);
  // The child needs a file name of its own, because the first reader still has doc.xml open.
  TTagReader child(GetParam(), matrix, dir.filePath(QStringLiteral("child.xml")));
  QString content;
  EXPECT_EQ(child.Next(attrs, content), 1);
  EXPECT_EQ(content, QStringLiteral("2"));
  EXPECT_EQ(child.Next(attrs, content), 2);
  EXPECT_EQ(attrs, QStringLiteral("col=\"1\" row=\"2\""));
  EXPECT_TRUE(content.isEmpty());
  EXPECT_EQ(child.Next(attrs, content), 3);
  EXPECT_EQ(content, QStringLiteral("a <b> & c é"));
  EXPECT_EQ(child.Next(attrs, content), 4);
  EXPECT_EQ(content, QStringLiteral("R&D a<b"));
  EXPECT_EQ(child.Next(attrs, content), Invalid);
  // An unlisted element also returns Invalid, but still delivers its content.
  EXPECT_EQ(content, QStringLiteral("x"));
  EXPECT_EQ(child.Next(attrs, content), Invalid);
  EXPECT_TRUE(content.isEmpty());
}

// Nesting is not counted: the outer name ends at the first "</name>", so its content is "<name>1".
// The "2" left behind is skipped as text between tags.
TEST_P(XMLTagScanTest, FirstClosingTagEndsNestedElements) {
  TTagReader reader = Reader(QStringLiteral("<name><name>1</name>2</name><nc/>"));
  QString attrs, content;
  EXPECT_EQ(reader.Next(attrs, content), 3);
  EXPECT_EQ(content, QStringLiteral("<name>1"));
  EXPECT_EQ(reader.Next(attrs, content), Invalid);  // the stray "</name>"
  EXPECT_EQ(content, QString());
  EXPECT_EQ(reader.Next(attrs, content), 1);
}

// Without a closing tag the content runs to the end of the source and its entities are still
// decoded.
TEST_P(XMLTagScanTest, UnclosedElementTakesTheRest) {
  TTagReader reader = Reader(QStringLiteral("<nc a=b>1 &amp; 2"));
  QString attrs, content;
  EXPECT_EQ(reader.Next(attrs, content), 1);
  EXPECT_EQ(attrs, QStringLiteral("a=b"));
  EXPECT_EQ(content, QStringLiteral("1 & 2"));
}

INSTANTIATE_TEST_SUITE_P(Sources, XMLTagScanTest, testing::Values(srcStream, srcTextFile, srcText),
                         [](const testing::TestParamInfo<TSource> &info) {
                           return std::string(info.param == srcStream     ? "Stream"
                                              : info.param == srcTextFile ? "TextFile"
                                                                          : "Text");
                         });

TEST(ParseXMLTag, PositionEndsBehindTheElement) {
  const QString text = QStringLiteral("xx<nc>5</nc>yy<cell/>");
  int pos = 1;
  QString attrs, content;
  EXPECT_EQ(ParseXMLTag(text, pos, Tags, attrs, content), 1);
  // Counted from 1, "</nc>" covers characters 8 to 12, so 13 is the first one behind the element.
  // The next read skips "yy" and ends one past the last character.
  EXPECT_EQ(pos, 13);
  EXPECT_EQ(ParseXMLTag(text, pos, Tags, attrs, content), 2);
  EXPECT_EQ(pos, int(text.size()) + 1);
}

struct TAttrCase {
  const char *name;
  const char16_t *attributes, *wanted, *value;
};

class GetXMLAttributeTest : public testing::TestWithParam<TAttrCase> {};

TEST_P(GetXMLAttributeTest, Value) {
  const TAttrCase &c = GetParam();
  // QString compares null and empty as equal, so an absent attribute and an empty value look the
  // same here.
  EXPECT_EQ(GetXMLAttribute(QString::fromUtf16(c.attributes), QString::fromUtf16(c.wanted)),
            QString::fromUtf16(c.value));
}

// A pair that breaks the form, such as a"x" or a==1, ends the search, so the correct b behind it
// is not found. An "&" that starts no entity stays as written.
INSTANTIATE_TEST_SUITE_P(
    Pairs, GetXMLAttributeTest,
    testing::Values(TAttrCase{"QuotedBlankStays", u"name=\"a b\"", u"NAME", u"a b"},
                    TAttrCase{"SecondPair", u"col=\"1\" row=\"2\"", u"row", u"2"},
                    TAttrCase{"PlainValue", u"a=1 b=2", u"b", u"2"},
                    TAttrCase{"BlanksAroundAssignment", u"a = \"x\"", u"a", u"x"},
                    TAttrCase{"Absent", u"a=\"1\"", u"b", u""},
                    TAttrCase{"MalformedStops", u"a\"x\" b=\"2\"", u"b", u""},
                    TAttrCase{"DoubleAssignment", u"a==1 b=2", u"b", u""},
                    TAttrCase{"NoAssignment", u"flag", u"flag", u""},
                    TAttrCase{"EntitiesDecoded", u"t=\"&lt;&quot;&gt;\"", u"t", u"<\">"},
                    TAttrCase{"LegacyAmpersand", u"t=\"R&D\"", u"t", u"R&D"}),
    [](const testing::TestParamInfo<TAttrCase> &info) { return std::string(info.param.name); });
