// The write rule of scripts: allowed folders, relative names, "..", links leading out, dialog
// folders, the data file, the home folder and dot-names, Python files, names with control
// characters, hard links and names flipped to links after the check, and the engine's file
// classes going through it.
#include "scripting_helpers.h"

#include "../common/filetesthelpers.h"

#include "foundation/registryhelpers.h"
#include "platform/registry.h"
#include "scripting/library/writerule.h"
#include "shell/commdata.h"
#include "shell/datafilepin.h"
#include "shell/idtfile_dataset.h"

#include <QFile>

#include <unistd.h>

namespace {

// The data file pinned by its name, as the user's load or save pins the file it read or wrote.
void PinAsTheUserLoaded() {
  PinDataFile(TPathPin::File(CurrentDataFile));
}

class WriteRuleTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    QDir(Dir.path()).mkpath("outside");
    QDir(Dir.path()).mkpath("data");
    QDir(Dir.path()).mkpath("chosen");
    QFile::link(Dir.filePath("outside"), Dir.filePath("work/out"));
    QDir(Dir.path()).mkpath("home/proj");
    FHome = qgetenv("HOME");
    qputenv("HOME", Dir.filePath("home").toLocal8Bit());
    CurrentDataFile = Dir.filePath("data/set.idt");
    PinAsTheUserLoaded();
    BeginScriptWriteRule();  // the data file is the one current when a run starts
  }
  void TearDown() override {
    CurrentDataFile = NoNameDataFile;
    BeginScriptWriteRule();
    qputenv("HOME", FHome);
    RunnerTest::TearDown();
  }
  QString Home(const QString &name) const { return Dir.filePath("home/" + name); }
  // The rule refuses Name, and a script's AppendToTextFile to it fails with a message naming Why.
  void ExpectAppendRefused(const QString &Name, const char *Why) {
    SCOPED_TRACE(Name.toStdString());
    EXPECT_FALSE(ScriptMayWrite(Name));
    Output.Clear();
    EXPECT_EQ(Run("begin try AppendToTextFile('" + Name +
                  "', 'import os'); except couts(ExceptionMessage); end; end."),
              0);
    EXPECT_TRUE(Output.Text().contains(QLatin1String(Why))) << Output.Text().toStdString();
  }

 private:
  QByteArray FHome;
};

TEST_F(WriteRuleTest, Cases) {
  const std::pair<QString, bool> cases[] = {
      {"result.txt", true},
      {"sub/new/result.txt", true},
      {"../scratch/x.txt", true},
      {"../outside/x.txt", false},
      {"../../x.txt", false},
      {"out/x.txt", false},
      {Dir.filePath("scripts/a.txt"), true},
      {Dir.filePath("scripts/a.iscr"), false},
      {Dir.filePath("data/other.asc"), true},
      {Dir.filePath("data/set.idt"), true},
      {Dir.filePath("data/notes.txt"), false},
      {Dir.filePath("data/sub/x.asc"), false},
      {Dir.filePath("data/.x.asc"), false},
      {".config/x.txt", false},
      {"sub/.git/config", false},
      {Dir.filePath("chosen/x.txt"), false},
      {"/etc/passwd", false},
  };
  for (const auto &[name, allowed] : cases)
    EXPECT_EQ(ScriptMayWrite(name), allowed) << name.toStdString();
  AddScriptDialogFolder(Dir.filePath("chosen"));
  EXPECT_TRUE(ScriptMayWrite(Dir.filePath("chosen/x.txt")));
  EXPECT_FALSE(ScriptMayWrite(Dir.filePath("chosen/.x.txt")));
  EXPECT_EQ(ScriptFileName("a/../b.txt"), QDir::cleanPath(Dir.filePath("work/b.txt")));
}

TEST_F(WriteRuleTest, ScriptsWriteRelativeNamesIntoTheWorkFolder) {
  EXPECT_EQ(Run("var sl: TStringList; begin sl := TStringList.Create; sl.Add('x');"
                " sl.SaveToFile('list.txt'); sl.LoadFromFile('list.txt'); couts(sl[0]); end."),
            0);
  EXPECT_TRUE(QFile::exists(Dir.filePath("work/list.txt")));
  EXPECT_EQ(Output.Lines(), QStringList({"x"}));
}

TEST_F(WriteRuleTest, AWriteOutsideIsACatchableErrorNamingThePath) {
  const QString target = QDir::cleanPath(Dir.filePath("outside/x.txt"));
  EXPECT_EQ(Run("var sl: TStringList; begin sl := TStringList.Create;"
                " try sl.SaveToFile('out/x.txt'); except couts(ExceptionMessage); end;"
                " try MMOutPut.Lines.SaveToFile('../outside/y.txt');"
                " except on E: EInOutError do couts('caught'); end; end."),
            0);
  ASSERT_EQ(Output.LineCount(), 2);
  EXPECT_TRUE(Output.Line(0).contains(QDir::cleanPath(Dir.filePath("work/out/x.txt"))))
      << Output.Line(0).toStdString();
  EXPECT_EQ(Output.Line(1), "caught");
  EXPECT_FALSE(QFile::exists(target));
}

TEST_F(WriteRuleTest, ReadsAreFree) {
  QFile f(Dir.filePath("outside/in.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("line\r\n");
  f.close();
  EXPECT_EQ(Run(QString("var sl: TStringList; begin sl := TStringList.Create;"
                        " sl.LoadFromFile('%1'); couts(sl[0]); end.")
                    .arg(Dir.filePath("outside/in.txt"))),
            0);
  EXPECT_EQ(Output.Lines(), QStringList({"line"}));
}

struct THomeCase {
  QString Work, DataFile, Chosen, Name;
  bool Allowed;
};

TEST_F(WriteRuleTest, TheHomeFolderItselfAndDotNamesNeverCount) {
  const THomeCase cases[] = {
      {Home(""), "", "", Home("notes.txt"), false},
      {Home(""), "", "", Home(".bashrc"), false},
      {Home(""), "", "", Home("proj/x.txt"), false},
      {Home("proj"), "", "", Home("proj/x.txt"), true},
      {Home("proj"), "", "", Home("proj/.env"), false},
      {Home("proj"), "", "", Home("proj/.git/hooks/x"), false},
      {Home("proj"), "", "", Home(".bashrc"), false},
      {Home(".config"), "", "", Home(".config/autostart/x.desktop"), false},
      {"/", "", "", Dir.filePath("outside/x.txt"), false},
      {Home("proj"), Home("set.idt"), "", Home("set.idt"), false},
      {Home("proj"), Home("set.idt"), "", Home("x.asc"), false},
      {Home("proj"), Dir.filePath(".hidden/set.idt"), "", Dir.filePath(".hidden/x.asc"), false},
      {Home("proj"), "", Home("result.txt"), Home("result.txt"), true},
      {Home("proj"), "", Home("result.txt"), Home("other.txt"), false},
      {Home("proj"), "", Home(".bashrc"), Home(".bashrc"), false},
  };
  for (const THomeCase &c : cases) {
    SCOPED_TRACE((c.Work + " " + c.DataFile + " " + c.Chosen + " " + c.Name).toStdString());
    WorkDir = c.Work.endsWith(u'/') ? c.Work : c.Work + u'/';
    CurrentDataFile = c.DataFile.isEmpty() ? NoNameDataFile : c.DataFile;
    PinAsTheUserLoaded();
    BeginScriptWriteRule();
    AddScriptDialogFile(c.Chosen);
    EXPECT_EQ(ScriptMayWrite(c.Name), c.Allowed);
  }
}

// A refusal says the rule that refuses: a chosen folder that is the home folder or holds it is
// named with the rule for chosen folders, any other place with the list of what may be written.
TEST_F(WriteRuleTest, RefusalsSayTheRuleThatApplies) {
  const QString chosenRule = QStringLiteral(
      "chosen in the folder dialog is the home folder or a folder above it, and such a folder "
      "makes nothing writable; a chosen folder counts when it lies below the home folder or "
      "outside it");
  const QString generalRule = QStringLiteral("folders chosen in a dialog (not the home folder or "
                                             "a folder above it)");
  const struct {
    QString Chosen, Name, Why;
  } cases[] = {
      {Dir.path(), Dir.filePath("outside/x.txt"), chosenRule},
      {Home(""), Home("notes.txt"), chosenRule},
      {"", Dir.filePath("outside/x.txt"), generalRule},
      {Home("proj"), Dir.filePath("outside/x.txt"), generalRule},
      {Dir.path(), Dir.filePath("outside/.x.txt"), generalRule},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE((c.Chosen + " " + c.Name).toStdString());
    BeginScriptWriteRule();
    AddScriptDialogFolder(c.Chosen);
    try {
      CheckScriptWrite(c.Name);
      ADD_FAILURE() << "allowed";
    } catch (const EPsScriptError &e) {
      EXPECT_TRUE(e.Message.contains(c.Name)) << e.what();
      EXPECT_TRUE(e.Message.contains(c.Why)) << e.what();
    }
  }
}

// A data set the script loads itself, from the home folder or elsewhere, makes nothing beside it
// writable, in this run or a later one.
TEST_F(WriteRuleTest, AFileAScriptLoadsWidensNothing) {
  QDir(Dir.path()).mkpath("home");
  ASSERT_TRUE(SaveVrloFile(Home("set.idt")));
  ASSERT_TRUE(SaveVrloFile(Dir.filePath("outside/set.idt")));
  const QString script = QStringLiteral(
      "var v: integer; begin"
      " LoadVrloFile('%1', v, false);"
      " try AppendToTextFile('%2', 'x'); except couts('refused'); end;"
      " try AppendToTextFile('%3', 'x'); except couts('refused'); end;"
      " LoadVrloFile('%4', v, false); couts(CurrentDataFile);"
      " try AppendToTextFile('%5', 'x'); except couts('refused'); end; end.");
  const QString source =
      script.arg(Home("set.idt"), Home(".bashrc"), Home("notes.txt"),
                 Dir.filePath("outside/set.idt"), Dir.filePath("outside/result.asc"));
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(Run(source), 0) << Compiler.Text().toStdString();
    EXPECT_EQ(Output.Lines(),
              QStringList({"refused", "refused", Dir.filePath("outside/set.idt"), "refused"}));
  }
  EXPECT_FALSE(QFile::exists(Home(".bashrc")));
  EXPECT_FALSE(QFile::exists(Home("notes.txt")));
  EXPECT_FALSE(QFile::exists(Dir.filePath("outside/result.asc")));
  // the data file the user had when the run started still counts
  CurrentDataFile = Dir.filePath("data/set.idt");
  PinAsTheUserLoaded();
  EXPECT_EQ(Run(QStringLiteral("begin AppendToTextFile('%1', 'x'); end.")
                    .arg(Dir.filePath("data/result.asc"))),
            0);
  EXPECT_TRUE(QFile::exists(Dir.filePath("data/result.asc")));
}

// Script statements that write the file NAME, each reporting "refused" when refused.
const char *const WritingStatements[] = {
    "AppendToTextFile('NAME', 'x')",
    "sl.SaveToFile('NAME')",
    "StoreMatrix('NAME', true, m, 'c')",
    "MMOutPut.Lines.SaveToFile('NAME')",
};

QString Attempts(const QString &Name) {
  QString body;
  for (const char *statement : WritingStatements)
    body += QStringLiteral(" try %1; except couts('refused'); end;")
                .arg(QString::fromLatin1(statement).replace("NAME", Name));
  return "var sl: TStringList; m: TDouble2DArray; begin sl := TStringList.Create; sl.Add('s');"
         " SetLength(m, 1, 1);" +
         body + " end.";
}

// An allowed name that is a second hard link of a file elsewhere ("work/notes.txt" made a hard
// link of ~/.bashrc) writes nothing into that file.
TEST_F(WriteRuleTest, AHardLinkToAFileOutsideIsRefused) {
  const QString victim = Dir.filePath("outside/victim.txt");
  WriteBytes(victim, "victim\n");
  ASSERT_EQ(::link(QFile::encodeName(victim).constData(),
                   QFile::encodeName(Dir.filePath("work/notes.txt")).constData()),
            0);
  EXPECT_EQ(Run(Attempts("notes.txt")), 0) << Compiler.Text().toStdString();
  EXPECT_EQ(Output.Lines(), QStringList(std::size(WritingStatements), "refused"));
  EXPECT_EQ(ReadBytes(victim), "victim\n");
}

// Another user of a shared data folder flips an allowed name to a link once the rule has passed
// it: nothing reaches the link's target.
TEST_F(WriteRuleTest, ANameFlippedToALinkAfterTheCheckSendsNothingThere) {
  const QString victim = Dir.filePath("outside/victim.txt");
  const QString name = Dir.filePath("data/shared.csv");
  WriteBytes(victim, "victim\n");
  int flips = 0;
  OnScriptWriteAllowed = [&](const QString &real) {
    ++flips;
    QFile::remove(real);
    QFile::link(victim, real);
  };
  for (const char *statement : WritingStatements) {
    SCOPED_TRACE(statement);
    QFile::remove(name);
    WriteBytes(name, "shared\n");
    flips = 0;
    Output.Clear();
    EXPECT_EQ(Run("var sl: TStringList; m: TDouble2DArray; begin sl := TStringList.Create;"
                  " SetLength(m, 1, 1); try " +
                  QString::fromLatin1(statement).replace("NAME", name) +
                  "; except couts('refused'); end; end."),
              0)
        << Compiler.Text().toStdString();
    EXPECT_EQ(flips, 1);
    EXPECT_EQ(Output.Lines(), QStringList({"refused"}));
    EXPECT_EQ(ReadBytes(victim), "victim\n");
  }
  OnScriptWriteAllowed = nullptr;
}

// A NUL or another control character cuts a name short where the system takes it: the name
// passes no rule and reaches no file function.
TEST_F(WriteRuleTest, NamesWithControlCharactersAreRefusedByEveryFileFunction) {
  const QString data = Dir.filePath("data");
  const QString nul = "'" + data + "/run.sh'#0'.csv'";
  const QString statements[] = {
      "AppendToTextFile(" + nul + ", 'x')",
      "sl.SaveToFile(" + nul + ")",
      "if FileExists(" + nul + ") then couts('exists')",
      "couts(IntToStr(LoadMatrix(" + nul + ", m, s)))",
      "if ForceDirectories('" + data + "/new'#9'dir') then couts('made')",
      "sl.LoadFromFile('" + data + "/x'#10'.txt')",
      "SaveMatrixBin(" + nul + ", m, 'id')",
  };
  QString body;
  for (const QString &statement : statements)
    body += QStringLiteral(" try %1; except on E: EInOutError do couts('refused'); end;")
                .arg(statement);
  EXPECT_EQ(Run("var sl: TStringList; m: TDouble2DArray; s: string; begin sl := "
                "TStringList.Create; SetLength(m, 1, 1);" +
                body + " end."),
            0)
      << Compiler.Text().toStdString();
  EXPECT_EQ(Output.Lines(), QStringList(std::size(statements), "refused"));
  EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// Python files would run with the user's full rights at a later import (a "skops.py" in the
// script folder, which a Python script's run puts on sys.path): no VrloPascal script writes one.
TEST_F(WriteRuleTest, PythonFilesAreNeverWritten) {
  AddScriptDialogFolder(Dir.filePath("chosen"));
  const QString names[] = {
      Dir.filePath("scripts/skops.py"), Dir.filePath("scripts/pkg/__init__.py"),
      "sitecustom.pth", "mod.PYC", Dir.filePath("chosen/native.so"), Dir.filePath("data/x.py"),
  };
  for (const QString &name : names) {
    ExpectAppendRefused(name, "Python file");
    EXPECT_FALSE(QFile::exists(ScriptFileName(name)));
  }
  EXPECT_TRUE(ScriptMayWrite(Dir.filePath("scripts/notes.txt")));
}

// A handed script that writes into the user's own script, a command script, a package or a
// template file would have the user's next click (and its Python question) run the planted code.
TEST_F(WriteRuleTest, ScriptsPackagesAndTemplatesAreNeverWritten) {
  SetRegistryFolder(Dir.filePath("reg"));
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, "ScriptTemplate", "starter.txt");
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, "PyScriptTemplate", "pystart.txt");
  AddScriptDialogFolder(Dir.filePath("chosen"));
  WriteBytes(Dir.filePath("scripts/daily_report.iscr"), "begin end.");
  WriteBytes(Dir.filePath("scripts/starter.txt"), "begin end.");
  const QString names[] = {
      Dir.filePath("scripts/daily_report.iscr"), Dir.filePath("scripts/sub/new.iscr"),
      "report.ISCR", "start.isc", Dir.filePath("chosen/tools.ispk"), Dir.filePath("data/x.pypk"),
      Dir.filePath("scripts/starter.txt"), Dir.filePath("scripts/pystart.txt"),
      "../scripts/starter.txt",
  };
  for (const QString &name : names) ExpectAppendRefused(name, "script file");
  EXPECT_EQ(ReadBytes(Dir.filePath("scripts/daily_report.iscr")), "begin end.");
  EXPECT_EQ(ReadBytes(Dir.filePath("scripts/starter.txt")), "begin end.");
  EXPECT_EQ(QDir(Dir.filePath("scripts")).entryList(QDir::Files),
            QStringList({"daily_report.iscr", "starter.txt"}));
  EXPECT_TRUE(ScriptMayWrite(Dir.filePath("scripts/notes.txt")));
  SetRegistryFolder(QString());
}

}  // namespace
