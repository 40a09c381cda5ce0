// The scatter-plot matrix window: the grid of cells, the command panel, inking and marking.
#include "exploration/frmscatterplots.h"

#include "charts/deridi.h"
#include "controls/colsel.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "exploration/frmstatwindow.h"
#include "exploration/frmxyzcontrols.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/configlaunchers.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmprotoc.h"
#include "shell/frmsharedservices.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/launchers.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int VarListWidth = 170;  // the least width of the variables' column
// Blue is in the high byte of these values, so kCream is the same colour as #FFFBF0 in
// StyleHeader. kLightGray is 0xF0F0F0, 240 in each channel.
constexpr TColor kLightGray = 15790320, kWhite = 0xFFFFFF, kCream = 0xF0FBFF;
constexpr TColor kLime = 0x00FF00;
constexpr int kHeaderSize = 24;

// A header whose text runs upwards.
class TTurnedLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Moving the origin to the lower left corner and turning by -90 degrees makes the painter's x
  // axis run upwards. The text rectangle therefore swaps the sides: a label 24 wide and 120 high
  // draws its text into a box 120 by 24.
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::darkGray);
    // A rectangle drawn with a one pixel pen reaches one pixel past its right and lower side, so
    // it is made smaller to keep the frame inside the label.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(palette().windowText().color());
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
  }
};

void StyleHeader(QLabel *l) {
  l->setAutoFillBackground(true);
  l->setStyleSheet(QStringLiteral("background: #FFFBF0; border: 1px solid gray; font-size: 8pt"));
  l->setAlignment(Qt::AlignCenter);
}

}  // namespace

// Builds the head, the command panel and the scroll bars only. The charts come later from InitGUI,
// and until then FormResize, ShowHeaders and ShowVars return at once because FGridBuilt is false.
TFrmScatterPlots::TFrmScatterPlots(QWidget *parent) : QWidget(parent) {
  setObjectName(QLatin1String(ScatterPlotsWindowClass));
  setWindowTitle(QStringLiteral("BF_Scatter Plots"));
  resize(900, 700);
  PnlHead = new QWidget(this);
  PnlHead->setFixedHeight(30);
  auto *head = new QHBoxLayout(PnlHead);
  head->setContentsMargins(4, 2, 4, 2);
  head->addStretch(1);
  SButHelp = NewToolButton(PnlHead, "SButHelp", QStringLiteral("BF_Help"), {});
  connect(SButHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("scatter_plots")); });
  head->addWidget(SButHelp);
  OOButMDI = NewMDIToggle(this);
  head->addWidget(OOButMDI);
  BuildCommandPanel();
  SBarVarX = new QScrollBar(Qt::Horizontal, this);
  SBarVarX->setObjectName(QStringLiteral("SBarVarX"));
  SBarVarY = new QScrollBar(Qt::Vertical, this);
  SBarVarY->setObjectName(QStringLiteral("SBarVarY"));
  for (QScrollBar *bar : {SBarVarX, SBarVarY}) {
    // The bars can't move until RLVarsCheckedChange sets their maximum from the number of checked
    // variables.
    bar->setRange(0, 0);
    // Either bar copies both positions into the layout, so one handler serves both. The headers
    // have to follow the cells, as both look up their variables through the same scroll position.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      FLayout.Xpos = SBarVarX->value();
      FLayout.Ypos = SBarVarY->value();
      ShowHeaders();
      ShowVars();
    });
  }
  // Runs after all the fixed controls are built, so that their BF_ captions are found and
  // replaced.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QLatin1String(ScatterPlotsWindowClass), QStringLiteral("Scatter Plots"),
                     fcFree);
}

TFrmScatterPlots::~TFrmScatterPlots() = default;

void TFrmScatterPlots::BuildCommandPanel() {
  PnlCmd = new QWidget(this);
  PnlCmd->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto *v = new QVBoxLayout(PnlCmd);
  v->setContentsMargins(4, 0, 4, 4);
  // At least this wide, and as wide as its translated controls need: a minimum width set on the
  // panel would override what its layout needs.
  v->addStrut(192);
  // The panel is placed by hand, outside any layout: its own layout holds its least size.
  v->setSizeConstraint(QLayout::SetMinimumSize);
  RLVars = new TReportListView(PnlCmd);
  RLVars->setObjectName(QStringLiteral("RLVars"));
  RLVars->SetNrOfColumns(1);
  RLVars->SetColCheckMode(1, cmBox);
  RLVars->SetDefaultRowHeight(18);
  RLVars->SetColWidths(1, VarListWidth);
  // The list calls this while it is still handling the change. The queued call waits until control
  // is back in the event loop, so RLVarsCheckedChange reads the finished checks; it is dropped if
  // this window is destroyed first.
  RLVars->OnCheckedChange = [this](QObject *, bool &, int, int) {
    QMetaObject::invokeMethod(
        this, [this] { RLVarsCheckedChange(); }, Qt::QueuedConnection);
  };
  v->addWidget(RLVars, 1);
  auto *varButtons = new QHBoxLayout;
  SButAllVars = NewToolButton(PnlCmd, "SButAllVars", QStringLiteral("\u2611"),
                              QStringLiteral("BF_activate all variables"));
  SButNoVars = NewToolButton(PnlCmd, "SButNoVars", QStringLiteral("\u2610"),
                             QStringLiteral("BF_deactivate all but one variable"));
  connect(SButAllVars, &QToolButton::clicked, this, [this] { SetAllChecks(true); });
  connect(SButNoVars, &QToolButton::clicked, this, [this] { SetAllChecks(false); });
  varButtons->addWidget(SButAllVars);
  varButtons->addWidget(SButNoVars);
  varButtons->addStretch(1);
  v->addLayout(varButtons);
  OOButReg = NewToolButton(PnlCmd, "OOButReg", QStringLiteral("BF_Show Reg. Line"), {});
  OOButConnectedDots =
      NewToolButton(PnlCmd, "OOButConnectedDots", QStringLiteral("BF_Connect Dots"), {});
  SButCrossCorrTab =
      NewToolButton(PnlCmd, "SButCrossCorrTab", QStringLiteral("BF_Cross Corr. Table"), {});
  for (QToolButton *b : {OOButReg, OOButConnectedDots, SButCrossCorrTab}) {
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    v->addWidget(b);
  }
  // The state of these two buttons isn't stored anywhere else: ShowVars reads it from them at each
  // redraw.
  for (QToolButton *b : {OOButReg, OOButConnectedDots}) {
    b->setCheckable(true);
    connect(b, &QToolButton::toggled, this, [this] { ShowVars(); });
  }
  connect(SButCrossCorrTab, &QToolButton::clicked, this, [] {
    if (FrmVarelo) FrmVarelo->CalcAndShowCrossCorr(cmCorr);
  });
  NLabX = new QLabel(QStringLiteral("X = "), PnlCmd);
  NLabY = new QLabel(QStringLiteral("Y = "), PnlCmd);
  NLInkedObjs = new QLabel(QStringLiteral("0"), PnlCmd);
  NLInkedObjs->setObjectName(QStringLiteral("NLInkedObjs"));
  for (QLabel *l : {NLabX, NLabY, NLInkedObjs}) v->addWidget(l);
  // The ink colour is copied into InkColor, from which ShowVars hands it to each cell; the set of
  // inked rows is not changed.
  CSelMarkColor = NewXyzColorSelector(PnlCmd, "CSelMarkColor", kLime, [this] {
    InkColor = CSelMarkColor->SelColor();
    ShowVars();
  });
  v->addWidget(CSelMarkColor);
  auto *inkButtons = new QGridLayout;
  SButMarkAInkedObjs =
      NewToolButton(PnlCmd, "SButMarkAInkedObjs", QStringLiteral("A"),
                    QStringLiteral("BF_mark inked objects as type A in table editor"));
  SButMarkBInkedObjs =
      NewToolButton(PnlCmd, "SButMarkBInkedObjs", QStringLiteral("B"),
                    QStringLiteral("BF_mark inked objects as type B in table editor"));
  SButUnink = NewToolButton(PnlCmd, "SButUnink", QStringLiteral("\u2205"),
                            QStringLiteral("BF_remove inking of the data"));
  SButUnMark = NewToolButton(PnlCmd, "SButUnMark", QStringLiteral("\u2715"),
                             QStringLiteral("BF_remove all marks"));
  connect(SButMarkAInkedObjs, &QToolButton::clicked, this, [this] { MarkInkedObjects(csMarkA); });
  connect(SButMarkBInkedObjs, &QToolButton::clicked, this, [this] { MarkInkedObjects(csMarkB); });
  connect(SButUnink, &QToolButton::clicked, this, [this] { UninkClick(); });
  connect(SButUnMark, &QToolButton::clicked, this, [this] { UnMarkClick(); });
  int k = 0;
  // All four start disabled. InkedChanged enables the first three when at least one row is inked,
  // and the last one when the table carries marks.
  for (QToolButton *b : {SButMarkAInkedObjs, SButMarkBInkedObjs, SButUnink, SButUnMark}) {
    b->setEnabled(false);
    inkButtons->addWidget(b, 0, k++);
  }
  v->addLayout(inkButtons);
}

void TFrmScatterPlots::InitGUI() {
  // Launched calls this at each launch, so a second call must not create the charts again.
  if (FGridBuilt) return;
  LastActiveX = LastActiveY = 1;
  CtrlKeyDown = false;
  InkColor = kLime;
  for (int i = 1; i <= ScatterCells; ++i) {
    HeaderCols[i - 1] = new QLabel(this);
    HeaderRows[i - 1] = new TTurnedLabel(this);
    for (QLabel *l : {HeaderCols[i - 1], HeaderRows[i - 1]}) StyleHeader(l);
    // The first index is the column of the grid and the second the row, in ScatPlt as well as in
    // the names: ScatPlt23 is column 2, row 3.
    for (int j = 1; j <= ScatterCells; ++j) {
      auto *chart = new TDEridi(this);
      chart->setObjectName(QStringLiteral("ScatPlt%1%2").arg(i).arg(j));
      // Packs the cell into one number with the row as the tens digit: column 2, row 3 gives 32.
      chart->setProperty("Tag", i + 10 * j);
      chart->ScalePropsX(1)->SetVisible(false);
      chart->ScalePropsY(1)->SetVisible(false);
      chart->SetMarginLeft(1);
      chart->SetMarginRight(1);
      chart->SetMarginTop(1);
      chart->SetMarginBottom(1);
      chart->SetMouseAction(maDrawMTrace);
      chart->SetMouseTraceColor(0x0000FF);
      ConnectChart(chart, i, j);
      ScatPlt[i - 1][j - 1] = chart;
    }
  }
  // Must be set before FormResize, which does nothing while the flag is false.
  FGridBuilt = true;
  FormResize();
}

// The cell's indices are captured by value, so each chart reports its own place in the grid. The
// handlers look up variables only when called, which keeps them valid when the grid is scrolled.
void TFrmScatterPlots::ConnectChart(TDEridi *Chart, int I, int J) {
  Chart->OnMouseDown = [this, I, J](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    ActivateCell(I, J);
  };
  Chart->OnMouseUp = [this, Chart, I, J](QObject *, Qt::MouseButton, Qt::KeyboardModifiers Shift,
                                         int, int) {
    // A click that drew no lasso leaves no trace points and must not change the inked rows.
    if (Chart->NumMTracePoints() < 1) return;
    // Ctrl adds to the inked rows instead of replacing them. It counts if either the tracked key
    // state or the modifiers of the release event report it.
    InkPolygon(I, J, MouseTracePolygon(*Chart), CtrlKeyDown || (Shift & Qt::ControlModifier));
  };
  Chart->OnDblClick = [this, I, J](QObject *) { CellDoubleClicked(I, J); };
  Chart->OnMouseMoveInChart = [this](QObject *, bool InChart, Qt::KeyboardModifiers, double x,
                                     double y) {
    // Outside the chart area the labels keep the last values shown.
    if (!InChart) return;
    NLabX->setText(QStringLiteral("X = ") + ShownNumber(x));
    NLabY->setText(QStringLiteral("Y = ") + ShownNumber(y));
  };
  // Routes the chart's key events through eventFilter, which keeps CtrlKeyDown up to date.
  Chart->installEventFilter(this);
}

void TFrmScatterPlots::ActivateCell(int I, int J) {
  // The former cell gets its normal colour back first, while LastActiveX and LastActiveY still
  // point to it.
  if (TDEridi *old = Cell(LastActiveX, LastActiveY))
    old->SetChartColor(CellColor(LastActiveX, LastActiveY));
  LastActiveX = I;
  LastActiveY = J;
  TDEridi *chart = Cell(I, J);
  chart->SetChartColor(kCream);
  // Key events go to the widget with the focus, so the Ctrl tracking in eventFilter depends on
  // this.
  chart->setFocus();
  chart->ShowGraf();
}

TColor TFrmScatterPlots::CellColor(int I, int J) const {
  return FLayout.Diagonal(I, J) ? kLightGray : kWhite;
}

// Places everything by hand, since the window has no layout: head on top, command panel at the
// right, scroll bars 20 pixels thick along the grid. It has to run after a change in the number of
// variables too, because the cell size depends on Span().
void TFrmScatterPlots::FormResize() {
  if (!FGridBuilt) return;
  // Used as a divisor below, so it must be at least 1 even when no variable is assigned.
  const int n = FLayout.Span();
  const bool scroll = FLayout.NumVarAss() > ScatterCells;
  SBarVarX->setEnabled(scroll);
  SBarVarY->setEnabled(scroll);
  const int headH = PnlHead->height(), w = width(), h = height();
  PnlHead->setGeometry(0, 0, w, headH);
  PnlCmd->setGeometry(w - PnlCmd->width(), headH, PnlCmd->width(), h - headH);
  SBarVarX->setGeometry(0, h - 20, w - PnlCmd->width() - 20, 20);
  SBarVarY->setGeometry(w - PnlCmd->width() - 20, headH, 20, h - headH - 20);
  // Whole pixels only; the remainder stays free at the edge. For a window 900 wide, a panel of 200
  // and a span of 5 this is (900 - 200 - 20 - 24) / 5 = 131.
  const int W = (w - PnlCmd->width() - 20 - kHeaderSize) / n;
  const int H = (h - 20 - headH - kHeaderSize) / n;
  // Hidden cells are placed as well; those beyond the span land outside the visible grid, and
  // ShowVars decides which ones are shown.
  for (int i = 1; i <= ScatterCells; ++i) {
    HeaderCols[i - 1]->setGeometry((i - 1) * W + kHeaderSize + 1, headH, W - 1, kHeaderSize);
    HeaderRows[i - 1]->setGeometry(0, (i - 1) * H + headH + kHeaderSize + 1, kHeaderSize, H - 1);
    for (int j = 1; j <= ScatterCells; ++j)
      Cell(i, j)->setGeometry((i - 1) * W + kHeaderSize, (j - 1) * H + headH + kHeaderSize, W, H);
  }
}

bool TFrmScatterPlots::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::KeyPress)
    CtrlKeyDown = static_cast<QKeyEvent *>(Event)->modifiers() & Qt::ControlModifier;
  else if (Event->type() == QEvent::KeyRelease)
    CtrlKeyDown = false;
  // The event is only observed here and still reaches the chart.
  return QWidget::eventFilter(Watched, Event);
}

void TFrmScatterPlots::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TFrmScatterPlots::ShowHeaders() {
  if (!FGridBuilt) return;
  const TDataTable &t = CurrentDataTable();
  for (int i = 1; i <= ScatterCells; ++i) {
    // A value of 0 or less means that no variable falls on this column or row; its header is then
    // emptied and hidden.
    const int vx = FLayout.VarOfColumn(i), vy = FLayout.VarOfRow(i);
    HeaderCols[i - 1]->setText(vx > 0 ? t.ColName(vx) : QString());
    HeaderCols[i - 1]->setVisible(vx > 0);
    HeaderRows[i - 1]->setText(vy > 0 ? t.ColName(vy) : QString());
    HeaderRows[i - 1]->setVisible(vy > 0);
  }
}

// Redraws the whole grid from the current state: the table, the layout, the inked rows and the
// buttons. Nothing is cached per cell, so every handler that changes one of these simply calls
// this.
void TFrmScatterPlots::ShowVars() {
  if (!FGridBuilt || FLayout.VarAss.empty()) return;
  const TDataTable &t = CurrentDataTable();
  // Marks are read from the table at each redraw, while inking lives only in FInked; a cell gets
  // both and can show them separately.
  const std::vector<bool> marked = MarkedRows(t);
  TScatterCellLook look;
  look.ConnectDots = OOButConnectedDots->isChecked();
  look.RegressionLine = OOButReg->isChecked();
  look.InkColor = InkColor;
  look.MarkColors = MarkedDataColors;
  for (int i = 1; i <= ScatterCells; ++i)
    for (int j = 1; j <= ScatterCells; ++j) {
      TDEridi *chart = Cell(i, j);
      // With fewer variables than grid cells, the rest is cleared and hidden, so no old plot comes
      // back when the cell is used again.
      if (!FLayout.InUse(i, j)) {
        chart->ClearGraf();
        chart->SetChartColor(kLightGray);
        chart->hide();
        continue;
      }
      chart->show();
      // Holds back painting while the cell is rebuilt, so the single ShowGraf at the end shows the
      // finished plot.
      chart->SetSuppressPaint(true);
      if (FLayout.Diagonal(i, j)) {
        // A diagonal cell shows the frequencies of one variable, so there is no lasso. Both
        // branches set the mouse action because a chart keeps its last one, and a cell can change
        // its kind when the variables or the scroll position change.
        chart->SetMouseAction(maNone);
        DrawDiagonalCell(*chart, t, FLayout.VarOfColumn(i));
      } else {
        chart->SetMouseAction(maDrawMTrace);
        DrawScatterCell(*chart, t, FLayout.VarOfColumn(i), FLayout.VarOfRow(j), FInked, marked,
                        look);
      }
      // The active cell keeps its cream background through a redraw; the others go back to gray or
      // white.
      chart->SetChartColor(i == LastActiveX && j == LastActiveY ? kCream : CellColor(i, j));
      chart->SetSuppressPaint(false);
      chart->ShowGraf();
    }
}

void TFrmScatterPlots::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. They are skipped so that the user's choice of variables survives.
  if (!event->spontaneous()) ResetVariables();
}

// Fills the list so that row r stands for column r of the table. RLVarsCheckedChange relies on
// this match when it turns checked rows into variable numbers.
void TFrmScatterPlots::ResetVariables() {
  const TDataTable &t = CurrentDataTable();
  RLVars->SetNrOfRows(t.NrOfColumns());
  RLVars->SetColName(1, XyzTr(QStringLiteral("Variables")));
  FLayout.VarAss.clear();
  for (int c = 1; c <= t.NrOfColumns(); ++c) {
    RLVars->SetElem(1, c, t.ColName(c));
    RLVars->SetElemChecked(1, c, true);
    FLayout.VarAss.push_back(c);
  }
  // A long name widens its column, which the list then scrolls, instead of being cut.
  RLVars->AutoColWidth(1, true, 4);
  RLVars->SetColWidths(1, std::max(RLVars->GetColWidths(1), VarListWidth));
  RLVarsCheckedChange();
}

void TFrmScatterPlots::SetAllChecks(bool All) {
  // With All false, row 1 stays checked, so the button never leaves the grid without a variable.
  for (int r = 1; r <= RLVars->NrOfRows(); ++r) RLVars->SetElemChecked(1, r, All || r == 1);
  RLVarsCheckedChange();
}

// Rebuilds the assignment in list order: with rows 1, 3 and 4 checked, VarAss becomes 1, 3, 4 and
// the second grid column shows variable 3 when not scrolled.
void TFrmScatterPlots::RLVarsCheckedChange() {
  FLayout.VarAss.clear();
  for (int r = 1; r <= RLVars->NrOfRows(); ++r)
    if (RLVars->GetElemChecked(1, r)) FLayout.VarAss.push_back(r);
  // Unchecking variables can leave the scroll position beyond the new end, so it is corrected
  // before the bars and cells use it.
  FLayout.ClampScroll();
  for (QScrollBar *bar : {SBarVarX, SBarVarY}) {
    // Lowering the maximum can change a bar's value. Blocked, it doesn't start the scroll handler,
    // which would copy both positions and redraw while only one bar is adjusted.
    const QSignalBlocker block(bar);
    bar->setMaximum(FLayout.ScrollMax());
  }
  SBarVarX->setValue(FLayout.Xpos);
  SBarVarY->setValue(FLayout.Ypos);
  ShowHeaders();
  ShowVars();
  // The number of cells side by side may have changed, and with it the cell size.
  FormResize();
}

void TFrmScatterPlots::Launched() {
  // Must come first: the calls below draw nothing before the charts exist.
  InitGUI();
  RLVarsCheckedChange();
  const TDataTable &t = CurrentDataTable();
  // Replaces any earlier inking, so after a launch the inked rows are those that carry marks in
  // the table.
  FInked = MarkedRows(t);
  InkedChanged();
  ShowVars();
  ShowHeaders();
  FormResize();
}

int TFrmScatterPlots::InkedCount() const {
  return int(std::count(FInked.begin(), FInked.end(), true));
}

bool TFrmScatterPlots::AnyMarks() const {
  return CurrentDataTable().IfAnyCellHasCellState(0, 0, 0, 0, csMarkA | csMarkB);
}

// To be called after each change of FInked: it brings the counter and the buttons in line.
// Removing marks depends on the table and not on the inking, so its button is tested separately.
void TFrmScatterPlots::InkedChanged() {
  const int n = InkedCount();
  NLInkedObjs->setText(QString::number(n));
  for (QToolButton *b : {SButUnink, SButMarkAInkedObjs, SButMarkBInkedObjs}) b->setEnabled(n > 0);
  SButUnMark->setEnabled(AnyMarks());
}

void TFrmScatterPlots::InkPolygon(int I, int J, const TPDblArray &Polygon, bool Add) {
  if (Polygon.empty()) return;
  // Row r is kept at index r and index 0 is unused, so 100 rows need 101 entries. Rows added since
  // the last time start without ink.
  FInked.resize(CurrentDataTable().NrOfRows() + 1, false);
  InkRowsInPolygon(*Cell(I, J), Polygon, Add, FInked);
  InkedChanged();
  // All cells are redrawn, because a row inked in one plot is highlighted in every other plot too.
  ShowVars();
  // The lasso has done its work. Trace points left behind would count as a polygon in the mouse
  // release handler.
  Cell(I, J)->ClearMouseTrace();
}

// Turns inked rows into marks of the table by marking the cells of every column in the row. The
// inking itself stays, so the same rows can be marked as the other type next.
void TFrmScatterPlots::MarkInkedObjects(uint8_t Bit) {
  TDataTable &t = CurrentDataTable();
  TNTabEd *grid = FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
  // Stops the grid from repainting for each cell: 200 inked rows with 10 columns would be 2000
  // single changes.
  if (grid) grid->SetSuppressPaint(true);
  // Limited by both sizes, as FInked may be empty or shorter or longer than the table has rows.
  for (int r = 1; r < int(FInked.size()) && r <= t.NrOfRows(); ++r)
    if (FInked[r])
      for (int c = 1; c <= t.NrOfColumns(); ++c) {
        // With an open table editor the marks go through its grid; otherwise the bit is added to
        // the cell's state, which keeps the other bits.
        if (grid)
          (Bit == csMarkA ? grid->SetElemMarkedA(c, r, true) : grid->SetElemMarkedB(c, r, true));
        else
          t.SetCellState(c, r, t.CellState(c, r) | Bit);
      }
  if (grid) grid->SetSuppressPaint(false);
  // Tells the other windows that the marks have changed; this window redraws itself below.
  BroadcastToForms(this, bcMarks, 0);
  SButUnMark->setEnabled(AnyMarks());
  ShowVars();
}

void TFrmScatterPlots::UninkClick() {
  // Clears the flags but keeps the length of the vector. The marks in the table are not touched.
  std::fill(FInked.begin(), FInked.end(), false);
  InkedChanged();
  ShowVars();
}

// The counterpart of UninkClick: it removes the marks from the table and leaves the inked rows as
// they are. As in MarkInkedObjects, the editor's grid does the work when there is one.
void TFrmScatterPlots::UnMarkClick() {
  if (FrmDataEdit && FrmDataEdit->DContainer)
    FrmDataEdit->DContainer->UnMarkAllElems();
  else
    CurrentDataTable().UnmarkAllCells();
  SButUnMark->setEnabled(false);
  BroadcastToForms(this, bcMarks, 0);
  ShowVars();
}

void TFrmScatterPlots::CellDoubleClicked(int I, int J) {
  const int x = FLayout.VarOfColumn(LastActiveX), y = FLayout.VarOfRow(LastActiveY);
  ActivateCell(I, J);
  // The double click also began with a mouse press on the chart, so a mouse action started by it
  // is dropped before the report opens.
  Cell(I, J)->MouseBoxAbort();
  TFrmProtoc *report = FrmProtoc();
  // A variable number below 1 means the cell has no variable on that axis, and then there is
  // nothing to report.
  if (!report || x < 1 || y < 1) return;
  report->CreateXYProtocol(x, y);
  report->SetHelpTopicID(QStringLiteral("scatter_plots"));
  report->ShowInFront();
}

void TFrmScatterPlots::BroadcastReceived(int ChangeBits, int NewData) {
  // This value closes the window, and the return keeps the code below from reading the table after
  // that.
  if (NewData == 1) {
    CloseFramedWindow(this);
    return;
  }
  if (ChangeBits & bcHeadings) {
    const TDataTable &t = CurrentDataTable();
    // Only the names are renewed, so the checks stay. The loop stops at the shorter of list and
    // table, in case the number of columns has changed.
    for (int r = 1; r <= RLVars->NrOfRows() && r <= t.NrOfColumns(); ++r)
      RLVars->SetElem(1, r, t.ColName(r));
    ShowHeaders();
  }
  if (ChangeBits & (bcValues | bcMarks)) {
    // The number of rows may have changed with the values. The inked rows keep their numbers;
    // surplus entries are cut off and new ones start without ink.
    FInked.resize(CurrentDataTable().NrOfRows() + 1, false);
    ShowVars();
  }
}
