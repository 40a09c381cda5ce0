#include "controls/languagefile.h"
#include "controls/msgdlgtables.h"
#include "controls/translator.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

namespace {

const QString ShippedFolder = (VareloSourceDir() + QStringLiteral("/resources/lang"));

QByteArray ReadBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

bool LoadShipped(ROdezovedi2000 &tr, TLanguage language) {
  QFile file(QDir(ShippedFolder).filePath(LanguageFileName(language)));
  return file.open(QIODevice::ReadOnly) && tr.LoadFromStream(file);
}

struct ShippedRow {
  const char *name;
  TLanguage language;
  QString displayName;
  QString march;
  QString saturday;
};
void PrintTo(const ShippedRow &row, std::ostream *os) {
  *os << row.name;
}

class ShippedLanguageFile : public testing::TestWithParam<ShippedRow> {};

TEST_P(ShippedLanguageFile, DeclaresItsLanguageAndHoldsTheDateNames) {
  const ShippedRow &row = GetParam();
  const QString path = QDir(ShippedFolder).filePath(LanguageFileName(row.language));
  EXPECT_EQ(LanguageOfFile(path), row.language);
  ROdezovedi2000 tr("Varelo");
  ASSERT_TRUE(LoadShipped(tr, row.language)) << path.toStdString();
  EXPECT_EQ(tr.Translate("Varelo Language"), row.displayName);
  EXPECT_EQ(tr.Translate("MON_L_03"), row.march);  // 8-bit text, not UTF-8
  EXPECT_EQ(tr.Translate("DAY_L_07"), row.saturday);
  for (int i = 1; i <= 12; ++i) {
    const QString nn = QString::number(i).rightJustified(2, u'0');
    EXPECT_TRUE(tr.Contains("MON_L_" + nn) && tr.Contains("MON_S_" + nn)) << i;
    if (i <= 7) {
      EXPECT_TRUE(tr.Contains("DAY_L_" + nn) && tr.Contains("DAY_S_" + nn)) << i;
    }
  }
}

TEST_P(ShippedLanguageFile, HasTheKeysOfTheEnglishFileOnceEach) {
  ROdezovedi2000 english("Varelo"), tr("Varelo");
  ASSERT_TRUE(LoadShipped(english, lgEnglish));
  ASSERT_TRUE(LoadShipped(tr, GetParam().language));
  QStringList keys = tr.Keys();
  keys.sort();
  QStringList expected = english.Keys();
  expected.sort();
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

// The language chooser reads the marker line by line.
TEST_P(ShippedLanguageFile, LinesEndWithCRLFAndTheMarkerHasALineOfItsOwn) {
  const QByteArray bytes =
      ReadBytes(QDir(ShippedFolder).filePath(LanguageFileName(GetParam().language)));
  ASSERT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
  EXPECT_TRUE(
      bytes.contains("\r\n[Varelo Language]=" + GetParam().displayName.toLatin1() + "|$$\r\n"));
}

// Beside the title line and empty lines, a line that is no record (a merge left behind, a stray
// note) would be skipped without a word.
TEST_P(ShippedLanguageFile, EveryLineIsOneRecord) {
  const QByteArray bytes =
      ReadBytes(QDir(ShippedFolder).filePath(LanguageFileName(GetParam().language)));
  int number = 0;
  for (const QByteArray &line : bytes.split('\n')) {
    ++number;
    if (number == 1 || line == "\r" || (line.isEmpty() && number > bytes.count('\n'))) continue;
    EXPECT_TRUE(line.startsWith('[') && line.contains("]=") && line.endsWith("|$$\r"))
        << "line " << number << ": " << line.toStdString();
  }
}

// A phrase of three words or more reads differently in every language; one left in English was
// never translated. Names and terms that stay the same are listed.
TEST_P(ShippedLanguageFile, PhrasesAreTranslated) {
  if (GetParam().language == lgEnglish) return;
  const QSet<QString> same = {QStringLiteral("German|partial least squares"),
                              QStringLiteral("French|msg_pcr_regcoeff_header_origvar")};
  ROdezovedi2000 english("Varelo"), tr("Varelo");
  ASSERT_TRUE(LoadShipped(english, lgEnglish));
  ASSERT_TRUE(LoadShipped(tr, GetParam().language));
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
  QStringList untranslated;
  for (const QString &key : english.Keys()) {
    const QString text = english.Translate(key);
    int words = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next()) ++words;
    if (words < 3 || tr.Translate(key) != text) continue;
    if (!same.contains(QLatin1String(GetParam().name) + u'|' + key)) untranslated << key;
  }
  EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
}

// The labels of a range's ends take turns in one place (rows or columns): they begin alike, with
// a capital, in every language.
TEST_P(ShippedLanguageFile, LabelsOfARangesEndsBeginWithACapital) {
  ROdezovedi2000 tr("Varelo");
  ASSERT_TRUE(LoadShipped(tr, GetParam().language));
  for (const char *key : {"first row", "last row", "first column", "last column", "First Row",
                          "Last Row", "First Col.", "Last Col."}) {
    const QString text = tr.Translate(QLatin1String(key));
    ASSERT_FALSE(text.isEmpty()) << key;
    EXPECT_TRUE(text.front().isUpper()) << key << ": " << text.toStdString();
    EXPECT_TRUE(text.mid(1).split(u' ').last().front().isLower() || GetParam().language == lgGerman)
        << key << ": " << text.toStdString();
  }
}

// The question before a VrloPascal package is installed may not say that it holds no Python:
// a script of it may hand Python code to ExecutePyScript, and the question says so.
TEST_P(ShippedLanguageFile, TheQuestionBeforeAVrloPascalPackageTellsOfItsPythonCalls) {
  ROdezovedi2000 tr("Varelo");
  ASSERT_TRUE(LoadShipped(tr, GetParam().language));
  EXPECT_TRUE(tr.Translate("MSG_SCRIPTPACKAGE_CONFIRM_CONFINED").contains("ExecutePyScript"));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ShippedLanguageFile,
    testing::Values(ShippedRow{"English", lgEnglish, "English", "March", "Saturday"},
                    ShippedRow{"German", lgGerman, "Deutsch", "M\u00e4rz", "Samstag"},
                    ShippedRow{"French", lgFrench, "Fran\u00e7ais", "mars", "samedi"},
                    ShippedRow{"Spanish", lgSpanish, "Espa\u00f1ol", "marzo", "s\u00e1bado"}),
    RowName<ShippedRow>);

struct DeclarationRow {
  const char *name;
  QByteArray file;
  TLanguage expected;
};
void PrintTo(const DeclarationRow &row, std::ostream *os) {
  *os << row.name;
}

class LanguageDeclaration : public testing::TestWithParam<DeclarationRow> {};

TEST_P(LanguageDeclaration, IsReadFromTheLanguageLines) {
  QTemporaryDir dir;
  const QString path = QDir(dir.path()).filePath("varelo.itl");
  WriteBytes(path, GetParam().file);
  EXPECT_EQ(LanguageOfFile(path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, LanguageDeclaration,
    testing::Values(
        DeclarationRow{"NoLineIsEnglish", "[a]=b|$$\r\n", lgEnglish},
        DeclarationRow{"CapitalsSelectFrench", "[$DLGLANGUAGE$]=LGFrench|$$\r\n", lgFrench},
        DeclarationRow{"LaterLineOverrides",
                       "[$dlglanguage$]=lgGerman|$$\n[$dlglanguage$]=lgSpanish|$$\n", lgSpanish},
        DeclarationRow{"UnknownWordIsEnglish", "[$dlglanguage$]=lgKlingon|$$\r\n", lgEnglish},
        DeclarationRow{"WordAnywhereInTheLineCounts", "[$dlglanguage$]=x|$$ lggerman\r\n",
                       lgGerman},
        DeclarationRow{"WordOnAnotherLineDoesNot", "[$dlglanguage$]=x|$$\r\nlggerman\r\n",
                       lgEnglish}),
    RowName<DeclarationRow>);

// An installation whose active file declares French (in capitals) and a user folder beside it.
class ProgramLanguage : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    QDir().mkpath(Home());
    WriteBytes(Home("varelo.itl"), "[$DLGLANGUAGE$]=LGFrench|$$\r\n[x]=installed|$$\r\n");
    WriteBytes(Home("varelo-fra.itl"), "[$dlglanguage$]=lgFrench|$$\r\n[x]=nouveau|$$\r\n");
    WriteBytes(Home("varelo-ger.itl"), "[$dlglanguage$]=lgGerman|$$\r\n[x]=neu|$$\r\n");
    WriteBytes(Home("varelo-eng.itl"), "[$dlglanguage$]=lgEnglish|$$\r\n[x]=new|$$\r\n");
  }
  void TearDown() override { MsgDlgLanguage = 1; }
  QString Home(const QString &name = {}) const { return root.path() + "/home/" + name; }
  QString User(const QString &name = {}) const { return root.path() + "/user/" + name; }
  // Every file below the home with its bytes.
  QMap<QString, QByteArray> HomeFiles() const {
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(Home()).entryList(QDir::Files))
      files[name] = ReadBytes(Home(name));
    return files;
  }

  QTemporaryDir root;
  ROdezovedi2000 tr{"Varelo"};
};

// The installation's file names the language of a user who has none yet; the user's own copy
// of it is made in the user's folder, which is created, and the home stays as it was.
TEST_F(ProgramLanguage, AUserWithoutAnActiveFileGetsTheInstalledLanguageInTheUserFolder) {
  const auto home = HomeFiles();
  ASSERT_TRUE(LoadProgramLanguage(tr, Home(), User()));
  EXPECT_EQ(MsgDlgLanguage, 3);
  EXPECT_EQ(tr.Translate("x"), "nouveau");
  EXPECT_EQ(ReadBytes(User("varelo.itl")), ReadBytes(Home("varelo-fra.itl")));
  EXPECT_EQ(HomeFiles(), home);
}

TEST_F(ProgramLanguage, TheUsersActiveFileChoosesTheLanguageAndIsRefreshed) {
  QDir().mkpath(User());
  WriteBytes(User("varelo.itl"), "[$dlglanguage$]=lgGerman|$$\r\n[x]=alt|$$\r\n");
  const auto home = HomeFiles();
  ASSERT_TRUE(LoadProgramLanguage(tr, Home(), User()));
  EXPECT_EQ(MsgDlgLanguage, 2);
  EXPECT_EQ(tr.Translate("x"), "neu");
  EXPECT_EQ(ReadBytes(User("varelo.itl")), ReadBytes(Home("varelo-ger.itl")));
  EXPECT_EQ(HomeFiles(), home);
}

// A user folder that cannot be made (a file stands in its way) and no user folder at all load
// the installation's file as it is.
TEST_F(ProgramLanguage, WithoutAUsableUserFolderTheInstalledFileIsLoadedAsItIs) {
  WriteBytes(root.path() + "/blocked", "a file");
  for (const QString &user : {root.path() + "/blocked/user/", QString()}) {
    ASSERT_TRUE(LoadProgramLanguage(tr, Home(), user)) << user.toStdString();
    EXPECT_EQ(MsgDlgLanguage, 3);
    EXPECT_EQ(tr.Translate("x"), "installed");
  }
}

TEST_F(ProgramLanguage, MissingFileOfTheLanguageKeepsTheUsersActiveOne) {
  QDir().mkpath(User());
  WriteBytes(User("varelo.itl"), "[$dlglanguage$]=lgSpanish|$$\r\n[x]=viejo|$$\r\n");
  ASSERT_TRUE(LoadProgramLanguage(tr, Home(), User()));
  EXPECT_EQ(MsgDlgLanguage, 4);
  EXPECT_EQ(tr.Translate("x"), "viejo");
}

TEST_F(ProgramLanguage, MissingActiveFileStopsTheStart) {
  QFile::remove(Home("varelo.itl"));
  EXPECT_FALSE(LoadProgramLanguage(tr, Home(), User()));
  EXPECT_EQ(MsgDlgLanguage, 1);
  EXPECT_FALSE(QFile::exists(User("varelo.itl")));
  EXPECT_EQ(MissingLanguageFileMessage(),
            "Cannot start Varelo because the file \"varelo.itl\" is missing. Please copy this "
            "file to the Varelo home directory, or re-install Varelo");
}

TEST_F(ProgramLanguage, ShippedFilesStartEachLanguage) {
  const TLanguage languages[] = {lgEnglish, lgGerman, lgFrench, lgSpanish};
  for (TLanguage other : languages) {
    QFile::remove(Home(LanguageFileName(other)));
    QFile::copy(QDir(ShippedFolder).filePath(LanguageFileName(other)),
                Home(LanguageFileName(other)));
  }
  for (TLanguage language : languages) {
    QFile::remove(User("varelo.itl"));
    QFile::remove(Home("varelo.itl"));
    QFile::copy(Home(LanguageFileName(language)), Home("varelo.itl"));
    ASSERT_TRUE(LoadProgramLanguage(tr, Home(), User()));
    EXPECT_EQ(MsgDlgLanguage, language);
    EXPECT_TRUE(tr.Contains("MON_S_12"));
  }
}

}  // namespace
