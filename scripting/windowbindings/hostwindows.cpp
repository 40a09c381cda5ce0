// The host functions that let a script drive the user interface: progress in the status bar,
// pausing, refreshing and arranging the windows, the plot windows, the analysis windows handed to
// the script as objects, the hint window and the selection dialogs.
#include "scripting/windowbindings/hostwindows.h"

#include "controls/matview.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "dataedit/frmmatrix.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/formatting.h"
#include "regression/frmmlr.h"
#include "regression/frmpca.h"
#include "regression/frmpls.h"
#include "regression/frmrot3d.h"
#include "scripting/bindings/scriptobjects.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/scriptstate.h"
#include "scripting/windowbindings/hostwindowhandles.h"
#include "scripting/windowbindings/hostwindowparts.h"
#include "shell/broadcast.h"
#include "shell/configlaunchers.h"
#include "shell/frmdataedit.h"
#include "shell/frmdavedor.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/launchers.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

using C = TPsCall;

// A hook that is set takes the place of Qt's own event processing.
void ProcessScriptEvents() {
  if (ScriptProcessEvents)
    ScriptProcessEvents();
  else
    QCoreApplication::processEvents();
}

QProgressBar *StatusBar(const char *Name) {
  return FrmVarelo ? FrmVarelo->ScriptStatusPanel()->findChild<QProgressBar *>(Name) : nullptr;
}

// The value is a percentage and is limited first, so 250 shows as 100 and -5 as 0. Without the
// main window nothing is displayed, but events are still processed.
void ShowStatus(const QString &s, double v) {
  v = std::clamp(v, 0.0, 100.0);
  if (FrmVarelo) {
    FrmVarelo->StatusPanel(0)->setText(strff(v, 1, 2) + QStringLiteral("% done"));
    FrmVarelo->StatusPanel(1)->setText(s);
  }
  if (QProgressBar *bar = StatusBar("PBarMain")) {
    bar->setValue(int(std::lround(v)));
    bar->show();
  }
  ProcessScriptEvents();
}

// Shares the space of the main progress bar with a second one. With a panel width W of 400 and the
// main bar at L = 100, a is 150: the main bar becomes 147 wide and the script bar runs from 250
// with width 144, ending at 394. A negative value hides the script bar and gives the main bar 294,
// which ends at 394 again.
void ScriptBar(double v) {
  QProgressBar *main = StatusBar("PBarMain");
  QProgressBar *script = StatusBar("PBarScript");
  if (!main || !script) return;
  // FrmVarelo needs no test here: StatusBar returns a bar only when the main window exists.
  const int W = FrmVarelo->ScriptStatusPanel()->width(), L = main->x();
  if (v < 0) {
    script->hide();
    main->resize(W - L - 6, main->height());
    return;
  }
  // The space is divided only when the script bar appears; later calls just move its value.
  if (script->isHidden()) {
    const int a = (W - L) / 2;
    main->resize(a - 3, main->height());
    script->setGeometry(L + a, main->y(), a - 6, main->height());
    script->show();
  }
  // Only the upper limit is needed, since negative values have returned above.
  script->setValue(int(std::lround(std::min(v, 100.0))));
  ProcessScriptEvents();
}

// On = true lifts the suppression of painting, hence the negation. Without an open data editor
// nothing happens.
void DataGridPaint(bool On) {
  if (FrmDataEdit && FrmDataEdit->DContainer) FrmDataEdit->DContainer->SetSuppressPaint(!On);
}

// Everything changed, told by the script editor.
void BroadcastFromEditor() {
  BroadcastToForms(GlobalForm(QStringLiteral("TFrmScriptEdit")), 0xFFFF, 0);
}

// Painting is allowed before the broadcast, so the data grid can show the current data while the
// box is open. It is suppressed again at the end, whatever its state was before the call.
void Pause() {
  DataGridPaint(true);
  BroadcastFromEditor();
  const int answer =
      MsgDialog(QStringLiteral("Script execution paused, click OK to continue or CANCEL to abort."),
                mtConfirmation, {mbOK, mbCancel}, 0);
  // Cancel sets the abort flag and asks the active script to stop, but this function still runs on
  // to its last line, so the grid is suppressed in either case.
  if (answer == mrCancel) {
    ScriptAbortFlag = true;
    StopActiveScript();
  }
  DataGridPaint(false);
}

void RefreshWindows() {
  DataGridPaint(true);
  BroadcastFromEditor();
  // Cleared after the broadcast, which has just told the windows of the changes the flag stands
  // for.
  DataChangedByScript = false;
  DataGridPaint(false);
}

// The matrix window is refreshed for every TabToShow, but the page changes only for 1 to 4, which
// become the indices 0 to 3. So 0 refreshes and leaves the page as it is.
void UpdateDescription(int TabToShow) {
  auto *matrix = qobject_cast<TFrmMatrix *>(GlobalForm(QString::fromLatin1(MatrixWindowClass)));
  if (!matrix) return;
  matrix->RefreshIt(true);
  if (TabToShow >= 1 && TabToShow <= 4) matrix->PCMat->setCurrentIndex(TabToShow - 1);
}

// Returns the slot of the new plot window, or -1 when there is none. Plot is then nullptr, because
// ScriptHandle passes a null window through.
int CreatePlot(int PlotIx, void *&Plot) {
  const int slot = FrmVarelo ? FrmVarelo->CreateNewChart(PlotIx) : 0;
  auto *form = slot >= 1 ? qobject_cast<QWidget *>(ChartWindow(slot)) : nullptr;
  Plot = ScriptHandle(form, QString::fromLatin1(PlotWindowClass));
  return form ? slot : -1;
}

void CloseAllPlots() {
  for (int i = 1; i <= 9; ++i) {
    auto *form = qobject_cast<QWidget *>(ChartWindow(i));
    if (!form) continue;
    // The slot is emptied before the window is deleted, so a lookup through ChartWindow during the
    // destruction does not find a dying window. The outer frame is deleted rather than the form
    // alone, so no empty frame stays behind.
    SetChartWindow(i, nullptr);
    delete OuterFrame(form);
  }
}

// The script's TAlign value arrives as a plain integer and is compared with these numbers, for
// example alTop = 1 and alRight = 4, so the order must not change.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// The HTML is checked before the size: an empty text with WidHgt = 100 returns -2, not -1. The
// result 0 also covers the case that the window or the main window does not exist.
int ShowDavedor(int Alignment, int WidHgt, const QString &HTMLCode) {
  if (HTMLCode.isEmpty()) return -2;
  if (WidHgt < 200) return -1;
  TFrmDavedor *form = FrmDavedor();
  if (!form || !FrmVarelo) return 0;
  QWidget *frame = OuterFrame(form);
  QRect g = frame->geometry();
  // This square at the present position is what alNone, alClient and alCustom end up with, since
  // the switch below replaces g only for the four sides.
  g.setSize({WidHgt, WidHgt});
  if (QAction *item = FrmVarelo->MenuItem(QStringLiteral("MenDavedor"))) item->setEnabled(true);
  form->SetHtml(EmptyDavedorHtml);
  const auto *tools = FrmVarelo->findChild<QToolBar *>();
  const int CW = FrmVarelo->width(), CH = FrmVarelo->height();
  const int P = tools ? tools->height() : 0, S = FrmVarelo->statusBar()->height();
  switch (Alignment) {
    case alTop:
      g = {1, 60, CW, WidHgt};
      break;
    case alBottom: {
      auto *matrix = qobject_cast<QWidget *>(GlobalForm(QString::fromLatin1(MatrixWindowClass)));
      const int M = matrix ? OuterFrame(matrix)->width() : 0;
      // The window starts at the right edge of the matrix window: with a main window 1400 wide and
      // a matrix frame of 300 it lies at x = 300 and is 1100 wide. Without a matrix window M is 0
      // and it takes the full width.
      g = {M, CH - WidHgt + P + 60, CW - M, WidHgt};
      break;
    }
    case alLeft:
      // At the left and right sides WidHgt is the width, and the height is that of the main window
      // less toolbar and status bar.
      g = {1, P + 60, WidHgt, CH - P - S};
      break;
    case alRight:
      g = {CW - WidHgt, P + 60, WidHgt, CH - P - S};
      break;
    default:
      break;
  }
  frame->setGeometry(g);
  form->SetHtml(QStringLiteral("<body>") + HTMLCode + QStringLiteral("</body>"));
  frame->show();
  form->show();
  return 0;
}

// The launch of an analysis window for a script: built and translated when none is open, set up,
// shown, entered in the window list and bound to its script variable; nullptr when the window
// could not be opened.
template <class T>
T *OpenForScript(const char *Class, const char *ListName, const char *Variable,
                 const std::function<void(T &)> &SetUp) {
  if (!FrmVarelo) return nullptr;
  FrmVarelo->LaunchWindow({"", Class, 0, 0, ListName}, [&](QObject *form) {
    if (auto *w = qobject_cast<T *>(form)) SetUp(*w);
  });
  // The window is looked up in the registry after the launch, so one that was already open is
  // found in the same way as a new one.
  auto *form = qobject_cast<T *>(GlobalForm(QString::fromLatin1(Class)));
  // The script variable receives a handle, not the window itself, and is bound again at each
  // launch. Without an active script the window just opens.
  if (form && ActiveScript)
    ActiveScript->SetVarToInstance(QString::fromLatin1(Variable),
                                   ScriptHandle(form, QString::fromLatin1(Class)));
  return form;
}

int PCAGui(int Scaling) {
  // Checked before the launch, so a wrong scaling opens no window. It also keeps the index into
  // toggles within its three entries.
  if (Scaling < 0 || Scaling > 2) return -1;
  auto *form =
      OpenForScript<TFrmPCA>("TFrmPCA", "Principal Component Analysis", "FrmPCA", [](TFrmPCA &) {});
  if (!form) return -1;
  // The order defines the script's numbers: 0 is scatter, 1 covariance and 2 correlation.
  QRadioButton *toggles[] = {form->OOButScaleScatter, form->OOButScaleCovar, form->OOButScaleCorr};
  toggles[Scaling]->setChecked(true);
  return 0;
}

int MLRGui() {
  auto *form = OpenForScript<TFrmMLR>("TFrmMLR", "multiple linear regression", "FrmMLR",
                                      [](TFrmMLR &w) { w.SetLaunchMode(lmRegression); });
  return form ? 0 : -1;
}

// The launch mode is set within the launch, through SetUp; the scaling follows once the window is
// known to exist.
int PLSGui(bool Discriminant) {
  auto *form = OpenForScript<TFrmPLS>(
      "TFrmPLS", "Partial Least Squares", "FrmPLS", [Discriminant](TFrmPLS &w) {
        w.SetLaunchMode(Discriminant ? lmDiscriminant : lmRegression);
      });
  if (!form) return -1;
  // Covariance is selected on each call, so a scaling chosen earlier in a window that is still
  // open does not carry over.
  form->OOButScaleCovar->setChecked(true);
  return 0;
}

int Rot3DGui(int Left, int Top, int Width, int Height, bool AttachedForm) {
  auto *form = OpenForScript<TFrmRot3D>("TFrmRot3D", "3D Rotation", "FrmRot3D", [&](TFrmRot3D &w) {
    // attached or freed first: either places the window anew
    SetFormAttached(&w, AttachedForm);
    // The frame is asked for after the switch, because an attached window and a free one have
    // different outer frames.
    OuterFrame(&w)->setGeometry(Left, Top, Width, Height);
  });
  return form ? 0 : -1;
}

// Returns a reference, so callers need no null test. Function names the caller in the message, as
// in "SelectObjects: no data table given".
TDataTable &TableArg(const C &c, const char *Function) {
  auto *table = ScriptArg<TDataTable>(c, 0);
  if (!table)
    throw EPsScriptError(QStringLiteral("Exception"),
                         QString::fromLatin1(Function) + QStringLiteral(": no data table given"));
  return *table;
}

// The selection dialogs' common steps: the dialog filled, the preselection applied (-2 when an
// entry is out of range, then the dialog is not shown), shown modally (-1 unless confirmed).
template <class Dialog>
int SelectItems(const C &c, Dialog *dlg, int Count,
                void (Dialog::*Init)(TDataTable *, bool, const QString &),
                void (Dialog::*Select)(int, bool), int (Dialog::*SelCount)() const,
                int (Dialog::*SelItem)(int) const, TDataTable &Table) {
  // Each override needs its restoreOverrideCursor below, or the wait cursor would stay on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  dlg->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  (dlg->*Init)(&Table, c.Bool(1), c.Str(3));
  int result = 0;
  // Painting is held back while the preselection is applied, so that the list and the matrix view
  // do not redraw for each entry.
  dlg->List()->SetSuppressPaint(true);
  dlg->MatView()->SetSuppressPaint(true);
  // A wrong entry does not end the loop: with Count = 5 and the entries 2 and 9, item 2 is
  // selected and the result is -2.
  for (int item : ArgArray<TIntArray>(c, 2)) {
    if (item >= 1 && item <= Count)
      (dlg->*Select)(item, true);
    else
      result = -2;
  }
  dlg->List()->SetSuppressPaint(false);
  dlg->MatView()->SetSuppressPaint(false);
  QApplication::restoreOverrideCursor();
  // Tested only after painting and cursor are restored, so the early return leaves neither of them
  // changed.
  if (result == -2) return -2;
  // On this path and for -2 the script's var array keeps its old content, as StoreArray is reached
  // only after a confirmed dialog.
  if (dlg->exec() != QDialog::Accepted) return -1;
  TIntArray chosen;
  // Positions in the selection count from 1, like the item numbers handed to the script.
  for (int i = 1; i <= (dlg->*SelCount)(); ++i) chosen.push_back((dlg->*SelItem)(i));
  StoreArray(c.Arg(4), chosen);
  return 0;
}

// Each row joins a Pascal declaration with the function that runs it and, for some, a text whose
// placeholders carry the parameter names. The functions read arguments by position, starting at 0,
// so a change in a parameter list must be repeated in the indices and in the placeholders.
std::vector<TScriptHead> Heads() {
  return {
      {"procedure ShowStatus (const s: string; v: double);",
       [](C &c) { ShowStatus(c.Str(0), c.Real(1)); }},
      {"procedure ScriptBar (v: double);", [](C &c) { ScriptBar(c.Real(0)); }},
      {"procedure Pause;", [](C &) { Pause(); }},
      {"procedure RefreshWindows;", [](C &) { RefreshWindows(); }},
      {"procedure ArrangeStdWindows;",
       [](C &) {
         if (FrmVarelo) FrmVarelo->ArrangeWindows();
       },
       "ArrangeStdWindows()"},
      {"procedure UpdateDescription (TabToShow: integer);",
       [](C &c) { UpdateDescription(ArgI(c, 0)); }},
      {"function CreatePlot (PlotIx: integer; var Plot: TFrmPlots): integer;",
       [](C &c) {
         void *plot = nullptr;
         const int r = CreatePlot(ArgI(c, 0), plot);
         // Stored after a failure as well, so Plot then holds nil and not a window from an earlier
         // call.
         SetVarArg(c, 1, TPsValue::Object(plot));
         c.SetInt(r);
       },
       "CreatePlot({PlotIx},Plot): {R}"},
      {"procedure CloseAllPlots;", [](C &) { CloseAllPlots(); }, "CloseAllPlots;"},
      {"function ShowDavedor (Alignment: TAlign; WidHgt: integer; HTMLCode: string): integer;",
       [](C &c) { c.SetInt(ShowDavedor(ArgI(c, 0), ArgI(c, 1), c.Str(2))); },
       "ShowDavedor (HTMLCode,{WidHgt}): {R}"},
      {"function PCAGui (Scaling: integer): integer;", [](C &c) { c.SetInt(PCAGui(ArgI(c, 0))); },
       "PCAGui ({Scaling}): {R}"},
      {"function MLRGui: integer;", [](C &c) { c.SetInt(MLRGui()); }, "MLRGui(): {R}"},
      {"function PLSGui (Discriminant: boolean): integer;",
       [](C &c) { c.SetInt(PLSGui(c.Bool(0))); }, "PLSGui({Discriminant:b}): {R}"},
      {"function Rot3DGui (Left, Top, Width, Height: integer; AttachedForm: boolean): integer;",
       [](C &c) { c.SetInt(Rot3DGui(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Bool(4))); },
       "Rot3DGui ({Left,Top,Width,Height},{AttachedForm:b}): {R}"},
      {"function SelectObjects (DataTable: TDataTable; AllowMultiSelect: boolean; PreSelObjs: "
       "TIntArray; Caption: string; var SelObjs: TIntArray): integer;",
       [](C &c) {
         // The table is checked first, so a missing one raises the script error before the dialog
         // is touched.
         TDataTable &t = TableArg(c, "SelectObjects");
         // Objects are the rows of the table, so NrOfRows limits the preselection.
         c.SetInt(SelectItems(c, FrmSelObj(), t.NrOfRows(), &TFrmSelObj::InitSelObj,
                              &TFrmSelObj::SetSelRow, &TFrmSelObj::SelRowCount,
                              &TFrmSelObj::GetSelRow, t));
       },
       "SelectObjects (DataTable,{AllowMultiSelect:b},{PreSelObjs:list},\"{Caption:s60}\","
       "{SelObjs:list}): {R}"},
      {"function SelectVariables (DataTable: TDataTable; AllowMultiSelect: boolean; PreSelVars: "
       "TIntArray; Caption: string; var SelVars: TIntArray): integer;",
       [](C &c) {
         TDataTable &t = TableArg(c, "SelectVariables");
         // Variables are the columns, so here NrOfColumns is the limit.
         c.SetInt(SelectItems(c, FrmSelVar(), t.NrOfColumns(), &TFrmSelVar::InitSelVar,
                              &TFrmSelVar::SetSelCol, &TFrmSelVar::SelColCount,
                              &TFrmSelVar::GetSelCol, t));
       },
       "SelectVariables (DataTable,{AllowMultiSelect:b},{PreSelVars:list},\"{Caption:s60}\","
       "{SelVars:list}): {R}"},
  };
}

}  // namespace

std::vector<TScriptHead> HostWindowHeads() {
  return Heads();
}
