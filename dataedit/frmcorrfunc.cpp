// The correlation function window.
#include "dataedit/frmcorrfunc.h"

#include "charts/deridi.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "dataedit/frmsignaltools.h"
#include "dataedit/signalcharts.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/singleshot.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Computes and draws the correlation of two columns of the current data table over a range of
// shifts, with an optional scatter plot at the chosen shift. The cross hairs of DEridiF1 hold the
// analysed row range, F1Ix and F2Ix the columns. Controls call ShowCorrFunc at once or through
// StartTimer, which gathers quick changes into one run. ShowCorrFunc fills FPair, from which
// SetCorrShift and DrawScatterPlot then work. FComputing bars a second run while one is going on,
// and a close asked for meanwhile waits for its end.
int Rows() {
  return CurrentDataTable().NrOfRows();
}

}  // namespace

TFrmCorrFunc::TFrmCorrFunc(QWidget *parent) : QWidget(parent), Timer1(NewSingleShot()) {
  setObjectName(QStringLiteral("FrmCorrFunc"));
  setWindowTitle(QStringLiteral("BF_Correlation Function"));
  // Stopped before the calculation, because ShowCorrFunc may call StartTimer to try again later,
  // and StartTimer does nothing while the timer counts as active.
  Timer1->OnTimeout = [this] {
    Timer1->Stop();
    ShowCorrFunc();
  };
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(BuildLeftPanel());
  auto *right = new QVBoxLayout;
  right->addWidget(BuildTopPanel());
  PnlCharts = new QWidget(this);
  PnlCharts->setObjectName(QStringLiteral("PnlCharts"));
  PnlCharts->installEventFilter(this);
  right->addWidget(PnlCharts, 1);
  layout->addLayout(right, 1);
  // Needs PnlCharts as the parent of the charts, and comes before the resize below, whose events
  // lead to SetWindExtents and so to the chart pointers.
  BuildCharts();
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmCorrFunc"), QStringLiteral("Correlation Function"),
                     fcFree);
  resize(685, 515);
}

TFrmCorrFunc::~TFrmCorrFunc() = default;

QWidget *TFrmCorrFunc::BuildLeftPanel() {
  auto *panel = new QWidget(this);
  // As wide as its translated controls need (an explicit minimum width would override that).
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // Builds the buttons and label of one signal and hands them back through the reference
  // parameters; n goes into the object names, so signal 2 gets SButSelF2, SBF2Down, SBF2Up and
  // LblF2.
  auto signalRow = [&](QToolButton *&sel, QToolButton *&down, QToolButton *&up, QLabel *&label,
                       int n) {
    const QByteArray s = QByteArray::number(n);
    sel = SignalToolButton(panel, ("SButSelF" + s).constData(), QStringLiteral("..."),
                           "BF_select another variable");
    down = SignalToolButton(panel, ("SBF" + s + "Down").constData(), QStringLiteral("<"),
                            "BF_switch to the previous variable");
    up = SignalToolButton(panel, ("SBF" + s + "Up").constData(), QStringLiteral(">"),
                          "BF_switch to the next variable");
    label = new QLabel(panel);
    label->setObjectName(QStringLiteral("LblF%1").arg(n));
    auto *row = new QHBoxLayout;
    for (QToolButton *b : {down, up, sel}) row->addWidget(b);
    v->addLayout(row);
    v->addWidget(label);
  };
  signalRow(SButSelF1, SBF1Down, SBF1Up, LblF1, 1);
  signalRow(SButSelF2, SBF2Down, SBF2Up, LblF2, 2);
  NIODx = new TNumIO2(panel);
  NIODx->setObjectName(QStringLiteral("NIODx"));
  NIODx->SetInputFormat(itInt);
  NIODx->SetLeftText(QStringLiteral("dx"));
  NIODx->SetLeftSpace(25);
  // Both limits stay 0 until ShowCorrFunc knows the number of rows and opens the range to half of
  // it on either side.
  NIODx->SetRangeLow(0);
  NIODx->SetRangeHigh(0);
  NIODx->SetButVisible(true);
  NIODx->SetButIncrem(1);
  NIODx->setMinimumSize(140, 24);
  v->addWidget(NIODx);
  v->addWidget(new QLabel(QStringLiteral("BF_correlation"), panel));
  NLabCorr = new TNumLab(panel);
  NLabCorr->setObjectName(QStringLiteral("NLabCorr"));
  NLabCorr->SetDisplayType(dtFixP);
  NLabCorr->SetPrecision(5);
  NLabCorr->setMinimumSize(140, 20);
  v->addWidget(NLabCorr);
  auto *zoom = new QHBoxLayout;
  SButZoom11 = SignalToolButton(panel, "SButZoom11", QStringLiteral("1:1"),
                                "BF_display the entire correlation function");
  SButZoomWind = SignalToolButton(panel, "SButZoomWind", QStringLiteral("[]"),
                                  "BF_mouse action: zoom window", true);
  SButPan = SignalToolButton(panel, "SButPan", QStringLiteral("+"),
                             "BF_mouse action: panning the diagram", true);
  SButShiftMarker = SignalToolButton(panel, "SButShiftMarker", QStringLiteral("|"),
                                     "BF_mouse action: adjust correlation function shift", true);
  // A QButtonGroup is exclusive by default, so one mouse action for the correlation chart is
  // active at a time. The shift marker starts checked, matching the maNone that BuildCharts sets.
  auto *group = new QButtonGroup(panel);
  for (QToolButton *b : {SButZoomWind, SButPan, SButShiftMarker}) group->addButton(b);
  SButShiftMarker->setChecked(true);
  for (QToolButton *b : {SButZoom11, SButZoomWind, SButPan, SButShiftMarker}) zoom->addWidget(b);
  v->addLayout(zoom);
  auto *stretch = new QHBoxLayout;
  SbutCanvasWide = SignalToolButton(panel, "SbutCanvasWide", QStringLiteral("<->"),
                                    "BF_analyze the entire range of the signal");
  SButCanvasNarrow = SignalToolButton(panel, "SButCanvasNarrow", QStringLiteral(">-<"),
                                      "BF_restrict the range of correlation analysis");
  stretch->addWidget(SbutCanvasWide);
  stretch->addWidget(SButCanvasNarrow);
  v->addLayout(stretch);
  CBScatterPlot = new QCheckBox(QStringLiteral("BF_Scatter Plot"), panel);
  CBScatterPlot->setObjectName(QStringLiteral("CBScatterPlot"));
  v->addWidget(CBScatterPlot);
  v->addStretch();

  connect(SBF1Down, &QToolButton::clicked, this, [this] { StepSignal(1, -1); });
  connect(SBF1Up, &QToolButton::clicked, this, [this] { StepSignal(1, 1); });
  connect(SBF2Down, &QToolButton::clicked, this, [this] { StepSignal(2, -1); });
  connect(SBF2Up, &QToolButton::clicked, this, [this] { StepSignal(2, 1); });
  connect(SButSelF1, &QToolButton::clicked, this, [this] { SelectSignal(1); });
  connect(SButSelF2, &QToolButton::clicked, this, [this] { SelectSignal(2); });
  // SetCorrShift writes to this input itself; FSettingShift keeps that write from calling it
  // again.
  NIODx->OnChange = [this](QObject *) {
    if (!FSettingShift) SetCorrShift(NIODx->IntegerValue());
  };
  // Shows the full shift range and the natural limits of a coefficient: with 100 rows, -50 to 50
  // across and -1 to 1 upwards.
  connect(SButZoom11, &QToolButton::clicked, this, [this] {
    const int h = Rows() / 2;
    DEridiCorr->SetRange(1, -h, -1, h, 1);
  });
  connect(SButZoomWind, &QToolButton::clicked, this,
          [this] { DEridiCorr->SetMouseAction(maZoomWindPos); });
  connect(SButPan, &QToolButton::clicked, this, [this] { DEridiCorr->SetMouseAction(maPan); });
  connect(SButShiftMarker, &QToolButton::clicked, this,
          [this] { DEridiCorr->SetMouseAction(maNone); });
  connect(SbutCanvasWide, &QToolButton::clicked, this, [this] {
    SetStretch(1, Rows());
    ShowCorrFunc();
  });
  // Keeps the middle fifth of the rows, for example 40 to 60 of 100. The calculation starts at
  // once, without the delay that dragging the cross hairs has.
  connect(SButCanvasNarrow, &QToolButton::clicked, this, [this] {
    SetStretch(RoundEven(0.4 * Rows()), RoundEven(0.6 * Rows()));
    ShowCorrFunc();
  });
  connect(CBScatterPlot, &QCheckBox::toggled, this, [this] {
    // The layout comes first, since it decides whether the scatter chart is visible and how large
    // it is.
    SetWindExtents();
    int first, last;
    Stretch(first, last);
    DrawScatterPlot(NIODx->IntegerValue(), first, last);
  });
  return panel;
}

QWidget *TFrmCorrFunc::BuildTopPanel() {
  auto *panel = new QWidget(this);
  auto *h = new QHBoxLayout(panel);
  h->setContentsMargins(0, 0, 0, 0);
  SBHelp = SignalToolButton(panel, "SBHelp", QStringLiteral("?"), "BF_Help");
  SBAddToMatrixClipboard = SignalToolButton(panel, "SBAddToMatrixClipboard",
                                            QStringLiteral("BF_Clipboard"), "BF_AddCrossCorrHint");
  OOButAutoCorr =
      SignalToolButton(panel, "OOButAutoCorr", QStringLiteral("BF_Autocorrelation"), "", true);
  OOButCrossCorr =
      SignalToolButton(panel, "OOButCrossCorr", QStringLiteral("BF_Cross-Correlation"), "", true);
  OOButCrossCorr->setChecked(true);
  SButAbort = SignalToolButton(panel, "SButAbort", QStringLiteral("BF_Abort"), "");
  SButAbort->setEnabled(false);
  for (QToolButton *b : {SBAddToMatrixClipboard, OOButAutoCorr, OOButCrossCorr, SButAbort})
    h->addWidget(b);
  h->addStretch();
  h->addWidget(SBHelp);
  h->addWidget(NewMDIToggle(this));
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("correlation_function")); });
  connect(SBAddToMatrixClipboard, &QToolButton::clicked, this, [this] { SBAddToMatrixClick(); });
  connect(OOButAutoCorr, &QToolButton::clicked, this, [this] { ModeClick(true); });
  connect(OOButCrossCorr, &QToolButton::clicked, this, [this] { ModeClick(false); });
  // Only sets a flag. The progress callback in ShowCorrFunc reads it between coefficients, so the
  // run ends there in an orderly way and what was computed is still drawn. The clipboard run does
  // not look at this flag.
  connect(SButAbort, &QToolButton::clicked, this, [this] { CalcCorrAbort = true; });
  return panel;
}

void TFrmCorrFunc::BuildCharts() {
  auto chart = [this](const char *name) {
    auto *c = new TDEridi(PnlCharts);
    c->setObjectName(QLatin1String(name));
    InstallChartPopup(c, true);
    return c;
  };
  DEridiF1 = chart("DEridiF1");
  DEridiF2 = chart("DEridiF2");
  DEridiCorr = chart("DEridiCorr");
  DEridiScatter = chart("DEridiScatter");
  DEridiScatter->hide();
  // Cross hairs 1 and 2 mark the ends of the analysed range, and the stripe between them makes it
  // visible. Stretch reads their positions back, so no other copy of the range has to be kept in
  // step.
  SetVerticalCrossHair(*DEridiF1, 1, clSignalGrey, psDashDotDot, 1);
  SetVerticalCrossHair(*DEridiF1, 2, clSignalGrey, psDashDotDot, 1);
  SetBackgroundStripe(*DEridiF1, bamVStripeInv, clMoneyGreen, 1, 1);
  DEridiF1->SetMouseAction(maDragCrossH);
  // Fires repeatedly during a drag: the stripe follows at once, while the costly calculation waits
  // for the timer.
  DEridiF1->OnCrossHairMove = [this](QObject *, int) {
    StripeBetweenCrossHairs(*DEridiF1);
    StartTimer();
  };
  SetVerticalCrossHair(*DEridiCorr, 1, clSignalGrey, psSolid, 0);
  DEridiCorr->SetMouseAction(maNone);
  // Moves the shift marker while the left button is held, but only in marker mode, so that zooming
  // and panning do not change the shift. The chart position is fractional and is rounded to whole
  // rows.
  DEridiCorr->OnMouseMoveInChart = [this](QObject *, bool inside, Qt::KeyboardModifiers, double x,
                                          double) {
    if (inside && (QApplication::mouseButtons() & Qt::LeftButton) && SButShiftMarker->isChecked())
      SetCorrShift(RoundEven(x));
  };
}

// The charts have no layout of their own, so they are placed again whenever their panel changes
// size. The event is passed on, not swallowed.
bool TFrmCorrFunc::eventFilter(QObject *watched, QEvent *event) {
  if (watched == PnlCharts && event->type() == QEvent::Resize) SetWindExtents();
  return QWidget::eventFilter(watched, event);
}

void TFrmCorrFunc::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The first calculation waits until the window is shown; later shows keep the range, shift and
  // curves. SetWindExtents must precede ShowCorrFunc, which draws only charts that are not hidden.
  if (FShown) return;
  FShown = true;
  RefreshLabels();
  SetStretch(1, Rows());
  SetWindExtents();
  ShowCorrFunc();
}

bool TFrmCorrFunc::AutoMode() const {
  return OOButAutoCorr->isChecked();
}

void TFrmCorrFunc::Stretch(int &First, int &Last) const {
  StretchFromCrossHairs(DEridiF1->CrossHairPosX(1), DEridiF1->CrossHairPosX(2), First, Last);
}

// Moves the range and its stripe together. The curve is not recomputed here; callers follow with
// ShowCorrFunc.
void TFrmCorrFunc::SetStretch(int First, int Last) {
  DEridiF1->SetCrossHairPosX(1, First);
  DEridiF1->SetCrossHairPosX(2, Last);
  StripeBetweenCrossHairs(*DEridiF1);
}

// A running timer is not restarted, so five quick clicks on a step button give one calculation, a
// second after the first click, with the columns as they are by then.
void TFrmCorrFunc::StartTimer() {
  if (!Timer1->IsActive()) Timer1->Start(1000);
}

void TFrmCorrFunc::RefreshLabels() {
  const TDataTable &data = CurrentDataTable();
  LblF1->setText(ShortColumnName(data.ColName(F1Ix)));
  LblF2->setText(ShortColumnName(data.ColName(F2Ix)));
}

void TFrmCorrFunc::StepSignal(int Which, int Delta) {
  SButAbort->setEnabled(true);
  int &ix = Which == 1 ? F1Ix : F2Ix;
  QToolButton *down = Which == 1 ? SBF1Down : SBF2Down, *up = Which == 1 ? SBF1Up : SBF2Up;
  (Delta < 0 ? up : down)->setEnabled(true);
  const int cols = CurrentDataTable().NrOfColumns();
  // Keeps the column within the table: a step down from 1 stays at 1. The inner maximum keeps the
  // limits in order for a table without columns, where clamp would otherwise get an upper bound
  // below the lower one.
  ix = std::clamp(ix + Delta, 1, std::max(1, cols));
  down->setEnabled(ix > 1);
  up->setEnabled(ix < cols);
  // Autocorrelation pairs a signal with itself, so the hidden second column has to follow the
  // first.
  if (Which == 1 && AutoMode()) F2Ix = F1Ix;
  RefreshLabels();
  StartTimer();
}

void TFrmCorrFunc::SelectSignal(int Which) {
  int &ix = Which == 1 ? F1Ix : F2Ix;
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(&CurrentDataTable(), false,
                     Translated(QStringLiteral("MSG_corrfunc_vars"), {QString::number(Which)}));
  dialog->PrepareSelectVars(ix);
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  SButAbort->setEnabled(true);
  ix = dialog->GetSelCol(1);
  const int cols = CurrentDataTable().NrOfColumns();
  (Which == 1 ? SBF1Down : SBF2Down)->setEnabled(ix > 1);
  (Which == 1 ? SBF1Up : SBF2Up)->setEnabled(ix < cols);
  if (Which == 1 && AutoMode()) F2Ix = F1Ix;
  RefreshLabels();
  // A newly picked column starts with the whole range of rows, whereas stepping with the arrow
  // buttons keeps the range that was set.
  SetStretch(1, Rows());
  ShowCorrFunc();
}

// The two mode buttons are in no button group, so the one that gets checked clears the other here.
// Entering autocorrelation overwrites F2Ix; going back to cross-correlation starts with both
// signals on the same column until another is chosen.
void TFrmCorrFunc::ModeClick(bool Auto) {
  QToolButton *clicked = Auto ? OOButAutoCorr : OOButCrossCorr;
  if (clicked->isChecked()) (Auto ? OOButCrossCorr : OOButAutoCorr)->setChecked(false);
  SButAbort->setEnabled(true);
  if (Auto && clicked->isChecked()) F2Ix = F1Ix;
  const bool cross = !AutoMode();
  for (QWidget *w : std::initializer_list<QWidget *>{LblF2, SButSelF2, SBF2Down, SBF2Up})
    w->setVisible(cross);
  SbutCanvasWide->setEnabled(cross);
  SButCanvasNarrow->setEnabled(cross);
  SetWindExtents();
  RefreshLabels();
  StartTimer();
}

// Locks the column and mode controls during a run, so that the labels and captions keep matching
// the data being computed. When they are released, the range buttons come back only in
// cross-correlation.
void TFrmCorrFunc::EnableVariableButtons(bool On) {
  for (QToolButton *b : {SButSelF1, SButSelF2, SBF1Down, SBF2Down, SBF1Up, SBF2Up})
    b->setEnabled(On);
  if (On) {
    // The step buttons stay off at the ends of the columns.
    const int cols = CurrentDataTable().NrOfColumns();
    SBF1Down->setEnabled(F1Ix > 1);
    SBF2Down->setEnabled(F2Ix > 1);
    SBF1Up->setEnabled(F1Ix < cols);
    SBF2Up->setEnabled(F2Ix < cols);
  }
  const bool stretch = On && !AutoMode();
  SbutCanvasWide->setEnabled(stretch);
  SButCanvasNarrow->setEnabled(stretch);
  OOButAutoCorr->setEnabled(On);
  OOButCrossCorr->setEnabled(On);
}

// Stacks the signal charts at a fixed height and gives the rest to the correlation chart, from
// which a square is cut for the scatter plot. In a panel of 600 by 400 with two signals the rest
// starts at 241 and is 159 high; with the scatter plot the correlation chart is 441 wide and the
// square starts at 442. The maxima prevent negative sizes in a small panel.
void TFrmCorrFunc::SetWindExtents() {
  const int w = PnlCharts->width(), h = PnlCharts->height();
  int h1 = 0, h2 = 0;
  if (AutoMode()) {
    DEridiF1->setVisible(true);
    DEridiF2->setVisible(false);
    h1 = 120;
  } else if (OOButCrossCorr->isChecked()) {
    DEridiF1->setVisible(true);
    DEridiF2->setVisible(true);
    h1 = h2 = 120;
  }
  DEridiF1->setGeometry(1, 1, w, h1);
  DEridiF2->setGeometry(1, 1 + h1, w, h2);
  const int top = 1 + h1 + h2, ch = std::max(0, h - h1 - h2 - 1);
  if (CBScatterPlot->isChecked()) {
    DEridiCorr->setGeometry(1, top, std::max(0, w - ch), ch);
    DEridiScatter->setGeometry(1 + std::max(0, w - ch), top, ch, ch);
    DEridiScatter->setVisible(true);
  } else {
    DEridiCorr->setGeometry(1, top, w, ch);
    DEridiScatter->setVisible(false);
  }
}

// Painting is held back until the curve is complete. With Pieces the range First to Last is set
// off in black from the rest in silver; without it the whole column is drawn in one colour.
void TFrmCorrFunc::DrawSignal(TDEridi &Chart, int Col, int First, int Last, bool Pieces) {
  const TDataTable &data = CurrentDataTable();
  double lo, hi;
  PaddedColumnRange(data, Col, lo, hi);
  Chart.SetSuppressPaint(true);
  Chart.ClearGraf();
  Chart.SetRange(1, 0, lo, data.NrOfRows(), hi);
  if (Pieces)
    DrawColumnStretch(Chart, data, Col, First, Last, clSignalSilver, clSignalBlack);
  else
    DrawColumnSignal(Chart, data, Col, 1, data.NrOfRows(), clSignalBlack);
  Chart.SetCaption(data.ColName(Col));
  Chart.ShowGraf();
  Chart.SetSuppressPaint(false);
}

void TFrmCorrFunc::ShowCorrFunc() {
  // Events can arrive during a run, so a second call may come from inside the first. It is not
  // dropped but put back on the timer, and tries again until the run has ended.
  if (FComputing) return StartTimer();
  FComputing = true;
  CalcCorrAbort = false;
  EnableVariableButtons(false);
  SButAbort->setEnabled(true);
  SetMainStatus(
      1, SignalTr(QStringLiteral("calculating the correlation function")) + QStringLiteral("..."));
  SetMainStatus(0, QStringLiteral("0.0%"));
  const TDataTable &data = CurrentDataTable();
  const int N = data.NrOfRows(), h = N / 2;
  int first, last;
  Stretch(first, last);
  // Reads both columns into FPair, which stays in use after the run: later shift changes are
  // worked out from it without reading the table again.
  FPair = ReadSignalPair(data, F1Ix, F2Ix);
  if (!DEridiF1->isHidden()) DrawSignal(*DEridiF1, F1Ix, first, last, true);
  if (!DEridiF2->isHidden()) DrawSignal(*DEridiF2, F2Ix, first, last, false);
  if (!DEridiScatter->isHidden()) DrawScatterPlot(NIODx->IntegerValue(), first, last);
  const std::vector<int> shifts = ChartShifts(N);
  std::vector<double> r;
  int done = 0;
  {
    TSignalBusy busy(static_cast<int>(shifts.size()));
    // The callback returns false to stop, either through the busy display or the abort flag. Only
    // the first done entries of r are then used, so an aborted run shows the curve up to that
    // point.
    done = CorrCoeffsAtShifts(FPair, shifts, first, last, r,
                              [&](int Done, int) { return busy.Report(Done) && !CalcCorrAbort; });
  }
  DEridiCorr->SetSuppressPaint(true);
  DEridiCorr->ClearGraf();
  double mn = 1e100, mx = -1e100;
  DEridiCorr->SetDataColor(clSignalBlack);
  for (int i = 0; i < done; ++i) {
    if (i == 0)
      DEridiCorr->MoveTo(double(shifts[i]), r[i]);
    else
      DEridiCorr->DrawTo(double(shifts[i]), r[i]);
    mn = std::min(mn, r[i]);
    mx = std::max(mx, r[i]);
  }
  double lo = -1, hi = 1;
  if (done > 0) PadRange(mn, mx, lo, hi);
  // The axis always covers at least -1 to 1, so curves of different columns can be compared by
  // eye. The padded limits count only where they go beyond that; with no coefficient at all the
  // defaults remain.
  DEridiCorr->SetRange(1, -h, std::min(lo, -1.0), h, std::max(hi, 1.0));
  DEridiCorr->SetCaption(
      F1Ix == F2Ix
          ? SignalTr(QStringLiteral("Autocorrelation Function of")) + u' ' + data.ColName(F1Ix)
          : SignalTr(QStringLiteral("Correlation Function")) + u' ' + data.ColName(F1Ix) +
                QStringLiteral(" vs. ") + data.ColName(F2Ix));
  DEridiCorr->SetCrossHairPosX(1, 0);
  // The new limits are set before the shift goes back to 0, which lies within them for a table of
  // any length. SetCorrShift also refreshes the coefficient, the second signal and the scatter
  // plot from the new FPair.
  NIODx->SetRangeLow(-h);
  NIODx->SetRangeHigh(h);
  SetCorrShift(0);
  DEridiCorr->ShowGraf();
  DEridiCorr->SetSuppressPaint(false);
  SButAbort->setEnabled(false);
  EnableVariableButtons(true);
  SetMainStatus(0, QStringLiteral("-"));
  // Tells the user how many cells of each column in the range did not count; the line is cleared
  // when there were none.
  const TUncounted gaps = UncountedCells(FPair, first, last);
  SetMainStatus(1, gaps.X + gaps.Y == 0 ? QString()
                                        : SignalTr(QStringLiteral("MSG_CORRFUNC_LEFTOUT"),
                                                   {QString::number(gaps.X), data.ColName(F1Ix),
                                                    QString::number(gaps.Y), data.ColName(F2Ix)}));
  CalcCorrAbort = false;
  FComputing = false;
  // Comes last, after the state is reset, because closing may free the window and its fields must
  // not be used afterwards.
  if (FCloseWhenDone) CloseFramedWindow(this);
}

// Brings the number input, coefficient, marker, second signal and scatter plot to one shift, using
// the data of the last ShowCorrFunc.
void TFrmCorrFunc::SetCorrShift(int Shift) {
  int first, last;
  Stretch(first, last);
  FSettingShift = true;
  NIODx->SetValue(Shift);
  FSettingShift = false;
  NLabCorr->SetValue(CorrCoeffAtShift(FPair, Shift, first, last));
  DEridiCorr->SetCrossHairPosX(1, Shift);
  const double ylo = DEridiF2->Scale1Y()->RangeLow(), yhi = DEridiF2->Scale1Y()->RangeHigh();
  // Slides the axis of the second signal instead of redrawing it. With a shift of 10 and 100 rows
  // it runs from 10 to 110, so row 11 stands below row 1 of the first signal, the pair that is
  // correlated.
  DEridiF2->SetRange(1, Shift, ylo, Shift + FPair.N, yhi);
  DEridiF2->update();
  if (!DEridiScatter->isHidden()) DrawScatterPlot(Shift, first, last);
}

void TFrmCorrFunc::DrawScatterPlot(int Shift, int First, int Last) {
  const TDataTable &data = CurrentDataTable();
  DEridiScatter->SetSuppressPaint(true);
  DEridiScatter->ClearGraf();
  DEridiScatter->SetCaption(QStringLiteral("dt = ") + QString::number(Shift));
  DEridiScatter->SetDataColor(clSignalBlack);
  for (int r = std::max(First, 1); r <= std::min(Last, FPair.N); ++r) {
    // Row r of the first signal meets row r + Shift of the second: rows 40 to 60 with a shift of 5
    // pair with 45 to 65, and with 62 rows the last pair is 57 and 62. The limits are tested
    // before the arrays, which count from 0, are read; pairs with an invalid value are left out.
    const int s = r + Shift;
    if (s < 1 || s > FPair.N || !FPair.ValidX[r - 1] || !FPair.ValidY[s - 1]) continue;
    DEridiScatter->MarkAt(FPair.X[r - 1], FPair.Y[s - 1], 10);
  }
  DEridiScatter->Scale1X()->SetCaption(data.ColName(F1Ix));
  DEridiScatter->Scale1Y()->SetCaption(data.ColName(F2Ix));
  DEridiScatter->AutoRange(1, 2.5);
  DEridiScatter->ShowGraf();
  DEridiScatter->SetSuppressPaint(false);
}

void TFrmCorrFunc::SBAddToMatrixClick() {
  TNTabEd *slot = AskClipboardSlot(QStringLiteral("Correlation Function"));
  if (!slot) return;
  // Tested after the slot was asked for, since a calculation may have begun in the meantime.
  if (FComputing) return;
  FComputing = true;
  SBAddToMatrixClipboard->setEnabled(false);
  SetMainStatus(0, QStringLiteral("-"));
  SetMainStatus(1, SignalTr(QStringLiteral("MSG_CALC_CORRFNCT")));
  int first, last;
  Stretch(first, last);
  // A local pair, so that FPair and the displayed curve stay as they are. The shifts are those for
  // a table, chosen separately from the ones used for the chart.
  const TSignalPair pair = ReadSignalPair(CurrentDataTable(), F1Ix, F2Ix);
  const std::vector<int> shifts = TableShifts(pair.N);
  std::vector<double> r;
  int done = 0;
  {
    TSignalBusy busy(static_cast<int>(shifts.size()));
    done = CorrCoeffsAtShifts(pair, shifts, first, last, r,
                              [&](int Done, int) { return busy.Report(Done) && !FCloseWhenDone; });
  }
  // Only a complete function is stored; after a stop the slot keeps its former contents.
  if (done == static_cast<int>(shifts.size())) {
    slot->SetSuppressPaint(true);
    StoreCorrFunction(*slot->Data, shifts, r, F1Ix, F2Ix);
    slot->SetSuppressPaint(false);
    slot->setVisible(true);
  }
  SetMainStatus(1, QString());
  SBAddToMatrixClipboard->setEnabled(true);
  FComputing = false;
  if (FCloseWhenDone) CloseFramedWindow(this);
}

// A NewData of 1 asks the window to close; other values mean that names or values may have
// changed, so labels and curve are renewed. During a run the renewal is deferred by ShowCorrFunc
// itself.
void TFrmCorrFunc::BroadcastReceived(int, int NewData) {
  if (NewData == 1 && FComputing) {
    // Closed once the computation that let the broadcast in has ended.
    FCloseWhenDone = true;
    // The chart run stops on this flag and the clipboard run on FCloseWhenDone; both then close
    // the window as their last step.
    CalcCorrAbort = true;
    return;
  }
  if (NewData == 1) return CloseFramedWindow(this);
  RefreshLabels();
  ShowCorrFunc();
}
