// The three-dimensional rotation window.
#include "regression/frmrot3d.h"

#include "charts/rot3dcontrol.h"
#include "controls/numspin.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "regression/frmmodelwindow.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmsaveimg.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/imageexport.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Shows three columns of a private copy of the current data set as a point cloud and lets the
// mouse rotate, zoom, pan, inspect or mark it. CloneDataSet fills RotaData, then ExtractData turns
// the columns named in Varix into display items, so a reload needs both in that order. The event
// filter on Rot3D1 sends mouse events to picking or marking. Marks go to the current data table
// rather than the copy, are broadcast to other forms, and come back through a fresh clone and
// extraction. LastItemFound is an index into the extracted items and is dropped whenever they are
// rebuilt.
constexpr TColor PickedColor = 4557568;  // red 0, green 139, blue 69
constexpr uint8_t PickedSymbol = 50;
constexpr TColor TraceRed = 0x0000FF;

QString Tr(const QString &Key) {
  return TFrmModelWindow::Tr(Key);
}

// One mouse mode: the button's object name, the translation key of the caption shared by button
// and pop-up menu, and the key of the suffix for the window title.
struct TModeDef {
  TMouseActMode Mode;
  const char *Name, *Caption, *Suffix;
};
// The order matters: BuildControls assigns SBRotate to SBMark by position, and SetMouseMode uses
// the index in this table as the index into FModes->buttons(). A mode inserted or moved here must
// be followed there.
const TModeDef ModeDefs[] = {{maRotate, "SBRotate", "BF_Rotate", "Rotation"},
                             {maZoom, "SBZoom", "BF_Zoom", "Zoom"},
                             {maPan, "SBPan", "BF_Pan", "Pan"},
                             {maNone, "SBInfo", "BF_Info", "Info Mode"},
                             {maDrawMTrace, "SBMark", "BF_Mark Data", "Mark"}};

}  // namespace

// The order of the steps counts. Rot3D1 must exist before SetupDisplay, which works on its model,
// and BuildControls must have created FModes and SBMark before SetMouseMode uses them.
TFrmRot3D::TFrmRot3D(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmRot3D"));
  InstallWindowFrame(this, QStringLiteral("TFrmRot3D"), QStringLiteral("3D Rotation"), fcFree);
  RotaData = new TDataTable(this);
  RotaData->Resize(3, 100);
  resize(860, 560);
  auto *outer = new QHBoxLayout(this);
  Rot3D1 = new TRot3DControl(this);
  Rot3D1->setObjectName(QStringLiteral("Rot3D1"));
  Rot3D1->setMinimumSize(300, 300);
  // The filter sees the control's events before the control does, which lets this window add
  // picking, marking, zooming by wheel and recentring without a subclass.
  Rot3D1->installEventFilter(this);
  Rot3D1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Rot3D1, &QWidget::customContextMenuRequested, this, &TFrmRot3D::PopupMenu);
  outer->addWidget(Rot3D1, 1);
  LblTooFewColumns = new QLabel(Tr(QStringLiteral("MSG_ROT3D_TOOFEWCOLUMNS")), this);
  LblTooFewColumns->setObjectName(QStringLiteral("LblTooFewColumns"));
  LblTooFewColumns->setAlignment(Qt::AlignCenter);
  LblTooFewColumns->setWordWrap(true);
  LblTooFewColumns->setStyleSheet(QStringLiteral("color: maroon"));
  LblTooFewColumns->hide();
  outer->addWidget(LblTooFewColumns, 1);
  outer->addWidget(BuildControls());
  TmAutoRot = new QTimer(this);
  // At most about 50 ticks a second, so the dx and dy fields act as steps per tick and not per
  // second.
  TmAutoRot->setInterval(20);
  connect(TmAutoRot, &QTimer::timeout, this, &TFrmRot3D::AutoRotationTick);
  SetupDisplay();
  SetMouseMode(maRotate);
  SetBroadcastForm(this);
}

TFrmRot3D::~TFrmRot3D() = default;

TRot3D &TFrmRot3D::Display() const {
  return Rot3D1->Model();
}

QToolButton *TFrmRot3D::NewButton(const char *Name, const QString &Text, const QString &Hint) {
  auto *b = new QToolButton(this);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setToolTip(Hint);
  return b;
}

// Writes the starting state straight into the display model; the widgets get their own starting
// values in BuildControls and are not read here.
void TFrmRot3D::SetupDisplay() {
  TRot3D &d = Display();
  d.SetAllocSize(1000);
  // Provisional centre: the Resize case of eventFilter replaces it with half the real size of
  // Rot3D1.
  d.SetCentX(240);
  d.SetCentY(240);
  d.SetIsoMetric(false);
  d.SetAutoOrigin(true);
  d.SetAutoScale(true);
  d.SetMagnification(2.0 / 3.0);
  d.SetMouseRot3Axes(false);
  d.SetBoundBoxStyle(bbFaces);
  d.SetBoundBoxSize(1200);
  d.SetAxDir(adLeftHanded);
  d.SetAxSize(800);
  SetPlainAxisNames();
  d.SetShowAxes(true);
  d.SetTextFontStyle(fsBold);
  d.SetTextMarkSize(8);
  d.SetViewAngles(80, 165, 15);
  d.SetOrigins(5, 5, 1);
}

// Builds the control panel and returns it for the constructor to lay out. Starting values are set
// before the matching connect, or on signals that only a user's click emits, so building the panel
// triggers neither a display change nor an extraction.
QWidget *TFrmRot3D::BuildControls() {
  auto *panel = new QWidget(this);
  // As wide as its translated controls need.
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *col = new QVBoxLayout(panel);
  auto *modes = new QGridLayout;
  FModes = new QButtonGroup(this);
  for (const TModeDef &m : ModeDefs) {
    QToolButton *b = NewButton(m.Name, Tr(QLatin1String(m.Caption)), Tr(QLatin1String(m.Caption)));
    b->setCheckable(true);
    // The group is exclusive by default, so checking one mode unchecks the previous one.
    FModes->addButton(b);
    // Three buttons to a row: index 4, the mark button, lands in row 1, column 1.
    const int ix = int(&m - ModeDefs);
    modes->addWidget(b, ix / 3, ix % 3);
    // Uses clicked and not toggled: a second click on the already checked mark button must still
    // reach SetMouseMode, which then switches between marks A and B.
    connect(b, &QToolButton::clicked, this, [this, mode = m.Mode] { SetMouseMode(mode); });
  }
  // The buttons come back in the order they were added, which is the order of ModeDefs. The casts
  // hold because NewButton made each of them.
  const QList<QAbstractButton *> buttons = FModes->buttons();
  SBRotate = static_cast<QToolButton *>(buttons[0]);
  SBZoom = static_cast<QToolButton *>(buttons[1]);
  SBPan = static_cast<QToolButton *>(buttons[2]);
  SBInfo = static_cast<QToolButton *>(buttons[3]);
  SBMark = static_cast<QToolButton *>(buttons[4]);
  col->addLayout(modes);

  SBAutoRot = NewButton("SBAutoRot", Tr(QStringLiteral("BF_Auto Rotation")),
                        Tr(QStringLiteral("BF_Auto Rotation")));
  SBAutoRot->setCheckable(true);
  // Uses toggled, so unchecking the button from code, as closeEvent does, stops the timer too. The
  // 2D or 3D choice is passed to the display again at each switch.
  connect(SBAutoRot, &QToolButton::toggled, this, [this](bool on) {
    Display().SetMouseRot3Axes(RBRot3D->isChecked());
    if (on)
      TmAutoRot->start();
    else
      TmAutoRot->stop();
  });
  col->addWidget(SBAutoRot);
  auto *rotMode = new QGroupBox(Tr(QStringLiteral("BF_Rotation Mode")), panel);
  rotMode->setObjectName(QStringLiteral("RG_RotMode"));
  auto *rm = new QHBoxLayout(rotMode);
  RBRot2D = new QRadioButton(QStringLiteral("2D"), rotMode);
  RBRot3D = new QRadioButton(QStringLiteral("3D"), rotMode);
  RBRot2D->setChecked(true);
  rm->addWidget(RBRot2D);
  rm->addWidget(RBRot3D);
  connect(RBRot3D, &QRadioButton::toggled, this,
          [this](bool on) { Display().SetMouseRot3Axes(on); });
  col->addWidget(rotMode);
  auto *steps = new QHBoxLayout;
  // Each tuple holds the address of the member to fill, its object name and its starting value.
  // The prefix is the name from its sixth character on, so "NumIOdx" gives "dx: ".
  for (auto [box, name, value] : {std::tuple{&NumIOdx, "NumIOdx", 7}, {&NumIOdy, "NumIOdy", 11}}) {
    *box = new TSpinField(panel);
    (*box)->setObjectName(QLatin1String(name));
    (*box)->setPrefix(QLatin1String(name).mid(5) + QStringLiteral(": "));
    (*box)->setRange(-1'000'000, 1'000'000);
    (*box)->setValue(value);
    steps->addWidget(*box);
  }
  col->addLayout(steps);

  auto *box = new QGroupBox(panel);
  auto *bb = new QVBoxLayout(box);
  // Ties each radio button's member to its object name, caption key and box style, so that one
  // loop creates and connects all three.
  const std::tuple<QRadioButton **, const char *, const char *, TBoundingBox> boxes[] = {
      {&RBbbNone, "bbNone", "BF_No Bounding Box", bbNone},
      {&RBbbFrame, "bbFrame", "BF_Wire Frame", bbFrame},
      {&RBbbFaces, "bbFaces", "BF_Transparent Cube", bbFaces}};
  for (auto [button, name, caption, style] : boxes) {
    *button = new QRadioButton(Tr(QLatin1String(caption)), box);
    (*button)->setObjectName(QLatin1String(name));
    bb->addWidget(*button);
    // With toggled, the button losing its check would set its style as well; clicked lets only the
    // chosen one act. The setChecked after the loop therefore sends nothing to the display.
    connect(*button, &QRadioButton::clicked, this,
            [this, style = style] { Display().SetBoundBoxStyle(style); });
  }
  RBbbFaces->setChecked(true);
  SBBBSize = new QScrollBar(Qt::Horizontal, box);
  SBBBSize->setObjectName(QStringLiteral("SBBBSize"));
  SBBBSize->setRange(0, 1000);
  // Set before the connect below, so this value moves the slider without changing the display's
  // box size.
  SBBBSize->setValue(800);
  connect(SBBBSize, &QScrollBar::valueChanged, this,
          [this](int v) { Display().SetBoundBoxSize(v); });
  bb->addWidget(SBBBSize);
  CBIsometric = new QCheckBox(Tr(QStringLiteral("BF_Isometric Axes")), box);
  CBIsometric->setObjectName(QStringLiteral("CBIsometric"));
  connect(CBIsometric, &QCheckBox::toggled, this, [this](bool on) { Display().SetIsoMetric(on); });
  bb->addWidget(CBIsometric);
  CBAxesVisible = new QCheckBox(Tr(QStringLiteral("BF_Axes Visible")), box);
  CBAxesVisible->setObjectName(QStringLiteral("CBAxesVisible"));
  CBAxesVisible->setChecked(true);
  connect(CBAxesVisible, &QCheckBox::toggled, this, [this](bool on) { Display().SetShowAxes(on); });
  bb->addWidget(CBAxesVisible);
  SBAxSize = new QScrollBar(Qt::Horizontal, box);
  SBAxSize->setObjectName(QStringLiteral("SBAxSize"));
  SBAxSize->setRange(0, 1000);
  SBAxSize->setValue(700);
  connect(SBAxSize, &QScrollBar::valueChanged, this, [this](int v) { Display().SetAxSize(v); });
  bb->addWidget(SBAxSize);
  col->addWidget(box);

  LBAxes = new QListWidget(panel);
  LBAxes->setObjectName(QStringLiteral("LBAxes"));
  LBAxes->setMaximumHeight(70);
  // List rows count from 0 and axes from 1, so row 2 asks for axis 3. The clamp turns a current
  // row of -1 into axis 1 and keeps the index into Varix within its three entries.
  connect(LBAxes, &QListWidget::itemClicked, this,
          [this] { ChangeAxis(std::clamp(LBAxes->currentRow() + 1, 1, 3)); });
  col->addWidget(LBAxes);
  CBClassColors = new QCheckBox(Tr(QStringLiteral("BF_Show Class Colors")), panel);
  CBClassColors->setObjectName(QStringLiteral("CBClassColors"));
  CBClassColors->setChecked(true);
  // A repaint would not be enough: the flag reaches FLook only in ExtractData, which then builds
  // the items anew.
  connect(CBClassColors, &QCheckBox::toggled, this, [this](bool on) {
    UseClassColors = on;
    ExtractData();
  });
  col->addWidget(CBClassColors);

  GBObjInfo = new QGroupBox(Tr(QStringLiteral("BF_Object Info")), panel);
  GBObjInfo->setObjectName(QStringLiteral("GBObjInfo"));
  auto *info = new QVBoxLayout(GBObjInfo);
  for (auto [label, name] : {std::pair{&NLXCoord, "NLXCoord"},
                             {&NLYCoord, "NLYCoord"},
                             {&NLZCoord, "NLZCoord"},
                             {&LblObjName, "LblObjName"}}) {
    *label = new QLabel(GBObjInfo);
    (*label)->setObjectName(QLatin1String(name));
    info->addWidget(*label);
  }
  GBObjInfo->hide();
  col->addWidget(GBObjInfo);

  auto *pictures = new QHBoxLayout;
  SBUnmark = NewButton("SBUnmark", QStringLiteral("x"), Tr(QStringLiteral("BF_remove all marks")));
  connect(SBUnmark, &QToolButton::clicked, this, &TFrmRot3D::RemoveAllMarks);
  SBCopy = NewButton("SBCopy", QStringLiteral("C"), Tr(QStringLiteral("BF_Copy to Clipboard")));
  connect(SBCopy, &QToolButton::clicked, this, [this] { Display().CopyToClipboard(false); });
  SBCopyWMF =
      NewButton("SBCopyWMF", QStringLiteral("W"), Tr(QStringLiteral("BF_Copy to ClipBoard (WMF)")));
  connect(SBCopyWMF, &QToolButton::clicked, this, [this] { Display().CopyToClipboardWMF(false); });
  SBSave = NewButton("SBSave", QStringLiteral("S"), Tr(QStringLiteral("BF_Save as File")));
  connect(SBSave, &QToolButton::clicked, this, &TFrmRot3D::SaveAsFile);
  SBHelp = NewButton("SBHelp", QStringLiteral("?"), Tr(QStringLiteral("BF_Help")));
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("3d_rotation")); });
  for (QToolButton *b : {SBUnmark, SBCopy, SBCopyWMF, SBSave, SBHelp}) pictures->addWidget(b);
  pictures->addWidget(NewMDIToggle(this));
  col->addLayout(pictures);
  col->addStretch(1);
  return panel;
}

// ---- data

void TFrmRot3D::CloneDataSet() {
  // Later edits of the current data set do not show in the cloud until this runs again, followed
  // by ExtractData.
  RotaData->Clone(&CurrentDataTable());
}

// Each launch puts the axes back to columns 1, 2 and 3 and drops columns chosen earlier, unlike a
// broadcast, which keeps Varix.
void TFrmRot3D::LaunchFromMainWindow() {
  CloneDataSet();
  Varix = {1, 2, 3};
  ExtractData();
}

// Takes at most three entries, and a shorter list leaves the other axes alone: {5} turns {1, 2, 3}
// into {5, 2, 3}. Nothing is redrawn, so ExtractData has to follow.
void TFrmRot3D::SetVarixList(const QList<int> &Columns) {
  for (int i = 0; i < 3 && i < Columns.size(); ++i) Varix[size_t(i)] = Columns[i];
}

void TFrmRot3D::SetSymbol(int Value) {
  FLook.Symbol = ClampRot3DSymbol(Value);
  Display().Paint();
}

void TFrmRot3D::SetSymbolColor(TColor Value) {
  FLook.SymbolColor = Value;
  Display().Paint();
}

// Called after every change of RotaData, Varix or UseClassColors made in this class. It also
// switches between the display and the notice about too few columns, so the window recovers by
// itself once a wider data set arrives.
void TFrmRot3D::ExtractData() {
  // Three axes need three columns: with fewer the window says so instead of an empty cube.
  const bool enough = HasCube();
  Rot3D1->setVisible(enough);
  LblTooFewColumns->setVisible(!enough);
  // A picture of the empty cube would carry nothing but the names of an earlier data set.
  for (QToolButton *b : {SBCopy, SBCopyWMF, SBSave}) b->setEnabled(enough);
  // The index belongs to the old items. Kept, it would let ReleasePick write the saved colour and
  // mark onto an unrelated point of the new cloud.
  LastItemFound = -1;
  if (!enough) {
    // Old points, axis names and list entries are removed together, so none of them outlives the
    // data set it came from.
    Display().Clear();
    SetPlainAxisNames();
    LBAxes->clear();
    return;
  }
  // UseClassColors is a public member that can be set without a setter, so it is copied into the
  // look just before the look is used.
  FLook.UseClassColors = UseClassColors;
  ExtractRot3DData(Display(), *RotaData, Varix, FLook);
  ShowCoordinateNames();
}

bool TFrmRot3D::HasCube() const { return RotaData->NrOfColumns() >= 3; }

void TFrmRot3D::SetPlainAxisNames() {
  Display().SetAxNameX(QStringLiteral("X"));
  Display().SetAxNameY(QStringLiteral("Y"));
  Display().SetAxNameZ(QStringLiteral("Z"));
}

// Entries follow the order of Varix. The click handler of LBAxes relies on this when it turns a
// row into an axis.
void TFrmRot3D::ShowCoordinateNames() {
  LBAxes->clear();
  for (int c : Varix) LBAxes->addItem(RotaData->ColName(c));
}

// NewData 1 closes the window, and the return keeps it from cloning data afterwards. Any other
// value leads to a full reload whatever ChangeBits says, with the chosen columns kept.
void TFrmRot3D::BroadcastReceived(int ChangeBits, int NewData) {
  Q_UNUSED(ChangeBits);
  if (NewData == 1) {
    CloseFramedWindow(this);
    return;
  }
  CloneDataSet();
  ExtractData();
}

// Axis must be 1 to 3, as it indexes Varix directly. The dialog is given RotaData, so the column
// number it returns fits the table that ExtractData reads.
void TFrmRot3D::ChangeAxis(int Axis) {
  TFrmSelVar *dialog = FrmSelVar();
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  dialog->InitSelVar(RotaData, false, Tr(QStringLiteral("Select another column to be displayed")));
  dialog->PrepareSelectVars(Varix[size_t(Axis - 1)]);
  // Cancelling, or accepting with nothing selected, leaves the axis and the cloud as they were.
  if (dialog->exec() != QDialog::Accepted || dialog->SelColCount() < 1) return;
  Varix[size_t(Axis - 1)] = dialog->GetSelCol(1);
  ExtractData();
}

// ---- mouse

void TFrmRot3D::SetMouseMode(TMouseActMode Mode) {
  // Finds the table row of the mode for the title suffix and the button. Choices from the pop-up
  // menu come through here too, so this check mark is what keeps the buttons in step with the
  // menu.
  for (size_t i = 0; i < std::size(ModeDefs); ++i) {
    if (ModeDefs[i].Mode != Mode) continue;
    FModeSuffix = QLatin1String(ModeDefs[i].Suffix);
    // setChecked emits no clicked signal, so this does not call SetMouseMode again.
    FModes->buttons()[int(i)]->setChecked(true);
  }
  // Every entry into marking flips the mark, even when marking is already on. MarkMode starts at
  // 0, so the first entry gives 1 and mark B, the next gives 0 and mark A.
  if (Mode == maDrawMTrace) {
    MarkMode = 1 - MarkMode;
    SBMark->setProperty("Picture",
                        MarkMode == 0 ? QStringLiteral("VRMKDRDL") : QStringLiteral("VRMKDBLL"));
    SBMark->setText(Tr(QStringLiteral("BF_Mark Data")) +
                    (MarkMode == 0 ? QStringLiteral(" A") : QStringLiteral(" B")));
    Display().SetMouseTraceColor(TraceRed);
  }
  Display().SetMouseAction(Mode);
  setWindowTitle(Tr(QStringLiteral("3D Rotation of Data")) + QStringLiteral(" - ") +
                 Tr(FModeSuffix));
}

// Replaces the look of the nearest item until the mouse button is released. A negative index means
// no item was found, and then neither the display nor the info box changes.
void TFrmRot3D::PickPoint(int X, int Y) {
  double dist = 0;
  const int ix = Display().FindNearestItemScreen(X, Y, tkEverything, dist);
  if (ix < 0) return;
  Tr3ChartItem item = Display().GetItemParams(ix);
  LastItemFound = ix;
  // The item's own colour and mark must be saved before they are overwritten, since ReleasePick
  // has no other source to restore them from.
  FPickedColor = item.color;
  FPickedMark = item.marklw;
  item.color = PickedColor;
  item.marklw = PickedSymbol;
  Display().SetItemParams(ix, item);
  Display().MakeVisible();
  NLXCoord->setText(RotaData->ColName(Varix[0]) + QStringLiteral(": ") +
                    QString::number(item.x, 'f', 2));
  NLYCoord->setText(RotaData->ColName(Varix[1]) + QStringLiteral(": ") +
                    QString::number(item.y, 'f', 2));
  NLZCoord->setText(RotaData->ColName(Varix[2]) + QStringLiteral(": ") +
                    QString::number(item.z, 'f', 2));
  // The item's tag serves as the row number in RotaData.
  LblObjName->setText(RotaData->RowName(item.tag));
  GBObjInfo->show();
}

// Also runs after each left-button release in the rotate, zoom and pan modes, where nothing was
// picked, so an index of -1 is a normal case. The upper bound guards against a list that has
// become shorter than the saved index.
void TFrmRot3D::ReleasePick() {
  if (LastItemFound < 0 || LastItemFound >= Display().NumItems()) {
    GBObjInfo->hide();
    return;
  }
  Tr3ChartItem item = Display().GetItemParams(LastItemFound);
  item.color = FPickedColor;
  item.marklw = FPickedMark;
  Display().SetItemParams(LastItemFound, item);
  // Forgetting the index makes a second release harmless: it finds nothing to restore.
  LastItemFound = -1;
  Display().MakeVisible();
  GBObjInfo->hide();
}

void TFrmRot3D::MarkTracedPoints() {
  TRot3D &d = Display();
  TPDblArray polygon;
  // Trace points are numbered from 1 to NumMTracePoints. They are copied out first because the
  // trace is cleared before the marking starts.
  for (int i = 1; i <= d.NumMTracePoints(); ++i) {
    const TColoredPoint p = d.GetMTracePoint(i);
    polygon.push_back({double(p.X), double(p.Y)});
  }
  d.ClearMouseTrace();
  // Fewer than three corners enclose no area, so a mere click in marking mode marks nothing and
  // sends no broadcast.
  if (polygon.size() < 3) return;
  // The projected points of the display are tested against the polygon, but the marks go into the
  // current data table. RotaData knows nothing of them until the clone below.
  MarkEncircledRows(d, polygon, CurrentDataTable(), Varix, MarkMode == 0 ? csMarkA : csMarkB);
  if (FrmDataEdit && FrmDataEdit->DContainer) FrmDataEdit->DContainer->update();
  BroadcastToForms(this, bcMarks, 0);
  CloneDataSet();
  ExtractData();
}

// With a data grid open the marks are removed through the grid, otherwise directly in the table.
// The clone and extraction then bring the unmarked state into this window's copy.
void TFrmRot3D::RemoveAllMarks() {
  Display().ClearMouseTrace();
  if (FrmDataEdit && FrmDataEdit->DContainer)
    FrmDataEdit->DContainer->UnMarkAllElems();
  else
    CurrentDataTable().UnmarkAllCells();
  BroadcastToForms(this, bcMarks, 0);
  CloneDataSet();
  ExtractData();
}

bool TFrmRot3D::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched != Rot3D1) return QWidget::eventFilter(Watched, Event);
  switch (Event->type()) {
    case QEvent::MouseButtonPress: {
      auto *e = static_cast<QMouseEvent *>(Event);
      // Picking happens in info mode only. The event is not consumed, so the control still
      // receives the press.
      if (e->button() == Qt::LeftButton && Display().MouseAction() == maNone)
        PickPoint(e->position().toPoint().x(), e->position().toPoint().y());
      break;
    }
    case QEvent::MouseMove:
      // Carries the dragged view angles over to the auto rotation state, so that turning goes on
      // from the view the user left.
      if (static_cast<QMouseEvent *>(Event)->buttons() & Qt::LeftButton) {
        Rotation.vax = Display().ViewAngleX();
        Rotation.vay = Display().ViewAngleY();
      }
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent *>(Event)->button() != Qt::LeftButton) break;
      // A finished trace becomes marks; in the other modes a release ends a possible pick.
      if (Display().MouseAction() == maDrawMTrace)
        MarkTracedPoints();
      else
        ReleasePick();
      break;
    case QEvent::Wheel: {
      const int d = static_cast<QWheelEvent *>(Event)->angleDelta().y();
      const double m = Display().Magnification();
      Display().SetMagnification(d > 0 ? m * 1.1 * d / 120 : m * 0.9 * -d / 120);
      // Consumes the event, so the control does not handle the same wheel turn a second time.
      return true;
    }
    case QEvent::Resize:
      // Keeps the cloud centred. The division is by integers, so a width of 601 gives 300.
      Display().SetCentX(Rot3D1->width() / 2);
      Display().SetCentY(Rot3D1->height() / 2);
      break;
    default:
      break;
  }
  return QWidget::eventFilter(Watched, Event);
}

// Advances the rotation state by one step, then hands all three angles to the display at once. The
// fields and the 2D/3D choice are read at each tick, so changes take effect while the cloud is
// turning.
void TFrmRot3D::AutoRotationTick() {
  Rotation.Tick(NumIOdx->value(), NumIOdy->value());
  const std::array<double, 3> a = Rotation.ViewAngles(RBRot3D->isChecked());
  Display().SetViewAngles(a[0], a[1], a[2]);
}

// ---- pictures, menu, lifecycle

void TFrmRot3D::SaveAsFile() {
  TFrmSaveImg *dialog = FrmSaveImg();
  if (!dialog) return;
  // The options are set before Execute, which shows them to the user; a false result ends the
  // method before any file is written.
  dialog->EdCaption->setEnabled(true);
  dialog->CBoxBlackWhite->setEnabled(true);
  dialog->CBoxInclCrossH->setEnabled(false);
  if (!dialog->Execute(QString())) return;
  ReportImageExport(SaveRot3DImage(dialog->FullFileName(), Display(), dialog->BlackWhite(),
                                   dialog->BackgroundColor(), dialog->AdjustBackground(),
                                   dialog->Resolution()));
}

// The menu is built afresh on each call, so its check mark reflects the display's present mouse
// action. It lives on the stack, which works because exec does not return until the menu has
// closed.
void TFrmRot3D::PopupMenu(const QPoint &At) {
  QMenu menu(this);
  for (size_t i = 0; i < std::size(ModeDefs); ++i) {
    QAction *a = menu.addAction(Tr(QLatin1String(ModeDefs[i].Caption)));
    a->setCheckable(true);
    a->setChecked(Display().MouseAction() == ModeDefs[i].Mode);
    connect(a, &QAction::triggered, this, [this, mode = ModeDefs[i].Mode] { SetMouseMode(mode); });
  }
  menu.addSeparator();
  menu.addAction(Tr(QStringLiteral("BF_Unmark All Data")), this, &TFrmRot3D::RemoveAllMarks);
  menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")), this,
                 [this] { Display().CopyToClipboard(false); });
  menu.addAction(Tr(QStringLiteral("BF_Copy to ClipBoard (WMF)")), this,
                 [this] { Display().CopyToClipboardWMF(false); });
  menu.addAction(Tr(QStringLiteral("BF_Save as File")), this, &TFrmRot3D::SaveAsFile);
  // The position arrives in the coordinates of Rot3D1, which sent the request, so that widget has
  // to do the mapping.
  menu.exec(Rot3D1->mapToGlobal(At));
}

// Runs at each show, not just the first: the window registers for broadcasts again and forgets a
// pick left from before.
void TFrmRot3D::showEvent(QShowEvent *event) {
  SetBroadcastForm(this);
  LastItemFound = -1;
  QWidget::showEvent(event);
}

// Unchecking the button stops the timer through its toggled handler and leaves the button off if
// the window is shown again. A closed window would otherwise go on rotating if it were only
// hidden.
void TFrmRot3D::closeEvent(QCloseEvent *event) {
  SBAutoRot->setChecked(false);
  TmAutoRot->stop();
  QWidget::closeEvent(event);
}
