// Taking the typed text of the number fields when the window acts.
#include "controls/numcommit.h"

#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/numrange.h"
#include "controls/numspin.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QMouseEvent>

namespace {

// Makes number fields take pending text before something else acts on their values. Commit serves
// a single field, trying the two edit types first and then any spin box; null or another widget is
// left alone. The application-wide filter uses it for the focused field on a press elsewhere, and
// TakeTypedNumber reads its outcome from the range note.
void Commit(QWidget *Field) {
  if (auto *drawn = qobject_cast<TNumIO2 *>(Field))
    drawn->Commit();
  else if (auto *edit = qobject_cast<TNumIO *>(Field))
    edit->Commit();
  else if (auto *spin = qobject_cast<QAbstractSpinBox *>(Field))
    spin->interpretText();
}

// The focused field is taken before any other widget sees a mouse press; a press on the field
// itself edits it.
class TCommitOnPress : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() != QEvent::MouseButtonPress) return false;
    auto *target = qobject_cast<QWidget *>(Watched);
    QWidget *focus = QApplication::focusWidget();
    // A press on a child of the focused field, such as the line edit inside a spin box, counts as
    // a press on the field.
    if (!target || !focus || focus == target || focus->isAncestorOf(target)) return false;
    Commit(focus);
    // False lets the press go on to its target, which then sees the committed value.
    return false;
  }
};

}  // namespace

void CommitNumberFieldsOnPresses() {
  static TCommitOnPress *filter = nullptr;
  // Before the application object exists nothing is installed and filter stays null, so a later
  // call can still do it.
  if (filter || !qApp) return;
  filter = new TCommitOnPress(qApp);
  qApp->installEventFilter(filter);
}

void CommitNumberFields(QWidget *Window) {
  // findChildren searches the whole tree below Window, so fields in nested panels are included.
  for (TNumIO2 *field : Window->findChildren<TNumIO2 *>()) field->Commit();
  for (TNumIO *field : Window->findChildren<TNumIO *>()) field->Commit();
  for (QAbstractSpinBox *field : Window->findChildren<QAbstractSpinBox *>()) field->interpretText();
}

bool TakeTypedNumber(QWidget *Field) {
  // An old note must go first: the test below takes a note on this field as a sign that this very
  // commit was limited or refused.
  HideNumberNote();
  Commit(Field);
  return NumberNoteField() != Field;
}

bool NumberFieldEditing(const QObject *Widget) {
  if (auto *drawn = qobject_cast<const TNumIO2 *>(Widget)) return drawn->Editing();
  if (auto *edit = qobject_cast<const TNumIO *>(Widget)) return edit->Editing();
  if (auto *spin = dynamic_cast<const TSpinField *>(Widget)) return spin->Editing();
  if (auto *real = dynamic_cast<const TRealSpinField *>(Widget)) return real->Editing();
  // Other spin boxes end here too, although Commit would take their text.
  return false;
}
