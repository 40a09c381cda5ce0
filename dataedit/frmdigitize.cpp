// The curve digitizer window: controls, mouse handling, calibration and point tools.
#include "dataedit/frmdigitize.h"

#include "controls/colsel.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmdigiimageview.h"
#include "dataedit/frmeditcalpoint.h"
#include "dataedit/frmsignaltools.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "shell/commdata.h"
#include "shell/frmfilecommands.h"
#include "shell/frmnumin.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Turns clicks on the image of a curve into points and scales them with a calibration. A click
// goes through the view's Mapping to bitmap pixels and then, by mode and checked tool, into Points
// or, with the true values asked for, into Calib. FillRawTable copies Points into the raw grid,
// and UpdateScaledPoints reads that grid and fills the scaled one through Calib, so the raw grid
// comes first. DrawImgData repaints the image and marks SelectedPoint, which counts from 1 with 0
// for none, in both grids.
constexpr TColor clRed = 0x0000FF, clBlue = 0xFF0000, clYellow = 0x00FFFF;
// These are positions in PCData and must match the order of the addTab calls in BuildSidePanel.
constexpr int TabRaw = 0, TabScaled = 1, TabCal = 2;

TNTabEd *PointGrid(QWidget *Owner, const char *Name) {
  auto *grid = new TNTabEd(Owner);
  grid->setObjectName(QLatin1String(Name));
  grid->SetBlockInternalPopup(true);
  grid->SetAttribColVisible(false);
  grid->SetAttribRowVisible(false);
  // Points is the source of these numbers and the grid a display of it, so edits in the grid would
  // be lost at the next fill.
  grid->SetDataReadOnly(true);
  grid->SetNrOfColumns(2);
  grid->SetNrOfRows(1);
  grid->SetColWidths(0, 30);
  grid->SetColWidths(1, 70);
  grid->SetColWidths(2, 70);
  grid->SetColName(1, QStringLiteral("x"));
  grid->SetColName(2, QStringLiteral("y"));
  return grid;
}

TColSel *ColorSelector(QWidget *Owner, const char *Name, TColor Default) {
  auto *sel = new TColSel(Owner);
  sel->setObjectName(QLatin1String(Name));
  // Set before the palette loads: the palette's names pass through it.
  sel->OnColorNameChange = [](QObject *, QString &name) { name = SignalTr(name); };
  sel->LoadStandardPalette();
  sel->SetNumColors(20);
  sel->Loaded();
  // Chosen once the palette is loaded. ReadColors may replace it later with a stored color.
  sel->SetSelColor(Default);
  return sel;
}

QString QualityText(const char *Prefix, double r2) {
  return QLatin1String(Prefix) + strff(r2, 1, 5);
}

// The grid's data row at the top of its selection (1 when nothing is selected).
int TopSelectedRow(const TNTabEd &Grid) {
  const int row = Grid.Selection().Top - (Grid.AttribColVisible() ? 1 : 0);
  // The result is at least 1 even for a grid without rows, so it need not be an existing entry.
  // EditCalPoint and SelectPoint therefore check it against their own counts.
  return std::clamp(row, 1, std::max(1, Grid.NrOfRows()));
}

}  // namespace

TFrmDigitize::TFrmDigitize(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmDigitize"));
  setWindowTitle(QStringLiteral("Digitisation of Measurement Curves"));
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(BuildToolBar());
  ImgScan = new TDigiImageView(this);
  ImgScan->setMinimumSize(300, 300);
  layout->addWidget(ImgScan, 1);
  layout->addWidget(BuildSidePanel());
  // Needs ImgScan and NTCalPoints, to which the menus are attached, so both have to be built
  // before.
  BuildPopups();
  ImgScan->OnPaintOverlay = [this](QPainter &p, const TDigiViewMapping &m) { PaintMarks(p, m); };
  // A blank image gives the view a size for its mapping until one is loaded.
  QImage white(400, 300, QImage::Format_ARGB32);
  white.fill(Qt::white);
  ImgScan->SetBitmap(white);
  // ClearPoints, FillCalTable and ReadColors write to controls of the tool bar and side panel, so
  // those must exist. They run before ConnectControls, which keeps the grid and color handlers out
  // of this setup.
  ClearPoints();
  FillCalTable();
  ReadColors();
  EnableImageTools(false);
  SButCalibrate->setEnabled(false);
  SButProtocol->setEnabled(false);
  // The scaled and calibration tabs stay hidden until SetCalibrationMode first shows them.
  PCData->setTabVisible(TabScaled, false);
  PCData->setTabVisible(TabCal, false);
  ConnectControls();
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrmDigitize"), QStringLiteral("Curve Digitisation"),
                     fcFree);
  resize(980, 640);
}

// The color selectors are child widgets, which the QWidget destructor deletes after this body, so
// they can still be read here.
TFrmDigitize::~TFrmDigitize() {
  WriteColors();
}

QToolButton *TFrmDigitize::Tool(const char *Name, const QString &Text, const char *Hint,
                                bool Checkable) {
  // No fixed minimum width: it would override the hint of the translated caption.
  return SignalToolButton(this, Name, Text, Hint, Checkable);
}

QWidget *TFrmDigitize::BuildToolBar() {
  auto *bar = new QWidget(this);
  auto *grid = new QGridLayout(bar);
  grid->setContentsMargins(0, 0, 0, 0);
  SButLoadImage = Tool("SButLoadImage", QStringLiteral("BF_Load Image"), "BF_Load Image", false);
  SButPasteImage =
      Tool("SButPasteImage", QStringLiteral("BF_Paste Image"), "BF_Paste Image", false);
  SButLoadDigData = Tool("SButLoadDigData", QStringLiteral("BF_Load .dig"),
                         "BF_load a calibrated image and the corresponding data", false);
  SButStoreData = Tool("SButStoreData", QStringLiteral("BF_Store .dig"),
                       "BF_store the calibrated image, including the data", false);
  SButCalibrate =
      Tool("SButCalibrate", QStringLiteral("BF_Calibrate"), "BF_calibrate the raw data", true);
  SButPan = Tool("SButPan", QStringLiteral("BF_Pan"), "BF_pan the image", true);
  SButNewLine = Tool("SButNewLine", QStringLiteral("BF_New"), "BF_start a new line", true);
  SButDigi = Tool("SButDigi", QStringLiteral("BF_Add"), "BF_add points", true);
  SButMovePoint = Tool("SButMovePoint", QStringLiteral("BF_Move"), "BF_move points", true);
  SButInsert = Tool("SButInsert", QStringLiteral("BF_Insert"), "BF_insert points", true);
  SButDel = Tool("SButDel", QStringLiteral("BF_Delete"), "BF_delete individual points", true);
  SButClear = Tool("SButClear", QStringLiteral("BF_Clear"), "BF_clear all points", false);
  SButRotLeft = Tool("SButRotLeft", QStringLiteral("\u21ba"),
                     "BF_rotate image 90 degrees counter clockwise", false);
  SButRotRight =
      Tool("SButRotRight", QStringLiteral("\u21bb"), "BF_rotate image 90 degrees clockwise", false);
  SBScale11 = Tool("SBScale11", QStringLiteral("1:1"), "1:1", false);
  SButPhotoFit = Tool("SButPhotoFit", QStringLiteral("BF_Fit"), "BF_zoom to fit page", false);
  BButTransfer = Tool("BButTransfer", QStringLiteral("BF_Copy to Matrix"),
                      "BF_copy data into the Varelo data matrix", false);
  SButProtocol =
      Tool("SButProtocol", QStringLiteral("BF_Show Protocol"), "BF_Show Protocol", false);
  // The group keeps exactly one mouse tool checked. SButCalibrate is checkable as well but stays
  // outside, because it is a mode that lies over the tools.
  auto *tools = new QButtonGroup(this);
  for (QToolButton *b : {SButPan, SButNewLine, SButDigi, SButMovePoint, SButInsert, SButDel})
    tools->addButton(b);
  tools->setExclusive(true);
  SButPan->setChecked(true);
  auto *help = Tool("SBHelp", QStringLiteral("?"), "BF_Help", false);
  connect(help, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("digitize_curve")); });
  const QList<QWidget *> column = {SButLoadImage, SButPasteImage, SButLoadDigData, SButStoreData,
                                   SButCalibrate, SButPan,        SButNewLine,     SButDigi,
                                   SButMovePoint, SButInsert,     SButDel,         SButClear,
                                   BButTransfer,  SButProtocol};
  for (int i = 0; i < column.size(); ++i) grid->addWidget(column[i], i, 0, 1, 2);
  int row = int(column.size());
  grid->addWidget(SButRotLeft, row, 0);
  // The row is advanced with the second button of a pair, so both stand side by side.
  grid->addWidget(SButRotRight, row++, 1);
  grid->addWidget(SBScale11, row, 0);
  grid->addWidget(SButPhotoFit, row++, 1);
  SBarScale = new QScrollBar(Qt::Horizontal, bar);
  SBarScale->setObjectName(QStringLiteral("SBarScale"));
  // The position is the zoom in percent: the handler in ConnectControls divides it by 100, so 10
  // to 1000 means a factor of 0.1 to 10.
  SBarScale->setRange(10, 1000);
  SBarScale->setValue(100);
  SBarScale->setFocusPolicy(Qt::StrongFocus);
  grid->addWidget(SBarScale, row++, 0, 1, 2);
  NLabScale = new QLabel(QStringLiteral("100 %"), bar);
  NLabScale->setObjectName(QStringLiteral("NLabScale"));
  NLabScale->setAlignment(Qt::AlignCenter);
  grid->addWidget(NLabScale, row++, 0, 1, 2);
  grid->addWidget(help, row, 0);
  grid->addWidget(NewMDIToggle(this), row++, 1);
  // row is now one past the last control; the empty row takes the spare height and keeps the
  // controls at the top.
  grid->setRowStretch(row, 1);
  return bar;
}

QWidget *TFrmDigitize::BuildSidePanel() {
  auto *panel = new QWidget(this);
  // Fixed in width, so that a wider window gives its space to the image.
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(250);
  auto *pos = new QGridLayout;
  const auto label = [panel](const char *Name, const QString &Text) {
    auto *l = new QLabel(Text, panel);
    l->setObjectName(QLatin1String(Name));
    return l;
  };
  NLabX = label("NLabX", QStringLiteral("0"));
  NLabY = label("NLabY", QStringLiteral("0"));
  NLabXScaled = label("NLabXScaled", QStringLiteral("0.0000"));
  NLabYScaled = label("NLabYScaled", QStringLiteral("0.0000"));
  NLabNp = label("NLabNp", QStringLiteral("0"));
  pos->addWidget(new QLabel(QStringLiteral("X:"), panel), 0, 0);
  pos->addWidget(NLabX, 0, 1);
  pos->addWidget(NLabXScaled, 0, 2);
  pos->addWidget(new QLabel(QStringLiteral("Y:"), panel), 1, 0);
  pos->addWidget(NLabY, 1, 1);
  pos->addWidget(NLabYScaled, 1, 2);
  pos->addWidget(new QLabel(QStringLiteral("BF_No. of Points"), panel), 2, 0, 1, 2);
  pos->addWidget(NLabNp, 2, 2);
  v->addLayout(pos);
  PCData = new QTabWidget(panel);
  PCData->setObjectName(QStringLiteral("PCData"));
  NTPointsRaw = PointGrid(PCData, "NTPointsRaw");
  NTPointsScaled = PointGrid(PCData, "NTPointsScaled");
  NTCalPoints = new TNTabEd(PCData);
  NTCalPoints->setObjectName(QStringLiteral("NTCalPoints"));
  NTCalPoints->SetBlockInternalPopup(true);
  NTCalPoints->SetAttribColVisible(false);
  NTCalPoints->SetAttribRowVisible(false);
  NTCalPoints->SetDataReadOnly(true);
  NTCalPoints->SetNrOfColumns(4);
  NTCalPoints->SetNrOfRows(1);
  NTCalPoints->SetColWidths(0, -1);
  const int widths[4] = {44, 44, 64, 64};
  const char *const names[4] = {"x[px]", "y[px]", "x[scl]", "y[scl]"};
  for (int c = 1; c <= 4; ++c) {
    NTCalPoints->SetColWidths(c, widths[c - 1]);
    NTCalPoints->SetColName(c, QLatin1String(names[c - 1]));
  }
  // The two pixel columns are shown without decimals, although Calib keeps the fractional position
  // of a click.
  NTCalPoints->SetDecPlaces(1, 0);
  NTCalPoints->SetDecPlaces(2, 0);
  PCData->addTab(NTPointsRaw, QStringLiteral("BF_Raw Data"));
  PCData->addTab(NTPointsScaled, QStringLiteral("BF_Calibrated Data"));
  PCData->addTab(NTCalPoints, QStringLiteral("BF_Calibration Points"));
  v->addWidget(PCData, 1);
  CBoxLogX = new QCheckBox(QStringLiteral("BF_log. x axis"), panel);
  CBoxLogX->setObjectName(QStringLiteral("CBoxLogX"));
  CBoxLogY = new QCheckBox(QStringLiteral("BF_log. y axis"), panel);
  CBoxLogY->setObjectName(QStringLiteral("CBoxLogY"));
  // The log choices belong to the calibration, and SetCalibrationMode enables them for as long as
  // it is on.
  CBoxLogX->setEnabled(false);
  CBoxLogY->setEnabled(false);
  LblQualX = label("LblQualX", QStringLiteral("r2(x)="));
  LblQualY = label("LblQualY", QStringLiteral("r2(y)="));
  auto *cal = new QGridLayout;
  cal->addWidget(CBoxLogX, 0, 0);
  cal->addWidget(LblQualX, 0, 1);
  cal->addWidget(CBoxLogY, 1, 0);
  cal->addWidget(LblQualY, 1, 1);
  v->addLayout(cal);
  CBoxLabelSegs = new QCheckBox(QStringLiteral("BF_Show Segment IDs"), panel);
  CBoxLabelSegs->setObjectName(QStringLiteral("CBoxLabelSegs"));
  v->addWidget(CBoxLabelSegs);
  CSelLineColor = ColorSelector(panel, "CSelLineColor", clRed);
  CSelPointColor = ColorSelector(panel, "CSelPointColor", clBlue);
  CSelActiveColor = ColorSelector(panel, "CSelActiveColor", clYellow);
  auto *colors = new QGridLayout;
  const QList<QPair<const char *, TColSel *>> rows = {{"BF_Line Color", CSelLineColor},
                                                      {"BF_Point Color", CSelPointColor},
                                                      {"BF_Active Point", CSelActiveColor}};
  for (int i = 0; i < rows.size(); ++i) {
    colors->addWidget(new QLabel(QLatin1String(rows[i].first), panel), i, 0);
    colors->addWidget(rows[i].second, i, 1);
  }
  v->addLayout(colors);
  return panel;
}

void TFrmDigitize::BuildPopups() {
  ViewMenu = new QMenu(this);
  ViewMenu->setObjectName(QStringLiteral("PopupView"));
  // Checking the button in code raises no clicked signal, so NewLineClick has to be called as
  // well.
  connect(ViewMenu->addAction(QStringLiteral("BF_New Line")), &QAction::triggered, this, [this] {
    SButNewLine->setChecked(true);
    NewLineClick();
  });
  // The insert and delete commands use MousePosX and MousePosY, the pixel of the last mouse move
  // in the view, and not the place where the menu entry is clicked.
  connect(ViewMenu->addAction(QStringLiteral("BF_Insert Point")), &QAction::triggered, this,
          [this] { InsertPointAtMouse(); });
  connect(ViewMenu->addAction(QStringLiteral("BF_Delete Point")), &QAction::triggered, this,
          [this] { DeletePointAtMouse(); });
  connect(ViewMenu->addAction(QStringLiteral("BF_Delete Segment")), &QAction::triggered, this,
          [this] { DeleteSegmentClick(); });
  CalMenu = new QMenu(this);
  CalMenu->setObjectName(QStringLiteral("PopupCal"));
  connect(CalMenu->addAction(QStringLiteral("BF_Edit Entry")), &QAction::triggered, this,
          [this] { EditCalPoint(TopSelectedRow(*NTCalPoints)); });
  connect(CalMenu->addAction(QStringLiteral("BF_Delete Entry")), &QAction::triggered, this,
          [this] { DeleteCalPoint(TopSelectedRow(*NTCalPoints)); });
  CalMenu->addSeparator();
  connect(CalMenu->addAction(QStringLiteral("BF_Reset Calibration Table")), &QAction::triggered,
          this, [this] { ResetCalibration(); });
  NTCalPoints->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(NTCalPoints, &QWidget::customContextMenuRequested, this,
          [this](QPoint p) { CalMenu->popup(NTCalPoints->mapToGlobal(p)); });
  ImgScan->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ImgScan, &QWidget::customContextMenuRequested, this, [this](QPoint p) {
    // The entries work on curve points, so the menu is held back while clicks set calibration
    // points.
    if (!CalibrationMode()) ViewMenu->popup(ImgScan->mapToGlobal(p));
  });
}

void TFrmDigitize::ConnectControls() {
  ImgScan->OnMouseDown = [this](Qt::MouseButton b, QPoint p) { ImgScanMouseDown(b, p); };
  ImgScan->OnMouseMove = [this](Qt::MouseButtons b, QPoint p) { ImgScanMouseMove(b, p); };
  ImgScan->OnWheel = [this](int delta) { return ImgScanWheel(delta); };
  connect(SButLoadImage, &QToolButton::clicked, this, [this] { LoadImageClick(); });
  connect(SButPasteImage, &QToolButton::clicked, this, [this] { PasteImageClick(); });
  connect(SButLoadDigData, &QToolButton::clicked, this, [this] { LoadDigDataClick(); });
  connect(SButStoreData, &QToolButton::clicked, this, [this] { StoreDataClick(); });
  // Connected to toggled and not to clicked, because SetCalibrationMode relies on being called
  // back when it sets the button itself.
  connect(SButCalibrate, &QToolButton::toggled, this, [this](bool on) { SetCalibrationMode(on); });
  connect(SButNewLine, &QToolButton::clicked, this, [this] { NewLineClick(); });
  // Choosing Add before the first point of a new line takes the new line back: the next point
  // continues the last one.
  connect(SButDigi, &QToolButton::clicked, this, [this] { NewLine = false; });
  connect(SButClear, &QToolButton::clicked, this, [this] { ClearPointsClick(); });
  connect(SButRotLeft, &QToolButton::clicked, this, [this] {
    ImgScan->Rotate90(false);
    DrawImgData();
  });
  connect(SButRotRight, &QToolButton::clicked, this, [this] {
    ImgScan->Rotate90(true);
    DrawImgData();
  });
  connect(SBScale11, &QToolButton::clicked, this, [this] { SetZoomPosition(100); });
  connect(SButPhotoFit, &QToolButton::clicked, this, [this] { FitPhotoToPage(); });
  // The one place where the zoom reaches the view and the label. The other zoom commands set the
  // scroll bar and leave the rest to this handler.
  connect(SBarScale, &QScrollBar::valueChanged, this, [this](int v) {
    ImgScan->SetScale(v / 100.0);
    NLabScale->setText(QStringLiteral("%1 %").arg(v));
  });
  connect(BButTransfer, &QToolButton::clicked, this, [this] { TransferClick(); });
  connect(SButProtocol, &QToolButton::clicked, this, [this] { ShowProtocolClick(); });
  // Connected to clicked, so that CBoxLogClick can uncheck a refused box without calling itself
  // again.
  connect(CBoxLogX, &QCheckBox::clicked, this, [this] { CBoxLogClick(CBoxLogX); });
  connect(CBoxLogY, &QCheckBox::clicked, this, [this] { CBoxLogClick(CBoxLogY); });
  connect(CBoxLabelSegs, &QCheckBox::toggled, this, [this] { DrawImgData(); });
  for (TColSel *sel : {CSelLineColor, CSelPointColor, CSelActiveColor})
    connect(sel, &QComboBox::currentIndexChanged, this, [this] { DrawImgData(); });
  NTCalPoints->OnSelectionChanged = nullptr;
  // Mouse events of a scroll area arrive at its viewport, so the filter for double clicks goes
  // there.
  NTCalPoints->viewport()->installEventFilter(this);
  for (TNTabEd *grid : {NTPointsRaw, NTPointsScaled})
    grid->OnSelectionChanged = [this, grid](QObject *) {
      // Filling a grid may change its selection; without the flag that would overwrite
      // SelectedPoint.
      if (!FFilling) SelectPoint(TopSelectedRow(*grid));
    };
}

bool TFrmDigitize::CalibrationMode() const {
  return SButCalibrate->isChecked();
}

void TFrmDigitize::EnableImageTools(bool On) {
  for (QWidget *w : std::initializer_list<QWidget *>{
           SBScale11, SButPhotoFit, SBarScale, SButRotLeft, SButRotRight, SButDigi, SButNewLine,
           SButMovePoint, SButInsert, SButPan, SButDel, SButClear})
    w->setEnabled(On);
  // With On false this does not uncheck Pan if it is the checked tool, since an exclusive group
  // does not let go of its checked button.
  SButPan->setChecked(On);
  QPalette pal = NLabScale->palette();
  pal.setColor(QPalette::WindowText, On ? QColor(Qt::black) : QColor(128, 128, 128));
  NLabScale->setPalette(pal);
}

void TFrmDigitize::SetCalibrationMode(bool On) {
  // A call with a new state only sets the button. The toggled signal calls in again, now with
  // equal states, and that inner call does the work, so it is done once whether the user or the
  // code switches the mode.
  if (SButCalibrate->isChecked() != On) {
    SButCalibrate->setChecked(On);  // comes back here through toggled
    return;
  }
  EnableImageTools(!On);
  // ImgScanMouseMove looks at the checked tool and not at the mode before it moves a point. With
  // Pan checked, a drag during calibration leaves the curve points alone.
  if (On) SButPan->setChecked(true);
  ImgScan->viewport()->setCursor(On ? Qt::CrossCursor : Qt::ArrowCursor);
  PCData->setTabVisible(TabRaw, !On);
  PCData->setTabVisible(TabScaled, !On);
  PCData->setTabVisible(TabCal, On);
  PCData->setCurrentIndex(On ? TabCal : TabRaw);
  for (QWidget *w : std::initializer_list<QWidget *>{CBoxLabelSegs, BButTransfer, SButProtocol,
                                                     SButLoadDigData, SButStoreData, SButLoadImage})
    w->setEnabled(!On);
  // The loop above has just enabled store and transfer without regard to the points, so this has
  // to follow it and disables them again if there are none.
  if (!On) EnableDataCommands();
  CBoxLogX->setEnabled(On);
  CBoxLogY->setEnabled(On);
  ShowPointCount();
  DrawImgData();
}

void TFrmDigitize::ShowPointCount() {
  // The same label serves both modes: it counts calibration points during calibration and curve
  // points otherwise.
  NLabNp->setText(QString::number(CalibrationMode() ? Calib.NCalPoints : Points.NumPoints()));
}

void TFrmDigitize::EnableDataCommands() {
  const bool any = Points.NumPoints() > 0;
  SButStoreData->setEnabled(any && !CalibrationMode());
  BButTransfer->setEnabled(any && !CalibrationMode());
}

void TFrmDigitize::ImgScanMouseDown(Qt::MouseButton Button, QPoint Pos) {
  if (!CalibrationMode() && !ImgScan->Empty()) SBarScale->setFocus();
  if (Button != Qt::LeftButton) return;
  // Start of a possible pan; ImgScanMouseMove measures from here.
  MouseAnchorX = Pos.x();
  MouseAnchorY = Pos.y();
  // New points and calibration points take this fractional position, whereas insert and delete use
  // the whole pixel stored by the last mouse move.
  const QPointF px = ImgScan->Mapping().ControlToBitmap(Pos);
  if (CalibrationMode()) {
    // The dialog is a shared form found by name, so its title, texts, ranges and values are all
    // set anew below. Without it the click has no effect.
    auto *dialog = qobject_cast<TFrm2NumIn *>(GlobalForm(QStringLiteral("TFrm2NumIn")));
    if (!dialog) return;
    dialog->HelpTopicID = QStringLiteral("calibrating_chart");
    dialog->setWindowTitle(
        Translated(QStringLiteral("MSG_CALPOINT"), {strff(px.x(), 1, 0), strff(px.y(), 1, 0)}));
    // Beside the point clicked, which it asks about.
    dialog->move(ImgScan->mapToGlobal(Pos + QPoint(20, 20)));
    for (TNumIO2 *input : {dialog->NIO1, dialog->NIO2}) {
      input->setFixedHeight(23);
      input->SetGaugeVisible(false);
      input->SetInputFormat(itFloat);
      // Close to the limits of a double, so that the inputs accept practically every true value.
      input->SetRangeLow(-1.7e308);
      input->SetRangeHigh(1.7e308);
      input->SetValue(0);
    }
    dialog->NIO1->SetLeftText(SignalTr(QStringLiteral("X Value")));
    dialog->NIO2->SetLeftText(SignalTr(QStringLiteral("Y Value")));
    if (dialog->exec() == QDialog::Accepted)
      AddCalibrationPoint(px.x(), px.y(), dialog->NIO1->Value(), dialog->NIO2->Value());
    return;
  }
  if (SButDigi->isChecked() || SButNewLine->isChecked())
    AddPointAt(px.x(), px.y());
  else if (SButDel->isChecked())
    DeletePointAtMouse();
  else if (SButInsert->isChecked())
    InsertPointAtMouse();
  // Adding the first point or deleting the last one changes whether there is anything to store or
  // transfer.
  EnableDataCommands();
}

void TFrmDigitize::ImgScanMouseMove(Qt::MouseButtons Buttons, QPoint Pos) {
  const QPointF px = ImgScan->Mapping().ControlToBitmap(Pos);
  // floor and not a plain cast, which would round toward zero: left of the image -0.5 must give -1
  // and not pixel 0.
  MousePosX = int(std::floor(px.x()));
  MousePosY = int(std::floor(px.y()));
  ShowMousePosition();
  if (Buttons & Qt::LeftButton) {
    if (SButPan->isChecked()) {
      // The image follows the mouse: dragging from 100 to 110 scrolls by -10. The anchor is then
      // moved along, so the next event adds its own step and not the whole distance again.
      ImgScan->Scroll(MouseAnchorX - Pos.x(), MouseAnchorY - Pos.y());
      MouseAnchorX = Pos.x();
      MouseAnchorY = Pos.y();
    } else if (SButMovePoint->isChecked() && SelectedPoint > 0) {
      Points.SetPosition(SelectedPoint, MousePosX, MousePosY);
      // The raw grid must hold the new position before UpdateScaledPoints reads it.
      FillRawTable();
      UpdateScaledPoints();
    }
  }
  // Hovering selects the nearest point. In a drag the moved point already lies at this pixel by
  // now, so it stays the nearest unless another one shares the pixel.
  if (!CalibrationMode()) SelectedPoint = Points.FindNearestPoint(MousePosX, MousePosY);
  DrawImgData();
}

void TFrmDigitize::ShowMousePosition() {
  NLabX->setText(QString::number(MousePosX));
  NLabY->setText(QString::number(MousePosY));
  NLabXScaled->setText(ShownNumber(Calib.CalibratedX(MousePosX, MousePosY)));
  NLabYScaled->setText(ShownNumber(Calib.CalibratedY(MousePosX, MousePosY)));
}

bool TFrmDigitize::ImgScanWheel(int Delta) {
  // A delta of 0 counts as the positive direction. The handler returns true in every case, so the
  // view does not scroll with the wheel.
  SetZoomPosition(DigiWheelZoom(SBarScale->value(), Delta >= 0));
  return true;
}

void TFrmDigitize::SetZoomPosition(int Position) {
  // Sets just the scroll bar; its valueChanged signal scales the image and updates the label, and
  // a position equal to the present one raises none.
  SBarScale->setValue(std::clamp(Position, SBarScale->minimum(), SBarScale->maximum()));
}

void TFrmDigitize::FitPhotoToPage() {
  if (ImgScan->Empty()) return;
  SetZoomPosition(DigiFitZoom(ImgScan->width(), ImgScan->height(), ImgScan->Bitmap().width(),
                              ImgScan->Bitmap().height(), SBarScale->value()));
}

void TFrmDigitize::AddCalibrationPoint(double px, double py, double tx, double ty) {
  Calib.AddPoint({px, py, tx, ty});
  FillCalTable();
  ShowPointCount();
  // The first two points only fill the table. From the third on, each added point leads to a new
  // fit.
  if (Calib.NCalPoints > 2) UpdateCalibration();
  DrawImgData();
}

void TFrmDigitize::UpdateCalibration() {
  double r2x = 0, r2y = 0;
  Calib.Fit(r2x, r2y);
  const auto show = [](QLabel *label, const char *prefix, double r2) {
    label->setText(QualityText(prefix, r2));
    QPalette pal = label->palette();
    // Below 0.99 the quality is shown in red: 0.985 is red, 0.99 itself is black.
    pal.setColor(QPalette::WindowText, r2 < 0.99 ? QColor(Qt::red) : QColor(Qt::black));
    label->setPalette(pal);
  };
  show(LblQualX, "r2(x)=", r2x);
  show(LblQualY, "r2(y)=", r2y);
  // The fit changes what every pixel means, so both the scaled grid and the values shown for the
  // last mouse position are calculated again.
  UpdateScaledPoints();
  ShowMousePosition();
}

void TFrmDigitize::CBoxLogClick(QCheckBox *Box) {
  const bool xAxis = Box == CBoxLogX;
  // A logarithm needs positive true values on this axis. If one is not, the box is unchecked and
  // Calib keeps its setting, so no new fit is needed.
  if (Box->isChecked() && !Calib.AllTrueValuesPositive(xAxis)) {
    MsgDialog(SignalTr(QStringLiteral("MSG_LOG_POSVALUES_REQUIRED")), mtError, {mbOK}, 0);
    Box->setChecked(false);
    return;
  }
  (xAxis ? Calib.LogX : Calib.LogY) = Box->isChecked();
  // Runs after the log setting has been stored in Calib, so that the fit takes the new one.
  UpdateCalibration();
  DrawImgData();
}

void TFrmDigitize::FillCalTable() {
  const int rows = int(Calib.Rows.size());
  NTCalPoints->SetSuppressPaint(true);
  NTCalPoints->SetNrOfRows(rows);
  for (int r = 1; r <= rows; ++r) {
    // Grid rows count from 1, the entries of Rows from 0.
    const TCalPoint &p = Calib.Rows[size_t(r - 1)];
    const double v[4] = {p.px, p.py, p.tx, p.ty};
    for (int c = 1; c <= 4; ++c) NTCalPoints->SetElem(c, r, v[c - 1]);
  }
  NTCalPoints->SetSuppressPaint(false);
}

void TFrmDigitize::EditCalPoint(int Row) {
  // Also covers an empty table, for which TopSelectedRow still gives 1. The range calculation
  // below depends on this, as it starts from Rows[0].
  if (Row < 1 || Row > int(Calib.Rows.size())) return;
  auto *dialog = qobject_cast<TFrmEditCalPoint *>(GlobalForm(QStringLiteral("TFrmEditCalPoint")));
  // A form that already exists is used again, otherwise one is created.
  if (!dialog)
    dialog =
        qobject_cast<TFrmEditCalPoint *>(CreateRegisteredForm(QStringLiteral("TFrmEditCalPoint")));
  if (!dialog) return;
  const auto range = [this](bool x, double &lo, double &hi) {
    lo = hi = x ? Calib.Rows[0].tx : Calib.Rows[0].ty;
    for (const TCalPoint &p : Calib.Rows) {
      lo = std::min(lo, x ? p.tx : p.ty);
      hi = std::max(hi, x ? p.tx : p.ty);
    }
    // The limits are widened by the whole span on either side: true values from 2 to 10 allow -6
    // to 18.
    const double d = std::abs(hi - lo);
    lo -= d;
    hi += d;
  };
  const TCalPoint p = Calib.Rows[size_t(Row - 1)];
  double lo = 0, hi = 0;
  TFrmEditCalPoint::Preset(*dialog->NIOPixX, 0, ImgScan->Bitmap().width(), p.px);
  TFrmEditCalPoint::Preset(*dialog->NIOPixY, 0, ImgScan->Bitmap().height(), p.py);
  range(true, lo, hi);
  TFrmEditCalPoint::Preset(*dialog->NIOTrueValX, lo, hi, p.tx);
  range(false, lo, hi);
  TFrmEditCalPoint::Preset(*dialog->NIOTrueValY, lo, hi, p.ty);
  dialog->setWindowState(Qt::WindowNoState);
  const bool ok = dialog->exec() == QDialog::Accepted;
  if (ok) {
    // The entry is replaced as a whole and only on acceptance, so a cancelled dialog leaves the
    // calibration as it was.
    Calib.Rows[size_t(Row - 1)] = {dialog->NIOPixX->Value(), dialog->NIOPixY->Value(),
                                   dialog->NIOTrueValX->Value(), dialog->NIOTrueValY->Value()};
    FillCalTable();
    UpdateCalibration();
    DrawImgData();
  }
  // The dialog is released after every use, whether it was found or created. deleteLater waits for
  // the event loop, so events still pending for it do no harm.
  dialog->deleteLater();
}

void TFrmDigitize::DeleteCalPoint(int Row) {
  Calib.DeleteRow(Row);
  FillCalTable();
  ShowPointCount();
  // Unlike after adding a point, the fit is run for any number of points left, so that the scaled
  // values and quality labels do not go on showing the removed one.
  UpdateCalibration();
  DrawImgData();
}

void TFrmDigitize::ResetCalibration() {
  Calib.Reset();
  FillCalTable();
  ShowPointCount();
  // Run on the emptied calibration as well, so that the earlier scaling disappears from the grid
  // and the labels.
  UpdateCalibration();
  DrawImgData();
}

void TFrmDigitize::NewLineClick() {
  // No segment is created yet; the flag waits for the next point in AddPointAt.
  NewLine = true;
}

void TFrmDigitize::AddPointAt(double px, double py) {
  // Kept before the flag is cleared, because Points.Add needs it afterwards. Three clicks after
  // New pass true, false, false: the first starts the segment and the tool changes to Add for the
  // others.
  const bool start = NewLine;
  if (NewLine) {
    SButDigi->setChecked(true);
    NewLine = false;
  }
  Points.Add(px, py, start);
  FillRawTable();
  UpdateScaledPoints();
  DrawImgData();
}

void TFrmDigitize::InsertPointAtMouse() {
  // A result of 0 means that nothing was inserted, so grids and image are still right.
  if (Points.Insert(MousePosX, MousePosY) == 0) return;
  FillRawTable();
  DrawImgData();
  UpdateScaledPoints();
}

void TFrmDigitize::DeletePointAtMouse() {
  if (!Points.Delete(Points.FindNearestPoint(MousePosX, MousePosY))) return;
  // Keeps the selection within the remaining points: with 5 points and the fifth selected,
  // deleting one gives 4; deleting the only point gives 0, no selection.
  SelectedPoint = std::min(SelectedPoint, Points.NumPoints());
  FillRawTable();
  DrawImgData();
  UpdateScaledPoints();
}

void TFrmDigitize::DeleteSegmentClick() {
  // The segment is found through the selected point, which comes from hovering over the image or
  // from a grid row.
  if (SelectedPoint < 1 || Points.NumPoints() < 1) return;
  if (MsgDialog(SignalTr(QStringLiteral("MSG_DELETE_SEGMENT")), mtConfirmation, {mbYes, mbCancel},
                0) == mrYes) {
    Points.DeleteSegment(SelectedPoint);
    SelectedPoint = std::min(SelectedPoint, Points.NumPoints());
  }
  FillRawTable();
  DrawImgData();
  UpdateScaledPoints();
  // This command comes from the menu and not through ImgScanMouseDown, which otherwise updates the
  // store and transfer buttons.
  EnableDataCommands();
}

void TFrmDigitize::ClearPointsClick() {
  if (MsgDialog(SignalTr(QStringLiteral("MSG_CLEAR_POINTS")), mtConfirmation, {mbYes, mbCancel},
                0) != mrYes)
    return;
  ClearPoints();
  DrawImgData();
}

// Clears without asking and does not repaint the image; ClearPointsClick adds the question before
// and the repaint after. The selection is reset because its number would refer to a point that is
// gone.
void TFrmDigitize::ClearPoints() {
  Points.Clear();
  SelectedPoint = 0;
  FillRawTable();
  UpdateScaledPoints();
  ShowPointCount();
  SButStoreData->setEnabled(false);
  BButTransfer->setEnabled(false);
}

void TFrmDigitize::FillRawTable() {
  // Keeps the selection handler from taking changes made by the fill for a choice of the user.
  FFilling = true;
  const int n = Points.NumPoints();
  NTPointsRaw->SetSuppressPaint(true);
  // The grid keeps one row even without points. Points.Point is then asked for number 1 with a
  // count of 0 and has to allow that.
  NTPointsRaw->SetNrOfRows(std::max(1, n));
  for (int r = 1; r <= std::max(1, n); ++r) {
    const TDigiPoint p = Points.Point(r);
    NTPointsRaw->SetRowName(r, QString::number(r));
    NTPointsRaw->SetElem(1, r, p.x);
    NTPointsRaw->SetElem(2, r, p.y);
    // Attribute 1 marks the first point of a segment; r <= n keeps the placeholder row of an empty
    // list from being asked about.
    NTPointsRaw->SetRowAttrib(r, r <= n && Points.StartsSegment(r) ? 1 : 0);
  }
  NTPointsRaw->SetSuppressPaint(false);
  FFilling = false;
}

void TFrmDigitize::UpdateScaledPoints() {
  FFilling = true;
  // Rows and coordinates come from the raw grid and not from Points, so FillRawTable has to run
  // first after a change of points. After a new fit this method alone is enough.
  const int rows = NTPointsRaw->NrOfRows();
  NTPointsScaled->SetSuppressPaint(true);
  NTPointsScaled->SetNrOfRows(rows);
  for (int r = 1; r <= rows; ++r) {
    const double x = NTPointsRaw->Data->Elem(1, r), y = NTPointsRaw->Data->Elem(2, r);
    NTPointsScaled->SetRowName(r, QString::number(r));
    NTPointsScaled->SetElem(1, r, Calib.CalibratedX(x, y));
    NTPointsScaled->SetElem(2, r, Calib.CalibratedY(x, y));
  }
  NTPointsScaled->SetSuppressPaint(false);
  FFilling = false;
}

void TFrmDigitize::SelectPoint(int Point) {
  // Clicking the placeholder row of an empty list gives 1 <= 0, so the selection becomes 0.
  SelectedPoint = Point >= 1 && Point <= Points.NumPoints() ? Point : 0;
  DrawImgData();
}

void TFrmDigitize::DrawImgData() {
  // Only requests a repaint; the points are drawn later through OnPaintOverlay, so calling this
  // after every small change is cheap.
  ImgScan->viewport()->update();
  ShowPointCount();
  for (TNTabEd *grid : {NTPointsRaw, NTPointsScaled}) {
    grid->SetSuppressPaint(true);
    // Both marks are cleared in the whole grid first, since the row marked last time is not
    // remembered.
    grid->Data->SetCellStates(1, 1, 2, grid->NrOfRows(), csMarkA | csMarkB, loANDNot);
    if (SelectedPoint > 0) {
      grid->SetElemMarkedB(1, SelectedPoint, true);
      grid->SetElemMarkedB(2, SelectedPoint, true);
    }
    grid->SetSuppressPaint(false);
  }
}

void TFrmDigitize::ReadColors() {
  const QString stored =
      GetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("ColorsDigitizer"));
  const QStringList parts = stored.split(u' ', Qt::SkipEmptyParts);
  // Anything other than exactly three parts leaves all default colors in place, as when nothing
  // has been stored yet.
  if (parts.size() != 3) return;
  TColSel *sels[3] = {CSelLineColor, CSelPointColor, CSelActiveColor};
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const uint v = parts[i].toUInt(&ok, 16);
    // A part that is not a hexadecimal number is passed over, and its selector keeps the default.
    if (ok) sels[i]->SetSelColor(TColor(v));
  }
}

void TFrmDigitize::WriteColors() const {
  const auto hex = [](TColor c) {
    // Eight hexadecimal digits with leading zeros, so clRed is written as 000000FF. The order
    // line, point, active point must be the same as in ReadColors.
    return QStringLiteral("%1").arg(uint(c), 8, 16, QLatin1Char('0')).toUpper();
  };
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QStringLiteral("ColorsDigitizer"),
              hex(CSelLineColor->SelColor()) + u' ' + hex(CSelPointColor->SelColor()) + u' ' +
                  hex(CSelActiveColor->SelColor()));
}

bool TFrmDigitize::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == NTCalPoints->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
    EditCalPoint(TopSelectedRow(*NTCalPoints));
    // Returning true ends the double click here, so the grid does not handle it as well.
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFrmDigitize::BroadcastReceived(int, int NewData) {
  // The change bits are ignored: the window shows its own points and not the data table, so it
  // only has to react to the request to close.
  if (NewData == 1) CloseFramedWindow(this);
}
