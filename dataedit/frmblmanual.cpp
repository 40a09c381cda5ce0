// The baseline correction window.
#include "dataedit/frmblmanual.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "dataedit/frmsignaltools.h"
#include "dataedit/signalcharts.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The red byte is the lowest and the blue byte the highest, so 0x0000FF is full red and 0x800000
// is half-bright blue.
constexpr TColor clRed = 0x0000FF;
constexpr TColor clNavy = 0x800000;

// The translation of a caption key that starts with BF_.
QString CaptionTr(const char *Caption) {
  // Only the marker is cut off before the lookup: "BF_Order" is looked up as "Order", while a key
  // without the prefix goes through unchanged.
  const QString key = QLatin1String(Caption);
  return SignalTr(key.startsWith(QLatin1String("BF_")) ? key.mid(3) : key);
}

TNumIO2 *NumInput(QWidget *Owner, const char *Name, const char *Caption, TInFormat Format,
                  double Low, double High, double Value) {
  auto *n = new TNumIO2(Owner);
  n->setObjectName(QLatin1String(Name));
  n->SetInputFormat(Format);
  n->SetLeftText(CaptionTr(Caption));
  n->SetLeftSpace(95);
  n->SetRangeLow(Low);
  n->SetRangeHigh(High);
  // Four decimals are what the smallest steps of stiffness and asymmetry, 0.0001, need to show as
  // more than zero.
  if (Format == itFloat) n->SetFixPointDecPlaces(4);
  n->SetValue(Value);
  n->setMinimumSize(190, 24);
  return n;
}

// Buttons must have room for as many pointers as there are Items. The position of an item becomes
// its index, and callers use that index as a mode number, so reordering the captions changes what
// a click means.
QGroupBox *RadioGroup(QWidget *Owner, const char *Name, const char *Caption,
                      std::initializer_list<const char *> Items, QRadioButton **Buttons) {
  auto *box = new QGroupBox(QLatin1String(Caption), Owner);
  box->setObjectName(QLatin1String(Name));
  auto *v = new QVBoxLayout(box);
  v->setContentsMargins(4, 2, 4, 2);
  int i = 0;
  for (const char *item : Items) {
    Buttons[i] = new QRadioButton(QLatin1String(item), box);
    v->addWidget(Buttons[i++]);
  }
  return box;
}

TDataTable &Data() {
  return CurrentDataTable();
}

}  // namespace

// The widgets are all built before ConnectInputs, which dereferences them, and before the
// translation, which walks the finished window. No baseline is computed here; that waits for the
// first showEvent.
TFrmBLManual::TFrmBLManual(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmBLManual"));
  setWindowTitle(QStringLiteral("BF_Baseline Correction"));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(BuildSidePanel());
  auto *right = new QVBoxLayout;
  right->addWidget(BuildCommandBar());
  BuildCharts();
  auto *splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(RCSpect);
  splitter->addWidget(RCCorr);
  right->addWidget(splitter, 1);
  layout->addLayout(right, 1);
  ConnectInputs();
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmBLManual"), QStringLiteral("Baseline Correction"),
                     fcFree);
  resize(720, 620);
}

QWidget *TFrmBLManual::BuildSidePanel() {
  auto *panel = new QWidget(this);
  // As wide as its translated controls need (an explicit minimum width would override that).
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  // The captions must stay in the order of TBLCorrType, because ReadInputs casts the button index
  // straight to that type and RGModeClick compares it with the enum values.
  v->addWidget(RadioGroup(
      panel, "RGMode", "BF_Baseline Type",
      {"BF_Polynomial", "BF_Penalized Spline", "BF_Lieber Algorithm", "BF_Eilers Algorithm"},
      RBMode));
  RBMode[bcEilers]->setChecked(true);
  NIOPolyOrder = NumInput(panel, "NIOPolyOrder", "BF_Order", itInt, 1, 6, 4);
  NIOIter = NumInput(panel, "NIOIter", "BF_Iterations", itInt, 0, 50, 7);
  NIOAvgNb = NumInput(panel, "NIOAvgNb", "BF_Neighborhood", itInt, 0, 50, 4);
  NIOStiffness = NumInput(panel, "NIOStiffness", "BF_Stiffness", itFloat, 0, 1, 0.01);
  NIOStiffness->ButtonPivots() = {0,    0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005,
                                  0.01, 0.02,   0.05,   0.1,    0.2,   0.5,   1};
  NIOAsymmetry = NumInput(panel, "NIOAsymmetry", "BF_Asymmetry", itFloat, 0.0001, 0.5, 0.001);
  NIOAsymmetry->ButtonPivots() = {0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005,
                                  0.01,   0.02,   0.05,   0.1,   0.2,   0.5};
  NIOSmoothness = NumInput(panel, "NIOSmoothness", "BF_Smoothness", itInt, 100, 1000000, 10000);
  NIOSmoothness->ButtonPivots() = {100, 300, 1000, 3000, 10000, 30000, 100000, 300000, 1000000};
  CBoxNegPeaks = new QCheckBox(QStringLiteral("BF_Negative Peaks"), panel);
  CBoxNegPeaks->setObjectName(QStringLiteral("CBoxNegPeaks"));
  for (QWidget *w : std::initializer_list<QWidget *>{NIOPolyOrder, NIOIter, NIOAvgNb, NIOStiffness,
                                                     NIOAsymmetry, NIOSmoothness, CBoxNegPeaks})
    v->addWidget(w);
  // The index of the checked button is Settings.Mode: 0 treats each column as a spectrum, 1 each
  // row.
  v->addWidget(RadioGroup(panel, "RGBLCMode", "BF_Apply Baseline Correction",
                          {"BF_to Columns", "BF_to Rows"}, RBBLCMode));
  RBBLCMode[0]->setChecked(true);
  auto *range = new QGroupBox(QStringLiteral("BF_Application Range"), panel);
  auto *rv = new QVBoxLayout(range);
  rv->setContentsMargins(4, 2, 4, 2);
  // Builds one line of the range box and hands the three widgets back through references to the
  // member pointers. The limits 1 to 1 are only placeholders until RGBLCModeClick sets the real
  // length.
  const auto rangeRow = [&](QLabel *&label, TNumIO2 *&input, QToolButton *&select, const char *name,
                            const char *caption, const char *button) {
    auto *row = new QHBoxLayout;
    label = new QLabel(QLatin1String(caption), range);
    input = NumInput(range, name, "", itInt, 1, 1, 1);
    input->setMinimumSize(80, 24);
    input->SetLeftSpace(0);
    select = SignalToolButton(range, button, QStringLiteral("..."), "");
    row->addWidget(label);
    row->addWidget(input, 1);
    row->addWidget(select);
    rv->addLayout(row);
  };
  rangeRow(LblFirst, NIOFirst, SButSelectFirst, "NIOFirst", "BF_First Row", "SButSelectFirst");
  rangeRow(LblLast, NIOLast, SButSelectLast, "NIOLast", "BF_Last Row", "SButSelectLast");
  v->addWidget(range);
  auto *switches = new QHBoxLayout;
  SBSwitchDown = SignalToolButton(panel, "SBSwitchDown", QStringLiteral("<"),
                                  "BF_switch to the previous column");
  SBSwitchUp =
      SignalToolButton(panel, "SBSwitchUp", QStringLiteral(">"), "BF_switch to the next column");
  SBEyeDrop = SignalToolButton(panel, "SBEyeDrop", QStringLiteral("..."),
                               "BF_select an obj/col from matrix viewer");
  for (QToolButton *b : {SBSwitchDown, SBSwitchUp, SBEyeDrop}) switches->addWidget(b);
  v->addLayout(switches);
  // The order has to match TBLWriteMode, since SetWriteMode uses the enum value as the button
  // index.
  v->addWidget(RadioGroup(
      panel, "RGWriteMode", "BF_Storage of Results",
      {"BF_Overwrite Source Data", "BF_Append Results to Matrix", "BF_Store in Matrix Clipboard"},
      RBWrite));
  RBWrite[blwClipboard]->setChecked(true);
  auto *apply = new QHBoxLayout;
  SButApply = SignalToolButton(panel, "SButApply", QStringLiteral("BF_Apply"),
                               "BF_apply the current spline to all spectra of the data set");
  SButAbort =
      SignalToolButton(panel, "SButAbort", QStringLiteral("BF_Abort"), "BF_abort the calculations");
  // Abort takes the place of Apply only while SButApplyClick is running.
  SButAbort->hide();
  apply->addWidget(SButApply);
  apply->addWidget(SButAbort);
  v->addLayout(apply);
  auto *pivotRow = new QHBoxLayout;
  LblPivots = new QLabel(QStringLiteral("BF_No of Pivots"), panel);
  LblPivots->setObjectName(QStringLiteral("LblPivots"));
  pivotRow->addWidget(LblPivots);
  NLabPivots = new TNumLab(panel);
  NLabPivots->setObjectName(QStringLiteral("NLabPivots"));
  NLabPivots->SetDisplayType(dtFixP);
  NLabPivots->SetPrecision(0);
  NLabPivots->setMinimumSize(40, 20);
  pivotRow->addWidget(NLabPivots);
  v->addLayout(pivotRow);
  // The table only displays the pivots. ShowPivots fills it from Settings.Pivots, so it is
  // read-only and nothing is read back from it.
  NTPivots = new TNTabEd(panel);
  NTPivots->setObjectName(QStringLiteral("NTPivots"));
  NTPivots->SetBlockInternalPopup(true);
  NTPivots->SetAttribColVisible(false);
  NTPivots->SetAttribRowVisible(false);
  NTPivots->SetDataReadOnly(true);
  NTPivots->SetNrOfColumns(1);
  NTPivots->SetNrOfRows(1);
  NTPivots->SetColName(1, QStringLiteral("Pivot"));
  NTPivots->setMinimumHeight(90);
  v->addWidget(NTPivots, 1);
  return panel;
}

QWidget *TFrmBLManual::BuildCommandBar() {
  auto *bar = new QWidget(this);
  auto *h = new QHBoxLayout(bar);
  h->setContentsMargins(0, 0, 0, 0);
  SButZoomWind =
      SignalToolButton(bar, "SButZoomWind", QStringLiteral("[]"), "BF_Zoom Window", true);
  SButPan = SignalToolButton(bar, "SButPan", QStringLiteral("+"), "BF_Pan", true);
  SButMoveCrossh = SignalToolButton(bar, "SButMoveCrossh", QStringLiteral("|"),
                                    "BF_drag the vertical crosshair", true);
  SButMovePivots =
      SignalToolButton(bar, "SButMovePivots", QStringLiteral("<o>"), "BF_move pivot points", true);
  SButInsertPivot = SignalToolButton(bar, "SButInsertPivot", QStringLiteral("+o"),
                                     "BF_insert pivot points", true);
  SButDelPivot =
      SignalToolButton(bar, "SButDelPivot", QStringLiteral("-o"), "BF_delete pivot points", true);
  // A button group is exclusive by default, so checking one mouse tool releases the others. The
  // mouse handlers rely on this when they test isChecked() to find the current tool.
  auto *group = new QButtonGroup(bar);
  for (QToolButton *b :
       {SButZoomWind, SButPan, SButMoveCrossh, SButMovePivots, SButInsertPivot, SButDelPivot}) {
    group->addButton(b);
    h->addWidget(b);
  }
  SButMoveCrossh->setChecked(true);
  SButDelAllPivots = SignalToolButton(bar, "SButDelAllPivots", QStringLiteral("o-o"),
                                      "BF_reduce all pivot points to a minimum");
  SButZoom11 = SignalToolButton(bar, "SButZoom11", QStringLiteral("1:1"),
                                "BF_fit the zoom factor to display all data");
  OOButAutoScale =
      SignalToolButton(bar, "OOButAutoScale", QStringLiteral("BF_Auto Scale"), "", true);
  OOButAutoScale->setChecked(true);
  auto *help = SignalToolButton(bar, "SButHelp", QStringLiteral("?"), "BF_Help");
  for (QToolButton *b : {SButDelAllPivots, SButZoom11, OOButAutoScale}) h->addWidget(b);
  h->addStretch();
  h->addWidget(help);
  h->addWidget(NewMDIToggle(this));
  connect(help, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("baseline_correction")); });
  // These lambdas read RCSpect when clicked, not when connected, which is why the command bar can
  // be built before the charts.
  connect(SButZoomWind, &QToolButton::clicked, this,
          [this] { RCSpect->SetMouseAction(maZoomWindPos); });
  connect(SButPan, &QToolButton::clicked, this, [this] { RCSpect->SetMouseAction(maPan); });
  connect(SButMoveCrossh, &QToolButton::clicked, this,
          [this] { RCSpect->SetMouseAction(maDragCrossH); });
  // The pivot tools switch off the chart's own mouse action; SpectMouseMove and SpectMouseDown do
  // the work instead, by looking at which button is checked.
  for (QToolButton *b : {SButMovePivots, SButInsertPivot, SButDelPivot})
    connect(b, &QToolButton::clicked, this, [this] { RCSpect->SetMouseAction(maNone); });
  connect(SButDelAllPivots, &QToolButton::clicked, this, [this] { SButDelAllPivotsClick(); });
  connect(SButZoom11, &QToolButton::clicked, this, [this] { SButZoom11Click(); });
  // Switching the option on fits the view at once; switching it off leaves the view as it is. The
  // signal comes from a user's click only, so setChecked() elsewhere doesn't rescale.
  connect(OOButAutoScale, &QToolButton::clicked, this, [this](bool on) {
    if (on) SButZoom11Click();
  });
  return bar;
}

void TFrmBLManual::BuildCharts() {
  RCSpect = new TDEridi(this);
  RCSpect->setObjectName(QStringLiteral("RCSpect"));
  RCCorr = new TDEridi(this);
  RCCorr->setObjectName(QStringLiteral("RCCorr"));
  RCSpect->setMinimumHeight(220);
  RCCorr->setMinimumHeight(120);
  for (TDEridi *c : {RCSpect, RCCorr}) {
    InstallChartPopup(c, false);
    auto *zoom = new QAction(SignalTr(QStringLiteral("BF_Zoom 1:1")), c);
    zoom->setObjectName(QStringLiteral("PopMenZoom111"));
    connect(zoom, &QAction::triggered, c, [c] { c->AutoRange(0, 3); });
    // value(0) gives null for a menu without entries, and insertAction then appends the entry
    // instead of putting it first.
    if (auto *menu = c->findChild<QMenu *>(QStringLiteral("PopMenRC")))
      menu->insertAction(menu->actions().value(0), zoom);
  }
  // Crosshair 1 is the reading cursor, whose position RangeMarkers and SpectCrossHairMove display.
  // Crosshairs 3 and 4 are the two ends of the application range, and the stripe fills the space
  // between them.
  SetVerticalCrossHair(*RCSpect, 1, clRed, psSolid, 1);
  SetVerticalCrossHair(*RCSpect, 3, clSignalGrey, psDashDotDot, 1);
  SetVerticalCrossHair(*RCSpect, 4, clSignalGrey, psDashDotDot, 1);
  SetBackgroundStripe(*RCSpect, bamVStripe, clMoneyGreen, 1, 1);
  RCSpect->SetMouseAction(maDragCrossH);
  RCSpect->OnCrossHairMove = [this](QObject *, int which) { SpectCrossHairMove(which); };
  RCSpect->OnMouseMoveInChart = [this](QObject *, bool, Qt::KeyboardModifiers, double x, double y) {
    SpectMouseMove(x, y);
  };
  RCSpect->OnMouseDown = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    if (b == Qt::LeftButton) SpectMouseDown();
  };
  // The lower chart follows the horizontal range of the upper one but keeps its own vertical
  // range, as corrected values can lie at a quite different level. Zooming or panning by hand
  // turns auto scale off, or the next ShowBaseline would undo the chosen view.
  RCSpect->OnZoomPan = [this](QObject *) {
    RCCorr->SetRange(1, RCSpect->Scale1X()->RangeLow(), RCCorr->Scale1Y()->RangeLow(),
                     RCSpect->Scale1X()->RangeHigh(), RCCorr->Scale1Y()->RangeHigh());
    if (SButZoomWind->isChecked() || SButPan->isChecked()) OOButAutoScale->setChecked(false);
  };
  RCCorr->SetMouseAction(maNone);
}

void TFrmBLManual::ConnectInputs() {
  // clicked is used rather than toggled because the handlers call setChecked() themselves; clicked
  // isn't emitted for that, so they don't re-enter.
  for (int i = 0; i < 4; ++i)
    connect(RBMode[i], &QRadioButton::clicked, this, [this, i] { RGModeClick(i); });
  for (int i = 0; i < 2; ++i)
    connect(RBBLCMode[i], &QRadioButton::clicked, this, [this, i] { RGBLCModeClick(i); });
  // FFilling is set while code writes into the inputs. Without the test, each such write could
  // start another computation from half-updated settings.
  for (TNumIO2 *n : {NIOPolyOrder, NIOIter, NIOAvgNb, NIOStiffness, NIOAsymmetry, NIOSmoothness})
    n->OnChange = [this](QObject *) {
      if (!FFilling) ShowBaseline();
    };
  connect(CBoxNegPeaks, &QCheckBox::clicked, this, [this] { ShowBaseline(); });
  // A first point beyond the last one drags the last along: with a range of 10 to 30, entering 50
  // calls SetRange(50, 50).
  NIOFirst->OnChange = [this](QObject *) {
    if (!FFilling)
      SetRange(NIOFirst->IntegerValue(), std::max(NIOFirst->IntegerValue(), Settings.Last));
  };
  // The mirror case: with a range of 20 to 60, entering 10 as the last point calls SetRange(10,
  // 10).
  NIOLast->OnChange = [this](QObject *) {
    if (!FFilling)
      SetRange(std::min(Settings.First, NIOLast->IntegerValue()), NIOLast->IntegerValue());
  };
  connect(SButSelectFirst, &QToolButton::clicked, this, [this] { SelectRangeEnd(true); });
  connect(SButSelectLast, &QToolButton::clicked, this, [this] { SelectRangeEnd(false); });
  connect(SBSwitchDown, &QToolButton::clicked, this, [this] { SwitchSpectrum(-1); });
  connect(SBSwitchUp, &QToolButton::clicked, this, [this] { SwitchSpectrum(1); });
  connect(SBEyeDrop, &QToolButton::clicked, this, [this] { SelectSpectrum(); });
  connect(SButApply, &QToolButton::clicked, this, [this] { SButApplyClick(); });
  // Only raises the flag. SButApplyClick lowers it before each run, so an earlier press doesn't
  // carry over.
  connect(SButAbort, &QToolButton::clicked, this, [] { AbortCalculation = true; });
}

// The set-up runs on the first show only, so hiding and showing the window again keeps the user's
// settings. The orientation comes first because it sets range and pivots, which RGModeClick and
// its redraw then use; the view is fitted last.
void TFrmBLManual::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (FShown) return;
  FShown = true;
  RGBLCModeClick(0);
  RGModeClick(bcEilers);
  SButZoom11Click();
}

// While SButApplyClick is at work it still uses this window's widgets and settings, so the close
// is refused with a message until UnderProgress is cleared.
void TFrmBLManual::closeEvent(QCloseEvent *event) {
  if (UnderProgress) {
    event->ignore();
    MsgDialog(SignalTr(QStringLiteral("MSG_CANNOTCLOSE_UNDERPROGRESS")), mtInformation, {mbOK}, 0);
    return;
  }
  QWidget::closeEvent(event);
}

// Copies the controls into Settings just before they are used. First, Last and Pivots are left out
// on purpose of this copy: SetRange and the pivot tools write them directly.
void TFrmBLManual::ReadInputs() {
  for (int i = 0; i < 4; ++i)
    if (RBMode[i]->isChecked()) Settings.CorrType = TBLCorrType(i);
  Settings.Mode = RBBLCMode[1]->isChecked() ? 1 : 0;
  Settings.PolyOrder = NIOPolyOrder->IntegerValue();
  Settings.NIter = NIOIter->IntegerValue();
  Settings.NbHood = NIOAvgNb->IntegerValue();
  Settings.Stiffness = NIOStiffness->Value();
  Settings.Asymmetry = NIOAsymmetry->Value();
  Settings.Smoothing = NIOSmoothness->IntegerValue();
  Settings.NegPeaks = CBoxNegPeaks->isChecked();
}

// Draws the pivots and lists them in the table. Sorting comes first because position k ties
// together the pivot, its height, its chart tag and its table row.
void TFrmBLManual::ShowPivots(const TDoubleArray &Spectrum) {
  std::sort(Settings.Pivots.begin(), Settings.Pivots.end());
  const TDoubleArray heights = PivotHeights(Spectrum, Settings.Pivots, Settings.NbHood);
  const int n = int(Settings.Pivots.size());
  // The table keeps one row even when there are no pivots.
  NTPivots->SetNrOfRows(std::max(n, 1));
  RCSpect->SetDataColor(clRed);
  for (int k = 1; k <= n; ++k) {
    RCSpect->SetDataTag(k);
    RCSpect->MarkAt(double(Settings.Pivots[k - 1]), heights[k - 1], 8);
    NTPivots->SetRowName(k, QStringLiteral("# %1").arg(k));
    NTPivots->SetElem(1, k, Settings.Pivots[k - 1]);
  }
  // Back to tag 0, so that what is drawn next doesn't carry the last pivot's number.
  RCSpect->SetDataTag(0);
  NLabPivots->SetValue(n);
}

// The central redraw: it reads the inputs, recomputes the baseline of spectrum Varix and fills
// both charts. Handlers that change a setting, the range, the pivots or the spectrum end up here,
// so they needn't draw anything themselves.
void TFrmBLManual::ShowBaseline() {
  ReadInputs();
  const TDataTable &data = Data();
  // Also covers an empty table: the count is then 0, so even Varix 1 is out of range and the
  // charts stay as they were.
  if (Varix < 1 || Varix > DataVectorCount(Settings.Mode, data)) return;
  const TDoubleArray x = ReadSpectrum(data, Settings.Mode, Varix);
  // Painting is held back until the chart is complete, so clearing and redrawing doesn't flicker.
  // Each way out below this line has to release it again.
  RCSpect->SetSuppressPaint(true);
  RCSpect->ClearGraf();
  RCSpect->SetCaption(Translated(
      Settings.Mode == 0 ? QStringLiteral("Data of Column") : QStringLiteral("Data of Row"),
      {QString::number(Varix)}));
  RCSpect->SetDataColor(clNavy);
  DrawValues(*RCSpect, 1, x);
  // Only the shown spectrum is tested for empty cells. If it is refused, its data are still drawn,
  // but pivots, baseline and corrected signal are left out.
  const bool refused =
      FRefusal.Take(EmptyCellRefusal(data, FirstEmptyOfSpectra(data, {Varix}, Settings)), Varix);
  const bool pivots = Settings.CorrType == bcPolynomial || Settings.CorrType == bcPenSpline;
  if (pivots && !refused) ShowPivots(x);
  LastResult = SpectrumBaseLine(x, Settings, EstBL);
  // First and Last count from 1 and are both included: 3 to 7 copies from begin + 2 up to, but not
  // including, begin + 7, which is five values.
  TDoubleArray stretch(EstBL.begin() + Settings.First - 1, EstBL.begin() + Settings.Last);
  if (!refused) {
    RCSpect->SetDataColor(clRed);
    DrawValues(*RCSpect, Settings.First, stretch);
  }
  // A refused spectrum is still shown, at its own scale, not at the one of the spectrum before.
  if (OOButAutoScale->isChecked()) RCSpect->AutoRange(0, 3);
  RCSpect->ShowGraf();
  if (refused) {
    RCCorr->ClearGraf();
    return RCSpect->SetSuppressPaint(false);
  }
  RCSpect->SetSuppressPaint(false);
  RCCorr->SetSuppressPaint(true);
  RCCorr->ClearGraf();
  RCCorr->SetCaption(SignalTr(QStringLiteral("Corrected Signal")));
  // Reuses the buffer for data minus baseline. With First = 3, i = 3 fills stretch[0] from x[2]
  // and EstBL[2].
  for (int i = Settings.First; i <= Settings.Last; ++i)
    stretch[i - Settings.First] = x[i - 1] - EstBL[i - 1];
  RCCorr->SetDataColor(clNavy);
  DrawValues(*RCCorr, Settings.First, stretch);
  RCCorr->AutoRange(0, 3);
  RCCorr->ShowGraf();
  RCCorr->SetSuppressPaint(false);
}

// Shows or enables just the inputs the chosen method uses: pivot tools for polynomial and spline,
// iterations for the other two, the order for polynomial and Lieber, and smoothness, asymmetry and
// negative peaks for Eilers.
void TFrmBLManual::RGModeClick(int Item) {
  const bool poly = Item == bcPolynomial, spline = Item == bcPenSpline;
  const bool pivots = poly || spline, eilers = Item == bcEilers;
  // Needed when showEvent calls this directly, because ReadInputs takes the method from the
  // checked button and not from Item.
  RBMode[Item]->setChecked(true);
  NIOPolyOrder->setEnabled(poly || Item == bcLieber);
  NIOIter->setVisible(!pivots);
  // Lowers a larger count left from another method, such as 20, to 8. FFilling holds back the
  // redraw, since ShowBaseline follows at the end anyway.
  if (eilers && NIOIter->IntegerValue() > 8) {
    FFilling = true;
    NIOIter->SetValue(8);
    FFilling = false;
  }
  NIOStiffness->setEnabled(spline);
  for (QWidget *w : std::initializer_list<QWidget *>{NTPivots, LblPivots, NLabPivots})
    w->setVisible(pivots);
  for (QWidget *w : std::initializer_list<QWidget *>{NIOAvgNb, SButMovePivots, SButInsertPivot,
                                                     SButDelPivot, SButDelAllPivots})
    w->setEnabled(pivots);
  // Deleting stays possible only while at least three pivots would remain afterwards.
  SButDelPivot->setEnabled(pivots && Settings.Pivots.size() > 3);
  for (QWidget *w : std::initializer_list<QWidget *>{NIOSmoothness, NIOAsymmetry, CBoxNegPeaks})
    w->setVisible(eilers);
  // Leaves a pivot tool that may just have been disabled and would otherwise remain the active
  // one.
  EnterMoveCrosshairs();
  ShowBaseline();
}

void TFrmBLManual::EnterMoveCrosshairs() {
  SButMoveCrossh->setChecked(true);
  RCSpect->SetMouseAction(maDragCrossH);
}

// Switches between columns and rows as spectra. Both the number of points and the number of
// spectra change with it, so the input limits, Varix and the range are all set anew.
void TFrmBLManual::RGBLCModeClick(int Item) {
  const TDataTable &data = Data();
  RBBLCMode[Item]->setChecked(true);
  Settings.Mode = Item;
  // At least 1, so an empty table still gives the valid limits 1 to 1.
  const int length = std::max(DataVectorLength(Item, data), 1);
  LblFirst->setText(
      SignalTr(Item == 0 ? QStringLiteral("First Row") : QStringLiteral("First Col.")));
  LblLast->setText(SignalTr(Item == 0 ? QStringLiteral("Last Row") : QStringLiteral("Last Col.")));
  // New limits can alter the value in an input. The guard keeps that from calling SetRange with a
  // mixture of old and new ends.
  FFilling = true;
  for (TNumIO2 *n : {NIOFirst, NIOLast}) {
    n->SetRangeLow(1);
    n->SetRangeHigh(length);
  }
  FFilling = false;
  // Keeps the spectrum number if it still exists: going from 9 columns to 4 rows turns Varix 9
  // into 4, while 2 stays 2.
  Varix = std::min(Varix, std::max(DataVectorCount(Item, data), 1));
  SetRange(1, length);
}

// The one place where the range is changed, whether by input, crosshair, dialog or orientation. It
// keeps 1 <= First <= Last <= length, then brings inputs, pivots, markers and charts into line.
void TFrmBLManual::SetRange(int First, int Last) {
  const int length = std::max(DataVectorLength(Settings.Mode, Data()), 1);
  First = std::clamp(First, 1, length);
  // First is clamped before it serves as the lower bound, because std::clamp requires bounds in
  // order. With length 100, a call with 120 and 40 gives 100 and 100.
  Last = std::clamp(Last, First, length);
  Settings.First = First;
  Settings.Last = Last;
  FFilling = true;
  NIOFirst->SetValue(First);
  NIOLast->SetValue(Last);
  FFilling = false;
  // Pivots are spread afresh over the new range, so any change of range discards pivots placed by
  // hand.
  Settings.Pivots = SpreadPivots(First, Last);
  RangeMarkers();
  ShowBaseline();
}

void TFrmBLManual::RangeMarkers() {
  RCSpect->SetCrossHairPosX(3, Settings.First);
  RCSpect->SetCrossHairPosX(4, Settings.Last);
  SetBackgroundStripe(*RCSpect, bamVStripe, clMoneyGreen, Settings.First, Settings.Last);
  RCSpect->Scale1Y()->SetCaption(FormatFloatSig(RCSpect->CrossHairPosX(1), 4));
}

// Dragging a range marker changes the range; moving the reading cursor only updates the displayed
// position.
void TFrmBLManual::SpectCrossHairMove(int Which) {
  if (Which == 3 || Which == 4) {
    const int length = std::max(DataVectorLength(Settings.Mode, Data()), 1);
    const int a = std::clamp(RoundEven(RCSpect->CrossHairPosX(3)), 1, length);
    const int b = std::clamp(RoundEven(RCSpect->CrossHairPosX(4)), 1, length);
    // The markers may be dragged past each other: positions 80 and 20 become the range 20 to 80.
    // SetRange then puts both markers back on whole points.
    SetRange(std::min(a, b), std::max(a, b));
  }
  RCSpect->Scale1Y()->SetCaption(FormatFloatSig(RCSpect->CrossHairPosX(1), 4));
}

void TFrmBLManual::SpectMouseMove(double x, double y) {
  // Stored on every move, before any test, because the mouse-down handler has no chart coordinates
  // of its own and uses these.
  LastMousePosX = x;
  LastMousePosY = y;
  if (!(QApplication::mouseButtons() & Qt::LeftButton) || !SButMovePivots->isChecked()) return;
  const int k = MovePivot(Settings.Pivots, x, Settings.First, Settings.Last);
  // A negative index means no pivot was moved, so there is nothing to redraw.
  if (k < 0) return;
  ShowBaseline();
  // The moved pivot's row, selected and scrolled into view (data column 1 is grid column 2).
  const int row = k + 1;
  NTPivots->SetSelection({2, row, 2, row});
  // Scrolls only if the row lies outside the four rows starting at the top one. With top row 1,
  // row 6 is beyond 4, so the top becomes 3 and rows 3 to 6 are in view.
  if (row < NTPivots->TopRow())
    NTPivots->SetTopRow(row);
  else if (row > NTPivots->TopRow() + 3)
    NTPivots->SetTopRow(std::max(1, row - 3));
}

// Deletes or inserts a pivot at the last recorded mouse position, depending on the checked tool.
// With any other tool a click does nothing here.
void TFrmBLManual::SpectMouseDown() {
  if (SButDelPivot->isChecked()) {
    if (!DeletePivot(Settings.Pivots, LastMousePosX)) return;
    ShowBaseline();
    // After the step from four pivots to three, the tool is left first and then disabled, so that
    // no further click can delete one.
    if (Settings.Pivots.size() <= 3) {
      EnterMoveCrosshairs();
      SButDelPivot->setEnabled(false);
    }
  } else if (SButInsertPivot->isChecked()) {
    // The range limits are passed along with the position. An insertion can lift the count above
    // three, so the delete tool is then re-enabled.
    InsertPivot(Settings.Pivots, LastMousePosX, Settings.First, Settings.Last);
    ShowBaseline();
    SButDelPivot->setEnabled(Settings.Pivots.size() > 3);
  }
}

// Continues with the move tool, as the remaining pivots usually need placing. setChecked() emits
// no clicked signal, so the chart's mouse action has to be set here by hand.
void TFrmBLManual::SButDelAllPivotsClick() {
  ReducePivots(Settings.Pivots);
  ShowBaseline();
  SButMovePivots->setChecked(true);
  SButDelPivot->setEnabled(false);
  RCSpect->SetMouseAction(maNone);
}

// Only the sign of Delta counts. At the first or last spectrum the number stays put and the same
// spectrum is drawn again.
void TFrmBLManual::SwitchSpectrum(int Delta) {
  const int count = DataVectorCount(Settings.Mode, Data());
  if (Delta < 0 && Varix >= 2) --Varix;
  if (Delta > 0 && Varix < count) ++Varix;
  ShowBaseline();
}

// The upper chart is fitted first because its new horizontal limits are then copied to the lower
// one, which is scaled by itself only vertically.
void TFrmBLManual::SButZoom11Click() {
  RCSpect->AutoRange(0, 3);
  RCCorr->AutoRangeYOnly(0, 3);
  RCCorr->SetRange(1, RCSpect->Scale1X()->RangeLow(), RCCorr->Scale1Y()->RangeLow(),
                   RCSpect->Scale1X()->RangeHigh(), RCCorr->Scale1Y()->RangeHigh());
}

// The ends of a range are points within a spectrum: rows when spectra are columns, columns when
// they are rows. Cancelling or choosing nothing leaves the range unchanged.
void TFrmBLManual::SelectRangeEnd(bool First) {
  const int current = First ? Settings.First : Settings.Last;
  int chosen = 0;
  if (Settings.Mode == 0) {
    TFrmSelObj *dialog = FrmSelObj();
    dialog->InitSelObj(
        &Data(), false,
        Translated(First ? QStringLiteral("Select first row") : QStringLiteral("Select last row")));
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->PrepareSelectObjs(current);
    if (dialog->exec() != QDialog::Accepted || dialog->SelRowCount() < 1) return;
    chosen = dialog->GetSelRow(1);
  } else {
    TFrmSelVar *dialog = FrmSelVar();
    dialog->InitSelVar(&Data(), false,
                       Translated(First ? QStringLiteral("Select first column")
                                        : QStringLiteral("Select last column")));
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->PrepareSelectVars(current);
    if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
    chosen = dialog->GetSelCol(1);
  }
  // As with the number inputs, an end chosen beyond the other one pulls that one along, so the two
  // never cross.
  if (First)
    SetRange(chosen, std::max(chosen, Settings.Last));
  else
    SetRange(std::min(Settings.First, chosen), chosen);
}

// Picks the spectrum itself, so the dialogs are the other way round from SelectRangeEnd: columns
// in mode 0, rows in mode 1.
void TFrmBLManual::SelectSpectrum() {
  int chosen = 0;
  if (Settings.Mode == 0) {
    TFrmSelVar *dialog = FrmSelVar();
    dialog->InitSelVar(&Data(), false, Translated(QStringLiteral("Select first column")));
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->PrepareSelectVars(Varix);
    if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
    chosen = dialog->GetSelCol(1);
  } else {
    TFrmSelObj *dialog = FrmSelObj();
    dialog->InitSelObj(&Data(), false, Translated(QStringLiteral("Select first row")));
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dialog->PrepareSelectObjs(Varix);
    if (dialog->exec() != QDialog::Accepted || dialog->SelRowCount() < 1) return;
    chosen = dialog->GetSelRow(1);
  }
  Varix = chosen;
  ShowBaseline();
}

TBLWriteMode TFrmBLManual::WriteMode() const {
  return RBWrite[0]->isChecked()   ? blwOverwrite
         : RBWrite[1]->isChecked() ? blwAppend
                                   : blwClipboard;
}

void TFrmBLManual::SetWriteMode(TBLWriteMode Mode) {
  RBWrite[Mode]->setChecked(true);
}

// Appends the chosen columns or rows to Spectra. False means the dialog was cancelled or nothing
// was chosen, and SButApplyClick then changes no data.
bool TFrmBLManual::AskSpectra(std::vector<int> &Spectra) {
  if (Settings.Mode == 0) {
    SetMainStatus(1, SignalTr(QStringLiteral("MSG_select_source_col")));
    TFrmSelVar *dialog = FrmSelVar();
    dialog->InitSelVar(&Data(), true, Translated(QStringLiteral("MSG_apply_selsrc")));
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    if (dialog->exec() != QDialog::Accepted) return false;
    for (int i = 1; i <= dialog->SelColCount(); ++i) Spectra.push_back(dialog->GetSelCol(i));
  } else {
    SetMainStatus(1, SignalTr(QStringLiteral("MSG_select_src_row")));
    TFrmSelObj *dialog = FrmSelObj();
    dialog->InitSelObj(&Data(), true, Translated(QStringLiteral("MSG_apply_selsrc")));
    dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    if (dialog->exec() != QDialog::Accepted) return false;
    for (int i = 1; i <= dialog->SelRowCount(); ++i) Spectra.push_back(dialog->GetSelRow(i));
  }
  return !Spectra.empty();
}

// Takes the list by value because AskSpectra may fill it. An empty list asks the user; a filled
// one skips that dialog. The branches don't return early but fall through to the end, where status
// line, buttons and UnderProgress are restored.
void TFrmBLManual::SButApplyClick(std::vector<int> Spectra) {
  ReadInputs();
  SButApply->hide();
  SButAbort->show();
  UnderProgress = true;
  if (Settings.CorrType == bcEilers && Settings.NIter > 7)
    MsgDialog(SignalTr(QStringLiteral("MSG_NITER_TOOLARGE")), mtWarning, {mbOK}, 0);
  // Cleared before the run, so a press of Abort during an earlier one has no effect on this one.
  AbortCalculation = false;
  const auto status = [] {
    SetMainStatus(1, SignalTr(QStringLiteral("correcting the baseline...")));
    SetMainStatus(0, QStringLiteral("0.0 % done"));
  };
  status();
  bool ran = false;
  TNTabEd *slot = nullptr;
  // At least six points are required: a range of 1 to 5 gives 4 and is refused, 1 to 6 gives 5 and
  // goes on.
  if (Settings.Last - Settings.First <= 4) {
    // The conditions are evaluated from left to right and stop at the first failure: which
    // spectra, no empty cells in them, then the target slot. The slot dialog comes last, so no
    // clipboard slot is taken for a run that can't start. slot stays null in the other write
    // modes.
    MsgDialog(SignalTr(QStringLiteral("MSG_CANNOT_CORRECT_GRP")), mtError, {mbOK}, 0);
  } else if ((!Spectra.empty() || AskSpectra(Spectra)) &&
             !RefuseEmptyCells(Data(), FirstEmptyOfSpectra(Data(), Spectra, Settings)) &&
             (WriteMode() != blwClipboard ||
              (slot = AskClipboardSlot(
                   QStringLiteral("Baseline Correction - ") +
                   (Settings.Mode == 0 ? QStringLiteral("Columns") : QStringLiteral("Rows")))))) {
    // Shown a second time because AskSpectra has replaced the status text with its own prompt.
    status();
    const int n = int(Spectra.size());
    if (slot) {
      // The slot's grid isn't painted while its table is being prepared and filled; it is released
      // and made visible after the run.
      slot->SetSuppressPaint(true);
      PrepareBaseLineSlot(*slot->Data, Data(), Settings.Mode, n);
    }
    {
      // The inner block ends the busy state before the slot is shown and the closing message
      // appears.
      TSignalBusy busy(n + 1);
      ApplyBaseLineCorrection(Data(), Spectra, Settings, WriteMode(), slot ? slot->Data : nullptr,
                              [&](int Done, int Total) {
                                // Counts one step more than there are spectra: with Total = 4,
                                // Done = 1 gives 2 * 100 / 5 = 40.0 %.
                                const double percent = (Done + 1) * 100.0 / (Total + 1);
                                SetMainStatus(0, FormatFloatWDSigned(percent, 0, 1).trimmed() +
                                                     QStringLiteral(" % done"));
                                return busy.Report(Done + 1);
                              });
    }
    if (slot) {
      slot->SetSuppressPaint(false);
      slot->setVisible(true);
    }
    ran = true;
  }
  if (ran) MsgDialog(SignalTr(QStringLiteral("MSG_BLCORR_DONE")), mtInformation, {mbOK}, 0);
  SetMainStatus(0, QString());
  SetMainStatus(1, QString());
  // Tells the other windows that values may have changed. It is sent after a refused or cancelled
  // run too.
  BroadcastToForms(this, bcValues, 0);
  UnderProgress = false;
  SButApply->show();
  SButAbort->hide();
  // The source data may have been overwritten, so the shown spectrum and its baseline are computed
  // again.
  ShowBaseline();
}

// NewData 1 closes the window and skips the redraw. Otherwise only a change of values matters, and
// it recomputes the baseline from the current table.
void TFrmBLManual::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1) return CloseFramedWindow(this);
  if (ChangeBits & bcValues) ShowBaseline();
}
