// The signal integration window.
#include "dataedit/frmintegrate.h"

#include "charts/deridi.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "dataedit/frmsignaltools.h"
#include "dataedit/signalcharts.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/formatting.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shows one column of the current data table in an upper chart and its running integral between
// two crosshairs in a lower one. Mouse and button handlers change the crosshairs, the column or
// the baseline points in Base; ShowSignal then redraws the signal and CalcIntegral computes and
// draws the integral. CalcIntegral takes its horizontal range from the upper chart, so that chart
// must be up to date first. The last result stays in Integral, from which the status notes and the
// copy to the matrix clipboard are made. The first show of the window, not its constructor, loads
// the data.
constexpr TColor clRed = 0x0000FF;
constexpr int PointGrip = 30;  // pixels within which a drag takes a reference point

const TDataTable &Data() {
  return CurrentDataTable();
}

// An empty caption adds no caption label, which the two cursor labels use because they share one
// caption in the top row.
TNumLab *Label(QWidget *Owner, QBoxLayout *Layout, const char *Name, const QString &Caption) {
  if (!Caption.isEmpty()) Layout->addWidget(new QLabel(Caption, Owner));
  auto *l = new TNumLab(Owner);
  l->setObjectName(QLatin1String(Name));
  l->SetDisplayType(dtFixP);
  l->SetPrecision(3);
  l->setMinimumSize(130, 20);
  Layout->addWidget(l);
  return l;
}

}  // namespace

TFrmIntegrate::TFrmIntegrate(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmIntegrate"));
  setWindowTitle(QStringLiteral("BF_Integration of Signals"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto *top = new QHBoxLayout;
  auto *help = SignalToolButton(this, "SBHelp", QStringLiteral("?"), "BF_Help");
  top->addWidget(help);
  top->addWidget(new QLabel(QStringLiteral("BF_Cursor:"), this));
  auto *cursorRow = new QHBoxLayout;
  NLabCurX = Label(this, cursorRow, "NLabCurX", {});
  NLabCurY = Label(this, cursorRow, "NLabCurY", {});
  top->addLayout(cursorRow);
  top->addStretch();
  top->addWidget(NewMDIToggle(this));
  layout->addLayout(top);
  auto *body = new QHBoxLayout;
  // The panel is built before BuildCharts, while RCSig and RCInt are still null. Its handlers
  // capture this and look the charts up when clicked, so nothing in BuildSidePanel may touch a
  // chart directly.
  body->addWidget(BuildSidePanel());
  BuildCharts();
  auto *splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(RCSig);
  splitter->addWidget(RCInt);
  body->addWidget(splitter, 1);
  layout->addLayout(body, 1);
  if (Translator) Translator->TranslateComponent(this);
  InstallWindowFrame(this, QStringLiteral("TFrmIntegrate"), QStringLiteral("Integration of Data"),
                     fcFree);
  SetBroadcastForm(this);
  connect(help, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("integration")); });
  resize(760, 560);
}

QWidget *TFrmIntegrate::BuildSidePanel() {
  auto *panel = new QWidget(this);
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(150);
  SBSwitchDownOrd = SignalToolButton(panel, "SBSwitchDownOrd", QStringLiteral("<"),
                                     "BF_switch to the previous obj/col");
  SBSwitchUpOrd = SignalToolButton(panel, "SBSwitchUpOrd", QStringLiteral(">"),
                                   "BF_switch to the next obj/col");
  SBEyeDropY = SignalToolButton(panel, "SBEyeDropY", QStringLiteral("..."),
                                "BF_select an obj/col from matrix viewer");
  auto *row1 = new QHBoxLayout;
  for (QToolButton *b : {SBSwitchDownOrd, SBSwitchUpOrd, SBEyeDropY}) row1->addWidget(b);
  v->addLayout(row1);
  SBZoomMode = SignalToolButton(panel, "SBZoomMode", QStringLiteral("[]"), "BF_zoom window", true);
  SBPan = SignalToolButton(panel, "SBPan", QStringLiteral("+"), "BF_pan the chart", true);
  SBDragCur = SignalToolButton(panel, "SBDragCur", QStringLiteral("|"),
                               "BF_move boundaries and baseline reference points", true);
  SButMoveIntWind = SignalToolButton(panel, "SButMoveIntWind", QStringLiteral("<|>"),
                                     "BF_move current integration range", true);
  // A QButtonGroup is exclusive by default, so exactly one of the four mouse modes is on. The
  // mouse handlers test SBDragCur and SButMoveIntWind to know which one.
  auto *group = new QButtonGroup(panel);
  auto *row2 = new QHBoxLayout;
  for (QToolButton *b : {SBZoomMode, SBPan, SBDragCur, SButMoveIntWind}) {
    group->addButton(b);
    row2->addWidget(b);
  }
  // Must agree with the mouse action that BuildCharts gives RCSig at the start, since setChecked
  // emits no clicked signal and the button's handler does not run.
  SBDragCur->setChecked(true);
  v->addLayout(row2);
  SBZoom11 = SignalToolButton(panel, "SBZoom11", QStringLiteral("1:1"),
                              "BF_restore zoom to display all data");
  SButZoomIn = SignalToolButton(panel, "SButZoomIn", QStringLiteral("+"), "BF_zoom in");
  SButZoomOut = SignalToolButton(panel, "SButZoomOut", QStringLiteral("-"), "BF_zoom out");
  SButZoomRange = SignalToolButton(panel, "SButZoomRange", QStringLiteral("[|]"),
                                   "BF_zoom into the integration range");
  auto *row3 = new QHBoxLayout;
  for (QToolButton *b : {SBZoom11, SButZoomIn, SButZoomOut, SButZoomRange}) row3->addWidget(b);
  v->addLayout(row3);
  NLabInt = Label(panel, v, "NLabInt", QStringLiteral("BF_Integral"));
  NLabLeftB = Label(panel, v, "NLabLeftB", QStringLiteral("BF_Left Boundary"));
  NLabRightB = Label(panel, v, "NLabRightB", QStringLiteral("BF_Right Boundary"));
  SButCopyToClipboard =
      SignalToolButton(panel, "SButCopyToClipboard", QStringLiteral("BF_Clipboard"),
                       "BF_copy integrated data to matrix clipboard");
  v->addWidget(SButCopyToClipboard);
  auto *box = new QGroupBox(QStringLiteral("BF_Baseline"), panel);
  box->setObjectName(QStringLiteral("RGBaseline"));
  auto *bv = new QVBoxLayout(box);
  const char *items[3] = {"BF_no baseline", "BF_automatic", "BF_manual"};
  for (int i = 0; i < 3; ++i) {
    RBBaseline[i] = new QRadioButton(QLatin1String(items[i]), box);
    bv->addWidget(RBBaseline[i]);
    connect(RBBaseline[i], &QRadioButton::clicked, this, [this] {
      // CrossHairMoved redraws the signal only in automatic mode. Without this call, a change to
      // manual or to no baseline would leave the old baseline on the chart.
      ShowSignal(CurrentCol, false);
      CrossHairMoved();
    });
  }
  RBBaseline[0]->setChecked(true);
  v->addWidget(box);
  CBoxDataPoints = new QCheckBox(QStringLiteral("BF_Show Data Points"), panel);
  CBoxDataPoints->setObjectName(QStringLiteral("CBoxDataPoints"));
  v->addWidget(CBoxDataPoints);
  v->addStretch();

  connect(SBSwitchDownOrd, &QToolButton::clicked, this, [this] { SwitchColumn(-1); });
  connect(SBSwitchUpOrd, &QToolButton::clicked, this, [this] { SwitchColumn(1); });
  connect(SBEyeDropY, &QToolButton::clicked, this, [this] {
    TFrmSelVar *dialog = FrmSelVar();
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->InitSelVar(&CurrentDataTable(), false,
                       Translated(QStringLiteral("Signal Integration - Select Variables")));
    dialog->PrepareSelectVars(CurrentCol);
    if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
    // With several columns selected, the last one in the selection is taken; the count has just
    // been checked to be at least 1.
    CurrentCol = dialog->GetSelCol(dialog->SelColCount());
    // The new column needs its own automatic points before ShowSignal draws the baseline and
    // CalcIntegral subtracts it.
    if (BaselineMode() == ibAutomatic) TakeAutoBase(false);
    ShowSignal(CurrentCol, true);
    CalcIntegral(CurrentCol, RoundEven(RCSig->CrossHairPosX(1)),
                 RoundEven(RCSig->CrossHairPosX(2)));
  });
  connect(SBZoomMode, &QToolButton::clicked, this,
          [this] { RCSig->SetMouseAction(maZoomWindPos); });
  connect(SBPan, &QToolButton::clicked, this, [this] { RCSig->SetMouseAction(maPan); });
  connect(SBDragCur, &QToolButton::clicked, this, [this] { RCSig->SetMouseAction(maDragCrossH); });
  // The chart's own mouse action is switched off; OnMouseDown and SigMouseMove move the range
  // themselves in this mode.
  connect(SButMoveIntWind, &QToolButton::clicked, this, [this] { RCSig->SetMouseAction(maNone); });
  connect(SBZoom11, &QToolButton::clicked, this, [this] {
    ShowSignal(CurrentCol, true);
    CalcIntegral(CurrentCol, RoundEven(RCSig->CrossHairPosX(1)),
                 RoundEven(RCSig->CrossHairPosX(2)));
  });
  // Step changes lo and hi in place, and the vertical range is passed back unchanged, so these
  // buttons zoom horizontally only. The click handlers below hold copies of this lambda because it
  // is gone when BuildSidePanel returns.
  const auto zoomX = [this](auto Step) {
    double lo = RCSig->Scale1X()->RangeLow(), hi = RCSig->Scale1X()->RangeHigh();
    Step(lo, hi);
    RCSig->SetRange(1, lo, RCSig->Scale1Y()->RangeLow(), hi, RCSig->Scale1Y()->RangeHigh());
    FollowZoom();
  };
  connect(SButZoomIn, &QToolButton::clicked, this, [zoomX] { zoomX(ZoomInRange); });
  connect(SButZoomOut, &QToolButton::clicked, this, [zoomX] { zoomX(ZoomOutRange); });
  connect(SButZoomRange, &QToolButton::clicked, this, [this, zoomX] {
    // The crosshairs are read at the time of the click, so the zoom fits the range as it stands
    // then.
    const double x1 = RCSig->CrossHairPosX(1), x2 = RCSig->CrossHairPosX(2);
    zoomX([x1, x2](double &lo, double &hi) { RangeAroundStretch(x1, x2, lo, hi); });
  });
  connect(SButCopyToClipboard, &QToolButton::clicked, this, [this] { SButCopyToClipboardClick(); });
  connect(CBoxDataPoints, &QCheckBox::clicked, this, [this] { ShowSignal(CurrentCol, false); });
  return panel;
}

void TFrmIntegrate::BuildCharts() {
  RCSig = new TDEridi(this);
  RCSig->setObjectName(QStringLiteral("RCSig"));
  RCInt = new TDEridi(this);
  RCInt->setObjectName(QStringLiteral("RCInt"));
  for (TDEridi *c : {RCSig, RCInt}) {
    InstallChartPopup(c, true);
    c->setMinimumHeight(120);
  }
  SetVerticalCrossHair(*RCSig, 1, clSignalGrey, psDashDotDot, 1);
  SetVerticalCrossHair(*RCSig, 2, clSignalGrey, psDashDotDot, 1);
  SetBackgroundStripe(*RCSig, bamVStripe, clMoneyGreen, 1, 1);
  RCSig->SetMouseAction(maDragCrossH);
  RCSig->OnCrossHairMove = [this](QObject *, int) { CrossHairMoved(); };
  RCSig->OnZoomPan = [this](QObject *) { FollowZoom(); };
  RCSig->OnMouseMoveInChart = [this](QObject *, bool inside, Qt::KeyboardModifiers, double x,
                                     double y) { SigMouseMove(inside, x, y); };
  RCSig->OnMouseDown = [this](QObject *, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                              int y) {
    // Cleared at each press, so a point drag that ended without a mouse move over the chart cannot
    // carry on into the next one.
    FDraggingPoint = false;
    if (button == Qt::LeftButton && SBDragCur->isChecked() && BaselineMode() == ibManual &&
        PointInGrip(x, y) > 0) {
      // The point, not a crosshair, follows this drag.
      FDraggingPoint = true;
      // Keeps the chart from dragging a crosshair along with the point. SigMouseMove turns
      // crosshair dragging on again once FDraggingPoint is false.
      RCSig->SetMouseAction(maNone);
      return;
    }
    if (button != Qt::LeftButton || !SButMoveIntWind->isChecked()) return;
    // The press arrives in pixels, so its position in chart units comes from the last mouse move.
    // The range is first centred there: with crosshairs at 20 and 180 and a press at 120, the
    // centre 100 moves by 20 and the crosshairs go to 40 and 200.
    AnchorCh1 = LastMPosXRC;
    MoveRange(AnchorCh1 - (RCSig->CrossHairPosX(1) + RCSig->CrossHairPosX(2)) / 2);
  };
  RCInt->SetMouseAction(maNone);
  RCInt->OnMouseMoveInChart = [this](QObject *, bool inside, Qt::KeyboardModifiers, double x,
                                     double y) {
    NLabCurX->SetEmpty(!inside);
    NLabCurY->SetEmpty(!inside);
    NLabCurX->SetValue(x);
    NLabCurY->SetValue(y);
  };
}

void TFrmIntegrate::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Only the first show starts over; hiding the window and showing it again keeps column,
  // crosshairs and baseline.
  if (FShown) return;
  FShown = true;
  StartOver();
}

// The crosshairs are placed after ShowSignal has set the full range and before the integral is
// taken. With 200 rows they stand at 20 and 180, and rows 20 to 180 are integrated.
void TFrmIntegrate::StartOver() {
  const int m = Data().NrOfRows();
  Base = {1, 0, double(m), 0};
  CurrentCol = 1;
  ShowSignal(1, true);
  RCSig->SetCrossHairPosX(1, 0.1 * m);
  RCSig->SetCrossHairPosX(2, 0.9 * m);
  StripeBetweenCrossHairs(*RCSig);
  RangeLabels();
  CalcIntegral(CurrentCol, RoundEven(0.1 * m), RoundEven(0.9 * m));
}

// The radio buttons are the only record of the mode; with neither of the last two checked it is
// ibNone.
TIntBaseline TFrmIntegrate::BaselineMode() const {
  return RBBaseline[2]->isChecked() ? ibManual : RBBaseline[1]->isChecked() ? ibAutomatic : ibNone;
}

void TFrmIntegrate::SetBaselineMode(TIntBaseline Mode) {
  // click() is used because it runs the button's handler, which redraws and integrates; setChecked
  // would only move the mark. Mode serves as the index, so the values of TIntBaseline must follow
  // the order of the buttons.
  RBBaseline[Mode]->click();
}

// Reset decides only about the horizontal range. The vertical range is taken from the column on
// each call, so a vertical zoom does not outlast a redraw.
void TFrmIntegrate::ShowSignal(int Col, bool Reset) {
  const TDataTable &data = Data();
  const int m = data.NrOfRows();
  double lo, hi;
  PaddedColumnRange(data, Col, lo, hi);
  RCSig->SetSuppressPaint(true);
  RCSig->ClearGraf();
  double xlo = RCSig->Scale1X()->RangeLow(), xhi = RCSig->Scale1X()->RangeHigh();
  // Leaves a margin of a twentieth of the rows on both sides: 200 rows give -10 to 210.
  if (Reset) xlo = -0.05 * m, xhi = m + 0.05 * m;
  RCSig->SetRange(1, xlo, lo, xhi, hi);
  DrawColumnSignal(*RCSig, data, Col, 1, m, clSignalBlack);
  if (CBoxDataPoints->isChecked()) {
    for (int r = 1; r <= m; ++r)
      if (!data.IsEmpty(Col, r)) RCSig->MarkAt(double(r), data.Elem(Col, r), 16);
  }
  RCSig->SetCaption(data.ColName(Col));
  if (const TIntBaseline mode = BaselineMode(); mode != ibNone) {
    RCSig->SetDataColor(clRed);
    RCSig->MarkAt(Base.P1x, Base.P1y, 26);
    RCSig->MarkAt(Base.P2x, Base.P2y, 26);
    const double d = Base.P2x - Base.P1x;
    // The automatic baseline is drawn a tenth of the point distance beyond both points: points at
    // 20 and 180 give a line from 4 to 196. The manual one runs from 0 to the last row, wherever
    // its points lie.
    const double a = mode == ibAutomatic ? Base.P1x - 0.1 * d : 0.0;
    const double b = mode == ibAutomatic ? Base.P2x + 0.1 * d : double(m);
    RCSig->Line(a, Base.At(a), b, Base.At(b));
  }
  RCSig->ShowGraf();
  RCSig->SetSuppressPaint(false);
}

// Col must be CurrentCol, as it is in the calls here, because IntegralNotes reads its cells from
// CurrentCol.
void TFrmIntegrate::CalcIntegral(int Col, int First, int Last) {
  RCInt->SetSuppressPaint(true);
  RCInt->ClearGraf();
  Integral = IntegrateColumn(Data(), Col, First, Last, BaselineMode(), Base);
  const double xlo = RCSig->Scale1X()->RangeLow(), xhi = RCSig->Scale1X()->RangeHigh();
  RCInt->SetDataColor(clSignalSilver);
  RCInt->SetPenStyle(psDot);
  RCInt->Line(xlo, 0.0, xhi, 0.0);
  RCInt->Line(xlo, Integral.Total, xhi, Integral.Total);
  RCInt->SetPenStyle(psSolid);
  RCInt->SetDataColor(clSignalBlack);
  // The curve rises from zero at the first row. The row limits come from the result, not from the
  // parameters, and Running is indexed by table row rather than by distance from First: row 20 is
  // Running[19].
  RCInt->MoveTo(double(Integral.First), 0.0);
  for (int r = Integral.First; r <= Integral.Last; ++r)
    RCInt->DrawTo(double(r), Integral.Running[r - 1]);
  NLabInt->SetValue(Integral.Total);
  SetMainStatus(1, IntegralNotes().join(u' '));
  // The vertical range has to be fitted first, since SetRange below passes it back while replacing
  // the horizontal one with that of the upper chart.
  RCInt->AutoRangeYOnly(1, 5);
  RCInt->SetRange(1, xlo, RCInt->Scale1Y()->RangeLow(), xhi, RCInt->Scale1Y()->RangeHigh());
  RCInt->ShowGraf();
  RCInt->SetSuppressPaint(false);
}

// Reads Integral and AutoRows, so it must follow the calculation. AutoRows keeps its last content
// in the other baseline modes, which is why the base row notes are left out there.
QStringList TFrmIntegrate::IntegralNotes() const {
  QStringList notes;
  if (Integral.LeftOut > 0)
    notes << SignalTr(QStringLiteral("MSG_INTEGRAL_LEFTOUT"), {QString::number(Integral.LeftOut)});
  if (BaselineMode() != ibAutomatic) return notes;
  for (int k = 0; k < 2; ++k)
    if (AutoRows[k].Row > 0 && AutoRows[k].Substituted)
      notes << SignalTr(QStringLiteral("MSG_INTEGRAL_BASEROW"),
                        {QString::number(k + 1), FormatFloatSig(RCSig->CrossHairPosX(k + 1), 4),
                         QString::number(AutoRows[k].Row),
                         FormatFloatSig(Data().Elem(CurrentCol, AutoRows[k].Row), 4)});
  return notes;
}

// Writes into the same Base that the manual mode uses. Points set by hand are lost on changing to
// automatic, and a later change to manual starts from the automatic ones.
void TFrmIntegrate::TakeAutoBase(bool UseX) {
  AutoRows[0] =
      AutoBasePoint(Data(), CurrentCol, RCSig->CrossHairPosX(1), UseX, Base.P1x, Base.P1y);
  AutoRows[1] =
      AutoBasePoint(Data(), CurrentCol, RCSig->CrossHairPosX(2), UseX, Base.P2x, Base.P2y);
}

void TFrmIntegrate::Refresh() {
  ShowSignal(CurrentCol, false);
  CalcIntegral(CurrentCol, RoundEven(RCSig->CrossHairPosX(1)), RoundEven(RCSig->CrossHairPosX(2)));
}

void TFrmIntegrate::BroadcastReceived(int ChangeBits, int NewData) {
  // Before the first show there is nothing to update; StartOver will read the table as it is then.
  if (!FShown) return;
  // The column test covers a table that has become narrower: if column 7 was shown and 5 are left,
  // the window goes back to column 1.
  if (NewData == 1 || CurrentCol > Data().NrOfColumns())
    StartOver();
  else if (ChangeBits & (bcValues | bcHeadings | bcEmptyStates))
    Refresh();
}

void TFrmIntegrate::SwitchColumn(int Delta) {
  const int cols = Data().NrOfColumns();
  // Made for steps of one: the test looks at CurrentCol before the step, so a larger Delta could
  // pass the last or first column.
  if ((Delta < 0 && CurrentCol < 2) || (Delta > 0 && CurrentCol >= cols)) return;
  CurrentCol += Delta;
  // The automatic points belong to the column shown.
  if (BaselineMode() == ibAutomatic) TakeAutoBase(false);
  Refresh();
}

void TFrmIntegrate::RangeLabels() {
  NLabLeftB->SetValue(RCSig->CrossHairPosX(1));
  NLabRightB->SetValue(RCSig->CrossHairPosX(2));
}

// The lower chart takes over the horizontal range of the upper one but fits its vertical range to
// its own curve.
void TFrmIntegrate::FollowZoom() {
  RCInt->AutoRangeYOnly(1, 5);
  RCInt->SetRange(1, RCSig->Scale1X()->RangeLow(), RCInt->Scale1Y()->RangeLow(),
                  RCSig->Scale1X()->RangeHigh(), RCInt->Scale1Y()->RangeHigh());
}

// Runs after a crosshair drag and after a baseline button. The signal is redrawn only in automatic
// mode, where the baseline moves with the crosshairs; otherwise the stripe, the labels and the
// integral are enough.
void TFrmIntegrate::CrossHairMoved() {
  StripeBetweenCrossHairs(*RCSig);
  RangeLabels();
  if (BaselineMode() == ibAutomatic) {
    TakeAutoBase(false);
    ShowSignal(CurrentCol, false);
  }
  CalcIntegral(CurrentCol, RoundEven(RCSig->CrossHairPosX(1)), RoundEven(RCSig->CrossHairPosX(2)));
}

void TFrmIntegrate::MoveRange(double Dx) {
  RCSig->SetCrossHairPosX(1, RCSig->CrossHairPosX(1) + Dx);
  RCSig->SetCrossHairPosX(2, RCSig->CrossHairPosX(2) + Dx);
  StripeBetweenCrossHairs(*RCSig);
  RangeLabels();
  // The points must be taken after both crosshairs have moved and before Refresh, which draws and
  // integrates with them.
  if (BaselineMode() == ibAutomatic) TakeAutoBase(true);
  Refresh();
}

void TFrmIntegrate::SigMouseMove(bool Inside, double x, double y) {
  // Kept for OnMouseDown, which gets pixels only.
  LastMPosXRC = x;
  NLabCurX->SetEmpty(!Inside);
  NLabCurY->SetEmpty(!Inside);
  NLabCurX->SetValue(x);
  NLabCurY->SetValue(y);
  const bool left = QApplication::mouseButtons() & Qt::LeftButton;
  if (SBDragCur->isChecked()) {
    if (!FDraggingPoint) RCSig->SetMouseAction(maDragCrossH);
    if (left && FDraggingPoint && BaselineMode() == ibManual) {
      // The point is chosen anew on each move. It was put under the mouse by the move before, so
      // it stays the nearer one unless the mouse jumps closer to the other point.
      const int which = NearerBasePoint(Base, x, y);
      (which == 1 ? Base.P1x : Base.P2x) = x;
      (which == 1 ? Base.P1y : Base.P2y) = y;
      Refresh();
    }
    if (!left) FDraggingPoint = false;
  }
  if (Inside && left && SButMoveIntWind->isChecked()) {
    MoveRange(x - AnchorCh1);
    // Moving the anchor along makes the next step count only the new distance: from 120, moves to
    // 125 and 127 shift the range by 5 and then by 2.
    AnchorCh1 = x;
  }
}

// The nearer point is found in chart units, but its distance is measured in pixels, so the grip is
// equally large at any zoom. The limit itself is outside: 18 pixels across and 24 down make
// exactly 30 and give 0.
int TFrmIntegrate::PointInGrip(int X, int Y) const {
  int mx = 0, my = 0;
  double x = 0, y = 0;
  RCSig->M2R(1, X, Y, x, y);
  const int which = NearerBasePoint(Base, x, y);
  RCSig->R2M(1, which == 1 ? Base.P1x : Base.P2x, which == 1 ? Base.P1y : Base.P2y, mx, my);
  return std::hypot(mx - X, my - Y) < PointGrip ? which : 0;
}

void TFrmIntegrate::SButCopyToClipboardClick() {
  TNTabEd *slot = AskClipboardSlot(QStringLiteral("integrated data"));
  // No slot means nothing is copied.
  if (!slot) return;
  slot->SetSuppressPaint(true);
  // Stores the result of the last CalcIntegral without calculating again, so it matches the curve
  // on the screen.
  StoreIntegral(*slot->Data, Data(), CurrentCol, Integral);
  slot->SetSuppressPaint(false);
  slot->setVisible(true);
}
