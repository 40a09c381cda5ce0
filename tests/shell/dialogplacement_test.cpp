// Where the dialogs open: centred on the window they were opened from, inside the screen and
// below the main window's menu and tool bar; once moved they keep their place.
#include "controls/frmseldir.h"
#include "shell/frmdatalist.h"
#include "shell/frmsetupgeneral.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmupdate.h"
#include "shell/frmvarelo.h"
#include "shell/frmvrloabout.h"
#include "shell/frmsplash.h"
#include "shellfixture.h"
#include "tests/common/qtprinters.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

enum TOpener { MainWindowParent, FreeWindowParent, ActiveFreeWindow };

struct TDialogRow {
  const char *name;
  TOpener Opener;
  std::function<QDialog *(QWidget *Parent)> Make;
};

QFileDialog *ScriptFileDialog(QWidget *Parent) {
  auto *dialog = new QFileDialog(Parent);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  return dialog;
}

class DialogPlacement : public ShellWorld, public testing::WithParamInterface<TDialogRow> {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->show();
    FFrm->showNormal();
    FFrm->setGeometry(Area().adjusted(0, 0, -40, -40));
    FFree.setGeometry(QRect(Area().center() - QPoint(230, 150), QSize(500, 400)));
    FFree.show();
    QApplication::setActiveWindow(&FFree);
  }
  void TearDown() override {
    FFrm.reset();
    ReleaseSplash();
    ShellWorld::TearDown();
  }
  QRect Area() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
  int BarsBottom() const { return FFrm->centralWidget()->mapToGlobal(QPoint()).y(); }
  QWidget *Parent(TOpener Opener) {
    if (Opener == MainWindowParent) return FFrm.get();
    return Opener == FreeWindowParent ? &FFree : nullptr;
  }
  void ExpectCentredOn(const QWidget &Dialog, const QWidget &On) const {
    using testing::PrintToString;
    const QRect frame = Dialog.frameGeometry();
    EXPECT_TRUE(Area().contains(frame))
        << PrintToString(frame) << " outside " << PrintToString(Area());
    EXPECT_GE(frame.top(), BarsBottom()) << PrintToString(frame);
    // Centred, pushed only as far as the room below the bars needs it.
    const QRect room = Area().adjusted(0, BarsBottom() - Area().top(), 0, 0);
    QRect centred = frame;
    centred.moveCenter(On.frameGeometry().center());
    const QPoint at(std::clamp(centred.left(), room.left(), room.right() + 1 - frame.width()),
                    std::clamp(centred.top(), room.top(), room.bottom() + 1 - frame.height()));
    EXPECT_LE((frame.topLeft() - at).manhattanLength(), 2)
        << PrintToString(frame) << " centred on " << PrintToString(On.frameGeometry());
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  QWidget FFree;
};

TEST_P(DialogPlacement, OpensCentredOnItsWindowEveryTimeUnlessMoved) {
  const TDialogRow &row = GetParam();
  const std::unique_ptr<QDialog> dialog(row.Make(Parent(row.Opener)));
  const QWidget &on = row.Opener == MainWindowParent ? static_cast<QWidget &>(*FFrm) : FFree;
  // Where the dialog may shrink, small enough to fit the room around its window's centre on the offscreen screen.
  dialog->resize(dialog->size().boundedTo(QSize(380, 300)));
  dialog->show();
  ExpectCentredOn(*dialog, on);
  dialog->hide();
  // Shown again after its window moved, it follows that window.
  const_cast<QWidget &>(on).move(on.pos() + QPoint(20, 10));
  dialog->show();
  ExpectCentredOn(*dialog, on);
  dialog->hide();
  // A place of its own it keeps.
  const QSize size = dialog->frameGeometry().size();
  const QPoint own(std::max(0, Area().right() + 1 - size.width()),
                   Area().bottom() + 1 - size.height());
  dialog->move(own);
  dialog->show();
  EXPECT_EQ(dialog->pos(), own);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogPlacement,
    testing::Values(
        TDialogRow{"Preferences", MainWindowParent,
                   [](QWidget *p) { return new TFrmSetupGeneral(p); }},
        TDialogRow{"About", MainWindowParent, [](QWidget *p) { return new TFrmVrloAbout(p); }},
        TDialogRow{"Update", MainWindowParent, [](QWidget *p) { return new TFrmUpdate(p); }},
        TDialogRow{"FileBrowser", FreeWindowParent,
                   [](QWidget *p) { return new TFrmDataList(p); }},
        TDialogRow{"ScriptFileDialog", FreeWindowParent, ScriptFileDialog},
        TDialogRow{"FolderDialog", FreeWindowParent, [](QWidget *p) { return new TFrmSelDir(p); }},
        // The watch name and colour dialogs have no parent: the active window opened them.
        TDialogRow{"WatchDialog", ActiveFreeWindow,
                   [](QWidget *p) { return new TFrmEdString(p); }},
        TDialogRow{"ColourDialog", ActiveFreeWindow,
                   [](QWidget *p) {
                     auto *dialog = new QColorDialog(p);
                     dialog->setOption(QColorDialog::DontUseNativeDialog);
                     return dialog;
                   }}),
    RowName<TDialogRow>);

}  // namespace
