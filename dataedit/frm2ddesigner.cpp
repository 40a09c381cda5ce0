// The 2D data designer window.
#include "dataedit/frm2ddesigner.h"

#include "charts/deridi.h"
#include "controls/messagedialog.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmmatrix.h"
#include "dataedit/frmsignaltools.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/chartlabels.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmfilecommands.h"
#include "shell/frmselvar.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QButtonGroup>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The marker code handed to MarkAt for points clicked in and points loaded alike. DesignedPoints
// does not look at it; it picks items by their kind tkMarkAt.
constexpr uint8_t DesignMarker = 26;
constexpr TColor clRed = 0x0000FF;

// Classes outside the table's range take the colour at its nearer end: class 200 is drawn like
// 127, class -1 like 0. AddPoint clamps the stored class to the same limits.
TColor ClassColor(int Class) {
  return ClassColors[size_t(std::clamp(Class, 0, 127))];
}

}  // namespace

// The order matters: the popup menu takes RCData as its parent, and AddDataClick sets the
// crosshair and mouse action of RCData, so both follow its creation. BuildControls may run earlier
// because its handlers read RCData only when a button is clicked.
TFrm2DDesigner::TFrm2DDesigner(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Frm2DDesigner"));
  setWindowTitle(QStringLiteral("BF_2D Data Designer"));
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(BuildControls());
  RCData = new TDEridi(this);
  RCData->setObjectName(QStringLiteral("RCData"));
  RCData->SetRange(0, -1, -1, 1, 1);
  RCData->SetGridStyle(gsNone);
  RCData->CrossHairSetup(1, clRed, chOff, psSolid, 1);
  layout->addWidget(RCData, 1);
  BuildPopup();
  // Only the left button edits points; the right one is left to the context menu that BuildPopup
  // attaches.
  RCData->OnMouseDown = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) {
    if (b == Qt::LeftButton) ChartMouseDown(X, Y);
  };
  RCData->OnMouseMoveInChart = [this](QObject *, bool inside, Qt::KeyboardModifiers, double x,
                                      double y) { ChartMouseMove(inside, x, y); };
  RCData->OnMouseUp = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    if (b == Qt::LeftButton) ChartMouseUp();
  };
  // The window opens in add mode with an empty chart, so the buttons that need a point stay
  // disabled until the first one is added or loaded.
  AddDataClick();
  EnablePointButtons(false);
  ShowCount();
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QStringLiteral("TFrm2DDesigner"), QStringLiteral("2D Data Designer"),
                     fcFree);
  resize(820, 560);
}

QWidget *TFrm2DDesigner::BuildControls() {
  auto *panel = new QWidget(this);
  panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(220);
  const auto tool = [this](const char *Name, const QString &Text, const char *Hint, bool check) {
    return SignalToolButton(this, Name, Text, Hint, check);
  };
  SButAddData = tool("SButAddData", QStringLiteral("BF_Add"), "BF_add points", true);
  SButDelData = tool("SButDelData", QStringLiteral("BF_Delete"), "BF_delete points", true);
  SButMoveData = tool("SButMoveData", QStringLiteral("BF_Move"), "BF_move points", true);
  SBZoomWind = tool("SBZoomWind", QStringLiteral("BF_Zoom"), "BF_mouse action: zoom window", true);
  SBPan = tool("SBPan", QStringLiteral("BF_Pan"), "BF_mouse action: panning the diagram", true);
  SButZoom11 = tool("SButZoom11", QStringLiteral("1:1"), "1:1", false);
  SBZoomOutX2 = tool("SBZoomOutX2", QStringLiteral("x2"), "BF_zoom out by a factor of two", false);
  SButClearAll = tool("SButClearAll", QStringLiteral("BF_Clear"), "BF_delete all points", false);
  SBLoadVars = tool("SBLoadVars", QStringLiteral("BF_Load"), "Load from Data Table", false);
  auto *group = new QButtonGroup(this);
  auto *modes = new QHBoxLayout;
  for (QToolButton *b : {SButAddData, SButDelData, SButMoveData, SBZoomWind, SBPan}) {
    group->addButton(b);
    modes->addWidget(b);
  }
  // The chart's mouse handlers find the current mode by asking these buttons whether they are
  // checked, so no two of them may be checked at once.
  group->setExclusive(true);
  v->addLayout(modes);
  auto *zoom = new QHBoxLayout;
  for (QToolButton *b : {SButZoom11, SBZoomOutX2, SButClearAll, SBLoadVars}) zoom->addWidget(b);
  v->addLayout(zoom);
  NIOClassNum = new TNumIO2(panel);
  NIOClassNum->setObjectName(QStringLiteral("NIOClassNum"));
  NIOClassNum->SetInputFormat(itInt);
  // The same limits 0..127 are used by the clamps in ClassColor and AddPoint.
  NIOClassNum->SetRangeLow(0);
  NIOClassNum->SetRangeHigh(127);
  NIOClassNum->SetValue(0);
  NIOClassNum->SetLeftText(QStringLiteral("BF_Class No."));
  NIOClassNum->SetLeftSpace(75);
  NIOClassNum->setMinimumSize(200, 26);
  v->addWidget(NIOClassNum);
  const auto label = [panel](const char *Name) {
    auto *l = new QLabel(panel);
    l->setObjectName(QLatin1String(Name));
    return l;
  };
  NLabDataCount = label("NLabDataCount");
  NLabCurX = label("NLabCurX");
  NLabCurY = label("NLabCurY");
  NLabClass = label("NLabClass");
  auto *count = new QHBoxLayout;
  count->addWidget(new QLabel(QStringLiteral("BF_No. of Data Points"), panel));
  count->addWidget(NLabDataCount);
  v->addLayout(count);
  v->addWidget(NLabCurX);
  v->addWidget(NLabCurY);
  v->addWidget(NLabClass);
  auto *box = new QGroupBox(QStringLiteral("BF_Storage of Results"), panel);
  box->setObjectName(QStringLiteral("RGWriteMode"));
  auto *bl = new QVBoxLayout(box);
  // The position of a text is the write mode that WriteMode returns and TransferClick switches on,
  // so the order here must match the cases there: 0 replace, 1 overwrite, 2 append, 3 clipboard.
  const char *const texts[4] = {"BF_replace data matrix", "BF_overwrite data matrix",
                                "BF_append to data matrix", "BF_store in matrix clipboard"};
  for (int i = 0; i < 4; ++i) {
    RGWriteMode[size_t(i)] = new QRadioButton(QLatin1String(texts[i]), box);
    bl->addWidget(RGWriteMode[size_t(i)]);
  }
  RGWriteMode[2]->setChecked(true);
  v->addWidget(box);
  BButTransfer = tool("BButTransfer", QStringLiteral("BF_Copy Data"), "BF_Copy Data", false);
  BButTransfer->setToolButtonStyle(Qt::ToolButtonTextOnly);
  v->addWidget(BButTransfer);
  auto *bottom = new QHBoxLayout;
  auto *help = tool("SBHelp", QStringLiteral("?"), "BF_Help", false);
  bottom->addWidget(help);
  bottom->addWidget(NewMDIToggle(this));
  bottom->addStretch();
  v->addLayout(bottom);
  v->addStretch();
  connect(help, &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("datadesigner")); });
  // The handlers hang on clicked, which setChecked does not emit, so AddDataClick can check its
  // own button without being called again.
  connect(SButAddData, &QToolButton::clicked, this, [this] { AddDataClick(); });
  connect(SButDelData, &QToolButton::clicked, this, [this] { DelOrMoveDataClick(); });
  connect(SButMoveData, &QToolButton::clicked, this, [this] { DelOrMoveDataClick(); });
  connect(SBZoomWind, &QToolButton::clicked, this, [this] { ZoomWindClick(); });
  connect(SBPan, &QToolButton::clicked, this, [this] { PanClick(); });
  connect(SButZoom11, &QToolButton::clicked, this, [this] { Zoom11Click(); });
  connect(SBZoomOutX2, &QToolButton::clicked, this, [this] { ZoomOutX2Click(); });
  connect(SButClearAll, &QToolButton::clicked, this, [this] { ClearAllClick(); });
  connect(SBLoadVars, &QToolButton::clicked, this, [this] { LoadVarsClick(); });
  connect(BButTransfer, &QToolButton::clicked, this, [this] { TransferClick(); });
  return panel;
}

// The menu is a child of RCData and goes with it. The grid entry passes its own check state on, so
// the chart's grid follows the menu.
void TFrm2DDesigner::BuildPopup() {
  auto *menu = new QMenu(RCData);
  QAction *grid = menu->addAction(QStringLiteral("BF_Grid"));
  grid->setCheckable(true);
  connect(grid, &QAction::toggled, this, [this](bool on) { ToggleGrid(on); });
  connect(menu->addAction(QStringLiteral("BF_Copy to Clipboard")), &QAction::triggered, this,
          [this] { RCData->CopyToClipboard(false); });
  connect(menu->addAction(QStringLiteral("BF_Save as File")), &QAction::triggered, this,
          [this] { SaveChartAsImage(*RCData, false); });
  RCData->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(RCData, &QWidget::customContextMenuRequested, this,
          [this, menu](QPoint p) { menu->popup(RCData->mapToGlobal(p)); });
}

void TFrm2DDesigner::ToggleGrid(bool On) {
  RCData->SetGridStyle(On ? gsDotLines : gsNone);
  RCData->ShowGraf();
}

// The chart itself is the store of the design: the points are read back from its items, in item
// order, and items of another kind are skipped. The result is a copy, so later edits in the chart
// do not reach it.
TDesignerPoints TFrm2DDesigner::DesignedPoints() const {
  TDesignerPoints points;
  for (int i = 0; i < RCData->NumItems(); ++i) {
    const TrcChartItem item = RCData->GetChartItem(i);
    if (item.ItemKind == tkMarkAt) points.push_back({item.x, item.y, item.ItemClass});
  }
  return points;
}

int TFrm2DDesigner::WriteMode() const {
  for (int i = 0; i < 4; ++i)
    if (RGWriteMode[size_t(i)]->isChecked()) return i;
  // With no button checked the mode falls back to appending, the same choice BuildControls
  // presets.
  return 2;
}

// A mode out of range picks the nearer end, so 7 selects button 3 and -1 selects button 0.
void TFrm2DDesigner::SetWriteMode(int Mode) {
  RGWriteMode[size_t(std::clamp(Mode, 0, 3))]->setChecked(true);
}

void TFrm2DDesigner::ShowCount() {
  NLabDataCount->setText(QString::number(DataCount));
}

void TFrm2DDesigner::ShowReadOut(const QString &x, const QString &y, const QString &cls) {
  NLabCurX->setText(x);
  NLabCurY->setText(y);
  NLabClass->setText(cls);
}

// These four act on existing points. Adding, loading, zooming and panning stay available on an
// empty chart.
void TFrm2DDesigner::EnablePointButtons(bool On) {
  for (QToolButton *b : {SButDelData, SButMoveData, SButClearAll, BButTransfer}) b->setEnabled(On);
}

void TFrm2DDesigner::AddDataClick() {
  // Needed because this also runs without a click: from the constructor, after clearing the chart
  // and after the last point is deleted.
  SButAddData->setChecked(true);
  RCData->CrossHair1().SetMode(chOff);
  RCData->SetMouseAction(maNone);
  NIOClassNum->setEnabled(true);
  NLabClass->setVisible(false);
}

// The box crosshair makes ChartMouseMove look for the nearest point, whose class then appears in
// NLabClass. The class input is disabled because it applies only to new points.
void TFrm2DDesigner::DelOrMoveDataClick() {
  RCData->CrossHair1().SetMode(chBox);
  RCData->SetMouseAction(maNone);
  NLabClass->setVisible(true);
  NIOClassNum->setEnabled(false);
}

// With the crosshair off, ChartMouseMove reads out the plain mouse position. ChartMouseDown has no
// branch for zooming or panning, so a press there changes no point and the chart's own mouse
// action does the work.
void TFrm2DDesigner::ZoomWindClick() {
  RCData->CrossHair1().SetMode(chOff);
  RCData->SetMouseAction(maZoomWindPos);
  NLabClass->setVisible(false);
}

void TFrm2DDesigner::PanClick() {
  RCData->CrossHair1().SetMode(chOff);
  RCData->SetMouseAction(maPan);
  NIOClassNum->setEnabled(false);
  NLabClass->setVisible(false);
}

void TFrm2DDesigner::Zoom11Click() {
  RCData->AutoRange(0, 5);
  RCData->ShowGraf();
}

void TFrm2DDesigner::ZoomOutX2Click() {
  double xlo = RCData->Scale1X()->RangeLow(), xhi = RCData->Scale1X()->RangeHigh();
  double ylo = RCData->Scale1Y()->RangeLow(), yhi = RCData->Scale1Y()->RangeHigh();
  // The limits are widened in place, each axis by itself; SetRange then takes them as the lower
  // corner followed by the upper one, not axis by axis.
  ZoomOutByTwo(xlo, xhi);
  ZoomOutByTwo(ylo, yhi);
  RCData->SetRange(0, xlo, ylo, xhi, yhi);
  RCData->ShowGraf();
}

void TFrm2DDesigner::ClearAllClick() {
  if (MsgDialog(SignalTr(QStringLiteral("MSG_CONFIRM_2DDSGN_DATADEL")), mtConfirmation,
                {mbYes, mbCancel}, 0) != mrYes)
    return;
  RCData->ClearGraf();
  // DataCount is kept by hand beside the chart's items, so it has to be reset together with them.
  DataCount = 0;
  ShowCount();
  // The delete and move buttons are about to be disabled, so neither may remain the current mode.
  AddDataClick();
  EnablePointButtons(false);
  RCData->ShowGraf();
}

// Class, tag and colour are set on the chart before MarkAt places the point, so they must come
// first. Nothing is repainted here; the callers do that, which lets LoadColumns add many points
// for a single repaint.
void TFrm2DDesigner::AddPoint(double x, double y, int Class, int Tag) {
  RCData->SetClassDefault(uint8_t(std::clamp(Class, 0, 127)));
  RCData->SetDataTag(Tag);
  RCData->SetDataColor(ClassColor(Class));
  RCData->MarkAt(x, y, DesignMarker);
}

void TFrm2DDesigner::ChartMouseDown(int X, int Y) {
  if (SButAddData->isChecked()) {
    ++DataCount;
    double x = 0, y = 0;
    // The press arrives in pixels and is converted to the chart's scale values before the point is
    // stored.
    RCData->M2R(1, X, Y, x, y);
    AddPoint(x, y, NIOClassNum->IntegerValue(), DataCount);
    RCData->ShowGraf();
    ShowCount();
    EnablePointButtons(true);
  } else if (SButDelData->isChecked()) {
    // The point to delete is the one the box crosshair caught at the last mouse move, not one
    // searched for at the press. The index is -1 when nothing was caught, and the upper check
    // refuses one beyond the present items.
    if (LastItemCrossH < 0 || LastItemCrossH >= RCData->NumItems()) return;
    RCData->RemoveItem(LastItemCrossH);
    // The index no longer stands for the removed point. Resetting it means a second click without
    // a mouse move in between deletes nothing.
    LastItemCrossH = -1;
    --DataCount;
    ShowCount();
    RCData->ShowGraf();
    // Deleting the last point returns the window to the state it opened in: add mode, with the
    // point buttons disabled.
    if (DesignedPoints().empty()) {
      AddDataClick();
      EnablePointButtons(false);
    }
  } else if (SButMoveData->isChecked()) {
    double x = 0, y = 0, dist = 0;
    RCData->M2R(1, X, Y, x, y);
    PItemToMove = RCData->FindNearestItemScreen(x, y, tkMarkAt, 255, dist);
    // Switching the crosshair off leads ChartMouseMove into its dragging branch; with the box
    // still on, it would only search for the nearest point. ChartMouseUp brings the box back.
    RCData->CrossHair1().SetMode(chOff);
  }
}

// Works in one of two ways. With the crosshair off or the chart zooming, it shows the mouse
// position and drags the point picked by ChartMouseDown, if there is one. With the box crosshair
// it finds the nearest point and remembers it for deletion.
void TFrm2DDesigner::ChartMouseMove(bool InChart, double x, double y) {
  // Leaving the chart blanks the read-out but keeps PItemToMove, so a drag goes on when the mouse
  // returns with the button still held.
  if (!InChart) {
    ShowReadOut({}, {}, {});
    return;
  }
  const QString sx = strff(x, 1, 5), sy = strff(y, 1, 5);
  if (RCData->ZoomState() != zsNormal || RCData->CrossHair1().Mode() == chOff) {
    if (PItemToMove >= 0) {
      // The item is fetched, changed and put back whole, so the moved point keeps its class and
      // colour.
      TrcChartItem item = RCData->GetChartItem(PItemToMove);
      item.x = x;
      item.y = y;
      RCData->SetChartItem(PItemToMove, item);
      RCData->ShowGraf();
    }
    ShowReadOut(sx, sy, NLabClass->text());
    return;
  }
  if (RCData->CrossHair1().Mode() == chBox) {
    double dist = 0;
    LastItemCrossH = RCData->FindNearestItemScreen(x, y, tkMarkAt, 255, dist);
    if (LastItemCrossH < 0) return;
    const TrcChartItem item = RCData->GetChartItem(LastItemCrossH);
    // The read-out gives the point's own coordinates rather than the mouse's, and the box jumps
    // onto that point to show what a click would hit.
    ShowReadOut(strff(item.x, 1, 5), strff(item.y, 1, 5), QString::number(item.ItemClass));
    RCData->CrossHairSetPos(1, item.x, item.y);
  }
}

// Ends a drag and restores the crosshair of the current mode: the box for deleting and moving,
// none for adding, zooming and panning.
void TFrm2DDesigner::ChartMouseUp() {
  PItemToMove = -1;
  const bool box = SButDelData->isChecked() || SButMoveData->isChecked();
  RCData->CrossHair1().SetMode(box ? chBox : chOff);
}

// ColX and ColY are set only when the result is true. A missing dialog, a cancelled one and a
// selection of one or three columns all give false, the last with a message naming the count.
bool TFrm2DDesigner::AskTwoColumns(int &ColX, int &ColY) {
  TFrmSelVar *dialog = FrmSelVar();
  if (!dialog) return false;
  dialog->InitSelVar(&CurrentDataTable(), true,
                     Translated(QStringLiteral("MSG_SELECT_2DDSGNVARS")));
  dialog->HelpTopic = QStringLiteral("selecting_variables_and_objects");
  if (dialog->exec() != QDialog::Accepted) return false;
  if (dialog->SelColCount() != 2) {
    MsgDialog(Translated(QStringLiteral("MSG_2DDSGN_2VARS_EXPECTED"),
                         {QString::number(dialog->SelColCount())}),
              mtError, {mbOK}, 0);
    return false;
  }
  // Selected columns are counted from 1; the first one becomes x and the second y.
  ColX = dialog->GetSelCol(1);
  ColY = dialog->GetSelCol(2);
  return true;
}

void TFrm2DDesigner::LoadVarsClick() {
  int cx = 0, cy = 0;
  if (AskTwoColumns(cx, cy)) LoadColumns(cx, cy);
}

// Replaces the chart's points by one per table row: the row's attribute becomes the class, limited
// to 0..127 by AddPoint, and the row number the tag. Painting is held back until the range fits
// the new points, so the chart is drawn once.
void TFrm2DDesigner::LoadColumns(int ColX, int ColY) {
  const TDataTable &data = CurrentDataTable();
  RCData->SetSuppressPaint(true);
  RCData->ClearGraf();
  for (int r = 1; r <= data.NrOfRows(); ++r)
    AddPoint(data.Elem(ColX, r), data.Elem(ColY, r), data.RowAttrib(r), r);
  RCData->AutoRange(0, 5);
  RCData->SetSuppressPaint(false);
  RCData->ShowGraf();
  DataCount = data.NrOfRows();
  ShowCount();
  EnablePointButtons(DataCount > 0);
}

void TFrm2DDesigner::FinishMatrixChange(bool Comment) {
  if (Comment) {
    CurrentDataComment = DesignerComment(QDateTime::currentDateTime());
    CurrentDataTable().SetComment(CurrentDataComment);
    // The matrix window may not exist; the cast then gives null and only the stored comment
    // changes.
    if (auto *matrix = qobject_cast<TFrmMatrix *>(GlobalForm(QStringLiteral("TFrmMatrix"))))
      matrix->HtmlMemo->setHtml(CurrentDataComment);
  }
  // Sent in both cases, since an append changes the table's values too even though it keeps the
  // comment.
  BroadcastToForms(this, bcValues, 0);
}

// Modes 0 to 2 change the current data table and end in FinishMatrixChange; mode 3 fills a
// clipboard slot and leaves the table alone, so it sends no broadcast. A cancelled question
// returns before anything is written.
void TFrm2DDesigner::TransferClick() {
  if (RefusedWhileBusy()) return;
  const TDesignerPoints points = DesignedPoints();
  TDataTable &data = CurrentDataTable();
  switch (WriteMode()) {
    case 0: {
      if (MsgDialog(SignalTr(QStringLiteral("MSG_CONFIRM_DATAOVERWRITE")), mtConfirmation,
                    {mbYes, mbCancel}, 0) != mrYes)
        return;
      {
        // The inner block ends the pause before FinishMatrixChange runs, so the broadcast goes out
        // with the grid working again. The other two table modes do the same.
        const TPausedDataGrid paused;
        ReplaceWithDesign(data, points);
      }
      FinishMatrixChange(true);
      break;
    }
    case 1: {
      int cx = 0, cy = 0;
      if (!AskTwoColumns(cx, cy)) return;
      {
        const TPausedDataGrid paused;
        OverwriteWithDesign(data, points, cx, cy);
      }
      FinishMatrixChange(true);
      break;
    }
    case 2: {
      {
        const TPausedDataGrid paused;
        AppendDesign(data, points);
      }
      // Appending keeps the existing data, so the table's comment stays as well.
      FinishMatrixChange(false);
      break;
    }
    default: {
      TNTabEd *slot = AskClipboardSlot(QStringLiteral("artificial data"));
      if (!slot) return;
      StoreDesignInSlot(*slot->Data, points);
      slot->setVisible(true);
      break;
    }
  }
}

// Each item carries its own copy of the colour, so a changed class palette reaches the chart only
// by recolouring the items from their stored classes. Other broadcasts are ignored, among them the
// bcValues that a transfer sends.
void TFrm2DDesigner::BroadcastReceived(int ChangeBits, int) {
  if (!(ChangeBits & bcColors)) return;
  RCData->SetSuppressPaint(true);
  for (int i = 0; i < RCData->NumItems(); ++i) {
    TrcChartItem item = RCData->GetChartItem(i);
    item.Color = ClassColor(item.ItemClass);
    RCData->SetChartItem(i, item);
  }
  RCData->SetSuppressPaint(false);
  RCData->ShowGraf();
}
