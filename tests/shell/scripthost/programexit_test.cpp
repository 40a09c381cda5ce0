// The end of the program: Exit, the main window's close box and the session's end close every
// window of the program and end the message loop, with the chartbook, a help viewer, the script
// editor, the report window and a free matrix window (which refuses to close while the program
// runs) open.
#include "controls/messagedialog.h"
#include "dataedit/frmmatrix.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/chartbook/frmchart.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace {

struct TEnding {
  const char *name;
  std::function<void(TFrmVarelo &)> End;
};

class ProgramExit : public ShellWorld, public testing::WithParamInterface<TEnding> {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    LoadEnglishTexts();
    RegisterScriptingWindows();
    RegisterWindowClass(MatrixWindowClass, {[] { return new TFrmMatrix; }, true, {}});
    InstallHelpViewer();
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(form.Button(mbNo) ? mbNo : mbOK)->click();
    };
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1200, 800);
    CreateStartWindows();
    FFrm->show();
  }
  void TearDown() override {
    // the announcement of the last window's close, which the ended loop left
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    for (const char *name : {"TFrmChart", "TFrmScriptEdit", "TFrmProtoc", MatrixWindowClass})
      delete GlobalForm(name);
    UnregisterWindowClass(MatrixWindowClass);
    CloseMainWindow(FFrm);
    ReleaseHelpViewer();
    ShellWorld::TearDown();
  }
  // The windows of the program on the screen, by name.
  static QStringList OpenWindows() {
    QStringList open;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowType() != Qt::ToolTip) open << w->objectName();
    return open;
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
};

TEST_P(ProgramExit, ClosesEveryWindowAndEndsTheMessageLoop) {
  ProgramChartbook()->show();
  ShowHelpTopic(QStringLiteral("protocol_window"));
  FFrm->MenuItem(QStringLiteral("MenScriptEditor"))->trigger();
  FrmProtoc()->show();
  AttachFormToDesktop(qobject_cast<QWidget *>(GlobalForm(MatrixWindowClass)), false);
  for (const char *name :
       {"FrmVarelo", "FrmChart", "FrmHelpViewer", "FrmScriptEdit", "FrmProtoc", "FrmMatrix"})
    ASSERT_TRUE(OpenWindows().contains(QLatin1String(name))) << name;
  QTimer::singleShot(0, FFrm.get(), [this] { GetParam().End(*FFrm); });
  // Fails the test only when the program would stay: the loop ends at once otherwise.
  QTimer stays;
  QObject::connect(&stays, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  stays.start(20000);
  EXPECT_EQ(QApplication::exec(), 0) << OpenWindows().join(' ').toStdString();
  EXPECT_TRUE(OpenWindows().isEmpty()) << OpenWindows().join(' ').toStdString();
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramExit,
    testing::Values(
        TEnding{"Exit", [](TFrmVarelo &w) { w.MenuItem(QStringLiteral("MenExit"))->trigger(); }},
        TEnding{"CloseBox", [](TFrmVarelo &w) { w.windowHandle()->close(); }},
        TEnding{"SessionEnd", [](TFrmVarelo &) { QCoreApplication::quit(); }}),
    RowName<TEnding>);

}  // namespace
