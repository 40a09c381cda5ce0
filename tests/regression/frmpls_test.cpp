// The PLS window opened through the window registry on the main window's desktop and driven
// through its controls: regression and discriminant mode on the wine data, the factor field's
// recalculation, the input messages, cross validation with its log and its Abort, the model file,
// the export of the estimates, and screenshots of every page in both modes.
#include "regression/frmpls.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmdataeditwindows.h"
#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/registryhelpers.h"
#include "foundation/singleshot.h"
#include "matrix/matrix.h"
#include "regression/frmregressionwindows.h"
#include "regressionfixture.h"
#include "shell/bootstrap.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprogrambody.h"
#include "shell/frmprotoc.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "tests/common/reportabort.h"
#include "tests/common/testpaths.h"
#include "tests/shell/shellfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

// Columns 4, 5 and 13 are left out because the tests use them as responses, and 14 to 17 hold the
// cultivar. Ten predictors allow at most 10 factors, the number many checks below expect.
const std::vector<int> Predictors = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12};

// Sets up a main window with the wine data for each test. Message boxes are collected in Shown and
// answered with Answer, so a test sets Answer before the step that asks.
class PLSWindow : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    ASSERT_TRUE(BootstrapSettings(Env()));
    // Notes the text and presses the chosen button. A box without that button gets OK, so with
    // Answer at mbNo a plain message is still closed.
    OnMsgDialogShown = [this](TMessageForm &form) {
      Shown << form.MessageText();
      form.Button(form.Button(Answer) ? Answer : mbOK)->click();
    };
    // The classes are registered before the main window and its start windows are created, so that
    // these can be opened by name.
    RegisterDataeditWindows();
    RegisterRegressionWindows();
    FFrm = std::make_unique<TFrmVarelo>();
    FFrm->resize(1400, 900);
    CreateStartWindows();
    FFrm->show();
    TDataTable &data = CurrentDataTable();
    ASSERT_TRUE(LoadWineWithCultivarOne(data));
    data.SetNrOfColumns(17);
    // Adds one 0/1 column for each of cultivars 2 and 3, in columns 16 and 17. A row with 2 in
    // column 14 gets 1 in column 16 and 0 in column 17.
    for (int k = 2; k <= 3; ++k) {
      data.SetColName(14 + k, QStringLiteral("Cultivar.%1").arg(k));
      for (int r = 1; r <= data.NrOfRows(); ++r) {
        data.SetElem(14 + k, r, data.Elem(14, r) == k ? 1.0 : 0.0);
        // Clears all state bits of the new cell, so it counts neither as empty nor as marked.
        data.SetCellState(14 + k, r, 0);
      }
    }
    // Keeps a delayed update of the data editor from running in the middle of a test.
    if (FrmDataEdit) FrmDataEdit->UpdateTimer->Stop();
    // Only the name is used: it is stored in the registry and gives the proposed model file name,
    // wine.plsm.
    CurrentDataFile = Path(QStringLiteral("wine.asc"));
    // Files that a test names without a folder end up here.
    WorkDir = Path(QString());
    Ref = ReadReference("wine_pls.txt");
  }
  // The PLS window goes before the main window it was opened from. The message handler refers to
  // this fixture and is dropped only after both, so a message during closing is still answered.
  // The table is shared by all tests and is emptied for the next one.
  void TearDown() override {
    delete GlobalForm(QStringLiteral("TFrmPLS"));
    UnregisterWindowClass(QStringLiteral("TFrmPLS"));
    FFrm.reset();
    OnMsgDialogShown = nullptr;
    CurrentDataTable().Resize(0, 0);
    ShellWorld::TearDown();
  }
  TFrmPLS *Open(const char *MenuItem) {
    FFrm->MenuItem(QLatin1String(MenuItem))->trigger();
    return qobject_cast<TFrmPLS *>(GlobalForm(QStringLiteral("TFrmPLS")));
  }
  // Picks columns as a user would, by clicking the list and answering the dialog. A failed ASSERT
  // in here leaves only this helper, not the calling test.
  void Choose(TReportListView *List, const std::vector<int> &Columns) {
    bool answered = false;
    auto *timer = new QTimer(FFrm.get());
    // Started before the click, because the dialog may hold the click until it is answered. The
    // timer polls until the dialog is visible, stops itself and then answers once.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &answered, Columns] {
      TFrmSelVar *dialog = FrmSelVar();
      if (!dialog || !dialog->isVisible()) return;
      timer->stop();
      timer->deleteLater();
      // The dialog may open with the previous choice, which would otherwise be added to the new
      // one.
      dialog->ClearSelection();
      for (int c : Columns) dialog->SetSelCol(c, true);
      answered = true;
      dialog->accept();
    });
    timer->start(5);
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, QPoint(20, 40));
    // Waits for the dialog to be closed as well as answered, since answered is set just before
    // accept().
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return answered && !FrmSelVar()->isVisible(); }, EventWaitLimitMs));
    QCoreApplication::processEvents();
  }
  // The result is null only if the window did not open. The model may still be invalid, which some
  // tests expect, so the others assert Valid().
  TFrmPLS *Calculated(const char *MenuItem, const std::vector<int> &Responses) {
    TFrmPLS *w = Open(MenuItem);
    if (!w) return nullptr;
    Choose(w->RLInVars, Predictors);
    Choose(w->RLTargetVar, Responses);
    w->SButCalc->click();
    return w;
  }
  void Screenshot(QWidget &w, const QString &Name) {
    QCoreApplication::processEvents();
    QDir().mkpath(VareloTestOutput());
    EXPECT_TRUE(w.grab().save((VareloTestOutput() + QStringLiteral("/")) + Name + ".png"));
  }
  void ScreenshotsOfEveryPage(TFrmPLS &w, const QString &Prefix) {
    for (int page = 0; page < w.Pages()->count(); ++page) {
      // Discriminant mode hides a page; such a page is skipped instead of being photographed.
      if (!w.Pages()->isTabVisible(page)) continue;
      w.Pages()->setCurrentIndex(page);
      Screenshot(w, Prefix + w.Pages()->widget(page)->objectName());
    }
  }

  std::unique_ptr<TFrmVarelo> FFrm;
  QStringList Shown;
  TMsgDlgBtn Answer = mbOK;
  QMap<QString, std::vector<double>> Ref;
};

}  // namespace

TEST_F(PLSWindow, RegressionMatchesRAndTheFactorFieldRecalculates) {
  // The dialog lists the responses in column order: 4, 5, 13.
  TFrmPLS *w = Calculated("MenPLSReg", {13, 5, 4});
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->Valid()) << Shown.join('\n').toStdString();
  EXPECT_EQ(w->windowTitle(), Translator->Translate("Partial Least Squares Regression"));
  EXPECT_EQ(w->PLSMod()->Factors(), 10);
  EXPECT_EQ(w->NIONFact->value(), 10);
  EXPECT_EQ(w->RLFacVars->NrOfRows(), 10);
  // The window hides its calculation's progress bar itself when the calculation ends.
  EXPECT_FALSE(w->PBar->isVisible());
  EXPECT_FALSE(w->SButCalc->isEnabled());
  EXPECT_TRUE(w->SButCrossVal->isEnabled());
  // The recalculation may finish after setValue returns, so the test waits for the model to have 3
  // factors.
  w->NIONFact->setValue(3);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->PLSMod()->Factors() == 3; }, EventWaitLimitMs));
  // The summary keeps the factors of the first calculation.
  EXPECT_EQ(w->RLFacVars->NrOfRows(), 10);
  const TMatrix &coeff = *w->PLSMod()->RegCoeff();
  const auto &expected = Ref["three_cen_intercepts"];
  // The reference lists the responses as 13, 5, 4 and the model as 4, 5, 13, so the index is
  // reversed: j = 1 reads expected[2] and j = 3 reads expected[0]. Row 11 is the intercept, after
  // the ten predictors. The tolerance is relative to the expected value.
  for (int j = 1; j <= 3; ++j)
    EXPECT_NEAR(coeff.Elem(j, 11), expected[size_t(3 - j)],
                1e-8 * std::fabs(expected[size_t(3 - j)]));
  EXPECT_TRUE(w->MMProtocol->toPlainText().startsWith(QString(60, u'=')));
  EXPECT_TRUE(w->RCResiduals->Chart->Caption().startsWith(QStringLiteral("s=")));
  EXPECT_TRUE(w->RCFit->Chart->Caption().startsWith(QStringLiteral("r-sqr = ")));
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "PLSInvars"), "1 2 3 6 7 8 9 10 11 12 ");
  // The columns were asked for as 13, 5, 4 but are stored in column order.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "PLSTargetVars"), "4 5 13 ");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "PLSDataFName"), "wine.asc");
  EXPECT_TRUE(Shown.isEmpty()) << Shown.join('\n').toStdString();
  ScreenshotsOfEveryPage(*w, QStringLiteral("pls_"));
}

TEST_F(PLSWindow, AResponseAmongThePredictorsIsWarnedOfAndStillFitted) {
  // Column 1 is also the first predictor. One warning is shown and the model is fitted all the
  // same.
  TFrmPLS *w = Calculated("MenPLSReg", {1});
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Valid());
  EXPECT_EQ(Shown, QStringList{Translator->Translate("MSG_PLS_RESPONSEAMONGPREDICTORS",
                                                     {CurrentDataTable().ColName(1)})});
}

TEST_F(PLSWindow, DiscriminantModeRefusesOtherThanZeroOneColumns) {
  // Column 14 holds the cultivar numbers 1 to 3, not 0 and 1, so the calculation is refused and no
  // model exists.
  TFrmPLS *w = Calculated("SButPLSDA1", {14});
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Discriminant());
  EXPECT_FALSE(w->Valid());
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], Translator->Translate("MSG_PLSDA_NOTDICHOTOMOUS", {"Cultivar"}));
  Shown.clear();
  // One 0/1 column per cultivar is accepted.
  Choose(w->RLTargetVar, {15, 16, 17});
  w->SButCalc->click();
  ASSERT_TRUE(w->Valid()) << Shown.join('\n').toStdString();
  EXPECT_FALSE(w->Pages()->isTabVisible(2));
  EXPECT_TRUE(w->PgCtrlCvd->isTabVisible(3));
  EXPECT_EQ(w->SGStatus->item(0, 1)->text(), "Cultivar1");
  EXPECT_EQ(w->SGStatus->item(8, 0)->text(), "AUC");
  // Only the length of the text is checked, not the value.
  EXPECT_EQ(w->SGStatus->item(8, 1)->text().size(), 6);
  // The labels are shown whole, the status bar no longer says the model is being calculated.
  EXPECT_EQ(w->SGStatus->item(10, 0)->text(), "BM Informedness");
  // The width needed is the longest label plus the style's text margin and one more pixel on both
  // sides.
  const int margin = w->SGStatus->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
  EXPECT_GE(w->SGStatus->columnWidth(0),
            w->SGStatus->fontMetrics().horizontalAdvance("BM Informedness") + 2 * margin);
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), Translator->Translate("MSG_varelo_idle"));
  EXPECT_TRUE(w->MMProtocol->toPlainText().contains(Translator->Translate("MSG_PLSDA_Header")));
  ScreenshotsOfEveryPage(*w, QStringLiteral("plsda_"));
}

TEST_F(PLSWindow, CrossValidationFillsItsLogListAndProtocol) {
  TFrmPLS *w = Calculated("MenPLSReg", {13, 5});
  ASSERT_TRUE(w && w->Valid());
  w->NIOTstSize->setValue(20);
  w->NIOCvdRep->setValue(2);
  w->NIOFirstFact->setValue(1);
  // The handler returns only when the cross validation is over, so the results can be checked at
  // once.
  w->SButCrossValClick();
  EXPECT_FALSE(w->CrossValRunning());
  ASSERT_EQ(w->CvdLog.size(), 8u);
  // One entry for each factor, repetition and response: 10 * 2 * 2 = 40.
  EXPECT_EQ(w->CvdLog[0].size(), 10u * 2 * 2);
  EXPECT_EQ(w->RLCrossVal->NrOfRows(), 10);
  EXPECT_EQ(w->RLCrossVal->GetElem(1, 10), "10");
  EXPECT_EQ(w->RLCrossVal->GetElem(3, 1), "-");  // two repetitions give no spread
  EXPECT_EQ(PLSMaxCrossValCount, 10000);
  EXPECT_TRUE(w->SButCalc->isEnabled());
  EXPECT_TRUE(w->SButCrossVal->isEnabled());
  EXPECT_FALSE(w->SButAbort->isEnabled());
  const QStringList &lines = FrmProtoc()->Lines();
  EXPECT_EQ(lines.back(), QString(72, u'='));
  // The first factor's line in the protocol is put together from the list's own texts, so the two
  // cannot differ in value or rounding.
  EXPECT_TRUE(lines.contains(QStringLiteral("    1     ") + w->RLCrossVal->GetElem(2, 1) +
                             QString(8, u' ') + w->RLCrossVal->GetElem(3, 1)));
  // The displays keep the full-data model.
  EXPECT_EQ(w->PLSMod()->Factors(), 10);
  EXPECT_EQ(w->SaveCvdLog(Path(QStringLiteral("cvd.txt"))), 0);
  QFile log(Path(QStringLiteral("cvd.txt")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // A heading and one line for each of the 40 log entries. Without a file name nothing is saved
  // and the result is -1.
  EXPECT_EQ(log.readAll().count("\r\n"), 1 + 40);
  EXPECT_EQ(w->SaveCvdLog(QString()), -1);
  w->Pages()->setCurrentIndex(5);
  Screenshot(*w, QStringLiteral("pls_crossval_two_responses"));
  // A starting factor beyond the capped highest factor + 1 is refused before anything changes.
  PLSMaxCrossValCount = 5;
  // With the limit at 5 the highest starting factor is 6, the number in the message; 8 is beyond
  // it.
  w->NIOFirstFact->setValue(8);
  Shown.clear();
  w->SButCrossValClick();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_EQ(Shown[0], Translator->Translate("MSG_PLSCVD_STARTTOOHIGH", {"6"}));
  // The refused run still sets the limit back to 10000, and the log keeps the 40 entries of the
  // run before.
  EXPECT_EQ(PLSMaxCrossValCount, 10000);
  EXPECT_EQ(w->CvdLog[0].size(), 40u);
}

// The window's Abort, clicked or its Escape key pressed at the first progress a thousand
// repetitions on the worker report, ends the cross validation: the full-data model and its
// displays stay, the report and the status bar say the run was aborted, the bar is back at 0 and
// no progress window is left.
struct TCvdAbortWay {
  const char *name;
  // True sends Escape to the focused widget, false clicks the Abort button; all checks are the
  // same for both.
  bool EscapeKey;
};

class PLSWindowCvdAbort : public PLSWindow, public testing::WithParamInterface<TCvdAbortWay> {};

TEST_P(PLSWindowCvdAbort, KeepsTheModelAndSaysSo) {
  TFrmPLS *w = Calculated("MenPLSReg", {13, 5});
  ASSERT_TRUE(w && w->Valid());
  // A figure of the fitted model, compared after the abort to show that the display was not
  // touched.
  const QString fitted = w->SGStatus->item(1, 1)->text();
  w->NIOTstSize->setValue(20);
  // With so many repetitions the run is still going when the abort arrives.
  w->NIOCvdRep->setValue(1000);
  w->NIOFirstFact->setValue(1);
  if (GetParam().EscapeKey) {
    // The key goes where the user's would: to the focus in the active window.
    QApplication::setActiveWindow(w->window());
    w->Pages()->setFocus();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
  }
  // The focus is looked up when the abort happens, not before, because it may move once the run
  // has started. Without any focus the key goes to the window itself.
  const auto abort = [w] {
    QWidget *focus = QApplication::focusWidget();
    if (GetParam().EscapeKey)
      QTest::keyClick(focus ? focus : w, Qt::Key_Escape);
    else
      w->SButAbort->click();
  };
  // The last argument starts the run. The abort is given once the bar moves while both the cross
  // validation and its calculation are running, so it cannot hit an idle window.
  ASSERT_TRUE(AbortWhenTheBarMoves(
      *w->PBar1, [w] { return w->CrossValRunning() && w->Running(); }, abort,
      [w] { w->SButCrossValClick(); }));
  EXPECT_FALSE(w->CrossValRunning());
  EXPECT_TRUE(GlobalForm(QStringLiteral("TFrmPLS"))) << "Escape aborts, it does not close";
  EXPECT_TRUE(w->RLCrossVal->GetElem(1, 10).isEmpty()) << "the last factor was not reached";
  EXPECT_TRUE(FrmProtoc()->Lines().contains(Translator->Translate("cross validation aborted by user")));
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), Translator->Translate("MSG_calc_aborted"));
  EXPECT_EQ(w->PBar1->value(), 0);
  // A flag left set would end the next calculation as well.
  EXPECT_FALSE(CalcAbort);
  EXPECT_EQ(w->PLSMod()->Factors(), 10);
  EXPECT_EQ(w->SGStatus->item(1, 1)->text(), fitted);
  EXPECT_TRUE(w->SButCrossVal->isEnabled());
  EXPECT_FALSE(w->SButAbort->isEnabled());
  for (QWidget *top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->inherits("TFrmProgress") && top->isVisible());
  // Another number of factors is another model: the aborted run leaves neither chart nor row.
  w->NIONFact->setValue(5);
  ASSERT_EQ(w->PLSMod()->Factors(), 5);
  // All three columns of each row have to be empty, including the factors that were finished
  // before the abort.
  for (int r = 1; r <= w->RLCrossVal->NrOfRows(); ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(w->RLCrossVal->GetElem(c, r).isEmpty()) << r;
}

INSTANTIATE_TEST_SUITE_P(Ways, PLSWindowCvdAbort,
                         testing::Values(TCvdAbortWay{"AbortButton", false},
                                         TCvdAbortWay{"EscapeKey", true}),
                         RowName<TCvdAbortWay>);

// A leave-one-out run finished, then a run of larger test sets aborted in its first factor: the
// list, the four charts and their heading show the aborted run alone.
TEST_F(PLSWindow, AnAbortedRunAfterAFinishedOneShowsOnlyItself) {
  TFrmPLS *w = Calculated("MenPLSReg", {13});
  ASSERT_TRUE(w && w->Valid());
  // A test set of one object is the leave-one-out run. It goes through all 10 factors and fills
  // the list, so that there is something for the second run to leave behind.
  w->NIOTstSize->setValue(1);
  w->NIOFirstFact->setValue(1);
  w->SButCrossValClick();
  ASSERT_EQ(w->RLCrossVal->GetElem(1, 10), "10");
  w->NIOTstSize->setValue(20);
  w->NIOCvdRep->setValue(1000);
  ASSERT_TRUE(AbortWhenTheBarMoves(
      *w->PBar1, [w] { return w->CrossValRunning() && w->Running(); },
      [w] { w->SButAbort->click(); }, [w] { w->SButCrossValClick(); }));
  int listed = 0;
  // Counts the filled rows from the top and stops at the first empty one, giving the number of
  // factors the aborted run finished.
  while (listed < w->RLCrossVal->NrOfRows() && !w->RLCrossVal->GetElem(1, listed + 1).isEmpty())
    ++listed;
  ASSERT_LT(listed, 10) << "rows of the finished run stand, or the run was not aborted";
  // Below the last finished factor nothing of the first run may remain, in any of the three
  // columns.
  for (int r = listed + 1; r <= w->RLCrossVal->NrOfRows(); ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(w->RLCrossVal->GetElem(c, r).isEmpty()) << r;
  const QString heading = Translator->Translate("Size of Test Set") + QStringLiteral(": 20");
  EXPECT_EQ(w->RCCvdError->Chart->Caption(), heading);
  EXPECT_EQ(w->RCMCC->Chart->Caption(), heading);
  for (TModelChart *chart : {w->RCCvdError, w->RCTPRates, w->RCFPRates, w->RCMCC}) {
    // A mark's x is its factor number, so the largest x has to equal the number of listed rows.
    // With no row listed it stays 0, which means no marks at all; a mark left from the first run
    // would give up to 10.
    double highest = 0;
    const TDEridi &c = *chart->Chart;
    for (int i = 0; i < c.NumItems(); ++i) {
      const TrcChartItem item = c.GetChartItem(i);
      if (item.ItemKind == tkMarkAt) highest = std::max(highest, item.x);
    }
    EXPECT_EQ(highest, listed) << "marks of factors the list does not show";
  }
}

TEST_F(PLSWindow, ModelFileAndExport) {
  TFrmPLS *w = Calculated("MenPLSReg", {13});
  ASSERT_TRUE(w && w->Valid());
  // The answer has the wrong extension and no folder. The model is saved as abc.plsm in the
  // working folder.
  w->OnChooseModelFile = [](const QString &proposed) {
    EXPECT_EQ(proposed, "wine.plsm");
    return QStringLiteral("abc.txt");
  };
  w->SButSaveCoeffs->click();
  const QString file = Path(QStringLiteral("abc.plsm"));
  ASSERT_TRUE(QFile::exists(file));
  // Reading the file into a fresh model shows that it is complete, not merely present.
  TPLSModel back;
  QString comment;
  EXPECT_EQ(back.LoadModelCoefficients(file, comment), TPLSModel::cfOK);
  EXPECT_EQ(back.Factors(), 10);
  // An existing file stays after No.
  Answer = mbNo;
  Shown.clear();
  const qint64 size = QFileInfo(file).size();
  // A model with 2 factors would be written now, so an unchanged file size shows that the answer
  // No was respected.
  w->NIONFact->setValue(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->PLSMod()->Factors() == 2; }, EventWaitLimitMs));
  w->SButSaveCoeffs->click();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(Shown[0].contains("\"abc.plsm\""));
  EXPECT_EQ(QFileInfo(file).size(), size);
  // The chosen filter decides the extension: with filter 2 the name res.asc becomes res.csv, and
  // no res.asc is written.
  w->OnChooseExportFile = [this](int &Filter) {
    Filter = 2;
    return Path(QStringLiteral("res.asc"));
  };
  w->ExportResults();
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("res.csv"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("res.asc"))));
}

TEST_F(PLSWindow, ShowColumnPicksTheResponseAndErrorsKeepTheResults) {
  // Responses first: the factor field still starts from 20 within the limit.
  TFrmPLS *w = Open("MenPLSReg");
  ASSERT_NE(w, nullptr);
  Choose(w->RLTargetVar, {5, 13});
  Choose(w->RLInVars, Predictors);
  w->SButCalc->click();
  ASSERT_TRUE(w->Valid());
  EXPECT_EQ(w->PLSMod()->Factors(), 10);
  EXPECT_EQ(w->TargVar(), 1);
  TReportListView *list = w->RLTargetVar;
  // Searches the list in steps of 2 pixels for the cell in column 4 of row 2, the second response.
  // The outer loop ends as soon as at is set, and the small offset moves the click off the cell's
  // edge.
  QPoint at(-1, -1);
  for (int y = 0; y < list->viewport()->height() && at.x() < 0; y += 2)
    for (int x = 0; x < list->viewport()->width(); x += 2)
      if (list->MouseCell(x, y) == QPoint(4, 2)) {
        at = QPoint(x + 4, y + 2);
        break;
      }
  ASSERT_GE(at.x(), 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  // The pick takes effect on the next turn of the event loop and recalculates.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return w->TargVar() == 2 && !w->Running(); }, EventWaitLimitMs));
  QCoreApplication::processEvents();
  // A click in this column selects the response to show; it must not open the variable dialog as a
  // click elsewhere in the list does.
  EXPECT_FALSE(FrmSelVar()->isVisible());
  EXPECT_EQ(w->RCFit->Chart->ScalePropsX(1)->Caption(),
            Translator->Translate("MSG_actualvaluesof", {"Proline"}));
  // A failing calculation shows its error and keeps the results.
  const TPLSModel *before = w->PLSMod();
  // Constant predictors have no variance, so no factor can be computed and the calculation has to
  // fail.
  for (int c : Predictors)
    for (int r = 1; r <= CurrentDataTable().NrOfRows(); ++r) CurrentDataTable().SetElem(c, r, 1.0);
  Shown.clear();
  w->SButCalcClick();
  ASSERT_EQ(Shown.size(), 1);
  EXPECT_TRUE(w->Valid());
  // The same pointer shows that the failed calculation did not replace the model.
  EXPECT_EQ(w->PLSMod(), before);
}
