// TNTabEd: editing in place, keyboard, mouse, the name editor and the comment editor.
#include "datatable/grid/ntabed.h"

#include "datatable/grid/gridcolors.h"
#include "datatable/grid/gridtext.h"
#include "foundation/colors.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Shared by all grids of the program: the cell last clicked and the previous mouse-down.
struct TClickMemory {
  int PopupCol = -1, PopupRow = -1;
  QPoint PrevPos{-1, -1};
};
TClickMemory &Clicks() {
  static TClickMemory m;
  return m;
}

bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

int TNTabEd::PopupCol() {
  return Clicks().PopupCol;
}
int TNTabEd::PopupRow() {
  return Clicks().PopupRow;
}
void TNTabEd::SetPopupCell(int ACol, int ARow) {
  Clicks().PopupCol = ACol;
  Clicks().PopupRow = ARow;
}

// ---- edit texts (grid coordinates) ----

QString TNTabEd::GetEditText(int ACol, int ARow) const {
  const int c = ACol - FColOffset, r = ARow - FRowOffset;
  QString t = GridEditText(*Data, c, r, FNumWidth, GetDecPlaces(c));
  if (OnGetEditText) OnGetEditText(const_cast<TNTabEd *>(this), ACol, ARow, t);
  return t;
}

bool TNTabEd::SetEditText(int ACol, int ARow, const QString &Value) {
  if (!StoreGridEditText(*Data, ACol - FColOffset, ARow - FRowOffset, Value, FVRangeLow,
                         FVRangeHigh))
    return false;
  if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
  return true;
}

QStringList TNTabEd::PickListItems(int Col) const {
  QStringList items;
  for (int o = 0; o <= MaxNominalOrdinal; ++o) {
    const QString id = Data->NominalID(Col, o);
    if (!id.isEmpty()) items << id;
  }
  return items;
}

bool TNTabEd::EditorMode() const {
  return FInplace && FInplace->isVisible();
}

// ---- the in-place editor ----

void TNTabEd::ShowInplaceEditor(const QString *typed) {
  if (!HideInplaceEditor(true)) return;
  const int c = FCurCol - FColOffset, r = FCurRow - FRowOffset;
  if (!FEditing || FReadOnly || (Data->CellState(c, r) & csWriteProtected)) return;
  const QRect rect = CellRect(FCurCol, FCurRow);
  if (rect.isEmpty()) return;
  const QString text = typed ? *typed : GetEditText(FCurCol, FCurRow);
  if (Data->IsCategorial(c)) {
    auto *cb = new QComboBox(viewport());
    cb->setEditable(true);
    cb->setMaxVisibleItems(FDropdownCount);
    cb->addItems(PickListItems(c));
    cb->setEditText(text);
    if (!typed) cb->lineEdit()->selectAll();
    cb->lineEdit()->installEventFilter(this);
    connect(cb, &QComboBox::activated, this, [this] { HideInplaceEditor(true); });
    FInplace = cb;
  } else {
    auto *ed = new QLineEdit(viewport());
    ed->setFrame(false);
    ed->setText(text);
    if (!typed) ed->selectAll();
    ed->installEventFilter(this);
    FInplace = ed;
  }
  FInplaceCol = FCurCol;
  FInplaceRow = FCurRow;
  FInplace->setGeometry(rect);
  FInplace->show();
  FInplace->setFocus();
}

bool TNTabEd::HideInplaceEditor(bool commit) {
  if (!FInplace) return true;
  QWidget *ed = FInplace;
  if (commit && FInplaceCol >= 0) {
    auto *box = qobject_cast<QComboBox *>(ed);
    QLineEdit *line = box ? box->lineEdit() : static_cast<QLineEdit *>(ed);
    const QString text = line->text();
    // A text that is no number stays in the editor to be corrected (or dropped with Escape).
    if (!SetEditText(FInplaceCol, FInplaceRow, text)) {
      line->selectAll();
      line->setFocus();
      if (OnEditTextRefused) OnEditTextRefused(this, FInplaceCol, FInplaceRow, text);
      return false;
    }
  }
  FInplace = nullptr;
  ed->hide();
  ed->deleteLater();
  FInplaceCol = FInplaceRow = -1;
  setFocus();
  Repaint();
  return true;
}

// ---- cursor ----

void TNTabEd::SetCurrent(int ACol, int ARow, bool extend) {
  ACol = std::clamp(ACol, FixedCols(), std::max(FixedCols(), ColCount() - 1));
  ARow = std::clamp(ARow, FixedRows(), std::max(FixedRows(), RowCount() - 1));
  if (!HideInplaceEditor(true)) return;
  FCurCol = ACol;
  FCurRow = ARow;
  if (!extend) {
    FAnchorCol = ACol;
    FAnchorRow = ARow;
  }
  const int oldLeft = FLeftCol, oldTop = FTopRow;
  if (FCurCol < FLeftCol) FLeftCol = FCurCol;
  if (FCurRow < FTopRow) FTopRow = FCurRow;
  while (FCurCol > FLeftCol && ColX(FCurCol) < 0) ++FLeftCol;
  while (FCurRow > FTopRow &&
         (RowY(FCurRow) < 0 || RowY(FCurRow) + FRowHeights[FCurRow] > viewport()->height()))
    ++FTopRow;
  UpdateScrollBars();
  Repaint();
  if ((FLeftCol != oldLeft || FTopRow != oldTop) && OnTopLeftChanged) OnTopLeftChanged(this);
}

void TNTabEd::MoveCursor(int dCol, int dRow, bool extend) {
  SetCurrent(FCurCol + dCol, FCurRow + dRow, extend);
}

void TNTabEd::AnnounceSelectionIfChanged() {
  const TGridRect s = Selection();
  if (s == FOldSel) return;
  FOldSel = s;
  ChangedSelection();
}

// ---- keyboard ----

void TNTabEd::GridKeyDown(QKeyEvent *event) {
  const int key = event->key();
  const int c = FCurCol - FColOffset, r = FCurRow - FRowOffset;
  if ((Data->CellState(c, r) & csWriteProtected) && !IsEnter(key) && !IsArrow(key)) {
    FEditing = false;
    return;
  }
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  // With Ctrl, Home and End go to the first and the last cell of the table.
  const bool wholeTable = event->modifiers() & Qt::ControlModifier;
  const int page = std::max(1, VisibleDataRows() - 1);
  switch (key) {
    case Qt::Key_Left:
      MoveCursor(-1, 0, extend);
      break;
    case Qt::Key_Right:
      MoveCursor(1, 0, extend);
      break;
    case Qt::Key_Up:
      MoveCursor(0, -1, extend);
      break;
    case Qt::Key_Down:
      MoveCursor(0, 1, extend);
      break;
    case Qt::Key_PageUp:
      MoveCursor(0, -page, extend);
      break;
    case Qt::Key_PageDown:
      MoveCursor(0, page, extend);
      break;
    case Qt::Key_Home:
      SetCurrent(FixedCols(), wholeTable ? FixedRows() : FCurRow, extend);
      break;
    case Qt::Key_End:
      SetCurrent(ColCount() - 1, wholeTable ? RowCount() - 1 : FCurRow, extend);
      break;
    case Qt::Key_Tab:
      MoveCursor(1, 0, false);
      break;
    case Qt::Key_Backtab:
      MoveCursor(-1, 0, false);
      break;
    case Qt::Key_F2:
      ShowInplaceEditor(nullptr);
      break;
    default:
      break;
  }
  ChangedSelection();
  FOldSel = Selection();
  Repaint();
}

void TNTabEd::keyPressEvent(QKeyEvent *event) {
  const int key = event->key();
  GridKeyDown(event);
  const QString text = event->text();
  const bool isChar = !text.isEmpty() && text[0] >= u' ' && text[0] != QChar(127);
  if (!isChar && !IsEnter(key) && key != Qt::Key_Escape) return;
  const int c = FCurCol - FColOffset, r = FCurRow - FRowOffset;
  const bool blocked = FReadOnly || (Data->CellState(c, r) & csWriteProtected);
  FEditing = !blocked;
  if (isChar && !blocked) ShowInplaceEditor(&text);
  if (IsEnter(key) && FAutoAdvance) {
    QKeyEvent down(QEvent::KeyPress, FAutoAdvDir == orVert ? Qt::Key_Down : Qt::Key_Right,
                   Qt::NoModifier);
    GridKeyDown(&down);
  }
  if (key == Qt::Key_Escape && FInplace) {
    FEditing = false;
    HideInplaceEditor(false);
  }
}

bool TNTabEd::focusNextPrevChild(bool) {
  return false;
}

bool TNTabEd::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // An open editor takes Enter and Escape before a shortcut of its window (Escape may close
    // the window with the text still in the editor).
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool editor = watched == FNameEd || watched == FCommentMM || FInplace;
    if (!editor || (!IsEnter(key) && key != Qt::Key_Escape)) return false;
    event->accept();
    return true;
  }
  if (event->type() != QEvent::KeyPress) return QAbstractScrollArea::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent *>(event)->key();
  if (watched == FNameEd) {
    NameEditorKey(key);
    return false;
  }
  if (watched == FCommentMM) {
    if (!IsEnter(key) && key != Qt::Key_Escape) return false;
    CommentEditorKey(key);
    return true;
  }
  if (!FInplace) return false;
  if (key == Qt::Key_Escape) {
    FEditing = false;
    HideInplaceEditor(false);
    return true;
  }
  if (IsEnter(key) || key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab) {
    if (!HideInplaceEditor(true)) return true;
    QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier);
    keyPressEvent(&again);
    return true;
  }
  return false;
}

// ---- mouse ----

void TNTabEd::mousePressEvent(QMouseEvent *event) {
  const QPoint pos = event->position().toPoint();
  int col = -1, row = -1;
  MouseToCell(pos, col, row);
  if (FCommentMMActive) {
    SetPopupCell(col, row);
    if (col == 0 && row == 0) CommentEditorKey(Qt::Key_Escape);
    return;
  }
  if (FNameEdActive) return;
  // A refused text keeps its editor and the cursor.
  if (!HideInplaceEditor(true)) return;
  int pc = -1, pr = -1;
  MouseToCell(Clicks().PrevPos, pc, pr);
  SetPopupCell(col, row);
  if (pc != col || pr != row) FEditing = false;
  const bool inside = col >= 0 && row >= 0;
  if (inside && col >= FixedCols() && row >= FixedRows() && event->button() == Qt::LeftButton) {
    SetCurrent(col, row, event->modifiers() & Qt::ShiftModifier);
    FSelecting = true;
  }
  Repaint();
  if (!inside || pos.x() <= 0 || pos.y() <= 0) return;
  Clicks().PrevPos = pos;
  const bool right = event->button() == Qt::RightButton;
  if (col > FColOffset && row > FRowOffset) {
    const bool blocked =
        FReadOnly || (Data->CellState(col - FColOffset, row - FRowOffset) & csWriteProtected);
    if (pc == col && pr == row && !FReadOnly) {
      FEditing = !blocked;
      if (FEditing && event->button() == Qt::LeftButton) ShowInplaceEditor(nullptr);
    }
    if (right && !FBlockIntPopup) {
      PrepareDataPopup();
      if (OnBeforePopup) OnBeforePopup(this, FPopupD);
      ShowPopup(FPopupD, viewport()->mapToGlobal(QPoint(pos.x() + 10, pos.y() - 20)));
    }
    return;
  }
  if (col == 0 && row == 0 && right && !FBlockIntPopup && FCommEdAllowed) OpenCommentEditor();
  if (col <= FColOffset && row <= FRowOffset) return;
  if (right && !FBlockIntPopup) {
    PrepareHeadingPopup();
    if (OnBeforePopup) OnBeforePopup(this, FPopupH);
    const QRect rect = CellRect(col, row);
    ShowPopup(FPopupH, viewport()->mapToGlobal(rect.topLeft() + QPoint(20, 20)));
  }
}

void TNTabEd::mouseMoveEvent(QMouseEvent *event) {
  int col = -1, row = -1;
  if (FSelecting && (event->buttons() & Qt::LeftButton) &&
      MouseToCell(event->position().toPoint(), col, row) && col >= FixedCols() &&
      row >= FixedRows())
    SetCurrent(col, row, true);
  AnnounceSelectionIfChanged();
}

void TNTabEd::mouseReleaseEvent(QMouseEvent *event) {
  FSelecting = false;
  int col = -1, row = -1;
  MouseToCell(event->position().toPoint(), col, row);
  SetPopupCell(col, row);
  if (col > FColOffset && row > FRowOffset)
    FEditing =
        !FReadOnly && !(Data->CellState(col - FColOffset, row - FRowOffset) & csWriteProtected);
  AnnounceSelectionIfChanged();
}

void TNTabEd::wheelEvent(QWheelEvent *event) {
  const int steps = event->angleDelta().y() / 120;
  if (steps != 0) MoveCursor(0, -steps, false);
  ChangedSelection();
  FOldSel = Selection();
  Repaint();
  event->accept();
}

// ---- name editor ----

void TNTabEd::PopupMenuClickChangeID(QObject *) {
  const int pc = PopupCol(), pr = PopupRow();
  if (pc < 0 || pr < 0 || (pc <= FColOffset && pr <= FRowOffset)) return;
  QString text;
  if (pc > FColOffset)
    text = pr == 0 ? Data->ColName(pc - FColOffset) : strff(Data->ColAttrib(pc - FColOffset), 1, 0);
  else
    text = pc == 0 ? Data->RowName(pr - FRowOffset) : strff(Data->RowAttrib(pr - FRowOffset), 1, 0);
  const QRect rect = CellRect(pc, pr);
  FNameEd->move(rect.left() + 30, rect.bottom() + 5);
  FNameEd->setText(text);
  FNameEd->show();
  FNameEd->setFocus();
  FNameEdActive = true;
}

void TNTabEd::NameEditorKey(int key) {
  if (!IsEnter(key) && key != Qt::Key_Escape) return;
  FNameEd->hide();
  FNameEdActive = false;
  Repaint();
  setFocus();
  if (!IsEnter(key)) return;
  const int pc = PopupCol(), pr = PopupRow();
  const bool colHead = pc > FColOffset;
  const bool attrib = colHead ? pr != 0 : pc != 0;
  const QString text = FNameEd->text();
  if (attrib) {
    double v = 0;
    if (!ConvertGridNumber(StripLTBlanks(text), v)) return;
    const int a = static_cast<int>(std::nearbyint(std::clamp(v, 0.0, 255.0)));
    if (colHead)
      SetColAttrib(pc - FColOffset, a);
    else
      SetRowAttrib(pr - FRowOffset, a);
  } else if (colHead) {
    SetColName(pc - FColOffset, text.left(DTNameLength));
  } else {
    SetRowName(pr - FRowOffset, text.left(DTNameLength));
  }
  ChangedHeading();
}

// ---- comment editor ----

void TNTabEd::OpenCommentEditor() {
  const int w0 = FColWidths[0];
  FCommentMM->setGeometry(w0, 0, std::max(20, width() - w0 - 20), 80);
  FCommentMM->setPlainText(Data->Comment());
  QPalette pal = FCommentMM->palette();
  pal.setColor(QPalette::Base, TColorToQColor(clTeal));
  pal.setColor(QPalette::Text, TColorToQColor(clWhite));
  FCommentMM->setPalette(pal);
  FCommentMM->show();
  FCommentMM->setFocus();
  FCommentMMActive = true;
  Repaint();
}

void TNTabEd::CommentEditorKey(int key) {
  FCommentMM->hide();
  FCommentMMActive = false;
  setFocus();
  if (IsEnter(key)) {
    Data->SetComment(FCommentMM->toPlainText());
    ChangedData();
  }
  Repaint();
}
