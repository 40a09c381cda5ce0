// The world of the model-window tests.
#include "modelwindowworld.h"

#include "controls/reportlistview.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "foundation/singleshot.h"
#include "regression/frmregressionwindows.h"
#include "regressionfixture.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmselvar.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void ModelWindowWorld::SetUp() {
  ShellWorld::SetUp();
  ASSERT_TRUE(BootstrapSettings(Env()));
  OnMsgDialogShown = [this](TMessageForm &form) {
    Shown << form.MessageText();
    form.Button(form.Button(Answer) ? Answer : mbOK)->click();
  };
  RegisterDataeditWindows();
  RegisterRegressionWindows();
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
  FFrm.reset();
  OnMsgDialogShown = nullptr;
  CurrentDataTable().Resize(0, 0);
  ShellWorld::TearDown();
}

void ModelWindowWorld::Choose(TReportListView *List, const std::vector<int> &Columns) {
  bool answered = false;
  WhenVisible([] { return FrmSelVar(); },
              [&] {
                TFrmSelVar *dialog = FrmSelVar();
                dialog->ClearSelection();
                for (int c : Columns) dialog->SetSelCol(c, true);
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

void ModelWindowWorld::WhenVisible(std::function<QWidget *()> Dialog,
                                   std::function<void()> Answer) {
  auto *timer = new QTimer(FFrm.get());
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Dialog, Answer] {
    QWidget *d = Dialog();
    if (!d || !d->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    Answer();
  });
  timer->start(5);
}

void ModelWindowWorld::Screenshot(QWidget &w, const QString &Name) {
  QCoreApplication::processEvents();
  QDir().mkpath(VARELO_TEST_OUTPUT);
  EXPECT_TRUE(w.grab().save(VARELO_TEST_OUTPUT "/" + Name + ".png"));
}

void ModelWindowWorld::Deliver() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}
