/*
 * Checks an associative array from text keys to QVariant values: lookup, typed read-out, and its
 * XML form. Entries are numbered from 1 and can be reached by position (Keys, Values) or by key
 * (Resolve). The XML tests write an array into a memory buffer and read it back, or feed
 * handwritten streams to the reader. The type numbers in that XML are the ones VariantTypeCode
 * gives, so the VariantText cases and the XML texts have to agree.
 */
#include "foundation/assocarray.h"

#include "expecttext.h"
#include "foundation/intoverflow.h"

#include <QBuffer>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// A variant holding nullptr is the answer for an absent key. It differs from a default QVariant(),
// which is invalid and has its own type code.
QVariant Null() {
  return QVariant::fromValue(nullptr);
}

QByteArray XMLOf(const TAssocArray &a, const QString &id, bool header = true) {
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(a.WriteToXMLStream(buf, header, id));
  return buf.data();
}

// The XML is taken by value because QBuffer needs a pointer to a modifiable QByteArray that lives
// as long as the buffer.
bool ReadXML(TAssocArray &a, QByteArray xml, const QString &id) {
  QBuffer buf(&xml);
  buf.open(QIODevice::ReadOnly);
  return a.ReadFromXMLStream(buf, id);
}

// Lists the keys by position, so comparisons also check the order of the entries.
QStringList KeysOf(const TAssocArray &a) {
  QStringList keys;
  for (int i = 1; i <= a.NumEntries(); ++i) keys << a.Keys(i);
  return keys;
}

}  // namespace

TEST(AssocArray, KeysWithAndWithoutCase) {
  TAssocArray a;
  EXPECT_TRUE(a.IgnoreCase());
  EXPECT_EQ(a.Granularity(), 1024);
  a.Add(QStringLiteral("Alpha"), 1);
  a.Add(QStringLiteral("ALPHA"), 2);
  // With case ignored, the second Add finds the first key and replaces its value; the key itself
  // is kept in lower case.
  EXPECT_EQ(a.NumEntries(), 1);
  EXPECT_TEXT(a.Keys(1), "alpha");
  EXPECT_EQ(a.Values(1), QVariant(2));
  EXPECT_EQ(a.Resolve(QStringLiteral("aLpHa")), QVariant(2));

  TAssocArray b;
  b.SetIgnoreCase(false);
  b.Add(QStringLiteral("Alpha"), 1);
  b.Add(QStringLiteral("ALPHA"), 2);
  EXPECT_EQ(b.NumEntries(), 2);
  EXPECT_EQ(b.Resolve(QStringLiteral("alpha")), Null());
}

TEST(AssocArray, RemoveMovesTheLastEntryIntoTheGap) {
  TAssocArray a;
  for (const char *k : {"a", "b", "c"}) a.Add(QString::fromLatin1(k), QString::fromLatin1(k));
  EXPECT_TRUE(a.Remove(QStringLiteral("A")));
  // Removing "a" at position 1 moves the last entry, "c", there instead of shifting the rest.
  // Positions are therefore not stable across Remove.
  EXPECT_EQ(KeysOf(a), QStringList({"c", "b"}));
  EXPECT_FALSE(a.Remove(QStringLiteral("a")));
  EXPECT_TRUE(a.Remove(QStringLiteral("b")));
  EXPECT_EQ(KeysOf(a), QStringList({"c"}));
  a.Clear();
  EXPECT_EQ(a.NumEntries(), 0);
}

TEST(AssocArray, ManyKeysGoThroughTheIndex) {
  TAssocArray a;
  // 500 entries are no multiple of 7, so growth has to cope with a partly filled last block.
  a.SetGranularity(7);
  for (int i = 0; i < 500; ++i) a.Add(QStringLiteral("Key%1").arg(i), i);
  EXPECT_EQ(a.NumEntries(), 500);
  EXPECT_EQ(a.Resolve(QStringLiteral("KEY321")), QVariant(321));
  for (int i = 0; i < 500; i += 2) ASSERT_TRUE(a.Remove(QStringLiteral("key%1").arg(i)));
  EXPECT_EQ(a.NumEntries(), 250);
  for (int i = 0; i < 500; ++i)
    EXPECT_EQ(a.Resolve(QStringLiteral("key%1").arg(i)), i % 2 ? QVariant(i) : Null()) << i;
  // Removing key0 pulled the last entry, key499, into position 1. Its number is odd, so the loop
  // never removes it and it stays there.
  EXPECT_TEXT(a.Keys(1), "key499");
  // Renaming entry 1 creates a second "key1" next to the original. Lookup must find the one at the
  // lower position, and removing that one must uncover the original with its value 1.
  a.SetKeys(1, QStringLiteral("key1"));
  a.SetValues(1, QStringLiteral("first"));
  EXPECT_EQ(a.Resolve(QStringLiteral("key1")), QVariant(QStringLiteral("first")));
  EXPECT_EQ(a.Resolve(QStringLiteral("key499")), Null());
  ASSERT_TRUE(a.Remove(QStringLiteral("key1")));
  EXPECT_EQ(a.Resolve(QStringLiteral("key1")), QVariant(1));
  a.SetIgnoreCase(false);
  // Switching to exact case does not restore the spelling used in Add: the keys are still in lower
  // case, so only "key3" matches.
  EXPECT_EQ(a.Resolve(QStringLiteral("KEY3")), Null());
  EXPECT_EQ(a.Resolve(QStringLiteral("key3")), QVariant(3));
}

TEST(AssocArray, TypedReadOut) {
  TAssocArray a;
  // Number read-out skips the leading blank, takes the comma as decimal separator and stops at the
  // first character that does not fit, which gives 12.5.
  a.Add(QStringLiteral("text"), QStringLiteral(" 12,5abc"));
  a.Add(QStringLiteral("apples"), QStringLiteral("7 apples"));
  a.Add(QStringLiteral("bool"), true);
  a.Add(QStringLiteral("half"), 2.5);
  a.Add(QStringLiteral("big"), qlonglong(1) << 40);
  // TCurrency counts ten-thousandths, so 123456 reads as 12.3456.
  a.Add(QStringLiteral("cash"), QVariant::fromValue(TCurrency{123456}));
  a.Add(QStringLiteral("null"), Null());
  a.Add(QStringLiteral("huge"), QStringLiteral("99999999999"));
  EXPECT_DOUBLE_EQ(a.ResolveAsNumber(QStringLiteral("text")), 12.5);
  EXPECT_DOUBLE_EQ(a.ResolveAsNumber(QStringLiteral("bool")), 0);
  EXPECT_DOUBLE_EQ(a.ResolveAsNumber(QStringLiteral("cash")), 12.3456);
  EXPECT_DOUBLE_EQ(a.ResolveAsNumber(QStringLiteral("absent")), 0);
  EXPECT_EQ(a.ResolveAsInt(QStringLiteral("half")), 2);
  EXPECT_EQ(a.ResolveAsInt(QStringLiteral("apples")), 7);
  // A stored 64-bit number beyond the int range is cut to the largest int, whereas a text of
  // digits beyond it throws EIntOverflow.
  EXPECT_EQ(a.ResolveAsInt(QStringLiteral("big")), 2147483647);
  EXPECT_EQ(a.ResolveAsInt(QStringLiteral("cash")), 0);
  EXPECT_THROW(a.ResolveAsInt(QStringLiteral("huge")), EIntOverflow);
  EXPECT_TEXT(a.ResolveAsString(QStringLiteral("bool")), "True");
  EXPECT_TEXT(a.ResolveAsString(QStringLiteral("cash")), "12.3456");
  EXPECT_TRUE(a.ResolveAsString(QStringLiteral("null")).isEmpty());
  EXPECT_TRUE(a.ResolveAsString(QStringLiteral("absent")).isEmpty());
  // A position outside the entries gives an empty text, unlike an absent key, which gives the null
  // variant.
  EXPECT_EQ(a.GetValues(0), QVariant(QString()));
  EXPECT_EQ(a.Resolve(QStringLiteral("absent")), Null());
  EXPECT_TRUE(a.Keys(99).isEmpty());
}

TEST(AssocArray, AttributeTexts) {
  TAssocArray a;
  // The result counts the pairs taken over. Quotes are optional and blanks around the equals sign
  // are allowed.
  EXPECT_EQ(a.AddXMLAttributes(QStringLiteral("a=1 b=\"x y\"  c = 3")), 3);
  EXPECT_EQ(a.Resolve(QStringLiteral("a")), QVariant(QStringLiteral("1")));
  EXPECT_EQ(a.Resolve(QStringLiteral("b")), QVariant(QStringLiteral("x y")));
  EXPECT_EQ(a.Resolve(QStringLiteral("c")), QVariant(QStringLiteral("3")));
  EXPECT_EQ(a.AddXMLAttributes(QStringLiteral("no pairs here")), 0);
  // Entities in a value are decoded. The value with no closing quote still counts as a pair, but
  // is stored empty.
  EXPECT_EQ(a.AddXMLAttributes(QStringLiteral("d=\"a &amp; b\" e=\"open")), 2);
  EXPECT_EQ(a.Resolve(QStringLiteral("d")), QVariant(QStringLiteral("a & b")));
  EXPECT_EQ(a.Resolve(QStringLiteral("e")), QVariant(QString()));
}

TEST(AssocArray, XMLLayout) {
  TAssocArray a;
  a.Add(QStringLiteral("k<1>"), QStringLiteral("say \"hi\" & go"));
  a.Add(QStringLiteral("n"), Null());
  a.Add(QStringLiteral("noon"), QDateTime(QDate(2024, 3, 9), QTime(12, 5, 7), Qt::UTC));
  // The layout is compared byte for byte, CRLF line ends included. A null is written as "0", and
  // only its type 1 tells it from a number; dates use a fixed form without a zone.
  EXPECT_EQ(XMLOf(a, QStringLiteral("Id"), false),
            "\r\n<!-- TAssocArray / QKT Component Suite -->\r\n"
            "<assocarray sig=\"QKTCSuite\" vers=\"1.0\" id=\"Id\">\r\n"
            "<numentries>3</numentries>\r\n"
            "<assoc ix=\"1\" key=\"k&lt;1&gt;\" value=\"say &quot;hi&quot; &amp; go\" "
            "type=\"258\" />\r\n"
            "<assoc ix=\"2\" key=\"n\" value=\"0\" type=\"1\" />\r\n"
            "<assoc ix=\"3\" key=\"noon\" value=\"2024-03-09 12:05:07\" type=\"7\" />\r\n"
            "</assocarray>\r\n");
}

TEST(AssocArray, XMLRoundTripKeepsTypes) {
  TAssocArray a;
  a.Add(QStringLiteral("null"), Null());
  a.Add(QStringLiteral("int"), 5);
  a.Add(QStringLiteral("short"), QVariant::fromValue(short(-3)));
  a.Add(QStringLiteral("double"), 0.1 + 0.2);
  a.Add(QStringLiteral("tiny"), 1.5e-300);
  const QDateTime noon(QDate(2023, 7, 1), QTime(12, 0, 59), Qt::UTC);
  a.Add(QStringLiteral("date"), noon);
  a.Add(QStringLiteral("bool"), true);
  a.Add(QStringLiteral("text"), QStringLiteral("a\"b>c&d"));
  a.Add(QStringLiteral("int64"), qlonglong(-5000000000));
  a.Add(QStringLiteral("cash"), QVariant::fromValue(TCurrency{-15}));
  TAssocArray b;
  // The id is written as "ABC" and asked for as "abc": the search ignores case.
  ASSERT_TRUE(ReadXML(b, XMLOf(a, QStringLiteral("ABC")), QStringLiteral("abc")));
  EXPECT_TEXT(b.DataID(), "abc");
  ASSERT_EQ(b.NumEntries(), a.NumEntries());
  EXPECT_EQ(KeysOf(b), KeysOf(a));
  EXPECT_EQ(b.Resolve(QStringLiteral("null")).typeId(), QMetaType::Nullptr);
  EXPECT_EQ(b.Resolve(QStringLiteral("int")).typeId(), QMetaType::Int);
  // Only the value is compared here, not the type, as is done for int and double.
  EXPECT_EQ(b.Resolve(QStringLiteral("short")), QVariant(-3));
  EXPECT_EQ(b.Resolve(QStringLiteral("double")).typeId(), QMetaType::Double);
  // 0.1 + 0.2 is not exactly 0.3 in binary, and the tolerance leaves room for rounding in the
  // decimal text.
  EXPECT_NEAR(b.Resolve(QStringLiteral("double")).toDouble(), 0.3, 1e-15);
  EXPECT_DOUBLE_EQ(b.Resolve(QStringLiteral("tiny")).toDouble(), 1.5e-300);
  EXPECT_EQ(b.Resolve(QStringLiteral("date")).toDateTime(), noon);
  EXPECT_EQ(b.Resolve(QStringLiteral("bool")), QVariant(true));
  EXPECT_EQ(b.Resolve(QStringLiteral("text")), QVariant(QStringLiteral("a\"b>c&d")));
  EXPECT_EQ(b.Resolve(QStringLiteral("int64")), QVariant(qlonglong(-5000000000)));
  EXPECT_EQ(b.Resolve(QStringLiteral("cash")).value<TCurrency>(), TCurrency{-15});
}

TEST(AssocArray, ReadingSelectsAndKeepsOtherEntries) {
  TAssocArray src;
  src.Add(QStringLiteral("x"), 1);
  // Two elements in one stream, the second without the header, so that the reader has to pass over
  // the first to reach "second".
  const QByteArray two =
      XMLOf(src, QStringLiteral("first")) + XMLOf(src, QStringLiteral("second"), false);
  TAssocArray a;
  a.Add(QStringLiteral("old1"), 10);
  a.Add(QStringLiteral("old2"), 20);
  EXPECT_FALSE(ReadXML(a, two, QStringLiteral("third")));
  // A search without a match leaves the old entries alone; a successful read replaces them all, so
  // just "x" remains afterwards.
  EXPECT_EQ(a.NumEntries(), 2);
  ASSERT_TRUE(ReadXML(a, two, QStringLiteral("SECOND")));
  EXPECT_TEXT(a.DataID(), "second");
  EXPECT_EQ(a.NumEntries(), 1);
  EXPECT_EQ(a.Resolve(QStringLiteral("x")), QVariant(1));
  // An empty id accepts an element whatever its own id is, and DataID then stays empty.
  ASSERT_TRUE(ReadXML(a, two, QString()));
  EXPECT_TRUE(a.DataID().isEmpty());
}

TEST(AssocArray, OlderAndDamagedStreams) {
  TAssocArray a;
  // Unescaped & and < in attributes are accepted, and type 256 is read as text like 258. Neither
  // the index 9, beyond the announced 3 entries, nor the unknown type 8209 makes the read fail;
  // the latter yields an invalid variant.
  ASSERT_TRUE(ReadXML(a,
                      "<assocarray sig=\"QKTCSuite\" vers=\"1.0\" id=\"\">\n"
                      "<numentries>3</numentries>\n"
                      "<assoc ix=\"1\" key=\"a&b\" value=\"1 < 2\" type=\"256\" />\n"
                      "<assoc ix=\"2\" key=\"d\" value=\"2001-02-03 04:05:06\" type=\"7\" />\n"
                      "<assoc ix=\"9\" key=\"skip\" value=\"1\" type=\"3\" />\n"
                      "<assoc ix=\"3\" key=\"odd\" value=\"?\" type=\"8209\" />\n"
                      "</assocarray>\n",
                      QString()));
  EXPECT_EQ(a.Resolve(QStringLiteral("a&b")), QVariant(QStringLiteral("1 < 2")));
  EXPECT_EQ(a.Resolve(QStringLiteral("d")).toDateTime(),
            QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC));
  EXPECT_FALSE(a.Resolve(QStringLiteral("odd")).isValid());

  struct TCase {
    const char *name, *item;
  };
  for (const TCase c :
       {TCase{"BadInteger", "<assoc ix=\"1\" key=\"k\" value=\"x\" type=\"3\" />"},
        TCase{"BadReal", "<assoc ix=\"1\" key=\"k\" value=\"1.5.\" type=\"5\" />"},
        TCase{"BadBool", "<assoc ix=\"1\" key=\"k\" value=\"maybe\" type=\"11\" />"},
        TCase{"BadDate",
              "<assoc ix=\"1\" key=\"k\" value=\"2001-02-30 00:00:00\" "
              "type=\"7\" />"},
        TCase{"NoClosingTag", "<assoc ix=\"1\" key=\"k\" value=\"5\" type=\"3\" />"}}) {
    TAssocArray b;
    QByteArray xml = "<assocarray sig=\"QKTCSuite\">\n<numentries>1</numentries>\n";
    xml += c.item;
    // The comparison goes through std::string because comparing two char pointers would compare
    // addresses.
    if (std::string(c.name) != "NoClosingTag") xml += "\n</assocarray>\n";
    EXPECT_FALSE(ReadXML(b, xml, QString())) << c.name;
    // The key is in place even though the read failed, so false does not mean that the array is
    // unchanged.
    EXPECT_TEXT(b.Keys(1), "k");
  }
  TAssocArray huge;
  // An announced count of two thousand million without any entries must be refused before it sizes
  // the array.
  EXPECT_FALSE(ReadXML(huge,
                       "<assocarray sig=\"QKTCSuite\">\n<numentries>2000000000</numentries>\n"
                       "</assocarray>\n",
                       QString()));
  EXPECT_EQ(huge.NumEntries(), 0);
}

TEST(AssocArray, AssignCopiesEntriesAndSettings) {
  TAssocArray a, b;
  a.SetIgnoreCase(false);
  a.SetDataID(QStringLiteral("id"));
  a.Add(QStringLiteral("K"), 1);
  a.AssignTo(&b);
  EXPECT_FALSE(b.IgnoreCase());
  EXPECT_TEXT(b.DataID(), "id");
  EXPECT_EQ(b.Resolve(QStringLiteral("K")), QVariant(1));
  // A later change to the copy must not reach the source.
  b.Add(QStringLiteral("L"), 2);
  EXPECT_EQ(a.NumEntries(), 1);
  QBuffer other;
  // Assign takes any QObject but can only copy from matching types; a QBuffer is refused with an
  // exception.
  EXPECT_THROW(b.Assign(&other), std::invalid_argument);
}

// Pairs each variant type with its numeric code and its text. An invalid variant (0) and a null
// (1) share the empty text, so only the code tells them apart. The value 2^63 is one above the
// signed 64-bit maximum and proves that the unsigned path is used.
TEST(VariantText, CodesAndTexts) {
  struct TCase {
    QVariant value;
    int code;
    const char *text;
  };
  for (const TCase &c :
       {TCase{QVariant(), 0, ""}, TCase{Null(), 1, ""},
        TCase{QVariant::fromValue(short(7)), 2, "7"}, TCase{QVariant(-12), 3, "-12"},
        TCase{QVariant(0.5f), 4, "0.5"}, TCase{QVariant(1e20), 5, "1E20"},
        TCase{QVariant::fromValue(TCurrency{50000}), 6, "5"}, TCase{QVariant(false), 11, "False"},
        TCase{QVariant::fromValue<signed char>(-2), 16, "-2"},
        TCase{QVariant::fromValue<unsigned char>(200), 17, "200"},
        TCase{QVariant::fromValue<uint32_t>(4000000000u), 19, "4000000000"},
        TCase{QVariant(qulonglong(1) << 63), 21, "9223372036854775808"},
        TCase{QVariant(QStringLiteral("t")), 258, "t"}}) {
    EXPECT_EQ(VariantTypeCode(c.value), c.code) << c.text;
    EXPECT_TEXT(VariantToPlatformText(c.value), QString::fromLatin1(c.text));
  }
  // A type without a code gives -1.
  EXPECT_EQ(VariantTypeCode(QVariant(QStringList())), -1);
}

TEST(AssocArray, XMLFailuresNameTheLine) {
  const QByteArray head = "<assocarray sig=\"QKTCSuite\" vers=\"1.0\" id=\"a\">\r\n";
  TAssocArray a;
  EXPECT_FALSE(ReadXML(a,
                       head + "<numentries>2</numentries>\r\n"
                              "<assoc ix=\"1\" key=\"k\" value=\"5\" type=\"3\" />\r\n"
                              "<assoc ix=\"2\" key=\"n\" value=\"five\" type=\"3\" />\r\n",
                       QString()));
  EXPECT_EQ(a.LastReadFailure().Line, 4);
  EXPECT_EQ(a.LastReadFailure().Reason, "the value \"five\" does not fit its type 3");
  EXPECT_FALSE(ReadXML(a, head + "<numentries>99999</numentries>\r\n", QString()));
  EXPECT_EQ(a.LastReadFailure().Line, 2);
  EXPECT_FALSE(ReadXML(a, head + "<numentries>1</numentries>\r\n", QString()));
  EXPECT_EQ(a.LastReadFailure().Reason, "the data end before </assocarray>");
  EXPECT_FALSE(ReadXML(a, head, QStringLiteral("b")));
  EXPECT_EQ(a.LastReadFailure().Reason, "no <assocarray> element with the id \"b\"");
  // XMLOf has finished writing before the read starts, so the array can safely be read back from
  // its own output. A successful read clears the failure left by the call before.
  EXPECT_TRUE(ReadXML(a, XMLOf(a, QStringLiteral("x")), QString()));
  EXPECT_FALSE(a.LastReadFailure().IsSet());
}
