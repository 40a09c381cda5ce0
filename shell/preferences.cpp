// Reading, checking and storing the general settings of the preferences dialog.
#include "shell/preferences.h"

#include "foundation/colors.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/numtotext.h"
#include "foundation/registryhelpers.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"
#include "shell/scratchdir.h"
#include "shell/showsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>
#include <array>

namespace {

// The position is the list index and the value is the stored code, so index 0 gives 3 and code 5
// gives index 3. Both lookups below use this one table, so its order has to stay that of the list
// the user picks from.
constexpr std::array<int, 4> SeparatorCodes = {3, 4, 2, 5};

QString MainValue(const char *Name) {
  return GetRegValue(HKEY_CURRENT_USER, MainRegKey, QLatin1String(Name));
}

QString EditorValue(const char *Name) {
  return GetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, QLatin1String(Name));
}

// Any letter case of "true" counts; other text, such as "1" or an empty value, is false.
bool IsTrue(const QString &Value) {
  return Value.toLower() == QLatin1String("true");
}

// An integer value; absent or no integer leaves Field.
void ReadInt(const QString &Value, int &Field) {
  const QString text = Value.trimmed();
  if (!IsValidInteger(text)) return;
  int pos = 1;
  // Field is assigned after ScanIntAt has returned, so an EQKTError leaves the earlier value in
  // place and the reading of the other settings goes on.
  try {
    Field = ScanIntAt(text, pos);
  } catch (const EQKTError &) {
  }
}

void ReadColor(const QString &Value, TColor &Field) {
  // The earlier colour stays when the value is empty; other text goes to HexStrToColor without a
  // check here.
  if (!Value.isEmpty()) Field = HexStrToColor(Value);
}

void WriteMain(const char *Name, const QString &Value) {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, QLatin1String(Name), Value);
}

void WriteEditor(const char *Name, const QString &Value) {
  SetRegValue(HKEY_CURRENT_USER, ScriptEditorRegKey, QLatin1String(Name), Value);
}

QString Bool(bool Value) {
  return BoolToText(Value, 0);
}

// Name "Verdana" and size 8 become "Verdana|8", which SplitFontSetting takes apart again; the size
// is limited there, not here.
QString FontSetting(const QString &Name, int Size) {
  return Name + u'|' + QString::number(Size);
}

// A level change is logged even when logging was off or goes off.
void LogLevelChange(int NewLevel) {
  // The old level is still in ActionLogLevel here, so this has to run before the caller assigns
  // the new one.
  if (NewLevel == ActionLogLevel) return;
  // WriteActionLog returns at once at level 0, so the level is raised for this one entry. Going
  // from 0 to 2 logs "started, level = 2" at level 1, and the caller then sets 2.
  ActionLogLevel = 1;
  try {
    WriteActionLog(1, NewLevel == 0 ? QStringLiteral("    - ActionLog stopped")
                                    : QStringLiteral("    - ActionLog started, level = ") +
                                          QString::number(NewLevel));
  } catch (const EQKTError &) {
  }
}

QString Canonical(const QString &Path) {
  const QFileInfo info(Path);
  // Qt returns an empty canonical path for a file that does not exist. The cleaned absolute path
  // then takes its place, so folders still to be created can be compared too.
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The program's own files that may lie in its scratch folder.
bool IsOwnScratchFile(const QString &Name) {
  // The second name is the copy HalveLog makes while shortening the action log. The two spellings
  // must agree, or a leftover copy would make the scratch folder count as foreign.
  return Name == ScratchMarkerName || Name == QLatin1String("$$ACTLOGTEMP.TXT");
}

}  // namespace

int CSVSeparatorCodeOfIndex(int Index) {
  // StorePreferences takes the -1 for an index outside the table as "keep the present separator".
  return Index >= 0 && Index < int(SeparatorCodes.size()) ? SeparatorCodes[size_t(Index)] : -1;
}

int CSVSeparatorIndexOfCode(int Code) {
  const auto it = std::find(SeparatorCodes.begin(), SeparatorCodes.end(), Code);
  return it == SeparatorCodes.end() ? -1 : int(it - SeparatorCodes.begin());
}

TAutoAdvanceMode ParseAutoAdvance(const QString &Value) {
  if (Value.isEmpty() || Value == QLatin1String("vertical")) return aamVertical;
  if (Value == QLatin1String("horizontal")) return aamHorizontal;
  return aamOff;
}

QString AutoAdvanceText(TAutoAdvanceMode Mode) {
  // aamOff and any value outside the enumeration reach the last return. ParseAutoAdvance has no
  // case for "off" but reads it back correctly, as it does not know that text.
  switch (Mode) {
    case aamVertical:
      return QStringLiteral("vertical");
    case aamHorizontal:
      return QStringLiteral("horizontal");
    case aamOff:
      break;
  }
  return QStringLiteral("off");
}

bool SplitFontSetting(const QString &Value, QString &Name, int &Size) {
  // The limits apply after a successful split: "Verdana|14" gives size 11 and "Verdana|4" gives 6.
  if (!SplitEditorFont(Value, Name, Size)) return false;
  Size = std::clamp(Size, 6, 11);
  return true;
}

// The fields P arrives with serve as defaults, so the order matters: program variables are copied
// first, then registry values are laid over the remaining fields.
void ReadPreferences(TPreferences &P) {
  P.WorkDir = WorkDir;
  P.ScriptDir = ScriptDir;
  P.ScratchDir = ScratchDir;
  P.HomeDir = HomeDir;
  P.PythonDir = PythonDir;

  P.SSDecPlaces = SSDecPlaces;
  P.ExportPrecision = ExportPrecision;
  P.DefWinWidth = DefWinWidth;
  P.DefWinHeight = DefWinHeight;
  P.ActionLogLevel = ActionLogLevel;
  P.ActionLogMaxSize = ActionLogMaxSize;
  P.ClipbdFullPrecis = ClipbdFullPrecis;
  P.CSVSeparatorIndex = CSVSeparatorIndexOfCode(CSVSeparator);
  P.IndefValue = IndefValue;
  P.AutoDDWndList = AutoDDWndList;
  P.CloseOnEscape = CloseOnEscape;

  // ReadInt needs an int, so the colour passes through one that starts with the present value.
  // This colour is stored as a signed decimal number, unlike the script editor's colours, which
  // are hex text.
  int desktop = int(P.DesktopColor);
  ReadInt(MainValue("DesktopColor"), desktop);
  P.DesktopColor = TColor(desktop);
  // UseTabsForCopy, WordstarEdit and UnivDenseEst also exist as program variables, but here the
  // stored text decides.
  P.CopyDataWarning = IsTrue(MainValue("CopyDataWarning"));
  P.AdjustEdiSize = IsTrue(MainValue("AdjustEdiSize"));
  P.UseTabsForCopy = IsTrue(MainValue("UseTabsForCopy"));
  P.WordstarEdit = IsTrue(MainValue("WordstarEdit"));
  P.UnivDenseEst = IsTrue(MainValue("UnivDenseEst"));
  P.AutoAdvance = ParseAutoAdvance(MainValue("AutoAdvance"));
  const bool editorFont =
      SplitFontSetting(MainValue("EditorFont"), P.EditorFontName, P.EditorFontSize);
  // The printer value is tried first in any case; the editor font replaces it when that fails and
  // the editor font itself could be read.
  if (!SplitFontSetting(MainValue("PrinterFont"), P.PrinterFontName, P.PrinterFontSize) &&
      editorFont) {
    P.PrinterFontName = P.EditorFontName;
    P.PrinterFontSize = P.EditorFontSize;
  }

  if (const QString t = MainValue("ScriptTemplate"); !t.isEmpty()) P.ScriptTemplate = t;
  if (const QString t = MainValue("PyScriptTemplate"); !t.isEmpty()) P.PyScriptTemplate = t;
  P.ScriptFontName = EditorValue("FontName");
  int size = P.ScriptFontSize;
  ReadInt(EditorValue("FontSize"), size);
  // A size out of range is not clamped but turned into 0, "no selection": 12 stays 12, while 20
  // becomes 0.
  P.ScriptFontSize = size >= 6 && size <= 14 ? size : 0;
  ReadColor(EditorValue("ColorComment"), P.ColorComment);
  ReadColor(EditorValue("ColorText"), P.ColorText);
  ReadColor(EditorValue("ColorReserved"), P.ColorReserved);
  ReadColor(EditorValue("Background"), P.Background);
  ReadColor(EditorValue("SelectionBG"), P.SelectionBg);
  ReadInt(EditorValue("KeyMapping"), P.KeyMapping);
  P.KeyMapping = std::clamp(P.KeyMapping, 0, 1);
  ReadInt(EditorValue("RightEdge"), P.RightEdge);
  ReadInt(EditorValue("ScrMetaAnal"), P.ScrMetaAnal);
}

int LimitExportPrecision(int Precision) {
  return std::clamp(Precision, 2, 20);
}

bool ScratchFolderAcceptable(const QString &Dir, const QStringList &Others) {
  if (Dir.trimmed().isEmpty() || !IsNotProgramFolder(Dir)) return false;
  const QString dir = Canonical(Dir);
  // Case is ignored, so two paths that differ in capitals alone count as the same folder and Dir
  // is refused.
  for (const QString &other : Others)
    if (!other.isEmpty() && dir.compare(Canonical(other), Qt::CaseInsensitive) == 0) return false;
  // Hidden and system entries and subfolders count as content, because the folder will be emptied
  // later. A missing folder gives an empty list, for which all_of is true, so it is accepted.
  const QStringList entries =
      QDir(Dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  return std::all_of(entries.begin(), entries.end(), IsOwnScratchFile);
}

QString TemplateInScriptDir(const QString &File, const QString &ScriptDir) {
  // a link in the script folder to a file elsewhere lies elsewhere
  const QFileInfo target(Canonical(File));
  // absolutePath is the folder directly around the resolved file, so a file in a subfolder of
  // ScriptDir gives an empty result.
  if (ScriptDir.isEmpty() || target.absolutePath() != Canonical(ScriptDir)) return {};
  return QFileInfo(File).fileName();
}

QString ScriptTemplateFile(const QString &Name, const QString &ScriptDir) {
  // Both slashes are refused whatever the platform, and the test for a leading dot also stops
  // "..". Whether the file exists is not checked.
  if (Name.isEmpty() || ScriptDir.isEmpty() || Name.startsWith(u'.') || Name.contains(u'/') ||
      Name.contains(u'\\') || HasControlCharacter(Name))
    return {};
  return QDir(ScriptDir).filePath(Name);
}

QStringList ScriptTemplateFiles() {
  QStringList files;
  // Settings without an acceptable name are left out, so a position in the result does not tell
  // which setting it came from.
  for (const QString &setting : ScriptTemplateSettings) {
    const QString file =
        ScriptTemplateFile(GetRegValue(HKEY_CURRENT_USER, MainRegKey, setting), ScriptDir);
    if (!file.isEmpty()) files << file;
  }
  return files;
}

void StorePreferences(const TPreferences &P) {
  SSDecPlaces = P.SSDecPlaces;
  // The limited value is what the registry gets further down, so 25 is used and stored as 20.
  ExportPrecision = LimitExportPrecision(P.ExportPrecision);
  ClipbdFullPrecis = P.ClipbdFullPrecis;
  DefWinHeight = P.DefWinHeight;
  DefWinWidth = P.DefWinWidth;
  // A code the list does not offer stays as it was.
  if (const int code = CSVSeparatorCodeOfIndex(P.CSVSeparatorIndex); code > 0)
    CSVSeparator = uint8_t(code);
  IndefValue = P.IndefValue;
  WriteMain("AutoAdvance", AutoAdvanceText(P.AutoAdvance));

  WriteMain("DesktopColor", QString::number(int32_t(P.DesktopColor)));
  WriteMain("DefWinWidth", QString::number(DefWinWidth));
  WriteMain("DefWinHeight", QString::number(DefWinHeight));
  WriteMain("ExportPrecision", QString::number(ExportPrecision));
  WriteMain("ClipbdFullPrecis", Bool(ClipbdFullPrecis));
  WriteMain("CopyDataWarning", Bool(P.CopyDataWarning));
  WriteMain("AdjustEdiSize", Bool(P.AdjustEdiSize));
  AutoDDWndList = P.AutoDDWndList;
  WriteMain("AutoDDWndList", Bool(AutoDDWndList));
  UseTabsForCopy = P.UseTabsForCopy;
  WriteMain("UseTabsForCopy", Bool(UseTabsForCopy));
  WordstarEdit = P.WordstarEdit;
  WriteMain("WordstarEdit", Bool(WordstarEdit));
  UnivDenseEst = P.UnivDenseEst;
  WriteMain("UnivDenseEst", Bool(UnivDenseEst));
  WriteMain("SSDecPlaces", QString::number(SSDecPlaces));
  WriteMain("CSVSeparator", QString::number(CSVSeparator));
  CloseOnEscape = P.CloseOnEscape;
  WriteMain("CloseOnEscape", Bool(CloseOnEscape));
  WriteMain("IndefValue", DoubleToHex(IndefValue));
  WriteMain("EditorFont", FontSetting(P.EditorFontName, P.EditorFontSize));
  WriteMain("PrinterFont", FontSetting(P.PrinterFontName, P.PrinterFontSize));

  // This comes before the new level is assigned, which it compares with the old one, and before
  // WorkDir changes, so the entry goes to the log in the folder used until now.
  LogLevelChange(P.ActionLogLevel);
  ActionLogLevel = P.ActionLogLevel;
  WriteMain("ActionLogLevel", QString::number(ActionLogLevel));
  ActionLogMaxSize = P.ActionLogMaxSize;
  WriteMain("ActionLogMaxSize", QString::number(ActionLogMaxSize));

  // File names are appended directly to these folders, as in WorkDir + ActionLogFileName, so the
  // closing separator is required.
  WorkDir = AddTrailingBackslash(P.WorkDir);
  // A new scratch folder was found empty: it becomes the program's own, emptied at the end.
  if (const QString scratch = AddTrailingBackslash(P.ScratchDir); scratch != ScratchDir) {
    ScratchDir = scratch;
    // mkpath also succeeds for a folder that already exists, so an existing one is marked as well.
    if (QDir().mkpath(ScratchDir)) MarkAsScratchFolder(ScratchDir);
  }
  ScriptDir = AddTrailingBackslash(P.ScriptDir);
  WriteMain("WorkDir", WorkDir);
  WriteMain("ScratchDir", ScratchDir);
  WriteMain("ScriptDir", ScriptDir);

  WriteMain("ScriptTemplate", P.ScriptTemplate);
  WriteMain("PyScriptTemplate", P.PyScriptTemplate);
  WriteEditor("FontName", P.ScriptFontName);
  // Size 0 means nothing was selected, so the stored size is left as it is.
  if (P.ScriptFontSize > 0) WriteEditor("FontSize", QString::number(P.ScriptFontSize));
  WriteEditor("ColorComment", ColorToHexStr(P.ColorComment));
  WriteEditor("ColorText", ColorToHexStr(P.ColorText));
  WriteEditor("ColorReserved", ColorToHexStr(P.ColorReserved));
  WriteEditor("Background", ColorToHexStr(P.Background));
  WriteEditor("SelectionBg", ColorToHexStr(P.SelectionBg));
  WriteEditor("KeyMapping", QString::number(P.KeyMapping));
  WriteEditor("RightEdge", QString::number(P.RightEdge));
  WriteEditor("ScrMetaAnal", QString::number(P.ScrMetaAnal));
}

QStringList PreferenceFontNames(bool Sorted) {
  QStringList names;
  bool tahoma = false;
  for (const QString &family : QFontDatabase::families()) {
    const bool named = family.compare(QLatin1String("Verdana"), Qt::CaseInsensitive) == 0 ||
                       family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0;
    tahoma = tahoma || family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0;
    // Verdana and Tahoma are proportional and get in by name. A leading "@" marks the Windows
    // variants for vertical text, which are left out.
    if (named || (QFontDatabase::isFixedPitch(family) && !family.startsWith(u'@'))) names << family;
  }
  // The substitute is added when it is installed and not yet listed. Without sorting it stands at
  // the end.
  if (!tahoma && QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans")) &&
      !names.contains(QStringLiteral("DejaVu Sans")))
    names << QStringLiteral("DejaVu Sans");
  names.removeDuplicates();
  if (Sorted) names.sort(Qt::CaseInsensitive);
  return names;
}

QString FontListEntry(const QStringList &Names, const QString &Stored) {
  // The result has the list's spelling, not the stored one: "verdana" returns "Verdana", which can
  // be looked up in the list exactly.
  for (const QString &name : Names)
    if (name.compare(Stored, Qt::CaseInsensitive) == 0) return name;
  static const std::pair<const char *, const char *> standIns[] = {
      {"Tahoma", "DejaVu Sans"}, {"Courier New", "DejaVu Sans Mono"}};
  // This is reached when the stored font itself is not in Names. "Courier New" then gives "DejaVu
  // Sans Mono" if the list holds it, otherwise an empty string.
  for (const auto &[original, standIn] : standIns)
    if (Stored.compare(QLatin1String(original), Qt::CaseInsensitive) == 0 &&
        Names.contains(QLatin1String(standIn)))
      return QLatin1String(standIn);
  return {};
}
