// The host functions for windows, progress and selection dialogs, driven by scripts against the
// real main window and its dialogs.
#include "windowscriptworld.h"

#include "dataedit/frmmatrix.h"
#include "exploration/frmplots.h"
#include "platform/pascal/psdebugger.h"
#include "regression/frmmlr.h"
#include "regression/frmpca.h"
#include "regression/frmpls.h"
#include "regression/frmrot3d.h"
#include "scripting/library/scriptstate.h"
#include "shell/broadcast.h"
#include "shell/frmdavedor.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/frmwindowplacement.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

namespace {

// Each test runs a small script that calls the host's window functions, then checks two sides of
// the result: the lines the script left in Out(), where a trace line ends in the function's result
// code, and the state of the real widgets reached through FFrm, GlobalForm and the form accessors.
// Out() holds the lines of the latest run, so a test with several runs checks each before starting
// the next. A script that should fail goes through Run, whose result tells a script error (-1)
// from an abort (-3). Answers to dialogs and message boxes are set up before the run that needs
// them.
class HostWindows : public WindowScriptWorld {
 protected:
  // The lookup goes by Qt object name below the script status panel, and findChild gives null for
  // a name it does not find, so Name must match exactly.
  QProgressBar *Bar(const char *Name) {
    return FFrm->ScriptStatusPanel()->findChild<QProgressBar *>(Name);
  }
  // The selection dialog answers once it is shown: the items ticked (empty: Cancel).
  template <class Dialog>
  void AnswerSelection(Dialog *(*Find)(), std::vector<int> Items,
                       void (Dialog::*Select)(int, bool)) {
    // This only arms the answer, so it has to be called before the script runs: the script call
    // does not come back until the dialog is closed. Items and Select are captured by value
    // because this function has returned by the time the action runs.
    WhenVisible([Find] { return Find(); },
                [Find, Items, Select] {
                  Dialog *d = Find();
                  // An empty list always means Cancel, so this helper cannot confirm an empty
                  // choice.
                  if (Items.empty()) return d->reject();
                  // The dialog opens with the script's preselection; without clearing it, a
                  // preselected row 2 would come back along with the rows 4 and 9 ticked here.
                  d->ClearSelection();
                  for (int i : Items) (d->*Select)(i, true);
                  // Clicking the button takes the dialog's own OK path, which calling accept()
                  // directly would bypass.
                  d->template findChild<QPushButton *>(QStringLiteral("SButOK"))->click();
                });
  }
};

// The percentage is limited to 0..100 for both the label and the bar: 150 gives "100.00% done" and
// 100, -5 gives "0.00% done" and 0. The label keeps two decimals.
TEST_F(HostWindows, ShowStatusClampsThePercentage) {
  RunOk("begin ShowStatus('Fitting', 150); end.");
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), "100.00% done");
  EXPECT_EQ(FFrm->StatusPanel(1)->text(), "Fitting");
  EXPECT_EQ(Bar("PBarMain")->value(), 100);
  EXPECT_TRUE(Bar("PBarMain")->isVisible());
  RunOk("begin ShowStatus('Start', -5); end.");
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), "0.00% done");
  EXPECT_EQ(Bar("PBarMain")->value(), 0);
  // Only the label is checked for 42.5, since a QProgressBar holds whole numbers.
  RunOk("begin ShowStatus('', 42.5); end.");
  EXPECT_EQ(FFrm->StatusPanel(0)->text(), "42.50% done");
}

// Both bars share the room from L to W - 6. With W = 620 and L = 20, a is 300: the main bar is 297
// wide and ends at 317, the script bar starts at 320, is 294 wide and ends at 614. Restored, the
// main bar is 594 wide and ends at 614 again.
TEST_F(HostWindows, ScriptBarSplitsThePanelOnceAndANegativeValueRestoresIt) {
  QProgressBar *main = Bar("PBarMain"), *script = Bar("PBarScript");
  const int W = FFrm->ScriptStatusPanel()->width(), L = main->x();
  const int a = (W - L) / 2;
  // The second call must find the panel already split; halving again would leave the main bar
  // narrower than a - 3.
  RunOk("begin ScriptBar(40); ScriptBar(40); end.");
  EXPECT_TRUE(script->isVisible());
  EXPECT_EQ(script->value(), 40);
  EXPECT_EQ(main->width(), a - 3);
  EXPECT_EQ(script->x(), L + a);
  EXPECT_EQ(script->width(), a - 6);
  RunOk("begin ScriptBar(250); end.");
  EXPECT_EQ(script->value(), 100);
  EXPECT_EQ(main->width(), a - 3);
  RunOk("begin ScriptBar(-1); end.");
  EXPECT_FALSE(script->isVisible());
  EXPECT_EQ(main->width(), W - L - 6);
}

// The two refusals have their own codes, -1 for a size of 150 and -2 for an empty text at a size
// that is otherwise accepted. Neither may show the window, which is why it is hidden first.
TEST_F(HostWindows, ShowDavedorRefusesSmallSizesAndEmptyTexts) {
  TFrmDavedor *hints = FrmDavedor();
  ASSERT_NE(hints, nullptr);
  hints->hide();
  RunOk("begin ShowDavedor(alLeft, 150, '<b>x</b>'); ShowDavedor(alTop, 300, ''); end.");
  EXPECT_EQ(Out(),
            QStringList({"ShowDavedor (HTMLCode,150): -1", "ShowDavedor (HTMLCode,300): -2"}));
  EXPECT_FALSE(hints->isVisible());
  // The count is taken as a baseline before the accepted text, whose image lies on a remote host:
  // showing the text must raise the count, as the viewer refuses to load it.
  const int refused = hints->HtmlEd->RefusedRequests();
  RunOk(
      "begin ShowDavedor(alRight, 300, '<b>Step 2</b> <a href=\"https://example.org\">x</a>"
      "<img src=\"http://example.org/a.png\">'); end.");
  EXPECT_EQ(Out(), QStringList({"ShowDavedor (HTMLCode,300): 0"}));
  EXPECT_TRUE(hints->isVisible());
  EXPECT_EQ(hints->Html(),
            "<body><b>Step 2</b> <a href=\"https://example.org\">x</a>"
            "<img src=\"http://example.org/a.png\"></body>");
  EXPECT_GT(hints->HtmlEd->RefusedRequests(), refused);
  EXPECT_TRUE(hints->HtmlEd->toPlainText().startsWith("Step 2 x"));
  const QRect g = OuterFrame(hints)->geometry();
  EXPECT_EQ(g.left(), FFrm->width() - 300);
  EXPECT_EQ(g.width(), 300);
}

// Align is pasted into the script unquoted, so it must be a constant the script knows. Frame is a
// function because the sizes it needs exist only once the main window is up.
struct TDavedorCase {
  const char *Align;
  // the expected frame from the main window's width and height, its tool panel's and status
  // bar's heights and the matrix window's width
  std::function<QRect(int CW, int CH, int P, int S, int M)> Frame;
};

// HostWindows already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DavedorPlaces : public HostWindows, public testing::WithParamInterface<TDavedorCase> {};

TEST_P(DavedorPlaces, TheAlignmentPlacesTheHintWindow) {
  const TDavedorCase &k = GetParam();
  QWidget *frame = OuterFrame(FrmDavedor());
  // A known starting place matters for alClient, which keeps the corner at 120, 130 and changes
  // only the size to 320 by 320.
  frame->setGeometry(120, 130, 250, 260);
  RunOk(QStringLiteral("begin ShowDavedor(%1, 320, 'hint'); end.").arg(QLatin1String(k.Align)));
  const auto *tools = FFrm->findChild<QToolBar *>();
  const int M = OuterFrame(qobject_cast<QWidget *>(GlobalForm("TFrmMatrix")))->width();
  // the desktop keeps a frame a few pixels off its left edge
  const QRect want =
      k.Frame(FFrm->width(), FFrm->height(), tools->height(), FFrm->statusBar()->height(), M);
  const QRect got = frame->geometry();
  EXPECT_LE(std::abs(got.left() - want.left()), 2) << got.left();
  EXPECT_LE(std::abs(got.right() - want.right()), 2) << got.right();
  // As every window, it opens inside the screen and off the main window's menu and tool bar:
  // where the place asked for lies over them or below the screen, it moves and shrinks the least.
  const QRect room = RoomBelowBars(PlacementScene(frame));
  const QRect outer = frame->frameGeometry();
  EXPECT_TRUE(room.contains(outer));
  // The wanted rectangle excludes the window decoration while the room limits the decorated frame,
  // so the decoration measured on the actual frame is added. With 24 pixels above and 2 below, a
  // wanted height of 320 becomes 346.
  const QRect wantOuter =
      want.marginsAdded(QMargins(got.left() - outer.left(), got.top() - outer.top(),
                                 outer.right() - got.right(), outer.bottom() - got.bottom()));
  EXPECT_EQ(outer.height(), std::min(wantOuter.height(), room.height()));
  // QRect::bottom() is top + height - 1, hence the + 1. For a room from 60 to 899 and a height of
  // 346, the top may lie in 60..554: a wanted 36 becomes 60 and 700 becomes 554. Limiting the
  // height to the room first keeps the lower bound of the clamp from exceeding the upper one.
  EXPECT_EQ(outer.top(),
            std::clamp(wantOuter.top(), room.top(), room.bottom() + 1 - outer.height()));
}

// The requested 320 is the height for alTop and alBottom, the width for alLeft and alRight, and
// both for alClient. alBottom leaves the matrix window's columns free: with CW = 1200 and M = 400
// it starts at 400 and is 800 wide.
INSTANTIATE_TEST_SUITE_P(
    , DavedorPlaces,
    testing::Values(
        TDavedorCase{"alTop", [](int CW, int, int, int, int) { return QRect(1, 60, CW, 320); }},
        TDavedorCase{"alBottom", [](int CW, int CH, int P, int,
                                    int M) { return QRect(M, CH - 320 + P + 60, CW - M, 320); }},
        TDavedorCase{"alLeft", [](int, int CH, int P, int S,
                                  int) { return QRect(1, P + 60, 320, CH - P - S); }},
        TDavedorCase{"alRight", [](int CW, int CH, int P, int S,
                                   int) { return QRect(CW - 320, P + 60, 320, CH - P - S); }},
        TDavedorCase{"alClient",
                     [](int, int, int, int, int) { return QRect(120, 130, 320, 320); }}));

// The refused call must not create the form at all, so GlobalForm still gives null after it.
TEST_F(HostWindows, PCAGuiRefusesAScalingOutOfRangeAndOpensTheWindowWithTheScalingAsked) {
  RunOk("begin PCAGui(3); end.");
  EXPECT_EQ(Out(), QStringList({"PCAGui (3): -1"}));
  EXPECT_EQ(GlobalForm("TFrmPCA"), nullptr);
  RunOk("begin PCAGui(1); end.");
  EXPECT_EQ(Out(), QStringList({"PCAGui (1): 0"}));
  auto *pca = qobject_cast<TFrmPCA *>(GlobalForm("TFrmPCA"));
  ASSERT_NE(pca, nullptr);
  EXPECT_TRUE(pca->isVisible());
  EXPECT_TRUE(pca->OOButScaleCovar->isChecked());
  EXPECT_EQ(FFrm->OpenWindowsBox()->currentText(), "Principal Component Analysis");
  Screenshot(*OuterFrame(pca), "pcagui");
}

TEST_F(HostWindows, MLRAndPLSGuiSetTheirModes) {
  RunOk("begin MLRGui; PLSGui(true); end.");
  EXPECT_EQ(Out(), QStringList({"MLRGui(): 0", "PLSGui(TRUE): 0"}));
  auto *mlr = qobject_cast<TFrmMLR *>(GlobalForm("TFrmMLR"));
  auto *pls = qobject_cast<TFrmPLS *>(GlobalForm("TFrmPLS"));
  ASSERT_TRUE(mlr && pls);
  EXPECT_FALSE(mlr->Discriminant());
  EXPECT_TRUE(pls->Discriminant());
  EXPECT_EQ(pls->windowTitle(), "PLS Discriminant Analysis");
  EXPECT_TRUE(pls->OOButScaleCovar->isChecked());
  // The pointer from the first run is used again: PLSGui has to switch the mode and title of the
  // window already open, not build another.
  RunOk("begin PLSGui(false); end.");
  EXPECT_FALSE(pls->Discriminant());
  EXPECT_EQ(pls->windowTitle(), "Partial Least Squares Regression");
}

// The script reads the width through FrmRot3D in the same run that opened the window, so the
// variable must be bound as soon as Rot3DGui returns.
TEST_F(HostWindows, Rot3DGuiPlacesTheWindowAndBindsFrmRot3D) {
  RunOk(
      "var w: integer;\n"
      "begin\n"
      "  Rot3DGui(30, 40, 760, 620, false);\n"
      "  w := FrmRot3D.Width; couts(IntToStr(w));\n"
      "end.");
  EXPECT_EQ(Out(), QStringList({"Rot3DGui (30,40,760,620,FALSE): 0", "760"}));
  auto *rot = qobject_cast<TFrmRot3D *>(GlobalForm("TFrmRot3D"));
  ASSERT_NE(rot, nullptr);
  EXPECT_TRUE(rot->isWindow());
  // Asked over the main window's menu and tool bar, it opens just below them, as asked else.
  const QRect g = OuterFrame(rot)->geometry();
  EXPECT_EQ(g.left(), 30);
  EXPECT_EQ(g.size(), QSize(760, 620));
  EXPECT_EQ(OuterFrame(rot)->frameGeometry().top(), RoomBelowBars(PlacementScene(rot)).top());
  rot->close();
}

// The binding lasts for one run only. The second script does not call Rot3DGui itself, so reading
// FrmRot3D fails although the run before it opened the window.
TEST_F(HostWindows, AWindowVariableIsNilUntilItsGuiFunctionRuns) {
  RunOk("begin Rot3DGui(30, 40, 520, 430, true); end.");
  EXPECT_EQ(Run("begin couts(IntToStr(FrmRot3D.Width)); end."), -1);
}

// Slot 0 leaves the choice to CreatePlot, which takes 1 here; 3 is used as asked, and 10 is
// refused with -1 and sets the variable to nil. Out()[1] is the plot's width, which is not fixed
// and so not checked.
TEST_F(HostWindows, CreatePlotOpensSlotsAndCloseAllPlotsClosesThem) {
  RunOk(
      "var p: TFrmPlots; r: integer;\n"
      "begin\n"
      "  r := CreatePlot(0, p); couts(IntToStr(p.Width));\n"
      "  CreatePlot(3, p);\n"
      "  r := CreatePlot(10, p); if p = nil then couts('nil');\n"
      "end.");
  EXPECT_EQ(Out()[0], "CreatePlot(0,Plot): 1");
  EXPECT_EQ(Out()[2], "CreatePlot(3,Plot): 3");
  EXPECT_EQ(Out().mid(3), QStringList({"CreatePlot(10,Plot): -1", "nil"}));
  EXPECT_NE(ChartWindow(1), nullptr);
  EXPECT_NE(ChartWindow(3), nullptr);
  RunOk("begin CloseAllPlots; end.");
  EXPECT_EQ(Out(), QStringList({"CloseAllPlots;"}));
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(ChartWindow(i), nullptr) << i;
}

TEST_F(HostWindows, AWindowClosedDuringARunGivesAScriptError) {
  // TestHook in the script calls this, so the form is freed while the script variable p still
  // refers to it.
  Hook = [] { CloseAndFree(ChartWindow(1)); };
  EXPECT_EQ(Run("var p: TFrmPlots;\n"
                "begin CreatePlot(1, p); TestHook; couts(IntToStr(p.Width)); end."),
            -1);
  EXPECT_TRUE(Output.Text().contains("the window TFrmPlots was closed"))
      << Output.Text().toStdString();
  // The error is an ordinary script exception: a script that catches it goes on and ends with 0.
  EXPECT_EQ(Run("var p: TFrmPlots;\n"
                "begin CreatePlot(1, p); TestHook;\n"
                "  try p.Refresh; except couts('caught'); end;\n"
                "end."),
            0);
  EXPECT_EQ(Out().last(), "caught");
}

// Cancel gives -3, not the -1 of a script error, and leaves ScriptAbortFlag set. The later run
// with OK must still reach its end, so an earlier abort may not carry over.
TEST_F(HostWindows, PauseAnsweredWithCancelEndsTheRunAsAborted) {
  Answer = mbCancel;
  EXPECT_EQ(Run("begin Pause; couts('after'); end."), -3);
  EXPECT_TRUE(ScriptAbortFlag);
  EXPECT_FALSE(Out().contains("after"));
  ASSERT_FALSE(Shown.isEmpty());
  EXPECT_EQ(Shown.last(), "Script execution paused, click OK to continue or CANCEL to abort.");
  Answer = mbOK;
  RunOk("begin Pause; couts('after'); end.");
  EXPECT_EQ(Out(), QStringList({"after"}));
}

// The same Cancel is checked for a script run by the debug engine, which must also report -3 and
// skip the statement after Pause.
TEST_F(HostWindows, PauseAnsweredWithCancelStopsADebuggerRun) {
  Answer = mbCancel;
  TPSScriptDebugger &d = Runner->DebugEngine();
  d.ClearBreakPoints();
  // Should the debugger stop, it resumes at once, as nobody is there to step it on.
  d.OnIdle = [](TPSScriptDebugger &e) { e.Resume(); };
  EXPECT_EQ(
      Runner->CompileAndDebugScript(QStringLiteral("test.iscr"),
                                    {"begin", "  Pause;", "  couts('after');", "end."}, false),
      -3);
  d.OnIdle = nullptr;
  EXPECT_FALSE(Out().contains("after"));
}

TEST_F(HostWindows, RefreshWindowsClearsTheDataFlag) {
  RunOk("begin DStore.Elem[1, 1] := 5; RefreshWindows; end.");
  EXPECT_FALSE(DataChangedByScript);
}

// The script counts pages from 1 and the tab widget from 0, so 4 shows index 3. A request for page
// 7 leaves the current page as it is.
TEST_F(HostWindows, UpdateDescriptionShowsTheAskedPage) {
  auto *matrix = qobject_cast<TFrmMatrix *>(GlobalForm("TFrmMatrix"));
  ASSERT_NE(matrix, nullptr);
  RunOk("begin UpdateDescription(4); end.");
  EXPECT_EQ(matrix->PCMat->currentIndex(), 3);
  RunOk("begin UpdateDescription(7); end.");
  EXPECT_EQ(matrix->PCMat->currentIndex(), 3);
  RunOk("begin ArrangeStdWindows; end.");
  EXPECT_EQ(Out(), QStringList({"ArrangeStdWindows()"}));
}

// One bad entry is enough to refuse the whole preselection: 1 is valid, but 500 exceeds both
// dimensions of the table. The result list stays empty.
TEST_F(HostWindows, SelectObjectsRefusesAPreselectionOutOfRangeWithoutShowingTheDialog) {
  RunOk(
      "var t: TDataTable; sel: TIntArray;\n"
      "begin\n"
      "  t := TDataTable.Create(nil); t.Resize(3, 20);\n"
      "  SelectObjects(t, true, [1, 500], 'Pick', sel);\n"
      "  t.Free;\n"
      "end.");
  EXPECT_EQ(Out().last(), "SelectObjects (DataTable,TRUE,[1,500],\"Pick\",[]): -2");
  EXPECT_FALSE(FrmSelObj()->isVisible());
}

TEST_F(HostWindows, SelectObjectsAndVariablesGiveTheConfirmedChoice) {
  AnswerSelection<TFrmSelObj>(&FrmSelObj, {4, 9}, &TFrmSelObj::SetSelRow);
  RunOk(
      "var sel: TIntArray;\n"
      "begin\n"
      "  SelectObjects(DStore, true, [2], 'Rows', sel);\n"
      "end.");
  EXPECT_EQ(Out(), QStringList({"SelectObjects (DataTable,TRUE,[2],\"Rows\",[4,9]): 0"}));
  EXPECT_EQ(FrmSelObj()->HelpTopic, "selecting_variables_and_objects");
  // Cancel must leave the script's variable alone, so sel is filled with 7 beforehand and the
  // trace shows it unchanged next to the result -1.
  AnswerSelection<TFrmSelVar>(&FrmSelVar, {}, &TFrmSelVar::SetSelCol);
  RunOk(
      "var sel: TIntArray;\n"
      "begin\n"
      "  sel := [7];\n"
      "  SelectVariables(DStore, false, [3], 'Columns', sel);\n"
      "end.");
  EXPECT_EQ(Out(), QStringList({"SelectVariables (DataTable,FALSE,[3],\"Columns\",[7]): -1"}));
  AnswerSelection<TFrmSelVar>(&FrmSelVar, {2, 5}, &TFrmSelVar::SetSelCol);
  RunOk(
      "var sel: TIntArray;\n"
      "begin\n"
      "  SelectVariables(DStore, true, [], 'Columns', sel);\n"
      "end.");
  EXPECT_EQ(Out(), QStringList({"SelectVariables (DataTable,TRUE,[],\"Columns\",[2,5]): 0"}));
}

// A missing table stops the script with an error, unlike a bad preselection, which only gives a
// result code.
TEST_F(HostWindows, ASelectionWithoutATableIsAScriptError) {
  EXPECT_EQ(Run("var sel: TIntArray; begin SelectObjects(nil, true, [], '', sel); end."), -1);
  EXPECT_TRUE(Output.Text().contains("SelectObjects: no data table given"));
}

}  // namespace
