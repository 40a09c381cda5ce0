// The settings bootstrap against a temporary registry, home and user folders.
#include "shell/bootstrap.h"

#include "controls/translator.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/datachecksums.h"
#include "shell/progdirs.h"
#include "shell/scratchdir.h"
#include "shellfixture.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

// Runs BootstrapSettings on the registry, home and user folders of ShellWorld and checks what a
// start leaves behind: registry values, globals, folders, log entries and messages. Many tests
// start twice or more, because the first run stores defaults and the next one reads them back;
// values set in between play the part of a user's settings or of an older installation. Messages
// and folder questions are recorded in Messages and ChooserCaptions, which keep growing over the
// starts of one test.
class Bootstrap : public ShellWorld {
 protected:
  // Cuts the time stamp from each log line: a date of 10 characters, a space, a time of 8, a colon
  // and a space make 21. Lines no longer than that are dropped, among them the empty rest after
  // the last line end.
  QStringList LogTexts() const {
    QStringList texts;
    for (const QString &line :
         QString::fromLatin1(ReadFileBytes(WorkDir + ActionLogFileName)).split("\r\n"))
      if (line.size() > 21) texts << line.mid(21);
    return texts;
  }
};

TEST_F(Bootstrap, FirstRunWritesTheDefaultsAndCreatesTheFolders) {
  ASSERT_TRUE(BootstrapSettings(Env()));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(MainValue("Version"), "5.200");
  EXPECT_EQ(MainValue("HomeDir"), Home());
  EXPECT_EQ(MainValue("UseCount"), "1");
  EXPECT_EQ(MainValue("EditorFont"), "Tahoma|9");
  EXPECT_EQ(MainValue("PrinterFont"), "Courier New|9");
  EXPECT_EQ(MainValue("DataFile"), Path("user/data/minwater.idt"));
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey + "\\scripteditor", "SelectionBg"),
            "00F0CAA6");
  EXPECT_EQ(UseCount, 1);
  // Without a DefaultScript set by the user the first run starts the script from the home folder;
  // a later run takes the registered one.
  EXPECT_EQ(StartFile, Home() + "initial_startup.isc");
  EXPECT_EQ(HomeDir, Home());
  EXPECT_EQ(WorkDir, Path("user/data/"));
  EXPECT_EQ(ScratchDir, Path("cache/scratch/"));
  EXPECT_EQ(ScriptDir, Path("user/scripts/"));
  for (const QString &dir : {WorkDir, ScratchDir, ScriptDir}) EXPECT_TRUE(QDir(dir).exists());
  EXPECT_TRUE(QFile::exists(ScratchDir + ScratchMarkerName));
  EXPECT_EQ(PrinterFont.Name, "Courier New");
  EXPECT_EQ(PrinterFont.Size, 9);
  EXPECT_EQ(ClassColors[16], 0x0000FFu);
  EXPECT_EQ(LongMonthNamesTr[2], "March");
  EXPECT_EQ(ShortDayNamesTr[0], "Sun");
  ASSERT_NE(CustGUIProps, nullptr);
  ASSERT_NE(MatrixStack, nullptr);
  EXPECT_EQ(MatrixStack->NumEntries(), 0);
  ASSERT_NE(PCAVarCols, nullptr);
  EXPECT_EQ(PCAVarCols->NrOfElem(), 1);
}

// A program folder the user cannot write is the normal case of an installation: the start says
// nothing of it, an update warns.
TEST_F(Bootstrap, AReadOnlyHomeIsToldOnlyToAnUpdate) {
  const QFile::Permissions writable = QFile::permissions(Home());
  QFile::setPermissions(Home(),
                        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
  const bool started = BootstrapSettings(Env());
  // Restored before the first assertion, so that a failed start cannot leave the folder without
  // write permission.
  QFile::setPermissions(Home(), writable);
  ASSERT_TRUE(started);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  if (geteuid() != 0) EXPECT_TRUE(HomeDirReadOnly);  // root may write anywhere
  const struct {
    bool ReadOnly;
    QString Warning;
  } cases[] = {{false, QString()},
               {true, "Home directory \"" + HomeDir +
                          "\" is read-only. This may cause problems when updating Varelo."}};
  // Sets the flag by hand, so both texts are checked whatever account runs the test, root
  // included.
  for (const auto &c : cases) {
    HomeDirReadOnly = c.ReadOnly;
    EXPECT_EQ(ReadOnlyHomeWarning(), c.Warning) << c.ReadOnly;
  }
}

TEST_F(Bootstrap, EmptiesTheRecordedDataChecksums) {
  // Leftovers of an earlier state, which the start must clear rather than add to.
  DataChecksumValues = DataChecksumNames = DataChecksumStates = "0123";
  ASSERT_TRUE(BootstrapSettings(Env()));
  EXPECT_TRUE(DataChecksumValues.isEmpty());
  EXPECT_TRUE(DataChecksumNames.isEmpty());
  EXPECT_TRUE(DataChecksumStates.isEmpty());
}

TEST_F(Bootstrap, LogsTheStagesInStartOrder) {
  TBootstrapEnv env = Env();
  env.Python = {Path("py/python3.11"), "3.11", true};
  // An empty file is enough here: the folder, the version and the 64-bit flag in the log come from
  // the fields of env.Python.
  WriteFileBytes(env.Python.Executable, "");
  ASSERT_TRUE(BootstrapSettings(env));
  const QStringList texts = LogTexts();
  // The texts are compared by index, so a new log entry in the start sequence shifts the ones
  // after it.
  ASSERT_EQ(texts.size(), 9);
  EXPECT_EQ(texts[0], "[*] [######00] *** Initializing ***");
  EXPECT_EQ(texts[1], "[*] [######00] HomeDir: " + Home());
  EXPECT_EQ(texts[3], "[*] [######00] Executable: " + Home() + "varelo");
  EXPECT_EQ(texts[4], "[*] [######00] ScratchDir: " + ScratchDir);
  EXPECT_EQ(texts[5], "[*] [######00] ScriptDir: " + ScriptDir);
  EXPECT_EQ(texts[6], "[*] [######01] PythonDir: " + Path("py/"));
  // The version as given, then without its dot.
  EXPECT_EQ(texts[7], "[*] [######01] PythonVers: 3.11 [311]");
  EXPECT_EQ(texts[8], "[*] [######01] PyIs64Bit: TRUE");
  EXPECT_EQ(MainValue("PythonDir"), Path("py/"));
}

TEST_F(Bootstrap, LaterRunCountsAndStartsTheDefaultScript) {
  // This run fills the registry with the defaults, which the values below then overwrite.
  ASSERT_TRUE(BootstrapSettings(Env()));
  SetMainValue("DefaultScript", "/scripts/start.isc");
  SetMainValue("ColorMarkedData", "FF 00FF00 FF0000 808080");
  SetMainValue("UseTabsForCopy", "True");
  ASSERT_TRUE(BootstrapSettings(Env()));
  EXPECT_EQ(UseCount, 2);
  EXPECT_EQ(MainValue("UseCount"), "2");
  EXPECT_EQ(StartFile, "/scripts/start.isc");
  // The text is read as hexadecimal numbers separated by spaces, without need of leading zeros: FF
  // gives 0xFF.
  EXPECT_EQ(MarkedDataColors, (TInt4Array{0xFF, 0x00FF00, 0xFF0000, 0x808080}));
  EXPECT_TRUE(UseTabsForCopy);
  EXPECT_FALSE(WordstarEdit);
}

TEST_F(Bootstrap, OlderKeyMovesToTheCurrentKeyAndDisappears) {
  // The values are set before the first start, so the current key does not exist yet when the old
  // one is found.
  const QString old = "Software\\QKT\\Varelo";
  SetRegValue(HKEY_CURRENT_USER, old + "\\lastfiles", "f003", "/data/old.idt");
  SetRegValue(HKEY_CURRENT_USER, old, "SSDecPlaces", "5");
  SetRegValue(HKEY_CURRENT_USER, old, "Version", "5.1");
  SetRegValue(HKEY_CURRENT_USER, old, "PrintFontName", "Courier");
  SetRegValue(HKEY_CURRENT_USER, old, "PrintFontSize", "11");
  ASSERT_TRUE(BootstrapSettings(Env()));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, old));
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey + "\\lastfiles", "f003"), "/data/old.idt");
  EXPECT_EQ(MainValue("SSDecPlaces"), "5");
  // The old key had no MLRTarget: a name from the migration list without an old value is still
  // created, as an empty text.
  EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, MainRegKey, "MLRTarget"));
  EXPECT_EQ(MainValue("MLRTarget"), "");
  // The old key kept the font name and size in two values; they are joined into one with a bar
  // between them.
  EXPECT_EQ(MainValue("PrinterFont"), "Courier|11");
  EXPECT_EQ(MainValue("Version"), "5.200");  // 5.1 was migrated, then replaced
  EXPECT_EQ(PrinterFont.Name, "Courier");
  EXPECT_EQ(PrinterFont.Size, 11);
}

TEST(MigrationList, HoldsTheHundredAndElevenNames) {
  const QStringList names = MigrationValueNames();
  EXPECT_EQ(names.size(), 111);
  EXPECT_EQ(names.first(), "HomeDir");
  // Names below a subkey carry it in front of a backslash.
  EXPECT_TRUE(names.contains("debugger\\vi011"));
  EXPECT_TRUE(names.contains("lastfiles\\f016"));
  EXPECT_EQ(names.last(), "scripteditor\\ScrMetaAnal");
}

// The installation's active file names the language of a user without one; the user's own
// active file is made in the user's folder, and the home is not written.
TEST_F(Bootstrap, LanguageLineInCapitalsSelectsFrenchAndRefreshesTheActiveFile) {
  WriteFileBytes(Home() + "varelo.itl", "[$DLGLANGUAGE$]=LGFrench|$$\r\n");
  ASSERT_TRUE(BootstrapSettings(Env()));
  EXPECT_EQ(UserDataDir, UserDir());
  EXPECT_EQ(LanguageIndex, 3);
  // The user's active file becomes a copy of the French file of the home folder, not of the line
  // that chose the language.
  EXPECT_EQ(ReadFileBytes(UserDir() + "varelo.itl"), ReadFileBytes(Home() + "varelo-fra.itl"));
  EXPECT_EQ(ReadFileBytes(Home() + "varelo.itl"), "[$DLGLANGUAGE$]=LGFrench|$$\r\n");
  EXPECT_EQ(LongMonthNamesTr[0], Translator->Translate("MON_L_01"));
  // Without this the line above would also pass if the translation fell back to English.
  EXPECT_NE(LongMonthNamesTr[0], "January");
}

TEST_F(Bootstrap, MissingLanguageFileStopsWithTheFixedText) {
  QFile::remove(Home() + "varelo.itl");
  EXPECT_FALSE(BootstrapSettings(Env()));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(
      Messages[0].startsWith("Cannot start Varelo because the file \"varelo.itl\" is missing"));
}

TEST_F(Bootstrap, MovedHomeIsReportedOnceAndStored) {
  ASSERT_TRUE(BootstrapSettings(Env()));
  SetMainValue("HomeDir", "/opt/old-varelo/");
  ASSERT_TRUE(BootstrapSettings(Env()));
  // The message names the registered folder and the present one.
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains("/opt/old-varelo/"));
  EXPECT_TRUE(Messages[0].contains(Home()));
  EXPECT_EQ(MainValue("HomeDir"), Home());
  ASSERT_TRUE(BootstrapSettings(Env()));
  // Still the message of the second start: that start stored the new home, so the third finds
  // nothing to report.
  EXPECT_EQ(Messages.size(), 1);
}

TEST_F(Bootstrap, RegisteredVersionIsReplacedOnlyWhenItDiffers) {
  ASSERT_TRUE(BootstrapSettings(Env()));
  // Equal in value to 5.200 but not in spelling: the text stays as it is, so the comparison is by
  // number. 5.1 below differs and is replaced.
  SetMainValue("Version", "5.2");
  ASSERT_TRUE(BootstrapSettings(Env()));
  EXPECT_EQ(MainValue("Version"), "5.2");
  SetMainValue("Version", "5.1");
  ASSERT_TRUE(BootstrapSettings(Env()));
  EXPECT_EQ(MainValue("Version"), "5.200");
}

// A plain file where a folder should be makes the folder impossible to create.
TEST_F(Bootstrap, WorkFolderThatCannotBeMadeAsksForAnother) {
  WriteFileBytes(Path("user"), "not a folder");
  // The answer the folder chooser gives. It has no slash at the end; the start adds one before it
  // uses and stores the folder.
  Chosen = Path("chosen");
  QDir().mkpath(Chosen);
  TBootstrapEnv env = Env();
  // The default script folder also lies below the blocked user path and would stop the start, so
  // it is moved out of the way.
  env.DefaultScriptDir = Path("scripts/");
  ASSERT_TRUE(BootstrapSettings(env));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(Path("user/data/")));
  EXPECT_EQ(ChooserCaptions, QStringList{Translator->Translate("MSG_SELECTWORKDIR")});
  EXPECT_EQ(WorkDir, Chosen + "/");
  EXPECT_EQ(MainValue("WorkDir"), Chosen + "/");
}

TEST_F(Bootstrap, CancelledFolderChoiceStopsTheProgram) {
  WriteFileBytes(Path("user"), "not a folder");
  // Chosen is not set in this test, which makes the answer a cancelled one; the chooser is shown
  // once and not again.
  EXPECT_FALSE(BootstrapSettings(Env()));
  EXPECT_EQ(ChooserCaptions.size(), 1);
}

TEST_F(Bootstrap, ScriptFolderThatCannotBeMadeStopsWithoutAChoice) {
  TBootstrapEnv env = Env();
  WriteFileBytes(Path("blocked"), "");
  env.DefaultScriptDir = Path("blocked/scripts/");
  EXPECT_FALSE(BootstrapSettings(env));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].contains(Path("blocked/scripts/")));
  // Unlike the work folder, a script folder that fails is not asked for: one message and the start
  // ends.
  EXPECT_TRUE(ChooserCaptions.isEmpty());
}

TEST_F(Bootstrap, UserFoldersDefaultToTheXdgDataAndCacheFolders) {
  // Sets a variable and returns a function that puts the old state back. A variable that was not
  // set is removed again, since an empty one is not the same as none. The captures are copies
  // because the function runs after the locals of swap are gone.
  auto swap = [](const char *name, const QByteArray &value) {
    const bool had = qEnvironmentVariableIsSet(name);
    const QByteArray old = qgetenv(name);
    qputenv(name, value);
    return [=] { had ? void(qputenv(name, old)) : void(qunsetenv(name)); };
  };
  const auto restoreData = swap("XDG_DATA_HOME", Path("xdgdata").toUtf8());
  const auto restoreCache = swap("XDG_CACHE_HOME", Path("xdgcache").toUtf8());
  const TBootstrapEnv env = DefaultBootstrapEnv(Home(), "varelo");
  // Both variables are put back before the checks, as env already holds the finished paths.
  restoreData();
  restoreCache();
  EXPECT_EQ(env.ExecutableDir, Home());
  EXPECT_EQ(env.UserDataDir, Path("xdgdata/Varelo/"));
  EXPECT_EQ(env.DefaultWorkDir, Path("xdgdata/Varelo/data/"));
  EXPECT_EQ(env.DefaultScriptDir, Path("xdgdata/Varelo/scripts/"));
  EXPECT_EQ(env.DefaultScratchDir, Path("xdgcache/Varelo/scratch/"));
}

TEST_F(Bootstrap, ProgramHomeIsTheResourcesFolderOfABuildTree) {
  QDir().mkpath(Path("build/shell"));
  WriteFileBytes(Path("build/resources/varelo-eng.itl"), "");
  // The resources folder is found beside the program's folder or, on the next line, inside it. A
  // folder with neither is its own home and just gets the closing slash.
  EXPECT_EQ(ProgramHomeDir(Path("build/shell")), Path("build/resources/"));
  EXPECT_EQ(ProgramHomeDir(Path("build")), Path("build/resources/"));
  EXPECT_EQ(ProgramHomeDir(Path("elsewhere")), Path("elsewhere/"));
}

}  // namespace
