// Scripts drive the real PCA, MLR and PLS windows on the wine data: one script per class with
// its golden trace, the effects read back from the windows, a refused calculation, a window the
// user closes during a run, and screenshots after the scripts.
#include "windowscriptworld.h"

#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/registryhelpers.h"
#include "regression/frmmlr.h"
#include "regression/frmpca.h"
#include "regression/frmpls.h"
#include "regression/pcacalc.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmwindowframe.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"
#include "tests/common/testpaths.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

class ModelWindowScripts : public WindowScriptWorld {
 protected:
  void TearDown() override {
    for (const char *w : {"TFrmPCA", "TFrmMLR", "TFrmPLS"}) delete GlobalForm(QLatin1String(w));
    WindowScriptWorld::TearDown();
  }
  // data/<Name>.iscr run to its end; its output must be the golden text.
  void RunGoldenScript(const QString &Name) {
    QFile f((VareloTestData() + QStringLiteral("/")) + Name + QStringLiteral(".iscr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
    RunOk(QString::fromUtf8(f.readAll()));
    ExpectGolden(Name);
  }
  template <class T>
  T *Window(const char *Class) {
    return qobject_cast<T *>(GlobalForm(QLatin1String(Class)));
  }
  static QStringList ListColumns(const TReportListView *List) {
    QStringList cols;
    for (int r = 1; r <= List->NrOfRows(); ++r) cols << List->GetElem(0, r);
    return cols;
  }
  static QSize ImageSize(const QString &Name) { return QImage(WorkDir + Name).size(); }
};

TEST_F(ModelWindowScripts, PCAWindow) {
  RunGoldenScript(QStringLiteral("tfrmpca"));
  auto *w = Window<TFrmPCA>("TFrmPCA");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ListColumns(w->RLInVars), QStringList({"1", "3"}));
  EXPECT_EQ(w->RLInVars->GetElem(3, 2), CurrentDataTable().ColName(3));
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "PCAInVars"), "1 3 ");
  EXPECT_TRUE(PCAValid);
  EXPECT_EQ(PCANumVars, 2);
  EXPECT_EQ(PCAScaling, pcaMeanCentering);
  EXPECT_TRUE(w->OOButScaleCovar->isChecked());
  EXPECT_EQ(w->DptSymbol, 2);
  EXPECT_EQ(w->DptMark, 3);
  EXPECT_EQ(w->DptBaseCol, 0x0000FFu);
  EXPECT_FALSE(w->CBoxUseClassColors->isChecked());
  EXPECT_EQ(w->ScoreIx1, 2);
  EXPECT_EQ(w->LoadIx1, 2);
  EXPECT_EQ(w->NIOBiPlotY->value(), 2);
  EXPECT_EQ(w->Pages()->currentIndex(), 4);
  EXPECT_EQ(w->RCScore2D->Chart->ChartColor(), 0x00FFFFu);
  EXPECT_EQ(w->RCScore2D->Chart->GridColor(), 0x0000FFu);
  EXPECT_EQ(w->RCScore2D->Chart->WindColor(), 0xFF0000u);
  EXPECT_EQ(w->RCScore2D->Chart->Scale1X()->FontColor(), 0x008000u);
  EXPECT_EQ(OuterFrame(w)->geometry(), QRect(20, 30, 900, 640));
  Screenshot(*OuterFrame(w), QStringLiteral("script_pca"));
  // ".gif" and plot type 7 write nothing; ".PNG" passes
  EXPECT_FALSE(QFile::exists(WorkDir + "scores.gif"));
  EXPECT_FALSE(QFile::exists(WorkDir + "none.png"));
  // the loading plot's page was never shown: the image has about the size the chart shows there
  // (its buttons are not yet polished), not the size of a chart never laid out
  const QSize loadings = ImageSize("scores.PNG");
  w->Pages()->setCurrentIndex(3);
  Deliver();
  const QSize shown = w->RCLoad2D->Chart->size();
  EXPECT_NEAR(loadings.width(), shown.width(), shown.width() / 5);
  EXPECT_NEAR(loadings.height(), shown.height(), shown.height() / 20);
  EXPECT_FALSE(ImageSize("eigenvalues.bmp").isEmpty());
  EXPECT_FALSE(ImageSize("biplot.jpg").isEmpty());
}

TEST_F(ModelWindowScripts, ARefusedDescriptorListLeavesListResultsAndSettings) {
  RunOk(
      QStringLiteral("var l: TIntArray;\nbegin\nPCAGui(2);\nSetLength(l, 2); l[0] := 1; "
                     "l[1] := 4;\nFrmPCA.LoadDescriptors(l);\nFrmPCA.Calculate;\nend."));
  auto *w = Window<TFrmPCA>("TFrmPCA");
  ASSERT_NE(w, nullptr);
  const int summaryRows = w->RLPCA->NrOfRows();
  ASSERT_GT(summaryRows, 0);
  RunOk(
      QStringLiteral("var l: TIntArray;\nbegin\nPCAGui(2);\nSetLength(l, 2); l[0] := 0; "
                     "l[1] := 2;\ncouts(IntToStr(FrmPCA.LoadDescriptors(l)));\nend."));
  EXPECT_EQ(Out().last(), "-1");
  EXPECT_EQ(ListColumns(w->RLInVars), QStringList({"1", "4"}));
  EXPECT_EQ(w->RLPCA->NrOfRows(), summaryRows);
  EXPECT_TRUE(PCAValid);
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "PCAInVars"), "1 4 ");
}

TEST_F(ModelWindowScripts, PCACalculationRefusedByItsInputGivesMinusOne) {
  CurrentDataTable().SetCellState(2, 7, csEmpty);
  RunOk(
      QStringLiteral("var l: TIntArray;\nbegin\nPCAGui(2);\nSetLength(l, 2); l[0] := 1; "
                     "l[1] := 2;\nFrmPCA.LoadDescriptors(l);\nFrmPCA.Calculate;\nend."));
  EXPECT_EQ(Out().last(), "FrmPCA.Calculate(): -1");
  EXPECT_EQ(Shown, QStringList{Translator->Translate(
                       "MSG_CHOSEN_CELL_EMPTY",
                       {CurrentDataTable().RowName(7), CurrentDataTable().ColName(2)})});
}

TEST_F(ModelWindowScripts, MLRWindow) {
  RunGoldenScript(QStringLiteral("tfrmmlr"));
  auto *w = Window<TFrmMLR>("TFrmMLR");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ListColumns(w->RLInVars), QStringList({"1", "2", "7", "10"}));
  EXPECT_EQ(ListColumns(w->RLTargetVar), QStringList({"13"}));
  EXPECT_TRUE(w->MLRValid());
  EXPECT_TRUE(w->OOButOffset->isChecked());
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, MainRegKey, "MLRModelThroughZero"), "TRUE");
  EXPECT_EQ(w->RCRegCoeff->Chart->ChartColor(), 0xFFFFFFu);
  EXPECT_EQ(w->RCRegCoeff->Chart->WindColor(), 0x800000u);
  // the target among the descriptors was refused with the window's own message
  EXPECT_EQ(Shown.size(), 1);
  Screenshot(*OuterFrame(w), QStringLiteral("script_mlr"));
}

TEST_F(ModelWindowScripts, PLSWindowInRegressionMode) {
  CurrentDataTable().SetNrOfRows(50);
  RunGoldenScript(QStringLiteral("tfrmpls"));
  auto *w = Window<TFrmPLS>("TFrmPLS");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->Discriminant());
  EXPECT_TRUE(w->Valid());
  EXPECT_TRUE(w->OOButScaleCorr->isChecked());
  EXPECT_EQ(w->NIONFact->value(), 4);
  // -20 % of 50 rows: test sets of 10 rows, the factors capped at 3 for that run only
  EXPECT_EQ(w->NIOTstSize->value(), 10);
  EXPECT_EQ(w->NIOCvdRep->value(), 2);
  EXPECT_EQ(PLSMaxCrossValCount, 10000);
  ASSERT_FALSE(w->CvdLog.empty());
  ASSERT_FALSE(w->CvdLog[0].empty());
  EXPECT_EQ(*std::max_element(w->CvdLog[0].begin(), w->CvdLog[0].end()), 3);
  EXPECT_TRUE(QFile::exists(WorkDir + "cvd.csv"));
  EXPECT_FALSE(QFile::exists(WorkDir + "before.csv"));
  EXPECT_FALSE(QFile::exists(WorkDir + "summary.tif"));
  EXPECT_FALSE(ImageSize("fit.png").isEmpty());
  EXPECT_FALSE(ImageSize("rmsep.bmp").isEmpty());
  EXPECT_EQ(w->RCCvdError->Chart->WindColor(), 0x800000u);
  EXPECT_EQ(w->Pages()->currentWidget()->objectName(), "TSCrossval");
  Screenshot(*OuterFrame(w), QStringLiteral("script_pls"));
}

TEST_F(ModelWindowScripts, PLSWindowInDiscriminantMode) {
  RunGoldenScript(QStringLiteral("tfrmplsda"));
  SettleBroadcasts();  // the script's change of the target reaches the window
  auto *w = Window<TFrmPLS>("TFrmPLS");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Discriminant());
  EXPECT_EQ(ListColumns(w->RLTargetVar), QStringList({"15"}));
  // The changed data discard the results: the window is back on its summary, and the page of
  // this mode stays among its pages.
  EXPECT_EQ(w->Pages()->currentWidget()->objectName(), "TSSummary");
  EXPECT_GE(w->Pages()->indexOf(w->findChild<QWidget *>("TSDiscrim")), 0);
  EXPECT_EQ(w->PgCtrlCvd->currentWidget()->objectName(), "TSFPRate");
  Screenshot(*OuterFrame(w), QStringLiteral("script_plsda"));
}

// The user closes the window while the script holds it: during a calculation, or between two
// statements; the next member gives the script error, never a crash.
TEST_F(ModelWindowScripts, AWindowClosedDuringTheRunGivesTheScriptError) {
  // the first TestHook has the window closed during the calculation, the second lets the
  // closing end
  const QString source = QStringLiteral(
      "var l: TIntArray;\nbegin\nPCAGui(2);\nSetLength(l, 2); l[0] := 1; l[1] := 2;\n"
      "FrmPCA.LoadDescriptors(l);\nTestHook;\ncouts('calculated ' + IntToStr(FrmPCA.Calculate));"
      "\nTestHook;\nFrmPCA.Scaling := 1;\ncouts('not reached');\nend.");
  int hooks = 0;
  Hook = [&hooks] {
    if (++hooks == 2) {
      Deliver();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return;
    }
    QTimer::singleShot(0, [] {
      if (QObject *w = GlobalForm(QStringLiteral("TFrmPCA")))
        CloseFramedWindow(qobject_cast<QWidget *>(w));
    });
  };
  EXPECT_EQ(Run(source), -1);
  EXPECT_TRUE(Out().contains("calculated -1")) << Out().join('\n').toStdString();
  EXPECT_FALSE(Out().contains("not reached"));
  EXPECT_TRUE(Out().join('\n').contains("the window TFrmPCA was closed"))
      << Out().join('\n').toStdString();
  EXPECT_EQ(GlobalForm(QStringLiteral("TFrmPCA")), nullptr);

  // closed between two statements
  Hook = [] {
    CloseFramedWindow(qobject_cast<QWidget *>(GlobalForm(QStringLiteral("TFrmMLR"))));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  EXPECT_EQ(Run(QStringLiteral("begin\nMLRGui;\nTestHook;\nFrmMLR.ResultsTab := 2;\nend.")), -1);
  EXPECT_TRUE(Out().join('\n').contains("the window TFrmMLR was closed"))
      << Out().join('\n').toStdString();
}

}  // namespace
