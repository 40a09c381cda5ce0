// The action log: its line format, stage entries, level 0, the halving at the size cap, and a
// link at its name or at the name of the halving's copy that gets nothing.
#include "shell/progdirs.h"

#include "foundation/errors.h"
#include "shellfixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace {

class ActionLog : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    WorkDir = Path("work/");
    ScratchDir = Path("scratch/");
    QDir().mkpath(WorkDir);
    QDir().mkpath(ScratchDir);
  }
  QString LogName() const { return WorkDir + ActionLogFileName; }
  QStringList LogLines() const {
    QStringList lines = QString::fromLatin1(ReadFileBytes(LogName())).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // Seven lines of 99 bytes with CR LF: 700 bytes.
  void WriteSevenLines() {
    QByteArray bytes;
    for (int i = 1; i <= 7; ++i)
      bytes += QByteArray("line") + QByteArray::number(i) + QByteArray(93, 'x') + "\r\n";
    WriteFileBytes(LogName(), bytes);
  }
};

TEST_F(ActionLog, FirstEntryCreatesTheFileWithTimeStampAndStageCode) {
  WriteActionLog(1, StageEntry(0, "*** Initializing ***"));
  const QStringList lines = LogLines();
  ASSERT_EQ(lines.size(), 1);
  static const QRegularExpression form(
      R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d: \[\*\] \[######00\] \*\*\* Initializing \*\*\*$)");
  EXPECT_TRUE(form.match(lines[0]).hasMatch()) << lines[0].toStdString();
}

TEST_F(ActionLog, StageCodesHaveTwoDigits) {
  EXPECT_EQ(StageEntry(1, "PythonDir: /usr/bin/"), "[*] [######01] PythonDir: /usr/bin/");
  EXPECT_EQ(StageEntry(20, "Activating GUI"), "[*] [######20] Activating GUI");
}

TEST_F(ActionLog, LevelZeroTouchesNoFile) {
  ActionLogLevel = 0;
  WriteActionLog(1, "nothing");
  EXPECT_FALSE(QFile::exists(LogName()));
}

TEST_F(ActionLog, LogOfExactlyTheCapIsNotShortened) {
  WriteSevenLines();
  ActionLogMaxSize = 1;
  WriteFileBytes(LogName(), ReadFileBytes(LogName()) + QByteArray(1024 - 700 - 2, 'y') + "\r\n");
  WriteActionLog(1, "new");
  EXPECT_EQ(LogLines().size(), 9);
}

TEST_F(ActionLog, SevenLinesOverTheCapKeepTheirLastFourAndTheNewEntry) {
  WriteSevenLines();
  ActionLogMaxSize = 0;  // 700 bytes are over a cap of 0 KiB
  WriteActionLog(1, "new");
  const QStringList lines = LogLines();
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[0].startsWith("line4"));
  EXPECT_TRUE(lines[3].startsWith("line7"));
  EXPECT_TRUE(lines[4].endsWith(": new"));
}

TEST_F(ActionLog, OneByteOverTheCapIsShortened) {
  WriteSevenLines();
  ActionLogMaxSize = 1;
  WriteFileBytes(LogName(), ReadFileBytes(LogName()) + QByteArray(1024 - 700 - 1, 'y') + "\r\n");
  WriteActionLog(1, "new");
  EXPECT_EQ(LogLines().size(), 5);  // 8 lines, 4 dropped, one added
}

// Another user of a shared work folder puts a link, or a second hard link, to a file of the
// user's at the log's name: the entry goes nowhere, the file is left as it was and the caller
// hears of it.
TEST_F(ActionLog, ALinkAtTheLogsNameReceivesNothing) {
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    const QString victim = Path(hard ? "victim-hard.sh" : "victim.sh");
    WriteFileBytes(victim, "#!/bin/sh\n");
    QFile::remove(LogName());
    if (hard)
      ASSERT_EQ(
          ::link(QFile::encodeName(victim).constData(), QFile::encodeName(LogName()).constData()),
          0);
    else
      ASSERT_TRUE(QFile::link(victim, LogName()));
    for (int level : {0, 1}) {
      ActionLogMaxSize = level;  // also when the log is to be halved first
      EXPECT_THROW(WriteActionLog(1, "entry"), EQKTError);
    }
    EXPECT_EQ(ReadFileBytes(victim), "#!/bin/sh\n");
  }
}

// The halving copies the log through "$$ACTLOGTEMP.TXT" in the scratch folder, which may be
// shared too: a link at that name gets none of the log's lines, and the log is not halved.
TEST_F(ActionLog, ALinkAtTheNameOfTheHalvingsCopyReceivesNothing) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared ? "no scratch folder yet: the copy goes to the work folder" : "scratch");
    const QString victim = Path("victim.sh");
    WriteFileBytes(victim, "#!/bin/sh\n");
    if (shared) ScratchDir.clear();
    const QString temp = (shared ? WorkDir : ScratchDir) + "$$ACTLOGTEMP.TXT";
    ASSERT_TRUE(QFile::link(victim, temp));
    WriteSevenLines();
    ActionLogMaxSize = 0;
    EXPECT_THROW(WriteActionLog(1, "new"), EQKTError);
    EXPECT_EQ(ReadFileBytes(victim), "#!/bin/sh\n");
    EXPECT_EQ(LogLines().size(), 7);
    QFile::remove(temp);
  }
  // Without the link the copy stays behind, as it always did.
  WriteActionLog(1, "new");
  EXPECT_EQ(LogLines().size(), 5);
  EXPECT_EQ(QString::fromLatin1(ReadFileBytes(WorkDir + "$$ACTLOGTEMP.TXT")).count("\r\n"), 4);
}

}  // namespace
