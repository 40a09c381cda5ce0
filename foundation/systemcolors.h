// The class library's colour constants (the basic colours and the platform's system colours) and
// the RGB values the system colours have in the usual light desktop theme. One definition for the
// controls, the data grid and the charts: the controls keep a system colour as its code, the grid
// and the charts take it resolved.
#pragma once

#include "foundation/basetypes.h"

#include <array>

// In a namespace of their own: their short names would clash with other folders' constants.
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

// RGB of the system colours by index (0x00BBGGRR), as the usual light desktop theme has them.
inline constexpr std::array<TColor, 25> SystemRGB = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF};

}  // namespace VclColors

// System colours resolved to RGB (an unknown index gives black); every other value unchanged.
constexpr TColor ColorToRGB(TColor Color) {
  if ((Color & 0xFF000000) != VclColors::clSystemColor) return Color;
  const TColor index = Color & 0xFF;
  return index < VclColors::SystemRGB.size() ? VclColors::SystemRGB[index] : 0;
}
