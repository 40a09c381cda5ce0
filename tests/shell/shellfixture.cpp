// The temporary world of the shell's tests.
#include "shellfixture.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/registryhelpers.h"
#include "foundation/singleshot.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmsplash.h"
#include "shell/fileopener.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTest>

// Runs both before and after each ShellWorld test, since these values are global and would
// otherwise carry over from one test to the next.
void ResetShellState() {
  HomeDir.clear();
  UserDataDir.clear();
  WorkDir.clear();
  ScratchDir.clear();
  ScriptDir.clear();
  HomeDirReadOnly = WorkDirReadOnly = false;
  ActionLogLevel = 1;
  ActionLogMaxSize = 1000;
  SetSettingsStartValues();
  AutoDDWndList = false;
  StartFile.clear();
  CurrentDataFile = NoNameDataFile;
  PythonDir.clear();
  PythonVersion.clear();
  PythonVersionCode = 0;
  UseCount = 0;
  MsgDlgLanguage = 1;
  LanguageIndex = 1;
  ReleaseProgramState();
}

// The thread starts inside the initialiser list and writes to the other members at once. That
// works because FThread is declared last in the class, so the others already have their start
// values.
THandOverStart::THandOverStart(const QString &FileName, const QString &Socket)
    : FThread([this, FileName, Socket] {
        FAnswered = HandOverFile(FileName, FCode, Socket, 60000);
        // Set last, so whoever sees it true also sees the finished answer and code.
        FDone = true;
      }) {}

THandOverStart::~THandOverStart() {
  // Destroying a std::thread that is still joinable ends the program, so the join must happen even
  // if the test never called Finish.
  Finish();
}

// May be called repeatedly: once the thread is joined, both the loop and the join are skipped and
// the stored code is returned. After a timeout the failure is recorded, but the join still waits
// for the thread to end.
int THandOverStart::Finish() {
  const QDeadlineTimer limit(60000);
  while (!FDone && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (FThread.joinable()) {
    EXPECT_TRUE(FDone) << "the second start got no answer within a minute";
    FThread.join();
  }
  return FCode;
}

// A file that can't be opened gives the same empty array as an empty file; use QFile::exists to
// tell them apart.
QByteArray ReadFileBytes(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders and replaces existing content. A failed ASSERT leaves only this
// function, so the calling test carries on.
void WriteFileBytes(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void LoadEnglishTexts() {
  QFile english((VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl")));
  if (english.open(QIODevice::ReadOnly)) Translator->LoadFromStream(english);
  // A test in another language leaves its language behind otherwise.
  MsgDlgLanguage = uint8_t(lgEnglish);
  LanguageIndex = int(lgEnglish);
}

// The windows go before the data set is emptied. The caller's pointer is null afterwards, and a
// data editor that was never created is fine, as deleting null does nothing.
void CloseMainWindow(std::unique_ptr<TFrmVarelo> &Frm) {
  Frm.reset();
  delete FrmDataEdit;
  ReleaseSplash();
  OnMsgDialogShown = nullptr;
  CurrentDataTable().Clear();
}

void SettleBroadcasts() {
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return !BroadcastPending() && !(FrmDataEdit && FrmDataEdit->UpdateTimer->IsActive()); },
      EventWaitLimitMs));
  // One more pass for events that were posted while the wait was finishing.
  QCoreApplication::processEvents();
}

void ShellWorld::SetUp() {
  // Everything below builds paths from this folder, so set-up stops here without it.
  ASSERT_TRUE(FRoot.isValid());
  SetRegistryFolder(Path(QStringLiteral("registry")));
  QDir().mkpath(Home());
  const QDir shipped((VareloSourceDir() + QStringLiteral("/resources/lang")));
  for (const QString &name : shipped.entryList({QStringLiteral("*.itl")}))
    QFile::copy(shipped.filePath(name), Home() + name);
  // The English file is there twice, under its own name and as varelo.itl.
  QFile::copy(shipped.filePath(QStringLiteral("varelo-eng.itl")), Home() + "varelo.itl");
  ResetShellState();
}

void ShellWorld::TearDown() {
  ResetShellState();
  LoadEnglishTexts();
  SetRegistryFolder(QString());
}

// The callbacks hold this fixture's address, so the environment must not outlive the test.
// Messages are stored without their dialog type.
TBootstrapEnv ShellWorld::Env() {
  TBootstrapEnv env;
  env.ExecutableDir = Home();
  env.ExecutableName = Home() + QStringLiteral("varelo");
  env.UserDataDir = UserDir();
  env.DefaultWorkDir = Path(QStringLiteral("user/data/"));
  env.DefaultScratchDir = Path(QStringLiteral("cache/scratch/"));
  env.DefaultScriptDir = Path(QStringLiteral("user/scripts/"));
  env.ShowMessage = [this](const QString &text, TMsgDlgType) { Messages << text; };
  env.ChooseFolder = [this](const QString &, const QString &caption, QString &chosen) {
    ChooserCaptions << caption;
    chosen = Chosen;
    return !Chosen.isEmpty();
  };
  return env;
}

QString ShellWorld::MainValue(const QString &name) const {
  return GetRegValue(HKEY_CURRENT_USER, MainRegKey, name);
}

void ShellWorld::SetMainValue(const QString &name, const QString &value) const {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, name, value);
}
