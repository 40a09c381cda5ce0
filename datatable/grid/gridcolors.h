// The few basic colours the grid names, as TColor values (0x00BBGGRR); its system colours come
// resolved from foundation/systemcolors.h.
#pragma once

#include "foundation/basetypes.h"

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clWhite = RGB(255, 255, 255);
inline constexpr TColor clRed = RGB(255, 0, 0);
inline constexpr TColor clBlue = RGB(0, 0, 255);
inline constexpr TColor clTeal = RGB(0, 128, 128);
inline constexpr TColor clWindow = clWhite;
inline constexpr TColor clSilver = RGB(192, 192, 192);
inline constexpr TColor clGray = RGB(128, 128, 128);
