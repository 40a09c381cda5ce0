// TFrmNomEdit, the editor of the 151 nominal or ordinal identifiers of one column: edited in
// place and reordered by dragging, stored on OK.
#pragma once

#include <QDialog>
#include <QStringList>

class QMouseEvent;
class QToolButton;
class TReportListView;

class TFrmNomEdit : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmNomEdit(QWidget *parent = nullptr);

  TReportListView *RL = nullptr;
  QToolButton *SBOK = nullptr, *SBHelp = nullptr;
  bool DragAllowed = false;

  // Fills the list from data column Col, shows the window modally and on OK stores the list as
  // the column's identifiers and broadcasts; true after OK.
  bool EditColumn(int Col);
  // Fills the list from the column (heading by its scale).
  void LoadColumn(int Col);
  // The identifiers as the list shows them, code 0 first.
  QStringList ListedIDs() const;
  // Moves the identifier of list row From (1-based) into the gap above row Gap (1..152).
  void RLDragDrop(int From, int Gap);

 protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  // The list's two columns, headed for an ordinal or a nominal column.
  void ShapeList(bool Ordinal);
  void ShowIDs(const QStringList &IDs);
  // A press, move or release on the list's viewport: the drag of an identifier.
  void RLMouse(const QMouseEvent &Mouse);
  int FDragRow = 0;
  bool FDragging = false;
};
