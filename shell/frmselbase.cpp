// The shared frame of the selection dialogs.
#include "shell/frmselbase.h"

#include "controls/matview.h"
#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "datatable/datatable.h"
#include "foundation/stringutils.h"
#include "shell/commdata.h"
#include "shell/helptopics.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Runs a dialog in which a map of the table and a list show one set of flags held by FModel.
// Clicks on the map and the buttons above it change the model, and ShowFlags then repaints both
// views; clicks and cursor keys in the list go the other way, through ListToFlags. InitSel has to
// load the table and size the model before Preselect or a showing has items to work on.
// ListedNumbers reads the whole numbers in column 0 of a list, in row order and with repeats kept.
std::vector<int> ListedNumbers(const TReportListView *List) {
  std::vector<int> items;
  for (int r = 1; r <= List->NrOfRows(); ++r)
    if (int n = 0; WholeIntOfText(List->GetElem(0, r), n)) items.push_back(n);
  return items;
}

TFrmSelBase::TFrmSelBase(QWidget *parent, bool Columns) : QDialog(parent), FColumns(Columns) {
  resize(640, 460);
  auto *layout = new QVBoxLayout(this);
  FTopBar = new QHBoxLayout;
  layout->addLayout(FTopBar);
  auto *splitter = new QSplitter(Qt::Vertical, this);
  MatView1 = new TMatView(splitter);
  MatView1->setObjectName(QStringLiteral("MatView1"));
  MatView1->SetSelectMode(Columns ? TMatView::slColumns : TMatView::slRows);
  MatView1->SetMouseAction(Columns ? TMatView::maCurVertLine : TMatView::maCurHorizLine);
  // Without tracking, Qt reports moves only while a button is held, and the two labels would not
  // follow a plain hover.
  MatView1->setMouseTracking(true);
  // The filter sees the map's mouse events first; eventFilter passes them on, so the map still
  // handles them itself.
  MatView1->installEventFilter(this);
  FList = new TReportListView(splitter);
  FList->SetNrOfColumns(3);
  splitter->addWidget(MatView1);
  splitter->addWidget(FList);
  splitter->setSizes({200, 260});
  layout->addWidget(splitter, 1);
  FList->installEventFilter(this);
  FList->OnClick = [this](QObject *) {
    // Ends a Shift extension, so the next Shift key starts from the current row instead of the old
    // anchor.
    FKeyAnchor = 0;
    ListToFlags();
  };
  // The list's own cursor keys select the row they reach.
  FList->OnCursorKeyAction = [this](QObject *, uint16_t) {
    FKeyAnchor = 0;
    ListToFlags();
  };
  FList->OnDblClick = [this](QObject *) {
    // Copies the list's selection into the model and collects it before the dialog closes.
    ListToFlags();
    accept();
  };

  auto *bottom = new QHBoxLayout;
  FLblNumber = new QLabel(this);
  FLblNumber->setObjectName(QStringLiteral("LblNumber"));
  FLblNumber->setMinimumWidth(50);
  FLblName = new QLabel(this);
  FLblName->setObjectName(QStringLiteral("LblName"));
  FLblName->setFont(QFont(QStringLiteral("Monospace")));
  bottom->addWidget(FLblNumber);
  bottom->addWidget(FLblName, 1);
  auto *ok = new QPushButton(QStringLiteral("BF_OK"), this);
  ok->setObjectName(QStringLiteral("SButOK"));
  ok->setDefault(true);
  auto *cancel = new QPushButton(QStringLiteral("BF_Cancel"), this);
  cancel->setObjectName(QStringLiteral("SButCancel"));
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  connect(ok, &QPushButton::clicked, this, [this] {
    // Gathers flags that were set without being collected, as TFrmSelObj's preselection does,
    // before the caller gets control back.
    FModel.Collect();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Receives the buttons that nothing refers to later; the dialog is their parent and deletes
  // them.
  QToolButton *button = nullptr;
  ToolButton(button, "SButClear", QStyle::SP_DialogResetButton, "BF_clear all selections",
             [this] { ClearSelection(); });
  ToolButton(FSButAll, "SButAll", QStyle::SP_DialogApplyButton, "BF_select all variables", [this] {
    FModel.SelectAll();
    ShowFlags();
  });
  ToolButton(FSButInvert, "SButInvert", QStyle::SP_BrowserReload, "BF_invert variable selection",
             [this] {
               FModel.Invert();
               ShowFlags();
             });
  // HelpTopic is read at the click, so a topic assigned after construction counts.
  ToolButton(button, "SButHelp", QStyle::SP_MessageBoxQuestion, "BF_Help",
             [this] { ShowHelpTopic(HelpTopic); });
}

// Buttons appear on the bar in the order of the calls, so those a subclass adds come after the
// four made by the base constructor.
void TFrmSelBase::ToolButton(QToolButton *&Button, const char *Name, QStyle::StandardPixmap Icon,
                             const char *Hint, const std::function<void()> &Command) {
  Button = new QToolButton(this);
  Button->setObjectName(QLatin1String(Name));
  Button->setToolTip(QString::fromLatin1(Hint));
  Button->setIcon(style()->standardIcon(Icon));
  FTopBar->addWidget(Button);
  connect(Button, &QToolButton::clicked, this, Command);
}

// Prepares the dialog for one table and one mode. A null Data is allowed: Fill is skipped and the
// model is reset to 0 items.
void TFrmSelBase::InitSel(TDataTable *Data, bool MultiSel, const QString &Caption,
                          const QString &SecondHeader,
                          void (*Fill)(TRLData &, const TDataTable &)) {
  setWindowTitle(Caption);
  // The item under the mouse belonged to the previous table.
  FLblNumber->clear();
  FLblName->clear();
  FKeyAnchor = 0;
  MatView1->SetDMatrix(Data);
  ApplyMultiSelect(MultiSel);
  {
    // The earlier state is put back at the end, so a caller that already holds painting is not
    // released too soon.
    const bool held = FList->SuppressPaint();
    FList->SetSuppressPaint(true);
    FList->Clear();
    FList->SetNrOfColumns(3);
    FList->SetColName(1, QStringLiteral("##"));
    const QString tr2 = Translator ? Translator->Translate(SecondHeader) : SecondHeader;
    const QString tr3 =
        Translator ? Translator->Translate(QStringLiteral("Name")) : QStringLiteral("Name");
    FList->SetColName(2, tr2);
    FList->SetColName(3, tr3);
    // Fill comes before FitListColumns, which measures the texts it wrote.
    if (Data) Fill(*FList->FRLData, *Data);
    FList->DeselectAllRows();
    FList->SetTopRow(1);
    FitListColumns();
    FList->SetSuppressPaint(held);
  }
  // For a table of 12 columns and 200 rows the model gets 12 items in a column dialog and 200 in a
  // row dialog. ShowFlags and ListToFlags use one index for model items and list rows, so Fill has
  // to write one row per item in table order.
  FModel.Reset(Data ? (FColumns ? Data->NrOfColumns() : Data->NrOfRows()) : 0);
}

// Calls a pure virtual method, so it must not be moved into the base constructor.
void TFrmSelBase::ApplyMultiSelect(bool Value) {
  FModel.SetMultiSelect(Value);
  MatView1->ClearSelection();
  FList->SetRowSelectMode(Value ? 2 : 1);
  // The controls are asked for after the model has the new mode, because TFrmSelVar's override
  // reads MultiSelect() to switch its menu entry.
  for (QWidget *w : MultiSelectControls()) w->setEnabled(Value);
}

// An empty Items leaves flags and scroll position as they were. Otherwise the scroll position
// comes from the first item given, not the lowest: {7, 3} goes by 7.
void TFrmSelBase::Preselect(const std::vector<int> &Items, bool Collect) {
  if (Items.empty()) return;
  for (int ix : Items) FModel.SetFlag(ix, true);
  if (Collect) FModel.Collect();
  ShowFlags();
  FList->SetTopRow(SelectionTopRow(Items.front()));
}

// Carries the model's state to both views. The map is cleared and then given the set flags, while
// the list has every row written either way, so a row whose flag was dropped loses its mark.
void TFrmSelBase::ShowFlags() {
  const bool held = FList->SuppressPaint();
  FList->SetSuppressPaint(true);
  MatView1->SetSuppressPaint(true);
  MatView1->ClearSelection();
  for (int i = 1; i <= FModel.Count(); ++i) {
    const bool flag = FModel.Flag(i);
    if (flag) MatView1->SetFSelFlags(i, true);
    FList->SetRowSelect(i, flag);
  }
  MatView1->SetSuppressPaint(false);
  FList->SetSuppressPaint(held);
  FList->ChangedSelection();
}

// The reverse of ShowFlags: the list is the source here, so just the map is redrawn, and the model
// collects at once.
void TFrmSelBase::ListToFlags() {
  for (int i = 1; i <= FModel.Count(); ++i) FModel.SetFlag(i, FList->RowSelected(i));
  FModel.Collect();
  MatView1->SetSuppressPaint(true);
  MatView1->ClearSelection();
  for (int i = 1; i <= FModel.Count(); ++i)
    if (FModel.Flag(i)) MatView1->SetFSelFlags(i, true);
  MatView1->SetSuppressPaint(false);
}

void TFrmSelBase::ClearSelection() {
  FModel.Clear();
  ShowFlags();
}

void TFrmSelBase::ReloadSelection() {
  FModel.ReloadSelection();
  ShowFlags();
}

namespace {

// The width a list column needs for its texts and header. Each distinct text is measured once,
// and of many distinct texts (the numbers of a wide table) only a sample of the longest: all
// list texts of a length are numbers of the same width.
int FittingWidth(const TReportListView *List, int Col) {
  constexpr int sample = 64;
  QSet<QString> distinct;
  qsizetype longest = 0;
  for (int r = 1; r <= List->NrOfRows(); ++r) {
    const QString text = List->FRLData->GetElem(Col, r);
    longest = std::max(longest, text.size());
    // Keeps at most 256 texts (4 * 64), which bounds the measuring on long lists.
    if (distinct.size() < 4 * sample) distinct.insert(text);
  }
  const QFontMetrics fm(List->font());
  int w = fm.horizontalAdvance(List->Header(Col)) + (Col == List->LastSortColumn() ? 13 : 0);
  int measured = 0;
  // Covers long texts that came after the set was full. With the texts 1 to 1000 the set holds 1
  // to 256 and longest is 4, so this pass finds and measures 1000.
  for (int r = 1; r <= List->NrOfRows() && measured < sample; ++r)
    if (const QString text = List->FRLData->GetElem(Col, r); text.size() == longest) {
      w = std::max(w, fm.horizontalAdvance(text));
      ++measured;
    }
  for (const QString &text : distinct) w = std::max(w, fm.horizontalAdvance(text));
  return w + 18;
}

}  // namespace

void TFrmSelBase::FitListColumns() {
  FList->SetColWidths(1, FittingWidth(FList, 1));
  FList->SetColWidths(2, FittingWidth(FList, 2));
  // Comes last, since the room left for the names depends on the first two widths.
  FList->ExpandColWidth(3, 4);
}

void TFrmSelBase::showEvent(QShowEvent *event) {
  FList->SetUseCtrlForMultiSel(false);
  if (Translator) Translator->TranslateComponent(this);
  QDialog::showEvent(event);
  // Fitted again because the translation above may have changed the texts that were measured.
  FitListColumns();
  // Each showing starts in the list, where the cursor keys choose, not on the button that closed
  // the dialog the time before.
  FList->setFocus();
}

void TFrmSelBase::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  FitListColumns();
}

void TFrmSelBase::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {
    // When closing is not allowed, Escape is swallowed here; QDialog::keyPressEvent would reject
    // the dialog.
    if (CloseOnEscape && !CalculationRunning) reject();
    return;
  }
  // The list selects all by itself; elsewhere in the dialog Ctrl+A is the select-all button.
  if (event->matches(QKeySequence::SelectAll) && MultiSelect()) {
    // Going through the button keeps the key and the button on one command.
    FSButAll->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TFrmSelBase::ExtendListSelection(const QKeyEvent &Key) {
  const int rows = FList->NrOfRows();
  // An empty list must leave here, because std::clamp with the bounds 1 and 0 is undefined.
  if (!MultiSelect() || !(Key.modifiers() & Qt::ShiftModifier) || rows == 0) return false;
  const int head = FList->CountHeadRows();
  // Grid rows count from 0 and include the head rows. With 2 head rows, grid row 5 is list row 5 -
  // 2 + 1 = 4; the reverse step below gives 4 - 1 + 2 = 5.
  const int current = std::clamp(FList->CurrentGridRow() - head + 1, 1, rows);
  // One row less than fits, so a row of the old page stays in view: 10 visible rows move by 9.
  const int page = std::max(1, FList->VisibleRowCount() - 1);
  int next = current;
  switch (Key.key()) {
    case Qt::Key_Up:
      next = current - 1;
      break;
    case Qt::Key_Down:
      next = current + 1;
      break;
    case Qt::Key_PageUp:
      next = current - page;
      break;
    case Qt::Key_PageDown:
      next = current + page;
      break;
    case Qt::Key_Home:
      next = 1;
      break;
    case Qt::Key_End:
      next = rows;
      break;
    default:
      return false;
  }
  next = std::clamp(next, 1, rows);
  // The anchor survives from key to key and is taken anew when unset or outside the list.
  if (FKeyAnchor < 1 || FKeyAnchor > rows) FKeyAnchor = current;
  FList->SetCurrentGridRow(next - 1 + head);
  if (next < FList->TopRow()) FList->SetTopRow(next);
  // With 10 visible rows from row 1, reaching row 11 makes row 2 the top, so 11 becomes the last
  // one shown.
  if (next >= FList->TopRow() + FList->VisibleRowCount())
    FList->SetTopRow(next - FList->VisibleRowCount() + 1);
  // The range runs from the anchor in either direction. From anchor 5, two steps down select 5 to
  // 7; three steps up from there reach 4 and select 4 to 5.
  const int low = std::min(FKeyAnchor, next), high = std::max(FKeyAnchor, next);
  for (int i = 1; i <= FModel.Count(); ++i) FModel.SetFlag(i, i >= low && i <= high);
  FModel.Collect();
  ShowFlags();
  return true;
}

bool TFrmSelBase::eventFilter(QObject *watched, QEvent *event) {
  // The type is tested before the cast, which is valid for key events alone. Returning true keeps
  // the list from handling the same key again.
  if (watched == FList && event->type() == QEvent::KeyPress &&
      ExtendListSelection(static_cast<const QKeyEvent &>(*event)))
    return true;
  if (watched != MatView1 || !MatView1->DMatrix()) return QDialog::eventFilter(watched, event);
  const auto *mouse = dynamic_cast<QMouseEvent *>(event);
  if (!mouse) return QDialog::eventFilter(watched, event);
  const QPoint pt = mouse->position().toPoint();
  const TMatViewLayout lay = MatView1->Layout();
  const int ix = FColumns ? lay.ColumnAt(pt.x()) : lay.RowAt(pt.y());
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      // Shift is remembered from the press, so letting it go before the release does not change
      // the kind of click.
      ShiftPressed = mouse->modifiers() & Qt::ShiftModifier;
      FList->SetTopRow(FList->NrOfRows() > FList->VisibleRowCount() ? SelectionTopRow(ix) : 1);
      break;
    case QEvent::MouseButtonRelease:
      // Qt sends press, release, double click, release. The second release is skipped here, or it
      // would count as another click on an item already handled.
      if (std::exchange(FAfterDoubleClick, false)) break;
      if (mouse->button() == Qt::LeftButton) {
        FModel.Click(ix, ShiftPressed);
        ShowFlags();
      }
      break;
    case QEvent::MouseButtonDblClick:
      FAfterDoubleClick = true;
      MatViewDoubleClick(ix);
      break;
    case QEvent::MouseMove:
      FLblNumber->setText(QString::number(ix));
      FLblName->setText(u' ' + LeftString(ItemName(ix), 15) + u' ');
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}
