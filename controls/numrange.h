// What every number field says about its range: the text naming it (the hover hint of a field
// without a hint of its own) and the note shown at the field when a committed text was limited
// to the range or was no number.
#pragma once

#include <QString>

class QHelpEvent;
class QWidget;

// The limits as the field takes them, with its Decimals (-1: a field of no fixed decimals).
QString NumberRangeText(double Low, double High, int Decimals);
void TellNumberRange(QWidget *Field, double Low, double High, int Decimals);
// Shows the range as the hint of a field that has none; false when the field has its own.
bool ShowRangeHint(QWidget *Field, const QHelpEvent &Event, double Low, double High, int Decimals);
