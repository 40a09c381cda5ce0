// The univariate statistics window: data range, variable grid, the three pages computed on a
// worker, the box plot's menu and tiling beside the data editor.
#include "exploration/frmunivarstat.h"

#include "charts/boxplot.h"
#include "controls/messagedialog.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "datatable/datatable.h"
#include "exploration/frmchartexport.h"
#include "exploration/plotstatsview.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmdataedit.h"
#include "shell/frmeditorkeys.h"
#include "shell/frmhtmlview.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/statisticstexts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A leading "BF_" only marks a key and is cut off before the lookup, while other keys such as
// MSG_ALLVARS_LONGTIME go through whole. Without a Translator the key comes back unchanged, prefix
// included, and Params are not used.
QString Tr(const QString &Key, const QStringList &Params = {}) {
  if (!Translator) return Key;
  return Translator->Translate(Key.startsWith(QLatin1String("BF_")) ? Key.mid(3) : Key, Params);
}

// Gives the page builders access to Tr. It is called from the worker callable in Recalculate, so
// it must stay free of widget access.
const TTranslate PageTranslate = [](const QString &Key, const QStringList &Params) {
  return Tr(Key, Params);
};

constexpr int GridColumns = 5;
// MinWidth is also the width the window takes when SButTileClick puts it beside the data editor.
constexpr int MinWidth = 670, MinHeight = 500;
// Indexed by the current tab, so the order must match the addTab calls in BuildPages.
const char *const HelpTopics[] = {"univariate_descriptors", "frequencies", "boxplots"};

QToolButton *NewButton(QWidget *Parent, const char *Name, const QString &Text, bool Checkable) {
  auto *b = new QToolButton(Parent);
  b->setObjectName(QLatin1String(Name));
  b->setText(Text);
  b->setCheckable(Checkable);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// Maps a 1-based data column to its 1-based cell, filling the grid row by row. With five grid
// columns, column 5 lands in cell (5, 1) and column 7 in cell (2, 2), since 6 % 5 + 1 = 2 and 6 /
// 5 + 1 = 2. Filling, ticking and reading the grid all go through this mapping and so must agree
// on it.
void CellOfColumn(int Col, int &GridCol, int &GridRow) {
  GridCol = (Col - 1) % GridColumns + 1;
  GridRow = (Col - 1) / GridColumns + 1;
}

}  // namespace

// FBoxTable is created in the initializer list because BuildPages hands its raw pointer to the box
// plot. No data is read here; the variable grid stays unfilled until InitVarSel, which OpenOnPage
// calls.
TFrmUniVarStat::TFrmUniVarStat(QWidget *parent)
    : QWidget(parent), FBoxTable(std::make_unique<TDataTable>()) {
  setObjectName(QLatin1String(UniVarStatWindowClass));
  setWindowTitle(QStringLiteral("BF_Univariate Statistical Descriptors"));
  setMinimumSize(MinWidth, MinHeight);
  resize(760, 580);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildTopBar());
  RLVars = new TReportListView(this);
  RLVars->setObjectName(QStringLiteral("RLVars"));
  RLVars->SetNrOfColumns(GridColumns);
  RLVars->SetCommonHeaderVisible(false);
  RLVars->SetColumnHeadersVisible(false);
  RLVars->SetShowEmptyCheckBoxes(false);
  RLVars->setFixedHeight(110);
  RLVars->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Only ticks made by the user start a calculation. Code that fills or ticks the grid sets
  // FFilling first, otherwise every single cell it changes could trigger a run.
  RLVars->OnCheckedChange = [this](QObject *, bool &, int, int) {
    if (!FFilling) Recalculate();
  };
  layout->addWidget(RLVars);
  BuildPages();
  layout->addWidget(PageControl1, 1);
  // Comes after all controls are built, because their captions and hints still hold the BF_ keys
  // at this point.
  if (Translator) Translator->TranslateComponent(this);
  SetBroadcastForm(this);
  InstallWindowFrame(this, QLatin1String(UniVarStatWindowClass),
                     QStringLiteral("Univariate Statistics"), fcFree);
}

// Detaches the plot from FBoxTable. Members are destroyed before the QWidget base deletes its
// child widgets, so the plot outlives the table and would otherwise be left with a dangling
// pointer.
TFrmUniVarStat::~TFrmUniVarStat() {
  BoxPlotProtoc->AssignAnotherDataTable(nullptr);
}

QWidget *TFrmUniVarStat::BuildTopBar() {
  auto *bar = new QWidget(this);
  auto *h = new QHBoxLayout(bar);
  h->setContentsMargins(0, 0, 0, 0);
  OOButAllVar = NewButton(bar, "OOButAllVar", QStringLiteral("BF_Selected Variables"), true);
  OOButMarkedData = NewButton(bar, "OOButMarkedData", QStringLiteral("BF_Marked Data"), true);
  // The group makes all variables and marked data mutually exclusive. The classified button stays
  // outside it because it is an independent option.
  auto *range = new QButtonGroup(bar);
  range->addButton(OOButAllVar);
  range->addButton(OOButMarkedData);
  OOButAllVar->setChecked(true);
  OOButClassifiedData =
      NewButton(bar, "OOButClassifiedData", QStringLiteral("BF_Classified Data"), true);
  for (QToolButton *b : {OOButAllVar, OOButMarkedData, OOButClassifiedData}) {
    // Uses clicked rather than toggled: switching within the exclusive group toggles two buttons,
    // which would ask for two calculations instead of one.
    connect(b, &QToolButton::clicked, this, [this] { RangeChanged(); });
    h->addWidget(b);
  }
  auto *level = new QLabel(QStringLiteral("P="), bar);
  level->setObjectName(QStringLiteral("LblSigLevel"));
  h->addWidget(level);
  CBoxSigProb = new QComboBox(bar);
  CBoxSigProb->setObjectName(QStringLiteral("CBoxSigProb"));
  for (int i = 0; i < NumConfidenceLevels; ++i) CBoxSigProb->addItem(ConfidenceText(i));
  // Set before the signal is connected. RangeChanged uses RLVars and PageControl1, which do not
  // exist yet while the top bar is being built.
  CBoxSigProb->setCurrentIndex(1);
  connect(CBoxSigProb, &QComboBox::currentIndexChanged, this, [this] { RangeChanged(); });
  h->addWidget(CBoxSigProb);
  SButSelectAll = NewButton(bar, "SButSelectAll", QStringLiteral("\u2611"), false);
  SButSelectAll->setToolTip(QStringLiteral("BF_select all variables"));
  SButDeselectAll = NewButton(bar, "SButDeselectAll", QStringLiteral("\u2610"), false);
  SButDeselectAll->setToolTip(QStringLiteral("BF_deselect all variables"));
  SButTile = NewButton(bar, "SButTile", QStringLiteral("\u25EB"), false);
  SButTile->setToolTip(QStringLiteral("BF_tile numeric data editor and univariate descriptors"));
  connect(SButSelectAll, &QToolButton::clicked, this, [this] { SButSelectAllClick(); });
  connect(SButDeselectAll, &QToolButton::clicked, this, [this] { SButDeselectAllClick(); });
  connect(SButTile, &QToolButton::clicked, this, [this] { SButTileClick(); });
  h->addStretch();
  SBHelp = NewButton(bar, "SBHelp", QStringLiteral("?"), false);
  SBHelp->setToolTip(QStringLiteral("BF_Help"));
  connect(SBHelp, &QToolButton::clicked, this, [this] {
    ShowHelpTopic(QLatin1String(HelpTopics[std::clamp(PageControl1->currentIndex(), 0, 2)]));
  });
  OOButMDI = NewMDIToggle(this);
  OOButMDI->setParent(bar);
  OOButMDI->setText(QStringLiteral("BF_MDI Form"));
  OOButMDI->setToolTip(QStringLiteral("BF_attach the form to the Varelo desktop"));
  connect(OOButMDI, &QToolButton::toggled, this, [this](bool on) { SButTile->setEnabled(on); });
  for (QToolButton *b : {SButSelectAll, SButDeselectAll, SButTile, SBHelp, OOButMDI})
    h->addWidget(b);
  return bar;
}

void TFrmUniVarStat::BuildPages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  HtmlMemo = new THtmlView(PageControl1);
  HtmlMemo->setObjectName(QStringLiteral("HtmlMemo"));
  HtmlMemo->document()->setDefaultStyleSheet(PlotStatisticsStyleSheet());
  HtmlMemo->setStyleSheet(QStringLiteral("QTextBrowser { background-color: #F9EEB9; }"));
  PageControl1->addTab(HtmlMemo, QStringLiteral("BF_Univariate Descriptors"));
  MMFrequencies = new QPlainTextEdit(PageControl1);
  MMFrequencies->setObjectName(QStringLiteral("MMFrequencies"));
  MMFrequencies->setReadOnly(true);
  MMFrequencies->setLineWrapMode(QPlainTextEdit::NoWrap);
  MMFrequencies->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  InstallEditorKeyCommands(MMFrequencies);
  PageControl1->addTab(MMFrequencies, QStringLiteral("BF_Frequencies"));
  BoxPlotProtoc = new TBoxPlot(PageControl1);
  BoxPlotProtoc->setObjectName(QStringLiteral("BoxPlotProtoc"));
  BoxPlotProtoc->SetCaption(QStringLiteral("BoxPlot"));
  BoxPlotProtoc->SetColorBody(0xE9E9E9);
  BoxPlotProtoc->SetColorLines(0);
  BoxPlotProtoc->SetColorMedian(0);
  BoxPlotProtoc->SetColorMean(0);
  BoxPlotProtoc->SetColorMinMax(0);
  BoxPlotProtoc->SetColor90Perc(0xFF0000);
  BoxPlotProtoc->SetShow90Perc(true);
  BoxPlotProtoc->SetSymbolMin(26);
  BoxPlotProtoc->SetSymbolMax(26);
  BoxPlotProtoc->SetSymbolMean(6);
  BoxPlotProtoc->SetSymbolMedian(0);
  BoxPlotProtoc->SetSymbol90Perc(0);
  BoxPlotProtoc->SetOrientation(bpltVertical);
  BoxPlotProtoc->SetGridStyle(bpgsDotLines);
  // The plot gets a plain pointer while FBoxTable keeps ownership. The same table is refilled in
  // place for each run, so this assignment is needed only once.
  BoxPlotProtoc->AssignAnotherDataTable(FBoxTable.get());
  // Replaces just the body colour of each box. The choice depends on FBoxesMarked and FBoxClasses,
  // which ShowBoxes must therefore set before painting is allowed again.
  BoxPlotProtoc->OnBeforeBoxDraw = [this](QObject *, int Column, TColor &, TColor &Body, TColor &,
                                          TColor &, TColor &, TColor &) {
    Body = UnivBoxBodyColor(
        Column, FBoxesMarked, FBoxClasses, Body,
        {TColor(MarkedDataColors[0]), TColor(MarkedDataColors[1]), TColor(MarkedDataColors[2])});
  };
  BoxPlotProtoc->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(BoxPlotProtoc, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { BoxPlotMenu(at); });
  PageControl1->addTab(BoxPlotProtoc, QStringLiteral("BF_Box Plots"));
  // Connected after the pages are added, so the index change caused by the first addTab does not
  // reach the handler.
  connect(PageControl1, &QTabWidget::currentChanged, this,
          [this] { UpdateClassifiedVisibility(); });
}

// Fills the grid and selects the page at once, but queues the calculation. It starts only when
// control is back in the event loop, which lets the caller show the window first. Page is clamped
// to the three existing tabs.
void TFrmUniVarStat::OpenOnPage(int Page) {
  UsedSpreadSheet = FrmDataEdit ? FrmDataEdit->DContainer : nullptr;
  InitVarSel();
  PageControl1->setCurrentIndex(std::clamp(Page, 0, 2));
  QMetaObject::invokeMethod(
      this, [this] { RangeChanged(); }, Qt::QueuedConnection);
}

// Rebuilds the grid and discards the user's ticks. It starts no calculation itself, so the caller
// has to follow it with one.
void TFrmUniVarStat::InitVarSel() {
  const TDataTable &data = CurrentDataTable();
  const int vars = data.NrOfColumns();
  FFilling = true;
  RLVars->SetSuppressPaint(true);
  RLVars->Clear();
  RLVars->SetNrOfColumns(GridColumns);
  // Rounds up to whole rows and keeps at least one: 0 to 5 variables give 1 row, 6 give 2.
  RLVars->SetNrOfRows(std::max(vars - 1, 0) / GridColumns + 1);
  for (int c = 1; c <= GridColumns; ++c) RLVars->SetColCheckMode(c, cmBox);
  for (int k = 1; k <= vars; ++k) {
    int gc = 0, gr = 0;
    CellOfColumn(k, gc, gr);
    RLVars->SetElem(gc, gr, data.ColName(k));
    RLVars->SetElemChecked(gc, gr, k <= 3);
  }
  RLVars->SetSuppressPaint(false);
  FFilling = false;
  FitVarColumns();
}

// Ticks without starting a calculation, so that callers can change many variables and then call
// Recalculate once. It leaves FFilling false on return and so must not be called inside another
// section that relies on that flag.
void TFrmUniVarStat::SetVariableTicked(int Col, bool Ticked) {
  int gc = 0, gr = 0;
  CellOfColumn(Col, gc, gr);
  FFilling = true;
  RLVars->SetElemChecked(gc, gr, Ticked);
  FFilling = false;
}

// Returns the 1-based column numbers in ascending order, or an empty list when nothing is ticked.
// The upper bound comes from the current data table, not from the size of the grid.
std::vector<int> TFrmUniVarStat::TickedColumns() const {
  std::vector<int> cols;
  for (int k = 1; k <= CurrentDataTable().NrOfColumns(); ++k) {
    int gc = 0, gr = 0;
    CellOfColumn(k, gc, gr);
    if (RLVars->GetElemChecked(gc, gr)) cols.push_back(k);
  }
  return cols;
}

void TFrmUniVarStat::FitVarColumns() {
  const int width = RLVars->viewport()->width();
  // Integer division and the subtracted pixel keep the sum below the viewport width: 652 pixels
  // give five columns of 129, or 645. The horizontal scroll bar is switched off, so it could not
  // be used to reach an overflow.
  for (int c = 1; c <= GridColumns; ++c) RLVars->SetColWidths(c, width / GridColumns - 1);
  RLVars->ExpandColWidth(GridColumns, 8);
}

void TFrmUniVarStat::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // The toggle follows the desktop without its signal: tiling needs the desktop.
  SButTile->setEnabled(OOButMDI->isChecked());
  FitVarColumns();
}

void TFrmUniVarStat::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  FitVarColumns();
}

void TFrmUniVarStat::closeEvent(QCloseEvent *event) {
  // A running calculation uses this object and writes to FBoxTable, so the window refuses to close
  // until it has ended.
  if (FCalculating) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

// Copies the state of the controls into a plain value on the GUI thread, so that the worker never
// has to read a widget. Classified follows the button's checked state even while
// UpdateClassifiedVisibility has hidden the button.
TUnivStatsRequest TFrmUniVarStat::Request() const {
  TUnivStatsRequest r;
  r.MarkedData = OOButMarkedData->isChecked();
  r.Classified = OOButClassifiedData->isChecked();
  r.Columns = TickedColumns();
  r.ConfIx = CBoxSigProb->currentIndex();
  return r;
}

void TFrmUniVarStat::RangeChanged() {
  Recalculate();
  // Read after Recalculate has returned, so the controls follow the button's state at that moment.
  // Marked data takes its boxes from the marked cells instead of the ticked columns, hence the
  // variable grid and its two buttons are disabled.
  const bool marked = OOButMarkedData->isChecked();
  for (QWidget *w : std::initializer_list<QWidget *>{SButSelectAll, SButDeselectAll, RLVars})
    w->setEnabled(!marked);
  UpdateClassifiedVisibility();
}

void TFrmUniVarStat::UpdateClassifiedVisibility() {
  // Page 1 holds the frequencies. Hiding the button does not uncheck it, so the choice is still
  // there when another page is selected.
  OOButClassifiedData->setVisible(OOButAllVar->isChecked() && PageControl1->currentIndex() != 1);
}

// Computes all three pages in one run, whichever is visible. The controls are read into a request,
// the worker builds the HTML, the frequency lines and the box table, and the GUI thread then shows
// them. FCalculating marks the run, as further calls can arrive before it has finished.
void TFrmUniVarStat::Recalculate() {
  if (FCalculating) {
    // Any number of calls during a run collapse into a single rerun, which reads the controls
    // afresh and so sees the latest settings.
    FRecalcPending = true;
    return;
  }
  const TUnivStatsRequest request = Request();
  const TDataTable &data = CurrentDataTable();
  QString html;
  QStringList frequencies;
  int classes = 0;
  FCalculating = true;
  if (FrmVarelo && FrmVarelo->StatusPanel(1))
    FrmVarelo->StatusPanel(1)->setText(Tr(QStringLiteral("BF_calculating univariate descriptors")) +
                                       "...");
  // The plot draws from the table the worker is about to rewrite, so painting stays off until
  // ShowBoxes turns it on again.
  BoxPlotProtoc->SetSuppressPaint(true);
  const QString error = RunOnWorker([&] {
    html = UnivariateDescriptorsHtml(data, request, PageTranslate);
    frequencies = FrequencyLines(data, request, PageTranslate);
    if (request.MarkedData)
      FillMarkedBoxes(*FBoxTable, data);
    else
      classes = FillColumnBoxes(*FBoxTable, data, request);
  });
  // Runs after a failure too, because it is what lifts the paint suppression. The text pages, in
  // contrast, keep their previous content when there is an error.
  ShowBoxes(request.MarkedData, classes);
  if (FrmVarelo && FrmVarelo->StatusPanel(1)) FrmVarelo->StatusPanel(1)->clear();
  // Cleared before the message and the rerun, since Recalculate would otherwise only note another
  // pending request and return.
  FCalculating = false;
  if (!error.isEmpty())
    MsgDialog(error, mtError, {mbOK}, 0);
  else
    ShowResults(html, frequencies);
  // The exchange resets the flag before the nested call. Left set, it would make each rerun start
  // another one.
  if (std::exchange(FRecalcPending, false)) Recalculate();
}

// Publishes the state that OnBeforeBoxDraw reads, then resumes painting and fits the range to the
// new content. Marked cells have no classes, so the count is forced to 0 for them. The caller must
// have suppressed painting and filled FBoxTable.
void TFrmUniVarStat::ShowBoxes(bool Marked, int Classes) {
  FBoxClasses = Marked ? 0 : Classes;
  FBoxesMarked = Marked;
  BoxPlotProtoc->SetBoxWidth(Marked ? 0.3 : 0.4);
  BoxPlotProtoc->SetSuppressPaint(false);
  BoxPlotProtoc->AutoRange(10);
}

// Fills the boxes directly on the calling thread and leaves the ticks and the two text pages
// alone. The boxes therefore need not match the ticked variables, and the next Recalculate
// replaces them.
void TFrmUniVarStat::ShowBoxPltVarList(const std::vector<int> &VarList) {
  BoxPlotProtoc->SetSuppressPaint(true);
  TUnivStatsRequest request;
  request.Columns = VarList;
  FillColumnBoxes(*FBoxTable, CurrentDataTable(), request);
  ShowBoxes(false, 0);
}

void TFrmUniVarStat::ShowResults(const QString &Html, const QStringList &Frequencies) {
  HtmlMemo->setHtml(Html);
  MMFrequencies->hide();
  MMFrequencies->setPlainText(Frequencies.join(u'\n'));
  MMFrequencies->show();
}

void TFrmUniVarStat::SButSelectAllClick() {
  const int vars = CurrentDataTable().NrOfColumns();
  // The message offers only OK and its result is not used, so the selection goes ahead in either
  // case.
  if (vars > UnivMaxBlocks)
    MsgDialog(Tr(QStringLiteral("MSG_ALLVARS_LONGTIME"), {QString::number(UnivMaxBlocks)}),
              mtConfirmation, {mbOK}, 0);
  // Variables beyond the limit are actively unticked, even if the user had ticked them before.
  for (int k = 1; k <= vars; ++k) SetVariableTicked(k, k <= UnivMaxBlocks);
  Recalculate();
}

void TFrmUniVarStat::SButDeselectAllClick() {
  for (int k = 1; k <= CurrentDataTable().NrOfColumns(); ++k) SetVariableTicked(k, false);
  Recalculate();
}

void TFrmUniVarStat::SButTileClick() {
  QWidget *frame = OuterFrame(this);
  QWidget *desktop = frame->parentWidget();
  // Without a parent widget there is no desktop area to tile in.
  if (!desktop) return;
  // The desktop area lies below the shortcut panel already.
  const int height = desktop->height() - 30;
  // Leaves a maximized or minimized state first, so that the geometry set next takes effect.
  frame->showNormal();
  frame->setGeometry(0, 0, MinWidth, height);
  if (!FrmDataEdit) return;
  QWidget *editor = OuterFrame(FrmDataEdit);
  editor->showNormal();
  // The frame width is read back because a minimum size can make the frame wider than requested.
  // On a desktop 1600 wide with a frame of 670, the editor gets 1600 - 670 - 4 = 926.
  editor->setGeometry(frame->width(), 0, desktop->width() - frame->width() - 4, height);
  editor->show();
}

void TFrmUniVarStat::BoxPlotMenu(const QPoint &At) {
  QMenu menu(this);
  QAction *copy = menu.addAction(Tr(QStringLiteral("BF_Copy to Clipboard")));
  QAction *save = menu.addAction(Tr(QStringLiteral("BF_Save as File")));
  // Blocks until the menu closes and returns null when it is dismissed, which matches neither
  // action below.
  QAction *chosen = menu.exec(BoxPlotProtoc->mapToGlobal(At));
  if (chosen == copy) BoxPlotProtoc->CopyToClipboard(false, false);
  if (chosen == save) SaveChartWithDialog(*BoxPlotProtoc, false);
}

void TFrmUniVarStat::BroadcastReceived(int ChangeBits, int NewData) {
  // The value 1 closes the window, and the change bits are then ignored.
  if (NewData == 1) {
    CloseFramedWindow(this);
    return;
  }
  // Rewrites the names in their cells rather than calling InitVarSel, which would reset the user's
  // ticks to the first three variables.
  if (ChangeBits & bcHeadings) {
    const TDataTable &data = CurrentDataTable();
    FFilling = true;
    for (int k = 1; k <= data.NrOfColumns(); ++k) {
      int gc = 0, gr = 0;
      CellOfColumn(k, gc, gr);
      RLVars->SetElem(gc, gr, data.ColName(k));
    }
    FFilling = false;
  }
  // Changed marks matter only while the marked data are the chosen range. Several bits in one
  // broadcast still lead to a single Recalculate.
  const bool marks = (ChangeBits & bcMarks) && OOButMarkedData->isChecked();
  if ((ChangeBits & (bcValues | bcClasses | bcHeadings)) || marks) Recalculate();
}
