// The completion popup: filling, filtering and inserting.
#include "scripting/editor/completionpopup.h"

#include "scripting/editor/scriptcodeeditor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shows the prepared completion rows in a popup while the text itself stays in the editor. Open
// notes the editor, the class filter and the column where the typed word starts; Refill then reads
// the prefix between that column and the caret and asks the lists for matching rows. The list
// widget holds the keyboard focus, so eventFilter passes typed characters on to the editor and
// refills after each change. Choose replaces the same prefix with the selected entry, so the caret
// has to stay on the line where the popup was opened.
bool IsIdent(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// A name's identifier: the text before its index or parameter list.
QString IdentifierOf(const QString &Name) {
  // "Cells[integer]" gives "Cells"; a name without either bracket is returned whole.
  qsizetype cut = 0;
  while (cut < Name.size() && Name[cut] != u'[' && Name[cut] != u'(') ++cut;
  return Name.left(cut);
}

}  // namespace

// The lists are held by reference, so they must outlive the popup, and a rebuild while it is open
// would leave its rows with outdated indices.
TCompletionPopup::TCompletionPopup(const TCompletionLists &Lists, const QString &Title,
                                   QWidget *parent)
    : QFrame(parent, Qt::Popup), FLists(Lists) {
  setObjectName(QStringLiteral("CompletionPopup"));
  setFrameShape(QFrame::Box);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  FTitle = new QLabel(Title, this);
  QFont bold = FTitle->font();
  bold.setBold(true);
  FTitle->setFont(bold);
  FTitle->setAlignment(Qt::AlignCenter);
  layout->addWidget(FTitle);
  FList = new QTreeWidget(this);
  FList->setObjectName(QStringLiteral("CompletionList"));
  FList->setColumnCount(4);
  FList->setHeaderHidden(true);
  FList->setRootIsDecorated(false);
  FList->setUniformRowHeights(true);
  FList->setColumnWidth(0, 80);
  FList->setColumnWidth(1, 150);
  FList->setColumnWidth(2, 200);
  // The list has the focus while the popup is open, so its key presses have to be caught here
  // rather than in the frame.
  FList->installEventFilter(this);
  layout->addWidget(FList);
  QPalette pal = palette();
  pal.setColor(QPalette::Text, QColor(0, 0, 0x80));
  pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
  FList->setPalette(pal);
  connect(FList, &QTreeWidget::itemActivated, this, [this] { Choose(chName); });
  resize(800, 240);
}

QString TCompletionPopup::TypedPrefix() const {
  if (!FEditor) return QString();
  int line = 0, col = 0;
  FEditor->getCursorPosition(&line, &col);
  // A caret at or left of the start column means an empty prefix, and with it the unfiltered list.
  return col > FStartCol ? FEditor->text(line).mid(FStartCol, col - FStartCol) : QString();
}

void TCompletionPopup::Open(TScriptCodeEditor *Editor, const QString &Class) {
  FEditor = Editor;
  FClass = Class;
  int line = 0, col = 0;
  Editor->getCursorPosition(&line, &col);
  const QString text = Editor->text(line);
  FStartCol = col;
  while (FStartCol > 0 && IsIdent(text[FStartCol - 1])) --FStartCol;
  // Runs after FStartCol, FClass and FEditor are set, because the filter reads all three.
  Refill();
  // Ten rows of the list under the title.
  if (const int row = FList->sizeHintForRow(0); row > 0)
    resize(800, FTitle->sizeHint().height() + 10 * row + 2 * FList->frameWidth() + 14);
  const long pos = Editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  const int x = int(Editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos));
  const int y = int(Editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos));
  const int h = int(Editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
  // Adding the height of a text line puts the popup under the caret's line instead of over it.
  move(Editor->viewport()->mapToGlobal(QPoint(x, y + h)));
  show();
  FList->setFocus();
}

void TCompletionPopup::Refill() {
  FList->clear();
  const QFont normal = FList->font();
  QFont bold = normal;
  bold.setBold(true);
  QList<QTreeWidgetItem *> items;
  for (int i : FLists.Matching(TypedPrefix(), FClass)) {
    const TCompletionColumns c = CompletionColumns(FLists.CCFmtList[i]);
    auto *item = new QTreeWidgetItem({c.Kind, c.Class, c.Bold, c.After.trimmed()});
    item->setFont(2, bold);
    // The row keeps its index in the prepared lists, since its position in the filtered view says
    // nothing about it.
    item->setData(0, Qt::UserRole, i);
    items << item;
  }
  FList->addTopLevelItems(items);
  // Making the first match current lets Enter take it without an arrow key.
  if (!items.isEmpty()) FList->setCurrentItem(items.first());
}

int TCompletionPopup::VisibleRows() const {
  return FList->topLevelItemCount();
}

void TCompletionPopup::Choose(TChoice How) {
  QTreeWidgetItem *item = FList->currentItem();
  hide();
  if (!item || !FEditor) return;
  const int i = item->data(0, Qt::UserRole).toInt();
  const QString insert = How == chDeclaration  ? DeclarationWithoutKind(FLists.CCDecl[i])
                         : How == chIdentifier ? IdentifierOf(FLists.CCNiceList[i])
                                               : FLists.CCNiceList[i];
  int line = 0, col = 0;
  FEditor->getCursorPosition(&line, &col);
  // Selects the typed prefix so that the insertion replaces it: with "Col" typed from column 7 the
  // selection runs from 7 to 10.
  FEditor->setSelection(line, FStartCol, line, col);
  FEditor->replaceSelectedText(insert);
  FEditor->setFocus();
}

bool TCompletionPopup::eventFilter(QObject *o, QEvent *e) {
  if (o != FList || e->type() != QEvent::KeyPress) return QFrame::eventFilter(o, e);
  auto *k = static_cast<QKeyEvent *>(e);
  switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
      Choose(k->modifiers() & Qt::ControlModifier ? chDeclaration : chName);
      return true;
    case Qt::Key_Escape:
      hide();
      if (FEditor) FEditor->setFocus();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Returning false leaves these keys to the list, which moves its own selection.
      return false;
    case Qt::Key_Backspace:
      // Deleting past the start of the word is possible; the prefix is then empty and all rows
      // return.
      if (FEditor) FEditor->SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
      Refill();
      return true;
    default:
      break;
  }
  const QString t = k->text();
  // Keys without text, such as Shift alone, go on to the list.
  if (t.isEmpty() || !FEditor) return false;
  // An end character completes with the bare identifier and follows it, so that what the user
  // types after the name (an index list, a call's arguments) is never doubled; identifier
  // characters filter.
  if (!IsIdent(t[0])) {
    // If no row matches, Choose inserts nothing and the typed character still reaches the editor.
    Choose(chIdentifier);
    FEditor->insert(t);
    FEditor->SendScintilla(QsciScintillaBase::SCI_CHARRIGHT);
    return true;
  }
  FEditor->insert(t);
  // The caret has to end up behind the new character before the refill, because the prefix is read
  // only as far as the caret.
  FEditor->SendScintilla(QsciScintillaBase::SCI_CHARRIGHT);
  Refill();
  return true;
}
