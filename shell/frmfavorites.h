// TFrmFavorites, the favourites editor: the favourite data files one a row, with adding the
// current or the recently used files, removing, sorting and reordering by dragging a row.
#pragma once

#include "shell/frmsmalldialog.h"

#include <QPoint>
#include <QStringList>

class QToolButton;
class TReportListView;

class TFrmFavorites : public TSmallDialog {
  Q_OBJECT

 public:
  explicit TFrmFavorites(QWidget *parent = nullptr);

  // The rows from first to last.
  QStringList Rows() const;
  void SetRows(const QStringList &Names);

  void SButAddFavoClick();
  // Asks first; appends the recent files in their order, also those already listed.
  void SButAddRecFilesClick();
  void SButRemoveFavoClick();
  // Sorts by the text, each click in the other direction.
  void SbutSortClick();
  void SBHelpClick();

  // The insertion mark of a drag over the list at the pointer's height Y (viewport pixels):
  // the row under the point half a row higher, plus one.
  int DropMark(int Y) const;

  TReportListView *RLFavos = nullptr;
  QToolButton *SButOK = nullptr, *SBHelp = nullptr, *SbutSort = nullptr, *SButAddFavo = nullptr,
              *SButRemoveFavo = nullptr, *SButAddRecFiles = nullptr;

  // Pixels the pointer travels with the button held before a drag begins.
  static constexpr int DragThreshold = 20;

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void RLFavosSelectedChange();
  // The drag of the selected row: started, moved over the list, dropped.
  bool DragEvent(QEvent *event);
  void Drop(int Mark);

  QPoint FPressedAt;
  bool FPressed = false, FDragging = false;
  bool FSortAscending = false;
};
