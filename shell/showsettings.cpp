// Reading the show-time settings: an absent or empty value keeps the start value.
#include "shell/showsettings.h"

#include "foundation/numtotext.h"
#include "foundation/registryhelpers.h"
#include "foundation/scanning.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

namespace {

QString Value(const char *name) {
  return GetRegValue(HKEY_CURRENT_USER, MainRegKey, name);
}

// A value that is no integer keeps the setting.
void ReadInt(const char *name, int &setting) {
  const QString text = Value(name).trimmed();
  if (!IsValidInteger(text)) return;
  int pos = 1;
  try {
    // When the conversion throws, the assignment has not happened and the setting keeps its value.
    setting = ScanIntAt(text, pos);
  } catch (const EQKTError &) {
  }
}

// "false" (any case) switches off, anything else switches on.
void ReadDefaultOn(const char *name, bool &setting) {
  const QString text = Value(name);
  if (!text.isEmpty()) setting = text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

}  // namespace

TShowSettings ReadShowSettings() {
  ReadInt("SSDecPlaces", SSDecPlaces);
  ReadInt("ExportPrecision", ExportPrecision);
  ReadDefaultOn("ClipbdFullPrecis", ClipbdFullPrecis);
  ReadInt("PlotWinW", DefWinWidth);
  ReadInt("PlotWinH", DefWinHeight);
  // ReadInt needs an int to write to, so the separator goes through a local that starts with the
  // current value and hands it back when nothing valid is stored.
  int separator = CSVSeparator;
  ReadInt("CSVSeparator", separator);
  CSVSeparator = uint8_t(separator);
  ReadDefaultOn("CloseOnEscape", CloseOnEscape);
  ReadInt("ActionLogLevel", ActionLogLevel);
  ReadInt("ActionLogMaxSize", ActionLogMaxSize);
  const QString indef = Value("IndefValue");
  if (!indef.isEmpty()) {
    try {
      IndefValue = HexToDouble(indef);
    } catch (const EQKTError &) {
    }
  }
  // Read after "PlotWinW" and "PlotWinH" into the same variables, so these win: 800 there and 1000
  // here give a width of 1000.
  ReadInt("DefWinWidth", DefWinWidth);
  ReadInt("DefWinHeight", DefWinHeight);
  TShowSettings result;
  const QString desktop = Value("DesktopColor");
  // An unset optional tells the caller that no colour is stored, which colour 0 could not.
  if (!desktop.isEmpty()) {
    int colour = 0;
    ReadInt("DesktopColor", colour);
    result.DesktopColor = TColor(colour);
  }
  // Unlike in ReadDefaultOn, only "true" switches on here; other text switches off.
  const QString autoDD = Value("AutoDDWndList");
  if (!autoDD.isEmpty())
    AutoDDWndList = autoDD.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  SplitEditorFont(Value("EditorFont"), result.EditorFontName, result.EditorFontSize);
  return result;
}

bool SplitEditorFont(const QString &value, QString &name, int &size) {
  const qsizetype bar = value.indexOf(u'|');
  if (bar < 0) return false;
  name = value.left(bar);
  // "Courier New|10" gives 10, "Courier New|9" gives 9; text that is no number gives 0.
  size = value.mid(bar + 1, 2).trimmed().toInt();
  return true;
}
