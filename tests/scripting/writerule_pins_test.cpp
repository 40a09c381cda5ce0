// What the write rule trusts is pinned when it is loaded or chosen: another user of a shared
// folder who swaps the data file, its folder or a folder or file chosen in a dialog for a link
// (or for another file or folder) between the load and the write gets no byte of the user's
// script, and the write is refused; without a swap the same writes go where they always went.
#include "scripting_helpers.h"

#include "../common/filetesthelpers.h"
#include "../common/windowlesscommandhost.h"

#include "datatable/datatable.h"
#include "platform/pascal/pscall.h"
#include "scripting/library/writerule.h"
#include "shell/cmdscript.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datafilepin.h"
#include "shell/idtfile_dataset.h"

#include "foundation/filesys.h"

#include <QFile>

#include <functional>

namespace {

class PinTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    for (const char *sub : {"home/bin", "home/other", "shared/proj", "shared/chosen"})
      QDir(Dir.path()).mkpath(sub);
    FHome = qgetenv("HOME");
    qputenv("HOME", Dir.filePath("home").toLocal8Bit());
    WriteBytes(Home("bin/backup.sh"), Victim);
    WriteBytes(Home("bin/data.idt"), Victim);
    WriteBytes(Home("other/pick.csv"), Victim);
    ASSERT_TRUE(SaveVrloFile(Data()));
    ASSERT_EQ(UserLoads(), idtOk);  // the user loads the shared file
  }
  void TearDown() override {
    CurrentDataFile = NoNameDataFile;
    BeginScriptWriteRule();
    qputenv("HOME", FHome);
    RunnerTest::TearDown();
  }

 public:
  // The data file loaded as the user's load loads it: pinned as it was read. RunRead, when set,
  // runs the read.
  TIdtResult UserLoads(const TReadRunner &RunRead = {}) {
    int version = 0;
    TReadFile read;
    const TIdtResult result =
        LoadVrloFile(Data(), version, false, nullptr, nullptr, RunRead, &read);
    if (result == idtOk) PinDataFile(read.Pin);
    return result;
  }
  QString Home(const QString &name) const { return Dir.filePath("home/" + name); }
  QString Shared(const QString &name) const { return Dir.filePath("shared/" + name); }
  QString Data() const { return Shared("proj/data.idt"); }
  // The other user: Name is moved aside and a link to Target put in its place.
  void SwapForLink(const QString &Name, const QString &Target) {
    ASSERT_TRUE(QDir().rename(Name, Name + ".old"));
    ASSERT_TRUE(QFile::link(Target, Name));
  }
  // Each statement of Body in a try block of its own, reporting "refused" when refused.
  QStringList RunEach(const QStringList &Body) {
    QString source = "begin";
    for (const QString &statement : Body)
      source += " try " + statement + "; except couts('refused'); end;";
    Output.Clear();
    EXPECT_EQ(Run(source + " end."), 0) << Compiler.Text().toStdString();
    return Output.Lines();
  }
  // "written", or "refused" when Write raised the script error of a refusal.
  static QString Outcome(const std::function<void()> &Write) {
    try {
      Write();
      return "written";
    } catch (const EPsScriptError &) {
      return "refused";
    }
  }

  static inline const QByteArray Victim = "#!/bin/sh\necho victim\n";

 private:
  QByteArray FHome;
};

// A swap by the other user, the writes the user's script then makes and the files outside that
// must stay as they were.
struct TSwapCase {
  const char *Name;
  std::function<void(PinTest &)> Swap;
  std::function<QStringList(PinTest &)> Writes;
  std::function<QStringList(PinTest &)> Untouched;
};

QStringList AllRefused(const QStringList &Results) {
  return QStringList(Results.size(), "refused") == Results ? QStringList({"all refused"}) : Results;
}

// A DeleteVrloFile that removes nothing gives -1.
const QStringList DataFileWrites = {
    "SaveVrloFile(CurrentDataFile)",
    "AppendToTextFile(CurrentDataFile, 'planted')",
    "if DeleteVrloFile(CurrentDataFile) <> 0 then couts('refused')",
};

QStringList ScriptWrites(PinTest &t, const QStringList &Body) {
  const QStringList lines = t.RunEach(Body);
  return lines.size() == Body.size() ? AllRefused(lines) : lines;
}

// The data file's writes and a ".csv" beside it.
QStringList DataFolderWrites(PinTest &t) {
  return ScriptWrites(
      t, DataFileWrites +
             QStringList{"AppendToTextFile('" + t.Shared("proj/result.csv") + "', 'planted')"});
}

// The calls of the write rule that AppendToTextFile, SaveVrloFile, DeleteVrloFile and
// ForceDirectories make, for a pick in a dialog of the run (a removal or a folder that is not
// made counts as refused).
QStringList DirectWrites(const QString &File, const QString &Folder) {
  QStringList results;
  results << PinTest::Outcome(
      [&] { WriteScriptFile(File, [](const QString &f) { AppendToTextFile(f, "planted"); }); });
  results << PinTest::Outcome([&] {
    TScriptWriteFile file(File);
    SaveVrloFile(file.Path());
    file.Commit();
  });
  results << PinTest::Outcome([&] {
    if (!RemoveScriptFile(File)) throw EPsScriptError("EInOutError", "not removed");
  });
  if (!Folder.isEmpty())
    results << PinTest::Outcome([&] {
      if (!MakeScriptFolders(Folder + "/made")) throw EPsScriptError("EInOutError", "not made");
    });
  return results;
}

class SwapTest : public PinTest, public ::testing::WithParamInterface<TSwapCase> {};

TEST_P(SwapTest, TheWriteIsRefusedAndNothingOutsideChanges) {
  const TSwapCase &c = GetParam();
  c.Swap(*this);
  const QStringList untouched = c.Untouched(*this);
  EXPECT_EQ(c.Writes(*this), QStringList({"all refused"}));
  for (const QString &name : untouched) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(ReadBytes(name), Victim);
  }
  EXPECT_FALSE(QFile::exists(Home("bin/result.csv")));
  EXPECT_FALSE(QFile::exists(Home("other/made")));
}

// A folder chosen in a dialog of the run, then swapped for a link to ~/other.
QStringList ChosenFolderWrites(PinTest &t) {
  BeginScriptWriteRule();
  AddScriptDialogFolder(t.Shared("chosen"));
  t.SwapForLink(t.Shared("chosen"), t.Home("other"));
  return AllRefused(DirectWrites(t.Shared("chosen/pick.csv"), t.Shared("chosen")));
}

// A file chosen in a dialog of the run, then swapped for a link to ~/bin/backup.sh.
QStringList ChosenFileWrites(PinTest &t) {
  WriteBytes(t.Shared("chosen/pick.csv"), "picked\n");
  BeginScriptWriteRule();
  AddScriptDialogFile(t.Shared("chosen/pick.csv"));
  t.SwapForLink(t.Shared("chosen/pick.csv"), t.Home("bin/backup.sh"));
  return AllRefused(DirectWrites(t.Shared("chosen/pick.csv"), QString()));
}

const TSwapCase SwapCases[] = {
    {"DataFileSwappedForALink",
     [](PinTest &t) { t.SwapForLink(t.Data(), t.Home("bin/backup.sh")); },
     [](PinTest &t) { return ScriptWrites(t, DataFileWrites); },
     [](PinTest &t) { return QStringList({t.Home("bin/backup.sh")}); }},
    {"DataFileReplacedByAnotherFile",
     [](PinTest &t) {
       // moved aside, not removed: a removed file's inode may be given to the new one at once
       ASSERT_TRUE(QDir().rename(t.Data(), t.Data() + ".old"));
       WriteBytes(t.Data(), PinTest::Victim);
     },
     [](PinTest &t) { return ScriptWrites(t, DataFileWrites); },
     [](PinTest &t) { return QStringList({t.Data()}); }},
    {"DataFolderSwappedForALink",
     [](PinTest &t) { t.SwapForLink(t.Shared("proj"), t.Home("bin")); }, DataFolderWrites,
     [](PinTest &t) {
       return QStringList({t.Home("bin/data.idt"), t.Home("bin/backup.sh")});
     }},
    {"DataFolderReplacedByAnotherFolder",
     [](PinTest &t) {
       ASSERT_TRUE(QDir().rename(t.Shared("proj"), t.Shared("proj.old")));
       QDir(t.Shared("")).mkpath("proj");
       WriteBytes(t.Data(), PinTest::Victim);
     },
     DataFolderWrites, [](PinTest &t) { return QStringList({t.Data()}); }},
    {"ChosenFolderSwappedForALink", [](PinTest &) {}, ChosenFolderWrites,
     [](PinTest &t) { return QStringList({t.Home("other/pick.csv")}); }},
    {"ChosenFileSwappedForALink", [](PinTest &) {}, ChosenFileWrites,
     [](PinTest &t) { return QStringList({t.Home("bin/backup.sh")}); }},
};

INSTANTIATE_TEST_SUITE_P(Swaps, SwapTest, ::testing::ValuesIn(SwapCases),
                         [](const ::testing::TestParamInfo<TSwapCase> &info) {
                           return std::string(info.param.Name);
                         });

TEST_F(PinTest, TheMessageNamesWhatNowLeadsElsewhere) {
  SwapForLink(Shared("proj"), Home("bin"));
  Output.Clear();
  EXPECT_EQ(Run("begin try SaveVrloFile(CurrentDataFile); except couts(ExceptionMessage); end; "
                "end."),
            0);
  ASSERT_EQ(Output.LineCount(), 1);
  EXPECT_TRUE(Output.Line(0).contains(QString("\"%1\" no longer leads where it did when the data "
                                              "file was loaded")
                                          .arg(Shared("proj"))))
      << Output.Line(0).toStdString();
}

// Without a swap the data file and files beside it are written, again and again (each save puts
// a new file at the name), and deleted; a folder and a file chosen in a dialog likewise.
TEST_F(PinTest, WithoutASwapTheWritesGoWhereTheyAlwaysWent) {
  EXPECT_EQ(RunEach({"couts(IntToStr(SaveVrloFile(CurrentDataFile)))",
                     "couts(IntToStr(SaveVrloFile(CurrentDataFile)))",
                     "AppendToTextFile('" + Shared("proj/result.csv") + "', 'r')",
                     "AppendToTextFile('" + Shared("proj/result.csv") + "', 's')",
                     "couts(IntToStr(DeleteVrloFile(CurrentDataFile)))",
                     "couts(IntToStr(SaveVrloFile(CurrentDataFile)))"}),
            QStringList({"0", "0", "0", "0"}));
  EXPECT_EQ(UserLoads(), idtOk);
  EXPECT_EQ(ReadBytes(Shared("proj/result.csv")), "r\r\ns\r\n");
  // A later run counts the same data file.
  EXPECT_EQ(RunEach({"couts(IntToStr(SaveVrloFile(CurrentDataFile)))"}), QStringList({"0"}));

  WriteBytes(Shared("chosen/pick.csv"), "picked\n");
  BeginScriptWriteRule();
  AddScriptDialogFolder(Shared("chosen"));
  AddScriptDialogFile(Shared("chosen/pick.csv"));
  EXPECT_EQ(DirectWrites(Shared("chosen/pick.csv"), Shared("chosen")),
            QStringList({"written", "written", "written", "written"}));
  EXPECT_EQ(DirectWrites(Shared("chosen/sub.csv"), QString()),
            QStringList({"written", "written", "written"}));
  EXPECT_TRUE(QFileInfo(Shared("chosen/made")).isDir());
  for (const char *outside : {"home/bin/backup.sh", "home/bin/data.idt", "home/other/pick.csv"})
    EXPECT_EQ(ReadBytes(Dir.filePath(outside)), Victim);
}

// Another user renames a link over the data file's name the moment the load has opened it, before
// the load reads it (a second process watching the folder does so): the load reads the file it
// opened, the pin holds that file, and the user's next script gets no byte into the file the link
// leads to.
TEST_F(PinTest, ASwapInsideTheLoadLeavesThePinOnTheFileRead) {
  ASSERT_EQ(UserLoads([this](const std::function<void(const TReadProgressEvent &)> &Read) {
              SwapForLink(Data(), Home("bin/backup.sh"));
              Read({});
            }),
            idtOk);
  EXPECT_EQ(ScriptWrites(*this, DataFileWrites), QStringList({"all refused"}));
  EXPECT_EQ(ReadBytes(Home("bin/backup.sh")), Victim);
  // A name that is a link is not loaded at all.
  EXPECT_EQ(UserLoads(), idtRefused);
  EXPECT_EQ(ReadBytes(Home("bin/backup.sh")), Victim);
}

// A command script runs unattended, often handed over by someone else: a data file that it loads
// is no file the user chose, so the next VrloPascal run may write neither it nor files beside it.
TEST_F(PinTest, ADataFileACommandScriptLoadedCountsForNoLaterRun) {
  QDir(Dir.path()).mkpath("home/proj");
  const QString results = Home("proj/results.idt");
  ASSERT_TRUE(SaveVrloFile(results));
  ASSERT_TRUE(CurrentDataTable().ExportAsASC(Home("proj/results.asc"), 6).isEmpty());
  for (const QString &line :
       {"loadidtfile(" + results + ")", "importascfile(" + Home("proj/results.asc") + ")"}) {
    SCOPED_TRACE(line.toStdString());
    WriteBytes(Shared("proj/handed.isc"), (line + "\n").toLatin1());
    TWindowlessCommandHost<true> host;
    TCommandScript script(CurrentDataTable(), host);
    int lines = 0;
    QString error;
    ASSERT_EQ(script.Execute(Shared("proj/handed.isc"), lines, error), 0) << error.toStdString();
    ASSERT_TRUE(CurrentDataFile.startsWith(Home("proj/results.")));
    const QStringList writes =
        DataFileWrites + QStringList{"AppendToTextFile('" + Home("proj/result.csv") + "', 'x')"};
    EXPECT_EQ(ScriptWrites(*this, writes), QStringList({"all refused"}));
    EXPECT_FALSE(QFile::exists(Home("proj/result.csv")));
  }
}

// The data file counts only as it was pinned at its load: a name made current without a load
// (or by a run) widens nothing.
TEST_F(PinTest, ADataFileNameWithoutItsLoadCountsForNothing) {
  CurrentDataFile = Shared("chosen/set.idt");
  EXPECT_EQ(RunEach({"AppendToTextFile('" + Shared("chosen/x.csv") + "', 'x')"}),
            QStringList({"refused"}));
  EXPECT_FALSE(QFile::exists(Shared("chosen/x.csv")));
}

}  // namespace
