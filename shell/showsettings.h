// The settings the main window reads from the registry when it is shown.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <optional>

// What of them belongs to windows rather than to the program-wide state.
struct TShowSettings {
  std::optional<TColor> DesktopColor;
  QString EditorFontName;  // empty when "EditorFont" holds no "|"
  int EditorFontSize = 0;
};

// Splits "EditorFont" ("Name|Size"): false without a bar; Size is the integer of the (at most
// two) characters after the bar, 0 when they are none.
bool SplitEditorFont(const QString &value, QString &name, int &size);

// Replaces SSDecPlaces, ExportPrecision, ClipbdFullPrecis, DefWinWidth/Height (from "PlotWinW",
// "PlotWinH", then "DefWinWidth", "DefWinHeight"), CSVSeparator, CloseOnEscape, ActionLogLevel,
// ActionLogMaxSize, IndefValue and AutoDDWndList by the registry values that are not empty.
TShowSettings ReadShowSettings();
