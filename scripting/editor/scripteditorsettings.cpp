// Reading the code editors' settings.
#include "scripting/editor/scripteditorsettings.h"

#include "foundation/registryhelpers.h"
#include "shell/preferences.h"

// Turns registry texts into optional settings, one value at a time. Colours pass through
// ParseHexColor and numbers through IntValue; both trim the text and give nothing when it does not
// parse, so one bad value leaves the others intact. ReadScriptEditorSettings collects the results
// and checks no ranges, which is left to the user of the settings.
std::optional<TColor> ParseHexColor(const QString &Text) {
  QString t = Text.trimmed();
  if (t.startsWith(u'$')) t.remove(0, 1);
  bool ok = false;
  const uint v = t.toUInt(&ok, 16);
  if (t.isEmpty() || !ok) return std::nullopt;
  // Keeps the low 24 bits: "$FF102030" becomes 0x102030.
  return TColor(v & 0x00FFFFFF);
}

namespace {

std::optional<int> IntValue(const QString &Text) {
  bool ok = false;
  const int v = Text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

TScriptEditorSettings ReadScriptEditorSettings() {
  auto value = [](const char *name) {
    return GetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, QLatin1String(name));
  };
  TScriptEditorSettings s;
  // An empty name counts as missing.
  if (const QString f = value("FontName"); !f.isEmpty()) s.FontName = f;
  s.FontSize = IntValue(value("FontSize"));
  s.ColorText = ParseHexColor(value("ColorText"));
  s.ColorComment = ParseHexColor(value("ColorComment"));
  s.ColorReserved = ParseHexColor(value("ColorReserved"));
  s.Background = ParseHexColor(value("Background"));
  s.SelectionBG = ParseHexColor(value("SelectionBG"));
  if (TKeyMapKind k; ParseKeyMapping(value("KeyMapping"), k)) s.KeyMapping = k;
  s.RightEdge = IntValue(value("RightEdge"));
  return s;
}
