// The rows page's view over the data table.
#include "dataedit/rownamesmodel.h"

#include "dataedit/matrixwindowops.h"
#include "datatable/datatable.h"

#include <QEvent>
#include <QWidget>

// Serves the data table's rows to a Qt view on demand, translating 0-based model rows to the
// table's 1-based ones. SetTable and Refresh reset the model and let Hidden decide whether
// rowCount reports the rows or none. If they were dropped, the followed view's Show event triggers
// the Refresh that brings them back. Nothing here listens to the table, so changes made to it
// elsewhere need a Refresh.
TRowNamesModel::TRowNamesModel(QObject *owner) : QAbstractTableModel(owner) {}

void TRowNamesModel::SetTable(TDataTable *Table) {
  beginResetModel();
  FTable = Table;
  // Set between the begin and end of the reset because rowCount depends on it; views must not see
  // the count change outside one.
  FShown = !Hidden();
  endResetModel();
}

void TRowNamesModel::Refresh() {
  beginResetModel();
  FShown = !Hidden();
  endResetModel();
}

void TRowNamesModel::FollowVisibility(QWidget *View) {
  if (FView) FView->removeEventFilter(this);
  FView = View;
  if (View) View->installEventFilter(this);
  if (FShown && Hidden()) Refresh();
}

// Without a followed view the rows count as visible; the QPointer also becomes null when the view
// is destroyed.
bool TRowNamesModel::Hidden() const {
  return FView && !FView->isVisible();
}

// Hiding keeps the rows, so that a page switched away from and back comes back as it was; a
// change while hidden drops them until the view is shown again.
bool TRowNamesModel::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FView && event->type() == QEvent::Show && !FShown) Refresh();
  return QAbstractTableModel::eventFilter(watched, event);
}

void TRowNamesModel::SetHeadings(const QString &Number, const QString &Class, const QString &Name) {
  FHeadings[0] = Number;
  FHeadings[1] = Class;
  FHeadings[2] = Name;
  emit headerDataChanged(Qt::Horizontal, 0, 2);
}

int TRowNamesModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() || !FTable || !FShown ? 0 : FTable->NrOfRows();
}

int TRowNamesModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant TRowNamesModel::data(const QModelIndex &index, int role) const {
  if (!FTable || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const int row = index.row() + 1;
  switch (index.column()) {
    case 0:
      return QString::number(row);
    case 1:
      return QString::number(FTable->RowAttrib(row));
    default:
      return FTable->RowName(row);
  }
}

QVariant TRowNamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section >= 0 && section < 3 ? FHeadings[section] : "";
  return QString::number(section + 1);
}

Qt::ItemFlags TRowNamesModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Column 0 stays read-only, being computed from the row's position.
  if (FEditing && index.column() > 0) f |= Qt::ItemIsEditable;
  return f;
}

bool TRowNamesModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!FTable || role != Qt::EditRole || index.column() < 1) return false;
  const int row = index.row() + 1;
  // Runs while the table still holds the old value, and even when the typed text will leave that
  // value as it is.
  if (OnBeforeStore) OnBeforeStore();
  // Typing 200 stores 127; text that is no integer stores the present class number again.
  if (index.column() == 1)
    FTable->SetRowAttrib(row, TypedClassNumber(value.toString(), FTable->RowAttrib(row)));
  else
    FTable->SetRowName(row, value.toString());
  emit dataChanged(index, index);
  return true;
}
