// The class library's colour constants that the controls name, the system colours with the
// RGB values of the usual desktop theme, and the colour names the colour selector shows.
#pragma once

#include "foundation/basetypes.h"

#include <QColor>
#include <QString>

#include <array>

// In a namespace of their own: other folders keep their own few resolved constants.
namespace VclColors {

inline constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000,
                        clOlive = 0x008080, clNavy = 0x800000, clPurple = 0x800080,
                        clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
                        clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
                        clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                        clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                        clMedGray = 0xA4A0A0;

// A system colour is 0xFF000000 plus the platform's colour index.
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1,
                        clActiveCaption = clSystemColor | 2, clInactiveCaption = clSystemColor | 3,
                        clMenu = clSystemColor | 4, clWindow = clSystemColor | 5,
                        clWindowFrame = clSystemColor | 6, clMenuText = clSystemColor | 7,
                        clWindowText = clSystemColor | 8, clCaptionText = clSystemColor | 9,
                        clActiveBorder = clSystemColor | 10, clInactiveBorder = clSystemColor | 11,
                        clAppWorkSpace = clSystemColor | 12, clHighlight = clSystemColor | 13,
                        clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15,
                        clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17,
                        clBtnText = clSystemColor | 18, clInactiveCaptionText = clSystemColor | 19,
                        clBtnHighlight = clSystemColor | 20, cl3DDkShadow = clSystemColor | 21,
                        cl3DLight = clSystemColor | 22, clInfoText = clSystemColor | 23,
                        clInfoBk = clSystemColor | 24;
inline constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

}  // namespace VclColors

struct TVclColorName {
  TColor Value;
  const char *Name;
};

// The 47 named colours in the colour selector's order: the 16 basic colours, four extra ones,
// then 27 system and special colours.
extern const std::array<TVclColorName, 47> VclColorTable;

// System colours resolved to RGB; every other value unchanged.
TColor ColorToRGB(TColor Color);
// The resolved colour as an opaque QColor.
QColor ToQColor(TColor Color);
// The constant's name for a named colour ("clRed"), else "$" and eight hexadecimal digits.
QString ColorToString(TColor Color);

// The grey and light frame line colours of a colour scheme: clGray and clWhite (csBWG), or the
// button shadow and highlight colours resolved to RGB (csSystem).
void SchemeLineColors(TColorScheme Scheme, TColor &Grey, TColor &Light);
