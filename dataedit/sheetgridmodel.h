// A table model over one sheet store: the grid of the spreadsheet import shows the cells present
// without making a text per cell of the sheet. Headers give column letters and row numbers.
#pragma once

#include <QAbstractTableModel>
#include <QString>

class TSheet;

class TSheetGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Sheet must outlive the model.
  TSheetGridModel(const TSheet &Sheet, QObject *parent = nullptr);

  // Date cells are shown in this format; the view repaints.
  void SetDateFormat(const QString &Format);
  const TSheet &Sheet() const { return FSheet; }

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const TSheet &FSheet;
  QString FDateFormat;
};
