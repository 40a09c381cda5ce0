/*
 * Checks the HTML head and foot writers as whole strings, and the conversion of text to and from
 * character references. Encoding and decoding are tested separately and then as a pair that must
 * give the text back. A last table feeds single references to the lookup, where 0 stands for an
 * unknown one.
 */
#include "foundation/htmlsupport.h"

#include <gtest/gtest.h>

TEST(HTMLHeader, MinimalAndFullHeads) {
  // Empty title, author and style sheet leave out their lines, but the charset line stays and
  // falls back to iso-8859-1.
  EXPECT_EQ(WriteHTMLHeader(QString(), QString(), QString(), QString(), false),
            QStringLiteral("<html>\r\n<head>\r\n"
                           "<meta content=\"text/html; charset=iso-8859-1\" "
                           "http-equiv=Content-Type>\r\n"
                           "</head>\r\n"));
  // The last flag opens the body, so a page written this way needs the footer called with true to
  // close it.
  EXPECT_EQ(WriteHTMLHeader(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("utf-8"),
                            QStringLiteral("s.css"), true),
            QStringLiteral("<html>\r\n<head>\r\n<title>T</title>\r\n"
                           "<meta content=\"text/html; charset=utf-8\" "
                           "http-equiv=Content-Type>\r\n"
                           "<meta name=\"author\" content=\"A\">\r\n"
                           "<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">\r\n"
                           "</head>\r\n<body>\r\n"));
}

TEST(HTMLHeader, InsertedTextsAreEscaped) {
  // Split at the line ends, piece 0 is the html tag, 1 the head tag and 2 the title.
  EXPECT_EQ(WriteHTMLHeader(QStringLiteral("a<b & \"c\""), QString(), QString(), QString(), false)
                .section(QStringLiteral("\r\n"), 2, 2),
            QStringLiteral("<title>a&lt;b &amp; &quot;c&quot;</title>"));
}

TEST(HTMLFooter, WithAndWithoutBody) {
  EXPECT_EQ(WriteHTMLFooter(true), QStringLiteral("\r\n</body>\r\n</html>\r\n"));
  EXPECT_EQ(WriteHTMLFooter(false), QStringLiteral("\r\n</html>\r\n"));
}

TEST(HTMLEntities, EncodeEscapesMarkupAndHighCharacters) {
  EXPECT_EQ(EncodeHTMLEntities(QStringLiteral("a<b & c>é")),
            QStringLiteral("a&lt;b &amp; c&gt;&#233;"));
  // The apostrophe stays as it is; characters beyond ASCII turn into decimal references, such as
  // 8364 for the euro sign.
  EXPECT_EQ(EncodeHTMLEntities(QStringLiteral("\"x\" '€'")),
            QStringLiteral("&quot;x&quot; '&#8364;'"));
}

TEST(HTMLEntities, EncodeThenDecodeGivesTheTextBack) {
  // Texts that already look like references are the hard cases: "&lt;" encodes to "&amp;lt;", and
  // one decoding must stop at "&lt;" rather than go on to "<".
  for (const QString &text : {QStringLiteral("&lt;"), QStringLiteral("a &amp; b"),
                              QStringLiteral("<\"&\">"), QStringLiteral("x&#65;y ÄΩ€")})
    EXPECT_EQ(DecodeHTMLEntities(EncodeHTMLEntities(text)), text) << text.toStdString();
}

TEST(HTMLEntities, DecodeKnownReferencesOnly) {
  EXPECT_EQ(DecodeHTMLEntities(QStringLiteral("x &lt;&#65;&#x42;&Auml; &foo; & y")),
            QStringLiteral("x <AB") + QChar(196) + QStringLiteral(" &foo; & y"));
  EXPECT_EQ(DecodeHTMLEntities(QStringLiteral("&#X41;")), QStringLiteral("&#X41;"));
  // A non-breaking space decodes to a plain space (32), not to character 160.
  EXPECT_EQ(DecodeHTMLEntities(QStringLiteral("a&nbsp;b")), QStringLiteral("a b"));
  EXPECT_EQ(DecodeHTMLEntities(QStringLiteral("&amp;lt;")), QStringLiteral("&lt;"));
  // An ampersand that starts no valid reference is kept, and the search goes on behind it: the
  // text up to "2;" stays whole, yet &yuml; after it is still decoded.
  EXPECT_EQ(DecodeHTMLEntities(QStringLiteral("R&D &#1 and 2; &yuml;")),
            QStringLiteral("R&D &#1 and 2; ") + QChar(255));
  EXPECT_EQ(DecodeHTMLEntities(QStringLiteral("&&&amp;")), QStringLiteral("&&&"));
}

// The code is 16 bits wide, so 70000 cannot be returned and counts as unknown, like the longer
// number that would overflow an int.
struct TEntityCase {
  const char *name;
  const char16_t *entity;
  uint16_t code;
};

class HTMLEntityToCharTest : public testing::TestWithParam<TEntityCase> {};

TEST_P(HTMLEntityToCharTest, Code) {
  EXPECT_EQ(HTMLEntityToChar(QString::fromUtf16(GetParam().entity)), GetParam().code);
}

// Digits must fill the whole space up to the semicolon, without a sign, and hexadecimal needs a
// small x. Names are case-sensitive: Auml is known, AUML is not.
INSTANTIATE_TEST_SUITE_P(
    References, HTMLEntityToCharTest,
    testing::Values(
        TEntityCase{"Decimal", u"&#233;", 233}, TEntityCase{"Hex", u"&#x20ac;", 0x20AC},
        TEntityCase{"CapitalXIsNotHex", u"&#X41;", 0}, TEntityCase{"TooShort", u"&#;", 0},
        TEntityCase{"Quot", u"&quot;", '"'}, TEntityCase{"NbspIsSpace", u"&nbsp;", 32},
        TEntityCase{"Amp", u"&amp;", '&'}, TEntityCase{"Lt", u"&lt;", '<'},
        TEntityCase{"Gt", u"&gt;", '>'}, TEntityCase{"FirstLatin1", u"&iexcl;", 161},
        TEntityCase{"LastLatin1", u"&yuml;", 255}, TEntityCase{"NameCaseMatters", u"&AUML;", 0},
        TEntityCase{"Unknown", u"&foo;", 0}, TEntityCase{"DigitsMustReachTheEnd", u"&#65x;", 0},
        TEntityCase{"SignIsNoDigit", u"&#-5;", 0}, TEntityCase{"AboveSixteenBits", u"&#70000;", 0},
        TEntityCase{"OverflowIsUnknown", u"&#99999999999;", 0}),
    [](const testing::TestParamInfo<TEntityCase> &info) { return std::string(info.param.name); });
