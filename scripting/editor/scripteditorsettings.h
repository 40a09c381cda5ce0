// The "scripteditor" settings of the code editors: each value may be missing, which leaves the
// editors as they are.
#pragma once

#include "foundation/basetypes.h"
#include "scripting/editor/editorkeymap.h"

#include <QString>

#include <optional>

struct TScriptEditorSettings {
  std::optional<QString> FontName;
  std::optional<int> FontSize;
  std::optional<TColor> ColorText, ColorComment, ColorReserved, Background, SelectionBG;
  std::optional<TKeyMapKind> KeyMapping;  // only for "0" and "1"
  std::optional<int> RightEdge;
};

// A hexadecimal TColor text, "$" optional; nothing for an empty or bad text.
std::optional<TColor> ParseHexColor(const QString &Text);

// The values of the registry group "Software\Korvel\Varelo\scripteditor".
TScriptEditorSettings ReadScriptEditorSettings();
