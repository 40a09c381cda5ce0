// The pictures of the help pages, taken from the program itself: each case opens a window as a
// user would, on the sample data wine.asc and in English, runs its analysis and writes the window
// as a small PNG into the folder VARELO_PICTURES names (else pictures/ of the test output).
// make_help_pictures.sh runs it and writes into docs/help/pictures/; ctest does not run it.
#include "app/programwindows.h"
#include "charts/deridi.h"
#include "controls/reportlistview.h"
#include "datatable/grid/ntabed.h"
#include "exploration/frmhca.h"
#include "exploration/frmplots.h"
#include "exploration/frmstattests.h"
#include "exploration/plotparams.h"
#include "regression/frmmlr.h"
#include "regression/frmmodelwindow.h"
#include "regression/frmpca.h"
#include "regression/frmpls.h"
#include "scripting/editor/frmscriptedit.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/frmdataedit.h"
#include "shell/frmhelpviewer.h"
#include "shell/frmprogrambody.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"
#include "tests/common/eventwait.h"
#include "tests/common/offscreenscreen.h"
#include "tests/common/testmain.h"
#include "tests/common/testpaths.h"
#include "tests/regression/modelwindowworld.h"
#include "tests/shell/shellfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>
#include <vector>

namespace {

// The viewer is 720 px wide: a picture fits beside its scroll bar.
constexpr int MaxWidth = 680;

QString PictureFolder() {
  const QString named = qEnvironmentVariable("VARELO_PICTURES");
  return named.isEmpty() ? VareloTestOutput() + QStringLiteral("/pictures") : named;
}

std::vector<int> Columns(int First, int Last) {
  std::vector<int> c(size_t(Last - First + 1));
  std::iota(c.begin(), c.end(), First);
  return c;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class HelpPictures : public ModelWindowWorld {
 protected:
  void RegisterFolderWindows() override {
    static bool registered = false;
    if (!registered) RegisterProgramWindows();
    registered = true;
    LoadEnglishTexts();
  }
  void SetUp() override {
    // a steady caret: a blinking one would be in one picture and not in the next
    QApplication::setCursorFlashTime(0);
    ModelWindowWorld::SetUp();
    FFrm->resize(1024, 680);
    // the sample as the user loads it
    FFrm->LoadASCFile(VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc"), false);
    SettleBroadcasts();
    ASSERT_EQ(FrmDataEdit->DContainer->Data->NrOfColumns(), 14);
  }
  void TearDown() override {
    for (const char *name : {"TFrmPCA", "TFrmPLS", "TFrmHCA", "TFrmStatTests"})
      delete GlobalForm(QLatin1String(name));
    for (int k = 1; k <= 9; ++k) delete ChartWindow(k);
    ModelWindowWorld::TearDown();
  }

  template <class T>
  T *Launch(const char *MenuItem, const char *Class) {
    FFrm->MenuItem(QLatin1String(MenuItem))->trigger();
    Settle();
    return qobject_cast<T *>(GlobalForm(QLatin1String(Class)));
  }
  // Form's frame at Size, or larger where its layout needs more, its page that holds Shown in
  // front.
  static void Arrange(QWidget *Form, const QSize &Size, QTabWidget *Pages = nullptr,
                      QWidget *Shown = nullptr) {
    if (auto *frame = qobject_cast<QMdiSubWindow *>(OuterFrame(Form))) frame->showNormal();
    OuterFrame(Form)->resize(Size);
    FitFrameToLayout(Form);
    if (Pages && Shown)
      for (int i = 0; i < Pages->count(); ++i)
        if (Pages->widget(i)->isAncestorOf(Shown)) Pages->setCurrentIndex(i);
    Settle();
  }
  // A model window calculated on Descriptors and Targets (none: no target list), written with the
  // page of Shown in front once Done.
  void CalculateAndSave(TFrmModelWindow &W, const std::vector<int> &Descriptors,
                        const std::vector<int> &Targets, const std::function<bool()> &Done,
                        QWidget *Shown, const QString &Name) {
    const QSize size(680, 500);
    Arrange(&W, size);
    Choose(W.RLInVars, Descriptors);
    if (!Targets.empty()) Choose(W.RLTargetVar, Targets);
    W.SButCalc->click();
    ASSERT_TRUE(QTest::qWaitFor(Done, EventWaitLimitMs));
    Arrange(&W, size, W.Pages(), Shown);
    Save(*OuterFrame(&W), Name);
  }
  // Window as the user sees it, at most MaxWidth wide, in 256 colours.
  static void Save(QWidget &Window, const QString &Name) {
    QImage image = Window.grab().toImage();
    ASSERT_FALSE(image.isNull()) << Name.toStdString();
    if (image.width() > MaxWidth) image = image.scaledToWidth(MaxWidth, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    ASSERT_TRUE(QDir().mkpath(PictureFolder()));
    const QString path = PictureFolder() + u'/' + Name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(path, "PNG", 0)) << path.toStdString();
  }

};

TEST_F(HelpPictures, MainWindow) {
  Arrange(FrmDataEdit, QSize(700, 460));
  OuterFrame(FrmDataEdit)->move(260, 10);
  Save(*FFrm, QStringLiteral("main_window"));
}

TEST_F(HelpPictures, DataEditor) {
  Arrange(FrmDataEdit, QSize(680, 420));
  Save(*OuterFrame(FrmDataEdit), QStringLiteral("numerical_data_editor"));
}

TEST_F(HelpPictures, MatrixWindow) {
  auto *w = qobject_cast<QWidget *>(GlobalForm(QStringLiteral("TFrmMatrix")));
  ASSERT_NE(w, nullptr);
  Arrange(w, QSize(300, 520));
  Save(*OuterFrame(w), QStringLiteral("matrix_survey_plot"));
}

TEST_F(HelpPictures, StatisticalTests) {
  auto *w = Launch<TFrmStatTests>("MenStatTests", StatTestsWindowClass);
  ASSERT_NE(w, nullptr);
  Arrange(w, QSize(680, 480));
  // Alcohol of the first cultivar as sample A, of the second as sample B.
  for (auto [first, last, button] : {std::tuple{1, 59, "SBMarkRangeA"}, {60, 130, "SBMarkRangeB"}}) {
    w->NTabData->SetSelection({2, first, 2, last});
    w->findChild<QToolButton *>(QLatin1String(button))->click();
    Settle();
  }
  w->NTabData->SetTopRow(55);
  w->NTabData->SetSelection({2, 60, 2, 60});
  Save(*OuterFrame(w), QStringLiteral("statistical_tests"));
}

TEST_F(HelpPictures, PrincipalComponents) {
  auto *w = Launch<TFrmPCA>("SButPCA1", "TFrmPCA");
  ASSERT_NE(w, nullptr);
  CalculateAndSave(*w, Columns(1, 13), {}, [] { return PCAValid; }, w->RCScore2D->Chart,
                   QStringLiteral("pca_ui"));
}

TEST_F(HelpPictures, PartialLeastSquares) {
  auto *w = Launch<TFrmPLS>("MenPLSReg", "TFrmPLS");
  ASSERT_NE(w, nullptr);
  CalculateAndSave(*w, Columns(1, 12), {13}, [w] { return w->Valid() && !w->Running(); },
                   w->RCFit->Chart, QStringLiteral("pls_create_model"));
}

TEST_F(HelpPictures, MultipleLinearRegression) {
  auto *w = Launch<TFrmMLR>("CreateModel1", "TFrmMLR");
  ASSERT_NE(w, nullptr);
  CalculateAndSave(*w, Columns(1, 12), {13}, [w] { return w->MLRValid() && !w->Running(); },
                   w->RCFit->Chart, QStringLiteral("mlr_calc_model"));
}

TEST_F(HelpPictures, PlotWindow) {
  const int slot = FFrm->CreateNewChart(0);
  auto *w = qobject_cast<TFrmPlots *>(ChartWindow(slot));
  ASSERT_NE(w, nullptr);
  Arrange(w, QSize(620, 460));
  // Flavanoids against alcohol, one symbol colour per cultivar.
  TPlotParams &p = w->PlotParams();
  p.KindOfDisp = kdColCol;
  p.ModeDisp = mdSymbols;
  p.ModeIx = 3;
  p.DispIx = {0, 1, 7, 0, 0};
  w->SetPlotDefaults();
  w->ZoomTo11();
  Save(*OuterFrame(w), QStringLiteral("plot_window"));
}

TEST_F(HelpPictures, ClusterAnalysis) {
  auto *w = Launch<TFrmHCA>("ClusterAnalysis1", HCAWindowClass);
  ASSERT_NE(w, nullptr);
  Arrange(w, QSize(680, 560));
  w->UseVariables(Columns(1, 13));
  w->SButCalcClick();
  ASSERT_TRUE(w->TreeIsCurrent());
  Save(*OuterFrame(w), QStringLiteral("cluster_analysis"));
}

TEST_F(HelpPictures, ScriptEditor) {
  FFrm->MenuItem(QStringLiteral("MenScriptEditor"))->trigger();
  Settle();
  auto *w = qobject_cast<TFrmScriptEdit *>(GlobalForm(QStringLiteral("TFrmScriptEdit")));
  ASSERT_NE(w, nullptr);
  const QString file = Path(QStringLiteral("colmeans.iscr"));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("program ColumnMeans;\n"
          "\n"
          "// the mean of each column\n"
          "var\n"
          "  c, r: integer;\n"
          "  sum: double;\n"
          "\n"
          "begin\n"
          "for c := 1 to DStore.NrOfColumns do\n"
          "  begin\n"
          "  sum := 0;\n"
          "  for r := 1 to DStore.NrOfRows do\n"
          "    sum := sum + DStore.Elem[c, r];\n"
          "  cout (DStore.ColName[c], sum / DStore.NrOfRows);\n"
          "  end;\n"
          "end.\n");
  f.close();
  ASSERT_GE(w->LoadScript(file), 0);
  Arrange(w, QSize(760, 500));
  w->RunActiveScript();
  // the output reaches its memo in batches; the last column's line ends it
  ASSERT_TRUE(QTest::qWaitFor(
      [w] {
        const auto memos = w->findChildren<QPlainTextEdit *>();
        return std::any_of(memos.begin(), memos.end(), [](const QPlainTextEdit *m) {
          return m->toPlainText().contains(QLatin1String("Cultivar"));
        });
      },
      EventWaitLimitMs));
  Save(*OuterFrame(w), QStringLiteral("vrlopas_script_editor"));
}

// The viewer on the bundled page of the PCA window, its picture shown.
TEST_F(HelpPictures, HelpViewer) {
  TFrmHelpViewer viewer;
  viewer.resize(720, 560);
  viewer.ShowTopic(VareloTestOutput() + QStringLiteral("/../resources/help/"),
                   QStringLiteral("webbook/pca_ui"));
  viewer.show();
  Save(viewer, QStringLiteral("help_viewer"));
}

}  // namespace

// The windows on an offscreen screen of 1280 x 800.
int main(int argc, char **argv) {
  QTemporaryDir dir;
  UseOffscreenScreen(dir, 1280, 800);
  return RunTests<QApplication>(argc, argv);
}
