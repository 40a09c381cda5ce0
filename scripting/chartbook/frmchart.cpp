/*
 * Builds the scripts' output window and the handle through which scripts read, repoint and lay out
 * its pages. A Configure call passes from the handle to ConfigureCB, which shows or hides the
 * parts of a page, stores the wanted panel sizes and has ApplyDocking set them. The event filter
 * applies those sizes again on each splitter resize, until the user drags a splitter. The toolbar
 * serves the chart of the current tab; each chart keeps its own mouse action, so a page change
 * sets the pressed button from the chart. Scripts reach objects through a separate set of
 * references, while the window works with the objects stored in its pages. Page numbers start at
 * 1, tab indexes at 0.
 */
#include "scripting/chartbook/frmchart.h"

#include "charts/deridi.h"
#include "charts/scaleprops.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "foundation/formatting.h"
#include "scripting/chartbook/chartbooklayout.h"
#include "scripting/library/scriptstate.h"
#include "shell/charthelpers.h"
#include "shell/frmsmalldialog.h"
#include "shell/frmvarelo.h"
#include "shell/helptopics.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// Registration and lookup both use this name, so ProgramChartbook finds the window only while the
// two agree.
const QString ClassName = QStringLiteral("TFrmChart");

// A memo's lines go to its view as soon as they are written.
class TMemoLines : public TScriptOutput {
 public:
  void Append(const QString &text) override {
    TScriptOutput::Append(text);
    Flush();
  }
};

// The gate for writes and Configure: a number outside the range is refused here, where ReadPage
// turns it into page 1.
bool PageOk(int i) {
  return i >= 1 && i <= ChartBookPages;
}

// For example 0, -3 and 9 all give 1, while 8 stays 8, so a read through the handle cannot index
// past the page arrays.
int ReadPage(int i) {
  return i >= 2 && i <= ChartBookPages ? i : 1;
}

QString TraceBool(bool b) {
  return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString Cursor(double v) {
  return FormatFloatSig(v, 6);
}

}  // namespace

// Gives the reference last set for the page, which after SetChart may be the chart of another
// page.
TDEridi *TChartBook::GetChart(int i) const {
  return FForm.ChartRef(ReadPage(i));
}

TReportListView *TChartBook::GetTable(int i) const {
  return FForm.TableRef(ReadPage(i));
}

TScriptMemo *TChartBook::GetMemo(int i) const {
  return FForm.MemoRef(ReadPage(i));
}

QString TChartBook::GetTabCaption(int i) const {
  return FForm.PG->tabText(ReadPage(i) - 1);
}

// The pointer is only compared with the window's own charts, never followed, so a null or foreign
// pointer matches nothing and leaves the reference alone. Assigning page 5's chart to page 3 makes
// GetChart(3) return page 5's chart; page 3 still displays its own, because layout and toolbar go
// through Page(i).
void TChartBook::SetChart(int i, TDEridi *Chart) {
  for (int p = 1; PageOk(i) && p <= ChartBookPages; ++p) {
    if (FForm.Page(p).DEridi == Chart) FForm.ChartRef(i) = Chart;
  }
}

void TChartBook::SetTable(int i, TReportListView *Table) {
  for (int p = 1; PageOk(i) && p <= ChartBookPages; ++p) {
    if (FForm.Page(p).RLTable == Table) FForm.TableRef(i) = Table;
  }
}

// The comparison is with the raw pointer of the page's unique_ptr, so ownership stays with the
// page and only the reference moves.
void TChartBook::SetMemo(int i, TScriptMemo *Memo) {
  for (int p = 1; PageOk(i) && p <= ChartBookPages; ++p) {
    if (FForm.Page(p).Memo.get() == Memo) FForm.MemoRef(i) = Memo;
  }
}

void TChartBook::SetTabCaption(int i, const QString &Caption) {
  if (PageOk(i)) FForm.PG->setTabText(i - 1, Caption);
}

// The range check has to come before ConfigureCB, which indexes the pages and tabs unchecked.
int TChartBook::Configure(int Idx, bool CVis, bool TVis, bool MVis, int TabMemWidth,
                          int TableHeight) {
  const int result = PageOk(Idx) ? 0 : -1;
  if (result == 0) FForm.ConfigureCB(Idx, CVis, TVis, MVis, TabMemWidth, TableHeight);
  FForm.show();
  // The three-string arg() fills %1 to %3 in one step; each later arg() fills the lowest marker
  // left, so the order of the calls must follow %4, %5, %6.
  if (FuncMonOn)
    ScriptOut(QStringLiteral("Chartbook.Configure(%1,%2,%3,[%4,%5]): %6")
                  .arg(TraceBool(CVis), TraceBool(TVis), TraceBool(MVis))
                  .arg(TabMemWidth)
                  .arg(TableHeight)
                  .arg(result));
  return result;
}

// Hides the tabs and resets the charts; table rows, memo text and tab captions stay, and the
// window itself is not closed.
void TChartBook::Reset() {
  FForm.ResetPages();
}

void TChartBook::Resize(int wid, int hgt) {
  FForm.resize(wid, hgt);
  if (FuncMonOn) ScriptOut(QStringLiteral("Chartbook.Resize([%1,%2]);").arg(wid).arg(hgt));
}

TFrmChart::TFrmChart(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FrmChart"));
  setWindowTitle(QStringLiteral("BF_Chartbook"));
  auto *outer = new QVBoxLayout(this);
  auto *body = new QHBoxLayout;
  // Runs before the tab widget joins the body layout, which puts the button column to the left of
  // the pages.
  BuildToolBar(outer, body);
  PG = new QTabWidget(this);
  PG->setObjectName(QStringLiteral("PG"));
  PG->setContextMenuPolicy(Qt::DefaultContextMenu);
  PG->installEventFilter(this);
  body->addWidget(PG, 1);
  outer->addLayout(body, 1);
  for (int i = 1; i <= ChartBookPages; ++i) BuildPage(i);
  // Connected only after the pages exist, because adding the first tab already changes the current
  // index and would run PGChange on a half-built window.
  connect(PG, &QTabWidget::currentChanged, this, [this] { PGChange(); });
  if (Translator) Translator->TranslateComponent(this);
  for (int i = 0; i < PG->count(); ++i) PG->setTabText(i, TranslatedCaption(PG->tabText(i)));
  ListWhenActivated(this, QStringLiteral("ChartBook"));
  resize(800, 560);
  ResetPages();
}

TFrmChart::~TFrmChart() = default;

void TFrmChart::BuildToolBar(QVBoxLayout *outer, QHBoxLayout *body) {
  auto *bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolBar"));
  connect(AddToolButton(bar, QStringLiteral("SButHelp"), QStringLiteral("BF_Help"),
                        QStringLiteral("?")),
          &QToolButton::clicked, this, [] { ShowHelpTopic(QStringLiteral("vrlopas_chartusage")); });
  bar->addWidget(new QLabel(QStringLiteral("BF_Cursor X:"), bar));
  NLabX = new QLabel(bar);
  NLabX->setObjectName(QStringLiteral("NLabX"));
  NLabX->setMinimumWidth(90);
  bar->addWidget(NLabX);
  bar->addWidget(new QLabel(QStringLiteral("Y:"), bar));
  NLabY = new QLabel(bar);
  NLabY->setObjectName(QStringLiteral("NLabY"));
  NLabY->setMinimumWidth(90);
  bar->addWidget(NLabY);
  outer->addWidget(bar);

  auto *column = new QToolBar(this);
  column->setObjectName(QStringLiteral("ChartButtons"));
  column->setOrientation(Qt::Vertical);
  // Both arrays must follow the order of TChartButton: the index is cast to that enum in the click
  // handler and is the place in ChartButtons.
  const char *names[] = {"SBut11",  "SButZoomIn", "SButZoomOut", "SButZoomWind",
                         "SButPan", "SButCursor", "SButZoomDrag"};
  const char *texts[] = {"1:1", "+", "-", "[ ]", "Pan", "+|+", "<->"};
  auto *group = new QButtonGroup(this);
  for (int b = 0; b < 7; ++b) {
    QToolButton *button = AddToolButton(column, QString::fromLatin1(names[b]), QString(),
                                        QString::fromLatin1(texts[b]));
    // The first three buttons act once per click; those from cbZoomWind on choose a mouse mode, so
    // they stay pressed and exclude one another through the group.
    if (b >= cbZoomWind) {
      button->setCheckable(true);
      group->addButton(button);
    }
    ChartButtons[size_t(b)] = button;
    connect(button, &QToolButton::clicked, this, [this, b] { ChartButtonClick(TChartButton(b)); });
  }
  body->addWidget(column);
}

// Must be called for 1, 2, 3 and so on in turn, since addTab appends and the rest of the class
// takes tab i - 1 to be page i.
void TFrmChart::BuildPage(int i) {
  TPage &p = Page(i);
  const QString n = QString::number(i);
  p.Sheet = new QWidget;
  p.Sheet->setObjectName(QStringLiteral("TabSheet") + n);
  auto *layout = new QHBoxLayout(p.Sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  p.SplitChart = new QSplitter(Qt::Horizontal, p.Sheet);
  p.SplitChart->setObjectName(QStringLiteral("SplitChart") + n);
  p.SplitChart->setChildrenCollapsible(false);
  // The chart is created before the text panel, and the table before the memo, because a splitter
  // orders its children as they are added. Handle 1 in ConfigureCB is therefore the one between
  // the two parts.
  p.DEridi = new TDEridi(p.SplitChart);
  p.DEridi->setObjectName(QStringLiteral("DEridi") + n);
  p.DEridi->installEventFilter(this);
  p.DEridi->OnCrossHairMove = [this](QObject *sender, int) {
    ShowCursorPos(*static_cast<TDEridi *>(sender));
  };
  p.PnlText = new QWidget(p.SplitChart);
  p.PnlText->setObjectName(QStringLiteral("PnlText") + n);
  auto *panel = new QVBoxLayout(p.PnlText);
  panel->setContentsMargins(0, 0, 0, 0);
  p.SplitMemo = new QSplitter(Qt::Vertical, p.PnlText);
  p.SplitMemo->setObjectName(QStringLiteral("SplitMemo") + n);
  p.SplitMemo->setChildrenCollapsible(false);
  panel->addWidget(p.SplitMemo);
  p.RLTable = new TReportListView(p.SplitMemo);
  p.RLTable->setObjectName(QStringLiteral("RLTable") + n);
  p.RLTable->SetCommonHeader(QStringLiteral("Parameter List"));
  if (i < ChartBookPages) p.RLTable->installEventFilter(this);
  p.MemoView = new QPlainTextEdit(p.SplitMemo);
  p.MemoView->setObjectName(QStringLiteral("Memo") + n);
  p.MemoView->setReadOnly(true);
  p.MemoView->setLineWrapMode(QPlainTextEdit::NoWrap);
  p.MemoLines = std::make_unique<TMemoLines>();
  QPlainTextEdit *view = p.MemoView;
  // Only the new lines arrive here and are appended. The lambda holds the view itself, which as a
  // child widget is deleted after the page's output object.
  p.MemoLines->OnFlush = [view](const QStringList &added) {
    for (const QString &line : added) view->appendPlainText(line);
  };
  p.MemoLines->OnClear = [view] { view->clear(); };
  p.Memo = std::make_unique<TScriptMemo>();
  p.Memo->Output = p.MemoLines.get();
  // Pages live in a fixed array inside the window, so this pointer stays valid for the handlers.
  TPage *page = &p;
  // a splitter the user moved keeps its place
  connect(p.SplitChart, &QSplitter::splitterMoved, this, [page] { page->PanelWidth = -1; });
  connect(p.SplitMemo, &QSplitter::splitterMoved, this, [page] { page->TableHeight = -1; });
  p.SplitChart->installEventFilter(this);
  p.SplitMemo->installEventFilter(this);
  // Extra width goes to the chart and extra height to the memo; the panel and the table keep their
  // size when the window grows.
  p.SplitChart->setStretchFactor(0, 1);
  p.SplitChart->setStretchFactor(1, 0);
  p.SplitMemo->setStretchFactor(0, 0);
  p.SplitMemo->setStretchFactor(1, 1);
  layout->addWidget(p.SplitChart);
  ChartRef(i) = p.DEridi;
  TableRef(i) = p.RLTable;
  MemoRef(i) = p.Memo.get();
  PG->addTab(p.Sheet, QStringLiteral("BF_(unnamed)"));
  PG->setTabVisible(i - 1, false);
}

// Idx must already be in 1..8.
void TFrmChart::ConfigureCB(int Idx, bool CVis, bool TVis, bool MVis, int TabMemWidth,
                            int TableHeight) {
  const TChartbookLayout l = ChartbookLayoutTable(CVis, TVis, MVis);
  TPage &p = Page(Idx);
  PG->setTabVisible(Idx - 1, l.Tab);
  p.PnlText->setVisible(l.Panel);
  p.MemoView->setVisible(false);
  p.SplitMemo->handle(1)->setVisible(false);
  // The height counts only when the table sits above the memo; otherwise -1 makes ApplyDocking
  // leave this splitter alone.
  p.TableHeight = l.TableAtTop ? TableHeight : -1;
  p.RLTable->setVisible(l.Table);
  p.SplitMemo->handle(1)->setVisible(l.TableAtTop);
  p.MemoView->setVisible(l.Memo);
  p.SplitChart->handle(1)->setVisible(l.ChartSplitter);
  p.DEridi->setVisible(l.Chart);
  // A width needs both a chart and a panel to divide. With TabMemWidth 250 and the chart hidden,
  // the wish becomes -1 and the panel can fill the page.
  p.PanelWidth = l.Panel && l.Chart ? TabMemWidth : -1;
  // The splitters may not have their final size yet; the stored wishes are applied again when
  // their resize events reach eventFilter.
  ApplyDocking(p);
  // Reads the tab and chart visibility set above, so it has to follow those calls.
  SetButtonEnabledState();
  show();
}

// The first part gets what the wish and the handle leave over: a splitter 800 wide with a handle
// of 5 and a wish of 250 is set to 545 and 250. If the wish exceeds the room, the lower limit of 1
// keeps the other size from becoming zero or negative. Any negative wish counts as none.
void TFrmChart::ApplyDocking(TPage &p) {
  const int handleW = p.SplitChart->handleWidth(), handleH = p.SplitMemo->handleWidth();
  if (p.PanelWidth >= 0)
    p.SplitChart->setSizes(
        {std::max(1, p.SplitChart->width() - p.PanelWidth - handleW), p.PanelWidth});
  if (p.TableHeight >= 0)
    p.SplitMemo->setSizes(
        {p.TableHeight, std::max(1, p.SplitMemo->height() - p.TableHeight - handleH)});
}

void TFrmChart::ResetPages() {
  for (int i = 1; i <= ChartBookPages; ++i) {
    PG->setTabVisible(i - 1, false);
    TDEridi &chart = *Page(i).DEridi;
    chart.ResetComp();
    chart.CrossHair(1).SetMode(chBoth);
    chart.SetMouseAction(maDragCrossH);
    SetChartMouseAction(chart, caScalesX | caScalesY, maPan);
  }
  // Stands after the loop because hiding the current tab can run PGChange, which sets the button
  // states itself.
  for (TChartButton b : {cb11, cbZoomOut, cbZoomIn, cbZoomWind, cbPan, cbDragCursor})
    ChartButtons[size_t(b)]->setEnabled(false);
}

// Null when the tab widget has no current page; callers must check.
TDEridi *TFrmChart::ActiveChart() const {
  const int i = PG->currentIndex();
  return i >= 0 && i < ChartBookPages ? Page(i + 1).DEridi : nullptr;
}

void TFrmChart::SetButtonEnabledState() {
  bool anyTab = false;
  for (int i = 0; i < ChartBookPages; ++i) anyTab = anyTab || PG->isTabVisible(i);
  const TDEridi *chart = ActiveChart();
  // isHidden() asks for the chart's own flag, not whether it is on screen, so the answer is right
  // even when ConfigureCB calls this before show().
  const bool on = anyTab && chart && !chart->isHidden() && PG->isTabVisible(PG->currentIndex());
  for (QToolButton *b : ChartButtons) b->setEnabled(on);
  NLabX->setEnabled(on);
  NLabY->setEnabled(on);
}

void TFrmChart::ShowCursorPos(const TDEridi &Chart) {
  NLabX->setText(Cursor(Chart.CrossHair(1).PosX()));
  NLabY->setText(Cursor(Chart.CrossHair(1).PosY()));
}

// Setting the buttons from code does not emit clicked, so ChartButtonClick does not run and the
// chart's mouse action is left as it was. An action without a button leaves none pressed.
void TFrmChart::PGChange() {
  TDEridi *chart = ActiveChart();
  if (!chart) return;
  ShowCursorPos(*chart);
  int pressed = -1;
  switch (chart->MouseAction()) {
    case maPan:
      pressed = cbPan;
      break;
    case maZoomWindPos:
      pressed = cbZoomWind;
      break;
    case maZoomDrag:
      pressed = cbZoomDrag;
      break;
    case maDragCrossH:
      pressed = cbDragCursor;
      break;
    default:
      break;
  }
  QButtonGroup *group = ChartButtons[cbPan]->group();
  // An exclusive group does not let its pressed button be released, so exclusivity is lifted while
  // all are cleared.
  group->setExclusive(false);
  for (QAbstractButton *b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
  if (pressed >= 0) ChartButtons[size_t(pressed)]->setChecked(true);
  SetButtonEnabledState();
}

// A mouse mode is set on the active chart only; the other pages keep theirs, and PGChange shows it
// when the user switches.
void TFrmChart::ChartButtonClick(TChartButton which) {
  TDEridi *chart = ActiveChart();
  if (!chart) return;
  switch (which) {
    case cb11:
      chart->AutoRange(0, 2.0, 0);
      break;
    case cbZoomIn:
      ZoomInChart(*chart);
      break;
    case cbZoomOut:
      ZoomOutChart(*chart);
      break;
    case cbZoomWind:
      chart->SetMouseAction(maZoomWindPos);
      break;
    case cbPan:
      chart->SetMouseAction(maPan);
      break;
    case cbZoomDrag:
      chart->SetMouseAction(maZoomDrag);
      break;
    case cbDragCursor:
      chart->SetMouseAction(maDragCrossH);
      chart->CrossHair(1).SetMode(chBoth);
      break;
  }
}

// Compares with the pages' own charts, not the script references, so SetChart does not change the
// answer.
int TFrmChart::PageOfChart(const QObject *Chart) const {
  for (int i = 1; i <= ChartBookPages; ++i) {
    if (Page(i).DEridi == Chart) return i;
  }
  return 0;
}

// The button states are set explicitly because currentChanged is not emitted when page i is
// already the current one.
void TFrmChart::ShowPage(int i) {
  PG->setTabVisible(i - 1, true);
  PG->setCurrentIndex(i - 1);
  SetButtonEnabledState();
}

// Calling show() on a window already visible sends no show event, so a repeated Configure does not
// come through here.
void TFrmChart::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (Translator) Translator->TranslateComponent(this);
  for (int i = 1; i <= ChartBookPages; ++i)
    SetChartMouseAction(*Page(i).DEridi, caScalesX | caScalesY, maPan);
}

bool TFrmChart::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::ContextMenu) {
    const auto *e = static_cast<QContextMenuEvent *>(event);
    QMenu menu;
    QAction *copy = menu.addAction(TranslatedCaption(QStringLiteral("BF_Copy to Clipboard")));
    auto *table = dynamic_cast<TReportListView *>(watched);
    auto *chart = dynamic_cast<TDEridi *>(watched);
    // The filter also sits on the tab widget and the splitters; there both casts give null and the
    // menu opens with its entry greyed.
    copy->setEnabled(table || chart);
    // Returning true ends the event here, so no parent opens a second menu. A dismissed menu gives
    // null, which differs from the copy action.
    if (menu.exec(e->globalPos()) != copy) return true;
    if (table) {
      table->CopyToClipBoard(1, 1, table->NrOfColumns(), table->NrOfRows(), true, true);
    } else if (chart) {
      WriteActionLog(1, QStringLiteral("[ ] FrmChart.CopyToClipboard"));
      chart->CopyToClipboard(false, true);
    }
    return true;
  }
  // The splitter already has its new size when the filter sees this event, so ApplyDocking can
  // compute from it. The event is not consumed, as the splitter still has to handle it.
  if (event->type() == QEvent::Resize) {
    for (TPage &p : FPages) {
      if (watched == p.SplitChart || watched == p.SplitMemo) ApplyDocking(p);
    }
  }
  // A click in page 1's table puts the row number in the X label, where it stays until the next
  // cursor update overwrites it.
  if (event->type() == QEvent::MouseButtonRelease && watched == Page(1).RLTable) {
    const auto *e = static_cast<QMouseEvent *>(event);
    const int row = Page(1).RLTable->MouseCell(int(e->position().x()), int(e->position().y())).y();
    NLabX->setText(QString::number(row));
  }
  return QWidget::eventFilter(watched, event);
}

// The cast turns a missing form into nullptr, so callers have to test the result.
TFrmChart *ProgramChartbook() {
  return dynamic_cast<TFrmChart *>(GlobalForm(ClassName));
}

void RegisterChartbookWindow() {
  RegisterWindowClass(ClassName, {[] { return new TFrmChart; }, true, {}});
}
