// The world of the model-window tests.
#include "modelwindowworld.h"

#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "foundation/singleshot.h"
#include "regression/frmmodelwindow.h"
#include "regression/frmregressionwindows.h"
#include "regressionfixture.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmselvar.h"
#include "shell/windowregistry.h"
#include "tests/common/eventwait.h"
#include "tests/common/testpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <array>

// Gives the model-window tests their surroundings: a main window with the wine data loaded,
// automatic answers to dialogs and message boxes, and checks shared by several windows. SetUp and
// TearDown build and remove the main window around each test. The helpers that open a dialog first
// call WhenVisible, whose timer answers it, and then click. Further helpers look at charts: one
// saves a picture, one reads the caption, and one zooms in and checks that the 1:1 button restores
// the view.
TMultiCollinStandIn::TMultiCollinStandIn() {
  RLVars = new TReportListView(this);
  RLVars->setObjectName(QStringLiteral("RLVars"));
  RLVars->SetNrOfColumns(3);
  RLVars->SetCheckedCol(3, true);
  RLVars->SetNrOfRows(CurrentDataTable().NrOfColumns());
  for (int r = 1; r <= RLVars->NrOfRows(); ++r) {
    RLVars->SetElem(0, r, QString::number(r));
    // Every mark starts set, so the later check also proves that the columns not chosen were
    // cleared.
    RLVars->SetElemChecked(3, r, true);
  }
}

void ModelWindowWorld::SetUp() {
  ShellWorld::SetUp();
  ASSERT_TRUE(BootstrapSettings(Env()));
  // Collects the text of each message box for the test to inspect and presses a button at once,
  // since an open modal box would hold up the test.
  OnMsgDialogShown = [this](TMessageForm &form) {
    Shown << form.MessageText();
    form.Button(form.Button(Answer) ? Answer : mbOK)->click();
  };
  RegisterDataeditWindows();
  RegisterRegressionWindows();
  RegisterFolderWindows();
  FFrm = std::make_unique<TFrmVarelo>();
  FFrm->resize(1400, 900);
  CreateStartWindows();
  FFrm->show();
  ASSERT_TRUE(LoadWineWithCultivarOne(CurrentDataTable()));
  // The data were there before the window: the editor's announcement of them would reset it.
  QuietDataEditor();
  CurrentDataFile = Path(QStringLiteral("wine.asc"));
}

void ModelWindowWorld::TearDown() {
  // The main window goes first, while message boxes are still answered and the data table still
  // has its contents.
  FFrm.reset();
  OnMsgDialogShown = nullptr;
  // The table is shared by the whole process, so it is emptied for the next test.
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
                // Set before the dialog closes. The wait below needs it, as an invisible dialog
                // could also be one that has not opened yet.
                answered = true;
                if (Columns.empty())
                  dialog->reject();
                else
                  dialog->accept();
              });
  QTest::mouseClick(List->viewport(), Qt::LeftButton);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return answered && !FrmSelVar()->isVisible(); }, EventWaitLimitMs));
  QCoreApplication::processEvents();
}

void ModelWindowWorld::WhenVisible(std::function<QWidget *()> Dialog,
                                   std::function<void()> Answer) {
  // The main window owns the timer, so one whose dialog never appears is deleted with it. FFrm
  // therefore has to exist before the call.
  auto *timer = new QTimer(FFrm.get());
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Dialog, Answer] {
    QWidget *d = Dialog();
    // Until the dialog is visible the tick does nothing and the timer tries again 5 ms later.
    if (!d || !d->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    Answer();
  });
  timer->start(5);
}

void ModelWindowWorld::Screenshot(QWidget &w, const QString &Name) {
  // Lets pending layout and paint events finish, so the picture shows the current state.
  QCoreApplication::processEvents();
  QDir().mkpath(VareloTestOutput());
  EXPECT_TRUE(w.grab().save((VareloTestOutput() + QStringLiteral("/")) + Name + ".png"));
}

void ModelWindowWorld::Deliver() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void ModelWindowWorld::QuietDataEditor() {
  if (FrmDataEdit) FrmDataEdit->UpdateTimer->Stop();
}

QString ModelWindowWorld::DrawnCaption(TDEridi &Chart) {
  // The image only gives the painter a surface of the chart's size for laying out the title. Its
  // pixels are never read, so it is not filled.
  QImage canvas(Chart.size(), QImage::Format_RGB32);
  QPainter painter(&canvas);
  return Chart.TitleLayout(painter).Caption;
}

// Compares the axis ranges before a zoom with those after the button is clicked. The chart must
// already show a range with positive width and height.
void ModelWindowWorld::ExpectOneToOneRedraws(const TModelChart &Chart) {
  TDEridi &c = *Chart.Chart;
  // The order is x low, y low, x high, y high, so odd indexes belong to the y axis; the tolerance
  // below relies on this.
  const auto view = [&c] {
    return std::array<double, 4>{c.ScaleX(1).RangeLow(), c.ScaleY(1).RangeLow(),
                                 c.ScaleX(1).RangeHigh(), c.ScaleY(1).RangeHigh()};
  };
  const std::array<double, 4> drawn = view();
  const double w = drawn[2] - drawn[0], h = drawn[3] - drawn[1];
  ASSERT_GT(w, 0) << c.objectName().toStdString();
  ASSERT_GT(h, 0) << c.objectName().toStdString();
  // Zooms to the lower left tenth in each direction: a range of 0 to 50 becomes 0 to 5.
  c.SetRange(1, drawn[0], drawn[1], drawn[0] + w / 10, drawn[1] + h / 10);
  // Proves that the zoom took effect. Without it a button that does nothing would pass, since the
  // range would never have changed.
  ASSERT_LT(c.ScaleX(1).RangeHigh(), drawn[2]) << c.objectName().toStdString();
  Chart.OneToOne->click();
  const std::array<double, 4> again = view();
  // The tolerance is a billionth of the axis's own extent, because x and y can differ widely in
  // scale.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(again[size_t(i)], drawn[size_t(i)], 1e-9 * (i % 2 ? h : w))
        << c.objectName().toStdString() << " " << i;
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
  EXPECT_EQ(vif->Recalculations, 1);
  // The window and its class are removed after the check, so another call needs the class
  // registered again.
  delete vif;
  UnregisterWindowClass("TFrmMultiCollin");
}

TNTabEd *ModelWindowWorld::CopiedToSlot3(QAbstractButton *Button) {
  // Started before the click, because the chooser may keep the click from returning until it is
  // answered.
  WhenVisible([] { return qobject_cast<QWidget *>(GlobalForm("TFrmAuxmSel")); },
              [] {
                auto *chooser = qobject_cast<TFrmAuxmSel *>(GlobalForm("TFrmAuxmSel"));
                chooser->RBAuxM[2]->setChecked(true);
                chooser->BButOKClick();
              });
  Button->click();
  auto *clip = qobject_cast<TFrmAuxmats *>(GlobalForm("TFrmAuxmats"));
  // Null if the clipboard window did not open, so the caller has to check the grid before using
  // it.
  return clip ? clip->SlotGrid(3) : nullptr;
}
