// The spreadsheet import window.
#include "dataedit/frmimportxls.h"

#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmauxmsel.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmmatrix.h"
#include "dataedit/matrixwindowops.h"
#include "dataedit/sheetgridmodel.h"
#include "dataedit/sheetimport.h"
#include "dataedit/workbook.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/calcprogress.h"
#include "foundation/errors.h"
#include "shell/broadcast.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datafilepin.h"
#include "shell/frmdataedit.h"
#include "shell/frmfilecommands.h"
#include "shell/frmshellwindows.h"
#include "shell/frmvarelo.h"
#include "shell/frmworkerrun.h"
#include "shell/helptopics.h"
#include "shell/windowregistry.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Tr(const QString &key) {
  return Translator ? Translator->Translate(key) : key;
}

// The names cross over: RowHdIx holds the number of the column with the row names, ColHdIx that of
// the row with the column names. Both count from 1, and a value below 1 means none is chosen.
const QColor NameColumnColor(183, 73, 73), NameRowColor(73, 72, 206);

// The frames of the chosen name column (red, two lines each side) and row (blue, above and
// below) over the cells.
class TChoiceDelegate : public QStyledItemDelegate {
 public:
  // The view owns the delegate and is also where it looks up the choice at each paint, so a new
  // choice needs only a repaint.
  TChoiceDelegate(TSheetView *View) : QStyledItemDelegate(View), FView(View) {}
  void paint(QPainter *p, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    QStyledItemDelegate::paint(p, option, index);
    const QRect r = option.rect;
    // The painter is shared with the cells drawn next, so its pen has to be restored afterwards.
    p->save();
    // The pointer stays null until BuildPages sets it. A stored 3 frames the cells of column index
    // 2.
    if (FView->RowHdIx && *FView->RowHdIx == index.column() + 1) {
      p->setPen(NameColumnColor);
      for (int d : {0, 1}) {
        p->drawLine(r.left() + d, r.top(), r.left() + d, r.bottom());
        p->drawLine(r.right() - d, r.top(), r.right() - d, r.bottom());
      }
    }
    if (FView->ColHdIx && *FView->ColHdIx == index.row() + 1) {
      p->setPen(NameRowColor);
      for (int d : {0, 1}) {
        p->drawLine(r.left(), r.top() + d, r.right(), r.top() + d);
        p->drawLine(r.left(), r.bottom() - d, r.right(), r.bottom() - d);
      }
    }
    p->restore();
  }

 private:
  TSheetView *FView;
};

// Whether Pos lies on the resize grip at a section's edge.
bool OnGrip(const QHeaderView *Header, const QPoint &Pos) {
  const int at = Header->orientation() == Qt::Horizontal ? Pos.x() : Pos.y();
  const int ix = Header->logicalIndexAt(Pos);
  // Beyond the last section there is nothing to choose, so such a point counts as grip and the
  // header handles the press itself.
  if (ix < 0) return true;
  const int start = Header->sectionViewportPosition(ix);
  const int grip = Header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, Header);
  // With a grip of 4, a section starting at 100 and 120 wide has its grips at 100 to 103 and at
  // 217 to 219.
  return at - start < grip || start + Header->sectionSize(ix) - at < grip;
}

}  // namespace

// Turns the headers and the corner of a table view into the means of choosing the names column and
// row; selecting cells remains the way to mark data.
TSheetView::TSheetView(QWidget *parent) : QTableView(parent) {
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new TChoiceDelegate(this));
  verticalHeader()->setDefaultSectionSize(22);
  horizontalHeader()->setDefaultSectionSize(120);
  verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("CLR")) + 12);
  // Mouse events of a header arrive at its viewport, so the filter has to be installed there and
  // not on the header.
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->viewport()->installEventFilter(this);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, QColor(222, 222, 241));
  setPalette(pal);
  // Qt connects the corner button to selectAll. That connection is cut so that a click clears both
  // choices instead; no other button exists in the view at this point.
  if (auto *corner = findChild<QAbstractButton *>()) {
    corner->disconnect(this);
    connect(corner, &QAbstractButton::clicked, this, [this] {
      if (RowHdIx) *RowHdIx = -1;
      if (ColHdIx) *ColHdIx = -1;
      NamesChosen();
    });
  }
  FCorner = new QLabel(QStringLiteral("CLR"), this);
  FCorner->setAlignment(Qt::AlignCenter);
  // The label lies over the corner button only to show its text; letting the mouse through keeps
  // the button beneath it clickable.
  FCorner->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A press on a header section stores it as the names column or row instead of selecting its cells.
// Pressing the same section again keeps the choice; the corner is what clears it.
bool TSheetView::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::MouseButtonPress) return QTableView::eventFilter(watched, event);
  for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
    if (watched != header->viewport()) continue;
    const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
    // Returning false passes the press on to the header, so that sections can still be resized.
    if (OnGrip(header, pos)) return false;
    const int ix = header->logicalIndexAt(pos) + 1;
    // The horizontal header picks a column, which holds the row names, and therefore writes to
    // RowHdIx.
    int *choice = header == horizontalHeader() ? RowHdIx : ColHdIx;
    if (choice) *choice = ix;
    NamesChosen();
    // Consuming the press keeps Qt from selecting the whole row or column and so losing the marked
    // block.
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

void TSheetView::selectAll() {
  const QAbstractItemModel *m = model();
  if (!m || !selectionModel()) return;
  // The names row and column hold names, not data: a text there would turn its column nominal.
  const int top = ColHdIx ? std::max(*ColHdIx, 0) : 0;
  // A number counted from 1 equals the index of the line after it, so the selection starts just
  // behind the names: with names in column 1 it starts at index 1, with names in column 3 at index
  // 3.
  const int left = RowHdIx ? std::max(*RowHdIx, 0) : 0;
  FSelectedAll.clear();
  if (top < m->rowCount() && left < m->columnCount())
    FSelectedAll.select(m->index(top, left), m->index(m->rowCount() - 1, m->columnCount() - 1));
  // If the names take the last row or column the range is empty, and this then merely clears the
  // selection. FSelectedAll is kept so that NamesChosen can recognise it.
  selectionModel()->select(FSelectedAll, QItemSelectionModel::ClearAndSelect);
}

QItemSelectionModel::SelectionFlags TSheetView::selectionCommand(const QModelIndex &index,
                                                                 const QEvent *event) const {
  // Qt moves without selecting while Ctrl is held, and its contiguous selection then keeps
  // only the new cell.
  if (event && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<const QKeyEvent *>(event);
    const bool move = key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                      key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                      key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                      key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
    // Both modifiers have to be held; with Ctrl or Shift alone Qt's own rule applies.
    if (move && key->modifiers().testFlags(Qt::ControlModifier | Qt::ShiftModifier))
      return QItemSelectionModel::SelectCurrent;
  }
  return QTableView::selectionCommand(index, event);
}

// If the selection is still the one made by selectAll, it is made again to leave out the newly
// chosen names. A block marked by hand is left alone. The repaint is needed because no model
// change announces the new frames.
void TSheetView::NamesChosen() {
  if (selectionModel() && !FSelectedAll.isEmpty() &&
      selectionModel()->selection() == FSelectedAll)
    selectAll();
  viewport()->update();
}

void TSheetView::resizeEvent(QResizeEvent *event) {
  QTableView::resizeEvent(event);
  // The base class has laid out the headers by now, so their sizes are current; raising the label
  // keeps it above the corner button.
  FCorner->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(),
                       horizontalHeader()->height());
  FCorner->raise();
}

TFrmImportXLS::TFrmImportXLS(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmImportXLS"));
  setWindowTitle(QStringLiteral("BF_Import Data from Excel"));
  resize(760, 520);
  auto *layout = new QVBoxLayout(this);
  auto *tools = new QHBoxLayout;
  // Takes the member by reference and fills it in, so the order of the calls is the order of the
  // buttons in the row.
  const auto button = [this, tools](QToolButton *&b, const char *name, const char *text,
                                    const char *hint) {
    b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setText(QLatin1String(text));
    b->setToolTip(QLatin1String(hint));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addWidget(b);
  };
  button(SBExtract, "SBExtract", "BF_Extract Data", "BF_extract selected data from spreadsheet");
  button(SButExtToClip, "SButExtToClip", "BF_Transfer to Clipboard",
         "BF_transfer selected data into matrix clipboard");
  auto *label = new QLabel(QStringLiteral("BF_Date/Time Format"), this);
  label->setObjectName(QStringLiteral("LblDateTimeFormat"));
  tools->addSpacing(12);
  tools->addWidget(label);
  EdDateTimeFormat = new QLineEdit(QStringLiteral("YYYY-MM-DD HH:mm"), this);
  EdDateTimeFormat->setObjectName(QStringLiteral("EdDateTimeFormat"));
  EdDateTimeFormat->setMaximumWidth(180);
  tools->addWidget(EdDateTimeFormat);
  tools->addStretch();
  button(SBHelp, "SBHelp", "?", "BF_Help");
  layout->addLayout(tools);
  Pgc1 = new QTabWidget(this);
  Pgc1->setObjectName(QStringLiteral("Pgc1"));
  Pgc1->setDocumentMode(true);
  layout->addWidget(Pgc1);
  connect(SBExtract, &QToolButton::clicked, this, [this] { ReplaceDataMatrix1Click(); });
  connect(SButExtToClip, &QToolButton::clicked, this, [this] { SButExtToClipClick(); });
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("excel_import")); });
  // Every sheet's model gets the new format at once. ReadBlock passes the same text to the import,
  // so data are read with the format on display.
  connect(EdDateTimeFormat, &QLineEdit::textChanged, this, [this](const QString &format) {
    for (const auto &m : FModels) m->SetDateFormat(format);
  });
  if (Translator) Translator->TranslateComponent(this);
}

TFrmImportXLS::~TFrmImportXLS() {
  ClearPages();
}

void TFrmImportXLS::ClearPages() {
  // removeTab only takes the page out of the tabs and does not delete it, hence the explicit
  // delete.
  while (Pgc1->count() > 0) {
    QWidget *page = Pgc1->widget(0);
    Pgc1->removeTab(0);
    delete page;
  }
  SGrids.clear();
  // The views do not own their models, so the models are released only after the views using them
  // are gone.
  FModels.clear();
  NumSheets = 0;
}

// Reads into a local workbook and replaces the shown one only on success, so a failed or aborted
// read leaves the present pages usable.
bool TFrmImportXLS::ReadXLSFile(const QString &FName) {
  TWorkbook book;
  const TPinnedRead pinned(FName);
  QString reason = pinned.Error();
  bool ok = false;
  // If the file could not be pinned, the read is left out, ok stays false and reason already holds
  // the error for the message.
  if (pinned.Ok())
    RunWithProgress([&](const std::function<bool(int)> &report) {
      try {
        ok = ReadWorkbook(pinned.Path(), book, reason, report);
      } catch (const std::bad_alloc &) {
        reason = Tr(QStringLiteral("MSG_data_no_memory"));
      }
    });
  // An aborted read is no failure to report: the status bar says it was aborted.
  const bool aborted = CalcAbort.exchange(false);
  if (!ok && aborted) return false;
  if (!ok) {
    MsgDialog(Translated(QStringLiteral("MSG_CANNOTLOAD_XLS"), {QStringLiteral("XLS(X)")}) +
                  QStringLiteral("\n") + QFileInfo(FName).fileName() + QStringLiteral(": ") +
                  reason,
              mtError, {mbOK}, 0);
    return false;
  }
  setWindowTitle(Tr(QStringLiteral("Import from Excel")) + QStringLiteral(" - ") +
                 QFileInfo(FName).fileName());
  // The old pages were built from the sheets in FBook, so they go before the workbook is replaced.
  ClearPages();
  FBook = std::move(book);
  // Must follow the assignment above, which overwrites the whole workbook, file name included.
  FBook.FileName = FName;
  FBookPin = pinned.Pin();
  // The choice of names belonged to the old workbook. Every grid points at these two members, so
  // they are reset before the new pages are built.
  RowHdIx = ColHdIx = -1;
  BuildPages();
  // Otherwise the user sees empty columns without knowing why.
  if (FBook.UnstoredFormulas > 0)
    MsgDialog(Translated(QStringLiteral("MSG_XLSX_FORMULAS_NOT_STORED"),
                         {QFileInfo(FName).fileName(), QString::number(FBook.UnstoredFormulas),
                          FBook.FirstUnstoredFormula}),
              mtWarning, {mbOK}, 0);
  return true;
}

// Tab, SGrids, FModels and FBook.Sheets share one index per sheet. SelectedBlock and ReadBlock
// rely on that, so no sheet may be skipped or reordered here.
void TFrmImportXLS::BuildPages() {
  for (const TSheet &sheet : FBook.Sheets) {
    auto model = std::make_unique<TSheetGridModel>(sheet);
    model->SetDateFormat(EdDateTimeFormat->text());
    auto *grid = new TSheetView;
    grid->setObjectName(QStringLiteral("SGrid%1").arg(SGrids.size()));
    // All pages point at the same two numbers, so a names row or column chosen on one sheet holds
    // for the others too.
    grid->RowHdIx = &RowHdIx;
    grid->ColHdIx = &ColHdIx;
    grid->setModel(model.get());
    Pgc1->addTab(grid, sheet.Name);
    SGrids.push_back(grid);
    FModels.push_back(std::move(model));
  }
  NumSheets = int(SGrids.size());
}

// Gives the smallest rectangle around all selected ranges, or the current cell if nothing is
// selected. Returns false when there is no page.
bool TFrmImportXLS::SelectedBlock(TSheetBlock &Block) const {
  const int page = Pgc1->currentIndex();
  if (page < 0 || page >= NumSheets) return false;
  const TSheetView *grid = SGrids[page];
  const QItemSelection selection = grid->selectionModel()->selection();
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  for (const QItemSelectionRange &r : selection) {
    left = std::min(left, r.left());
    top = std::min(top, r.top());
    right = std::max(right, r.right());
    bottom = std::max(bottom, r.bottom());
  }
  if (right < 0) {
    const QModelIndex current = grid->currentIndex();
    // Without a current cell the index is -1, which max turns into the first row and column.
    left = right = std::max(current.column(), 0);
    top = bottom = std::max(current.row(), 0);
  }
  Block.Left = left;
  Block.Top = top;
  Block.Right = right;
  Block.Bottom = bottom;
  // Converts from counting from 1 to indexes from 0: 3 becomes 2, and the -1 for no choice becomes
  // -2 and stays negative.
  Block.NameCol = RowHdIx - 1;
  Block.NameRow = ColHdIx - 1;
  return true;
}

// After a failed size check or import the message has already been shown, so callers simply return
// on false.
bool TFrmImportXLS::ReadBlock(TDataTable &Table) {
  TSheetBlock block;
  if (!SelectedBlock(block)) return false;
  // SelectedBlock falls back to one cell when nothing is selected, so a single cell is probably
  // not meant and the user is asked first.
  if (block.Columns() == 1 && block.Rows() == 1 &&
      !ConfirmBox(Translated(QStringLiteral("MSG_XLSIMPORT_NOSELECTION"))))
    return false;
  // The size is tested before any cell is read, so an oversized block costs no memory.
  if (CheckNewSize(block.Columns(), block.Rows()) != rcOK) {
    ErrorBox(Translated(QStringLiteral("MSG_VRLOLIMIT"), {QString::number(MaxDataCells)}));
    return false;
  }
  try {
    // The remarks are kept for DoneText, which adds them to the closing message.
    FRemarks = ImportSheetBlock(FBook.Sheets[Pgc1->currentIndex()], block,
                                EdDateTimeFormat->text(), Table);
  } catch (const EQKTError &e) {
    ErrorBox(e.Message());
    return false;
  } catch (const std::bad_alloc &) {
    ErrorBox(Tr(QStringLiteral("MSG_data_no_memory")));
    return false;
  }
  return true;
}

QString TFrmImportXLS::DoneText(const QString &Key) const {
  QString text = Translated(Key);
  for (const QString &remark : FRemarks) text += u'\n' + remark;
  return text;
}

// The block is read into a separate table first, so a refusal or failure leaves the current data
// untouched. Only then are the table, its comment, its file and the dependent windows brought up
// to date.
void TFrmImportXLS::ReplaceDataMatrix1Click() {
  if (RefusedWhileBusy()) return;
  TDataTable read;
  if (!ReadBlock(read)) return;
  // the workbook's name alone: its folders would travel with every file saved from the data
  read.SetComment(Translated(QStringLiteral("MSG_XLSIMPORT_COMMENT"),
                             {QFileInfo(FBook.FileName).fileName()}));
  {
    // The inner block ends the pause as soon as the table is replaced, before the steps below work
    // with the grid.
    const TPausedDataGrid paused;
    ReplaceCurrentDataTable(read);
  }
  KeepMasterPage();
  CurrentDataComment = CurrentDataTable().Comment();
  ResetReportWindow();
  CurrentDataFile = FBook.FileName;
  PinDataFile(FBookPin);
  if (FrmVarelo) FrmVarelo->ShowFileInCaption(CurrentDataFile);
  PCAValid = false;
  if (FrmDataEdit && FrmDataEdit->DContainer) {
    TNTabEd *grid = FrmDataEdit->DContainer;
    // The column is fitted first and cut back only if it came out too wide: 520 becomes 400, 300
    // stays.
    if (grid->AutoColWidth(0, false, 8) > 400) grid->SetColWidths(0, 400);
  }
  if (auto *matrix = qobject_cast<TFrmMatrix *>(GlobalForm(QStringLiteral("TFrmMatrix"))))
    matrix->HtmlMemo->setHtml(CurrentDataComment);
  // Sent after the comment, file name and flags are set, so that the receiving forms find the new
  // state complete.
  BroadcastToForms(this, bcEverything, 1);
  InfoBox(DoneText(QStringLiteral("MSG_XLSIMPORT_MATRIX_DONE")));
  // This ends in done, which drops the pages and the workbook, so FBook must not be needed after
  // it.
  accept();
}

// The target is chosen before the block is read, so cancelling the chooser costs nothing. An
// existing chooser window is used again, otherwise one is created.
void TFrmImportXLS::SButExtToClipClick() {
  QObject *form = GlobalForm(QStringLiteral("TFrmAuxmSel"));
  if (!form) form = CreateRegisteredForm(QStringLiteral("TFrmAuxmSel"));
  auto *chooser = qobject_cast<TFrmAuxmSel *>(form);
  if (!chooser) return;
  chooser->EdName->setText(Tr(QStringLiteral("Excel Import")));
  if (chooser->exec() != QDialog::Accepted || !chooser->SelectedAuxMat) return;
  TNTabEd *slot = chooser->SelectedAuxMat;
  TDataTable read;
  // The slot's table is tested as well, because its contents are about to be replaced through that
  // pointer.
  if (!ReadBlock(read) || !slot->Data) return;
  slot->SetSuppressPaint(true);
  slot->Data->TakeContentsOf(read);
  slot->SetSuppressPaint(false);
  slot->setVisible(true);
  if (slot->AutoColWidth(0, false, 8) > 200) slot->SetColWidths(0, 200);
  InfoBox(DoneText(QStringLiteral("MSG_XLSIMPORT_CLIPBD_DONE")));
  accept();
}

// Accepting and rejecting both pass through here, so the workbook's memory is released however the
// dialog ends. The pages go first, as in ReadXLSFile.
void TFrmImportXLS::done(int Result) {
  ClearPages();
  FBook = TWorkbook();
  FBookPin = TPathPin();
  QDialog::done(Result);
}

void TFrmImportXLS::keyPressEvent(QKeyEvent *event) {
  // QDialog would close on Escape. The key is held back if the user setting forbids that or while
  // a calculation is running.
  if (event->key() == Qt::Key_Escape && (!CloseOnEscape || CalculationRunning)) {
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}
