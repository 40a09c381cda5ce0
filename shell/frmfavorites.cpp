// The favourites editor's buttons and the reordering by dragging.
#include "shell/frmfavorites.h"

#include "controls/reportlistview.h"
#include "controls/translator.h"
#include "shell/commdata.h"
#include "shell/favoriteslist.h"
#include "shell/frmfilecommands.h"
#include "shell/helptopics.h"

#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFrmFavorites::TFrmFavorites(QWidget *parent) : TSmallDialog(parent) {
  setObjectName(QStringLiteral("FrmFavorites"));
  setWindowTitle(QStringLiteral("BF_Edit Favorites"));
  resize(560, 360);
  auto *layout = new QVBoxLayout(this);
  auto *bar = new QToolBar(this);
  const struct {
    // A reference to the member pointer, so the loop below fills SButOK and the others although
    // the table is const.
    QToolButton *&Button;
    const char *Name, *Hint, *Text;
    QStyle::StandardPixmap Icon;
  } buttons[] = {
      {SButOK, "SButOK", "BF_accept changes", "OK", QStyle::SP_DialogOkButton},
      {SBHelp, "SBHelp", "BF_Help", "?", QStyle::SP_MessageBoxQuestion},
      {SbutSort, "SbutSort", "BF_sort the favorites", "A-Z", QStyle::SP_ArrowDown},
      {SButAddFavo, "SButAddFavo", "BF_add current file to list of favorites", "+",
       QStyle::SP_FileDialogNewFolder},
      {SButRemoveFavo, "SButRemoveFavo", "BF_remove the selected favorite", "-",
       QStyle::SP_TrashIcon},
      {SButAddRecFiles, "SButAddRecFiles", "BF_add the recently used files to the favorites", "+R",
       QStyle::SP_FileDialogContentsView},
  };
  for (const auto &b : buttons) {
    b.Button =
        AddToolButton(bar, QLatin1String(b.Name), QLatin1String(b.Hint), QLatin1String(b.Text));
    b.Button->setIcon(style()->standardIcon(b.Icon));
  }
  layout->addWidget(bar);
  RLFavos = new TReportListView(this);
  RLFavos->setObjectName(QStringLiteral("RLFavos"));
  RLFavos->SetNrOfColumns(1);
  RLFavos->SetRowSelectMode(1);
  // A scroll area gets its mouse events on the viewport, so the filter must sit there and not on
  // the list itself.
  RLFavos->viewport()->installEventFilter(this);
  RLFavos->OnSelectedChange = [this](QObject *) { RLFavosSelectedChange(); };
  layout->addWidget(RLFavos, 1);
  connect(SButOK, &QToolButton::clicked, this, &QDialog::accept);
  connect(SBHelp, &QToolButton::clicked, this, &TFrmFavorites::SBHelpClick);
  connect(SbutSort, &QToolButton::clicked, this, &TFrmFavorites::SbutSortClick);
  connect(SButAddFavo, &QToolButton::clicked, this, &TFrmFavorites::SButAddFavoClick);
  connect(SButRemoveFavo, &QToolButton::clicked, this, &TFrmFavorites::SButRemoveFavoClick);
  connect(SButAddRecFiles, &QToolButton::clicked, this, &TFrmFavorites::SButAddRecFilesClick);
  Translate();
  // Nothing is selected yet, so this disables the remove button from the start.
  RLFavosSelectedChange();
}

QStringList TFrmFavorites::Rows() const {
  QStringList rows;
  // The list counts rows and columns from 1, the returned QStringList from 0.
  for (int r = 1; r <= RLFavos->NrOfRows(); ++r) rows << RLFavos->GetElem(1, r);
  return rows;
}

void TFrmFavorites::SetRows(const QStringList &Names) {
  RLFavos->SetSuppressPaint(true);
  RLFavos->SetNrOfRows(int(Names.size()));
  for (int r = 1; r <= int(Names.size()); ++r) RLFavos->SetElem(1, r, Names[r - 1]);
  // A selection belongs to a row number, not a name, so it would point at another file after the
  // rows change. Callers that want a selection set it after SetRows.
  RLFavos->DeselectAllRows();
  RLFavos->SetSuppressPaint(false);
  RLFavosSelectedChange();
}

void TFrmFavorites::SButAddFavoClick() {
  QStringList rows = Rows();
  rows << CurrentDataFile;
  SetRows(rows);
  const int row = int(rows.size());
  RLFavos->SelectRow(row);
  // Scrolls the new last row into view: with 12 rows and 8 visible, row 7 becomes the top one. The
  // lower bound of 1 keeps the top row valid in a short list.
  if (row > RLFavos->VisibleRowCount()) RLFavos->SetTopRow(std::max(row - 5, 1));
  RLFavosSelectedChange();
}

void TFrmFavorites::SButAddRecFilesClick() {
  if (!ConfirmBox(Translated(QStringLiteral("MSG_CONFIRM_LOAD_RECOPENFILES")))) return;
  SetRows(Rows() + RecentFiles);
}

void TFrmFavorites::SButRemoveFavoClick() {
  const int row = RLFavos->FirstSelectedRow();
  if (row <= 0) return;
  QStringList rows = Rows();
  rows.removeAt(row - 1);
  SetRows(rows);
  // The following file has moved up to this number, so repeated clicks remove one after another:
  // removing row 3 of 5 selects the former row 4. After removing the last row nothing is selected.
  if (row <= RLFavos->NrOfRows()) RLFavos->SelectRow(row);
  RLFavosSelectedChange();
}

void TFrmFavorites::SbutSortClick() {
  // Starts out false, so the first click sorts ascending.
  FSortAscending = !FSortAscending;
  QStringList rows = Rows();
  std::stable_sort(rows.begin(), rows.end(), [this](const QString &a, const QString &b) {
    // Compares character codes, so "Z" comes before "a".
    return FSortAscending ? a < b : b < a;
  });
  SetRows(rows);
}

void TFrmFavorites::SBHelpClick() {
  ShowHelpTopic(QStringLiteral("favorites"));
}

void TFrmFavorites::RLFavosSelectedChange() {
  SButRemoveFavo->setEnabled(RLFavos->FirstSelectedRow() > 0);
}

int TFrmFavorites::DropMark(int Y) const {
  // Half a row is taken off so that the mark goes to the nearest gap: the upper half of row 4
  // lands on row 3 and gives mark 4, the lower half stays on row 4 and gives mark 5.
  const QPoint cell = RLFavos->MouseCell(4, std::max(Y - RLFavos->DefaultRowHeight() / 2, 0));
  int row = cell.y();
  if (cell.x() == 0) row = RLFavos->NrOfRows();  // below the last row
  // Marks run from 1, before the first row, to the number of rows plus one, behind the last.
  return std::clamp(row, 0, RLFavos->NrOfRows()) + 1;
}

void TFrmFavorites::Drop(int Mark) {
  const int from = RLFavos->FirstSelectedRow();
  // Cleared before the check below, so the mark also disappears when no row is selected.
  RLFavos->SetInterRowIndicatorPos(0);
  if (from <= 0) return;
  QStringList rows = Rows();
  MoveRowToMark(rows, from, Mark);
  SetRows(rows);
  // A row moved down leaves a gap above the mark, so row 2 dropped at mark 5 ends as row 4, while
  // row 5 dropped at mark 2 ends as row 2.
  RLFavos->SelectRow(Mark <= from ? Mark : Mark - 1);
}

bool TFrmFavorites::DragEvent(QEvent *event) {
  // The cast relies on eventFilter passing on mouse events only.
  auto *mouse = static_cast<QMouseEvent *>(event);
  const QPoint at = mouse->position().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      FPressed = mouse->button() == Qt::LeftButton && RLFavos->MouseCell(at.x(), at.y()).y() > 0;
      FPressedAt = at;
      // The press goes on to the list, which can then select the row that Drop reads later.
      return false;
    case QEvent::MouseMove:
      if (!FPressed || !(mouse->buttons() & Qt::LeftButton)) return false;
      // The distance is the sum of both directions: 12 pixels across and 8 down reach the
      // threshold of 20. Once begun, the drag goes on even if the pointer returns.
      if (!FDragging && RLFavos->NrOfRows() > 0 &&
          (at - FPressedAt).manhattanLength() >= DragThreshold)
        FDragging = true;
      if (!FDragging) return false;
      RLFavos->SetInterRowIndicatorPos(DropMark(at.y()));
      return true;
    case QEvent::MouseButtonRelease: {
      // Kept before the flags are reset, because a release without a drag must still reach the
      // list as a normal click.
      const bool dropped = FDragging;
      FPressed = FDragging = false;
      if (!dropped) return false;
      // Letting go outside the list cancels the move and only removes the mark.
      if (RLFavos->viewport()->rect().contains(at))
        Drop(DropMark(at.y()));
      else
        RLFavos->SetInterRowIndicatorPos(0);
      return true;
    }
    default:
      return false;
  }
}

bool TFrmFavorites::eventFilter(QObject *watched, QEvent *event) {
  if (watched == RLFavos->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
       event->type() == QEvent::MouseButtonRelease))
    return DragEvent(event);
  return TSmallDialog::eventFilter(watched, event);
}

void TFrmFavorites::showEvent(QShowEvent *event) {
  Translate();
  RLFavos->SetColName(1, Translator->Translate(QStringLiteral("Favorites")));
  TSmallDialog::showEvent(event);
}

void TFrmFavorites::resizeEvent(QResizeEvent *event) {
  TSmallDialog::resizeEvent(event);
  // At a width of 560 and a frame of 1 the column gets 560 - 4 - 2 - 20 = 534 pixels; a narrow
  // window still leaves it 40.
  RLFavos->SetColWidths(1, std::max(width() - 4 - 2 * RLFavos->frameWidth() - 20, 40));
}
