// What the tests of the model windows share.
#include "modelwindowfixture.h"

#include "controls/reportlistview.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "foundation/singleshot.h"
#include "regressionfixture.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// Sets up a running main window with the wine data for tests of the model windows, and answers the
// dialogs those windows open. SetUp registers the window classes, creates the main window and
// loads the data; TearDown undoes this. Dialogs are answered by a polling timer that has to be
// started before the click that opens them, because the click may not return until the dialog is
// closed. The multicollinearity window is replaced by a plain list that counts its recalculations.
TMultiCollinStandIn::TMultiCollinStandIn() {
  RLVars = new TReportListView(this);
  RLVars->setObjectName(QStringLiteral("RLVars"));
  RLVars->SetNrOfColumns(3);
  RLVars->SetCheckedCol(3, true);
  RLVars->SetNrOfRows(CurrentDataTable().NrOfColumns());
  for (int r = 1; r <= RLVars->NrOfRows(); ++r) {
    RLVars->SetElem(0, r, QString::number(r));
    // All rows start checked, so a window that fails to clear the other columns is noticed.
    RLVars->SetElemChecked(3, r, true);
  }
}

void WhenVisible(QObject *Owner, std::function<QWidget *()> Dialog, std::function<void()> Answer) {
  auto *timer = new QTimer(Owner);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Dialog, Answer] {
    // Dialog is called anew at each tick, since the window may not exist yet when the timer
    // starts.
    QWidget *d = Dialog();
    if (!d || !d->isVisible()) return;
    // Stopped before Answer runs, because Answer may process events and a further tick would
    // answer twice. deleteLater is used as the timer is still inside its own signal.
    timer->stop();
    timer->deleteLater();
    Answer();
  });
  timer->start(5);
}

void ChooseColumns(QObject *Owner, TReportListView *List, const std::vector<int> &Columns) {
  bool answered = false;
  WhenVisible(
      Owner, [] { return FrmSelVar(); },
      [&] {
        TFrmSelVar *dialog = FrmSelVar();
        dialog->ClearSelection();
        for (int c : Columns) dialog->SetSelCol(c, true);
        // Tells a dialog that has been answered from one not shown yet: both are invisible to the
        // wait below.
        answered = true;
        if (Columns.empty())
          dialog->reject();
        else
          dialog->accept();
      });
  QTest::mouseClick(List->viewport(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered && !FrmSelVar()->isVisible(); }, 5000));
  QCoreApplication::processEvents();
}

ModelWindowWorld::ModelWindowWorld(std::function<void()> Register, QString ClassName)
    : FRegister(std::move(Register)), FClassName(std::move(ClassName)) {}

ModelWindowWorld::~ModelWindowWorld() = default;

void ModelWindowWorld::SetUp() {
  ShellWorld::SetUp();
  ASSERT_TRUE(BootstrapSettings(Env()));
  OnMsgDialogShown = [this](TMessageForm &form) {
    Shown << form.MessageText();
    // Falls back to OK if the box has no button of the wanted kind.
    form.Button(form.Button(Answer) ? Answer : mbOK)->click();
  };
  RegisterDataeditWindows();
  FRegister();
  // Registered under the real window's class name, by which GlobalForm finds it later.
  RegisterWindowClass("TFrmMultiCollin", {[] { return new TMultiCollinStandIn; }, false, {}});
  FFrm = std::make_unique<TFrmVarelo>();
  FFrm->resize(1400, 900);
  CreateStartWindows();
  FFrm->show();
  ASSERT_TRUE(LoadWineWithCultivarOne(CurrentDataTable()));
  // The data were there before the window: the editor's announcement of them would reset it.
  if (FrmDataEdit) FrmDataEdit->UpdateTimer->Stop();
  CurrentDataFile = Path(QStringLiteral("wine.asc"));
}

void ModelWindowWorld::TearDown() {
  // Freed before its class is unregistered; deleting a null pointer does nothing if the test never
  // opened the window.
  delete GlobalForm(FClassName);
  UnregisterWindowClass(FClassName);
  delete GlobalForm(QStringLiteral("TFrmMultiCollin"));
  UnregisterWindowClass(QStringLiteral("TFrmMultiCollin"));
  FFrm.reset();
  // The handler captures this fixture, so it must not outlive it. It is cleared after the main
  // window is gone, so that message boxes shown on closing are still answered.
  OnMsgDialogShown = nullptr;
  CurrentDataTable().Resize(0, 0);
  ShellWorld::TearDown();
}

void ModelWindowWorld::Deliver() {
  // Several rounds, as handling one event can queue the next.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void ModelWindowWorld::Choose(TReportListView *List, const std::vector<int> &Columns) {
  ChooseColumns(FFrm.get(), List, Columns);
}

void ModelWindowWorld::WhenVisible(std::function<QWidget *()> Dialog,
                                   std::function<void()> Answer) {
  ::WhenVisible(FFrm.get(), std::move(Dialog), std::move(Answer));
}

void ModelWindowWorld::ExpectVIFWindowMarks(QAbstractButton *Button,
                                            const std::vector<int> &Descriptors) {
  ASSERT_TRUE(Button->isEnabled());
  Button->click();
  auto *vif = qobject_cast<TMultiCollinStandIn *>(GlobalForm("TFrmMultiCollin"));
  ASSERT_NE(vif, nullptr);
  for (int r = 1; r <= vif->RLVars->NrOfRows(); ++r)
    EXPECT_EQ(vif->RLVars->GetElemChecked(3, r),
              std::find(Descriptors.begin(), Descriptors.end(), r) != Descriptors.end())
        << r;
  // The counter is never reset, so a second click in the same test would give 2.
  EXPECT_EQ(vif->Recalculations, 1);
}

TNTabEd *ModelWindowWorld::CopiedToSlot3(QAbstractButton *Button) {
  WhenVisible([] { return qobject_cast<QWidget *>(GlobalForm("TFrmAuxmSel")); },
              [] {
                auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel"));
                // The array counts from 0, so index 2 is slot 3.
                chooser->RBAuxM[2]->setChecked(true);
                chooser->BButOKClick();
              });
  Button->click();
  auto *clip = qobject_cast<TFrmAuxmats *>(GlobalForm("TFrmAuxmats"));
  return clip ? clip->SlotGrid(3) : nullptr;
}
