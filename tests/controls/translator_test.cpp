/*
 * Feeds small translation files, given as bytes, to the translator and checks what it looks up,
 * fills in, reports and writes back. Loading turns the bytes into a table of normalised keys;
 * Translate then searches it, replaces numbered placeholders and, for a found key, lets the
 * OnTranslate callback change the result. A text without a record comes back as its own
 * translation, less the prefix if it has one. With auto-create on, such texts are also collected,
 * and are written out ahead of the table by SaveAutoCreateFile or when the translator is
 * destroyed.
 */
#include "controls/translator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/common/rowname.h"

namespace {

// Loads 8-bit bytes (given in Latin-1 escapes) into a fresh translator named "Varelo".
struct Loaded {
  // The buffer ends with the constructor, so later lookups work from the loaded table alone. The
  // load result is kept in ok for the test to assert, since a constructor cannot return it.
  explicit Loaded(const QByteArray &bytes) : tr(QStringLiteral("Varelo")) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ok = tr.LoadFromStream(buffer);
  }
  ROdezovedi2000 tr;
  bool ok = false;
};

struct LookupRow {
  const char *name;
  QByteArray file;
  QString text;
  QString expected;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in messages
// instead of its raw bytes.
void PrintTo(const LookupRow &row, std::ostream *os) {
  *os << row.name;
}

class TranslatorLookup : public testing::TestWithParam<LookupRow> {};

TEST_P(TranslatorLookup, FindsTheRecord) {
  Loaded l(GetParam().file);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.tr.Translate(GetParam().text), GetParam().expected);
}

// Keys and looked-up texts are normalised alike: ASCII capitals are lowered, line breaks count as
// blanks, runs of blanks shrink to one and leading blanks go. One trailing blank survives, so "[
// two   words ]" is stored as "two words " and is not found by "two words". A prefixed text is
// first sought whole, then without its prefix, which is why the record BF_k wins over k.
INSTANTIATE_TEST_SUITE_P(
    Records, TranslatorLookup,
    testing::Values(
        LookupRow{"LowerKeyMatchesCapitalised", "[cancel]=Abbruch|$$", "Cancel", "Abbruch"},
        LookupRow{"CapitalisedKey", "[Cancel]=Abbruch|$$", "Cancel", "Abbruch"},
        LookupRow{"UpperKeyMatchesLower", "[CANCEL]=Abbruch|$$", "cancel", "Abbruch"},
        LookupRow{"MissingTextIsItsOwnTranslation", "[cancel]=Abbruch|$$", "Keep Case",
                  "Keep Case"},
        LookupRow{"BlanksCollapsedLeadingDropped", "[  two   words ]=X|$$", "two words ", "X"},
        LookupRow{"TrailingBlankOfKeyKept", "[  two   words ]=X|$$", "two words", "two words"},
        LookupRow{"LinesOfKeyJoined", "[two\r\nwords]=X|$$", "two words", "X"},
        LookupRow{"TranslationLinesBecomeTwoBlanks", "[k]=line one\r\nline two|$$", "k",
                  "line one  line two"},
        LookupRow{"BackslashNIsALineBreak", "[k]=one\\ntwo|$$", "k", "one\r\ntwo"},
        LookupRow{"BackslashCapitalNStays", "[k]=one\\Ntwo|$$", "k", "one\\Ntwo"},
        LookupRow{"AppNameInAnyCase", "[k]=About <%appname%> and <%APPNAME%>|$$", "k",
                  "About Varelo and Varelo"},
        LookupRow{"FirstDuplicateWins", "[k]=first|$$\r\n[K]=second|$$", "k", "first"},
        LookupRow{"RemarkBeforeRecordIgnored", "a remark\r\n[k]=v|$$", "k", "v"},
        LookupRow{"TextAfterLastTerminatorIgnored", "[k]=v|$$\r\n[z]=w", "z", "z"},
        LookupRow{"NonAsciiCapitalsNotLowered", "[\xc4rger]=x|$$", "\u00e4rger", "\u00e4rger"},
        LookupRow{"EightBitIsWindows1252", "[euro]=\x80 \xe4|$$", "euro", "\u20ac \u00e4"},
        LookupRow{"KeyWithoutBracketStartsTheRecord", "abc]=x|$$", "abc", "x"},
        LookupRow{"RecordWithoutEqualsHasEmptyKey", "[abc|$$", "", "abc"},
        LookupRow{"PrefixedTextMeansTheKeyBehind", "[Abort]=Abbrechen|$$", "BF_Abort", "Abbrechen"},
        LookupRow{"PrefixedMissingKeyShowsWithoutThePrefix", "[k]=v|$$", "BF_gone", "gone"},
        LookupRow{"RecordOfThePrefixedTextItselfWins", "[BF_k]=own|$$\r\n[k]=v|$$", "BF_k", "own"}),
    RowName<LookupRow>);

TEST(Translator, KeysAreStoredNormalisedInFileOrder) {
  Loaded l("[  Two   Words ]=X|$$\r\n[k]=a|$$\r\n[K]=b|$$");
  // Duplicates stay in the list of keys, although a lookup takes the first of them.
  EXPECT_EQ(l.tr.Keys(), QStringList({"two words ", "k", "k"}));
  EXPECT_TRUE(l.tr.Contains("TWO WORDS "));
  EXPECT_FALSE(l.tr.Contains("two words"));
}

TEST(Translator, EmptyOrUnreadableStreamGivesAnEmptyTable) {
  EXPECT_TRUE(Loaded("").tr.Keys().isEmpty());
  EXPECT_TRUE(Loaded("no terminator [k]=v").tr.Keys().isEmpty());

  Loaded first("[k]=v|$$");
  // This buffer is never opened, so it cannot be read. The failed load still drops the record k of
  // the load before it.
  QBuffer closed;
  EXPECT_FALSE(first.tr.LoadFromStream(closed));
  EXPECT_TRUE(first.tr.Keys().isEmpty());
}

TEST(Translator, SecondLoadReplacesTheTable) {
  Loaded l("[a]=1|$$");
  QBuffer buffer;
  buffer.setData("[b]=2|$$");
  buffer.open(QIODevice::ReadOnly);
  buffer.seek(3);  // loading reads from the start whatever the position
  ASSERT_TRUE(l.tr.LoadFromStream(buffer));
  EXPECT_EQ(l.tr.Translate("a"), "a");
  EXPECT_EQ(l.tr.Translate("b"), "2");
}

struct PlaceholderRow {
  const char *name;
  QString text;
  QStringList params;
  QString expected;
};
void PrintTo(const PlaceholderRow &row, std::ostream *os) {
  *os << row.name;
}

class TranslatorPlaceholders : public testing::TestWithParam<PlaceholderRow> {};

TEST_P(TranslatorPlaceholders, AreFilled) {
  Loaded l("[MSG_rows]=File <%1%> has <%2%> rows|$$");
  EXPECT_EQ(l.tr.Translate(GetParam().text, GetParam().params), GetParam().expected);
}

// Placeholders are filled in rising order, each in one pass over the text as it then stands. With
// "<%2%>" and "z", "<%1%>|<%2%>" first becomes "<%2%>|<%2%>" and then "z|z"; a parameter that
// holds its own placeholder is not filled again.
INSTANTIATE_TEST_SUITE_P(
    Texts, TranslatorPlaceholders,
    testing::Values(
        PlaceholderRow{"FoundKey", "MSG_rows", {"a.csv", "12"}, "File a.csv has 12 rows"},
        PlaceholderRow{"MissingKeyFillsTheTextItself", "Copy <%1%> now", {"x"}, "Copy x now"},
        PlaceholderRow{"EveryOccurrence", "<%1%>-<%1%>", {"ab"}, "ab-ab"},
        PlaceholderRow{
            "NumbersAboveTheCountStay", "MSG_rows", {"a.csv"}, "File a.csv has <%2%> rows"},
        PlaceholderRow{"ParameterHoldingALaterPlaceholder", "<%1%>|<%2%>", {"<%2%>", "z"}, "z|z"},
        PlaceholderRow{"ParameterHoldingItsOwnPlaceholder", "<%1%>", {"<%1%>!"}, "<%1%>!"},
        PlaceholderRow{"NoParameters", "MSG_rows", {}, "File <%1%> has <%2%> rows"}),
    RowName<PlaceholderRow>);

TEST(Translator, OnTranslateSeesTheFilledResultOfFoundKeysOnly) {
  Loaded l("[greet]=Hello <%1%>|$$");
  QStringList seen;
  // The callback gets the text as the caller wrote it, "Greet" and not the stored "greet", and the
  // result with its parameters filled in. What it appends reaches the caller; the missing text
  // never calls it.
  l.tr.OnTranslate = [&](ROdezovedi2000 *sender, const QString &from, QString &to) {
    EXPECT_EQ(sender, &l.tr);
    seen << from + " -> " + to;
    to += "!";
  };
  EXPECT_EQ(l.tr.Translate("Greet", {"you"}), "Hello you!");
  EXPECT_EQ(l.tr.Translate("missing"), "missing");
  EXPECT_EQ(seen, QStringList({"Greet -> Hello you"}));
}

TEST(Translator, DefaultsOfCreate) {
  ROdezovedi2000 tr("Varelo");
  EXPECT_EQ(tr.AppName(), "Varelo");
  EXPECT_EQ(tr.TranslationPrefix(), "BF_");
  EXPECT_FALSE(tr.AutoCreateItlFile());
  EXPECT_EQ(Translator->AppName(), "Varelo");
}

TEST(Translator, PrefixTestIsCaseSensitive) {
  EXPECT_TRUE(BFStartsWith("BF_OK", "BF_"));
  EXPECT_FALSE(BFStartsWith("bf_OK", "BF_"));
  EXPECT_FALSE(BFStartsWith("BF", "BF_"));
  EXPECT_TRUE(BFStartsWith("", ""));
}

TEST(TranslatorAutoCreate, RecordsMissingTextsOnceThenTheTable) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("auto.itl");
  Loaded l("[Yes]=Ja|$$\r\n[k]=one\\ntwo|$$");
  l.tr.SetAutoCreateItlFile(true);
  l.tr.Translate("Open File");
  // This has the same normalised key as the line before, so only the first spelling, "Open File",
  // is recorded. "yes" has a record and appears just once, with the table.
  l.tr.Translate("open file");
  l.tr.Translate("yes");
  l.tr.Translate("Gr\u00fc\u00dfe");
  ASSERT_TRUE(l.tr.SaveAutoCreateFile(file));
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  // Missing texts come first, in the order of the calls and in their own spelling, each as its own
  // translation. The table follows with normalised keys, and the \n of the source file is now a
  // real line break.
  EXPECT_EQ(in.readAll(),
            "[Open File]=Open File|$$\r\n[Gr\xfc\xdf"
            "e]=Gr\xfc\xdf"
            "e|$$\r\n"
            "[yes]=Ja|$$\r\n[k]=one\r\ntwo|$$\r\n");
  // Switched off so that the destructor does not write another file into the current directory.
  l.tr.SetAutoCreateItlFile(false);
}

TEST(TranslatorAutoCreate, OffRecordsNothingAndAFailedSaveSaysSo) {
  QTemporaryDir dir;
  const QString file = QDir(dir.path()).filePath("auto.itl");
  ROdezovedi2000 tr("Varelo");
  tr.Translate("missing");
  // Saving succeeds with nothing recorded and leaves an empty file; missing folders, as in the
  // last line of this test, are not created.
  ASSERT_TRUE(tr.SaveAutoCreateFile(file));
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_TRUE(in.readAll().isEmpty());
  EXPECT_FALSE(tr.SaveAutoCreateFile(QDir(dir.path()).filePath("no/such/folder/a.itl")));
}

TEST(TranslatorAutoCreate, FileIsNamedAfterTheExecutable) {
  EXPECT_EQ(ROdezovedi2000::AutoCreateFileName(), "test_controls.itl");
}

TEST(TranslatorAutoCreate, DestroyWritesTheFileIntoTheCurrentDirectory) {
  QTemporaryDir dir;
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  {
    // The inner block ends the translator's life, and so triggers the write, while the temporary
    // folder is still the current directory.
    ROdezovedi2000 tr("Varelo");
    tr.SetAutoCreateItlFile(true);
    tr.Translate("Missing");
  }
  // Restored before the temporary folder is deleted, so that later tests do not run in a directory
  // that is gone.
  QDir::setCurrent(previous);
  QFile in(QDir(dir.path()).filePath(ROdezovedi2000::AutoCreateFileName()));
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), "[Missing]=Missing|$$\r\n");
}

}  // namespace
