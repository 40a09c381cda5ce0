// The script editor as a free window over the maximised main window: the preferences dialog it
// opens, closed with Escape, gives the activation and the focus back to the editor.
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "shell/commdata.h"
#include "shell/frmprogrambody.h"
#include "shell/frmsetupgeneral.h"
#include "shell/frmsplash.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Floats the script editor as its own window and checks that a modal dialog opened from it hands
// activation and focus back. SetUp builds the main window and the start windows, the test detaches
// the editor and works on it, and TearDown destroys the main window before it deletes the editor
// form. The main window belongs to the fixture, while the editor is reached through the window
// registry by class name.
class EditorDialogs : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    LoadEnglishTexts();
    FFrm = std::make_unique<TFrmVarelo>();
    CreateStartWindows();
    FFrm->showMaximized();
    CloseOnEscape = true;
  }
  void TearDown() override {
    FFrm.reset();
    delete GlobalForm("TFrmScriptEdit");
    ReleaseSplash();
    ShellWorld::TearDown();
  }
  std::unique_ptr<TFrmVarelo> FFrm;
};

TEST_F(EditorDialogs, PreferencesClosedWithEscapeGiveTheFocusBackToTheEditor) {
  FFrm->MenuItem(QStringLiteral("MenScriptEditor"))->trigger();
  auto *editor = qobject_cast<TFrmScriptEdit *>(GlobalForm("TFrmScriptEdit"));
  ASSERT_NE(editor, nullptr);
  AttachFormToDesktop(editor, false);
  editor->NewScript();
  QWidget *window = OuterFrame(editor)->window();
  ASSERT_NE(window, FFrm.get());
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  TScriptCodeEditor *code = editor->Editor(editor->ActiveTab());
  code->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), code);

  QPointer<QWidget> dialog;
  // The click below does not return until the dialog is closed, so the check and the Escape are
  // queued first and run inside the dialog's own event loop.
  QTimer::singleShot(0, [&dialog, window] {
    dialog = QApplication::activeModalWidget();
    ASSERT_NE(qobject_cast<TFrmSetupGeneral *>(dialog.data()), nullptr);
    EXPECT_EQ(dialog->parentWidget(), window);
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), Qt::Key_Escape);
  });
  QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("SButPreferences")),
                    Qt::LeftButton);
  // Null when the queued step found no modal window or the dialog was destroyed on closing.
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isVisible());
  // While open the dialog was a child of the editor's window; closing it gives it back to the main
  // window.
  EXPECT_EQ(dialog->parentWidget(), FFrm.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_EQ(QApplication::activeWindow(), window);
  EXPECT_EQ(QApplication::focusWidget(), code);
}

}  // namespace
