// The plot window's interaction: mouse modes, marking, switching and eye-drop, blur, snapping,
// the popup menu, caption editing, dragging scale ranges between plot windows and the chart's
// copy, save and print commands.
#include "charts/deridi.h"
#include "controls/numlab.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/frmchartexport.h"
#include "exploration/frmplots.h"
#include "exploration/frmprtplot.h"
#include "exploration/frmwindowframe.h"
#include "exploration/markbutton.h"
#include "exploration/plotmarking.h"
#include "foundation/registryhelpers.h"
#include "shell/broadcast.h"
#include "shell/charthelpers.h"
#include "shell/frmdataedit.h"
#include "shell/frmselbase.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/frmsimpleinput.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarelo.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTextBrowser>

namespace {

// Turns mouse, button and menu input on a plot window into changes of its chart, its plot
// parameters and the marks in the data table. WireInteraction connects everything: chart
// callbacks, an event filter on the chart and the tool buttons. A left press hides the crosshair
// and may arm a range drag; the release, a finished rectangle or the start of the drag brings the
// crosshair back from the state saved at the press. Marks from rectangle and lasso meet in
// MarkDataInPolygon, and index steps and eye-drop picks meet in ApplyIndexChange, which decides
// how much is redrawn. While snapping is on, the last chart item is a marker that the next snap
// removes.
const QString PlotSlotMime = QStringLiteral("application/x-varelo-plot-slot");
// SnapTo draws its marker under this class and sets the default back to 0 afterwards, so later
// items do not inherit it.
constexpr int HighlightClass = 99;
// A stored count of 5 or more is no longer raised; see ChartDoubleClick.
constexpr int DblClkHintMax = 5;

// The key a menu entry is translated from each time the menu opens.
QAction *AddEntry(QMenu *Menu, const char *Name, const char *Key, bool Checkable = false) {
  QAction *a = Menu->addAction(QString::fromLatin1(Key));
  a->setObjectName(QString::fromLatin1(Name));
  // The key is kept beside the text because TranslateMenu overwrites the text. Translating the
  // shown text again would look up a translation instead of a key.
  a->setData(QString::fromLatin1(Key));
  a->setCheckable(Checkable);
  return a;
}

// Entries without a key, such as separators, keep their text. A submenu has its title translated
// through its own entry and its contents by the recursion.
void TranslateMenu(QMenu *Menu) {
  for (QAction *a : Menu->actions()) {
    if (a->data().isValid()) a->setText(TranslatedCaption(a->data().toString()));
    if (a->menu()) TranslateMenu(a->menu());
  }
}

// Low bounds come first, then high ones: x low, y low, x high, y high. DropRangeFrom describes
// both charts in this order, so "Top" holds the lower y bound.
TRectDouble RangeOf(const TDEridiCore &c) {
  return {c.ScalePropsX(1)->RangeLow(), c.ScalePropsY(1)->RangeLow(), c.ScalePropsX(1)->RangeHigh(),
          c.ScalePropsY(1)->RangeHigh()};
}

}  // namespace

// The mark button is the one holder of the mode. Even modes mark red and odd ones blue, while 2
// and 3 use the lasso instead of the rectangle; hence MarkMode() % 2 yields the colour.
int TFrmPlots::MarkMode() const {
  return SButMarkData->MarkMode();
}

// Built anew on every call, so the zone tests follow a resized chart or a changed left margin.
TChartFrame TFrmPlots::ChartFrame() const {
  const TDEridi &c = *DEridi1;
  return {c.Width(), c.Height(), c.MarginLeft(), c.MarginRight(), c.MarginTop(), c.MarginBottom()};
}

// Needs the chart, the tool buttons and HTMemo to exist already, and must run once: a second run
// would connect the buttons again, and one click on a switch button would then step twice.
void TFrmPlots::WireInteraction() {
  TDEridi &c = *DEridi1;
  c.SetMouseAction(maZoomWindPos);
  SBZoomWind->setChecked(true);
  SButBlur->setEnabled(false);
  // This callback brings no position. It relies on MousePixPosX and MousePixPosY, which ChartEvent
  // stores at the press before the chart itself sees the event.
  c.OnDblClick = [this](QObject *) {
    Guarded([this] { ChartDoubleClick(MousePixPosX, MousePixPosY); });
  };
  c.OnMouseMoveInChart = [this](QObject *, bool InChart, Qt::KeyboardModifiers, double x,
                                double y) { MouseMoveInChart(InChart, x, y); };
  c.OnMouseMove = [this](QObject *, Qt::KeyboardModifiers, int X, int Y) {
    MousePixPosX = X;
    MousePixPosY = Y;
  };
  c.OnMouseDown = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) {
    ChartMouseDown(b, X, Y);
  };
  c.OnMouseUp = [this](QObject *, Qt::MouseButton b, Qt::KeyboardModifiers, int X, int Y) {
    Guarded([&] { ChartMouseUp(b, X, Y); });
  };
  // Reports for layers other than the active one are dropped. The crosshair comes back before the
  // mark button is looked at, because the left press hides it in every mouse mode.
  c.OnSelectRect = [this](QObject *, int Layer, double LoX, double LoY, double HiX, double HiY) {
    if (Layer != DEridi1->ActiveLayer()) return;
    SetCrossHair(CHLastState);
    if (SButMarkData->isChecked())
      Guarded([&] { MarkDataInPolygon(RectanglePolygon(LoX, LoY, HiX, HiY)); });
  };
  c.OnScaleTickDrawn = [this](QObject *, QPainter &Canvas, TScaleType Scale, double Tick, int X,
                              int Y) {
    const auto label = NominalTickLabel(*FPlotParams, CurrentDataTable(), FHisto, Scale, Tick);
    // Without a nominal label nothing is drawn here.
    if (!label) return;
    // Measured for the canvas's own device, so the label is also placed correctly where the
    // resolution differs from the screen.
    const QFontMetrics fm(Canvas.font(), Canvas.device());
    const int w = fm.horizontalAdvance(*label), h = fm.height();
    // An x label is centred below its tick, a y label ends 8 pixels left of it. With a 30 pixel
    // wide label, a tick at X = 200 starts the x label at 185; a y tick at X = 60 starts it at 22
    // and ends it at 52.
    const bool x = Scale == sctXB || Scale == sctXT;
    const QPoint at = x ? QPoint(X - w / 2, Y + 7) : QPoint(X - w - 8, Y - h / 2);
    // drawText expects the baseline, while the point holds the top edge, so the ascent is added.
    Canvas.drawText(at.x(), at.y() + fm.ascent(), *label);
  };
  c.installEventFilter(this);
  c.setAcceptDrops(true);
  // A text browser receives its mouse events in the viewport, so a filter on HTMemo itself would
  // miss the double click.
  HTMemo->viewport()->installEventFilter(this);
  PopupMenu1 = BuildPopupMenu();

  // The lambda copies b and mode by name, since structured bindings cannot be captured directly
  // before C++20.
  for (auto [b, mode] : {std::pair{SBPan, maPan}, std::pair{SBZoomWind, maZoomWindPos},
                         std::pair{SBZoomDrag, maZoomDrag}})
    connect(b, &QToolButton::clicked, this, [this, b = b, mode = mode] { SetMouseMode(b, mode); });
  connect(SButMarkData, &QToolButton::clicked, this, [this] { MarkButtonClicked(); });
  connect(SButUnMarkData, &QToolButton::clicked, this,
          [this] { Guarded([this] { UnMarkAllData(); }); });
  // Connected to toggled, not clicked, so that snapping also follows when code changes the
  // button's state.
  connect(SButSnapObj, &QToolButton::toggled, this, [this](bool on) { SetSnapping(on); });
  connect(SButBlur, &QToolButton::clicked, this, [this] { Guarded([this] { BlurClicked(); }); });
  connect(SButZoom11, &QToolButton::clicked, this, [this] {
    ShowStatistics(false);
    Guarded([this] { ZoomTo11(); });
  });
  const struct {
    QToolButton *Button, *Opposite;
    bool Up, Abscissa;
  } switches[] = {{SBSwitchUpAbs, SBSwitchDownAbs, true, true},
                  {SBSwitchDownAbs, SBSwitchUpAbs, false, true},
                  {SBSwitchUpOrd, SBSwitchDownOrd, true, false},
                  {SBSwitchDownOrd, SBSwitchUpOrd, false, false}};
  for (const auto &s : switches)
    connect(s.Button, &QToolButton::clicked, this, [this, s] {
      Guarded([&] {
        // A true result reports that the end of the index range is reached, so the pressed button
        // goes off. The opposite button comes on after every completed step.
        if (SwitchDisplayedIndex(s.Up, s.Abscissa)) s.Button->setEnabled(false);
        s.Opposite->setEnabled(true);
        SetBlurButState();
      });
    });
  connect(SBEyeDropX, &QToolButton::clicked, this, [this] { Guarded([this] { EyeDrop(true); }); });
  connect(SBEyeDropY, &QToolButton::clicked, this, [this] { Guarded([this] { EyeDrop(false); }); });
  connect(SBSetupPlot, &QToolButton::clicked, this,
          [this] { Guarded([this] { SBSetupPlotClick(); }); });
}

QMenu *TFrmPlots::BuildPopupMenu() {
  auto *menu = new QMenu(this);
  // PreparePopupMenu finds the entries by object name, so a name changed here must be changed
  // there too, or the lookup returns null and is then dereferenced.
  menu->setObjectName(QStringLiteral("PopupMenu1"));
  connect(AddEntry(menu, "Crosshair1", "BF_Crosshair", true), &QAction::triggered, this,
          [this] { SetCrossHair(!FCrossHair); });
  connect(AddEntry(menu, "PopMenGrid", "BF_Grid", true), &QAction::triggered, this,
          [this] { ToggleGrid(); });
  connect(AddEntry(menu, "PopMenClassColors", "BF_Class Colors", true), &QAction::triggered, this,
          [this] { Guarded([this] { ToggleClassColors(); }); });
  menu->addSeparator();
  PopMenMark = new QMenu(menu);
  PopMenMark->setObjectName(QStringLiteral("PopMenMark"));
  QAction *markEntry = menu->addMenu(PopMenMark);
  // addMenu bypasses AddEntry, so the key is set by hand. Without it TranslateMenu would skip this
  // entry, and it would stay without text, as the submenu is created without a title.
  markEntry->setData(QStringLiteral("BF_Marking Mode"));
  const struct {
    const char *Name, *Key;
    int Mode;
  } modes[] = {{"PopMenMarkRedRect", "BF_Red Marks / Rectangle", 0},
               {"PopMenMarkRedLasso", "BF_Red Marks / Lasso", 2},
               {"PopMenMarkBlueRect", "BF_Blue Marks / Rectangle", 1},
               {"PopMenMarkBlueLasso", "BF_Blue Marks / Lasso", 3}};
  for (const auto &m : modes)
    connect(AddEntry(PopMenMark, m.Name, m.Key), &QAction::triggered, this,
            [this, mode = m.Mode] { SetMarkMode(mode); });
  menu->addSeparator();
  connect(AddEntry(menu, "ToClipBrd2", "BF_Copy to Clipboard"), &QAction::triggered, this,
          [this] { Guarded([this] { CopyChartToClipboard(); }); });
  connect(AddEntry(menu, "ToFile1", "BF_Save as File"), &QAction::triggered, this,
          [this] { Guarded([this] { SaveChartAsFile(); }); });
  connect(AddEntry(menu, "Print1", "BF_Print"), &QAction::triggered, this,
          [this] { Guarded([this] { PrintChart(); }); });
  return menu;
}

// Brings the permanent menu up to date just before it opens. The states are read from the window,
// the chart and the parameters, so changes made elsewhere, for example in the set-up dialog, show
// up here.
void TFrmPlots::PreparePopupMenu() {
  auto entry = [this](const char *Name) {
    return PopupMenu1->findChild<QAction *>(QString::fromLatin1(Name));
  };
  QAction *cross = entry("Crosshair1"), *grid = entry("PopMenGrid"),
          *classes = entry("PopMenClassColors");
  cross->setChecked(FCrossHair);
  grid->setChecked(DEridi1->GridStyle() != gsNone);
  classes->setChecked(FPlotParams->Ident & IdentClassColors);
  const TKindOfDisp k = FPlotParams->KindOfDisp;
  // Class colours are offered for these two kinds alone; for the others the entry is greyed and
  // shown unchecked, though the flag in Ident stays as it is.
  const bool points = k == kdColIdx || k == kdColCol;
  grid->setEnabled(k != kdNProbPlt);
  classes->setEnabled(points);
  if (k == kdNProbPlt) grid->setChecked(false);
  if (!points) classes->setChecked(false);
  TranslateMenu(PopupMenu1);
}

// Makes the four buttons behave as one exclusive group. The cast gives the list a single element
// type, as the mark button has a class of its own.
void TFrmPlots::PressMouseModeButton(QToolButton *Button) {
  for (QToolButton *b : {static_cast<QToolButton *>(SButMarkData), SBPan, SBZoomWind, SBZoomDrag})
    b->setChecked(b == Button);
}

// The scales receive maNone while marking and the chosen mode otherwise; the chart's own action is
// set after them. The statistics text gives way to the chart, so the new mode can be used at once.
void TFrmPlots::SetMouseMode(QToolButton *Button, TMouseActMode Mode) {
  PressMouseModeButton(Button);
  const bool marking = Mode == maSelectRect || Mode == maDrawMTrace;
  SetChartMouseAction(*DEridi1, caScalesX | caScalesY, marking ? maNone : Mode);
  DEridi1->SetMouseAction(Mode);
  ShowStatistics(false);
}

void TFrmPlots::MarkButtonClicked() {
  // The lasso is drawn in the colour of the marks it sets.
  DEridi1->SetMouseTraceColor(TColor(MarkedDataColors[MarkMode() % 2]));
  // The button advanced its mode itself when it was already down.
  SetMouseMode(SButMarkData, SButMarkData->MouseAction());
}

// Continues as if the button had been clicked, so trace colour, pressed button and mouse action
// match the mode chosen in the menu.
void TFrmPlots::SetMarkMode(int Mode) {
  SButMarkData->SetMarkMode(Mode);
  MarkButtonClicked();
}

// Cells are marked first and the other forms told afterwards, so they find the new marks in the
// table. The global function is called with ::, since the member of the same name hides it.
void TFrmPlots::MarkDataInPolygon(const TPDblArray &Polygon) {
  TDataTable &t = CurrentDataTable();
  ::MarkDataInPolygon(t, *FPlotParams, *DEridi1, Polygon, MarkModeToCellState(MarkMode()));
  SButUnMarkData->setEnabled(AnyCellMarked(t));
  BroadcastToForms(this, bcMarks, 0);
}

// If the data editor is open with a container, the marks are cleared through it; otherwise the
// table is changed directly and the broadcast is sent from here.
void TFrmPlots::UnMarkAllData() {
  DEridi1->ClearMouseTrace();
  if (FrmDataEdit && FrmDataEdit->DContainer) {
    FrmDataEdit->DContainer->UnMarkAllElems();
  } else {
    CurrentDataTable().UnmarkAllCells();
    BroadcastToForms(this, bcMarks, 0);
  }
  SButUnMarkData->setEnabled(false);
}

// Caption and zoom are set before the redraw so that it already shows them. A change with neither
// redraw code leaves the chart's items alone.
void TFrmPlots::ApplyIndexChange(const TIndexChange &Change) {
  if (Change.OrdCaption) DEridi1->ScalePropsY(1)->SetCaption(*Change.OrdCaption);
  if (Change.Zoom) SetZoomRange(*DEridi1, *FPlotParams, *Change.Zoom);
  ShowStatistics(false);
  switch (Change.Redraw) {
    case irDisplay:
      DisplayOneWindow(true);
      break;
    case irProcess:
      Process(FPlotParams->KindOfDisp, Change.Block);
      // For the normal probability plot the window is displayed again after Process.
      if (FPlotParams->KindOfDisp == kdNProbPlt) DisplayOneWindow(true);
      break;
    default:
      break;
  }
}

// Returns true when the step hit a bound, which makes the button handler disable itself. The
// parameters are stored even then.
bool TFrmPlots::SwitchDisplayedIndex(bool Up, bool Abscissa) {
  bool bound = false;
  ApplyIndexChange(::SwitchDisplayedIndex(*FPlotParams, CurrentDataTable(), Up, Abscissa, bound));
  StorePlotParamsInReg();
  return bound;
}

void TFrmPlots::SetNewParamsFromEyeDrop(bool AbsOrd, int matix) {
  ApplyIndexChange(::SetNewParamsFromEyeDrop(*FPlotParams, CurrentDataTable(), AbsOrd, matix));
}

// Picks a new variable or object for one axis. Orientation 1 chooses among columns, 0 means there
// is nothing to choose, and other values choose among rows.
void TFrmPlots::EyeDrop(bool Abscissa) {
  const int orient = DisplayOrientation(*FPlotParams);
  if (orient == 0) return;
  TDataTable &t = CurrentDataTable();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int picked = 0;
  if (orient == 1) {
    TFrmSelVar *dlg = FrmSelVar();
    dlg->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dlg->InitSelVar(&t, false, Translator->Translate(QStringLiteral("Variable Selection")));
    // The wait cursor covers filling the list and must go before exec, or it would stay during the
    // whole dialog. The row branch does the same.
    QApplication::restoreOverrideCursor();
    // If several columns are selected, the last one counts.
    if (dlg->exec() == QDialog::Accepted) picked = dlg->GetSelCol(dlg->SelColCount());
  } else {
    TFrmSelObj *dlg = FrmSelObj();
    dlg->HelpTopic = QStringLiteral("selecting_variables_and_objects");
    dlg->InitSelObj(&t, false,
                    Translator->Translate(Abscissa ? QStringLiteral("Select Another Row")
                                                   : QStringLiteral("Select another row")));
    QApplication::restoreOverrideCursor();
    if (dlg->exec() == QDialog::Accepted) picked = dlg->GetSelRow(dlg->SelRowCount());
  }
  // Rows and columns count from 1, so 0 stands for a cancelled dialog.
  if (picked < 1) return;
  SetNewParamsFromEyeDrop(Abscissa, picked);
  StorePlotParamsInReg();
  SetBlurButState();
}

// Marking is barred while the plot is blurred. The mark button may stay pressed meanwhile: a lasso
// mode drops to maNone when blur goes on, and the pressed button gives it back when blur goes off.
void TFrmPlots::BlurClicked() {
  ShowStatistics(false);
  const bool blur = SButBlur->isChecked();
  SButMarkData->setEnabled(!blur && AllowedMarkButtons(*FPlotParams).MarkEnabled);
  if (blur) {
    const TMouseActMode m = DEridi1->MouseAction();
    if (m == maSelectRect || m == maDrawMTrace) DEridi1->SetMouseAction(maNone);
  } else if (SButMarkData->isChecked()) {
    DEridi1->SetMouseAction(SButMarkData->MouseAction());
  }
  DisplayOneWindow(false);
}

// Keeps the rule that the last chart item belongs to snapping while it is on. MoveTo adds a
// placeholder, so the first RemoveLastItem in SnapTo does not take a data item; switching off
// removes the last marker or the unused placeholder.
void TFrmPlots::SetSnapping(bool On) {
  TPlotParams &p = *FPlotParams;
  // A repeated call must stop here: a second "off" would remove an item of the plot itself.
  if (p.FSnapObj == On) return;
  p.FSnapObj = On;
  TDEridi &c = *DEridi1;
  if (On) {
    c.SetDataColor(p.Colors[4]);
    c.MoveTo(0.0, 0.0);
    return;
  }
  c.RemoveLastItem();
  c.SetCaption(QString());
  c.ShowGraf();
}

void TFrmPlots::MouseMoveInChart(bool InChart, double x, double y) {
  const TKindOfDisp k = FPlotParams->KindOfDisp;
  NLabAtt->setVisible(k == kdColIdx || k == kdColCol);
  // The attribute is emptied on each move and filled again by SnapTo alone, so no old value
  // remains once the mouse leaves a point.
  NLabAtt->SetEmpty(true);
  if (!InChart) {
    NLabCurX->SetEmpty(true);
    NLabCurY->SetEmpty(true);
    return;
  }
  // Snapping rests while a zoom is under way; the plain position is shown instead.
  if (FPlotParams->FSnapObj && DEridi1->ZoomState() == zsNormal) {
    SnapTo(x, y);
    return;
  }
  NLabCurX->SetEmpty(false);
  NLabCurY->SetEmpty(false);
  NLabCurX->SetValue(x);
  NLabCurY->SetValue(y);
  DEridi1->CrossHairSetPos(1, x, y);
}

// Moves the marker, crosshair and readings to the item nearest the mouse. If none is found, the
// previous marker and caption stay.
void TFrmPlots::SnapTo(double x, double y) {
  TDEridi &c = *DEridi1;
  double dist = 0;
  const int ix = c.FindNearestItemScreen(x, y, tkNotMoveTo, 0, dist);
  if (ix < 0) return;
  NLabAtt->SetEmpty(false);
  // Copied before the old marker is removed, since the removal shortens the item list and could
  // make the index invalid.
  const TrcChartItem item = c.GetItemParams(ix);
  c.RemoveLastItem();
  const TPointDouble at = SnapPointOf(FPlotParams->KindOfDisp, item);
  NLabCurX->SetEmpty(false);
  NLabCurY->SetEmpty(false);
  NLabCurX->SetValue(at.X);
  NLabCurY->SetValue(at.Y);
  c.CrossHairSetPos(1, at.X, at.Y);
  std::optional<int> attrib;
  c.SetCaption(SnapCaption(*FPlotParams, CurrentDataTable(), FHisto, item, attrib));
  if (attrib) NLabAtt->SetValue(*attrib);
  // Layer and transparency are changed for the marker only and put back afterwards. The marker is
  // added last, which is what lets the next call remove it with RemoveLastItem.
  const int layer = c.ActiveLayer();
  const bool transparent = c.TransparentItems();
  c.SetActiveLayer(1);
  c.SetClassDefault(HighlightClass);
  c.SetTransparentItems(true);
  c.SetDataColor(FPlotParams->Colors[6]);
  c.RectangleRelPix(at.X, at.Y, 5, 5);
  c.SetClassDefault(0);
  c.SetTransparentItems(transparent);
  c.SetActiveLayer(layer);
  c.CrossHair(1).SetLayer(layer);
  c.ShowGraf();
}

void TFrmPlots::ChartMouseDown(Qt::MouseButton Button, int X, int Y) {
  // Saved for every mouse button, because ChartMouseUp restores it for every button.
  CHLastState = FCrossHair;
  FPressPos = QPoint(X, Y);
  if (Button != Qt::LeftButton) return;
  DEridi1->CrossHairSetup(1, FPlotParams->Colors[6], chOff, psSolid, 1);
  // A range drag is armed only if no zoom is running, no lasso has been started and the press lies
  // where DragStartsAt allows it. ChartEvent starts the drag once the mouse has moved far enough.
  FDragArmed = DEridi1->ZoomState() == zsNormal && DEridi1->NumMTracePoints() == 0 &&
               DragStartsAt(ChartFrame(), X, Y);
}

void TFrmPlots::ChartMouseUp(Qt::MouseButton Button, int X, int Y) {
  FDragArmed = false;
  SetCrossHair(CHLastState);
  TDEridi &c = *DEridi1;
  // Handles the lasso; rectangles arrive through OnSelectRect. Trace points count from 1, and the
  // trace is cleared after its points have been copied and used.
  if (SButMarkData->isChecked() && c.MouseAction() == maDrawMTrace && c.NumMTracePoints() > 0) {
    TPDblArray polygon;
    for (int i = 1; i <= c.NumMTracePoints(); ++i) {
      const TColoredPoint pt = c.GetMTracePoint(i);
      polygon.push_back({pt.X, pt.Y});
    }
    MarkDataInPolygon(polygon);
    c.ClearMouseTrace();
    c.update();
  }
  // A release less than 3 pixels from the press, x and y distances added, is a click: (100,50) to
  // (101,51) gives 2 and counts, (102,51) gives 3 and does not.
  const bool click = (QPoint(X, Y) - FPressPos).manhattanLength() < 3;
  if (FPlotParams->KindOfDisp == kdPareto && Button == Qt::LeftButton && click) {
    // A click on a Pareto chart switches between layers 1 and 2, and the crosshair moves along so
    // that its position refers to the active scales.
    c.SetActiveLayer(c.ActiveLayer() == 1 ? 2 : 1);
    c.CrossHair(1).SetLayer(c.ActiveLayer());
    c.ShowGraf();
  }
}

void TFrmPlots::ChartDoubleClick(int x, int y) {
  switch (DblClickZoneOf(ChartFrame(), *FPlotParams, x, y)) {
    case dzcStatistics: {
      ShowStatistics(true);
      // Counts the uses of this double click: a stored 4 becomes 5, and 5 is left alone. The
      // tooltip is cleared either way.
      const int hint = GetRegValueAsInt(HKEY_CURRENT_USER, MainRegKey, "DblClkHint");
      if (hint < DblClkHintMax)
        SetRegValue(HKEY_CURRENT_USER, MainRegKey, "DblClkHint", QString::number(hint + 1));
      DEridi1->setToolTip(QString());
      break;
    }
    case dzcOrdCaption:
      EditAxisCaption(true);
      break;
    case dzcAbsCaption:
      EditAxisCaption(false);
      break;
    default:
      break;
  }
}

void TFrmPlots::EditAxisCaption(bool Ordinate) {
  TFrmEdString *dlg = SharedDialog<TFrmEdString>(QStringLiteral("TFrmEdString"));
  dlg->HelpContext = QStringLiteral("labeling_of_axes");
  const QWidget *frame = parentWidget() ? parentWidget() : this;
  const QPoint topLeft = frame->mapToGlobal(QPoint(0, 0));
  const TDEridi &c = *DEridi1;
  // Centre of the plotting area, not of the widget: width 600 with margins 60 and 20 gives 60 +
  // 520 / 2 = 320, so the dialog's left edge lies 220 pixels into the frame.
  const int centre = c.MarginLeft() + (c.Width() - c.MarginLeft() - c.MarginRight()) / 2;
  dlg->move(Ordinate ? topLeft + QPoint(20, 200)
                     : QPoint(topLeft.x() + centre - 100, topLeft.y() + frame->height() + 100));
  dlg->setWindowTitle(Translator->Translate(
      QStringLiteral("MSG_ENTERLABEL"), {Ordinate ? QStringLiteral("y") : QStringLiteral("x")}));
  TScaleProps *scale = Ordinate ? static_cast<TScaleProps *>(DEridi1->ScalePropsY(1))
                                : static_cast<TScaleProps *>(DEridi1->ScalePropsX(1));
  dlg->Edit->setText(scale->Caption());
  // Cancel leaves both the parameter and the shown caption untouched; OK sets the two together.
  if (dlg->exec() != QDialog::Accepted) return;
  const QString text = dlg->Edit->text();
  (Ordinate ? FPlotParams->FixLblY : FPlotParams->FixLblX) = text;
  scale->SetCaption(text);
}

void TFrmPlots::ToggleGrid() {
  TPlotParams &p = *FPlotParams;
  p.GridVisible = !p.GridVisible;
  // The grid is a property of the chart, so repainting is enough and the data need not be
  // displayed again.
  DEridi1->SetGridStyle(p.GridVisible ? gsDotLines : gsNone);
  DEridi1->ShowGraf();
}

void TFrmPlots::ToggleClassColors() {
  // Flips one bit and keeps the attribute choice held in the other bits of Ident.
  FPlotParams->Ident ^= IdentClassColors;
  StorePlotParamsInReg();
  DisplayOneWindow(true);
}

// Carries just the slot number as decimal text; the receiving window looks up the source and reads
// its range at that moment. The caller takes over the returned object.
QMimeData *TFrmPlots::RangeDragData() const {
  auto *data = new QMimeData;
  data->setData(PlotSlotMime, QByteArray::number(FPlotID));
  return data;
}

// Serves both the test while dragging and the drop itself. With Apply false nothing changes and
// the result tells whether a drop would be accepted. An unreadable number or a slot without a plot
// window is refused.
bool TFrmPlots::DropRangeFrom(const QMimeData *Data, int x, int y, bool Apply) {
  if (!Data || !Data->hasFormat(PlotSlotMime)) return false;
  bool ok = false;
  const int slot = Data->data(PlotSlotMime).toInt(&ok);
  const auto *source = ok ? qobject_cast<TFrmPlots *>(ChartWindow(slot)) : nullptr;
  const TChartFrame frame = ChartFrame();
  if (!source || !DropAccepted(FPlotParams->KindOfDisp, frame, x, y)) return false;
  if (!Apply) return true;
  const TRectDouble r =
      DroppedRange(DropZoneOf(frame, x, y), RangeOf(*DEridi1), RangeOf(source->Chart()));
  DEridi1->SetRange(0, r.Left, r.Top, r.Right, r.Bottom);
  DEridi1->ShowGraf();
  return true;
}

bool TFrmPlots::ChartEvent(QEvent *e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    // Only notes the position; returning false lets the chart handle the press as usual.
    case QEvent::MouseButtonDblClick: {
      const QPoint at = static_cast<QMouseEvent *>(e)->position().toPoint();
      MousePixPosX = at.x();
      MousePixPosY = at.y();
      return false;
    }
    case QEvent::MouseMove: {
      const auto *m = static_cast<QMouseEvent *>(e);
      if (!FDragArmed || !(m->buttons() & Qt::LeftButton)) return false;
      if ((m->position().toPoint() - FPressPos).manhattanLength() <
          QApplication::startDragDistance())
        return false;
      // Disarmed and restored before exec, which runs until the drop and may swallow the release
      // that ChartMouseUp would otherwise act on. Qt deletes the drag object itself.
      FDragArmed = false;
      SetCrossHair(CHLastState);
      auto *drag = new QDrag(this);
      drag->setMimeData(RangeDragData());
      drag->exec(Qt::CopyAction);
      return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Enter and move events both derive from QDropEvent, so one cast covers the two.
      auto *d = static_cast<QDropEvent *>(e);
      const QPoint at = d->position().toPoint();
      if (DropRangeFrom(d->mimeData(), at.x(), at.y(), false))
        d->acceptProposedAction();
      else
        d->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto *d = static_cast<QDropEvent *>(e);
      const QPoint at = d->position().toPoint();
      // Stays false if the guarded call ends early, and the drop is then reported as ignored.
      bool done = false;
      Guarded([&] { done = DropRangeFrom(d->mimeData(), at.x(), at.y(), true); });
      done ? d->acceptProposedAction() : d->ignore();
      return true;
    }
    case QEvent::ContextMenu: {
      PreparePopupMenu();
      PopupMenu1->exec(static_cast<QContextMenuEvent *>(e)->globalPos());
      return true;
    }
    default:
      return false;
  }
}

// Chart events go to ChartEvent, where true keeps them from the chart. A double click on the
// statistics text returns to the plot.
bool TFrmPlots::eventFilter(QObject *watched, QEvent *e) {
  if (watched == DEridi1) return ChartEvent(e);
  if (watched == HTMemo->viewport() && e->type() == QEvent::MouseButtonDblClick) {
    ShowStatistics(false);
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void TFrmPlots::CopyChartToClipboard() {
  DEridi1->CopyToClipboard(false);
}

void TFrmPlots::SaveChartAsFile() {
  SaveChartWithDialog(*DEridi1);
}

void TFrmPlots::PrintChart() {
  // The hourglass while the dialog is built; the dialog itself shows the normal cursor.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TfrmPrtPlot *dlg = SharedDialog<TfrmPrtPlot>(QStringLiteral("TfrmPrtPlot"));
  // Set for each print, as the dialog is shared and may still point to another window's chart.
  dlg->PlotChart = DEridi1;
  QApplication::restoreOverrideCursor();
  dlg->exec();
}
