// The 3D surface plot window: controls, the gridding run and the drawing of its result.
#include "exploration/frmsurf3d.h"

#include "charts/colorscalecontrol.h"
#include "charts/plot3dcontrol.h"
#include "controls/colsel.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "exploration/frmstatwindow.h"
#include "exploration/frmxyzcontrols.h"
#include "shell/currentdataset.h"
#include "shell/frmsaveimg.h"
#include "shell/frmselbase.h"
#include "shell/frmsharedservices.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/imageexport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Turns three columns of the current data set into a gridded surface and shows it with a mesh and
// a colour scale. Changed gridding inputs, axis choices and broadcasts of changed values lead to
// CalcSurface, which hands SurfacePass to FRuns; the pass gathers the sample, runs the gridding
// with the controls' options, and ShowResult moves the outcome into plot, scale and limit fields.
// FUpdatingInputs is raised while code writes into number fields, so that their handlers do
// nothing. Far cells are judged by RenderCell during drawing, so their settings need a repaint but
// no new gridding.
constexpr TColor kYellow = 0x00FFFF, kWhite = 0xFFFFFF, kMaroon = 0x000080;
// TColor keeps red in the lowest byte: maroon 0x000080 is red alone, and yellow 0x00FFFF is red
// plus green.
constexpr TColor kAnthracite = 0x404040;

QLabel *Caption(QWidget *Parent, const QString &Text) {
  auto *l = new QLabel(Text, Parent);
  l->setStyleSheet(QStringLiteral("font-weight: bold"));
  return l;
}

}  // namespace

TFrmSurf3D::TFrmSurf3D(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(Surf3DWindowClass));
  setWindowTitle(QStringLiteral("BF_3D Surface Plot"));
  resize(960, 640);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto *head = new QHBoxLayout;
  SButRotate = NewToolButton(this, "SButRotate", QStringLiteral("\u21BB"),
                             QStringLiteral("BF_rotate the data"));
  SButZoom =
      NewToolButton(this, "SButZoom", QStringLiteral("\u2295"), QStringLiteral("BF_zoom the data"));
  SButPan =
      NewToolButton(this, "SButPan", QStringLiteral("\u2725"), QStringLiteral("BF_pan the data"));
  auto *mouseGroup = new QButtonGroup(this);
  const std::pair<QToolButton *, TMouseActMode> actions[] = {
      {SButRotate, maRotate}, {SButZoom, maZoom}, {SButPan, maPan}};
  for (const auto &[button, action] : actions) {
    button->setCheckable(true);
    mouseGroup->addButton(button);
    head->addWidget(button);
    // The copy under a new name is needed because C++17 does not let a lambda capture a structured
    // binding directly. The plot is looked up at the click, as Plt3D does not exist yet here.
    connect(button, &QToolButton::clicked, this, [this, a = action] { Plot().SetMouseAction(a); });
  }
  // setChecked does not emit clicked, so the handler above does not reach for the plot before it
  // is created.
  SButRotate->setChecked(true);
  NIOMagnification = NewXyzInput(this, "NIOMagnification", QStringLiteral("BF_Magnification"),
                                 itFixPoint, 0, 3, 0.1, 1, [this] {
                                   if (!FUpdatingInputs)
                                     Plot().SetMagnification(NIOMagnification->Value());
                                 });
  NIOMagnification->setFixedWidth(260);
  head->addWidget(NIOMagnification);
  head->addStretch(1);
  SButHelp = NewToolButton(this, "SButHelp", QStringLiteral("BF_Help"), {});
  connect(SButHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("surface_plot")); });
  head->addWidget(SButHelp);
  OOButMDI = NewMDIToggle(this);
  head->addWidget(OOButMDI);
  layout->addLayout(head);

  auto *body = new QHBoxLayout;
  Plt3D = new TPlot3DControl(this);
  Plt3D->setObjectName(QStringLiteral("Plt3D"));
  Plt3D->setContextMenuPolicy(Qt::CustomContextMenu);
  body->addWidget(Plt3D, 1);
  ColScale = new TColorScaleControl(this);
  ColScale->setObjectName(QStringLiteral("ColScale"));
  ColScale->setFixedWidth(110);
  ColScale->Model().SetOrientation(csoVertical);
  // Room for the tick labels right of the bar.
  ColScale->Model().SetMarginLeft(10);
  ColScale->Model().SetMarginRight(60);
  body->addWidget(ColScale);
  auto *scroll = new QScrollArea(this);
  // Built after Plt3D and ColScale, because the handlers of the panel's controls work on both.
  scroll->setWidget(BuildControlPanel());
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(260);
  scroll->setFrameShape(QFrame::NoFrame);
  body->addWidget(scroll);
  layout->addLayout(body, 1);
  SetupPlot();
  // Runs once the controls are built, so that their BF_ texts are there to be translated.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QLatin1String(Surf3DWindowClass), QStringLiteral("3D Surface Plot"),
                     fcFree);
}

TFrmSurf3D::~TFrmSurf3D() = default;

// Usable only after the constructor has created Plt3D. Although const, it gives out a changeable
// model, which the handlers rely on.
TPlot3D &TFrmSurf3D::Plot() const {
  return Plt3D->Model();
}

QWidget *TFrmSurf3D::BuildControlPanel() {
  auto *panel = new QWidget(this);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(2, 0, 2, 0);
  v->addWidget(Caption(panel, QStringLiteral("BF_Variable Selection")));
  LBAxes = new QListWidget(panel);
  LBAxes->setObjectName(QStringLiteral("LBAxes"));
  LBAxes->setFixedHeight(62);
  connect(LBAxes, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *item) { ChooseAxis(LBAxes->row(item)); });
  v->addWidget(LBAxes);
  // Shared by the numeric gridding inputs. The flag check keeps values written by code from
  // starting a run.
  const auto recalc = [this] {
    if (!FUpdatingInputs) CalcSurface();
  };
  // The work grows with the square of the resolution: 50 means 2500 grid points, 100 means 10000.
  NIOXRes = NewXyzInput(panel, "NIOXRes", QStringLiteral("BF_Grid Resolution"), itInt, 10, 100, 1,
                        50, recalc);
  v->addWidget(NIOXRes);
  std::vector<QRadioButton *> buttons;
  v->addWidget(NewXyzRadioGroup(
      panel, "RGInterpol", QStringLiteral("BF_Interpolation Type"),
      {{"RBBiquadratic", "BF_Biquadratic"}, {"RBWeighted", "BF_Weighted Average"}}, buttons));
  RBBiquadratic = buttons[0];
  RBWeighted = buttons[1];
  // The handlers use NIOSmooth, which is created further down, so these buttons must not be
  // toggled before the panel is complete.
  for (QRadioButton *b : buttons) {
    connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
      // A change of choice emits toggled twice, for the button going off and the one going on;
      // reacting to the second kind alone gives one run per change.
      if (!on) return;
      NIOSmooth->setEnabled(b == RBWeighted);
      CalcSurface();
    });
  }
  NIONumNb =
      NewXyzInput(panel, "NIONumNb", QStringLiteral("BF_No. of Nbs."), itInt, 1, 25, 1, 7, recalc);
  v->addWidget(NIONumNb);
  NIOSmooth = NewXyzInput(panel, "NIOSmooth", QStringLiteral("BF_Smoothing"), itFixPoint, 0, 10,
                          0.1, 1, recalc);
  NIOSmooth->setEnabled(false);
  v->addWidget(NIOSmooth);
  QGroupBox *extra = NewXyzRadioGroup(
      panel, "RGExtrapol", QStringLiteral("BF_Extrapolated Area"),
      {{"RBIgnore", "BF_ignore it"}, {"RBGray", "BF_show in gray color"}, {"RBHide", "BF_hide it"}},
      buttons);
  // The cast relies on the group box having a vertical box layout; through it the limit field goes
  // inside the box, below the radio buttons.
  auto *ev = static_cast<QVBoxLayout *>(extra->layout());
  RBIgnore = buttons[0];
  RBGray = buttons[1];
  RBHide = buttons[2];
  for (QRadioButton *b : buttons) {
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) Plot().Paint();
    });
  }
  NIOExtrapol = NewXyzInput(extra, "NIOExtrapol", QStringLiteral("BF_Expol. Limit"), itFixPoint, 0,
                            3, 0.01, 1, [this] { Plot().Paint(); });
  ev->addWidget(NIOExtrapol);
  v->addWidget(extra);
  v->addWidget(BuildColorPanel());
  v->addStretch(1);
  return panel;
}

QWidget *TFrmSurf3D::BuildColorPanel() {
  auto *panel = new QWidget(this);
  auto *g = new QGridLayout(panel);
  g->setContentsMargins(0, 0, 0, 0);
  g->addWidget(Caption(panel, QStringLiteral("BF_Surface Colors")), 0, 0, 1, 2);
  // Passes on all three colours whichever selector changed. The plot has to get them first,
  // because FillColorScale reads the colours back from the plot.
  const auto colorChanged = [this] {
    Plot().SetColorHigh(CSelHigh->SelColor());
    Plot().SetColorMid(CSelMid->SelColor());
    Plot().SetColorLow(CSelLow->SelColor());
    FillColorScale();
  };
  CSelHigh = NewXyzColorSelector(panel, "CSelHigh", kYellow, colorChanged);
  CSelMid = NewXyzColorSelector(panel, "CSelMid", kWhite, colorChanged);
  CSelLow = NewXyzColorSelector(panel, "CSelLow", kMaroon, colorChanged);
  LblMid = new QLabel(QStringLiteral("BF_mid"), panel);
  g->addWidget(new QLabel(QStringLiteral("BF_high"), panel), 1, 0);
  g->addWidget(CSelHigh, 1, 1);
  g->addWidget(LblMid, 2, 0);
  g->addWidget(CSelMid, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("BF_low"), panel), 3, 0);
  g->addWidget(CSelLow, 3, 1);
  // The middle colour can be chosen only in the three colour model; the toggle handler below
  // switches selector and caption together.
  CSelMid->setEnabled(false);
  LblMid->setEnabled(false);
  CBox3colmod = NewXyzCheck(panel, "CBox3colmod", QStringLiteral("BF_3 Color Model"), false);
  connect(CBox3colmod, &QCheckBox::toggled, this, [this](bool on) {
    Plot().SetColorCodingMode(on ? ccmThreeColors : ccmTwoColors);
    CSelMid->setEnabled(on);
    LblMid->setEnabled(on);
    FillColorScale();
  });
  g->addWidget(CBox3colmod, 4, 0, 1, 2);
  // The range 0 to 1 of this field and the next is provisional; ShowResult replaces it with one
  // derived from the z values.
  NIOColSclHigh = NewXyzInput(panel, "NIOColSclHigh", QStringLiteral("BF_Scale Maximum"), itFloat,
                              0, 1, 0.1, 1, [this] { ColorScaleLimitChanged(true); });
  g->addWidget(NIOColSclHigh, 5, 0, 1, 2);
  NIOColSclLow = NewXyzInput(panel, "NIOColSclLow", QStringLiteral("BF_Scale Minimum"), itFloat,
                             0, 1, 0.1, 0, [this] { ColorScaleLimitChanged(false); });
  g->addWidget(NIOColSclLow, 6, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("BF_Mesh Color"), panel), 7, 0);
  CSelGrid = NewXyzColorSelector(panel, "CSelGrid", kAnthracite,
                                 [this] { Plot().SetColorMesh(CSelGrid->SelColor()); });
  g->addWidget(CSelGrid, 7, 1);
  CBoxMesh = NewXyzCheck(panel, "CBoxMesh", QStringLiteral("BF_Mesh Visible"), true);
  connect(CBoxMesh, &QCheckBox::toggled, this, [this](bool on) { Plot().SetMeshVisible(on); });
  g->addWidget(CBoxMesh, 8, 0, 1, 2);
  CBoxAxesVis = NewXyzCheck(panel, "CBoxAxesVis", QStringLiteral("BF_Axes Visible"), true);
  connect(CBoxAxesVis, &QCheckBox::toggled, this, [this](bool on) {
    for (TP3ScaleKind k : {p3skX, p3skY, p3skZ}) Plot().SetVisibleCoords(k, on);
  });
  g->addWidget(CBoxAxesVis, 9, 0, 1, 2);
  RBFaces = new QRadioButton(QStringLiteral("BF_Faces"), panel);
  RBFaces->setObjectName(QStringLiteral("RBFaces"));
  RBFrame = new QRadioButton(QStringLiteral("BF_Frame"), panel);
  RBFrame->setObjectName(QStringLiteral("RBFrame"));
  // Checked before the connection is made, so this does not call the plot; SetupPlot sets the
  // matching box style itself.
  RBFaces->setChecked(true);
  // One connection serves both buttons: radio buttons with the same parent exclude each other, so
  // choosing RBFrame toggles RBFaces off.
  connect(RBFaces, &QRadioButton::toggled, this,
          [this](bool on) { Plot().SetBoundBoxStyle(on ? bbFaces : bbFrame); });
  g->addWidget(RBFaces, 10, 0);
  g->addWidget(RBFrame, 10, 1);
  return panel;
}

// Gives the plot the same starting values as the controls, whose handlers have not run. Painting
// stays suppressed on return, until ShowResult releases it with the first result.
void TFrmSurf3D::SetupPlot() {
  TPlot3D &p = Plot();
  p.SetSuppressPaint(true);
  TPlot3D::TColors c = p.Colors();
  c.Mesh = kAnthracite;
  c.High = kYellow;
  c.Mid = kWhite;
  c.Low = kMaroon;
  p.SetColors(c);
  p.SetBoundBoxStyle(bbFaces);
  p.SetColorCodingMode(ccmTwoColors);
  p.SetMeshVisible(true);
  p.SetMeshKind(mkMesh);
  p.SetMagnification(1);
  p.SetMouseAction(maRotate);
  p.SetViewAngles(60, 15);
  for (TP3ScaleKind k : {p3skX, p3skY, p3skZ}) p.SetVisibleCoords(k, true);
  // Zooming in the plot updates the field; the flag stops the field's handler from sending the
  // value back into the plot that has just reported it.
  p.OnZoomPan = [this](QObject *) {
    FUpdatingInputs = true;
    NIOMagnification->SetValue(Plot().Magnification());
    FUpdatingInputs = false;
  };
  p.OnBeforeRenderPolygon = [this](QObject *, QPainter &, bool &Handled, int CellX, int CellY,
                                   TQuad &,
                                   TColor &Color) { RenderCell(Handled, CellX, CellY, Color); };
  p.OnDataRendered = [this](QObject *, QPainter &Canvas) { DrawPlotMsg(Canvas); };
  // The menu is made anew for each request, so its entries are translated here and not by the
  // constructor's TranslateComponent call. The position comes in widget coordinates and has to be
  // mapped to the screen.
  connect(Plt3D, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(this);
    menu.addAction(XyzTr(QStringLiteral("BF_Copy to Clipboard")), this,
                   [this] { Plot().CopyToClipboard(false); });
    menu.addAction(XyzTr(QStringLiteral("BF_Save as File")), this, [this] { SaveAsFile(); });
    menu.exec(Plt3D->mapToGlobal(at));
  });
}

void TFrmSurf3D::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Colour list, scale and first run belong to the first show; showing the window again keeps the
  // surface and the user's choices.
  if (FShown) return;
  FShown = true;
  // The list is enlarged first, so that slot 21 exists when colour and name go into it, and the
  // name is in place before the names are translated.
  CSelGrid->SetNumColors(21);
  CSelGrid->SetArrayColor(21, kAnthracite);
  CSelGrid->SetArrayColorName(21, QStringLiteral("clAnthracite"));
  CSelGrid->SetSelColor(kAnthracite);
  if (Translator) TranslateColorNames(*CSelGrid);
  FillColorScale();
  CalcSurface();
}

void TFrmSurf3D::closeEvent(QCloseEvent *event) {
  // A close that FRuns puts off is ignored here, because a running SurfacePass still uses the
  // controls and members of this window.
  if (FRuns.PutOffClose()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TFrmSurf3D::FillColorScale() {
  TColorArray &colors = ColScale->Model().ColorArray();
  colors.SetSize(256);
  std::vector<TColor> keys = {Plot().ColorLow(), Plot().ColorHigh()};
  // The keys run from low to high. With the starting colours they are maroon, yellow, and in the
  // three colour model maroon, white, yellow.
  if (CBox3colmod->isChecked()) keys.insert(keys.begin() + 1, Plot().ColorMid());
  colors.FillByInterpolation(0, keys);
  ColScale->Model().Paint();
  ColScale->update();
}

// The limit just edited wins and pulls the other along if they cross: with 2 to 5, a new maximum
// of 1 also sets the minimum to 1. The flag keeps that second change from calling back into this
// method.
void TFrmSurf3D::ColorScaleLimitChanged(bool High) {
  if (FUpdatingInputs) return;
  FUpdatingInputs = true;
  double lo = NIOColSclLow->Value(), hi = NIOColSclHigh->Value();
  if (High && hi < lo) {
    lo = hi;
    NIOColSclLow->SetValue(lo);
  } else if (!High && lo > hi) {
    hi = lo;
    NIOColSclHigh->SetValue(hi);
  }
  FUpdatingInputs = false;
  // Scale and plot get the same pair, so that a colour on the bar stands for the same z value on
  // the surface. The next ShowResult sets both back to the z range of the sample.
  ColScale->Model().SetScaleRange(lo, hi);
  ColScale->Model().SetColorLow(lo);
  ColScale->Model().SetColorHigh(hi);
  ColScale->update();
  Plot().SetColorScaleLow(lo);
  Plot().SetColorScaleHigh(hi);
  Plot().Paint();
}

TSurfaceOptions TFrmSurf3D::Options() const {
  TSurfaceOptions o;
  o.Resolution = int(NIOXRes->Value());
  o.Interpol = RBBiquadratic->isChecked() ? siBiquadratic : siWeightedAverage;
  o.NumNb = int(NIONumNb->Value());
  o.Smoothing = NIOSmooth->Value();
  return o;
}

TFarCells TFrmSurf3D::FarCells() const {
  return RBGray->isChecked() ? fcGray : RBHide->isChecked() ? fcHide : fcIgnore;
}

// May be called again while a pass is under way; the running pass asks FRuns.Superseded() whether
// its result is still wanted.
void TFrmSurf3D::CalcSurface() {
  FRuns.Run([this] { return SurfacePass(); });
}

bool TFrmSurf3D::SurfacePass() {
  if (FrmVarelo)
    FrmVarelo->StatusPanel(1)->setText(XyzTr(QStringLiteral("calculating the 3D surface")) +
                                       QStringLiteral("..."));
  TXYZSample sample;
  GatherXYZSample(CurrentDataTable(), Varix[0], Varix[1], Varix[2], sample);
  // Options are read once, before the gridding, so that later changes of the controls do not mix
  // into this pass.
  const TSurfaceOptions options = Options();
  // The number of grid points, for the percentage: at resolution 50 it is 2500, so 625 points done
  // report 25. The lower bound of 2 also rules out a division by zero.
  const int total = std::max(options.Resolution, 2) * std::max(options.Resolution, 2);
  TSurfaceResult result;
  const bool done = RunGridding(
      [&](const std::function<bool(int)> &Report) {
        return CalcSurfaceGrid(sample, options, result,
                               [&](int Done) { return Report(Done * 100 / total); });
      },
      [this] { return FRuns.Superseded(); });
  // A superseded pass is dropped, and one stopped early leaves the former surface standing, as
  // result is still local. An empty sample is let through even if the gridding did not finish, so
  // that the no-data message appears.
  if (!FRuns.Superseded() && (done || sample.Rows() == 0)) {
    FResult = std::move(result);
    ShowResult();
  }
  return true;
}

void TFrmSurf3D::ShowResult() {
  TPlot3D &p = Plot();
  const TXYZSample &s = FResult.Sample;
  // Holds back painting until grid, ranges, colours and captions all belong to the new result; the
  // single Paint near the end then draws them together.
  p.SetSuppressPaint(true);
  if (FResult.Valid) {
    p.GridMat.Mat = FResult.Grid.Estimates;
    // The matrix was assigned directly, past its own methods, so its extents have to be brought
    // into line by hand.
    p.GridMat.SetMatExtentsAfterExternalMatChange();
    FPlotMsg = FResult.Warning
                   ? XyzTr(QStringLiteral(
                         "WARNING: possibly invalid 3D estimation (see help for details)"))
                   : QString();
  } else {
    // Without a valid result the plot still gets a matrix, a flat one of 2 by 2 zeros, and the
    // message explains the empty picture.
    p.GridMat.Resize(2, 2);
    p.GridMat.Fill(0);
    FPlotMsg = XyzTr(QStringLiteral("MSG_XYZ_NODATA"));
  }
  p.GridChanged();
  p.SetRange(s.XMin, s.XMax, s.YMin, s.YMax, s.ZMin, s.ZMax);
  p.SetColorScaleLow(s.ZMin);
  p.SetColorScaleHigh(s.ZMax);
  TColorScale &scale = ColScale->Model();
  scale.SetColorLow(s.ZMin);
  scale.SetColorHigh(s.ZMax);
  scale.SetScaleRange(s.ZMin, s.ZMax);
  ColScale->update();
  double lo, hi;
  ColorInputRange(s.ZMin, s.ZMax, lo, hi);
  FUpdatingInputs = true;
  // Limits go in before the values: with the first range of 0 to 1 still set, a z maximum of 250
  // would lie outside it.
  for (TNumIO2 *n : {NIOColSclLow, NIOColSclHigh}) {
    n->SetRangeLow(lo);
    n->SetRangeHigh(hi);
  }
  NIOColSclLow->SetValue(s.ZMin);
  NIOColSclHigh->SetValue(s.ZMax);
  FUpdatingInputs = false;
  const TDataTable &t = CurrentDataTable();
  LBAxes->clear();
  const char *labels[3] = {"x: ", "y: ", "z: "};
  // The order x, y, z ties three things together: the index in Varix, the row in LBAxes that
  // ChooseAxis gets back, and the value cast to TP3ScaleKind.
  for (int k = 0; k < 3; ++k) {
    LBAxes->addItem(QLatin1String(labels[k]) + t.ColName(Varix[k]));
    p.SetCaption(TP3ScaleKind(k), t.ColName(Varix[k]));
  }
  p.SetSuppressPaint(false);
  p.Paint();
  if (FrmVarelo) FrmVarelo->ResetStatusBar();
}

// Called for the polygons of the surface while the plot draws. Setting Color repaints a far cell
// in grey, setting Handled leaves it out, and otherwise the plot's own colour stays.
void TFrmSurf3D::RenderCell(bool &Handled, int CellX, int CellY, TColor &Color) const {
  if (!FResult.Valid) return;
  const TDouble2DArray &d = FResult.Grid.Distances;
  // Cells count from 1 and the distances from 0, so cell (1, 1) reads d[0][0]. Cells outside the
  // distance matrix keep their normal look.
  if (CellX < 1 || CellX > int(d.size()) || CellY < 1 || CellY > int(d[CellX - 1].size())) return;
  switch (FarCellLook(FarCells(), d[CellX - 1][CellY - 1], NIOExtrapol->Value())) {
    case fcGray:
      Color = FarCellGray;
      break;
    case fcHide:
      Handled = true;
      break;
    default:
      break;
  }
}

void TFrmSurf3D::DrawPlotMsg(QPainter &Canvas) const {
  if (FPlotMsg.isEmpty()) return;
  // A strip along the upper edge: in a plot 600 wide it reaches from x 10 to 590 and from y 10 to
  // 30. The clipping below cuts off a message too long for it.
  const QRect box(QPoint(10, 10), QPoint(Plot().Width() - 10, 30));
  Canvas.save();
  Canvas.setPen(Qt::black);
  Canvas.setBrush(Qt::white);
  Canvas.drawRect(box);
  Canvas.setClipRect(box);
  Canvas.setPen(Qt::red);
  Canvas.drawText(box.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, FPlotMsg);
  Canvas.restore();
}

void TFrmSurf3D::ChooseAxis(int Line) {
  // List rows count from 0 and axes from 1: row 2 becomes k 3, the z axis, held in Varix[2]. A row
  // of -1 would fall on x.
  const int k = std::clamp(Line + 1, 1, 3);
  const int col =
      ChooseXyzColumn(QStringLiteral("Select another column to be displayed"), Varix[k - 1]);
  if (col > 0) SetAxisColumn(k, col);
}

// A k outside 1 to 3 goes to the nearest axis, so 0 sets x and 7 sets z. Col is stored without a
// check, and a run starts even if the column is the same.
void TFrmSurf3D::SetAxisColumn(int k, int Col) {
  Varix[std::clamp(k, 1, 3) - 1] = Col;
  CalcSurface();
}

void TFrmSurf3D::SaveAsFile() {
  TFrmSaveImg *dlg = SharedDialog<TFrmSaveImg>(QStringLiteral("TFrmSaveImg"));
  // The dialog is shared, so its options may be left as another user of it set them; they are
  // enabled or disabled anew before each use.
  for (QWidget *w :
       std::initializer_list<QWidget *>{dlg->LblCaption, dlg->EdCaption, dlg->CBoxBlackWhite})
    w->setEnabled(true);
  dlg->CBoxInclCrossH->setEnabled(false);
  if (!dlg->Execute(QString())) return;
  ReportImageExport(SavePlot3DImage(dlg->FullFileName(), Plot(), dlg->BlackWhite(),
                                    dlg->BackgroundColor(), dlg->AdjustBackground(),
                                    dlg->Resolution()));
}

void TFrmSurf3D::BroadcastReceived(int ChangeBits, int NewData) {
  if (NewData == 1) {
    // The close goes through FRuns and not straight to the window, since a pass may be running
    // when the broadcast arrives.
    FRuns.Close();
    return;
  }
  // Changes without bcValues start no run; the column names in LBAxes and on the axes are renewed
  // with the next result.
  if (ChangeBits & bcValues) CalcSurface();
}
