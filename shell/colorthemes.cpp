// The colour themes as a table.
#include "shell/colorthemes.h"

namespace {

// Colour numbers $BBGGRR.
constexpr std::array<TThemeColors, 4> Themes = {{
    {0x000000, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x808080},  // Mercury
    {0x800000, 0x001A40, 0xDEF4FF, 0x0000FF, 0x81A0D6},  // Jupiter
    {0x000000, 0x2A1A00, 0xFEFAF1, 0x0000FF, 0x808000},  // Saturn
    {0xFFEEDD, 0x4A1A00, 0x640000, 0x00FFFF, 0xC0C0C0},  // Neptun
}};

}  // namespace

const TThemeColors &ThemeColors(TColorTheme Theme) {
  return Themes[size_t(Theme)];
}

const std::array<const char *, 5> &ThemeColorProperties() {
  static const std::array<const char *, 5> names = {"ColorData", "ColorScale", "ColorBGnd",
                                                    "ColorFill", "ColorGrid"};
  return names;
}
