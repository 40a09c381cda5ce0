// The key filter of the program's text boxes: Qt's text edits seen as TEditorControl.
#include "shell/frmeditorkeys.h"

#include "shell/commdata.h"
#include "shell/editorkeys.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <memory>

namespace {

constexpr char16_t Escape = 27;

// QPlainTextEdit and QTextEdit share these members without sharing a base class.
template <class Edit>
class TEditAccess final : public TEditorControl {
 public:
  explicit TEditAccess(Edit *edit) : E(edit) {}

  // Qt counts a final paragraph separator even in an empty document, so a count of 1 means length
  // 0.
  int Length() const override { return E->document()->characterCount() - 1; }
  QChar At(int Pos) const override {
    // Each block end becomes one '\n', which keeps positions equal to the document's own.
    const QChar c = E->document()->characterAt(Pos);
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? QChar(u'\n') : c;
  }
  QString Slice(int Pos, int Count) const override {
    return QTextDocumentFragment(Span(Pos, Count)).toPlainText();
  }
  int Caret() const override { return E->textCursor().position(); }
  int Anchor() const override { return E->textCursor().anchor(); }
  void Select(int Anchor, int Caret) override {
    QTextCursor c = E->textCursor();
    // The first call drops the old selection and sets the anchor, the second stretches it to the
    // caret, which may lie before the anchor.
    c.setPosition(Anchor);
    c.setPosition(Caret, QTextCursor::KeepAnchor);
    E->setTextCursor(c);
  }
  void Replace(int Pos, int Count, const QString &Text) override {
    // A Count of 0 inserts only, and an empty Text deletes only.
    Span(Pos, Count).insertText(Text);
  }
  bool ReadOnly() const override { return E->isReadOnly(); }
  QString ClipboardText() const override { return QGuiApplication::clipboard()->text(); }
  void SetClipboardText(const QString &Text) override {
    QGuiApplication::clipboard()->setText(Text);
  }
  void Scroll(TEditorScroll How) override {
    // Indexed by TEditorScroll, so the entries must keep the order of its values.
    static constexpr QAbstractSlider::SliderAction actions[] = {
        QAbstractSlider::SliderSingleStepSub, QAbstractSlider::SliderSingleStepAdd,
        QAbstractSlider::SliderPageStepSub,   QAbstractSlider::SliderPageStepAdd,
        QAbstractSlider::SliderToMinimum,     QAbstractSlider::SliderToMaximum};
    E->verticalScrollBar()->triggerAction(actions[How]);
  }
  // Lines cut by the top or bottom edge do not count as shown.
  int FirstVisibleLineStart() const override {
    // Works on text blocks, so a wrapped paragraph counts as one line. The last block is returned
    // even when its top is cut, as none follows it.
    QTextBlock b = E->cursorForPosition(QPoint(0, 0)).block();
    if (TopOf(b) < 0 && b.next().isValid()) b = b.next();
    return b.position();
  }
  int LastVisibleLineStart() const override {
    const int height = E->viewport()->height();
    QTextBlock b = E->cursorForPosition(QPoint(0, height - 1)).block();
    // BottomOf gives the first pixel below the block: with a height of 200, a block whose last
    // pixel is 199 yields 200 and still counts as shown.
    if (BottomOf(b) > height && b.previous().isValid()) b = b.previous();
    return b.position();
  }
  void ScrollCaretIntoView() override { E->ensureCursorVisible(); }

 private:
  // A cursor of its own, so reading a range leaves the user's caret and selection alone.
  QTextCursor Span(int Pos, int Count) const {
    QTextCursor c(E->document());
    c.setPosition(Pos);
    c.setPosition(Pos + Count, QTextCursor::KeepAnchor);
    return c;
  }
  // In viewport coordinates, hence negative for a block that starts above the top edge.
  int TopOf(const QTextBlock &b) const { return E->cursorRect(QTextCursor(b)).top(); }
  int BottomOf(const QTextBlock &b) const {
    QTextCursor c(b);
    // Goes to the end of the block to measure its last wrapped line, not its first.
    c.movePosition(QTextCursor::EndOfBlock);
    return E->cursorRect(c).bottom() + 1;
  }

  Edit *E;
};

// The character a key press types, as the platform's key-press handler gives it: a Ctrl+letter
// its control code; 0 for keys that type nothing (arrows, function keys, Alt combinations).
char16_t KeyCharacter(const QKeyEvent &e) {
  // Shift and the keypad flag are dropped, so Ctrl+Shift+C counts as Ctrl+C and the keypad's Enter
  // as a plain one.
  const Qt::KeyboardModifiers mods = e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  const int key = e.key();
  // Ctrl+C gives 3, Ctrl+Z gives 26; Ctrl with a key other than a letter gives 0.
  if (mods == Qt::ControlModifier)
    return key >= Qt::Key_A && key <= Qt::Key_Z ? char16_t(key - Qt::Key_A + 1) : 0;
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Escape:
      return Escape;
    default:
      break;
  }
  const QString text = e.text();
  return text.isEmpty() || text[0].unicode() < 32 ? 0 : text[0].unicode();
}

// Reads the setting anew for each key event, so a change takes effect in text boxes that are
// already open.
bool WordStarOn(TEditorKeyMode Mode) {
  return Mode == ekWordStarWhenSet && WordstarEdit;
}

// The Ctrl+letter codes with a command in the mode.
bool HandlesShortcut(char16_t ch, bool WordStar) {
  if (ch == 0 || ch > 26) return false;
  static const QString wordStarLetters = QStringLiteral("ABCDEFGKNQRSTWXYZ");
  // Turns the code back into its letter: 11 gives 'K'.
  const QChar letter(u'A' + ch - 1);
  return WordStar ? wordStarLetters.contains(letter)
                  : letter == u'A' || letter == u'C' || letter == u'V';
}

class TEditorKeyFilter final : public QObject {
 public:
  // Edit becomes the QObject parent and deletes the filter along with itself, so callers need not
  // keep the returned pointer.
  TEditorKeyFilter(QWidget *Edit, std::unique_ptr<TEditorControl> Access, TEditorKeyMode Mode)
      : QObject(Edit), FAccess(std::move(Access)), FMode(Mode) {
    Edit->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    // Qt sends this event before it tries shortcuts. Accepting it makes the key arrive as an
    // ordinary KeyPress, handled below, instead of triggering the window's action.
    if (Event->type() == QEvent::ShortcutOverride) {
      auto *key = static_cast<QKeyEvent *>(Event);
      if (!HandlesShortcut(KeyCharacter(*key), WordStarOn(FMode))) return false;
      key->accept();
      return true;
    }
    if (Event->type() != QEvent::KeyPress) return false;
    const char16_t ch = KeyCharacter(*static_cast<QKeyEvent *>(Event));
    if (ch == 0) return false;
    // The command code clears key when it has dealt with the press. Only then is the event
    // swallowed; a key left as it was goes on to the control, which types it as usual.
    QChar key(ch);
    ProcessEditorKeyCommand(*FAccess, key, WordStarOn(FMode), UseTabsForCopy);
    // Escape does nothing in the control; the window closes on it.
    return key.isNull() && ch != Escape;
  }

 private:
  std::unique_ptr<TEditorControl> FAccess;
  TEditorKeyMode FMode;
};

}  // namespace

QObject *InstallEditorKeyCommands(QPlainTextEdit *Edit, TEditorKeyMode Mode) {
  // The adapter type is the sole difference between the two overloads, since the two edit classes
  // share no base with these members.
  return new TEditorKeyFilter(Edit, std::make_unique<TEditAccess<QPlainTextEdit>>(Edit), Mode);
}

QObject *InstallEditorKeyCommands(QTextEdit *Edit, TEditorKeyMode Mode) {
  return new TEditorKeyFilter(Edit, std::make_unique<TEditAccess<QTextEdit>>(Edit), Mode);
}
