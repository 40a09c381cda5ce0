// The data editor's tool panel.
#include "dataedit/frmdataedittools.h"

#include "controls/numio2.h"
#include "controls/translator.h"
#include "datatable/grid/ntabed.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Builds a strip of button groups for the data grid and turns clicks into marks, jumps and a
// status display. The mark groups mostly call the grid's own menu handlers, while threshold,
// extreme and random marking read the selection, change the grid's table directly and then
// announce the change. The panel takes over the grid's callbacks for selection and scrolling and
// uses them to refresh the status table. That table is also an input: the centre button reads the
// start of the selection back from its first row. Grid and panel have separate lifetimes, so the
// destructor releases the callbacks only while the grid still exists.
const QColor ColorA(230, 0, 0), ColorB(0, 60, 230), ColorNav(90, 90, 90);

// A 4 x 4 cell picture: bit (3 - col) of row's nibble, top row in the highest nibble. Struck
// pictures (removing marks) get a dark diagonal.
QIcon CellIcon(uint16_t CellsA, const QColor &ColA, uint16_t CellsB = 0,
               const QColor &ColB = QColor(), bool Strike = false) {
  // Four cells of 4 pixels with an offset of 1 cover pixels 1 to 16, which leaves a margin of one
  // pixel on each side of the 18.
  QPixmap pm(18, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      const QRect cell(1 + 4 * col, 1 + 4 * row, 4, 4);
      // Bit 15 is the top left cell and bit 0 the bottom right one. For 0x0660, row 1 and column 1
      // give 15 - 5 = 10, a set bit; the set bits 10, 9, 6 and 5 make up the middle 2 x 2 block.
      const int bit = 15 - (4 * row + col);
      p.fillRect(cell, Qt::white);
      if (CellsA >> bit & 1) p.fillRect(cell, ColA);
      // The second pattern is painted over the first, so a cell set in both shows ColB.
      if (CellsB >> bit & 1) p.fillRect(cell, ColB);
      p.setPen(QColor(150, 150, 150));
      // A rectangle drawn with a one-pixel pen reaches one pixel beyond its width and height.
      // Shrinking it by one keeps the outline inside the 4 x 4 cell.
      p.drawRect(cell.adjusted(0, 0, -1, -1));
    }
  if (Strike) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawLine(2, 16, 16, 2);
  }
  return QIcon(pm);
}

// With Text given the button shows text only and Icon is ignored, so text buttons can pass an
// empty icon. Owner becomes the Qt parent and frees the button.
QToolButton *ToolButton(QWidget *Owner, const char *Name, const char *Hint, const QIcon &Icon,
                        const char *Text = nullptr) {
  auto *b = new QToolButton(Owner);
  b->setObjectName(QLatin1String(Name));
  b->setToolTip(QString::fromUtf8(Hint));
  b->setAutoRaise(true);
  if (Text) {
    b->setText(QString::fromUtf8(Text));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  } else {
    b->setIcon(Icon);
    b->setIconSize(QSize(18, 18));
  }
  return b;
}

QGroupBox *Group(QWidget *Owner, const char *Name, const char *Title) {
  auto *box = new QGroupBox(QString::fromUtf8(Title), Owner);
  box->setObjectName(QLatin1String(Name));
  return box;
}

// The minimum and maximum width are both 80, so the layout cannot stretch or squeeze the input.
TNumIO2 *NumInput(QWidget *Owner, const char *Name, const char *Text, TInFormat Format) {
  auto *input = new TNumIO2(Owner);
  input->setObjectName(QLatin1String(Name));
  input->SetInputFormat(Format);
  input->SetText(QString::fromUtf8(Text));
  input->setMinimumSize(80, 24);
  input->SetLeftSpace(0);
  input->SetTextBoxWidth(76);
  input->setMaximumWidth(80);
  return input;
}

}  // namespace

// Grid must not be null, since its callbacks are set here. They are set last because
// ShowSelectionStatus writes into the items that BuildStatus creates.
TFrmDataEditTools::TFrmDataEditTools(TNTabEd *Grid, QWidget *parent)
    : QScrollArea(parent), FGrid(Grid) {
  setObjectName(QStringLiteral("PnlTools"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *inner = new QWidget(this);
  auto *row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  row->addWidget(BuildThresholdGroup(inner));
  row->addWidget(BuildRandomGroup(inner));
  row->addWidget(BuildMarkGroup(inner, true));
  row->addWidget(BuildMarkGroup(inner, false));
  row->addWidget(BuildGeneralGroup(inner));
  row->addWidget(BuildNavigationGroup(inner));
  row->addWidget(BuildStatus(inner));
  row->addStretch();
  setWidget(inner);
  // Room for the horizontal scroll bar is reserved from the start. The vertical bar is switched
  // off, so without that room a bar appearing in a narrow window would cover the lower edge of the
  // groups with no way to scroll to it.
  setFixedHeight(inner->sizeHint().height() + horizontalScrollBar()->sizeHint().height());
  if (Translator) Translator->TranslateComponent(this);
  FGrid->OnSelectionChanged = [this](QObject *) { ShowSelectionStatus(); };
  FGrid->OnTopLeftChanged = [this](QObject *) { ShowSelectionStatus(); };
}

// The two callbacks hold a pointer to this panel. If the grid lives longer, they must be emptied
// or its next selection change would call into a freed object. If the grid went first, the
// QPointer is null and there is nothing to release.
TFrmDataEditTools::~TFrmDataEditTools() {
  if (!FGrid) return;
  FGrid->OnSelectionChanged = nullptr;
  FGrid->OnTopLeftChanged = nullptr;
}

QWidget *TFrmDataEditTools::BuildThresholdGroup(QWidget *Owner) {
  QGroupBox *box = Group(Owner, "GBThreshold", "BF_Threshold");
  auto *grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  NIOThreshold = NumInput(box, "NIOThreshold", "0.0", itFloat);
  NIOThreshold->setToolTip(QStringLiteral("BF_Set threshold"));
  grid->addWidget(NIOThreshold, 0, 0, 1, 2);
  // Each row pairs a button with the member function that its click calls, so adding a button
  // takes one more row here.
  const struct {
    const char *Name, *Hint, *Text;
    void (TFrmDataEditTools::*Click)();
  } buttons[] = {{"SBAboveThresh", "BF_mark all values above threshold",
                  ">=", &TFrmDataEditTools::SBAboveThreshClick},
                 {"SBBelowThresh", "BF_mark all values below threshold",
                  "<=", &TFrmDataEditTools::SBBelowThreshClick},
                 {"SBMax", "BF_mark maximum value", "max", &TFrmDataEditTools::SBMaxClick},
                 {"SBMini", "BF_mark minimum value", "min", &TFrmDataEditTools::SBMiniClick}};
  int i = 0;
  for (const auto &b : buttons) {
    QToolButton *button = ToolButton(box, b.Name, b.Hint, {}, b.Text);
    connect(button, &QToolButton::clicked, this, b.Click);
    // The input takes up row 0 across both columns, and the buttons follow two to a row. The third
    // one, i = 2, lands in row 2, column 0.
    grid->addWidget(button, 1 + i / 2, i % 2);
    ++i;
  }
  return box;
}

QWidget *TFrmDataEditTools::BuildRandomGroup(QWidget *Owner) {
  QGroupBox *box = Group(Owner, "GBRandom", "BF_Random");
  auto *grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  NIO1RandSize = NumInput(box, "NIO1RandSize", "50", itFloat);
  RButAbs = new QRadioButton(QStringLiteral("BF_Absolute"), box);
  RButAbs->setObjectName(QStringLiteral("RButAbs"));
  RButPerc = new QRadioButton(QStringLiteral("BF_Percent"), box);
  RButPerc->setObjectName(QStringLiteral("RButPerc"));
  // The default is percent, which is how the starting value 50 above is meant.
  RButPerc->setChecked(true);
  // The signal is clicked and not toggled: it fires for the user's clicks but not for setChecked,
  // so the handlers can set the other button without setting off its conversion.
  connect(RButAbs, &QRadioButton::clicked, this, &TFrmDataEditTools::RButAbsClick);
  connect(RButPerc, &QRadioButton::clicked, this, &TFrmDataEditTools::RButPercClick);
  const uint16_t scattered = 0x9429;
  QToolButton *a =
      ToolButton(box, "SButRandomMarkA", "BF_random marking of selected cells (type A)",
                 CellIcon(scattered, ColorA));
  QToolButton *b =
      ToolButton(box, "SButRandomMarkB", "BF_random marking of selected cells (type B)",
                 CellIcon(scattered, ColorB));
  connect(a, &QToolButton::clicked, this, &TFrmDataEditTools::SButRandomMarkAClick);
  connect(b, &QToolButton::clicked, this, &TFrmDataEditTools::SButRandomMarkBClick);
  grid->addWidget(NIO1RandSize, 0, 0, 1, 2);
  grid->addWidget(RButAbs, 1, 0, 1, 2);
  grid->addWidget(RButPerc, 2, 0, 1, 2);
  grid->addWidget(a, 0, 2);
  grid->addWidget(b, 1, 2);
  return box;
}

// One table serves both types: each row holds the names, hints and handlers for A and B, and TypeA
// picks one side. That keeps the two groups the same in layout and order.
QWidget *TFrmDataEditTools::BuildMarkGroup(QWidget *Owner, bool TypeA) {
  QGroupBox *box =
      TypeA ? Group(Owner, "GBTypeA", "BF_Type A") : Group(Owner, "GBTypeB", "BF_Type B");
  auto *grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setSpacing(0);
  const QColor col = TypeA ? ColorA : ColorB;
  using TClick = void (TNTabEd::*)(QObject *);
  // The patterns read as nibbles from the top row down: range is the middle 2 x 2 block, column
  // sets the second cell of every row, row fills the second row, and all fills the whole picture.
  const uint16_t range = 0x0660, column = 0x4444, row = 0x0F00, all = 0xFFFF;
  const struct {
    const char *NameA, *NameB, *HintA, *HintB;
    uint16_t Cells;
    bool Strike;
    TClick ClickA, ClickB;
  } buttons[] = {{"SBMarkRangeA", "SBMarkRangeB", "BF_mark selected range as type A",
                  "BF_mark selected range as type B", range, false,
                  &TNTabEd::PopupMenuClickMarkARange, &TNTabEd::PopupMenuClickMarkBRange},
                 {"SBMarkColA", "SBMarkColB", "BF_mark selected columns as type A",
                  "BF_mark selected columns as type B", column, false,
                  &TNTabEd::PopupMenuClickMarkAColumn, &TNTabEd::PopupMenuClickMarkBColumn},
                 {"SBMarkRowA", "SBMarkRowB", "BF_mark selected rows as type A",
                  "BF_mark selected rows as type B", row, false, &TNTabEd::PopupMenuClickMarkARow,
                  &TNTabEd::PopupMenuClickMarkBRow},
                 {"SBUnmarkAAll", "SBUnmarkBAll", "BF_remove all marks of type A",
                  "BF_remove all marks of type B", all, true, &TNTabEd::PopupMenuClickUnMarkAAll,
                  &TNTabEd::PopupMenuClickUnMarkBAll},
                 {"SBUnMarkRangeA", "SBUnMarkRangeB", "BF_unmark selected range of type A",
                  "BF_unmark selected range of type B", range, true,
                  &TNTabEd::PopupMenuClickUnMarkARange, &TNTabEd::PopupMenuClickUnMarkBRange},
                 {"SBUnMarkColA", "SBUnMarkColB", "BF_unmark selected columns of type A",
                  "BF_unmark selected columns of type B", column, true,
                  &TNTabEd::PopupMenuClickUnMarkAColumn, &TNTabEd::PopupMenuClickUnMarkBColumn},
                 {"SBUnMarkRowA", "SBUnMarkRowB", "BF_unmark selected rows of type A",
                  "BF_unmark selected rows of type B", row, true,
                  &TNTabEd::PopupMenuClickUnMarkARow, &TNTabEd::PopupMenuClickUnMarkBRow}};
  int i = 0;
  for (const auto &b : buttons) {
    QToolButton *button = ToolButton(box, TypeA ? b.NameA : b.NameB, TypeA ? b.HintA : b.HintB,
                                     CellIcon(b.Cells, col, 0, {}, b.Strike));
    const TClick click = TypeA ? b.ClickA : b.ClickB;
    // FGrid is read at the moment of the click, and the handler is copied into the lambda because
    // the table is local. The plain pointer is needed since QPointer has no operator for calling
    // through a member pointer.
    connect(button, &QToolButton::clicked, this, [this, click] {
      TNTabEd *grid = FGrid;
      (grid->*click)(grid);
    });
    // Four buttons go to a row, so the seven of the table end at row 1, column 2. The invert
    // button below takes the free place at column 3; an eighth table row would collide with it.
    grid->addWidget(button, i / 4, i % 4);
    ++i;
  }
  // These are the same cell state bits that the random marking buttons pass as Mark.
  const uint8_t mask = TypeA ? 0x40 : 0x80;
  QToolButton *invert =
      ToolButton(box, TypeA ? "SButInvertMarkA" : "SButInvertMarkB",
                 TypeA ? "BF_invert the markings of type A" : "BF_invert the markings of type B",
                 CellIcon(0xA5A5, col));
  connect(invert, &QToolButton::clicked, this, [this, mask] { FGrid->InvertCellStates(mask); });
  grid->addWidget(invert, 1, 3);
  return box;
}

// Holds the two operations that concern both types at once. In the pictures, 0xCCCC is the left
// half and 0x3333 the right half, while 0xCC33 and 0x33CC form two complementary checkerboards of
// 2 x 2 blocks.
QWidget *TFrmDataEditTools::BuildGeneralGroup(QWidget *Owner) {
  QGroupBox *box = Group(Owner, "GBAllMarks", "");
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(4, 2, 4, 2);
  column->setSpacing(0);
  QToolButton *unmark = ToolButton(box, "SBUnmarkAll", "BF_remove all marks",
                                   CellIcon(0xCCCC, ColorA, 0x3333, ColorB, true));
  QToolButton *exchange =
      ToolButton(box, "SButExchangeAB", "BF_exchange type A and type B markings",
                 CellIcon(0xCC33, ColorA, 0x33CC, ColorB));
  // The grid is asked separately for each type, so both calls are needed to leave no marks.
  connect(unmark, &QToolButton::clicked, this, [this] {
    FGrid->PopupMenuClickUnMarkAAll(FGrid);
    FGrid->PopupMenuClickUnMarkBAll(FGrid);
  });
  connect(exchange, &QToolButton::clicked, this, [this] { FGrid->ExchangeMarkings(); });
  column->addWidget(unmark);
  column->addWidget(exchange);
  return box;
}

QWidget *TFrmDataEditTools::BuildNavigationGroup(QWidget *Owner) {
  QGroupBox *box = Group(Owner, "GBNavigate", "");
  auto *grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setSpacing(0);
  const struct {
    const char *Name, *Hint;
    uint16_t Cells;
    int Row, Col;
  } corners[] = {
      {"SButTopLeft", "BF_scroll the data window to top left and select first cell", 0x8000, 0, 0},
      {"SButTopRight", "BF_scroll the data window to top right and select last cell", 0x1000, 0, 2},
      {"SButBottomLeft", "BF_scroll the data window to bottom left and select first cell", 0x0008,
       2, 0},
      {"SButBottomRight", "BF_scroll the data window to bottom right and select last cell", 0x0001,
       2, 2}};
  // The counter starts at gcTopLeft and goes up with each table row, so the table must follow the
  // order of the TGridCorner enumerators. Swapping two rows would make their buttons jump to each
  // other's corners.
  int corner = gcTopLeft;
  for (const auto &c : corners) {
    QToolButton *b = ToolButton(box, c.Name, c.Hint, CellIcon(c.Cells, ColorNav));
    const auto which = TGridCorner(corner++);
    connect(b, &QToolButton::clicked, this, [this, which] { Jump(which); });
    grid->addWidget(b, c.Row, c.Col);
  }
  QToolButton *centre =
      ToolButton(box, "SButCenter", "BF_scroll the data window to show current selection",
                 CellIcon(0x0660, ColorNav));
  connect(centre, &QToolButton::clicked, this, &TFrmDataEditTools::SButCenterClick);
  grid->addWidget(centre, 1, 1);
  return box;
}

QWidget *TFrmDataEditTools::BuildStatus(QWidget *Owner) {
  SGStatus = new QTableWidget(4, 2, Owner);
  SGStatus->setObjectName(QStringLiteral("SGStatus"));
  SGStatus->horizontalHeader()->hide();
  SGStatus->verticalHeader()->hide();
  SGStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGStatus->setSelectionMode(QAbstractItemView::NoSelection);
  SGStatus->setFocusPolicy(Qt::NoFocus);
  SGStatus->verticalHeader()->setDefaultSectionSize(18);
  SGStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SGStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // An empty cell of a QTableWidget has no item and item() returns null for it. All eight are made
  // here because the later code writes through item() without testing.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) SGStatus->setItem(r, c, new QTableWidgetItem);
  // Four rows of 18 pixels plus the frame on both sides fit exactly, which is why both scroll bars
  // can be off.
  SGStatus->setFixedHeight(4 * 18 + 2 * SGStatus->frameWidth());
  SGStatus->viewport()->installEventFilter(this);
  return SGStatus;
}

// The labels are written at each showing, so they follow the translator as it is then, and stay in
// English without one. The first column is fitted after its texts are set, and the total width is
// then built from it, the fixed 130 and the frame.
void TFrmDataEditTools::showEvent(QShowEvent *event) {
  QScrollArea::showEvent(event);
  static const char *const labels[] = {"Range", "Sel.Cells", "Columns", "Rows"};
  for (int r = 0; r < 4; ++r)
    SGStatus->item(r, 0)->setText(Translator ? Translator->Translate(QLatin1String(labels[r]))
                                             : QLatin1String(labels[r]));
  SGStatus->resizeColumnToContents(0);
  SGStatus->setColumnWidth(1, 130);
  SGStatus->setFixedWidth(SGStatus->columnWidth(0) + 130 + 2 * SGStatus->frameWidth());
  ShowSelectionStatus();
  SGStatus->clearSelection();
}

// A double click on the status table works like the top left button. Returning true consumes it,
// so the table does not handle it as well.
bool TFrmDataEditTools::eventFilter(QObject *watched, QEvent *event) {
  if (watched == SGStatus->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    Jump(gcTopLeft);
    return true;
  }
  return QScrollArea::eventFilter(watched, event);
}

// Takes the selection in the grid's own coordinates and fills the second column. SButCenterClick
// parses the text in row 0, so a change to its format in SelectionStatus has to be matched in
// ReadRangeStart.
void TFrmDataEditTools::ShowSelectionStatus() {
  const TGridRect s = FGrid->Selection();
  const std::array<QString, 4> status = SelectionStatus(s.Left, s.Top, s.Right, s.Bottom);
  for (int r = 0; r < 4; ++r) SGStatus->item(r, 1)->setText(status[r]);
}

// The marks go straight into the table, bypassing the grid, so painting is held back meanwhile and
// ChangedSetup reports the change once at the end.
void TFrmDataEditTools::ThresholdClick(bool Above) {
  const TGridRect s = FGrid->Selection();
  TDataTable &data = *FGrid->Data;
  FGrid->SetSuppressPaint(true);
  MarkByThreshold(data, ToolBlock(data, s.Left, s.Top, s.Right, s.Bottom), NIOThreshold->Value(),
                  Above);
  FGrid->SetSuppressPaint(false);
  data.ChangedSetup();
}

void TFrmDataEditTools::ExtremeClick(bool Maximum) {
  const TGridRect s = FGrid->Selection();
  TDataTable &data = *FGrid->Data;
  FGrid->SetSuppressPaint(true);
  int col = 0, row = 0;
  // On success col and row name the cell to show; on failure view and selection stay as they were.
  if (MarkExtremes(data, ToolBlock(data, s.Left, s.Top, s.Right, s.Bottom), Maximum, col, row)) {
    FGrid->SetLeftCol(col);
    FGrid->SetTopRow(row);
    // The column is a data column, but the selection counts the grid's leading columns too, hence
    // the offset. With an offset of 1, data column 3 is selected as grid column 4.
    FGrid->SetSelection({col + FGrid->ColOffset(), row, col + FGrid->ColOffset(), row});
  }
  FGrid->SetSuppressPaint(false);
  data.ChangedSetup();
  ShowSelectionStatus();
}

// Mark is the state bit to set, 0x40 for type A or 0x80 for type B. The number of cells to mark
// comes from the input, the chosen unit and the size of the block: a selection of 4 columns by 5
// rows passes 20 cells as the total.
void TFrmDataEditTools::RandomMarkClick(uint8_t Mark) {
  const TGridRect s = FGrid->Selection();
  const TCellBlock block = SelectedBlock(s.Left, s.Top, s.Right, s.Bottom);
  const int count =
      RandomMarkCount(RButPerc->isChecked(), NIO1RandSize->Value(), block.Width() * block.Height());
  FGrid->SetSuppressPaint(true);
  MarkRandomly(*FGrid->Data, block, count, Mark);
  FGrid->SetSuppressPaint(false);
  FGrid->ChangedCellStates();
}

// The other button is set to the opposite, and the number in the input is converted so that it
// suits the new unit. Clicking the button that is already chosen also comes here and converts the
// present number once more.
void TFrmDataEditTools::RButAbsClick() {
  RButPerc->setChecked(!RButAbs->isChecked());
  NIO1RandSize->SetValue(AbsoluteRandSize(NIO1RandSize->Value()));
}

void TFrmDataEditTools::RButPercClick() {
  RButAbs->setChecked(!RButPerc->isChecked());
  NIO1RandSize->SetValue(PercentRandSize(NIO1RandSize->Value()));
}

// Counting starts at the first scrolled column, after the fixed ones, and stops at the first that
// is cut off or has no rectangle. With a viewport 300 wide and right edges at 120, 200, 280 and
// 360 the result is 3. It is 0 if even the first column does not fit, so callers must cope with
// that.
int TFrmDataEditTools::VisibleColCount() const {
  const int width = FGrid->viewport()->width();
  int n = 0;
  for (int c = FGrid->LeftCol() + FGrid->ColOffset(); c < FGrid->ColCount(); ++c, ++n) {
    const QRect r = FGrid->CellRect(c, 0);
    if (r.isEmpty() || r.x() + r.width() > width) break;
  }
  return n;
}

int TFrmDataEditTools::VisibleRowCount() const {
  const int height = FGrid->viewport()->height();
  int n = 0;
  // Works as for the columns, using the cells of grid column 0 and the viewport's height.
  for (int r = FGrid->TopRow() + FGrid->RowOffset(); r < FGrid->RowCount(); ++r, ++n) {
    const QRect rect = FGrid->CellRect(0, r);
    if (rect.isEmpty() || rect.y() + rect.height() > height) break;
  }
  return n;
}

// CornerJump works out the scroll position and the single cell to select from the table size and
// the visible counts. These counts are measured before scrolling, so they reflect the column
// widths and row heights on view at that time.
void TFrmDataEditTools::Jump(TGridCorner Corner) {
  const TGridJump jump = CornerJump(Corner, FGrid->NrOfColumns(), FGrid->NrOfRows(),
                                    VisibleColCount(), VisibleRowCount());
  FGrid->SetLeftCol(jump.LeftCol);
  FGrid->SetTopRow(jump.TopRow);
  FGrid->SetSelection({jump.SelCol, jump.SelRow, jump.SelCol, jump.SelRow});
  ShowSelectionStatus();
}

void TFrmDataEditTools::SButCenterClick() {
  int col = 0, row = 0;
  // The start of the range comes from the status text and not from the grid. If no start can be
  // read, the view stays where it is.
  if (!ReadRangeStart(SGStatus->item(0, 1)->text(), col, row)) return;
  // Only the scroll position changes here; the selection is kept. Both col and row have been read
  // beforehand, so a status refresh caused by scrolling cannot disturb them.
  FGrid->SetLeftCol(CentredStart(col, FGrid->NrOfColumns(), VisibleColCount()));
  FGrid->SetTopRow(CentredStart(row, FGrid->NrOfRows(), VisibleRowCount()));
}
