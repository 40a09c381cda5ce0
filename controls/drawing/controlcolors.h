// The colour names the colour selector shows, and the controls' use of the class library's colour
// constants (foundation/systemcolors.h).
#pragma once

#include "foundation/basetypes.h"
#include "foundation/systemcolors.h"

#include <QColor>
#include <QString>

#include <array>

struct TVclColorName {
  TColor Value;
  const char *Name;
};

// The 47 named colours in the colour selector's order: the 16 basic colours, four extra ones,
// then 27 system and special colours.
extern const std::array<TVclColorName, 47> VclColorTable;

// The resolved colour as an opaque QColor.
QColor ToQColor(TColor Color);
// The constant's name for a named colour ("clRed"), else "$" and eight hexadecimal digits.
QString ColorToString(TColor Color);

// The grey and light frame line colours of a colour scheme: clGray and clWhite (csBWG), or the
// button shadow and highlight colours resolved to RGB (csSystem).
void SchemeLineColors(TColorScheme Scheme, TColor &Grey, TColor &Light);
