// The launchers that prepare their window: one window class in two modes, a window opened on a
// page, windows that take a copy of the data. The shell passes the mode in the window's
// "LaunchMode" property before the window's launch hook runs; the hook sets the window's own
// controls.
#pragma once

#include <QString>

#include <vector>

class TDataTable;

struct TConfigLauncherDef {
  const char *MenuItem;
  const char *Class;
  int Mode;             // the window's LaunchMode
  const char *Caption;  // caption key of the window; nullptr keeps its own
  const char *ListCaption;
  int Width = 0, Height = 0;  // when it is built; 0: its own
};

// Modes of the windows that serve two menu entries.
inline constexpr int lmRegression = 0;
inline constexpr int lmDiscriminant = 1;

const std::vector<TConfigLauncherDef> &ConfigLaunchers();

inline constexpr const char *MLRClass = "TFrmMLR";
inline constexpr const char *StatTestsClass = "TFrmStatTests";
inline constexpr const char *ScatterPlotsClass = "TFrmScatterPlots";
inline constexpr const char *ClassEditClass = "TFrmClassEdit";
inline constexpr const char *UnivRegClass = "TFrmUnivReg";

// The font of an "EditorFont" value "name|size": false for an empty value or one without "|";
// the size is the integer of the (at most two) characters after the bar, Size unchanged when
// they are no integer.
bool ParseEditorFont(const QString &Value, QString &Name, int &Size);

// Whether the calculate button of the regression window may be used: both lists hold rows and,
// in the discriminant mode, the target column (the integer of TargetCell, 0 when it is none)
// holds exactly two distinct numbers (empty cells do not count, as in the window). TargetNotDichotomous tells the discriminant mode to show
// its message.
bool MLRCalcEnabled(const TDataTable &Data, int Mode, int TargetRows, int InputRows,
                    const QString &TargetCell, bool &TargetNotDichotomous);

// The scatter plots' scroll range: columns - 5, at least 0.
inline int ScatterScrollMax(int Columns) {
  return Columns > 5 ? Columns - 5 : 0;
}
// Rows 1..NrOfRows that carry mark A or B in any cell (index 0 unused).
std::vector<bool> MarkedRows(const TDataTable &Data);
