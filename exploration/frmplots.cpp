// The plot window: building it, its life cycle, its redraws and its statistics view.
#include "exploration/frmplots.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/frmwindowframe.h"
#include "exploration/markbutton.h"
#include "exploration/plotrefresh.h"
#include "exploration/plotstatsview.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "shell/charthelpers.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmhtmlview.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The tool tip stays while the stored count is 4 or less and is dropped from 5 on.
constexpr int DblClkHintLimit = 4;

}  // namespace

TFrmPlots::TFrmPlots(QWidget *parent) : QWidget(parent) {
  FormCreate();
}

// The slot is emptied only if it still refers to this window, so a successor registered there is
// kept. An ID outside 1 to 9, such as the initial 0, has no slot to clear.
TFrmPlots::~TFrmPlots() {
  if (FPlotID >= 1 && FPlotID <= 9 && ChartWindow(FPlotID) == this)
    SetChartWindow(FPlotID, nullptr);
}

QToolButton *TFrmPlots::AddButton(const char *Name, const QString &Text, bool Checkable) {
  auto *b = new QToolButton(this);
  b->setObjectName(QString::fromLatin1(Name));
  b->setText(Text);
  b->setCheckable(Checkable);
  b->setAutoRaise(true);
  return b;
}

// Builds the window in dependency order: parameters first, since the cross hair takes its colour
// from them, then chart and statistics pages, then the buttons, and last the wiring and
// translation that need all of these in place.
void TFrmPlots::FormCreate() {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FrmPlots"));
  setWindowTitle(Translator->Translate(QStringLiteral("Col/Idx Plot")));
  setMinimumSize(470, 300);
  FPlotParams = new TPlotParams(this);
  SetNewWindowParams(*FPlotParams);

  DEridi1 = new TDEridi(this);
  DEridi1->setObjectName(QStringLiteral("DEridi1"));
  DEridi1->setToolTip(
      QStringLiteral("BF_double-click for basic statistics, right click for plot options"));
  if (GetRegValueAsInt(HKEY_CURRENT_USER, MainRegKey, "DblClkHint") > DblClkHintLimit)
    DEridi1->setToolTip(QString());
  DEridi1->SetAvoidDuplicateMarks(true);
  DEridi1->SetRange(1, 0, -1, 100, 1);
  DEridi1->SetCaption(QString());
  DEridi1->SetGridStyle(gsDotLines);
  DEridi1->ScalePropsX(1)->SetCaption(Translator->Translate(QStringLiteral("row index")));
  DEridi1->ScalePropsY(1)->SetCaption(Translator->Translate(QStringLiteral("column")) + " 1");
  // Set up like a chart read with its form: from now on a scale keeps the linear form when its
  // range cannot be logarithmic.
  DEridi1->Loaded();
  // This setting is static in Qt: it changes the drag threshold of the whole application, not just
  // of this window.
  QApplication::setStartDragDistance(10);

  HTMemo = new THtmlView(this);
  HTMemo->setObjectName(QStringLiteral("HTMemo"));
  HTMemo->setToolTip(QStringLiteral("BF_double-click to display data plot"));
  // Keeps the browser from following links itself; anchorClicked still arrives, and the handler
  // turns the one known link into a return to the chart.
  HTMemo->setOpenLinks(false);
  // Must be set before any setHtml, since a QTextDocument applies its default style sheet only to
  // HTML inserted afterwards.
  HTMemo->document()->setDefaultStyleSheet(PlotStatisticsStyleSheet());
  connect(HTMemo, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
    if (url.toString() == ShowPlotLink) ShowStatistics(false);
  });
  // The current page is the sole record of which view is shown; StatisticsShown compares it with
  // HTMemo.
  FPages = new QStackedWidget(this);
  FPages->addWidget(DEridi1);
  FPages->addWidget(HTMemo);

  QWidget *pnlCmd = BuildCommandPanel();
  QHBoxLayout *panel1 = BuildPanel1();

  auto *body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->addWidget(pnlCmd);
  body->addWidget(FPages, 1);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->addLayout(body, 1);
  outer->addLayout(panel1);
  WireInteraction();
  Translator->TranslateComponent(this);
  SetCrossHair(false);
}

// The buttons are created as children of the window and pass to the panel when it receives the
// layout. The checkable ones are mouse modes and toggles, the others act once per click.
QWidget *TFrmPlots::BuildCommandPanel() {
  auto *cmd = new QVBoxLayout;
  cmd->setSpacing(1);
  SBSetupPlot = AddButton("SBSetupPlot", QStringLiteral("..."));
  SBSwitchUpOrd = AddButton("SBSwitchUpOrd", QStringLiteral("\u25B2"));
  SBSwitchDownOrd = AddButton("SBSwitchDownOrd", QStringLiteral("\u25BC"));
  SBEyeDropY = AddButton("SBEyeDropY", QStringLiteral("Y?"));
  SButZoom11 = AddButton("SButZoom11", QStringLiteral("1:1"));
  SBPan = AddButton("SBPan", QStringLiteral("\u2725"), true);
  SBZoomWind = AddButton("SBZoomWind", QStringLiteral("\u25A1"), true);
  SBZoomDrag = AddButton("SBZoomDrag", QStringLiteral("\u2195"), true);
  SButMarkData = new TMarkButton(this);
  SButMarkData->setObjectName(QStringLiteral("SButMarkData"));
  SButUnMarkData = AddButton("SButUnMarkData", QStringLiteral("U"));
  SButBlur = AddButton("SButBlur", QStringLiteral("B"), true);
  SButSnapObj = AddButton("SButSnapObj", QStringLiteral("S"), true);
  SBEyeDropX = AddButton("SBEyeDropX", QStringLiteral("X?"));
  SBSwitchDownAbs = AddButton("SBSwitchDownAbs", QStringLiteral("\u25C0"));
  SBSwitchUpAbs = AddButton("SBSwitchUpAbs", QStringLiteral("\u25B6"));
  // The list type is spelled out because SButMarkData is a TMarkButton pointer, and a plain braced
  // list of mixed pointer types would not compile.
  for (QToolButton *b : std::initializer_list<QToolButton *>{
           SBSetupPlot, SBSwitchUpOrd, SBSwitchDownOrd, SBEyeDropY, SButZoom11, SBPan, SBZoomWind,
           SBZoomDrag, SButMarkData, SButUnMarkData, SButBlur, SButSnapObj})
    cmd->addWidget(b);
  // The stretch pushes the three abscissa buttons to the lower end, near the horizontal axis.
  cmd->addStretch();
  for (QToolButton *b : {SBEyeDropX, SBSwitchDownAbs, SBSwitchUpAbs}) cmd->addWidget(b);
  auto *pnlCmd = new QWidget(this);
  pnlCmd->setObjectName(QStringLiteral("PnlCmd"));
  pnlCmd->setLayout(cmd);
  return pnlCmd;
}

QHBoxLayout *TFrmPlots::BuildPanel1() {
  auto *panel1 = new QHBoxLayout;
  OOButMDI = AddButton("OOButMDI", QStringLiteral("BF_MDI Form"), true);
  OOButMDI->setToolTip(QStringLiteral("BF_attach the form to the Varelo desktop"));
  InstallPlotWindowFrame(this, OOButMDI);
  SBHelp = AddButton("SBHelp", QStringLiteral("?"));
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("plot_window")); });
  auto label = [this](const char *Name, const char *Left) {
    auto *l = new TNumLab(this);
    l->setObjectName(QString::fromLatin1(Name));
    l->SetLeftText(QString::fromLatin1(Left));
    return l;
  };
  NLabCurX = label("NLabCurX", "X:");
  NLabCurY = label("NLabCurY", "Y:");
  // The positions keep four significant digits at any scale: two fixed decimals would not fit
  // a value near 1e300 and would show nothing of one near 1e-5.
  for (TNumLab *l : {NLabCurX, NLabCurY}) {
    // The pointer l is captured by value: the handler outlives the loop variable.
    l->OnBeforeDisplay = [l](QObject *, QString &Text) { Text = ShownNumber(l->Value(), 2); };
    // Room for the widest of these texts, and a character to spare.
    const int widest = l->fontMetrics().horizontalAdvance(QStringLiteral("-8.888E-8888"));
    l->SetLabelWidth(std::max(l->LabelWidth(), widest + 8));
  }
  NLabAtt = label("NLabAtt", "Att:");
  panel1->addWidget(OOButMDI);
  panel1->addWidget(NLabCurX);
  panel1->addWidget(NLabCurY);
  panel1->addWidget(NLabAtt);
  panel1->addStretch();
  panel1->addWidget(SBHelp);
  return panel1;
}

// Made anew for each step, so the data table and the state of the blur button are those of the
// moment. Results pass between calculation and drawing through FHisto, not through the context,
// which is discarded.
TPlotContext TFrmPlots::Context() {
  return TPlotContext{*DEridi1, *FPlotParams, CurrentDataTable(), FHisto, SButBlur->isChecked(), {},
                      {}};
}

bool TFrmPlots::StatisticsShown() const {
  return FPages->currentWidget() == HTMemo;
}

QString TFrmPlots::StatisticsHtml() const {
  return HTMemo->toHtml();
}

void TFrmPlots::ShowStatistics(bool Show) {
  // The HTML is built on each call, so calling with true while the view is already open refreshes
  // it; DisplayOneWindow uses this after a redraw.
  if (Show) HTMemo->setHtml(PlotStatisticsHtml(*FPlotParams, CurrentDataTable(), FHisto));
  FPages->setCurrentWidget(Show ? static_cast<QWidget *>(HTMemo) : DEridi1);
}

void TFrmPlots::SetPlotParamsFromReg() {
  ReadPlotParamsFromReg(*FPlotParams);
}

void TFrmPlots::StorePlotParamsInReg() {
  Guarded([this] { WritePlotParamsToReg(*FPlotParams); });
}

void TFrmPlots::StorePlotColorsInReg() {
  Guarded([this] { WritePlotColorsToReg(*FPlotParams); });
}

void TFrmPlots::ApplyButtonStates(const TPlotButtonStates &s) {
  SBEyeDropX->setEnabled(s.EyeDropX);
  SBEyeDropY->setEnabled(s.EyeDropY);
  SBSwitchDownAbs->setEnabled(s.Abs.Down);
  SBSwitchUpAbs->setEnabled(s.Abs.Up);
  SBSwitchDownOrd->setEnabled(s.Ord.Down);
  SBSwitchUpOrd->setEnabled(s.Ord.Up);
}

// Sets caption, decimals, grid and buttons from the current parameters. For a histogram-like
// display it can go on to compute and draw through Process; other kinds return before that and are
// left to the caller to draw.
void TFrmPlots::SetPlotDefaults() {
  TDataTable &t = CurrentDataTable();
  TPlotParams &p = *FPlotParams;
  const TPlotDefaults d = PlotDefaultsOf(p, t, DEridi1->ScalePropsX(1)->Logarithmic());
  setWindowTitle(PlotWindowCaption(FPlotID, d.Title));
  DEridi1->ScalePropsX(1)->SetDecPlaces(d.XDecimals);
  DEridi1->ScalePropsY(1)->SetDecPlaces(d.YDecimals);
  // The normal probability plot switches the grid off; the other displays show it as set.
  DEridi1->SetGridStyle(p.GridVisible ? gsDotLines : gsNone);
  // One flag per axis serves the eye-drop button and both switch directions, so here the arrows of
  // an axis go on or off together. DisplayOneWindow can later set them singly from the drawn plot.
  ApplyButtonStates(
      {d.AbsEnabled, d.OrdEnabled, {d.AbsEnabled, d.AbsEnabled}, {d.OrdEnabled, d.OrdEnabled}});
  if (!d.HistoLike) return;
  p.LabelMode = -1;
  // This line can only disable the button; SetAllowedButtonStates is where it may be enabled
  // again.
  if (!d.MarkDataEnabled) SButMarkData->setEnabled(false);
  if (!d.Compute) return;
  Process(p.KindOfDisp, d.Block);
}

// Stores the block, computes it and draws it at full range. The block goes into the parameters
// first because CalcForKind receives nothing but the context.
void TFrmPlots::Process(TKindOfDisp Kind, const TPlotBlock &Block) {
  TDataTable &t = CurrentDataTable();
  StoreBlock(*FPlotParams, Kind, Block, t);
  if (Kind == kdNProbPlt) return;
  // The former state is saved and put back, so a caller that had already suppressed painting does
  // not get it switched on early.
  const bool suppressed = DEridi1->SuppressPaint();
  DEridi1->SetSuppressPaint(true);
  TPlotContext ctx = Context();
  CalcForKind(ctx);
  DisplayOneWindow(true);
  DEridi1->SetSuppressPaint(suppressed);
}

// The bounds go on as one block in the order low x, low y, high x, high y; the three methods after
// this one do the same for their own kind of display.
void TFrmPlots::ProcessHistogram(int lowx, int lowy, int highx, int highy) {
  Process(kdHisto, {lowx, lowy, highx, highy});
}

void TFrmPlots::ProcessParetoHisto(int lowx, int lowy, int highx, int highy) {
  Process(kdPareto, {lowx, lowy, highx, highy});
}

void TFrmPlots::ProcessCumuFq(int lowx, int lowy, int highx, int highy) {
  Process(kdCumuFq, {lowx, lowy, highx, highy});
}

// For this kind Process returns right after storing the block, so nothing is computed or drawn
// until a later refresh.
void TFrmPlots::SetNProbPlotRange(int lowx, int lowy, int highx, int highy) {
  Process(kdNProbPlt, {lowx, lowy, highx, highy});
}

// Computes without storing the block or drawing. The leading :: selects the free function; without
// it the name would resolve to this member.
void TFrmPlots::CalcHistogram(int lowx, int lowy, int highx, int highy, bool PlotMarkedData) {
  ::CalcHistogram(CurrentDataTable(), *FPlotParams, {lowx, lowy, highx, highy}, PlotMarkedData,
                  FHisto);
  // Relies on the free function having filled Zoom, which is read without a test.
  SetZoomRange(*DEridi1, *FPlotParams, *FHisto.Zoom);
}

void TFrmPlots::CalcParetoHisto(int lowx, int lowy, int highx, int highy, bool PlotMarkedData) {
  ::CalcParetoHisto(CurrentDataTable(), *FPlotParams, {lowx, lowy, highx, highy}, PlotMarkedData,
                    FHisto);
  // Without a layer 1 request both ranges stay as they are. Layer 2 is read untested, so the two
  // must be filled together.
  if (!FHisto.ParetoLayer1) return;
  const TZoomRequest &a = *FHisto.ParetoLayer1, &b = *FHisto.ParetoLayer2;
  DEridi1->SetRange(1, a.XLo, a.YLo, a.XHi, a.YHi);
  DEridi1->SetRange(2, b.XLo, b.YLo, b.XHi, b.YHi);
}

// Fills FHisto alone; unlike the two methods before it, it leaves the chart's range untouched.
void TFrmPlots::CalcCumuFq(int lowx, int lowy, int highx, int highy, bool PlotMarkedData) {
  ::CalcCumuFq(CurrentDataTable(), *FPlotParams, {lowx, lowy, highx, highy}, PlotMarkedData,
               FHisto);
}

// Unmark and mouse mode are optional answers: an empty one leaves the present state. If MarkDown
// is set, true presses the mark button and false falls back to window zoom.
void TFrmPlots::SetAllowedButtonStates() {
  for (QToolButton *b : {SButZoom11, SBZoomDrag, SBZoomWind, SBPan}) b->setEnabled(true);
  const TMarkButtonStates s = AllowedMarkButtons(*FPlotParams);
  SButMarkData->setEnabled(s.MarkEnabled);
  if (s.UnmarkEnabled) SButUnMarkData->setEnabled(*s.UnmarkEnabled);
  if (!s.MarkDown) return;
  PressMouseModeButton(*s.MarkDown ? static_cast<QToolButton *>(SButMarkData) : SBZoomWind);
  if (*s.MarkDown) DEridi1->SetMouseAction(SButMarkData->MouseAction());
}

void TFrmPlots::SetBlurButState() {
  const bool on = BlurAllowed(*FPlotParams, CurrentDataTable());
  SButBlur->setEnabled(on);
  // setChecked does not emit clicked, so BlurClicked is called by hand to let the plot follow the
  // released button.
  if (!on && SButBlur->isChecked()) {
    SButBlur->setChecked(false);
    BlurClicked();
  }
}

// The value is also kept in FCrossHair, from which ChartBlock writes it to the data file.
void TFrmPlots::SetCrossHair(bool Value) {
  FCrossHair = Value;
  DEridi1->CrossHairSetup(1, FPlotParams->Colors[6], Value ? chBoth : chOff, psSolid, 1);
}

void TFrmPlots::DisplayOneWindow(bool Zoom11) {
  if (!isVisible()) {
    // Drawn when it is shown (the slot's launch sets the window up before showing it).
    FPendingDraw = true;
    // Requests add up while the window is hidden: a call with true followed by one with false
    // still draws at full range when shown.
    FPendingZoom = FPendingZoom || Zoom11;
    return;
  }
  // Zoom11 is a copy, so clearing FPendingZoom does not lose the value showEvent passed in.
  FPendingDraw = FPendingZoom = false;
  TPlotContext ctx = Context();
  DrawPlot(ctx, Zoom11);
  // An empty title means that DrawPlot supplied no caption and no button states, and the present
  // ones remain.
  if (!ctx.Title.isEmpty()) {
    setWindowTitle(ctx.Title);
    ApplyButtonStates(ctx.Buttons);
  }
  // Runs after every draw, also without a new title, so PlotWindowCaption may receive a caption
  // that it made itself.
  setWindowTitle(PlotWindowCaption(FPlotID, windowTitle()));
  if (StatisticsShown()) ShowStatistics(true);
}

// AutoZoom is switched on just for the fit and gets the user's setting back before the plot is
// drawn.
void TFrmPlots::ZoomTo11() {
  TPlotParams &p = *FPlotParams;
  const bool autoZoom = p.AutoZoom;
  p.AutoZoom = true;
  TPlotContext ctx = Context();
  FitZoomToData(ctx);
  p.AutoZoom = autoZoom;
  DisplayOneWindow(true);
}

void TFrmPlots::FormActivate() {
  // The flag starts as false, so the window stays out of the window list until its owner allows
  // it.
  if (!FAllowOnActivate) return;
  EnterInWindowList(this, QStringLiteral("Plot ") + QString::number(FPlotID));
}

// Recomputes before drawing, since the drawing uses what the calculation left in FHisto, and
// adjusts the buttons last.
void TFrmPlots::RefreshPlot(bool Zoom11) {
  // The read-outs belong to the points drawn before; the next move of the pointer fills them.
  for (TNumLab *l : {NLabCurX, NLabCurY, NLabAtt}) l->SetEmpty(true);
  TPlotContext ctx = Context();
  CalcForKind(ctx);
  DisplayOneWindow(Zoom11);
  SetBlurButState();
  // Set before SetAllowedButtonStates, which may overrule it for displays that have their own rule
  // for unmarking.
  SButUnMarkData->setEnabled(AnyCellMarked(CurrentDataTable()));
  SetAllowedButtonStates();
}

void TFrmPlots::BroadcastReceived(int ChangeBits, int NewData) {
  const TPlotParams &p = *FPlotParams;
  // The lines shown may lie beyond a new data set: they would draw nothing.
  if (NewData == 1) ClampDisplayedLines(*FPlotParams, CurrentDataTable());
  // A cumulative frequency plot of the marked data depends on the marks themselves, so a change of
  // marks can call for more than a redraw.
  const bool cumuMarked = p.KindOfDisp == kdCumuFq && p.DataRange == hrMarkedData;
  Guarded([&] {
    // One announcement can lead to several refreshes, carried out in the given order; defaults are
    // set before the redraw that shows them.
    for (const TPlotRefresh &step : PlotRefreshesOf(ChangeBits, cumuMarked)) {
      if (step.Defaults) SetPlotDefaults();
      RefreshPlot(step.Zoom11);
    }
  });
}

void TFrmPlots::RestoreFromBlock(const TIdtChartBlock &Block) {
  ApplyChartBlock(Block, *FPlotParams, *DEridi1, FFileState);
  SetCrossHair(Block.CrossHair);
  // Shown before the drawing, because DisplayOneWindow merely notes a request while the window is
  // hidden. Inside a frame it is the frame that has to appear.
  if (QWidget *frame = parentWidget())
    frame->show();
  else
    show();
  TPlotContext ctx = Context();
  CalcForKind(ctx);
  // The stored range is set after the calculation and drawn without 1:1 zoom, so that it is the
  // one seen. An empty range, such as 0 to 0, is skipped and the chart keeps its own.
  if (Block.XHigh > Block.XLow && Block.YHigh > Block.YLow)
    DEridi1->SetRange(1, Block.XLow, Block.YLow, Block.XHigh, Block.YHigh);
  DisplayOneWindow(false);
}

TIdtChartBlock TFrmPlots::ChartBlock() const {
  TIdtChartBlock b = ChartBlockOf(*FPlotParams, *DEridi1, FFileState);
  // Place and size are those of the frame when there is one, as the widget's own position would be
  // relative to that frame.
  const QWidget *frame = parentWidget() ? parentWidget() : this;
  b.Left = frame->x();
  b.Top = frame->y();
  b.Width = frame->width();
  b.Height = frame->height();
  b.CrossHair = FCrossHair;
  return b;
}

bool TFrmPlots::event(QEvent *e) {
  // Focus counts as well as activation, so moving the focus to this widget within an active window
  // also reaches FormActivate. The event is passed on in either case.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::FocusIn) FormActivate();
  return QWidget::event(e);
}

void TFrmPlots::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Qt already reports the widget as visible here, so DisplayOneWindow draws instead of deferring
  // again.
  if (FPendingDraw) Guarded([this] { DisplayOneWindow(FPendingZoom); });
}

void TFrmPlots::closeEvent(QCloseEvent *e) {
  // Leaves the list while the object still exists: once the close is accepted, WA_DeleteOnClose
  // deletes the window and the destructor empties its slot.
  LeaveWindowList(this);
  e->accept();
}

void TFrmPlots::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // The labels have pixel positions and would be off centre after a resize. Those of histogram and
  // Pareto chart are left where they are.
  if (FPlotParams->KindOfDisp != kdHisto && FPlotParams->KindOfDisp != kdPareto) CenterTextLabels();
}

void TFrmPlots::CenterTextLabels() {
  TDEridi &c = *DEridi1;
  // Middle of the area between the side margins: width 500 with margins 60 and 20 gives 60 + 420 /
  // 2 = 270. The vertical position is half the full height, margins not considered.
  const int x = c.MarginLeft() + (c.Width() - c.MarginLeft() - c.MarginRight()) / 2;
  for (int i = 1; i <= NrOfTextLabels; ++i) {
    TCustomTextLabel &l = c.TextLabel(i);
    if (!l.Visible()) continue;
    l.SetPosX(x);
    l.SetPosY(c.Height() / 2);
  }
}
