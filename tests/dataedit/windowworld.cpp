// The data-editing windows' test world.
#include "windowworld.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmdataeditwindows.h"
#include "dataedit/frmmatrix.h"
#include "datatable/datatable.h"
#include "platform/registry.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace {

// Builds and dismantles the program's main window around each data-editing test. SetUp points
// registry and home into the temporary FRoot before the bootstrap runs, and registers the window
// classes before the start windows are created. TearDown removes the windows first and then resets
// the state that outlives the fixture: table, settings, translator and registry folder. The
// remaining methods load the sample, take pictures and find windows by class name through
// GlobalForm. A class listed here is deleted if still open, and unregistered, after each test.
const QStringList DataeditClasses = {
    "TFrmMatrix",  "TFrmAuxmats",   "TFrmMatrixStack", "TFrmNomEdit",          "TFrmAuxmSel",
    "TFrmDateGen", "TFrmImportXLS", "TFrmImportCsv",   "TFrmSimpleTextImport", "TFrmImportText"};

}  // namespace

void WindowWorld::SetUp() {
  ASSERT_TRUE(FRoot.isValid());
  SetRegistryFolder(FRoot.path() + QStringLiteral("/registry"));
  const QString home = FRoot.path() + QStringLiteral("/home/");
  QDir().mkpath(home);
  const QDir shipped((VareloSourceDir() + QStringLiteral("/resources/lang")));
  for (const QString &name : shipped.entryList({QStringLiteral("*.itl")}))
    QFile::copy(shipped.filePath(name), home + name);
  QFile::copy(shipped.filePath(QStringLiteral("varelo-eng.itl")), home + "varelo.itl");
  TBootstrapEnv env;
  env.ExecutableDir = home;
  env.ExecutableName = home + QStringLiteral("varelo");
  env.UserDataDir = FRoot.path() + QStringLiteral("/user/");
  env.DefaultWorkDir = FRoot.path() + QStringLiteral("/user/data/");
  env.DefaultScratchDir = FRoot.path() + QStringLiteral("/cache/scratch/");
  env.DefaultScriptDir = FRoot.path() + QStringLiteral("/user/scripts/");
  env.ShowMessage = [](const QString &, TMsgDlgType) {};
  env.ChooseFolder = [](const QString &, const QString &, QString &) { return false; };
  ASSERT_TRUE(BootstrapSettings(env));
  // Clicks Answer where the box has that button and OK otherwise: with mbYes, a Yes/No box gets
  // Yes and a plain notice gets OK. A box must therefore offer one of the two.
  OnMsgDialogShown = [this](TMessageForm &form) {
    Shown << form.MessageText();
    form.Button(form.Button(Answer) ? Answer : mbOK)->click();
  };
  RegisterDataeditWindows();
  FFrm = std::make_unique<TFrmVarelo>();
  FFrm->resize(1200, 800);
  CreateStartWindows();
  FFrm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FFrm.get()));
  Deliver();
  // Drops what startup reported, so a test finds only its own messages in Shown.
  Shown.clear();
}

void WindowWorld::TearDown() {
  OnMsgDialogShown = nullptr;
  for (const QString &name : DataeditClasses) {
    // Deletes top-level windows only. Forms inside a desktop frame are child widgets and go with
    // the main window below.
    if (auto *form = qobject_cast<QWidget *>(GlobalForm(name)); form && form->isWindow())
      delete form;
    UnregisterWindowClass(name);
  }
  FFrm.reset();
  delete FrmDataEdit;
  // The report window is a window of its own: left open, it would lie over the next test's
  // windows and take their mouse.
  delete FrmProtoc();
  ReleaseSplash();
  CurrentDataTable().Clear();
  CurrentDataTable().Resize(5, 100);
  CurrentDataComment.clear();
  CurrentDataFile = NoNameDataFile;
  SetSettingsStartValues();
  ReleaseProgramState();
  QFile english((VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl")));
  if (english.open(QIODevice::ReadOnly)) Translator->LoadFromStream(english);
  SetRegistryFolder(QString());
}

void WindowWorld::Deliver() {
  // A handler may queue further events, which a later pass delivers.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void WindowWorld::Screenshot(QWidget *Form, const QString &Name) {
  // The cast gives null for a form without a desktop frame, which is then grabbed by itself.
  QWidget *frame = qobject_cast<QMdiSubWindow *>(Form->parentWidget());
  QDir().mkpath(VareloTestOutput());
  const QImage image = (frame ? frame : Form)->grab().toImage();
  EXPECT_FALSE(image.isNull());
  EXPECT_TRUE(image.save((VareloTestOutput() + QStringLiteral("/")) + Name + QStringLiteral(".png")));
}

void WindowWorld::LoadSample() {
  FFrm->LoadASCFile(SampleFile, false);
  Deliver();
}

TFrmMatrix *WindowWorld::Matrix() const {
  return qobject_cast<TFrmMatrix *>(GlobalForm(QStringLiteral("TFrmMatrix")));
}

TFrmAuxmats *WindowWorld::Clipboard() const {
  return qobject_cast<TFrmAuxmats *>(GlobalForm(QStringLiteral("TFrmAuxmats")));
}
