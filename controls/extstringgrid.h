// TExtStringGrid, a string grid whose owner chooses per cell how it is edited: a plain edit, an
// edit with an ellipsis button, or a pick list filled on demand; and whether a typed key counts.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTableWidget>

#include <functional>

enum TEditStyle : int { esSimple = 0, esEllipsis = 1, esPickList = 2 };

using TGetEditStyleEvent =
    std::function<void(QObject *Sender, int ACol, int ARow, TEditStyle &EditStyle)>;
using TEditTextEvent = std::function<void(QObject *Sender, int ACol, int ARow, bool &CanEdit)>;
using TOnGetPickListItems = std::function<void(int ACol, int ARow, QStringList &Items)>;

class TExtStringGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TExtStringGrid(QWidget *owner = nullptr);

  int DropdownRowCount() const { return FDropdownRowCount; }
  // Takes effect in an open pick list too.
  void SetDropdownRowCount(int Value);
  std::function<void(QObject *Sender)> OnEditButtonClick;
  TGetEditStyleEvent OnGetEditStyle;
  TOnGetPickListItems OnGetPickListItems;
  TEditTextEvent OnEditText;

  TEditStyle EditStyleOf(int ACol, int ARow);
  // Without a handler (or one that leaves it) a key is accepted.
  bool CanEditKey(int ACol, int ARow);
  // The editor of the cell being edited, or nullptr.
  QWidget *OpenEditor() const;

 private:
  friend class TExtGridDelegate;
  int FDropdownRowCount = 8;
  QPointer<QWidget> FEditor;
};
