// What code below the windows (scripts) may ask of the main window; each is empty while there is
// no main window, and callers test it before use.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <functional>

// The main window's own follow-up of a native data file that was loaded into the current data set.
inline std::function<void(const QString &FileName)> OnMainDataSetLoaded;
// A text in panel Panel of the status bar.
inline std::function<void(int Panel, const QString &Text)> OnMainStatusText;
// The background colour of the desktop.
inline std::function<void(TColor Color)> OnMainDesktopColor;
