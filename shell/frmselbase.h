// The frame shared by the variable and the object selection dialogs: a map of the table
// (TMatView) and a list of its columns or rows (TReportListView) over one selection model, with
// the clear, select-all, invert, help, OK and Cancel buttons and the labels of the item under
// the mouse. The model holds the selection; the two views only show it.
#pragma once

#include "shell/selectionmodel.h"

#include <QDialog>
#include <QStyle>

class QLabel;
class QToolButton;
class QHBoxLayout;
class QKeyEvent;
class TDataTable;
class TMatView;
class TReportListView;

// The numbers in column 0 of the list's rows, empty or other cells skipped, in row order.
std::vector<int> ListedNumbers(const TReportListView *List);

// The program's one dialog of class T under its class name: the one the program body built, or
// one built now.
template <class T>
T *SharedDialog(const QString &ClassName);

class TFrmSelBase : public QDialog {
  Q_OBJECT

 public:
  QString HelpTopic = QStringLiteral("selecting_variables_and_objects");

  bool MultiSelect() const { return FModel.MultiSelect(); }
  TMatView *MatView() const { return MatView1; }
  TReportListView *List() const { return FList; }
  const TSelectionModel &Model() const { return FModel; }

  void ClearSelection();
  void StoreSelection() { FModel.StoreSelection(); }
  void ReloadSelection();

 protected:
  // Columns or rows, with the name of the item under the mouse taken from Names.
  TFrmSelBase(QWidget *parent, bool Columns);

  // The table shown, the mode and the caption; the list is filled by Fill.
  void InitSel(TDataTable *Data, bool MultiSel, const QString &Caption, const QString &SecondHeader,
               void (*Fill)(class TRLData &, const TDataTable &));
  // Stores the mode, clears the flags and enables the multi-selection controls.
  void ApplyMultiSelect(bool Value);
  // Selects every item of Items (painting held) and scrolls the list to the first one.
  void Preselect(const std::vector<int> &Items, bool Collect);
  // Both views show the model's flags.
  void ShowFlags();
  void ListToFlags();
  void ToolButton(QToolButton *&Button, const char *Name, QStyle::StandardPixmap Icon,
                  const char *Hint, const std::function<void()> &Command);
  // The number and scale (or class) columns fit their texts, the name column takes the rest.
  void FitListColumns();

  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  // Shift with the arrow, page, Home and End keys in multi-selection: the list's selection
  // becomes the rows from where the extension began to the row reached. False for other keys.
  bool ExtendListSelection(const QKeyEvent &Key);

  // The matrix view's double click; the list's double click is a click, then OK.
  virtual void MatViewDoubleClick(int ix) = 0;
  virtual QString ItemName(int ix) const = 0;
  // The controls only multi-selection uses.
  virtual std::vector<QWidget *> MultiSelectControls() const = 0;

  TSelectionModel FModel;
  TMatView *MatView1 = nullptr;
  TReportListView *FList = nullptr;
  QHBoxLayout *FTopBar = nullptr;
  QToolButton *FSButAll = nullptr, *FSButInvert = nullptr;
  QLabel *FLblNumber = nullptr, *FLblName = nullptr;
  bool ShiftPressed = false;
  bool FAfterDoubleClick = false;
  int FKeyAnchor = 0;  // list row where a Shift extension began, 0 before one

 private:
  bool FColumns;
};

#include "shell/windowregistry.h"

template <class T>
T *SharedDialog(const QString &ClassName) {
  if (auto *form = qobject_cast<T *>(GlobalForm(ClassName))) return form;
  auto *form = new T;
  SetGlobalForm(ClassName, form);
  return form;
}
