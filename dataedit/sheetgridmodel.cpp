// The sheet grid's model.
#include "dataedit/sheetgridmodel.h"

#include "dataedit/sheetstore.h"

// Feeds a Qt view from a sheet held by reference. The view asks for the counts first, then for
// single cells; each text is made at that moment, so nothing is cached. The date format is the
// only setting the model keeps itself.
TSheetGridModel::TSheetGridModel(const TSheet &Sheet, QObject *parent)
    : QAbstractTableModel(parent), FSheet(Sheet), FDateFormat(QStringLiteral("YYYY-MM-DD HH:mm")) {}

void TSheetGridModel::SetDateFormat(const QString &Format) {
  FDateFormat = Format;
  // An empty sheet has no corner cells, so there would be no valid index pair to announce.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

int TSheetGridModel::rowCount(const QModelIndex &parent) const {
  // A table's cells have no children, so a valid parent must give 0.
  return parent.isValid() ? 0 : FSheet.RowCount();
}

int TSheetGridModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : FSheet.ColCount();
}

QVariant TSheetGridModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole)
    return ShownCellText(FSheet, FSheet.At(index.row(), index.column()), FDateFormat);
  if (role == Qt::TextAlignmentRole) {
    const TSheetCell *c = FSheet.At(index.row(), index.column());
    // Absent cells come as nullptr and align left, as do dates.
    const bool number = c && (c->Kind == skNumber || c->Kind == skFormulaNumber);
    return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

QVariant TSheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  // Sections count from 0: section 27 becomes column 28, "AB".
  return orientation == Qt::Horizontal ? ExcelColumnLetters(section + 1)
                                       : QString::number(section + 1);
}
