// Colour choosing shared by the colour dialogs of the data-editing folder: the platform's colour
// dialog (replaceable, for tests), and a colour selector with its "..." button.
#pragma once

#include "foundation/basetypes.h"

#include <functional>

class QWidget;
class TColSel;

// Asks for a colour starting from Color; false when cancelled.
using TColorChooser = std::function<bool(TColor &Color)>;
// The platform's colour dialog over Owner.
TColorChooser DialogColorChooser(QWidget *Owner);

// A row of a colour selector of 20 named colours (names translated) and a "..." button that
// sets the selector through Choose; the selector is returned in Selector.
QWidget *NewColorChooserRow(QWidget *Owner, const char *Name, TColSel *&Selector,
                            const TColorChooser *Choose);
