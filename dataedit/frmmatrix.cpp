// The matrix window: survey plot, status grid, resize, reset, reload from the matrix clipboard,
// comment and its links.
#include "dataedit/frmmatrix.h"

#include "controls/extstringgrid.h"
#include "controls/linkopen.h"
#include "controls/matview.h"
#include "controls/messagedialog.h"
#include "controls/translator.h"
#include "dataedit/frmauxmats.h"
#include "dataedit/frmdatawork.h"
#include "dataedit/frmmatrixstack.h"
#include "dataedit/frmparts.h"
#include "dataedit/frmshelldialogs.h"
#include "dataedit/matrixwindowops.h"
#include "dataedit/rownamesmodel.h"
#include "datatable/datatable.h"
#include "datatable/grid/ntabed.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/frmdataedit.h"
#include "shell/frmhtmlview.h"
#include "shell/frmshellwindows.h"
#include "shell/frmvarelo.h"
#include "shell/frmwindowframe.h"
#include "shell/helptopics.h"
#include "shell/htmlresources.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shows the current data table in four tabbed pages with a status grid below, and runs the
// commands that replace or reshape the whole table. Such a command first checks that no other work
// is running, changes the data, marks the principal component results as invalid, calls RefreshIt
// for this window and then broadcasts to the others. Changes made elsewhere arrive in
// BroadcastReceived and lead to the same RefreshIt. The comment is held in the table, in
// CurrentDataComment and in the view, and the commands here keep the three in step.
QString Tr(const QString &key, const QStringList &params = {}) {
  return Translator ? Translator->Translate(key, params) : key;
}

void ShowError(const QString &text) {
  MsgDialog(text, mtError, {mbOK}, 0);
}

}  // namespace

TFrmMatrix::TFrmMatrix(QWidget *parent) : QWidget(parent) {
  FormCreate();
}

TFrmMatrix::~TFrmMatrix() = default;

// Builds the window in a fixed order: the pages and the status grid come first, then the
// translation, then the widths measured from translated text, and RefreshIt last because it uses
// the widgets of all pages.
void TFrmMatrix::FormCreate() {
  setObjectName(QStringLiteral("FrmMatrix"));
  setWindowTitle(QStringLiteral("BF_Data Matrix"));
  setMinimumSize(316, 300);
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  // The position in this list is the scale type's number: FillColumnsPage looks names up by it,
  // and a chosen name is turned back into a scale with the same list. It must be filled before the
  // first RefreshIt.
  for (const QString &name : ScaleNamesEnglish()) ColPickList << Tr(name);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(BuildToolPanel());
  PCMat = new QTabWidget(this);
  PCMat->setObjectName(QStringLiteral("PCMat"));
  // Every page's caption stays whole: the tabs widen the window instead of scrolling.
  PCMat->setUsesScrollButtons(false);
  PCMat->setElideMode(Qt::ElideNone);
  MVData = new TMatView(PCMat);
  MVData->setObjectName(QStringLiteral("MVData"));
  MVData->SetScaleMode(TMatView::smColumns);
  // Makes the plot report mouse moves with no button pressed, which the cell read-out in
  // eventFilter depends on.
  MVData->setMouseTracking(true);
  MVData->installEventFilter(this);
  PCMat->addTab(MVData, QStringLiteral("BF_Survey"));
  PCMat->addTab(BuildColumnsPage(), QStringLiteral("BF_Columns"));
  PCMat->addTab(BuildRowsPage(), QStringLiteral("BF_Rows"));
  PCMat->addTab(BuildCommentPage(), QStringLiteral("BF_Comment"));
  layout->addWidget(PCMat, 1);
  SGStatus = new QTableWidget(4, 2, this);
  SGStatus->setObjectName(QStringLiteral("SGStatus"));
  SGStatus->horizontalHeader()->hide();
  SGStatus->verticalHeader()->hide();
  SGStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGStatus->setSelectionMode(QAbstractItemView::NoSelection);
  SGStatus->verticalHeader()->setDefaultSectionSize(18);
  SGStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SGStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SGStatus->horizontalHeader()->setStretchLastSection(true);
  // Four rows of 18 pixels plus the frame on both sides: with a frame of 1 pixel this gives 74.
  // Headers and scroll bars are off, so nothing else needs room.
  SGStatus->setFixedHeight(4 * 18 + 2 * SGStatus->frameWidth());
  // The cells are created once here, because ShowCursorStatus and showEvent use them without a
  // null check.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) SGStatus->setItem(r, c, new QTableWidgetItem);
  layout->addWidget(SGStatus);
  // Connected only now, since adding the first tab already changes the current page and
  // PCMatChange writes to the status grid.
  connect(PCMat, &QTabWidget::currentChanged, this, [this] { PCMatChange(); });
  if (Translator) Translator->TranslateComponent(this);
  // The set least width would cut a tab caption whose translation is longer.
  const QMargins margins = layout->contentsMargins();
  // For example, a tab bar of 340 pixels with margins of 2 and 2 and a frame of 2 needs 340 + 4 +
  // 4 = 348, which replaces 316; a bar of 300 needs 308 and leaves 316.
  setMinimumWidth(std::max(minimumWidth(),
                           PCMat->tabBar()->sizeHint().width() + margins.left() + margins.right() +
                               2 * PCMat->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
  SetBroadcastForm(this);
  // Listed under its title, so that the Window menu names the window the desktop shows.
  InstallWindowFrame(this, QStringLiteral("TFrmMatrix"), QStringLiteral("Data Matrix"), fcOwn);
  RefreshIt(true);
}

// Creates the buttons with their texts and hints, connects them, and then switches five of them to
// icons. The help button keeps its question mark, and the stretch pushes the window mode button to
// the right edge.
QWidget *TFrmMatrix::BuildToolPanel() {
  auto *panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PnlTools"));
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  SBEdit = NewToolButton(panel, "SBEdit", "BF_Edit", "BF_edit data");
  SbResize = NewToolButton(panel, "SbResize", "BF_Resize", "BF_resize matrix");
  SBToggleScal = NewToolButton(panel, "SBToggleScal", "BF_Scaling", "BF_change scaling mode");
  SButClear = NewToolButton(panel, "SButClear", "BF_Reset",
                            "BF_reset the data container to its default state");
  SButStackLoad =
      NewToolButton(panel, "SButStackLoad", "BF_Load", "BF_load data matrix from matrix clipboard");
  SBHelp = NewToolButton(panel, "SBHelp", "?", "BF_Help");
  connect(SBEdit, &QToolButton::clicked, this, [this] { SBEditClick(); });
  connect(SbResize, &QToolButton::clicked, this, [this] { BButResizeClick(); });
  connect(SBToggleScal, &QToolButton::clicked, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    MVData->SetScaleMode(MVData->ScaleMode() == TMatView::smColumns ? TMatView::smAllData
                                                                    : TMatView::smColumns);
    QApplication::restoreOverrideCursor();
  });
  connect(SButClear, &QToolButton::clicked, this, [this] { SButClearClick(); });
  connect(SButStackLoad, &QToolButton::clicked, this, [this] { SButStackLoadClick(); });
  connect(SBHelp, &QToolButton::clicked, this,
          [] { ShowHelpTopic(QStringLiteral("matrix_survey_plot")); });
  row->setSpacing(1);
  QToolButton *mdi = NewMDIToggle(this);
  // Glyphs keep the panel within the window's minimum width; the hints name the commands.
  const std::pair<QToolButton *, QStyle::StandardPixmap> glyphs[] = {
      {SBEdit, QStyle::SP_FileDialogDetailedView},
      {SbResize, QStyle::SP_TitleBarMaxButton},
      {SBToggleScal, QStyle::SP_BrowserReload},
      {SButClear, QStyle::SP_TrashIcon},
      {SButStackLoad, QStyle::SP_DialogOpenButton}};
  // Only the display changes: the button keeps its text, but the icon alone is drawn.
  for (const auto &[button, glyph] : glyphs) {
    button->setIcon(style()->standardIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
  }
  SBHelp->setAutoRaise(true);
  for (QToolButton *b : {SBEdit, SbResize, SBToggleScal, SButClear, SButStackLoad, SBHelp})
    row->addWidget(b);
  row->addStretch();
  row->addWidget(mdi);
  return panel;
}

QWidget *TFrmMatrix::BuildCommentPage() {
  auto *page = new QWidget(this);
  QVBoxLayout *layout = NewPageLayout(page, "TSComment");
  HtmlMemo = new THtmlView(page);
  HtmlMemo->setObjectName(QStringLiteral("HtmlMemo"));
  // A clicked link goes to FollowCommentLink, which decides whether it may be opened.
  connect(HtmlMemo, &QTextBrowser::anchorClicked, this,
          [this](const QUrl &url) { FollowCommentLink(url.toString()); });
  SButCommentEdit = NewToolButton(page, "SButCommentEdit", "BF_Edit Comment", "BF_Edit Comment");
  connect(SButCommentEdit, &QToolButton::clicked, this, [this] { SButCommentEditClick(); });
  layout->addWidget(HtmlMemo, 1);
  layout->addWidget(SButCommentEdit, 0, Qt::AlignLeft);
  return page;
}

// Refills the column grid, the row names and the comment from the current data. The survey plot is
// left out when only names, scales or classes have changed, as these do not alter its values.
void TFrmMatrix::RefreshIt(bool IncludeSurveyPlot) {
  TDataTable &data = CurrentDataTable();
  // The cell read-out belongs to the cells before the change: the next mouse move fills it anew.
  ShowCursorStatus(false);
  FillColumnsPage();
  // Tables are compared by address: the model is attached anew only when another table object has
  // become current, and otherwise rereads the one it has.
  if (RowNames->Table() != &data)
    RowNames->SetTable(&data);
  else
    RowNames->Refresh();
  RowNames->SetHeadings(QStringLiteral("#"), Tr(QStringLiteral("Class")),
                        Tr(QStringLiteral("Sample Names")));
  // The designed widths, grown to the translated headers.
  for (int c : {0, 1})
    SGRowNames->setColumnWidth(c, std::max(40, SGRowNames->horizontalHeader()->sectionSizeHint(c)));
  // The text comes from CurrentDataComment and not from the table, so whoever replaces the data
  // must update that variable before calling RefreshIt.
  HtmlMemo->setHtml(CurrentDataComment);
  if (IncludeSurveyPlot) MVData->SetDMatrix(&data);
}

// Writes the size into the first line and empties the other three, then fills them with the plot's
// current column, row and value if Details is set.
void TFrmMatrix::ShowCursorStatus(bool Details) {
  const TDataTable &data = CurrentDataTable();
  SGStatus->item(0, 1)->setText(StatusSizeText(data.NrOfColumns(), data.NrOfRows()));
  for (int r = 1; r <= 3; ++r) SGStatus->item(r, 1)->setText(QString());
  // An empty table has no cell to name, so the lines stay blank.
  if (!Details || data.NrOfColumns() == 0 || data.NrOfRows() == 0) return;
  const int col = MVData->Column(), row = MVData->Row();
  SGStatus->item(1, 1)->setText(StatusIndexText(col, data.ColName(col)));
  SGStatus->item(2, 1)->setText(StatusIndexText(row, data.RowName(row)));
  SGStatus->item(3, 1)->setText(StatusCellText(data, col, row));
}

// The scaling button acts on the plot alone, so it is enabled only on page 0, the survey, which
// FormCreate adds first. The read-out is emptied since it names a cell of the plot.
void TFrmMatrix::PCMatChange() {
  const bool survey = PCMat->currentIndex() == 0;
  SBToggleScal->setEnabled(survey);
  ShowCursorStatus(false);
}

void TFrmMatrix::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  const QStringList labels = {Tr(QStringLiteral("Size")), Tr(QStringLiteral("Column")),
                              Tr(QStringLiteral("Row")), Tr(QStringLiteral("Value"))};
  for (int r = 0; r < 4; ++r) SGStatus->item(r, 0)->setText(labels[r]);
  // Has to follow the labels, as the first column takes the width of the translated words.
  SGStatus->resizeColumnToContents(0);
  SGStatus->clearSelection();
}

// The close request is refused in every case, because the window lasts as long as the program.
// Inside the desktop it is minimised and taken off the window list instead; as a free window it
// stays open and shows a message, unless the program is ending.
void TFrmMatrix::closeEvent(QCloseEvent *event) {
  event->ignore();
  auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
  if (!frame) {
    if (!FrmVarelo || !FrmVarelo->Ending())
      ShowError(Tr(QStringLiteral("MSG_CANNOT_CLOSE_NONMDIMATVW")));
    return;
  }
  frame->showMinimized();
  LeaveWindowList(this);
}

// Watches three widgets: mouse moves over the plot update the read-out, and keys in the two grids
// copy, paste, open the identifiers' editor or move down. Keys handled here return true and go no
// further; everything else takes the normal path.
bool TFrmMatrix::eventFilter(QObject *watched, QEvent *event) {
  // The filter sees the move before the plot does, so the read-out waits for the next turn of the
  // event loop, when the plot has had the chance to take up the new position.
  if (watched == MVData && event->type() == QEvent::MouseMove)
    QTimer::singleShot(0, this, [this] { ShowCursorStatus(true); });
  const bool columns = watched == ExtSGColumns, rows = watched == SGRowNames;
  if ((columns || rows) && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_C) {
      columns ? PopMenColCopyClick() : PopMenCopyRowNamesClick();
      return true;
    }
    if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_V) {
      columns ? PopMenColPasteClick() : PopMenPasteRowNamesClick();
      return true;
    }
    auto *view = static_cast<QAbstractItemView *>(watched);
    const bool opens = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                       key->key() == Qt::Key_F2 || key->key() == Qt::Key_Space;
    // Column 3 holds the mark of a nominal or ordinal variable. With no current cell the column is
    // -1, so the test ends before the table is asked about a row that does not exist.
    if (columns && opens && view->currentIndex().column() == 3 &&
        CurrentDataTable().IsCategorial(view->currentIndex().row() + 1)) {
      OpenNominalEditor(view->currentIndex().row() + 1);
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      const auto moveDown = [view] {
        // On the last row the sibling is invalid and the current cell stays where it is.
        const QModelIndex cur = view->currentIndex();
        const QModelIndex next = cur.sibling(cur.row() + 1, cur.column());
        if (next.isValid()) view->setCurrentIndex(next);
      };
      // Return in a cell's editor: its delegate stores and closes the editor after this event.
      // Moving first would close it here, and the delegate's later calls would name an editor
      // the grid no longer has.
      QWidget *focus = QApplication::focusWidget();
      if (focus && focus != view && view->isAncestorOf(focus))
        QMetaObject::invokeMethod(view, moveDown, Qt::QueuedConnection);
      else
        moveDown();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TFrmMatrix::BroadcastReceived(int ChangeBits, int) {
  // Swallows exactly one broadcast, whatever its bits, after a name was stored from this window's
  // own grids. The flag is cleared here, so the next broadcast works as usual.
  if (BlockNextBroadCast) {
    BlockNextBroadCast = false;
    return;
  }
  // Values and marks need the plot drawn again; headings and classes need just the pages.
  // Broadcasts with none of these bits change nothing.
  if (ChangeBits & (bcValues | bcMarks))
    RefreshIt(true);
  else if (ChangeBits & (bcHeadings | bcClasses))
    RefreshIt(false);
}

void TFrmMatrix::BButResizeClick() {
  if (RefusedWhileBusy()) return;
  const TDataTable &data = CurrentDataTable();
  // The current size goes into the dialog as the starting values, and the same two variables bring
  // back the user's choice.
  int columns = data.NrOfColumns(), rows = data.NrOfRows();
  if (AskMatrixSize(columns, rows)) ResizeDataMatrix(columns, rows);
}

// Nothing is touched until the size has passed the check. If the change on the worker does not
// succeed, the method returns false and skips the refresh and the broadcast.
bool TFrmMatrix::ResizeDataMatrix(int Columns, int Rows) {
  switch (CheckNewSize(Columns, Rows)) {
    case rcTooLarge:
      MsgDialog(Tr(QStringLiteral("MSG_VRLOLIMIT"), {QString::number(MatrixCellLimit)}) +
                    Tr(QStringLiteral("MSG_VrloCRNoChange")),
                mtInformation, {mbOK}, 0);
      return false;
    case rcInvalid:
      ShowError(Tr(QStringLiteral("MSG_TMVrloInvalidDim")));
      return false;
    case rcOK:
      break;
  }
  if (!ChangeDataOnWorker(
          [Columns, Rows](TDataTable &t) { ResizeWithEmptyCells(t, Columns, Rows); }))
    return false;
  // Components computed from the old matrix do not fit the new one.
  PCAValid = false;
  RefreshIt(true);
  // The 1 tells receivers that the data were replaced as a whole; the formula window closes on it.
  BroadcastToForms(this, bcEverything, 1);
  return true;
}

// After the user has confirmed, this clears the table and then everything tied to the old data:
// file name, window title, revert entry, checksums, comment and report.
void TFrmMatrix::SButClearClick() {
  if (RefusedWhileBusy()) return;
  if (MsgDialogPosHelpKeyword(Tr(QStringLiteral("MSG_DELETEDATA")), mtConfirmation,
                              {mbYes, mbCancel, mbHelp}, QStringLiteral("clear_all"), -1, -1,
                              HomeDir + QStringLiteral("varelo.chm")) != mrYes)
    return;
  // With an editor grid the clearing goes through it, so the grid takes part in the change;
  // without one the table is cleared directly.
  if (FrmDataEdit)
    FrmDataEdit->DContainer->Clear();
  else
    CurrentDataTable().Clear();
  CurrentDataFile = NoNameDataFile;
  if (FrmVarelo) {
    FrmVarelo->setWindowTitle(Tr(QStringLiteral("Varelo - Version")) + u' ' +
                              strff(ProgramVersion, 1, 3));
    if (QAction *revert = FrmVarelo->MenuItem(QStringLiteral("Revert1"))) revert->setEnabled(false);
  }
  PCAValid = false;
  // Must come after the clearing, so that the stored checksums belong to the empty table.
  StoreDataChecksums();
  RevertFileName.clear();
  CurrentDataComment.clear();
  HtmlMemo->clear();
  ResetReportWindow();
  RefreshIt(true);
  BroadcastToForms(this, bcEverything, 1);
}

void TFrmMatrix::SButStackLoadClick() {
  // The questions come before any change: cancelling the save question or the slot dialog leaves
  // the data as they were.
  if (RefusedWhileBusy() || !AskSaveBeforeReplacing()) return;
  auto *chooser = qobject_cast<TFrmMatrixStack *>(GlobalForm(QStringLiteral("TFrmMatrixStack")));
  if (!chooser || chooser->exec() != QDialog::Accepted) return;
  LoadFromClipboardSlot(chooser->GetSelectedMatix());
}

void TFrmMatrix::LoadFromClipboardSlot(int Slot) {
  auto *clip = qobject_cast<TFrmAuxmats *>(GlobalForm(QStringLiteral("TFrmAuxmats")));
  // Slot 0 is the master page and MatClipSlots itself is still a valid slot, hence the comparison
  // with > and not >=.
  if (!clip || Slot < 0 || Slot > MatClipSlots || RefusedWhileBusy()) return;
  {
    // Holds the data grid while its table is overwritten; the inner block ends this before the
    // refresh.
    const TPausedDataGrid paused;
    CurrentDataTable().Clone(clip->SlotTable(Slot));
  }
  // The clone has brought its own comment, which must be in this variable before RefreshIt shows
  // it.
  CurrentDataComment = CurrentDataTable().Comment();
  PCAValid = false;
  StoreDataChecksums();
  RefreshIt(true);
  BroadcastToForms(this, bcEverything, 0);
}

void TFrmMatrix::SButCommentEditClick() {
  // The dialog works on a copy, so a cancelled edit leaves the stored comment alone.
  QString text = CurrentDataComment;
  if (EditCommentText(text)) StoreComment(text);
}

// Wraps the text once and writes the same result to the view, the global variable and the table,
// so that a later RefreshIt shows what was stored.
void TFrmMatrix::StoreComment(const QString &Text) {
  const QString html = WrappedComment(Text);
  HtmlMemo->setHtml(html);
  CurrentDataComment = html;
  if (FrmDataEdit)
    FrmDataEdit->DContainer->SetComment(html);
  else
    CurrentDataTable().SetComment(html);
}

void TFrmMatrix::FollowCommentLink(const QString &Href) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets the wait cursor appear before the link is examined.
  QCoreApplication::processEvents();
  QString target;
  const TLinkKind kind = HtmlLinkTarget(Href, HomeDir, target);
  QApplication::restoreOverrideCursor();
  if (kind == lkAddress)
    OpenLink(QUrl(target));
  else if (kind == lkFile)
    OpenLink(QUrl::fromLocalFile(target));
  else
    ShowError(Tr(QStringLiteral("MSG_comment_link_refused"), {Href}));
}

void TFrmMatrix::SBEditClick() {
  if (FrmDataEdit) FrmDataEdit->ShowEditor();
}
