// The debugger of the VrloPascal editor.
#include "scripting/editor/frmscriptdebug.h"

#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "scripting/editor/debuglines.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/editor/scriptcodeeditor.h"
#include "scripting/editor/watchchartbook.h"
#include "scripting/editor/watcheval.h"
#include "scripting/host/programscripts.h"
#include "scripting/library/scriptstate.h"
#include "shell/frmselbase.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmsmalldialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Markers of the first tab's lines (bookmarks use 10..19) and the indicators of their text.
constexpr int MarkBreakpoint = 1, MarkExecution = 2, MarkBoth = 3;
// Text colours: blue for a line with a breakpoint, black for the execution line without one.
constexpr int IndicBlue = 8, IndicBlack = 9;
// A paused run waits at most this long for events before the engine looks again.
constexpr int IdleWaitMs = 20;
// Watch values are repainted at most this often while the run goes on freely.
constexpr qint64 FreeRunPaintMs = 100;
constexpr unsigned FreeRunClockLines = 256;
constexpr int MinColWidth = 4, MaxColWidth = 400;

// The control that receives the engine's events.
const TScriptDebugControl *Installed = nullptr;

// Without a translator the key itself is the text shown.
QString Tr(const QString &Key) {
  return Translator ? Translator->Translate(Key, {}) : Key;
}

// The debug start glyphs: a flash, green ("FLASHGR") while a debug run is armed, else blue
// ("FLASHBL").
QIcon FlashIcon(bool Armed) {
  QPixmap pm(16, 16);
  // A new pixmap has undefined content, so it is cleared before the flash is drawn on it.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 0.8));
  p.setBrush(Armed ? QColor(0, 170, 0) : QColor(0, 80, 220));
  const QPointF flash[] = {{9.5, 0.5}, {3, 9}, {7.5, 9}, {5.5, 15.5}, {13, 6}, {8.5, 6}, {11, 0.5}};
  p.drawPolygon(flash, 7);
  return QIcon(pm);
}

}  // namespace

// ResetDebugControls has to come last: it sets the buttons, label and actions that BuildPanel and
// BuildMenus create, and it paints the first editor with the markers and indicators defined here.
TScriptDebugControl::TScriptDebugControl(TFrmScriptEdit &Editor, QWidget *Parent)
    : QObject(&Editor), FEditor(Editor) {
  FIdleTimer = new QTimer(this);
  FIdleTimer->setInterval(IdleWaitMs);
  FSincePaint.start();
  RegisterChartBookWatch();
  BuildPanel(Parent);
  if (auto *split = qobject_cast<QSplitter *>(Parent))
    connect(split, &QSplitter::splitterMoved, this, [this] { Splitter3Moved(); });
  BuildMenus();
  TScriptCodeEditor *ed = FirstEditor();
  const std::pair<int, TDebugLineLook> marks[] = {{MarkBreakpoint, DebugLineLook(true, false)},
                                                  {MarkExecution, DebugLineLook(false, true)},
                                                  {MarkBoth, DebugLineLook(true, true)}};
  // Each state of a line has a marker of its own, because the combined state has its own
  // background and is not a mixture of the other two.
  for (const auto &[m, look] : marks) {
    ed->markerDefine(QsciScintilla::Background, m);
    ed->setMarkerBackgroundColor(look.Background, m);
  }
  // Two text colours are enough for three markers, since a line that has a breakpoint and is also
  // the execution line uses the same blue as a plain breakpoint.
  for (int ind : {IndicBlue, IndicBlack}) {
    ed->indicatorDefine(QsciScintilla::TextColorIndicator, ind);
    ed->setIndicatorForegroundColor(DebugLineLook(ind == IndicBlue, ind != IndicBlue).Text, ind);
  }
  // F7 and F8 step, F4 runs to the caret while a debug run is armed
  ed->IsWindowShortcut = [this](const QKeyEvent &k) {
    return k.modifiers() == Qt::NoModifier &&
           (k.key() == Qt::Key_F7 || k.key() == Qt::Key_F8 || (k.key() == Qt::Key_F4 && DebugMode));
  };
  Install();
  ResetDebugControls();
}

// Called by the constructor and again at the start of each debug run. With several editor windows
// the last caller receives the events, so a window takes them back when its own run begins.
void TScriptDebugControl::Install() {
  // the engine is the program's: its events go to the window whose debugger starts a run
  Installed = this;
  TPSScriptDebugger &e = Engine();
  e.OnIdle = [this](TPSScriptDebugger &) { Idle(); };
  e.OnLineInfo = [this](TPSScriptDebugger &) { LineInfo(); };
  e.OnBreakpoint = [this](TPSScriptDebugger &) { BreakpointReached(); };
}

TScriptDebugControl::~TScriptDebugControl() {
  // The engine outlives this window and its callbacks hold this pointer, so they must be cleared
  // here. If another control has installed itself since, the callbacks are that one's and have to
  // stay.
  if (Installed != this) return;
  Installed = nullptr;
  TPSScriptDebugger &e = Engine();
  e.OnIdle = nullptr;
  e.OnLineInfo = nullptr;
  e.OnBreakpoint = nullptr;
}

void TScriptDebugControl::BuildPanel(QWidget *Parent) {
  PnlDebug = new QWidget(Parent);
  PnlDebug->setObjectName(QStringLiteral("PnlDebug"));
  auto *layout = new QVBoxLayout(PnlDebug);
  layout->setContentsMargins(2, 0, 0, 0);
  auto *bar = new QToolBar(PnlDebug);
  bar->setObjectName(QStringLiteral("PnlDebugButtons"));
  bar->setIconSize(QSize(16, 16));
  SButDebugStart = AddToolButton(bar, QStringLiteral("SButDebugStart"),
                                 QStringLiteral("BF_start script in debug mode"), QString());
  connect(SButDebugStart, &QToolButton::clicked, this, [this] { SButDebugStartClick(); });
  SButF8 = AddToolButton(bar, QStringLiteral("SButF8"), QStringLiteral("BF_step through code"),
                         QStringLiteral("F8"));
  connect(SButF8, &QToolButton::clicked, this, [this] { MenDebugStepClick(); });
  SButF7 = AddToolButton(bar, QStringLiteral("SButF7"), QStringLiteral("BF_trace into subroutine"),
                         QStringLiteral("F7"));
  connect(SButF7, &QToolButton::clicked, this, [this] { MenDebugTraceIntoClick(); });
  SButToggleBreakpt =
      AddToolButton(bar, QStringLiteral("SButToggleBreakpt"),
                    QStringLiteral("BF_toggle the breakpoint at the current cursor position"),
                    QStringLiteral("BP"));
  connect(SButToggleBreakpt, &QToolButton::clicked, this, [this] { ToggleBreakpoint(); });
  bar->addSeparator();
  SButAddWatch = AddToolButton(bar, QStringLiteral("SButAddWatch"),
                               QStringLiteral("BF_add another watch value"), QStringLiteral("+"));
  connect(SButAddWatch, &QToolButton::clicked, this, [this] { AddWatch(true); });
  SbutRemoveWatch =
      AddToolButton(bar, QStringLiteral("SbutRemoveWatch"),
                    QStringLiteral("BF_remove the selected watch value"), QStringLiteral("-"));
  connect(SbutRemoveWatch, &QToolButton::clicked, this, [this] { RemoveSelectedWatches(); });
  layout->addWidget(bar);
  LblDebugActive = new QLabel(QStringLiteral("BF_debugger is active"), PnlDebug);
  LblDebugActive->setObjectName(QStringLiteral("LblDebugActive"));
  LblDebugActive->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); font-weight: bold"));
  layout->addWidget(LblDebugActive);
  RLWatch = new TReportListView(PnlDebug);
  RLWatch->setObjectName(QStringLiteral("RLWatch"));
  RLWatch->SetCommonHeader(Tr(QStringLiteral("BF_Variable Inspector")));
  RLWatch->SetCommonHeaderVisible(true);
  RLWatch->SetColumnHeadersVisible(true);
  RLWatch->SetNrOfColumns(2);
  RLWatch->FRLData->SetColName(1, QStringLiteral("Variable"));
  RLWatch->FRLData->SetColName(2, QStringLiteral("Value"));
  RLWatch->SetNrOfRows(0);
  RLWatch->SetRowSelectMode(2);
  RLWatch->OnClick = [this](QObject *) { UpdateRemoveButton(); };
  RLWatch->OnSelectedChange = [this](QObject *) { UpdateRemoveButton(); };
  RLWatch->OnDblClick = [this](QObject *) { EditWatch(); };
  // Both filters end in eventFilter: the list for its Delete and Enter keys, the panel for its
  // size changes.
  RLWatch->installEventFilter(this);
  PnlDebug->installEventFilter(this);
  // With this policy the actions added to the list below form its context menu, in the order they
  // are added.
  RLWatch->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto addAction = [this](const char *Name, const char *Text, auto Slot) {
    auto *a = new QAction(QString::fromLatin1(Text), RLWatch);
    a->setObjectName(QString::fromLatin1(Name));
    connect(a, &QAction::triggered, this, Slot);
    RLWatch->addAction(a);
  };
  addAction("PopMenCopyallVarsToClipbd", "BF_Copy all Variables to Clipboard",
            [this] { CopyAllWatches(); });
  addAction("PopMenPasteVarsFromClipbd", "BF_Paste Variables from Clipboard",
            [this] { PasteWatches(); });
  layout->addWidget(RLWatch, 1);
}

void TScriptDebugControl::BuildMenus() {
  QMenu *debug = FEditor.menuBar()->addMenu(QStringLiteral("BF_Debug"));
  debug->setObjectName(QStringLiteral("MenDebug"));
  MenDebugStep = debug->addAction(QStringLiteral("BF_Step"), this, [this] { MenDebugStepClick(); });
  MenDebugStep->setObjectName(QStringLiteral("MenDebugStep"));
  MenDebugStep->setShortcut(Qt::Key_F8);
  MenDebugTraceInto =
      debug->addAction(QStringLiteral("BF_Trace Into"), this, [this] { MenDebugTraceIntoClick(); });
  MenDebugTraceInto->setObjectName(QStringLiteral("MenDebugTraceInto"));
  MenDebugTraceInto->setShortcut(Qt::Key_F7);
  MenDebugAbort = debug->addAction(QStringLiteral("BF_Abort Debugging"), this,
                                   [this] { MenDebugAbortClick(); });
  MenDebugAbort->setObjectName(QStringLiteral("MenDebugAbort"));
  TScriptCodeEditor *ed = FirstEditor();
  auto *sep = new QAction(ed);
  sep->setSeparator(true);
  ed->addAction(sep);
  // Creates an action owned by the first editor and adds it there. The action is returned because
  // TabChanged and ResetDebugControls change its state later.
  auto add = [this, ed](const char *Name, const char *Text, auto Slot) {
    auto *a = new QAction(QString::fromLatin1(Text), ed);
    a->setObjectName(QString::fromLatin1(Name));
    connect(a, &QAction::triggered, this, Slot);
    ed->addAction(a);
    return a;
  };
  PopMenSetBreakPoint =
      add("PopMenSetBreakPoint", "BF_Toggle Break Point", [this] { ToggleBreakpoint(); });
  PopMenRemoveAllBreakpts = add("PopMenRemoveAllBreakpts", "BF_Remove All Breakpoints",
                                [this] { RemoveAllBreakpoints(); });
  PopMenRunToCurrentLine =
      add("PopMenRunToCurrentLine", "BF_Run To Current Line", [this] { RunToCurrentLine(); });
  // F4 then works only while the first editor has the focus. The key itself is assigned when a
  // debug run starts and taken away by ResetDebugControls.
  PopMenRunToCurrentLine->setShortcutContext(Qt::WidgetShortcut);
  PopMenAddWatch = add("PopMenAddWatch", "BF_Add Watch Value", [this] { AddWatch(false); });
}

// Debugging is tied to the first tab: the breakpoints, the execution line and their colours all
// refer to this editor.
TScriptCodeEditor *TScriptDebugControl::FirstEditor() const {
  return FEditor.Editor(0);
}

TPSScriptDebugger &TScriptDebugControl::Engine() const {
  return ProgramScriptRunner().DebugEngine();
}

// Both conditions are needed: the engine must be running and must also be the active script, so a
// run of another script does not count as a debug run.
bool TScriptDebugControl::DebugRunning() const {
  return ActiveScript == &Engine() && Engine().Running();
}

// Breakpoints are stored under MainFileName, so it has to match the first page before they are
// asked for or changed. During a run the name stays fixed, since the engine's breakpoints of that
// run are kept under it.
void TScriptDebugControl::SyncFileName() const {
  if (!Engine().Running()) Engine().MainFileName = FEditor.Pages().Page(0).FileName;
}

// The button has two roles. During a run, a click arrives through the events handled in Idle and
// takes the first branch, which continues the script. Otherwise the click starts a run and the
// controls are reset when RunActiveScript returns.
void TScriptDebugControl::SButDebugStartClick() {
  if (DebugMode && DebugRunning()) {
    Resume();
    return;
  }
  // Set before the run and cleared after it, so that F4 counts as a window shortcut and TabChanged
  // enables the step buttons while the run lasts.
  DebugMode = true;
  SButDebugStart->setIcon(FlashIcon(true));
  SButDebugStart->setToolTip(Tr(QStringLiteral("BF_continue script in debug mode")));
  PopMenRunToCurrentLine->setShortcut(Qt::Key_F4);
  SButF8->setEnabled(true);
  SButF7->setEnabled(true);
  MenDebugAbort->setEnabled(true);
  LblDebugActive->show();
  // Another editor window may have taken over the engine's events since this one was built.
  Install();
  FEditor.RunActiveScript();
  DebugMode = false;
  ResetDebugControls();
}

void TScriptDebugControl::MenDebugStepClick() {
  if (!DebugRunning()) {
    MsgDialog(Tr(QStringLiteral("MSG_DEBUGGER_NOTSTARTED")), mtInformation, {mbOK}, 0);
    return;
  }
  Engine().StepOver();
}

void TScriptDebugControl::MenDebugTraceIntoClick() {
  if (!DebugRunning()) {
    MsgDialog(Tr(QStringLiteral("MSG_DEBUGGER_NOTSTARTED")), mtInformation, {mbOK}, 0);
    return;
  }
  Engine().StepInto();
}

void TScriptDebugControl::MenDebugAbortClick() {
  if (DebugRunning()) ProgramScriptRunner().Abort();
  // The controls are reset even if nothing was running, which also removes a leftover run-to-line
  // breakpoint.
  ResetDebugControls();
}

void TScriptDebugControl::ToggleBreakpoint() {
  const int tab = FEditor.ActiveTab();
  if (tab < 0) return;
  // The name must be current first, or the breakpoint would be looked up and stored under the old
  // name of the page.
  SyncFileName();
  const int line = FEditor.Editor(tab)->CaretLine();
  TPSScriptDebugger &e = Engine();
  if (e.HasBreakPoint(e.MainFileName, line))
    e.ClearBreakPoint(e.MainFileName, line);
  else
    e.SetBreakPoint(e.MainFileName, line);
  PaintLines();
}

void TScriptDebugControl::RemoveAllBreakpoints() {
  ClearBreakpoints();
}

void TScriptDebugControl::ClearBreakpoints() {
  Engine().ClearBreakPoints();
  // The temporary breakpoint went with the others. If its line were still remembered,
  // DropRunToLine would later remove a breakpoint the user has set there in the meantime.
  F4ActiveLine = 0;
  PaintLines();
}

// Moves the breakpoints of the first page from its old name to the new one, because the engine
// finds them by file name. Other tabs have none to move, and during a run the name stays as it is.
void TScriptDebugControl::TabRenamed(int Tab, const QString &OldName) {
  TPSScriptDebugger &e = Engine();
  if (Tab != 0 || e.Running()) return;
  const QString &name = FEditor.Pages().Page(0).FileName;
  for (int row : e.BreakPointRows(OldName)) {
    // Clearing before setting matters when both names are equal: the other order would remove the
    // breakpoint just set.
    e.ClearBreakPoint(OldName, row);
    e.SetBreakPoint(name, row);
  }
  SyncFileName();
  PaintLines();
}

// Breakpoints keep their line numbers when the text is replaced, except those beyond its end: with
// 40 lines in the new text, row 40 stays and row 41 is dropped.
void TScriptDebugControl::TextReloaded(int Tab) {
  if (Tab != 0) return;
  SyncFileName();
  TPSScriptDebugger &e = Engine();
  const int lines = FirstEditor()->lines();
  for (int row : e.BreakPointRows(e.MainFileName))
    if (row > lines) e.ClearBreakPoint(e.MainFileName, row);
  PaintLines();
}

// During a run this sets a temporary breakpoint at the caret and continues; DropRunToLine removes
// it at the next stop or at the end of the run. Without a run the command copies the selection
// instead.
void TScriptDebugControl::RunToCurrentLine() {
  const int tab = FEditor.ActiveTab();
  if (tab < 0) return;
  if (!DebugRunning()) {
    FEditor.Editor(tab)->copy();
    return;
  }
  TPSScriptDebugger &e = Engine();
  F4ActiveLine = FEditor.Editor(tab)->CaretLine();
  e.SetBreakPoint(e.MainFileName, F4ActiveLine);
  Resume();
}

// Besides resuming the engine this leaves a note for Idle, which then clears the execution line
// and repaints once the events in progress are done.
void TScriptDebugControl::Resume() {
  FResume = true;
  if (DebugRunning()) Engine().Resume();
}

// The engine's idle event, in which a paused script keeps the window alive. An active FIdleTimer
// means that this pause has been shown already, so the work of a new pause is done once and later
// calls only handle events.
void TScriptDebugControl::Idle() {
  if (!FIdleTimer->isActive()) {
    // a new pause: the window comes to the front with the place and the values of this moment
    FIdleTimer->start();
    FEditor.raise();
    DropRunToLine();
    // a step shows its line and values at the statement already
    if (FRefreshedAt != FStatements || FActiveLine != Engine().Row()) {
      ShowExecutionPoint(Engine().Row());
      RefreshWatches();
    }
    // the texts of the run so far, held back by the event throttle
    if (ScriptProcessEvents) ScriptProcessEvents();
  }
  // WaitForMoreEvents blocks until something happens. The running timer guarantees an event about
  // every 20 ms, so control returns to the engine even if the user does nothing.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  // A click on the start button or F4, handled by the events just above, may have set this.
  if (FResume) {
    FResume = false;
    Engine().Resume();
    FActiveLine = 0;
    PaintLines();
  }
  // A step or a resume has ended the pause. Stopping the timer makes the next pause count as a new
  // one, with its place and values shown again.
  if (Engine().DebugMode() != TPSScriptDebugger::dmPaused) FIdleTimer->stop();
}

void TScriptDebugControl::LineInfo() {
  // RefreshWatches remembers this count, which lets Idle see whether the values already belong to
  // the current statement.
  ++FStatements;
  const auto mode = Engine().DebugMode();
  if (mode == TPSScriptDebugger::dmStepInto || mode == TPSScriptDebugger::dmPaused) {
    ShowExecutionPoint(Engine().Row());
    RefreshWatches();
  } else if (++FFreeLines % FreeRunClockLines == 0 && FSincePaint.elapsed() >= FreeRunPaintMs) {
    // a free run looks at the clock only now and then
    RefreshWatches();
  }
}

// Shows the place at once but leaves the values to Idle, which renews them if this statement has
// not done so. The run-to-line breakpoint is dropped even when a different breakpoint was reached
// first.
void TScriptDebugControl::BreakpointReached() {
  ShowExecutionPoint(Engine().Row());
  DropRunToLine();
}

// F4ActiveLine 0 means that no run to a line is under way; in that case nothing is cleared or
// painted.
void TScriptDebugControl::DropRunToLine() {
  if (F4ActiveLine == 0) return;
  Engine().ClearBreakPoint(Engine().MainFileName, F4ActiveLine);
  F4ActiveLine = 0;
  PaintLines();
}

// Rows count from 1 while the editor counts from 0, hence the + 1 and - 1. With top 1, 30 visible
// lines and Row 60 the new top is 45, passed on as 44.
void TScriptDebugControl::ShowExecutionPoint(int Row) {
  FActiveLine = Row;
  TScriptCodeEditor *ed = FirstEditor();
  const int top = ed->firstVisibleLine() + 1;
  const int visible = int(ed->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  const int newTop = DebugTopLine(Row, top, visible);
  // Scrolling comes before the caret is moved, so that the caret lands on a line already in view.
  if (newTop != top) ed->setFirstVisibleLine(newTop - 1);
  ed->setCursorPosition(Row - 1, 0);
  PaintLines();
}

// Removes all colours and builds them again from the engine's breakpoints and FActiveLine. Nothing
// else is remembered, so a caller changes those two first and then calls this.
void TScriptDebugControl::PaintLines() {
  TScriptCodeEditor *ed = FirstEditor();
  for (int m : {MarkBreakpoint, MarkExecution, MarkBoth}) ed->markerDeleteAll(m);
  // An editor without lines still gives the valid index 0.
  const int last = std::max(0, ed->lines() - 1);
  for (int ind : {IndicBlue, IndicBlack})
    ed->clearIndicatorRange(0, 0, last, ed->lineLength(last), ind);
  // The colours are removed before this test, so on another tab the first editor is left unmarked
  // until TabChanged paints it again.
  if (FEditor.ActiveTab() != 0) return;
  SyncFileName();
  const TPSScriptDebugger &e = Engine();
  for (int line = 1; line <= ed->lines(); ++line) {
    const bool bp = e.HasBreakPoint(e.MainFileName, line);
    const bool exec = line == FActiveLine;
    if (!bp && !exec) continue;
    ed->markerAdd(line - 1, bp && exec ? MarkBoth : bp ? MarkBreakpoint : MarkExecution);
    // The breakpoint decides the text colour when the execution line has one too.
    ed->fillIndicatorRange(line - 1, 0, line - 1, ed->lineLength(line - 1),
                           bp ? IndicBlue : IndicBlack);
  }
}

// Brings the controls to the state without a run. Called by the constructor, after each debug run
// and on abort.
void TScriptDebugControl::ResetDebugControls() {
  FIdleTimer->stop();
  // a run to a line the run never reached leaves no breakpoint behind
  FActiveLine = 0;
  DropRunToLine();
  // Needed although DropRunToLine paints too, because that returns early when no run to a line was
  // pending.
  PaintLines();
  SButDebugStart->setIcon(FlashIcon(false));
  SButDebugStart->setToolTip(Tr(QStringLiteral("BF_run script in debug mode")));
  PopMenRunToCurrentLine->setShortcut(QKeySequence());
  SButF8->setEnabled(false);
  SButF7->setEnabled(false);
  MenDebugAbort->setEnabled(false);
  LblDebugActive->hide();
  // Once the run is over this replaces the last values by the "script not running" text.
  RefreshWatches();
}

// Switches the debug controls off on all tabs but the first, as breakpoints and stepping apply to
// that page.
void TScriptDebugControl::TabChanged() {
  const bool first = FEditor.ActiveTab() == 0;
  for (QAction *a : {PopMenRunToCurrentLine, PopMenAddWatch, PopMenSetBreakPoint,
                     PopMenRemoveAllBreakpts, MenDebugStep, MenDebugTraceInto})
    a->setEnabled(first);
  for (QWidget *w :
       std::initializer_list<QWidget *>{SButDebugStart, SButToggleBreakpt, SButAddWatch, RLWatch})
    w->setEnabled(first);
  SbutRemoveWatch->setEnabled(first && RLWatch->NumSelectedRows() > 0);
  // Stepping needs the first tab and a debug run that has really begun; DebugMode alone is already
  // true before the engine runs.
  const bool steps = first && DebugMode && DebugRunning();
  SButF8->setEnabled(steps);
  SButF7->setEnabled(steps);
  // A debug run can be aborted from any tab, and only while it is there.
  MenDebugAbort->setEnabled(DebugMode || DebugRunning());
  PaintLines();
}

QStringList TScriptDebugControl::WatchExpressions() const {
  QStringList l;
  for (int r = 1; r <= RLWatch->NrOfRows(); ++r) l << RLWatch->Elem(1, r);
  return l;
}

QStringList TScriptDebugControl::WatchValues() const {
  QStringList l;
  for (int r = 1; r <= RLWatch->NrOfRows(); ++r) l << RLWatch->Elem(2, r);
  return l;
}

// Replaces the whole list; adding, editing, pasting and loading all go through here. The old
// values are emptied and then computed anew for the new rows.
void TScriptDebugControl::SetWatchExpressions(const QStringList &Exprs) {
  RLWatch->SetNrOfRows(int(Exprs.size()));
  for (int r = 1; r <= Exprs.size(); ++r) {
    RLWatch->SetElem(1, r, Exprs[r - 1]);
    RLWatch->SetElem(2, r, QString());
  }
  // No text has length -1, so the next refresh with rows fits the columns, even if the longest
  // value is as long as before. For an empty list RefreshWatches returns early, hence the direct
  // call of FitWatchColumns below.
  FFitLength = -1;
  RefreshWatches();
  FitWatchColumns();
  UpdateRemoveButton();
}

void TScriptDebugControl::RefreshWatches() {
  // Both marks are set before the test for an empty list, so that LineInfo and Idle also treat an
  // empty list as refreshed.
  FSincePaint.restart();
  FRefreshedAt = FStatements;
  if (RLWatch->NrOfRows() == 0) return;
  // Without a run there is no value: a finished run's values would pass for current ones.
  const bool running = DebugRunning();
  const QString none = Tr(QStringLiteral("(script not running)"));
  RLWatch->SetSuppressPaint(true);
  // The longest value in characters. If a value changes from 7 to 8 the length stays 1 and the
  // columns are left alone; a change from 9 to 10 makes it 2 and fits them.
  qsizetype longest = 0;
  for (int r = 1; r <= RLWatch->NrOfRows(); ++r) {
    const QString v = running ? WatchValueText(Engine(), RLWatch->Elem(1, r)) : none;
    RLWatch->SetElem(2, r, v);
    longest = std::max(longest, v.size());
  }
  RLWatch->SetSuppressPaint(false);
  // measuring the texts costs more than computing them: only when the longest one changes
  if (longest != FFitLength) {
    FFitLength = longest;
    FitWatchColumns();
  }
}

void TScriptDebugControl::FitWatchColumns() {
  for (int c = 1; c <= 2; ++c) RLWatch->AutoColWidth(c, true, MinColWidth, MaxColWidth);
}

void TScriptDebugControl::UpdateRemoveButton() {
  SbutRemoveWatch->setEnabled(FEditor.ActiveTab() == 0 && RLWatch->NumSelectedRows() > 0);
}

// AskName opens the dialog with the selection or the word at the caret as a proposal; the context
// menu passes false and takes that text as it is. A cancelled dialog leaves the list unchanged.
void TScriptDebugControl::AddWatch(bool AskName) {
  const int tab = FEditor.ActiveTab();
  if (tab < 0) return;
  QString text = FEditor.Editor(tab)->SelectionOrWord();
  if (AskName) {
    // EditWatch uses the same shared dialog, so title and text must be set at each use.
    TFrmEdString *dlg = SharedDialog<TFrmEdString>(QStringLiteral("TFrmEdString"));
    dlg->setWindowTitle(QStringLiteral("Enter the variable name"));
    dlg->Edit->setText(text);
    if (dlg->exec() != QDialog::Accepted) return;
    text = dlg->Edit->text();
  }
  QStringList exprs = WatchExpressions();
  exprs << text;
  SetWatchExpressions(exprs);
}

void TScriptDebugControl::EditWatch() {
  const int r = RLWatch->FirstSelectedRow();
  // List rows count from 1, so a smaller number means that nothing is selected; the string list
  // below counts from 0.
  if (r < 1) return;
  TFrmEdString *dlg = SharedDialog<TFrmEdString>(QStringLiteral("TFrmEdString"));
  dlg->setWindowTitle(QStringLiteral("Modify the variable name"));
  dlg->Edit->setText(RLWatch->Elem(1, r));
  if (dlg->exec() != QDialog::Accepted) return;
  QStringList exprs = WatchExpressions();
  exprs[r - 1] = dlg->Edit->text();
  SetWatchExpressions(exprs);
}

void TScriptDebugControl::RemoveSelectedWatches() {
  if (RLWatch->NumSelectedRows() == 0) return;
  RLWatch->SetSuppressPaint(true);
  // Goes from the last row to the first, because removing a row moves the later ones up. Going
  // upwards, removing row 2 would turn row 3 into row 2 and the loop would skip it.
  for (int r = RLWatch->NrOfRows(); r >= 1; --r)
    if (RLWatch->RowSelected(r)) RLWatch->RemoveRow(r);
  RLWatch->SetSuppressPaint(false);
  FitWatchColumns();
  SbutRemoveWatch->setEnabled(false);
}

void TScriptDebugControl::CopyAllWatches() {
  QApplication::clipboard()->setText(WatchListText(WatchExpressions(), WatchValues()));
}

void TScriptDebugControl::PasteWatches() {
  const QString text = QApplication::clipboard()->text().trimmed();
  // A clipboard without text gives the message and keeps the present list. Otherwise the pasted
  // expressions replace the list; they are not added to it.
  if (text.isEmpty()) {
    MsgDialog(Tr(QStringLiteral("MSG_CANNOT_EXTRACT_DEBUG_VARS")), mtError, {mbOK}, 0);
    return;
  }
  SetWatchExpressions(WatchExpressionsOfText(text));
}

void TScriptDebugControl::LoadWatches() {
  SetWatchExpressions(ReadWatchList());
}

void TScriptDebugControl::SaveWatches() const {
  WriteWatchList(WatchExpressions());
}

void TScriptDebugControl::Splitter3Moved() {
  for (QToolButton *b : PnlDebug->findChildren<QToolButton *>()) b->update();
}

// A resize is only observed and still reaches the panel. Delete and Enter in the list end here
// with true, so the list itself does not see them.
bool TScriptDebugControl::eventFilter(QObject *o, QEvent *e) {
  if (o == PnlDebug && e->type() == QEvent::Resize) FitWatchColumns();
  if (o == RLWatch && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key == Qt::Key_Delete) {
      RemoveSelectedWatches();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter recomputes the values at once, without waiting for the next statement or pause.
      RefreshWatches();
      return true;
    }
  }
  return QObject::eventFilter(o, e);
}
