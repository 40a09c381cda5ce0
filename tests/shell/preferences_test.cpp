// The general settings of the preferences: the separator codes, the parsing rules, the scratch
// folder's check, templates in the script folder, reading absent values and storing everything.
#include "shell/preferences.h"

#include "foundation/numtotext.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"
#include "shell/scratchdir.h"
#include "shellfixture.h"

#include <QDir>
#include <QFile>

namespace {

// Checks the rules that turn preference values into stored text and back, then the reading and
// storing of whole records. Reading takes some fields from the program's global variables, such as
// the work folder and the separator, and others from stored settings. Storing writes the settings
// and updates the globals as well, so the tests look at both. The fixture points the global
// folders below the test's own root before each test. Tests that store a record read one first, so
// that fields they don't set hold usable values.
TEST(PreferenceRules, SeparatorListMapsToTheCSVCodesBothWays) {
  const int codes[] = {3, 4, 2, 5};  // ",", ":", ";", tab
  for (int index = 0; index < 4; ++index) {
    EXPECT_EQ(CSVSeparatorCodeOfIndex(index), codes[index]);
    EXPECT_EQ(CSVSeparatorIndexOfCode(codes[index]), index);
  }
  EXPECT_EQ(CSVSeparatorCodeOfIndex(-1), -1);
  EXPECT_EQ(CSVSeparatorCodeOfIndex(4), -1);
  EXPECT_EQ(CSVSeparatorIndexOfCode(0), -1);  // unknown
  EXPECT_EQ(CSVSeparatorIndexOfCode(1), -1);  // blank
}

TEST(PreferenceRules, AutoAdvanceComparesExactly) {
  const std::pair<const char *, TAutoAdvanceMode> cases[] = {
      {"", aamVertical},    {"vertical", aamVertical}, {"horizontal", aamHorizontal},
      {"Vertical", aamOff}, {"off", aamOff},           {"HORIZONTAL", aamOff}};
  // Empty text counts as vertical, but any other unknown text is off. A differing case is unknown
  // too, so "Vertical" switches the advance off.
  for (const auto &[text, mode] : cases) EXPECT_EQ(ParseAutoAdvance(text), mode) << text;
  for (TAutoAdvanceMode mode : {aamOff, aamVertical, aamHorizontal})
    EXPECT_EQ(ParseAutoAdvance(AutoAdvanceText(mode)), mode);
}

TEST(PreferenceRules, FontSettingsAndExportPrecisionAreLimited) {
  struct {
    const char *Value;
    bool Split;
    const char *Name;
    int Size;
  } const cases[] = {{"Courier New|10", true, "Courier New", 10},
                     {"Tahoma|100", true, "Tahoma", 10},
                     {"Verdana|3", true, "Verdana", 6},
                     {"Verdana|", true, "Verdana", 6},
                     {"Verdana", false, "", 0}};
  for (const auto &c : cases) {
    QString name;
    int size = 0;
    EXPECT_EQ(SplitFontSetting(c.Value, name, size), c.Split) << c.Value;
    // Without a bar the text isn't split, and nothing is asked of name and size then.
    if (!c.Split) continue;
    EXPECT_EQ(name, c.Name);
    EXPECT_EQ(size, c.Size) << c.Value;
  }
  // The precision is held between 2 and 20: 1 is raised to 2 and 25 lowered to 20.
  const std::pair<int, int> precisions[] = {{1, 2}, {2, 2}, {12, 12}, {20, 20}, {25, 20}};
  for (const auto &[given, stored] : precisions) EXPECT_EQ(LimitExportPrecision(given), stored);
}

TEST(PreferenceRules, FontsStandInForTahomaAndCourierNew) {
  const QStringList names = {"DejaVu Sans", "DejaVu Sans Mono", "Verdana"};
  // The search ignores case and returns the spelling of the list, not the one asked for.
  EXPECT_EQ(FontListEntry(names, "verdana"), "Verdana");
  EXPECT_EQ(FontListEntry(names, "Tahoma"), "DejaVu Sans");
  EXPECT_EQ(FontListEntry(names, "Courier New"), "DejaVu Sans Mono");
  EXPECT_EQ(FontListEntry(names, "Arial"), "");
  // This list depends on the fonts of the machine, so it is only asked to be filled and to offer
  // something for Tahoma.
  const QStringList offered = PreferenceFontNames(true);
  EXPECT_FALSE(offered.isEmpty());
  EXPECT_FALSE(FontListEntry(offered, "Tahoma").isEmpty());
}

class Preferences : public ShellWorld {
 public:
  // A folder below the test's root holding the files, with "/" at its end.
  QString MakeDir(const QString &relative, const QStringList &files = {}) const {
    // The file names are appended directly to this path, so relative has to end with "/".
    const QString dir = Path(relative);
    QDir().mkpath(dir);
    for (const QString &f : files) WriteFileBytes(dir + f, "x");
    return dir;
  }
  // Gives the path only and creates nothing, for cases about a folder that doesn't exist yet.
  QString Missing(const QString &relative) const { return Path(relative); }

 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    HomeDir = Home();
    WorkDir = Path("work/");
    ScriptDir = Path("scripts/");
    // The scratch folder is only named here; unlike the work and script folders, it isn't created.
    ScratchDir = Path("scratch/");
    for (const QString &dir : {WorkDir, ScriptDir}) QDir().mkpath(dir);
  }
  // The script editor's values lie under a key of their own, apart from those read with MainValue.
  QString Editor(const QString &name) const {
    return GetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, name);
  }
  // Uses the global WorkDir at the time of the call, so after storing a new work folder it would
  // read the log there.
  QString LogText() const {
    return QString::fromLatin1(ReadFileBytes(WorkDir + ActionLogFileName));
  }
};

// Folder is a function because the list of cases is built before any fixture has run. Called
// inside the test, it can create files below the test's root and sees the global folders as SetUp
// left them.
struct ScratchCase {
  std::string name;
  std::function<QString(Preferences &)> Folder;  // prepares and names the folder
  bool Acceptable;
};

// Preferences already brings in the test base class, so only the parameter interface is added.
// TestWithParam would bring that base in a second time.
class ScratchFolders : public Preferences, public testing::WithParamInterface<ScratchCase> {};

TEST_P(ScratchFolders, AreAcceptedOnlyWhenTheyAreEmptyFoldersOfTheirOwn) {
  // The folder has to be prepared before the check, which looks at what it contains.
  const QString folder = GetParam().Folder(*this);
  // The empty entry stands for a folder that isn't set. It must not rule anything out, as the
  // accepted cases show.
  EXPECT_EQ(ScratchFolderAcceptable(folder, {HomeDir, WorkDir, ScriptDir, QString()}),
            GetParam().Acceptable);
}

// A missing folder is as good as an empty one, while a single foreign file, even a hidden one,
// rules a folder out. A folder in use is recognised without its final slash too, and blanks count
// as no folder at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScratchFolders,
    testing::Values(
        ScratchCase{"Missing", [](Preferences &p) { return p.Missing("new/scratch/"); }, true},
        ScratchCase{"Empty", [](Preferences &p) { return p.MakeDir("empty/", {}); }, true},
        ScratchCase{"MarkerOnly",
                    [](Preferences &p) { return p.MakeDir("marked/", {ScratchMarkerName}); }, true},
        ScratchCase{"MarkerAndLogCopy",
                    [](Preferences &p) {
                      // The marker and this log copy may lie in the folder together without making
                      // it count as taken.
                      return p.MakeDir("own/", {ScratchMarkerName, "$$ACTLOGTEMP.TXT"});
                    },
                    true},
        ScratchCase{"UserFile", [](Preferences &p) { return p.MakeDir("user/", {"notes.txt"}); },
                    false},
        ScratchCase{"HiddenUserFile",
                    [](Preferences &p) { return p.MakeDir("hidden/", {".config"}); }, false},
        ScratchCase{"EqualToWorkDir", [](Preferences &) { return WorkDir; }, false},
        ScratchCase{"WorkDirWithoutSlash", [](Preferences &) { return WorkDir.chopped(1); }, false},
        ScratchCase{"EqualToHome", [](Preferences &) { return HomeDir; }, false},
        ScratchCase{"EmptyText", [](Preferences &) { return QString(); }, false},
        ScratchCase{"Blanks", [](Preferences &) { return QStringLiteral("  "); }, false}),
    RowName<ScratchCase>);

TEST_F(Preferences, ScratchFolderMayNotEqualAFolderTheDialogIsAboutToSet) {
  const QString newWork = MakeDir("newwork/");
  // The same empty folder passes with no others to compare and fails once it is in the list, so
  // the refusal comes from the list alone.
  EXPECT_TRUE(ScratchFolderAcceptable(newWork, {}));
  EXPECT_FALSE(ScratchFolderAcceptable(newWork, {newWork}));
}

TEST_F(Preferences, TemplatesMustLieDirectlyInTheScriptFolder) {
  WriteFileBytes(ScriptDir + "template.iscr", "x");
  WriteFileBytes(WorkDir + "other.iscr", "x");
  QDir().mkpath(ScriptDir + "sub");
  WriteFileBytes(ScriptDir + "sub/deep.iscr", "x");
  EXPECT_EQ(TemplateInScriptDir(ScriptDir + "template.iscr", ScriptDir), "template.iscr");
  // The path is resolved before its folder is compared, so a detour through "sub/.." still counts
  // as lying directly in the script folder. The result is the bare file name.
  EXPECT_EQ(TemplateInScriptDir(ScriptDir + "sub/../template.iscr", ScriptDir), "template.iscr");
  EXPECT_EQ(TemplateInScriptDir(WorkDir + "other.iscr", ScriptDir), "");
  EXPECT_EQ(TemplateInScriptDir(ScriptDir + "sub/deep.iscr", ScriptDir), "");
  // This path begins with the script folder but leads out of it, so comparing the beginning of the
  // text wouldn't do.
  EXPECT_EQ(TemplateInScriptDir(ScriptDir + "../work/other.iscr", ScriptDir), "");
  // a link in the script folder to a file elsewhere is elsewhere
  ASSERT_TRUE(QFile::link(WorkDir + "other.iscr", ScriptDir + "link.iscr"));
  EXPECT_EQ(TemplateInScriptDir(ScriptDir + "link.iscr", ScriptDir), "");
}

TEST_F(Preferences, AbsentValuesLeaveFieldsAndReadBooleansAsFalse) {
  TPreferences p;
  // The fields get unusual values first, so that a value left alone can be told from one that was
  // reset.
  p.RightEdge = 80;
  p.ScrMetaAnal = 25;
  p.ScriptTemplate = "kept.iscr";
  p.DesktopColor = 0x123456;
  p.CopyDataWarning = true;
  CSVSeparator = 1;  // blank: not in the list
  ReadPreferences(p);
  EXPECT_EQ(p.RightEdge, 80);
  EXPECT_EQ(p.ScrMetaAnal, 25);
  EXPECT_EQ(p.ScriptTemplate, "kept.iscr");
  EXPECT_EQ(p.DesktopColor, 0x123456u);
  // Booleans differ from numbers and texts: an absent one reads as false, even over a field that
  // was true.
  EXPECT_FALSE(p.CopyDataWarning);
  // The absent value is read as empty text, which stands for vertical.
  EXPECT_EQ(p.AutoAdvance, aamVertical);
  EXPECT_EQ(p.CSVSeparatorIndex, -1);
  EXPECT_TRUE(p.ScriptFontName.isEmpty());
  EXPECT_EQ(p.ScriptFontSize, 0);
  // The folder comes from the global variable, as no such value has been stored here.
  EXPECT_EQ(p.WorkDir, WorkDir);

  // Booleans are read without regard to case, unlike the advance mode on the next line, which
  // turns to off.
  SetMainValue("CopyDataWarning", "True");
  SetMainValue("AutoAdvance", "Vertical");
  SetMainValue("EditorFont", "Courier New|10");
  // The desktop colour is decimal text, whereas the editor's colours are hexadecimal. The
  // lower-case name below shows that the case of a value's name doesn't matter.
  SetMainValue("DesktopColor", "255");
  SetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, "selectionbg", "00FF00");
  SetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, "FontSize", "12");
  ReadPreferences(p);
  EXPECT_TRUE(p.CopyDataWarning);
  EXPECT_EQ(p.AutoAdvance, aamOff);
  EXPECT_EQ(p.EditorFontName, "Courier New");
  EXPECT_EQ(p.PrinterFontName, "Courier New");  // no printer font: the editor's
  EXPECT_EQ(p.PrinterFontSize, 10);
  EXPECT_EQ(p.DesktopColor, 255u);
  EXPECT_EQ(p.SelectionBg, 0x00FF00u);
  EXPECT_EQ(p.ScriptFontSize, 12);
}

TEST_F(Preferences, StoringWritesEveryValueAndTheProgramState) {
  TPreferences p;
  ReadPreferences(p);
  // The folders are given without a final slash, and storing has to add it both to the settings
  // and to the globals.
  p.WorkDir = Path("w2");
  p.ScriptDir = Path("s2");
  p.ScratchDir = Path("c2");
  p.SSDecPlaces = 5;
  p.ExportPrecision = 25;
  p.ClipbdFullPrecis = false;
  p.DefWinWidth = 500;
  p.DefWinHeight = 300;
  p.CSVSeparatorIndex = 0;
  p.IndefValue = -999.5;
  p.AutoAdvance = aamHorizontal;
  p.DesktopColor = 0x00FF8000;
  // These are set to true because an absent value reads as false, so a value that wasn't stored
  // would show.
  p.CopyDataWarning = p.AdjustEdiSize = p.AutoDDWndList = p.UseTabsForCopy = p.WordstarEdit =
      p.UnivDenseEst = true;
  p.CloseOnEscape = false;
  p.EditorFontName = "DejaVu Sans Mono";
  p.EditorFontSize = 9;
  p.PrinterFontName = "Verdana";
  p.PrinterFontSize = 11;
  p.ActionLogLevel = 2;
  p.ActionLogMaxSize = 500;
  p.ScriptTemplate = "t.iscr";
  p.PyScriptTemplate = "t.py";
  p.ScriptFontName = "DejaVu Sans Mono";
  p.ScriptFontSize = 14;
  p.ColorComment = 0x008000;
  p.ColorText = 0x000001;
  p.ColorReserved = 0x800000;
  p.Background = 0xFFFFFF;
  p.SelectionBg = 0xC0C0C0;
  p.KeyMapping = 1;
  p.RightEdge = 100;
  p.ScrMetaAnal = 40;
  StorePreferences(p);

  // The texts show the conversions: the precision 25 is limited to 20, the separator index 0
  // becomes the code 3, and the colour is written in decimal, 16744448.
  const std::pair<const char *, QString> main[] = {
      {"WorkDir", Path("w2/")},      {"ScriptDir", Path("s2/")},
      {"ScratchDir", Path("c2/")},   {"SSDecPlaces", "5"},
      {"ExportPrecision", "20"},     {"ClipbdFullPrecis", "FALSE"},
      {"DefWinWidth", "500"},        {"DefWinHeight", "300"},
      {"CSVSeparator", "3"},         {"IndefValue", DoubleToHex(-999.5)},
      {"AutoAdvance", "horizontal"}, {"DesktopColor", QString::number(0x00FF8000)},
      {"CopyDataWarning", "TRUE"},   {"AdjustEdiSize", "TRUE"},
      {"AutoDDWndList", "TRUE"},     {"UseTabsForCopy", "TRUE"},
      {"WordstarEdit", "TRUE"},      {"UnivDenseEst", "TRUE"},
      {"CloseOnEscape", "FALSE"},    {"EditorFont", "DejaVu Sans Mono|9"},
      {"PrinterFont", "Verdana|11"}, {"ActionLogLevel", "2"},
      {"ActionLogMaxSize", "500"},   {"ScriptTemplate", "t.iscr"},
      {"PyScriptTemplate", "t.py"}};
  for (const auto &[name, value] : main) EXPECT_EQ(MainValue(name), value) << name;
  // Editor colours are written as eight hexadecimal digits with leading zeros, so 1 becomes
  // 00000001.
  const std::pair<const char *, QString> editor[] = {{"FontName", "DejaVu Sans Mono"},
                                                     {"FontSize", "14"},
                                                     {"ColorComment", "00008000"},
                                                     {"ColorText", "00000001"},
                                                     {"ColorReserved", "00800000"},
                                                     {"Background", "00FFFFFF"},
                                                     {"SelectionBg", "00C0C0C0"},
                                                     {"KeyMapping", "1"},
                                                     {"RightEdge", "100"},
                                                     {"ScrMetaAnal", "40"}};
  for (const auto &[name, value] : editor) EXPECT_EQ(Editor(name), value) << name;

  EXPECT_EQ(WorkDir, Path("w2/"));
  EXPECT_EQ(ScriptDir, Path("s2/"));
  EXPECT_EQ(ScratchDir, Path("c2/"));
  // The test never creates this folder, so storing must make it and put the marker in it.
  EXPECT_TRUE(QFile::exists(ScratchDir + ScratchMarkerName));
  EXPECT_EQ(SSDecPlaces, 5);
  EXPECT_EQ(ExportPrecision, 20);
  EXPECT_FALSE(ClipbdFullPrecis);
  EXPECT_EQ(DefWinWidth, 500);
  EXPECT_EQ(DefWinHeight, 300);
  EXPECT_EQ(CSVSeparator, 3);
  EXPECT_EQ(IndefValue, -999.5);
  EXPECT_TRUE(AutoDDWndList && UseTabsForCopy && WordstarEdit && UnivDenseEst);
  EXPECT_FALSE(CloseOnEscape);
  EXPECT_EQ(ActionLogLevel, 2);
  EXPECT_EQ(ActionLogMaxSize, 500);

  // what was stored reads back as it was given (the precision limited)
  TPreferences back;
  // Reads into a fresh record, so nothing can be left over from the one that was stored.
  ReadPreferences(back);
  EXPECT_EQ(back.CSVSeparatorIndex, 0);
  EXPECT_EQ(back.AutoAdvance, aamHorizontal);
  EXPECT_EQ(back.ExportPrecision, 20);
  EXPECT_EQ(back.KeyMapping, 1);
  EXPECT_EQ(back.SelectionBg, 0xC0C0C0u);
}

TEST_F(Preferences, ASeparatorOutsideTheListKeepsItsCode) {
  // The code 1 isn't in the list, so it reads as the index -1. Storing that index must leave the
  // code alone instead of writing -1 over it.
  CSVSeparator = 1;
  TPreferences p;
  ReadPreferences(p);
  StorePreferences(p);
  EXPECT_EQ(CSVSeparator, 1);
  EXPECT_EQ(MainValue("CSVSeparator"), "1");
}

TEST_F(Preferences, ActionLogNotesAChangeOfItsLevelEvenFromOff) {
  const struct {
    int From, To;
    const char *Line;  // empty: nothing written
  } cases[] = {
      {0, 2, "    - ActionLog started, level = 2"}, {2, 0, "    - ActionLog stopped"}, {1, 1, ""}};
  for (const auto &c : cases) {
    // The log is removed for each case; otherwise a line from an earlier case could satisfy this
    // one or spoil the case that expects none.
    QFile::remove(WorkDir + ActionLogFileName);
    // The level in force is the global one, and the record carries the new level. Storing compares
    // the two, so the global has to be set first.
    ActionLogLevel = c.From;
    TPreferences p;
    ReadPreferences(p);
    p.ScratchDir = Path("scratch/");
    p.ActionLogLevel = c.To;
    StorePreferences(p);
    EXPECT_EQ(ActionLogLevel, c.To);
    // The start is noted although the old level was off, and the stop although the new one is.
    // With the level unchanged, no line may mention the log.
    if (*c.Line)
      EXPECT_TRUE(LogText().contains(QLatin1String(c.Line))) << LogText().toStdString();
    else
      EXPECT_FALSE(LogText().contains("ActionLog")) << c.From;
  }
}

}  // namespace
