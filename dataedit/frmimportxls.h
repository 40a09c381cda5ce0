// TFrmImportXLS, the spreadsheet import window: the sheets of an .xls or .xlsx workbook as grids,
// a block chosen in one of them, optionally a row of variable names and a column of object names,
// copied into the data matrix (replacing it) or into a slot of the matrix clipboard.
#pragma once

#include "dataedit/sheetstore.h"
#include "foundation/pathpin.h"

#include <QDialog>
#include <QTableView>

#include <memory>
#include <vector>

class QLineEdit;
class QTabWidget;
class QToolButton;
class TDataTable;
class TSheetGridModel;
struct TSheetBlock;

// One sheet's grid: column letters and row numbers in the headers, "CLR" in the corner. A click
// on a row number chooses the row of variable names, on a letter the column of object names, on
// the corner neither; the chosen column is framed red, the chosen row blue.
class TSheetView : public QTableView {
  Q_OBJECT

 public:
  explicit TSheetView(QWidget *parent = nullptr);
  // Grid coordinates as the window keeps them: sheet index + 1, -1 for none.
  int *RowHdIx = nullptr, *ColHdIx = nullptr;

 public slots:
  // Ctrl+A: the cells below the chosen names row and right of the chosen names column.
  void selectAll() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  // Ctrl+Shift with a move key extends the block from its first cell, as in a spreadsheet.
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                       const QEvent *event) const override;

 private:
  // A choice of names changed: a selection that Ctrl+A made follows it.
  void NamesChosen();

  class QLabel *FCorner = nullptr;
  QItemSelection FSelectedAll;
};

class TFrmImportXLS : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmImportXLS(QWidget *parent = nullptr);
  ~TFrmImportXLS() override;

  int NumSheets = 0;
  // Grid column holding the object names and grid row holding the variable names, -1 for none.
  int RowHdIx = -1, ColHdIx = -1;
  QTabWidget *Pgc1 = nullptr;
  std::vector<TSheetView *> SGrids;
  QToolButton *SBExtract = nullptr, *SButExtToClip = nullptr, *SBHelp = nullptr;
  QLineEdit *EdDateTimeFormat = nullptr;

  // Reads the workbook on a worker with the progress window and builds one page per sheet (at
  // most 20); false after the message "MSG_CANNOTLOAD_XLS" with the reason, or without one when
  // aborted, pages and title unchanged.
  Q_INVOKABLE bool ReadXLSFile(const QString &FName);
  // The selected block of the current page with the chosen names; false without a sheet.
  bool SelectedBlock(TSheetBlock &Block) const;
  void ReplaceDataMatrix1Click();
  void SButExtToClipClick();
  const TWorkbook &Workbook() const { return FBook; }

 public slots:
  // However the window ends (OK, Cancel, Escape, its close box), its pages and the workbook go.
  void done(int Result) override;

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void ClearPages();
  void BuildPages();
  // Asks about a single-cell block; the block read into Table. False when stopped or refused.
  bool ReadBlock(TDataTable &Table);
  // The message Key with the remarks of the last block read, one a line.
  QString DoneText(const QString &Key) const;

  TWorkbook FBook;
  // The workbook's file as it was opened and read, to pin as the data file it becomes.
  TPathPin FBookPin;
  // Texts of the last block that became one nominal value.
  QStringList FRemarks;
  std::vector<std::unique_ptr<TSheetGridModel>> FModels;
};
