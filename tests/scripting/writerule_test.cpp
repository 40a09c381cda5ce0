// The write rule of scripts: allowed folders, relative names, "..", links leading out, dialog
// folders, and the engine's file classes going through it.
#include "scripting_helpers.h"

#include "scripting/library/writerule.h"
#include "shell/commdata.h"

#include <QFile>

namespace {

class WriteRuleTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    QDir(Dir.path()).mkpath("outside");
    QDir(Dir.path()).mkpath("data");
    QDir(Dir.path()).mkpath("chosen");
    QFile::link(Dir.filePath("outside"), Dir.filePath("work/out"));
    CurrentDataFile = Dir.filePath("data/set.idt");
  }
  void TearDown() override {
    CurrentDataFile = NoNameDataFile;
    ClearScriptDialogFolders();
    RunnerTest::TearDown();
  }
};

TEST_F(WriteRuleTest, Cases) {
  const std::pair<QString, bool> cases[] = {
      {"result.txt", true},
      {"sub/new/result.txt", true},
      {"../scratch/x.txt", true},
      {"../outside/x.txt", false},
      {"../../x.txt", false},
      {"out/x.txt", false},
      {Dir.filePath("scripts/a.iscr"), true},
      {Dir.filePath("data/other.asc"), true},
      {Dir.filePath("chosen/x.txt"), false},
      {"/etc/passwd", false},
  };
  for (const auto &[name, allowed] : cases)
    EXPECT_EQ(ScriptMayWrite(name), allowed) << name.toStdString();
  AddScriptDialogFolder(Dir.filePath("chosen"));
  EXPECT_TRUE(ScriptMayWrite(Dir.filePath("chosen/x.txt")));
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

}  // namespace
