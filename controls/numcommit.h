// When the number fields take their typed text besides Enter and leaving the field: when the
// window acts. A window's buttons often take no focus (tool buttons), so a press anywhere else in
// the program first takes the text of the number field that has the focus; and a window may take
// the text of all its fields before it computes.
#pragma once

class QObject;
class QWidget;

// Installed once for the program by the first number field made; later calls do nothing.
void CommitNumberFieldsOnPresses();
// Takes the typed text of every number field of Window, as leaving each field would.
void CommitNumberFields(QWidget *Window);
// Takes the typed text of one number field; false when it was limited or refused, which its note
// then says (a dialog that closes on Enter stays open for it).
bool TakeTypedNumber(QWidget *Field);
// A number field that holds a typed text not yet taken (or refuses after a refused key): its
// Escape gives the value back, so a window's own Escape must leave that key to it.
bool NumberFieldEditing(const QObject *Widget);
