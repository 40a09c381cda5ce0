// The script functions for file names, files, folders, matrix files and the registry: results,
// var outputs, trace lines, the matrix text file against numpy and the write rule.
#include "scriptcases.h"

#include "foundation/registryhelpers.h"
#include "platform/registry.h"
#include "tests/common/filetesthelpers.h"

#include <QDirIterator>

#include <map>

namespace {

// Runs short scripts through the host functions for files, matrices and the registry, then
// compares their output lines, return codes and the files left on disk. Table tests pass script
// cases to Check one after another within a single test, so a later case or a closing assertion
// can rely on files and registry values that an earlier case wrote. Registry access is redirected
// to a folder of the test, which lets a test compare settings as plain files. The refusal tests
// splice one call at a time into a try/except script and confirm that nothing on disk has changed.
class FileFunctions : public ScriptCaseTest {
 protected:
  void SetUp() override {
    ScriptCaseTest::SetUp();
    // The folder has to exist, or a write to it could fail simply because the parent is absent and
    // the write rule would not be what was tested.
    QDir(Dir.path()).mkpath("outside");
    QDir(Dir.path()).mkpath("reg");
    // From here on registry calls work on files below this folder, which SettingsFiles reads back.
    // It comes after the base SetUp because the path is built from the fixture's Dir.
    SetRegistryFolder(Dir.filePath("reg"));
  }
  void TearDown() override {
    // The folder is set through a free function and not held by the fixture, so it would stay in
    // force for later tests if it were not reset here, before the base class tears down.
    SetRegistryFolder(QString());
    ScriptCaseTest::TearDown();
  }
};

// Expected lines mix trace lines of calls with the text that couts prints; the name functions and
// AppendToTextFile leave no trace line. In the ScanFolder case the flat scan finds a/x.txt (1) and
// the recursive one also a/b/c/y.txt (2), while z.dat does not match the mask. The "*" stands for
// a line that is not fixed, since the two names may be found in either order. A nil list gives 0
// and no error.
const TScriptCase NameAndFolderCases[] = {
    {"NameParts",
     "begin couts(ExtractFilePath('/a/b.c/d.txt')); couts(ExtractFileName('/a/b.c/d.txt'));"
     " couts(ExtractFileExt('/a/b.c/d.txt')); couts('<' + ExtractFileExt('/a/b.c/d') + '>');"
     " couts(StripFileExt('/a/b/d.txt')); couts('<' + ExtractFilePath('d.txt') + '>');"
     " couts(ScriptFName); end.",
     {"/a/b.c/", "d.txt", ".txt", "<>", "/a/b/d", "<>", "test.iscr"}},
    {"AppendAndExists",
     "begin FileExists('log.txt'); AppendToTextFile('log.txt', 'one');"
     " AppendToTextFile('log.txt', 'two'); FileExists('log.txt'); end.",
     {"FileExists (\"log.txt\"): FALSE", "FileExists (\"log.txt\"): TRUE"}},
    {"ForceDirectoriesAndScanFolderWithTwoBlanks",
     "var sl: TStringList; begin ForceDirectories('a/b/c'); AppendToTextFile('a/x.txt', '1');"
     " AppendToTextFile('a/b/c/y.txt', '2'); AppendToTextFile('a/b/z.dat', '3');"
     " sl := TStringList.Create; ScanFolder('a/*.txt', false, sl); sl.Clear;"
     " ScanFolder('a/*.txt', true, sl); couts(ExtractFileName(sl[0]) + ExtractFileName(sl[1]));"
     " sl.Free; end.",
     {"ForceDirectories (\"a/b/c\"): TRUE", "ScanFolder  (\"a/*.txt\",FALSE,StringList): 1",
      "ScanFolder  (\"a/*.txt\",TRUE,StringList): 2", "*"}},
    {"ScanFolderWithoutList",
     "begin couts(IntToStr(ScanFolder('*.*', false, nil))); end.",
     {"ScanFolder  (\"*.*\",FALSE,StringList): 0", "0"}},
};

TEST_F(FileFunctions, NamesFilesAndFolders) {
  for (const TScriptCase &c : NameAndFolderCases) Check(c);
  // The first append creates the file and the second adds to it; both end their line with CR LF.
  // The file is still there because the cases ran within this one test.
  EXPECT_EQ(ReadWork("log.txt"), "one\r\ntwo\r\n");
  EXPECT_TRUE(QFileInfo(Work("a/b/c")).isDir());
}

// Matrices are indexed column first, so SetLength(m, 3, 2) means 3 columns and 2 rows, as the
// header of m.asc confirms. Loading gives -1 for a missing file and -2 for bad content, and then
// leaves matrix and comment as they were ("1kept"). Storing gives -3 when the file exists and
// overwriting is off, and -1 for an empty matrix. SaveMatrixAsASC gives -1 for two names on 3
// columns, -2 for one name on 2 rows and -4 for an empty matrix. A tab in a StoreMatrix comment is
// dropped, so 'a'#9'b' comes back as "ab"; m[1][0] is zeroed before loading so that the 2 can come
// only from the file.
const TScriptCase MatrixFileCases[] = {
    {"LoadMissing",
     "var m: TDouble2DArray; c: string; begin LoadMatrix('missing.txt', m, c); end.",
     {"LoadMatrix (\"missing.txt\",Matrix,\"\"): -1"}},
    {"LoadWrongFormatLeavesTheMatrix",
     "var m: TDouble2DArray; c: string; begin SetLength(m, 1); c := 'kept';"
     " LoadMatrix('format2.txt', m, c); couts(IntToStr(Length(m)) + c); end.",
     {"LoadMatrix (\"format2.txt\",Matrix,\"kept\"): -2", "1kept"}},
    {"LoadBadContent",
     "var m: TDouble2DArray; c: string; begin LoadMatrix('huge.txt', m, c);"
     " LoadMatrix('short.txt', m, c); LoadMatrix('letters.txt', m, c);"
     " LoadMatrix('negative.txt', m, c); LoadMatrix('norows.txt', m, c); end.",
     {"LoadMatrix (\"huge.txt\",Matrix,\"\"): -2", "LoadMatrix (\"short.txt\",Matrix,\"\"): -2",
      "LoadMatrix (\"letters.txt\",Matrix,\"\"): -2",
      "LoadMatrix (\"negative.txt\",Matrix,\"\"): -2",
      "LoadMatrix (\"norows.txt\",Matrix,\"\"): -2"}},
    {"StoreRefusesToOverwriteThenOverwrites",
     "var m: TDouble2DArray; c: string; begin SetLength(m, 2, 1); m[0][0] := 1; m[1][0] := 2;"
     " StoreMatrix('kept.txt', false, m, ''); StoreMatrix('kept.txt', true, m, 'a'#9'b');"
     " m[1][0] := 0; LoadMatrix('kept.txt', m, c); couts(FloatToStr(m[1][0]) + c); end.",
     {"StoreMatrix (\"kept.txt\",FALSE,Matrix,\"\"): -3",
      "StoreMatrix (\"kept.txt\",TRUE,Matrix,\"ab\"): 0",
      "LoadMatrix (\"kept.txt\",Matrix,\"ab\"): 0", "2ab"}},
    {"StoreEmpty",
     "var m: TDouble2DArray; begin StoreMatrix('empty.txt', true, m, ''); end.",
     {"StoreMatrix (\"empty.txt\",TRUE,Matrix,\"\"): -1"}},
    {"SaveAsASC",
     "var m: TDouble2DArray; e: TDouble2DArray; c: string; nf, no: integer;"
     " ci, fn, on, nv: boolean;"
     " begin SetLength(m, 3, 2); m[2][1] := 7.5; SaveMatrixAsASC('m.asc', m, 'x'#9'y', ['a', 'b'],"
     " ['r1', 'r2']); SaveMatrixAsASC('n.asc', m, '', ['a', 'b', 'c'], ['r1']);"
     " SaveMatrixAsASC('e.asc', e, '', [], []);"
     " ReadHeaderOfASC('m.asc', c, nf, no, ci, fn, on, nv); end.",
     {"SaveMatrixAsASC (\"m.asc\",Data,\"x\ty\",ColNames,RowNames): -1",
      "SaveMatrixAsASC (\"n.asc\",Data,\"\",ColNames,RowNames): -2",
      "SaveMatrixAsASC (\"e.asc\",Data,\"\",ColNames,RowNames): -4",
      "ReadHeaderOfASC (\"m.asc\",\"xy\",3,2,TRUE,TRUE,TRUE,FALSE): 0"}},
    {"SaveAsImage",
     "var d: TInt2DArray; begin SetLength(d, 2, 2); d[1][1] := $0000FF;"
     " SaveMatrixAsImg('img.png', d, 3); SaveMatrixAsImg('img.gif', d, 3); end.",
     {"SaveMatrixAsImg (\"img.png\",Data,3): 0", "SaveMatrixAsImg (\"img.gif\",Data,3): -1"}},
};

TEST_F(FileFunctions, MatrixFiles) {
  // The layout is a format number, a comment, the columns and rows, then the values. Here
  // everything but the leading 2 is well formed, so that number alone must cause the -2.
  WriteWork("format2.txt", "2\r\nc\r\n1 1\r\n5\r\n");
  // The header promises 100000 x 100000 = 10^10 values, about 80 GB as doubles, but three follow.
  // The load has to fail with -2 and not try to allocate that much.
  WriteWork("huge.txt", "1\r\nc\r\n100000 100000\r\n1 2 3\r\n");
  // A 2 x 2 matrix needs four values and the file holds three.
  WriteWork("short.txt", "1\r\nc\r\n2 2\r\n1 2 3\r\n");
  WriteWork("letters.txt", "1\r\nc\r\n2 1\r\n1 x\r\n");
  // The product of -2 and -1 is 2, which matches the two values present, so a check of the element
  // count alone would accept this file. The signs have to be checked separately.
  WriteWork("negative.txt", "1\r\nc\r\n-2 -1\r\n1 2\r\n");
  // no columns, but rows enough to exhaust any memory
  WriteWork("norows.txt", "1\r\nc\r\n0 1000000000000\r\n");
  // An existing file is needed for the first StoreMatrix on this name to return -3; the second
  // call then replaces it.
  WriteWork("kept.txt", "old");
  for (const TScriptCase &c : MatrixFileCases) Check(c);
  // The codes for an empty matrix, -1 from StoreMatrix and -4 from SaveMatrixAsASC, mean that no
  // file was made.
  EXPECT_FALSE(QFile::exists(Work("empty.txt")));
  EXPECT_FALSE(QFile::exists(Work("e.asc")));
  // Unlike -4, the -2 for too few row names is no refusal: the file is written all the same.
  EXPECT_TRUE(QFile::exists(Work("n.asc")));
  EXPECT_TRUE(QFile::exists(Work("img.png")));
}

// The committed file is what StoreMatrix writes for this matrix; numpy.loadtxt(skiprows=3) read
// it into the committed values (gen_storematrix.py).
TEST_F(FileFunctions, StoreMatrixFileIsReadByNumpy) {
  // The values are assigned a row at a time: the second index is the row, so m[0][0], m[1][0] and
  // m[2][0] form the first line of the file. They cover a small negative number, a large power of
  // ten, zero and a number with 15 digits.
  ASSERT_EQ(Run("var m: TDouble2DArray; begin SetLength(m, 3, 2);"
                " m[0][0] := 1.5; m[1][0] := -0.00225; m[2][0] := 1E10;"
                " m[0][1] := 0; m[1][1] := 3.14159265358979; m[2][1] := -7;"
                " StoreMatrix('stored.txt', false, m, 'numbers'); end."),
            0);
  // Compared byte for byte, so the numbers numpy read from the committed file hold for the freshly
  // written one too. A change in number format or line ends fails here first.
  EXPECT_EQ(ReadWork("stored.txt"), Golden("storematrix.txt"));
  // One number per line; SkipEmptyParts drops the empty piece after a final line end, which would
  // otherwise upset the count.
  const QStringList numpy =
      QString::fromLatin1(Golden("storematrix_numpy.txt")).split(u'\n', Qt::SkipEmptyParts);
  // In row order, as numpy reads the file: three values of row 0, then three of row 1.
  const double expected[] = {1.5, -0.00225, 1E10, 0, 3.14159265358979, -7};
  // Has to be an ASSERT, because the loop below indexes six entries.
  ASSERT_EQ(numpy.size(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(numpy[i].toDouble(), expected[i]) << i;
}

// Every function that writes a file or makes a folder refuses places outside the allowed ones
// with a catchable error and writes nothing there.
TEST_F(FileFunctions, WritesOutsideTheAllowedFoldersAreRefused) {
  // The calls are otherwise valid: m and d are 1 x 1 and so not empty, StoreMatrix may overwrite,
  // and the image name ends in .png, which works elsewhere. That leaves the place as the reason
  // for the refusal.
  const char *const writes[] = {
      "AppendToTextFile('../outside/f', 'x')",     "ForceDirectories('../outside/f')",
      "StoreMatrix('../outside/f', true, m, '')",  "SaveMatrixAsASC('../outside/f', m, '', [], [])",
      "SaveMatrixAsImg('../outside/f.png', d, 1)",
  };
  for (const char *write : writes) {
    SCOPED_TRACE(write);
    const QString source =
        QStringLiteral(
            "var m: TDouble2DArray; d: TInt2DArray; begin SetLength(m, 1, 1);"
            " SetLength(d, 1, 1); try %1; except couts(ExceptionMessage); end; end.")
            .arg(QLatin1String(write));
    // A result of 0 shows that the script caught the error itself and ran to its end.
    EXPECT_EQ(Run(source), 0) << Compiler.Text().toStdString();
    EXPECT_TRUE(Output.Text().contains(QStringLiteral("Scripts may not write")))
        << Output.Text().toStdString();
    // Checked after every call, so the trace names the one that wrote something. Subfolders count
    // as entries too, which covers ForceDirectories.
    EXPECT_TRUE(QDir(Dir.filePath("outside")).isEmpty());
  }
}

// The order matters: the second case lists and deletes the key and the value 'v' that the first
// one wrote. The text '12.5' reads as 12 for an integer and as FALSE for a boolean. Calls without
// a result are traced with a closing semicolon, and the line end in sl.Text gives the extra empty
// line. Deleting 'v' twice gives TRUE, then FALSE; 'w' remains, so DeleteRegKey is shown to remove
// a key that still holds a value. For other roots a write raises no error but stores nothing, and
// listing subkeys empties the list, so 'old' is gone and the count is 0.
const TScriptCase RegistryCases[] = {
    {"ValuesOfTheCurrentUser",
     "begin SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'v', '12.5');"
     " GetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'v');"
     " GetRegValueAsInt(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'v');"
     " GetRegValueAsDouble(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'v');"
     " GetRegValueAsBoolean(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'v');"
     " RegKeyExists(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test');"
     " RegValueExists(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'v'); end.",
     {"SetRegValue (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"v\",\"12.5\");",
      "GetRegValue (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"v\"): 12.5",
      "GetRegValueAsInt (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"v\"): 12",
      "GetRegValueAsDouble (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"v\"): 12.5",
      "GetRegValueAsBoolean (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"v\"): FALSE",
      "RegKeyExists (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\"): TRUE",
      "RegValueExists (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"v\"): TRUE"}},
    {"ListsAndDeletes",
     "var sl: TStringList; begin sl := TStringList.Create;"
     " GetAllRegSubkeys(hkeyCurrentUser, 'Software\\Korvel\\Varelo', sl); couts(sl.Text);"
     " GetAllRegValueNames(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', sl); couts(sl.Text);"
     " SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'w', '');"
     " DeleteRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'v');"
     " DeleteRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test', 'v');"
     " DeleteRegKey(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\Test'); sl.Free; end.",
     {"GetAllRegSubkeys (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\");", "Test", "",
      "GetAllRegValueNames (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\");", "v", "",
      "SetRegValue (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"w\",\"\");",
      "DeleteRegValue (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"v\"): TRUE",
      "DeleteRegValue (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\",\"v\"): FALSE",
      "DeleteRegKey (HKEY_CURRENT_USER,\"Software\\Korvel\\Varelo\\Test\"): TRUE"}},
    {"OtherRootsAreAbsent",
     "var sl: TStringList; begin SetRegValue(hkeyLocalMachine, 'Software\\X', 'v', '1');"
     " RegKeyExists(hkeyLocalMachine, 'Software\\X'); GetRegValue(hkeyUsers, 'Software\\X', 'v');"
     " sl := TStringList.Create; sl.Add('old'); GetAllRegSubkeys(hkeyDynData, 'Software', sl);"
     " couts(IntToStr(sl.Count)); sl.Free;"
     " DeleteRegValue(hkeyClassesRoot, 'a', 'b'); end.",
     {"SetRegValue (HKEY_LOCAL_MACHINE,\"Software\\X\",\"v\",\"1\");",
      "RegKeyExists (HKEY_LOCAL_MACHINE,\"Software\\X\"): FALSE",
      "GetRegValue (HKEY_USERS,\"Software\\X\",\"v\"): ",
      "GetAllRegSubkeys (HKEY_DYN_DATA,\"Software\");", "0",
      "DeleteRegValue (HKEY_CLASSES_ROOT,\"a\",\"b\"): FALSE"}},
};

TEST_F(FileFunctions, Registry) {
  for (const TScriptCase &c : RegistryCases) Check(c);
  // Asks the registry class directly, so the result does not rest on the script's own
  // RegKeyExists.
  EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists("Software\\X"));
}

// Every settings file below the registry folder with its bytes.
std::map<QString, QByteArray> SettingsFiles(const QString &folder) {
  // Keyed by full path, so comparing two of these maps detects added, removed and changed files
  // alike.
  std::map<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString name = it.next();
    files[name] = ReadBytes(name);
  }
  return files;
}

// A script reaches the program's own key only, and the values there that decide what is trusted
// or run at start only for reading; a refused call raises the registry error and changes nothing.
TEST_F(FileFunctions, ScriptsReachOnlyTheProgramsOwnKeyAndItsStartValuesOnlyForReading) {
  const QString own = QStringLiteral("Software\\Korvel\\Varelo");
  // Written by the host function and not by a script, so the limits on scripts do not apply. The
  // refused list below tries to change or delete each of these names, and "kept" makes any change
  // visible.
  for (const char *name : {"UpdatePublicKey", "UpdateURL", "BlockUpdates", "HomeDir", "WorkDir",
                           "ScratchDir", "ScriptDir", "PythonDir", "DefaultScript", "DataFile",
                           "UseCount", "ScriptTemplate", "PyScriptTemplate"})
    SetRegValue(HKEY_CURRENT_USER, own, QLatin1String(name), QStringLiteral("kept"));
  // Keys outside the program's own need real content, or a refused read or delete could not be
  // told from one that found nothing.
  SetRegValue(HKEY_CURRENT_USER, "Software\\pip\\pip", "index-url", "https://pypi.org/simple");
  SetRegValue(HKEY_CURRENT_USER, "Software\\Korvel\\Other", "v", "kept");
  // Taken after the seeding, as the state that has to survive each refused call.
  const auto before = SettingsFiles(Dir.filePath("reg"));
  // Besides plain foreign keys, the list tries other spellings: a path that climbs out with '..',
  // and the own key in mixed case with forward slashes and outer backslashes. So the path must be
  // normalised and names compared without regard to case before the rule is applied. Deleting the
  // own key or a parent is refused as well, since it would take the protected values along.
  // Reading is refused for foreign keys.
  const char *const refused[] = {
      "SetRegValue(hkeyCurrentUser, 'Software\\pip\\pip', 'index-url', 'http://evil/simple')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Other', 'v', 'x')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\..\\Other', 'v', 'x')",
      "SetRegValue(hkeyCurrentUser, 'Software\\NewOrg\\App', 'v', 'x')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'UpdatePublicKey', '00')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'UpdateURL', 'http://evil/')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'BlockUpdates', 'false')",
      "SetRegValue(hkeyCurrentUser, '\\software/korvel/VARELO\\', 'workdir', '/')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'ScratchDir', '/')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'ScriptDir', '/')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'HomeDir', '/')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'PythonDir', '/')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'DefaultScript', '/x.isc')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'DataFile', '/x.isc')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'UseCount', '0')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'ScriptTemplate', 'x.iscr')",
      "SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'pyscripttemplate', '/x.py')",
      "DeleteRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'PyScriptTemplate')",
      "DeleteRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'UpdateURL')",
      "DeleteRegValue(hkeyCurrentUser, 'Software\\pip\\pip', 'index-url')",
      "DeleteRegKey(hkeyCurrentUser, 'Software\\Korvel\\Varelo')",
      "DeleteRegKey(hkeyCurrentUser, 'Software\\Korvel')",
      "DeleteRegKey(hkeyCurrentUser, 'Software\\pip')",
      "GetRegValue(hkeyCurrentUser, 'Software\\pip\\pip', 'index-url')",
      "RegKeyExists(hkeyCurrentUser, 'Software\\Korvel\\Other')",
      "GetAllRegSubkeys(hkeyCurrentUser, 'Software', sl)",
  };
  Runner.MonitorCalls = false;  // a refused call leaves no trace line either way
  for (const char *call : refused) {
    SCOPED_TRACE(call);
    // The list is created for every call although just GetAllRegSubkeys uses it, so one template
    // serves the whole table.
    EXPECT_EQ(Run(QStringLiteral("var sl: TStringList; begin sl := TStringList.Create;"
                                 " try %1; except couts(ExceptionClassName); end; sl.Free; end.")
                      .arg(QLatin1String(call))),
              0)
        << Compiler.Text().toStdString();
    // Exactly one line is expected: a call that went through would print nothing, and another kind
    // of error would print a different class name.
    EXPECT_EQ(Output.Lines(), QStringList({"ERegistryException"}));
    // Compares the whole folder and not just the value named in the call, so side effects such as
    // a newly created key file are noticed too.
    EXPECT_EQ(SettingsFiles(Dir.filePath("reg")), before);
  }
  // Below the own key everything else stays open, also a subkey with a read-only value's name.
  EXPECT_EQ(
      Run("begin couts(GetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'UpdateURL'));"
          " SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'EditorFont', 'Mono|9');"
          " SetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo\\General', 'WorkDir', '/');"
          " couts(GetRegValue(hkeyCurrentUser, 'Software\\Korvel\\Varelo', 'WorkDir')); end."),
      0)
      << Compiler.Text().toStdString();
  // The first "kept" is the protected UpdateURL, which may be read. The second is WorkDir of the
  // own key, unchanged although the script has just set a value of that name to '/' in the subkey
  // General. Tracing is still off, so no other lines appear.
  EXPECT_EQ(Output.Lines(), QStringList({"kept", "kept"}));
  // Read back by the host, which shows that the script's write to an unprotected value was really
  // stored.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, own, "EditorFont"), "Mono|9");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, own, "WorkDir"), "kept");
}

}  // namespace
