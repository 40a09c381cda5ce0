// The host functions for the data set, folders and files, favourites, settings and text helpers,
// and those of the variable-set repository: results, var outputs, trace lines, the main
// window's follow-up and the files they write.
#include "scriptcases.h"

#include "datatable/datatable.h"
#include "platform/registry.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/mainwindowhooks.h"
#include "shell/varsetrepos.h"

namespace {

// Gives each test a small known data set, an empty repository and favourites list, and a registry
// kept in the temporary folder. The main window is replaced by hooks that record loaded names,
// status texts and desktop colours, which the tests compare after a script has run.
class HostFunctions : public ScriptCaseTest {
 protected:
  void SetUp() override {
    ScriptCaseTest::SetUp();
    QDir(Dir.path()).mkpath("reg");
    // Target of the '../outside/...' names with which scripts try to leave the work folder.
    QDir(Dir.path()).mkpath("outside");
    SetRegistryFolder(Dir.filePath("reg"));
    // The three hooks are globals that capture this fixture, so TearDown has to reset them before
    // the object goes away.
    OnMainDataSetLoaded = [this](const QString &name) { Loaded << name; };
    OnMainStatusText = [this](int panel, const QString &text) {
      StatusTexts << QString::number(panel) + u' ' + text;
    };
    OnMainDesktopColor = [this](TColor color) { DesktopColors.push_back(color); };
    TDataTable &t = CurrentDataTable();
    // Two columns and three rows, column 1 holding 1, 2, 3. The row attributes are 1, 2, 1, that
    // is two different values, which the indicator variable test relies on.
    t.Resize(2, 3);
    for (int r = 1; r <= 3; ++r) {
      t.SetElem(1, r, r);
      t.SetRowAttrib(r, r == 2 ? 2 : 1);
    }
    VarSetList.clear();
    Favorites.clear();
  }
  void TearDown() override {
    OnMainDataSetLoaded = nullptr;
    OnMainStatusText = nullptr;
    OnMainDesktopColor = nullptr;
    CurrentDataTable().Resize(1, 1);
    // SystemParams changes these program-wide settings, so they are put back here for the tests
    // that follow in the same process.
    CloseOnEscape = true;
    AutoDDWndList = false;
    DefWinWidth = 420;
    DefWinHeight = 360;
    VarSetList.clear();
    Favorites.clear();
    SetRegistryFolder(QString());
    ScriptCaseTest::TearDown();
  }
  QStringList Loaded, StatusTexts;
  std::vector<TColor> DesktopColors;
};

TEST_F(HostFunctions, FoldersAndVersion) {
  // The expected lists mix two kinds of lines: what couts prints, such as 5200, and the trace a
  // host function leaves, with its arguments and result.
  Check({"Folders",
         "begin couts(IntToStr(VrloVersion)); CurrentDataFile; GetVrloDir(ddWork);"
         " GetVrloDir(ddColorPal); GetVrloDir(ddSysTemp); GetVrloDir(ddScratch); end.",
         {"5200", "CurrentDataFile (): \"noname.idt\"",
          QStringLiteral("GetVrloDir (ddWork): \"%1\"").arg(WorkDir),
          QStringLiteral("GetVrloDir (ddColorPal): \"%1colormaps/\"").arg(WorkDir),
          QStringLiteral("GetVrloDir (ddSysTemp): \"%1/\"").arg(QDir::tempPath()),
          QStringLiteral("GetVrloDir (ddScratch): \"%1\"").arg(ScratchDir)}});
}

TEST_F(HostFunctions, NativeFilesSaveLoadAndDelete) {
  const QString result = WorkDir + "result.idt";
  // The trace shows the full path with the extension added, while n still reads 'result'
  // afterwards: the script's variable is not changed. Loading hands back version 5200 through v,
  // or 0 with result -1 when the file is missing.
  Check({"SaveAndLoad",
         "var v: integer; n: string; begin n := 'result'; SaveVrloFile(n); couts(n);"
         " LoadVrloFile('result.idt', v, false); LoadVrloFile('missing.idt', v, true); end.",
         {QStringLiteral("SaveVrloFile (\"%1\"): 0").arg(result), "result",
          "LoadVrloFile (\"result.idt\",5200,FALSE): 0",
          "LoadVrloFile (\"missing.idt\",0,TRUE): -1"}});
  // Only the load that succeeded reports a data set. The status text comes before the outcome is
  // known, so the failed load adds a second "loading data..." line.
  EXPECT_EQ(Loaded, QStringList({result}));
  EXPECT_EQ(StatusTexts,
            QStringList({"1 saving data...", "1 loading data...", "1 loading data..."}));
  // The script names old.asc but the file is old.idt: the given extension is replaced by the
  // native one. The second call finds nothing left and gives -1.
  WriteWork("old.idt", "x");
  Check({"Delete",
         "begin DeleteVrloFile('old.asc'); DeleteVrloFile('old.asc'); end.",
         {"DeleteVrloFile (\"old.asc\"): 0", "DeleteVrloFile (\"old.asc\"): -1"}});
  EXPECT_FALSE(QFile::exists(Work("old.idt")));
  // The temporary QFile closes at the end of the statement and leaves an empty file behind. Names
  // that lead out of the work folder end the run with -1, and the checks below show that nothing
  // was deleted or created there.
  QFile(Dir.filePath("outside/x.idt")).open(QIODevice::WriteOnly);
  EXPECT_EQ(Run("begin DeleteVrloFile('../outside/x'); end."), -1);
  EXPECT_EQ(Run("begin SaveVrloFile('../outside/y'); end."), -1);
  EXPECT_TRUE(QFile::exists(Dir.filePath("outside/x.idt")));
  EXPECT_FALSE(QFile::exists(Dir.filePath("outside/y.idt")));
}

TEST_F(HostFunctions, IndicatorVariablesMarkTheDataChanged) {
  // The refused call leaves both variables at 0. The accepted one adds two columns, 3 and 4, to
  // the two of the fixture, matching the two attribute values of its rows, and one broadcast
  // follows for the whole run.
  Check(
      {"Indicators",
       "var f, l: integer; begin CreateIndicatorVars(99, f, l); CreateIndicatorVars(0, f, l); end.",
       {"CreateIndicatorVars (99,0,0): -1", "CreateIndicatorVars (0,3,4): 0"}});
  EXPECT_EQ(CurrentDataTable().NrOfColumns(), 4);
  EXPECT_EQ(Status.Broadcasts, 1);
}

TEST_F(HostFunctions, MatrixBinAndTextHelpers) {
  // Matrices appear in the trace as the words Data and Mat, not with their contents. ScanFPNum
  // starts at i = 2, the digit 1 in 'x12.5y', and moves i to 6, the position of the y where the
  // number ends; the trace shows the moved value. A missing text file reads as an empty string.
  Check({"Helpers",
         "var m, r: TDouble2DArray; id: string; i: integer;"
         " begin SetLength(m, 2, 2); m[1][1] := 4.5; SaveMatrixBin('m.bin', m, 'ident');"
         " LoadMatrixBin('m.bin', r, id); couts(FloatToStr(r[1][1]));"
         " LoadMatrixBin('none.bin', r, id);"
         " couts('<' + ReadStringFromTextFile('none.txt', 'a', 'b') + '>');"
         " couts(RemoveCharInString('a-b-c', '-')); couts(RemoveControlChars('a'#9'b'#13));"
         " i := 2; ScanFPNum('x12.5y', true, 1, i); end.",
         {"SaveMatrixBin (\"m.bin\",Data,\"ident\")", "LoadMatrixBin (\"m.bin\",Mat,\"ident\"): 0",
          "4.5", "LoadMatrixBin (\"none.bin\",Mat,\"ident\"): -2", "<>", "abc", "ab",
          "ScanFPNum (\"x12.5y\",TRUE,6):   12.50000"}});
}

TEST_F(HostFunctions, Favorites) {
  // A nil list gives -1 in both directions. The script clears sl between SetFavorites and
  // GetFavorites, so '/b.asc' at index 1 can only come from the program's own list.
  Check(
      {"Favorites",
       "var sl: TStringList; begin GetFavorites(nil); SetFavorites(nil); sl := TStringList.Create;"
       " sl.Add('/a.idt'); sl.Add('/b.asc'); SetFavorites(sl); sl.Clear; GetFavorites(sl);"
       " couts(sl[1]); sl.Free; end.",
       {"GetFavorites(Favos): -1", "SetFavorites(Favos): -1", "SetFavorites(Favos): 0",
        "GetFavorites(Favos): 2", "/b.asc"}});
  EXPECT_EQ(Favorites, QStringList({"/a.idt", "/b.asc"}));
}

// One SetSystemParams call: the flag for permanent storage, the parameter string and the expected
// code. The cases share the program's settings and run in order, so the checks after the loop see
// their combined effect.
struct TParamsCase {
  bool Permanent;
  const char *Parameters;
  int Result;
};

TEST_F(HostFunctions, SystemParams) {
  // Expected codes: -1 for an unknown name, -2 for a value that cannot be used, -4 for a part
  // without an equals sign. Names ignore case and surrounding blanks.
  const TParamsCase cases[] = {
      {false, "closeonescape=TRUE; defwinsize=600,400", 0},
      {false, "colour=red", -1},
      {false, "closeonescape=yes", -2},
      {false, "closeonescape", -4},
      {false, "defwinsize=600", -2},
      {false, "meanspecradius=anything", 0},
      {true, " OpenWinAutoDropDown = true ;desktopcolor=$FF00; defwinsize=1.2E2,80.6", 0},
      {false, "desktopcolor=red;closeonescape=false", -2},
  };
  CloseOnEscape = false;
  for (const TParamsCase &c : cases) {
    SCOPED_TRACE(c.Parameters);
    Check({"Params",
           QStringLiteral("begin SetSystemParams(%1, '%2'); end.")
               .arg(c.Permanent ? "true" : "false", c.Parameters)
               .toUtf8()
               .constData(),
           {QStringLiteral("SetSystemParams(%1): %2").arg(c.Parameters).arg(c.Result)}});
  }
  // The first case switched this on. It is off again because the last case still applied
  // closeonescape=false after desktopcolor=red had failed with -2, so a bad part does not stop the
  // ones behind it.
  EXPECT_FALSE(CloseOnEscape);
  EXPECT_TRUE(AutoDDWndList);
  // Sizes are read as real numbers and rounded: 1.2E2 gives 120 and 80.6 gives 81, replacing the
  // 600,400 of the first case.
  EXPECT_EQ(DefWinWidth, 120);
  EXPECT_EQ(DefWinHeight, 81);
  EXPECT_EQ(DesktopColors, std::vector<TColor>({0xFF00}));
  // Only the permanent call writes to the registry. CloseOnEscape was changed by temporary calls
  // alone and therefore has no value there; the colour $FF00 is stored in decimal as 65280.
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(MainRegKey));
  EXPECT_EQ(reg.ReadString("AutoDDWndList"), "TRUE");
  EXPECT_EQ(reg.ReadString("DesktopColor"), "65280");
  EXPECT_EQ(reg.ReadString("DefWinWidth"), "120");
  EXPECT_FALSE(reg.ValueExists("CloseOnEscape"));
  // Each part would be accepted by itself, but a hundred of them in one string are refused with
  // -3.
  QString many;
  for (int i = 0; i < 100; ++i) many += "meanspecradius=1;";
  Check({"TooMany",
         QStringLiteral("begin SetSystemParams(false, '%1'); end.").arg(many).toUtf8().constData(),
         {QStringLiteral("SetSystemParams(%1): -3").arg(many)}});
}

TEST_F(HostFunctions, VariableSetRepository) {
  // Positions count from 1, and an accepted entry returns its own. The codes also show the order
  // of the checks: a semicolon in the name gives -1 even with empty arrays, and an empty variable
  // list beside one name gives -3 rather than the -2 for unequal lengths. A tab in a variable name
  // gives -4. Reading position 3 fails with -1 and leaves id at its earlier value, hence
  // "-1Spectra".
  Check({"Repository",
         "var id: string; v: TIntArray; n: TStrArray; e: TIntArray;"
         " begin AddVarSetToRepos('Spectra', [3, 7], ['Temp', 'Flow']);"
         " GetVarSetFromRepos(1, id, v, n); couts(id + IntList(v, ',') + n[0] + n[1]);"
         " AddVarSetToRepos('A;B', e, []); AddVarSetToRepos('B', [1, 2], ['x']);"
         " AddVarSetToRepos('B', e, ['x']); AddVarSetToRepos('B', [1], ['x'#9'y']);"
         " AddVarSetToRepos('Second', [1], ['x']); couts(IntToStr(SizeVarSetRepos));"
         " couts(IntToStr(GetVarSetFromRepos(3, id, v, n)) + id);"
         " DeleteVarSetOfRepos(0); DeleteVarSetOfRepos(2); couts(IntToStr(SizeVarSetRepos)); end.",
         {"AddVarSetToRepos (\"Spectra\",Varix,VarNames): 1", "Spectra3,7TempFlow",
          "AddVarSetToRepos (\"A;B\",Varix,VarNames): -1",
          "AddVarSetToRepos (\"B\",Varix,VarNames): -2",
          "AddVarSetToRepos (\"B\",Varix,VarNames): -3",
          "AddVarSetToRepos (\"B\",Varix,VarNames): -4",
          "AddVarSetToRepos (\"Second\",Varix,VarNames): 2", "2", "-1Spectra",
          "DeleteVarSetOfRepos (0): -1", "DeleteVarSetOfRepos (2): 0", "1"}});
  // The file follows the deletion and holds only the remaining entry. The semicolon ends the name
  // and a tab ends each number:name pair, which is why those two characters are refused in the
  // names.
  EXPECT_EQ(ReadWork(VarSetFileName), "Spectra;3:Temp\t7:Flow\t\r\n");
}

TEST_F(HostFunctions, AnEntryWithoutVariablesReadsAsEmptyArrays) {
  // Entries go straight into the list, as AddVarSetToRepos would refuse them. "Empty;" reads with
  // result 0 and arrays of length 0; in "Odd;x:name" the x is no number, so the variable becomes
  // -1 while its name is kept.
  VarSetList << "Empty;"
             << "Odd;x:name\t";
  Check({"Empty",
         "var id: string; v: TIntArray; n: TStrArray;"
         " begin couts(IntToStr(GetVarSetFromRepos(1, id, v, n)) + id + IntToStr(Length(v)));"
         " GetVarSetFromRepos(2, id, v, n); couts(IntToStr(v[0]) + n[0]); end.",
         {"0Empty0", "-1name"}});
}

}  // namespace
