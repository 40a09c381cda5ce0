// The Columns and Rows pages of the matrix window: names, scales and classes typed, copied,
// pasted and deleted, the nominal identifier editor and the headings generator.
#include "controls/extstringgrid.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmdategen.h"
#include "dataedit/frmmatrix.h"
#include "dataedit/frmnomedit.h"
#include "dataedit/frmparts.h"
#include "dataedit/matrixwindowops.h"
#include "dataedit/rownamesmodel.h"
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/windowregistry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the Columns and Rows pages of the matrix window and carries what the user types, pastes
// or deletes there into the current data table. A grid row counts from 0 and stands for the data
// column or row one higher, so the handlers add 1 on the way to the table. Typed entries are
// stored cell by cell, while pastes and deletions run through ChangeDataOnWorker and then refresh
// this window and broadcast. FFilling keeps the program's own writes to the column grid from being
// taken for typing, and BlockNextBroadCast spares the window a refill after it has stored a name
// itself.
QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

// Sets the background and the edit triggers together, so the colour shows the mode. For the column
// grid the triggers are also the only record of the mode, and its header click reads them back.
void SetGridColour(QAbstractItemView *grid, bool edit) {
  QPalette p = grid->palette();
  p.setColor(QPalette::Base, edit ? QColor(249, 242, 223) : QColor(Qt::white));
  grid->setPalette(p);
  grid->setEditTriggers(edit
                            ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed
                            : QAbstractItemView::NoEditTriggers);
}

// The top, bottom, left and right of the first selected range (rows and columns from 0).
struct TSel {
  // The value -1 means that there is neither a selection nor a current cell; callers test Top for
  // it.
  int Top = -1, Bottom = -1, Left = -1, Right = -1;
};

// Returns the smallest rectangle around all selected cells: cells in rows 2 and 5 give Top 2 and
// Bottom 5, with the rows between included. With nothing selected the current cell counts as a
// range of one.
TSel SelectionOf(const QAbstractItemView *view) {
  const QModelIndexList cells = view->selectionModel()->selectedIndexes();
  TSel s;
  if (cells.isEmpty()) {
    const QModelIndex cur = view->currentIndex();
    if (!cur.isValid()) return s;
    return {cur.row(), cur.row(), cur.column(), cur.column()};
  }
  s = {cells[0].row(), cells[0].row(), cells[0].column(), cells[0].column()};
  for (const QModelIndex &i : cells) {
    s.Top = std::min(s.Top, i.row());
    s.Bottom = std::max(s.Bottom, i.row());
    s.Left = std::min(s.Left, i.column());
    s.Right = std::max(s.Right, i.column());
  }
  return s;
}

QString SelectedText(const QAbstractItemView *view) {
  const TSel s = SelectionOf(view);
  QList<QStringList> rows;
  // With no range Top is -1, the loop does not run and an empty list is passed on. Rows 2 to 4
  // with columns 1 and 2 give three lists of two texts.
  for (int r = s.Top; r >= 0 && r <= s.Bottom; ++r) {
    QStringList cells;
    for (int c = s.Left; c <= s.Right; ++c) cells << view->model()->index(r, c).data().toString();
    rows << cells;
  }
  return SelectionAsText(rows);
}

QAction *AddMenuItem(QMenu *menu, const char *name, const char *caption,
                     std::function<void()> run) {
  QAction *a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QLatin1String(name));
  // The menu is the receiver, so the connection ends with it. The caller may keep the returned
  // action to enable or disable the entry.
  QObject::connect(a, &QAction::triggered, menu, std::move(run));
  return a;
}

}  // namespace

QWidget *TFrmMatrix::BuildColumnsPage() {
  auto *page = new QWidget(this);
  QVBoxLayout *layout = NewPageLayout(page, "TSColumns");
  QWidget *modes = NewModePanel(page, "PnlColEditMode", "SbutEditCols", "SbutSelectCols",
                                SbutEditCols, SbutSelectCols);
  ExtSGColumns = new TExtStringGrid(page);
  ExtSGColumns->setObjectName(QStringLiteral("ExtSGColumns"));
  // Column 0 is the number, 1 the name, 2 the scale and 3 the mark of a nominal or ordinal
  // variable. The handlers below and eventFilter rely on this order.
  ExtSGColumns->setColumnCount(4);
  ExtSGColumns->verticalHeader()->hide();
  ExtSGColumns->verticalHeader()->setDefaultSectionSize(18);
  ExtSGColumns->setContextMenuPolicy(Qt::CustomContextMenu);
  ExtSGColumns->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  ExtSGColumns->installEventFilter(this);
  // The scale is picked from the list of translated scale names, and free text is accepted in the
  // name column alone.
  ExtSGColumns->OnGetEditStyle = [this](QObject *, int ACol, int ARow, TEditStyle &Style) {
    Style = ACol == 2 ? esPickList : esSimple;
  };
  ExtSGColumns->OnGetPickListItems = [this](int, int, QStringList &Items) { Items = ColPickList; };
  ExtSGColumns->OnEditText = [](QObject *, int ACol, int, bool &CanEdit) { CanEdit = ACol == 1; };
  // The "*" of a nominal or ordinal column opens its identifiers' editor in either mode: a cell
  // editor there would squeeze its button out of the narrow column.
  connect(ExtSGColumns, &QTableWidget::cellClicked, this, [this](int row, int col) {
    if (col == 3) OpenNominalEditor(row + 1);
  });
  // The signal also comes when the program itself sets a cell, so FFilling has to be tested before
  // anything is stored.
  connect(ExtSGColumns, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
    if (FFilling) return;
    if (item->column() == 1) StoreTypedColumnName(item->row());
    if (item->column() == 2) ExtSGColumnsSetEditText(item->row(), 2);
  });
  connect(ExtSGColumns, &QTableWidget::cellPressed, this,
          [this](int row, int) { CurrentRow = row + 1; });
  connect(ExtSGColumns->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int s) {
    // Pressing the number column's header switches the mode, which is read from the edit triggers.
    if (s == 0)
      SetColumnsEditMode(ExtSGColumns->editTriggers() == QAbstractItemView::NoEditTriggers);
  });
  auto *menu = new QMenu(ExtSGColumns);
  menu->setObjectName(QStringLiteral("PopMenCols"));
  AddMenuItem(menu, "PopMenColCopy", "BF_Copy", [this] { PopMenColCopyClick(); });
  AddMenuItem(menu, "PopMenColPaste", "BF_Paste", [this] { PopMenColPasteClick(); });
  AddMenuItem(menu, "PopMenColsGenerateHeaders", "BF_Generate Column Names",
              [this] { OpenHeadingsGenerator(true); });
  AddMenuItem(menu, "PopMenColsDeleteCols", "BF_Delete Selected Columns",
              [this] { PopMenColsDeleteColsClick(); });
  QAction *identifiers = AddMenuItem(menu, "PopMenColsIdentifiers", "BF_Edit Identifiers...",
                                     [this] { OpenNominalEditor(CurrentRow); });
  connect(ExtSGColumns, &QWidget::customContextMenuRequested, menu,
          [this, menu, identifiers](const QPoint &p) {
            // The column under the pointer is the one the identifiers' entry names.
            const int row = ExtSGColumns->rowAt(p.y());
            // Below the last row rowAt gives -1: CurrentRow then keeps its value and the
            // identifiers' entry is disabled.
            if (row >= 0) CurrentRow = row + 1;
            identifiers->setEnabled(row >= 0 && CurrentDataTable().IsCategorial(row + 1));
            // The position is given relative to the viewport, not to the grid with its header, so
            // the viewport has to convert it.
            menu->popup(ExtSGColumns->viewport()->mapToGlobal(p));
          });
  connect(SbutEditCols, &QToolButton::clicked, this, [this] { SbutEditColsClick(); });
  connect(SbutSelectCols, &QToolButton::clicked, this, [this] { SbutSelectColsClick(); });
  layout->addWidget(modes);
  layout->addWidget(ExtSGColumns, 1);
  // The page starts in selection mode. The call needs the finished grid, as it sets its colours,
  // triggers and header hint.
  SetColumnsEditMode(false);
  return page;
}

QWidget *TFrmMatrix::BuildRowsPage() {
  auto *page = new QWidget(this);
  QVBoxLayout *layout = NewPageLayout(page, "TSRows");
  QWidget *modes = NewModePanel(page, "PnlRowEditMode", "SbutEditRows", "SButSelRows", SbutEditRows,
                                SButSelRows);
  RowNames = new TRowNamesModel(this);
  // The model reports before it stores a typed entry, and the flag then makes this window skip the
  // next broadcast instead of refilling the grid that is being edited.
  RowNames->OnBeforeStore = [this] { BlockNextBroadCast = true; };
  SGRowNames = new QTableView(page);
  SGRowNames->setObjectName(QStringLiteral("SGRowNames"));
  SGRowNames->setModel(RowNames);
  RowNames->FollowVisibility(SGRowNames);
  SGRowNames->verticalHeader()->hide();
  SGRowNames->verticalHeader()->setDefaultSectionSize(18);
  SGRowNames->setContextMenuPolicy(Qt::CustomContextMenu);
  SGRowNames->horizontalHeader()->setStretchLastSection(true);
  SGRowNames->installEventFilter(this);
  connect(SGRowNames->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int s) {
    if (s != 0) return;
    // Here the model holds the mode, unlike the column grid, where the edit triggers do.
    SetRowsEditMode(!RowNames->Editing());
  });
  auto *menu = new QMenu(SGRowNames);
  menu->setObjectName(QStringLiteral("PopMenRows"));
  AddMenuItem(menu, "PopMenCopyRowNames", "BF_Copy", [this] { PopMenCopyRowNamesClick(); });
  AddMenuItem(menu, "PopMenPasteRowNames", "BF_Paste", [this] { PopMenPasteRowNamesClick(); });
  AddMenuItem(menu, "PopMenRowsGenerateHeaders", "BF_Generate Row Names",
              [this] { OpenHeadingsGenerator(false); });
  AddMenuItem(menu, "PopMenRowsDeleteRows", "BF_Delete Selected Rows",
              [this] { PopMenRowsDeleteRowsClick(); });
  connect(SGRowNames, &QWidget::customContextMenuRequested, menu,
          [this, menu](const QPoint &p) { menu->popup(SGRowNames->viewport()->mapToGlobal(p)); });
  connect(SbutEditRows, &QToolButton::clicked, this, [this] { SbutEditRowsClick(); });
  connect(SButSelRows, &QToolButton::clicked, this, [this] { SButSelRowsClick(); });
  layout->addWidget(modes);
  layout->addWidget(SGRowNames, 1);
  SetRowsEditMode(false);
  return page;
}

// Writes one grid row for each data column. Existing cells are reused and only their text is
// changed, so a refresh creates items just for added rows.
void TFrmMatrix::FillColumnsPage() {
  const TDataTable &data = CurrentDataTable();
  // Without the flag each text set below would arrive in the itemChanged handler and be stored and
  // broadcast as if typed.
  FFilling = true;
  ExtSGColumns->setUpdatesEnabled(false);
  ExtSGColumns->setRowCount(data.NrOfColumns());
  ExtSGColumns->setHorizontalHeaderLabels({QStringLiteral("#"),
                                           Tr(QStringLiteral("Variable Names")),
                                           Tr(QStringLiteral("Var. Type")), QString()});
  const auto cell = [this](int r, int c, const QString &text) {
    QTableWidgetItem *item = ExtSGColumns->item(r, c);
    if (!item) {
      item = new QTableWidgetItem;
      // The number and the mark are derived from the data, so their cells cannot be edited in
      // either mode.
      if (c == 0 || c == 3) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      ExtSGColumns->setItem(r, c, item);
    }
    item->setText(text);
  };
  for (int j = 1; j <= data.NrOfColumns(); ++j) {
    cell(j - 1, 0, QString::number(j));
    cell(j - 1, 1, data.ColName(j));
    // A scale number outside the list gives an empty text.
    cell(j - 1, 2, ColPickList.value(data.MScaleType(j)));
    cell(j - 1, 3, CategorialMarker(data.MScaleType(j)));
  }
  ExtSGColumns->setColumnWidth(0, 40);
  // The designed width, grown to the translated header.
  ExtSGColumns->setColumnWidth(2,
                               std::max(65, ExtSGColumns->horizontalHeader()->sectionSizeHint(2)));
  ExtSGColumns->setColumnWidth(3, 21);
  ExtSGColumns->setUpdatesEnabled(true);
  FFilling = false;
}

// The hint on the header names the mode that a click would switch to, not the present one.
void TFrmMatrix::SetColumnsEditMode(bool Edit) {
  SetGridColour(ExtSGColumns, Edit);
  if (Edit && ExtSGColumns->currentIndex().isValid())
    ExtSGColumns->setCurrentIndex(ExtSGColumns->currentIndex());
  ExtSGColumns->horizontalHeader()->setToolTip(
      Tr(Edit ? QStringLiteral("Click to Switch into Selection Mode")
              : QStringLiteral("Click to Switch into Edit Mode")));
}

void TFrmMatrix::SetRowsEditMode(bool Edit) {
  // The model must learn the mode as well as the view, since the header click asks the model which
  // mode is on.
  RowNames->SetEditing(Edit);
  SetGridColour(SGRowNames, Edit);
  if (Edit && SGRowNames->currentIndex().isValid())
    SGRowNames->setCurrentIndex(SGRowNames->currentIndex());
  SGRowNames->horizontalHeader()->setToolTip(
      Tr(Edit ? QStringLiteral("Click to Switch into Selection Mode")
              : QStringLiteral("Click to Switch into Edit Mode")));
}

void TFrmMatrix::SbutEditColsClick() {
  SetColumnsEditMode(true);
}

void TFrmMatrix::SbutSelectColsClick() {
  SetColumnsEditMode(false);
}

void TFrmMatrix::SbutEditRowsClick() {
  SetRowsEditMode(true);
}

void TFrmMatrix::SButSelRowsClick() {
  SetRowsEditMode(false);
}

void TFrmMatrix::StoreTypedColumnName(int Row) {
  // Set before the name is stored, so that a broadcast coming back does not refill the grid while
  // its change signal is still being handled.
  BlockNextBroadCast = true;
  CurrentDataTable().SetColName(Row + 1, ExtSGColumns->item(Row, 1)->text());
  BroadcastToForms(this, bcEverything, 0);
}

void TFrmMatrix::ExtSGColumnsSetEditText(int Row, int Col) {
  if (Col != 2) return;
  TDataTable &data = CurrentDataTable();
  // Finds the scale's number from the translated name in the cell. A name that is not in the list
  // gives a negative number and the column keeps its scale.
  const int scale = ScaleOfChosenName(ExtSGColumns->item(Row, 2)->text(), ColPickList);
  if (scale >= 0) data.SetMScaleType(Row + 1, static_cast<TMScaleType>(scale));
  FFilling = true;
  // The mark is read back from the table and not taken from the chosen name, so it is also right
  // when the scale was left unchanged. FFilling keeps this write out of the itemChanged handler.
  ExtSGColumns->item(Row, 3)->setText(CategorialMarker(data.MScaleType(Row + 1)));
  FFilling = false;
  // BlockNextBroadCast is not set on this path, so a broadcast that comes back here refills the
  // page.
  ScheduleBroadcast(this, bcEverything, 0);
}

void TFrmMatrix::PopMenColCopyClick() {
  QGuiApplication::clipboard()->setText(SelectedText(ExtSGColumns));
}

void TFrmMatrix::PopMenCopyRowNamesClick() {
  QGuiApplication::clipboard()->setText(SelectedText(SGRowNames));
}

// Pastes from the top left cell of the selection: with grid row 2 and grid column 1 the text
// starts at data column 3, while the grid column is passed on unchanged. An empty clipboard or a
// missing selection ends the method before the table is touched.
void TFrmMatrix::PopMenColPasteClick() {
  const TSel s = SelectionOf(ExtSGColumns);
  const QString text = QGuiApplication::clipboard()->text();
  if (s.Top < 0 || text.isEmpty()) return;
  if (!ChangeDataOnWorker(
          [&](TDataTable &t) { PasteIntoColumnHeadings(t, s.Top + 1, s.Left, text); }))
    return;
  RefreshIt(false);
  BroadcastToForms(this, bcEverything, 0);
}

void TFrmMatrix::PopMenPasteRowNamesClick() {
  const TSel s = SelectionOf(SGRowNames);
  const QString text = QGuiApplication::clipboard()->text();
  if (s.Top < 0 || text.isEmpty()) return;
  if (!ChangeDataOnWorker([&](TDataTable &t) { PasteIntoRowHeadings(t, s.Top + 1, s.Left, text); }))
    return;
  RefreshIt(false);
  // Only headings and classes are announced, in contrast to the column paste, which reports
  // everything.
  BroadcastToForms(this, bcHeadings | bcClasses, 0);
}

void TFrmMatrix::PopMenColsDeleteColsClick() {
  const TSel s = SelectionOf(ExtSGColumns);
  if (s.Top < 0) return;
  // At least one column must remain. With 5 columns, grid rows 0 to 4 count 5 and are refused;
  // rows 1 to 4 count 4 and delete data columns 2 to 5.
  if (s.Bottom - s.Top + 1 >= CurrentDataTable().NrOfColumns()) {
    MsgDialog(Tr(QStringLiteral("MSG_CANNOT_DELETE_ALL_COLUMNS")), mtError, {mbOK}, 0);
    return;
  }
  if (!ChangeDataOnWorker([&](TDataTable &t) { DeleteColumnRange(t, s.Top + 1, s.Bottom + 1); }))
    return;
  // Components computed with the deleted columns no longer describe the data.
  PCAValid = false;
  RefreshIt(true);
  BroadcastToForms(this, bcEverything, 0);
}

void TFrmMatrix::PopMenRowsDeleteRowsClick() {
  const TSel s = SelectionOf(SGRowNames);
  if (s.Top < 0) return;
  // The same limit holds for rows: with 10 rows, grid rows 3 to 5 count 3 and delete data rows 4
  // to 6.
  if (s.Bottom - s.Top + 1 >= CurrentDataTable().NrOfRows()) {
    MsgDialog(Tr(QStringLiteral("MSG_CANNOT_DELETE_ALL_ROWS")), mtError, {mbOK}, 0);
    return;
  }
  if (!ChangeDataOnWorker([&](TDataTable &t) { DeleteRowRange(t, s.Top + 1, s.Bottom + 1); }))
    return;
  PCAValid = false;
  RefreshIt(true);
  BroadcastToForms(this, bcEverything, 0);
}

// Uses the generator window that already exists or creates one, and does nothing if that fails.
// Translation is needed for a new window only, but the target is set on each call, because the
// same window serves both columns and rows.
void TFrmMatrix::OpenHeadingsGenerator(bool Columns) {
  auto *form = qobject_cast<TFrmDateGen *>(GlobalForm(QStringLiteral("TFrmDateGen")));
  if (!form) {
    form = qobject_cast<TFrmDateGen *>(CreateRegisteredForm(QStringLiteral("TFrmDateGen")));
    if (!form) return;
    if (Translator) Translator->TranslateComponent(form);
  }
  form->SetApplyTo(Columns ? 1 : 0);
  // The form may sit inside a frame, and then the frame is what has to be shown; showNormal also
  // brings it back when minimised.
  QWidget *frame = OuterFrame(form);
  frame->showNormal();
  frame->show();
  EnterInWindowList(form, QStringLiteral("Heading Generator"));
}

void TFrmMatrix::OpenNominalEditor(int Col) {
  // Quietly ends for a column that is neither nominal nor ordinal, so the cell click can call this
  // for every row. CurrentRow changes only after the test has passed.
  if (!CurrentDataTable().IsCategorial(Col)) return;
  CurrentRow = Col;
  auto *editor = qobject_cast<TFrmNomEdit *>(GlobalForm(QStringLiteral("TFrmNomEdit")));
  // The editor is not created here: if it does not exist, nothing opens.
  if (editor) editor->EditColumn(Col);
}
