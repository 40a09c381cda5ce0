// The menu commands that open one window of a higher folder: the menu item, the window's class,
// the size it gets when it is built (0 x 0: its own) and its caption in the window list.
#pragma once

#include <vector>

struct TLauncherDef {
  const char *MenuItem;
  const char *Class;
  int Width = 0;
  int Height = 0;
  const char *Caption;
};

const std::vector<TLauncherDef> &WindowLaunchers();

// The correlation table window, its caption in the window list and the menu items of its kinds
// (TCorrMode).
inline constexpr const char *CorrTabClass = "TFrmCorrTab";
inline constexpr const char *CorrTabCaption = "Cross Correlation";
struct TCorrTabLauncher {
  const char *MenuItem;
  int Mode;
};
const std::vector<TCorrTabLauncher> &CorrTabLaunchers();
// The data matrix from this number of columns on asks before a correlation table is built.
inline constexpr int CorrTabQuestionColumns = 151;

inline constexpr const char *PlotWindowClass = "TFrmPlots";
inline constexpr const char *MatrixWindowClass = "TFrmMatrix";
