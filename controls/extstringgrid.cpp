// The extended string grid: a delegate that builds the editor the owner asks for.
#include "controls/extstringgrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// Drops typed characters that the grid's owner refuses for the cell.
class TKeyGate : public QObject {
 public:
  // The cell is fixed for the gate's lifetime, so a newly created editor needs its own gate.
  TKeyGate(TExtStringGrid *grid, int col, int row, QObject *parent)
      : QObject(parent), FGrid(grid), FCol(col), FRow(row) {}
  bool eventFilter(QObject *obj, QEvent *event) override {
    if (event->type() == QEvent::KeyPress) {
      auto *key = static_cast<QKeyEvent *>(event);
      // Keys without printable text, such as Backspace, Enter or the arrows, pass without asking
      // the owner. Returning true ends the event before the field sees it.
      if (!key->text().isEmpty() && key->text()[0].isPrint() && !FGrid->CanEditKey(FCol, FRow))
        return true;
    }
    return QObject::eventFilter(obj, event);
  }

 private:
  TExtStringGrid *FGrid;
  int FCol, FRow;
};

// The text field of any of the three editors (a pick list's is its child).
QLineEdit *EditorLine(QWidget *editor) {
  if (auto *edit = qobject_cast<QLineEdit *>(editor)) return edit;
  return editor->findChild<QLineEdit *>();
}

}  // namespace

// Creates the editor for a cell by the style the owner picks and moves text between it and the
// model. The three kinds of editor share one path for loading, storing and key filtering because
// each contains a QLineEdit.
class TExtGridDelegate : public QStyledItemDelegate {
 public:
  explicit TExtGridDelegate(TExtStringGrid *grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                        const QModelIndex &index) const override {
    const int col = index.column(), row = index.row();
    QWidget *editor = nullptr;
    QLineEdit *edit = nullptr;
    // Asked anew whenever an editor is created, so the answer may change between two edits of the
    // same cell.
    switch (FGrid->EditStyleOf(col, row)) {
      case esSimple:
        editor = edit = new QLineEdit(parent);
        break;
      case esEllipsis: {
        editor = new QWidget(parent);
        auto *layout = new QHBoxLayout(editor);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edit = new QLineEdit(editor);
        auto *button = new QToolButton(editor);
        button->setObjectName(QStringLiteral("EllipsisButton"));
        button->setText(QStringLiteral("..."));
        layout->addWidget(edit);
        layout->addWidget(button);
        // Focus given to the container goes to the field, so typing works at once.
        editor->setFocusProxy(edit);
        // The handler is looked up at the click, so it may be assigned after the editor has
        // opened.
        QObject::connect(button, &QToolButton::clicked, FGrid, [grid = FGrid] {
          if (grid->OnEditButtonClick) grid->OnEditButtonClick(grid);
        });
        break;
      }
      case esPickList: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        QStringList items;
        // Without a handler the list is empty, but the field can still be typed in.
        if (FGrid->OnGetPickListItems) FGrid->OnGetPickListItems(col, row, items);
        combo->addItems(items);
        combo->setMaxVisibleItems(FGrid->DropdownRowCount());
        editor = combo;
        edit = combo->lineEdit();
        break;
      }
    }
    FGrid->FEditor = editor;
    // The filter sits on the inner field, where the keys arrive, and is deleted with it as its
    // child.
    edit->installEventFilter(new TKeyGate(FGrid, col, row, edit));
    return editor;
  }

  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    // Sets the text and not a list index, so a cell value that the pick list doesn't contain is
    // still shown.
    EditorLine(editor)->setText(index.data(Qt::EditRole).toString());
  }

  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override {
    model->setData(index, EditorLine(editor)->text(), Qt::EditRole);
  }

 private:
  TExtStringGrid *FGrid;
};

TExtStringGrid::TExtStringGrid(QWidget *owner) : QTableWidget(owner) {
  setItemDelegate(new TExtGridDelegate(this));
}

void TExtStringGrid::SetDropdownRowCount(int Value) {
  FDropdownRowCount = Value;
  // The cast gives nullptr for the other editors and when no cell is being edited; the stored
  // value then serves the next pick list.
  if (auto *combo = qobject_cast<QComboBox *>(OpenEditor())) combo->setMaxVisibleItems(Value);
}

TEditStyle TExtStringGrid::EditStyleOf(int ACol, int ARow) {
  // The preset answer holds when there is no handler or the handler leaves it alone.
  TEditStyle style = esSimple;
  if (OnGetEditStyle) OnGetEditStyle(this, ACol, ARow, style);
  return style;
}

bool TExtStringGrid::CanEditKey(int ACol, int ARow) {
  bool can = true;
  if (OnEditText) OnEditText(this, ACol, ARow, can);
  return can;
}

QWidget *TExtStringGrid::OpenEditor() const {
  // The view deletes a closed editor with a delay, so FEditor can outlive the editing; the state
  // check keeps such an editor from being returned.
  return state() == EditingState ? FEditor.data() : nullptr;
}
