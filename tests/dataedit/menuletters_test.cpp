// Alt and a letter of the main menu open that menu whichever of the program's windows is active:
// the matrix window on the desktop (its "&Edit" button has the same letter) and as a free window.
#include "controls/matview.h"
#include "dataedit/frmmatrix.h"

#include "shell/frmvarelo.h"
#include "windowworld.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class MenuLetters : public WindowWorld {
 protected:
  // The popup Alt+Letter opens with the focus on Target's focus widget, then closed again.
  static QWidget *PopupOfAltKey(QWidget *Target, Qt::Key Letter) {
    QWidget *focus = Target->focusWidget() ? Target->focusWidget() : Target;
    QTest::keyClick(focus, Letter, Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    if (popup) popup->close();
    return popup;
  }
};

TEST_F(MenuLetters, OpenTheMainMenuFromTheMatrixWindowOnTheDesktopAndFree) {
  TFrmMatrix *m = Matrix();
  QWidget *edit = FFrm->MenuItem("MenEdit")->menu();
  QWidget *help = FFrm->MenuItem("MenHelp")->menu();
  for (bool free : {false, true}) {
    SCOPED_TRACE(free ? "free window" : "on the desktop");
    if (free) AttachFormToDesktop(m, false);
    BringWindowToFront(m);
    m->MVData->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m->window()));
    // twice: a shortcut that two widgets share goes to each of them in turn
    EXPECT_EQ(PopupOfAltKey(m, Qt::Key_E), edit);
    EXPECT_EQ(PopupOfAltKey(m, Qt::Key_E), edit);
    EXPECT_EQ(PopupOfAltKey(m, Qt::Key_H), help);
  }
  AttachFormToDesktop(m, true);
}

// as the script editor: a free window with a menu bar of its own keeps its letters
TEST_F(MenuLetters, AWindowWithItsOwnMenuBarKeepsItsLetters) {
  QWidget own;
  auto *bar = new QMenuBar(&own);
  QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->addAction(QStringLiteral("Undo"));
  own.resize(300, 200);
  own.show();
  own.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&own));
  EXPECT_EQ(PopupOfAltKey(&own, Qt::Key_E), edit);
  EXPECT_EQ(PopupOfAltKey(&own, Qt::Key_H), nullptr);
}

}  // namespace
