// What every number field says about its range: the text naming it (the hover hint of a field
// without a hint of its own) and the note shown at the field when a committed text was limited
// to the range or refused, or when a typed key was refused. The note stays a few seconds,
// whichever way the focus went, beside the field where it covers no other control, and lets
// every click through to what lies under it.
#pragma once

#include <QString>

class QHelpEvent;
class QLabel;
class QWidget;

// The limits as the field takes them, with its Decimals (-1: a field of no fixed decimals, 0: a
// field of whole numbers, which the text says).
QString NumberRangeText(double Low, double High, int Decimals);
void TellNumberRange(QWidget *Field, double Low, double High, int Decimals);
// A key the field cannot take: what was typed and the field's rule.
QString RefusedKeyText(const QString &Typed, double Low, double High, int Decimals);
void TellRefusedKey(QWidget *Field, const QString &Typed, double Low, double High, int Decimals);
// A note of what the program made of the field's value (a rule of the window, not the range).
void TellFieldNote(QWidget *Field, const QString &Text);
// The note while it is shown, else none; the field it speaks of.
const QLabel *NumberNote();
const QWidget *NumberNoteField();
void HideNumberNote();
// Shows the range as the hint of a field that has none; false when the field has its own.
bool ShowRangeHint(QWidget *Field, const QHelpEvent &Event, double Low, double High, int Decimals);
