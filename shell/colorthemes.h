// The four colour themes of the plot windows: five colours each for the first five entries of a
// plot window's colour array (data, scale, background, fill, grid).
#pragma once

#include "foundation/basetypes.h"

#include <array>

enum TColorTheme : int { ctMercury, ctJupiter, ctSaturn, ctNeptun };

using TThemeColors = std::array<TColor, 5>;

const TThemeColors &ThemeColors(TColorTheme Theme);

// The names of the plot parameters' properties that take the five colours, in their order.
const std::array<const char *, 5> &ThemeColorProperties();
