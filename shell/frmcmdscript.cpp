// The main window's side of a command script: the interpreter's host on the chart slots, the
// Davedor window and the windows of the higher folders, reached by class name in the window
// registry and by the names of their members:
// - TFrmPlots: property PlotParams (an object with the properties ColorData, ColorScale,
//   ColorBGnd, ColorFill, ModeDisp, KindOfDisp, DataRange, HistoNumBins, HistoBinMode,
//   HistoNDistri, HistoAngle, HistoDepth, HistoBinAnchor, HistoBinWidth and the invokable
//   SetDispIx(int Index 1..4, int Value)); invokables DisplayOneWindow(bool), ZoomTo11().
// - TFrmCorrFunc: properties F1Ix, F2Ix; children DEridiF1, DEridiF2, DEridiScatter and the
//   button CBScatterPlot; invokables SetWindExtents(), ShowCorrFunc().
// - TFrmMLR: tab pages TSDiscrim, TSActEstim, TSResidDistri, TSResidPlot; buttons OOButOffset
//   and CBoxUseClassColors.
// - TFrmStatTests: the grid NTabData (the statistical tests launcher fills it).
// - TFrmRot3D: property Varix (QList<int>, three columns); invokable ExtractData().
// - TFrmRidgeReg: report lists RLInVars, RLTargetVar; numeric input NIOLambda; charts RCRTrace,
//   RCCvdError; invokable StoreRRVarsInRegistry().
// - TFrmFilter: invokables SetFilterCoeffs(int, int, TDataTable *) and PerformFiltering(int, bool,
//   QList<int>, int, int, int, bool, TNTabEd *, TDataTable *).
// - TFrmMathTransform: invokable int ExecuteFormula(const QString &, QString &errmsg).
// - TFrmAuxmats: invokables TNTabEd *SlotGrid(int), SetSlotCaption(int, const QString &).
#include "shell/frmvarelo.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/datatable_files.h"
#include "datatable/grid/ntabed.h"
#include "foundation/chartlabels.h"
#include "shell/broadcast.h"
#include "shell/cmdscript.h"
#include "shell/commdata.h"
#include "shell/configlaunchers.h"
#include "shell/currentdataset.h"
#include "shell/freedmemory.h"
#include "shell/frmdataedit.h"
#include "shell/frmdavedor.h"
#include "shell/frmfilecommands.h"
#include "shell/frmshellwindows.h"
#include "shell/frmwindowcalls.h"
#include "shell/frmwindowframe.h"
#include "shell/launchers.h"
#include "shell/progdirs.h"
#include "shell/scriptservice.h"
#include "shell/windowregistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>

namespace {

// A member the script needs that the window lacks: logged, and the command fails.
bool Logged(bool done, const QObject *form, const char *member) {
  // Hands done back unchanged, so callers can wrap a test in it and go on combining results. A
  // null form is logged as "nil", so it may be called for a window that does not exist.
  if (!done)
    WriteActionLog(1, QStringLiteral("    - Script call failed: ") +
                          (form ? QString::fromLatin1(form->metaObject()->className())
                                : QStringLiteral("nil")) +
                          u'.' + QString::fromLatin1(member));
  return done;
}

template <class T>
T *Child(QObject *form, const char *name) {
  // findChild searches the whole tree below the form by object name and type, so a child with the
  // right name but another class counts as missing.
  return form ? form->findChild<T *>(QLatin1String(name)) : nullptr;
}

bool SetQuiet(QObject *form, const char *name, const QVariant &value) {
  // Checked first because setProperty on an undeclared name would attach a dynamic property to the
  // object instead of reaching the window's own setting.
  const bool known = form && form->metaObject()->indexOfProperty(name) >= 0;
  return Logged(known && form->setProperty(name, value), form, name);
}

template <class... Args>
bool InvokeQuiet(QObject *form, const char *method, Args... args) {
  // The direct connection runs the method before invokeMethod returns, so return targets and
  // reference arguments are filled when the caller reads them. Name and argument types have to
  // match the invokable, otherwise the call fails and is logged.
  return Logged(form && QMetaObject::invokeMethod(form, method, Qt::DirectConnection, args...),
                form, method);
}

// Finds the widget whose geometry places the form: its desktop frame if it has one, else the form
// itself. The result is null when the form is null or not a widget.
QWidget *Frame(QObject *form) {
  auto *widget = qobject_cast<QWidget *>(form);
  if (!widget) return nullptr;
  if (auto *frame = qobject_cast<QMdiSubWindow *>(widget->parentWidget())) return frame;
  return widget;
}

// A page of a tab widget shown or hidden as a tab.
bool ShowPage(QObject *form, const char *name, bool visible) {
  auto *page = Child<QWidget>(form, name);
  if (!page) return Logged(false, form, name);
  // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
  // grandparent. Hiding the page alone would leave its tab in the bar.
  QWidget *stack = page->parentWidget();
  if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr)
    tabs->setTabVisible(tabs->indexOf(page), visible);
  else
    page->setVisible(visible);
  return true;
}

bool ShowChild(QObject *form, const char *name, bool visible) {
  auto *w = Child<QWidget>(form, name);
  if (w) w->setVisible(visible);
  return Logged(w, form, name);
}

// One row per column: its number twice, the translated name of its scale and its name.
bool FillVariableList(QObject *form, const char *name, const TIntArray &columns) {
  auto *list = Child<TReportListView>(form, name);
  if (!list) return Logged(false, form, name);
  const TDataTable &data = CurrentDataTable();
  list->SetNrOfRows(int(columns.size()));
  for (int r = 1; r <= int(columns.size()); ++r) {
    // List rows count from 1, the vector from 0: for columns {4, 7} row 2 shows column 7. An empty
    // vector leaves the list without rows.
    const int c = columns[size_t(r - 1)];
    list->SetElem(0, r, QString::number(c));
    list->SetElem(1, r, QString::number(c));
    list->SetElem(2, r, Translator->Translate(ScaleName(data.MScaleType(c))));
    list->SetElem(3, r, data.ColName(c));
  }
  const int last = list->NrOfColumns() - 1;
  for (int c = 0; c < last; ++c) list->AutoColWidth(c, true, 0);
  list->AutoColWidth(last, true, list->NrOfRows() < 5 ? 6 : 27);
  return true;
}

// Carries out the requests of the script interpreter on the main window and on windows looked up
// by class name; ExecuteScript makes one for each run. Apart from the reference to the main
// window, the two formula members are the only state kept between calls.
class TMainScriptHost : public TCommandScriptHost {
 public:
  explicit TMainScriptHost(TFrmVarelo &Main) : M(Main) {}

  void SuppressDataPaint(bool On) override {
    // Without a data window or its grid there is no painting to hold back, and the call does
    // nothing.
    if (FrmDataEdit && FrmDataEdit->DContainer) FrmDataEdit->DContainer->SetSuppressPaint(On);
  }
  void Broadcast(int ChangeBits, int NewData) override {
    BroadcastToForms(&M, ChangeBits, NewData);
  }
  void SetCaption(const QString &Caption) override { M.setWindowTitle(Caption); }
  void EnableRevert(bool On) override {
    if (QAction *revert = M.MenuItem(QStringLiteral("Revert1"))) revert->setEnabled(On);
  }
  void ShowDataComment() override {
    if (auto *view = Child<QTextBrowser>(GlobalForm(MatrixWindowClass), "HtmlMemo"))
      view->setHtml(CurrentDataComment);
  }
  void StartNewReport() override { ResetReportWindow(); }
  void PumpMessages() override { QCoreApplication::processEvents(); }
  bool ConfirmReplaceData() override { return AskSaveChangedData(); }

  bool PlotWindowsAvailable() const override {
    return WindowClassRegistered(QString::fromLatin1(PlotWindowClass));
  }
  // Slot 0 takes the first free slot. The answer is the slot in use, or 0 when no chart was
  // opened.
  int NewChart(int Slot) override { return M.CreateNewChart(Slot); }
  bool ChartOpen(int Slot) const override { return ChartWindow(Slot) != nullptr; }
  void ArrangeWindows() override { M.Tile1Click(); }
  void FreeAllCharts() override {
    for (int i = 1; i <= 9; ++i) {
      if (QObject *form = ChartWindow(i)) {
        // Emptied before the delete, so that a lookup made during the destruction does not return
        // the dying form.
        SetChartWindow(i, nullptr);
        QObject *frame = Frame(form);
        // The desktop frame owns the form inside it, so one delete removes both; a form without a
        // frame is deleted itself.
        delete (frame ? frame : form);
      }
    }
  }
  bool ApplyChart(int Slot, const TChartChanges &C) override;
  bool ZoomChart(int Slot) override { return InvokeQuiet(ChartWindow(Slot), "ZoomTo11"); }

  void ShowDavedor(bool Visible) override {
    TFrmDavedor *form = FrmDavedor();
    if (form) form->setVisible(Visible);
    // The menu's check mark follows Visible even when there is no Davedor window.
    if (QAction *item = M.MenuItem(QStringLiteral("MenDavedor"))) item->setChecked(Visible);
  }
  void PlaceDavedor(const QString &Pos, int Size) override;
  void SetDavedorHtml(const QString &Html) override {
    if (TFrmDavedor *form = FrmDavedor()) form->SetHtml(Html);
  }

  bool OpenCorrFunc(const TCorrFuncRequest &Request) override;
  bool OpenMLR() override;
  bool OpenStatTests() override;
  bool OpenRot3D(int X, int Y, int Z) override;
  bool OpenRidgeReg(const TRidgeRequest *Request) override;
  bool Filter(const TFilterRequest &Request, TDataTable &Coeffs) override;

  bool BeginFormulas() override;
  int ExecuteFormula(const QString &Formula, QString &ErrMsg) override;
  void EndFormulas() override;

 private:
  // The launch pattern for Class; Step (may be empty) answers whether the window took every
  // setting. False when the class is not registered or the window was not opened.
  bool Launch(const TLauncherDef &Def, const std::function<bool(QObject *)> &Step);

  TFrmVarelo &M;
  // Set by BeginFormulas and null again after EndFormulas.
  QObject *FFormulas = nullptr;
  // True when BeginFormulas had to build the window. EndFormulas deletes it just in that case, so
  // a window that was open before the block stays.
  bool FFormulasBuilt = false;
};

bool TMainScriptHost::Launch(const TLauncherDef &Def, const std::function<bool(QObject *)> &Step) {
  const QString name = QString::fromLatin1(Def.Class);
  if (!WindowClassRegistered(name)) return false;
  // Stays true when Step is empty or was not called, for example because no window came up.
  bool done = true;
  M.LaunchWindow(Def, [&](QObject *form) { done = !Step || Step(form); });
  // The class is looked up again after the launch, so a window that failed to open gives false
  // even though done is still true.
  return done && GlobalForm(name);
}

// Applies the fields the script has set to the chart's PlotParams object, then to its frame, and
// redraws at the end. Each call stands to the left of "&& ok", so a failed setting turns the
// result false without keeping the later ones from being applied; with the operands swapped, the
// first failure would skip the rest.
bool TMainScriptHost::ApplyChart(int Slot, const TChartChanges &C) {
  QObject *form = ChartWindow(Slot);
  auto *params = form ? form->property("PlotParams").value<QObject *>() : nullptr;
  // An empty slot and a window without the property both arrive here as null and end the call
  // before anything is changed.
  if (!Logged(params, form, "PlotParams")) return false;
  bool ok = true;
  const auto set = [&](const char *name, const auto &value) {
    // Tests whether the field is set, not what it holds: a 0 or false given by the script is still
    // passed on.
    if (value) ok = SetQuiet(params, name, QVariant::fromValue(*value)) && ok;
  };
  // Entry 0 is a filler that lets the index match the one in C.Colors, which is used from 1 to 4:
  // index 3 sets ColorBGnd.
  static const char *const colors[] = {"", "ColorData", "ColorScale", "ColorBGnd", "ColorFill"};
  for (int i = 1; i <= 4; ++i)
    if (C.Colors[size_t(i)]) ok = SetQuiet(params, colors[i], int(*C.Colors[size_t(i)])) && ok;
  set("ModeDisp", C.ModeDisp);
  set("KindOfDisp", C.KindOfDisp);
  set("DataRange", C.DataRange);
  // The property is one higher than the script's number: 9 becomes HistoNumBins 10. For that
  // reason this field does not go through set.
  if (C.HistNumCh) ok = SetQuiet(params, "HistoNumBins", *C.HistNumCh + 1) && ok;
  set("HistoBinMode", C.HistBinMode);
  set("HistoNDistri", C.HistoShowD);
  set("HistoAngle", C.HistoAngle);
  set("HistoDepth", C.HistoDepth);
  set("HistoBinAnchor", C.HistAnchor);
  set("HistoBinWidth", C.HistDist);
  for (int i = 1; i <= 4; ++i)
    if (const auto &ix = C.DispIx[size_t(i)])
      ok = InvokeQuiet(params, "SetDispIx", Q_ARG(int, i), Q_ARG(int, *ix)) && ok;
  if (QWidget *frame = Frame(form)) {
    // Starts from the present geometry so that unset measures keep their value. moveLeft and
    // moveTop keep the size, where setLeft would change the width: a frame at 100, 50 of 400 x 300
    // with Width 500 and Left 20 ends at 20, 50 with 500 x 300.
    QRect g = frame->geometry();
    if (C.Width) g.setWidth(*C.Width);
    if (C.Height) g.setHeight(*C.Height);
    if (C.Left) g.moveLeft(*C.Left);
    if (C.Top) g.moveTop(*C.Top);
    frame->setGeometry(g);
  }
  // Redraws once after all changes, also when one of them failed; the result still reports that
  // failure.
  return InvokeQuiet(form, "DisplayOneWindow", Q_ARG(bool, true)) && ok;
}

void TMainScriptHost::PlaceDavedor(const QString &Pos, int Size) {
  TFrmDavedor *form = FrmDavedor();
  if (!form) return;
  QWidget *frame = Frame(form);
  // The starting place, which stays when Pos is empty; otherwise one of the branches below
  // replaces it.
  frame->setGeometry(200, 200, 440, 198);
  if (QAction *item = M.MenuItem(QStringLiteral("MenDavedor"))) item->setEnabled(true);
  // Earlier content is dropped with every placement, whatever Pos says.
  form->SetHtml(EmptyDavedorHtml);
  if (Pos.isEmpty()) return;
  const auto *tools = M.findChild<QToolBar *>();
  // A main window without a toolbar counts as having one of height 0.
  const int toolH = tools ? tools->height() : 0;
  const int clientW = M.width(), clientH = M.height();
  // The height of a panel at either side: 900 with a toolbar of 40 and a status bar of 20 gives
  // 840.
  const int sideH = clientH - toolH - M.statusBar()->height();
  if (Pos == u"left") {
    frame->setGeometry(1, toolH + 49, Size, sideH);
  } else if (Pos == u"right") {
    // Places the left edge so that the panel ends at the main window's right edge: a width of 1200
    // and a Size of 300 start it at 900.
    frame->setGeometry(clientW - Size, toolH + 49, Size, sideH);
  } else if (Pos == u"top") {
    frame->setGeometry(1, 49, clientW, Size);
  } else {
    // Any Pos text other than the three above ends up here. The matrix window's width stays free
    // on the left: with 281 of 1200 the panel is 919 wide.
    const int left = TMatrixWindowCalls(GlobalForm(MatrixWindowClass)).Width();
    frame->setGeometry(left, clientH - Size + toolH + 49, clientW - left, Size);
  }
}

bool TMainScriptHost::OpenCorrFunc(const TCorrFuncRequest &R) {
  return Launch({"", "TFrmCorrFunc", 0, 0, "Correlation Function"}, [&R](QObject *form) {
    bool ok = true;
    if (R.F1Ix) ok = SetQuiet(form, "F1Ix", *R.F1Ix) && ok;
    if (R.F2Ix) ok = SetQuiet(form, "F2Ix", *R.F2Ix) && ok;
    // The Show fields have three states: unset leaves the child as it is, true shows it, false
    // hides it. The condition asks whether the field is set, the dereference reads its value.
    if (R.ShowF1) ok = ShowChild(form, "DEridiF1", *R.ShowF1) && ok;
    if (R.ShowF2) ok = ShowChild(form, "DEridiF2", *R.ShowF2) && ok;
    if (R.ShowScatter) {
      ok = ShowChild(form, "DEridiScatter", *R.ShowScatter) && ok;
      auto *box = Child<QAbstractButton>(form, "CBScatterPlot");
      // The button follows the scatter chart in both check mark and visibility, so the two agree.
      if (box) box->setChecked(*R.ShowScatter), box->setVisible(*R.ShowScatter);
      ok = Logged(box, form, "CBScatterPlot") && ok;
    }
    // Called after the children are shown or hidden, so that both methods meet the final layout.
    // An earlier failure does not prevent them, but a failed SetWindExtents keeps ShowCorrFunc
    // from being called.
    return InvokeQuiet(form, "SetWindExtents") && InvokeQuiet(form, "ShowCorrFunc") && ok;
  });
}

bool TMainScriptHost::OpenMLR() {
  return Launch({"", MLRClass, 720, 620, "Multiple Linear Regression"}, [](QObject *form) {
    if (auto *w = qobject_cast<QWidget *>(form))
      w->setWindowTitle(Translator->Translate(QStringLiteral("Multiple Linear Regression")));
    // All four pages are set explicitly, so the tabs do not depend on what an earlier use of the
    // window left visible.
    bool ok = ShowPage(form, "TSDiscrim", false);
    for (const char *page : {"TSActEstim", "TSResidDistri", "TSResidPlot"})
      ok = ShowPage(form, page, true) && ok;
    auto *offset = Child<QAbstractButton>(form, "OOButOffset");
    // Unchecked as well as shown, so that a choice left from earlier use does not carry over into
    // the script's regression.
    if (offset) offset->setChecked(false), offset->setVisible(true);
    return ShowChild(form, "CBoxUseClassColors", true) && Logged(offset, form, "OOButOffset") && ok;
  });
}

bool TMainScriptHost::OpenStatTests() {
  const QString name = QString::fromLatin1(StatTestsClass);
  if (!WindowClassRegistered(name)) return false;
  // This window comes up through its configured launcher, found by class name, instead of Launch.
  // If no entry matches, nothing is started and the check below can still succeed on a window that
  // is open already.
  for (const TConfigLauncherDef &def : ConfigLaunchers())
    if (name == QLatin1String(def.Class)) M.LaunchConfigured(def);
  // Success means that the window exists and has its grid; what the grid holds is not looked at.
  return Logged(Child<TNTabEd>(GlobalForm(name), "NTabData"), GlobalForm(name), "NTabData");
}

bool TMainScriptHost::OpenRot3D(int X, int Y, int Z) {
  return Launch({"", "TFrmRot3D", 0, 0, "3D Rotation"}, [=](QObject *form) {
    // Here the && is meant to stop: without the new Varix, ExtractData would work on whatever
    // columns the window had before.
    return SetQuiet(form, "Varix", QVariant::fromValue(QList<int>{X, Y, Z})) &&
           InvokeQuiet(form, "ExtractData");
  });
}

bool TMainScriptHost::OpenRidgeReg(const TRidgeRequest *R) {
  return Launch({"", "TFrmRidgeReg", 720, 620, "Ridge Regression"}, [R](QObject *form) {
    bool ok = true;
    // R may be null, which opens the window with its own values. With a request, each part that is
    // unset is left alone too, and the parts do not depend on each other.
    if (R && R->IVar) ok = FillVariableList(form, "RLInVars", *R->IVar);
    // The single target column goes in as a list of one, so the same routine fills both lists.
    if (R && R->DVar) ok = FillVariableList(form, "RLTargetVar", {*R->DVar}) && ok;
    if (R && R->Lambda) {
      auto *input = Child<TNumIO2>(form, "NIOLambda");
      if (input) input->SetValue(*R->Lambda);
      ok = Logged(input, form, "NIOLambda") && ok;
      for (const char *name : {"RCRTrace", "RCCvdError"}) {
        auto *chart = Child<TCustomDEridi>(form, name);
        // The cross hair of each chart is moved to the same value that the numeric input received,
        // so all three show one lambda.
        if (chart) chart->CrossHair1().SetPosX(*R->Lambda);
        ok = Logged(chart, form, name) && ok;
      }
    }
    // Comes last so that the settings above are in place when the window stores its variables. It
    // runs without a request and after a failed setting as well.
    return InvokeQuiet(form, "StoreRRVarsInRegistry") && ok;
  });
}

bool TMainScriptHost::Filter(const TFilterRequest &R, TDataTable &Coeffs) {
  const QString name = QStringLiteral("TFrmFilter");
  if (!WindowClassRegistered(name)) return false;
  // A filter window that exists is reused; otherwise one is created from the registry without
  // going through Launch.
  QObject *form = GlobalForm(name) ? GlobalForm(name) : CreateRegisteredForm(name);
  if (!form) return false;
  TNTabEd *slot = nullptr;
  // Mode 2 needs a grid of TFrmAuxmats as its target; in the other modes slot stays null and is
  // passed on like that. A failure here returns before the filter window is called, so no data is
  // filtered.
  if (R.OverWriteMode == 2) {
    QObject *clip = GlobalForm(QStringLiteral("TFrmAuxmats"));
    if (!InvokeQuiet(clip, "SlotGrid", Q_RETURN_ARG(TNTabEd *, slot), Q_ARG(int, R.ClipSlot)) ||
        !slot ||
        !InvokeQuiet(clip, "SetSlotCaption", Q_ARG(int, R.ClipSlot),
                     Q_ARG(QString, QStringLiteral("Filter Results"))))
      return false;
  }
  // A call by name matches the argument types against the invokable, which takes a QList<int>, so
  // the numbers are copied into one.
  const QList<int> vars(R.VarList.begin(), R.VarList.end());
  // SetFilterCoeffs gets the caller's table first, and PerformFiltering then receives the same
  // one. If the first call fails, the filtering is skipped.
  return InvokeQuiet(form, "SetFilterCoeffs", Q_ARG(int, R.FiltMode), Q_ARG(int, R.FiltLeng),
                     Q_ARG(TDataTable *, &Coeffs)) &&
         InvokeQuiet(form, "PerformFiltering", Q_ARG(int, R.FiltMode), Q_ARG(bool, R.ColNotRow),
                     Q_ARG(QList<int>, vars), Q_ARG(int, R.First), Q_ARG(int, R.Last),
                     Q_ARG(int, R.OverWriteMode), Q_ARG(bool, true), Q_ARG(TNTabEd *, slot),
                     Q_ARG(TDataTable *, &Coeffs));
}

// Opens a formula block: ExecuteFormula works on the window found or built here, and EndFormulas
// lets go of it, so the three belong in this order.
bool TMainScriptHost::BeginFormulas() {
  const QString name = QStringLiteral("TFrmMathTransform");
  if (!WindowClassRegistered(name)) return false;
  FFormulas = GlobalForm(name);
  // Noted before the next line fills the pointer; afterwards a built window could not be told from
  // one that was open.
  FFormulasBuilt = !FFormulas;
  if (FFormulasBuilt) FFormulas = CreateRegisteredForm(name);
  return FFormulas;
}

int TMainScriptHost::ExecuteFormula(const QString &Formula, QString &ErrMsg) {
  int code = 0;
  // The argument of type QString & hands over the caller's own string, so the method can write its
  // message there. If the window cannot be called, the result is seUnknownCommand and not the 0
  // that code starts with.
  if (!InvokeQuiet(FFormulas, "ExecuteFormula", Q_RETURN_ARG(int, code), Q_ARG(QString, Formula),
                   Q_ARG(QString &, ErrMsg)))
    return seUnknownCommand;
  return code;
}

void TMainScriptHost::EndFormulas() {
  // A window built for the block leaves with its desktop frame.
  if (FFormulasBuilt) {
    // A form that is not a widget has no frame and is deleted directly.
    auto *widget = qobject_cast<QWidget *>(FFormulas);
    delete (widget ? static_cast<QObject *>(OuterFrame(widget)) : FFormulas);
  }
  // Cleared for a window that stays open too, so that a formula outside a block fails in
  // InvokeQuiet instead of using a stale pointer.
  FFormulas = nullptr;
}

}  // namespace

int TFrmVarelo::ExecuteScript(const QString &FName, int &LineCnt, QString &errmsg) {
  // A command script runs on its own to its end: nothing it starts gets a question answered.
  const TUnattendedScriptRun unattended;
  // The script works through host by reference, so host is declared first and thereby destroyed
  // last.
  TMainScriptHost host(*this);
  TCommandScript script(CurrentDataTable(), host);
  script.OnMessage = [](const QString &Text) { MsgDialog(Text, mtInformation, {mbOK}, 0); };
  const int code = script.Execute(FName, LineCnt, errmsg);
  // What the data sets the script loaded and dropped left with the allocator goes back, and
  // what the windows' answers to its announcements leave after them.
  ReturnFreedMemory();
  // Queued, so it runs when the event loop turns again. With the main window as context object,
  // the call is dropped if that window is destroyed before.
  QMetaObject::invokeMethod(
      this, [] { ReturnFreedMemory(); }, Qt::QueuedConnection);
  if (code != 0)
    WriteActionLog(1, QStringLiteral("Command script ") + FName + QStringLiteral(", line ") +
                          QString::number(LineCnt) + QStringLiteral(": ") + errmsg);
  return code;
}
