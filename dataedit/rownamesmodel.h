// The rows page of the matrix window as a view over the data table: one row per data row with
// its number, class number and name, read from the table when shown (no copies of the names).
// A view keeps a header section per row, so a table set or refreshed while the followed view is
// hidden shows no rows until the view is shown: a million-row table costs the page nothing.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

#include "datatable/datatable.h"

class TRowNamesModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TRowNamesModel(QObject *owner = nullptr);

  // The table shown (nullptr: none); the model is reset.
  void SetTable(TDataTable *Table);
  TDataTable *Table() const { return FTable; }
  // Cells can be typed into (class and name columns) while on.
  void SetEditing(bool On) { FEditing = On; }
  bool Editing() const { return FEditing; }
  // Rereads everything: the number of rows and every shown cell.
  void Refresh();
  // A refresh while View is hidden drops the rows; they are read anew when it is shown.
  void FollowVisibility(QWidget *View);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // Column 1: a typed class number (kept when no integer, limited to 0..127); column 2: the name.
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  // Runs before a typed value is stored.
  std::function<void()> OnBeforeStore;

  QString Heading(int Column) const { return FHeadings[Column]; }
  void SetHeadings(const QString &Number, const QString &Class, const QString &Name);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool Hidden() const;
  QPointer<TDataTable> FTable;
  bool FEditing = false;
  QPointer<QWidget> FView;
  // Whether rowCount gives the table's rows.
  bool FShown = true;
  QString FHeadings[3] = {QStringLiteral("#"), QStringLiteral("Class"),
                          QStringLiteral("Sample Names")};
};
