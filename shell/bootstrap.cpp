// BootstrapSettings, step by step.
#include "shell/bootstrap.h"

#include "controls/languagefile.h"
#include "controls/translator.h"
#include "foundation/errors.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/registryhelpers.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "foundation/textfile.h"
#include "matrix/intvector.h"
#include "shell/commdata.h"
#include "shell/custguiprops.h"
#include "shell/datachecksums.h"
#include "shell/progdirs.h"
#include "shell/scratchdir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Brings the settings into a usable state at program start: it moves values from an older registry
// key, loads the language, settles the work, scratch and script folders and fills the global
// settings. BootstrapSettings drives this through MigrateOldKey, the language steps and
// BootstrapFromRegistry, and returns false when the language, a folder or the registry cannot be
// settled. The order counts: messages need the loaded Translator, and later steps build on WorkDir
// and HomeDir. Messages, the folder chooser, default paths and the Python interpreter come in
// through TBootstrapEnv.
const QString OldRegKey = QStringLiteral("Software\\QKT\\Varelo");
const QString ScriptEditorKey = MainRegKey + QStringLiteral("\\scripteditor");

QString MainValue(const QString &name) {
  return GetRegValue(HKEY_CURRENT_USER, MainRegKey, name);
}
void SetMainValue(const QString &name, const QString &value) {
  SetRegValue(HKEY_CURRENT_USER, MainRegKey, name, value);
}
bool MainValueIsTrue(const QString &name) {
  return GetRegValueAsBoolean(HKEY_CURRENT_USER, MainRegKey, name);
}

// A log that cannot be written must not stop the start.
void Log(int stage, const QString &text) {
  try {
    WriteActionLog(1, StageEntry(stage, text));
  } catch (const EQKTError &) {
  }
}

// "sub\name" -> key path and value name under root.
void SplitMigrationName(const QString &root, const QString &name, QString &key, QString &value) {
  // Splits at the first backslash: "debugger\vi001" gives the key root\debugger and the value
  // vi001. A name without one belongs to the root key itself.
  const qsizetype slash = name.indexOf(u'\\');
  key = slash < 0 ? root : root + u'\\' + name.left(slash);
  value = slash < 0 ? name : name.mid(slash + 1);
}

// Moves the listed values one by one, converts version and printer font separately and then
// removes the old key. That key's absence is what keeps later starts from migrating again, so its
// deletion must stay the last step.
void MigrateOldKey() {
  if (!RegKeyExists(HKEY_CURRENT_USER, OldRegKey)) return;
  for (const QString &name : MigrationValueNames()) {
    QString oldKey, newKey, value;
    SplitMigrationName(OldRegKey, name, oldKey, value);
    // Only the root differs between the two splits, so value comes out the same both times.
    SplitMigrationName(MainRegKey, name, newKey, value);
    // Written before the old value is deleted: if the write raises, the old value is still in
    // place.
    SetRegValue(HKEY_CURRENT_USER, newKey, value, GetRegValue(HKEY_CURRENT_USER, oldKey, value));
    DeleteRegValue(HKEY_CURRENT_USER, oldKey, value);
  }
  double version = 0;
  QString fontName;
  int fontSize = 0;
  TRegistry reg;
  if (reg.OpenKey(OldRegKey, false)) {
    try {  // a value that cannot be read ends the reading; the rest keep their start values
      // These reads are typed, unlike the text copies above, which is why version and printer font
      // are handled apart from MigrationValueNames.
      version = reg.ReadFloat(QStringLiteral("Version"));
      fontName = reg.ReadString(QStringLiteral("PrintFontName"));
      fontSize = reg.ReadInteger(QStringLiteral("PrintFontSize"));
      reg.ReadBool(QStringLiteral("PrintFontStyleBold"));
      reg.ReadBool(QStringLiteral("PrintFontStyleItalic"));
    } catch (const ERegistryException &) {
    }
    reg.CloseKey();
  }
  SetMainValue(QStringLiteral("Version"), strff(version, 1, 3));
  // Joins name and size into the form that ReadPrinterFont splits again, such as "Courier New|9".
  SetMainValue(QStringLiteral("PrinterFont"), fontName + u'|' + QString::number(fontSize));
  for (const char *name :
       {"Version", "PrintFontName", "PrintFontSize", "PrintFontStyleBold", "PrintFontStyleItalic"})
    DeleteRegValue(HKEY_CURRENT_USER, OldRegKey, QLatin1String(name));
  // The subkeys are removed before their parent key.
  for (const char *sub : {"debugger", "lastfiles", "scripteditor"})
    DeleteRegKey(HKEY_CURRENT_USER, OldRegKey + u'\\' + QLatin1String(sub));
  DeleteRegKey(HKEY_CURRENT_USER, OldRegKey);
}

// Creates (overwrites), writes, flushes, closes and deletes a test file; false when that fails.
bool FolderIsWritable(const QString &dir, const QString &text) {
  // The name is appended directly, so dir has to end with a separator.
  QFile probe(dir + QStringLiteral("$$$.$$$"));
  const QByteArray bytes = text.toLatin1();
  // The chain stops at the first failing step. The flush matters: without it the bytes could still
  // sit in the buffer, and a full disk would go unnoticed.
  const bool ok = probe.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  probe.write(bytes) == bytes.size() && probe.flush();
  probe.close();
  // Removed whatever the result, so that a half-written test file does not stay behind.
  probe.remove();
  return ok;
}

// Asks the system rather than writing a test file: the program never writes into its own folder.
bool FolderPermitsWriting(const QString &dir) {
  // access returns 0 only when writing is permitted, so a folder that does not exist counts as not
  // writable as well.
  return ::access(QFile::encodeName(dir).constData(), W_OK) == 0;
}

void TranslateDateNames() {
  auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
  for (int m = 1; m <= 12; ++m) {
    // The keys carry two digits and the arrays start at 0: March is looked up as MON_L_03 and
    // stored at index 2.
    LongMonthNamesTr[m - 1] = Translator->Translate(QStringLiteral("MON_L_") + two(m));
    ShortMonthNamesTr[m - 1] = Translator->Translate(QStringLiteral("MON_S_") + two(m));
  }
  for (int d = 1; d <= 7; ++d) {
    LongDayNamesTr[d - 1] = Translator->Translate(QStringLiteral("DAY_L_") + two(d));
    ShortDayNamesTr[d - 1] = Translator->Translate(QStringLiteral("DAY_S_") + two(d));
  }
}

// Runs when the main key does not exist. After a migration it is skipped, because MigrateOldKey
// has by then created that key with the older values.
void WriteFirstRunDefaults(const TBootstrapEnv &env) {
  const QString H = env.ExecutableDir;
  SetMainValue(QStringLiteral("Version"), ProgramVersionText());
  SetMainValue(QStringLiteral("HomeDir"), H);
  SetMainValue(QStringLiteral("WorkDir"), env.DefaultWorkDir);
  SetMainValue(QStringLiteral("ScratchDir"), env.DefaultScratchDir);
  SetMainValue(QStringLiteral("ScriptDir"), env.DefaultScriptDir);
  // Starts at 0 because BootstrapFromRegistry adds 1 in the same start; the resulting count of 1
  // selects the initial script.
  SetMainValue(QStringLiteral("UseCount"), QStringLiteral("0"));
  SetMainValue(QStringLiteral("DefaultScript"), QString());
  SetMainValue(QStringLiteral("PythonDir"), QString());
  // The file name is appended directly, so DefaultWorkDir must end with a separator.
  SetMainValue(QStringLiteral("DataFile"), env.DefaultWorkDir + QStringLiteral("minwater.idt"));
  SetMainValue(QStringLiteral("EditorFont"), QStringLiteral("Tahoma|9"));
  SetMainValue(QStringLiteral("PrinterFont"), QStringLiteral("Courier New|9"));
}

void WriteScriptEditorDefaults() {
  // FontName stands for the whole set: once it has a value, none of the defaults is written, even
  // if another one is missing.
  if (!GetRegValue(HKEY_CURRENT_USER, ScriptEditorKey, QStringLiteral("FontName")).isEmpty())
    return;
  const std::pair<const char *, const char *> defaults[] = {
      {"FontName", "Courier New"},   {"FontSize", "12"},
      {"ColorComment", "00000080"},  {"ColorText", "00000000"},
      {"ColorReserved", "00800000"}, {"Background", "00FFFFFF"},
      {"SelectionBg", "00F0CAA6"},   {"KeyMapping", "0"},
      {"RightEdge", "80"},           {"ScrMetaAnal", "25"}};
  for (const auto &[name, value] : defaults)
    SetRegValue(HKEY_CURRENT_USER, ScriptEditorKey, QLatin1String(name), QLatin1String(value));
}

bool MakeFolder(const QString &dir) {
  // mkpath also succeeds for a folder that already exists, so this serves both to create a folder
  // and to confirm one.
  return QDir().mkpath(dir) && IsDirectory(dir);
}

// A folder from the registry value (or the default, then written), created when missing. When it
// cannot be created: the error box, then the folder chooser when ChooserCaption is given.
// Created tells whether the folder was made here.
bool EstablishFolder(const TBootstrapEnv &env, const QString &valueName, const QString &fallback,
                     const char *errorKey, const char *chooserCaption, QString &dir,
                     bool *created = nullptr) {
  dir = MainValue(valueName);
  if (dir.isEmpty()) {
    dir = fallback;
    // The default is stored before the folder is created, so the value is in the registry even
    // when creation fails below.
    SetMainValue(valueName, dir);
  }
  dir = AddTrailingBackslash(dir);
  // Has to be asked before MakeFolder, after which the folder would exist in either case.
  if (created) *created = !IsDirectory(dir);
  if (MakeFolder(dir)) return true;
  // Nothing was made, and a folder chosen below is the user's own. The caller uses this flag to
  // decide whether the scratch folder may be emptied, so it must not stay true.
  if (created) *created = false;
  env.ShowMessage(Translator->Translate(QLatin1String(errorKey), {dir}), mtError);
  QString chosen;
  // A null caption ends the test before the chooser is called; the script folder is established
  // this way, so its failure ends the start after the error box.
  if (!chooserCaption ||
      !env.ChooseFolder(dir, Translator->Translate(QLatin1String(chooserCaption)), chosen))
    return false;
  // The chosen folder is taken over without being created or tested here; for the work folder a
  // write test follows in BootstrapFromRegistry.
  dir = AddTrailingBackslash(chosen);
  SetMainValue(valueName, dir);
  return true;
}

void ReadPrinterFont() {
  PrinterFont = TPrinterFont();
  const QString font = MainValue(QStringLiteral("PrinterFont"));
  // The joined form wins over the separate values. "Courier New|9" has its bar at index 11, giving
  // the name "Courier New" and size 9. Without a bar, left(-1) returns the whole text as the name
  // and the size keeps its start value. Size text that is not a number gives 0.
  if (!font.isEmpty()) {
    const qsizetype bar = font.indexOf(u'|');
    PrinterFont.Name = font.left(bar);
    if (bar >= 0) PrinterFont.Size = font.mid(bar + 1).trimmed().toInt();
  } else {
    PrinterFont.Name = MainValue(QStringLiteral("PrintFontName"));
    const QString size = MainValue(QStringLiteral("PrintFontSize"));
    if (!size.isEmpty()) PrinterFont.Size = size.trimmed().toInt();
  }
  // Bold and italic are not part of the joined form, so they come from their own values in both
  // cases.
  PrinterFont.Bold = MainValueIsTrue(QStringLiteral("PrintFontStyleBold"));
  PrinterFont.Italic = MainValueIsTrue(QStringLiteral("PrintFontStyleItalic"));
}

void ReadMarkedDataColors() {
  // The defaults go in first and remain when no colours are stored.
  MarkedDataColors = DefaultMarkedDataColors;
  const QString text = MainValue(QStringLiteral("ColorMarkedData"));
  if (text.isEmpty()) return;
  // One position serves all the scans, so that the colours are read one after another in the order
  // MarkedDataColorsText wrote them.
  int pos = 1;
  for (int &colour : MarkedDataColors) colour = ScanHexAt(text, pos);
}

void SetStartValues() {
  PCAScaling = 0;
  PCANumVars = 0;
  PCAVarCols = std::make_unique<TIntVector>();
  PCAVarCols->SetNrOfElem(1);
  ReadMarkedDataColors();
  ResetClassColors();
  InitClassSymbols();
  SetSettingsStartValues();
  DataChecksumValues.clear();
  DataChecksumNames.clear();
  DataChecksumStates.clear();
  // These switches are read after SetSettingsStartValues, so the stored values have the last word.
  UseTabsForCopy = MainValueIsTrue(QStringLiteral("UseTabsForCopy"));
  WordstarEdit = MainValueIsTrue(QStringLiteral("WordstarEdit"));
  UnivDenseEst = MainValueIsTrue(QStringLiteral("UnivDenseEst"));
}

void LoadVarSetList() {
  VarSetList.clear();
  TTextFile file;
  // Needs WorkDir to be set. A file that cannot be opened is no error and leaves the list empty.
  if (!file.Open(WorkDir + QStringLiteral("vselrepos.bin"))) return;
  while (!file.Eof()) VarSetList << file.ReadLine();
}

void FindPython(const TBootstrapEnv &env) {
  // The search fills the global Python settings; the folder is then stored at each start, so the
  // registry follows the latest search.
  FindPythonInstallation(env.Python, PythonDir, PythonVersion, PythonVersionCode, PythonIs64Bit);
  SetMainValue(QStringLiteral("PythonDir"), PythonDir);
  Log(1, QStringLiteral("PythonDir: ") + PythonDir);
  Log(1, QStringLiteral("PythonVers: %1 [%2]").arg(PythonVersion).arg(PythonVersionCode));
  Log(1, QStringLiteral("PyIs64Bit: ") + BoolToText(PythonIs64Bit, 0));
}

// Steps 9 to 24; registry write failures raise ERegistryException.
bool BootstrapFromRegistry(const TBootstrapEnv &env, const QString &exeFolder) {
  // Must precede the other steps, because any value written to the main key would create it and
  // hide the first run.
  if (!RegKeyExists(HKEY_CURRENT_USER, MainRegKey)) WriteFirstRunDefaults(env);
  WriteScriptEditorDefaults();
  StartFile.clear();
  // The work folder is settled before the first log entry and before LoadVarSetList reads from it.
  if (!EstablishFolder(env, QStringLiteral("WorkDir"), env.DefaultWorkDir, "MSG_WORKDIR_READONLY",
                       "MSG_SELECTWORKDIR", WorkDir))
    return false;
  Log(0, QStringLiteral("*** Initializing ***"));
  Log(0, QStringLiteral("HomeDir: ") + HomeDir);
  Log(0, QStringLiteral("WorkDir: ") + WorkDir);
  Log(0, QStringLiteral("Executable: ") + env.ExecutableName);

  // Read before the stored version is replaced further down.
  const double version = GetRegValueAsDouble(HKEY_CURRENT_USER, MainRegKey, "Version");
  // BootstrapSettings had set HomeDir to the program's present folder. It now takes the stored
  // one, so that the comparison below can tell whether the program has moved.
  HomeDir = AddTrailingBackslash(MainValue(QStringLiteral("HomeDir")));
  WorkDir = AddTrailingBackslash(MainValue(QStringLiteral("WorkDir")));
  StartFile = MainValue(QStringLiteral("DefaultScript"));
  ReadPrinterFont();
  // A plain text comparison: ExecutableDir must come with its trailing separator, as
  // DefaultBootstrapEnv supplies it, or the folders would differ at every start.
  if (HomeDir != exeFolder) {
    if (!HomeDir.isEmpty())
      env.ShowMessage(
          Translator->Translate(QStringLiteral("MSG_VRHOME_MOVED"), {HomeDir, exeFolder}),
          mtInformation);
    HomeDir = exeFolder;
    SetMainValue(QStringLiteral("HomeDir"), HomeDir);
  }
  // The stored version has passed through text, so the numbers are compared with a tolerance
  // rather than for equality.
  if (std::abs(version - ProgramVersion) > 0.00001)
    SetMainValue(QStringLiteral("Version"), ProgramVersionText());

  CurrentDataFile = NoNameDataFile;
  UseCount = GetRegValueAsInt(HKEY_CURRENT_USER, MainRegKey, "UseCount") + 1;
  SetMainValue(QStringLiteral("UseCount"), QString::number(UseCount));
  // On the first start this replaces the DefaultScript read above. It has to follow the check for
  // a moved program, since HomeDir may have held an outdated folder until then.
  if (UseCount == 1) StartFile = HomeDir + QStringLiteral("initial_startup.isc");
  SetStartValues();
  LoadVarSetList();

  bool scratchCreated = false;
  if (!EstablishFolder(env, QStringLiteral("ScratchDir"), env.DefaultScratchDir,
                       "MSG_SCRATCHDIR_READONLY", "MSG_SELECTSCRATCHDIR", ScratchDir,
                       &scratchCreated))
    return false;
  // Only a folder the program made for itself is emptied at the end.
  if (scratchCreated || ScratchDir == AddTrailingBackslash(env.DefaultScratchDir))
    MarkAsScratchFolder(ScratchDir);
  Log(0, QStringLiteral("ScratchDir: ") + ScratchDir);
  if (!EstablishFolder(env, QStringLiteral("ScriptDir"), env.DefaultScriptDir,
                       "MSG_SCRIPTDIR_READONLY", nullptr, ScriptDir))
    return false;
  Log(0, QStringLiteral("ScriptDir: ") + ScriptDir);

  // EstablishFolder shows only that the folder exists; an existing one can still refuse files, so
  // a test file is written.
  if (!FolderIsWritable(WorkDir, ProgramVersionText())) {
    WorkDirReadOnly = true;
    env.ShowMessage(Translator->Translate(QStringLiteral("MSG_WORKDIR_READONLY"), {WorkDir}),
                    mtError);
    QString chosen;
    if (!env.ChooseFolder(WorkDir, Translator->Translate(QStringLiteral("MSG_selectworkingdir")),
                          chosen))
      return false;
    WorkDir = AddTrailingBackslash(chosen);
    SetMainValue(QStringLiteral("WorkDir"), WorkDir);
  }
  FindPython(env);
  return true;
}

}  // namespace

TBootstrapEnv DefaultBootstrapEnv(const QString &ExecutableDir, const QString &ExecutableName) {
  TBootstrapEnv env;
  env.ExecutableDir = AddTrailingBackslash(ExecutableDir);
  env.ExecutableName = ExecutableName;
  // Scratch files go below the cache location, data and scripts below the data location. With the
  // usual Linux settings these are ~/.cache/Varelo/ and ~/.local/share/Varelo/.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       QStringLiteral("/Varelo/");
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        QStringLiteral("/Varelo/");
  env.UserDataDir = data;
  env.DefaultWorkDir = data + QStringLiteral("data/");
  env.DefaultScratchDir = cache + QStringLiteral("scratch/");
  env.DefaultScriptDir = data + QStringLiteral("scripts/");
  env.Python = BuildPythonInterpreter();
  return env;
}

QStringList MigrationValueNames() {
  // MigrateOldKey moves these names and then deletes the old key, so a value missing here is lost,
  // apart from the version and the printer font's name and size, which it converts itself. A
  // backslash separates a subkey from its value name.
  QStringList names = {"HomeDir",
                       "WorkDir",
                       "UseCount",
                       "DefaultScript",
                       "DataFile",
                       "DesktopColor",
                       "EditorPos",
                       "MLRDataFName",
                       "MLRTarget",
                       "MLRInVars",
                       "MLRModelThroughZero",
                       "LabelMode",
                       "ModeDisp",
                       "ModeIx",
                       "HistNumCh",
                       "KindOfDisp",
                       "Ident",
                       "IdentIx",
                       "DispIx1",
                       "DispIx2",
                       "DispIx3",
                       "DispIx4",
                       "HistAnchor",
                       "HistBinWidth",
                       "Colors1",
                       "Colors2",
                       "Colors3",
                       "Colors4",
                       "Colors5",
                       "Colors6",
                       "Colors7",
                       "PCADataFName",
                       "PCAInVars",
                       "DblClkHint",
                       "PLSDataFName",
                       "PLSTargetVars",
                       "PLSInVars",
                       "DendroDataFName",
                       "DendroInVars",
                       "PCRTargetVar",
                       "KNNDataFName",
                       "KNNTargetVars",
                       "KNNInVars",
                       "ColorsDigitizer",
                       "RandGen",
                       "AutoAdvance",
                       "GuidedTour",
                       "DefWinWidth",
                       "DefWinHeight",
                       "ExportPrecision",
                       "CopyDataWarning",
                       "AdjustEdiSize",
                       "UseTabsForCopy",
                       "WordstarEdit",
                       "SSDecPlaces",
                       "CSVSeparator",
                       "IndefValue",
                       "EditorFont",
                       "AutoDDWndList",
                       "ScriptDir",
                       "ScratchDir",
                       "ScriptTemplate",
                       "ClipbdFullPrecis",
                       "CloseOnEscape",
                       "RFDataFName",
                       "RFTarget",
                       "RFInVars",
                       "DataListFilter",
                       "Colors8",
                       "RBFDataFName",
                       "RBFTarget",
                       "RBFInVars"};
  // The numbers are padded to three digits, so the names run from debugger\vi001 to
  // debugger\vi011; the recent files below follow the same pattern up to f016.
  for (int i = 1; i <= 11; ++i)
    names << QStringLiteral("debugger\\vi%1").arg(i, 3, 10, QLatin1Char('0'));
  names << QStringLiteral("debugger\\nvars") << QStringLiteral("lastfiles\\nfiles");
  for (int i = 1; i <= 16; ++i)
    names << QStringLiteral("lastfiles\\f%1").arg(i, 3, 10, QLatin1Char('0'));
  for (const char *name : {"FontName", "FontSize", "ColorComment", "ColorText", "ColorReserved",
                           "Background", "SelectionBg", "KeyMapping", "RightEdge", "ScrMetaAnal"})
    names << QStringLiteral("scripteditor\\") + QLatin1String(name);
  return names;
}

bool BootstrapSettings(const TBootstrapEnv &env) {
  // The log's level and size limit are set before the first entry is written.
  ActionLogLevel = 1;
  ActionLogMaxSize = 1000;
  CustGUIProps = std::make_unique<TCustGUIProps>();
  MatrixStack = std::make_unique<T2DArrayStack>();
  try {
    // Comes before BootstrapFromRegistry, which takes a missing main key for a first run and would
    // write defaults.
    MigrateOldKey();
  } catch (const ERegistryException &) {
    // the older values stay where they are; the main key is tested below
  }
  AbortCalculation = false;
  ScriptMetaLines = 25;
  const QString exeFolder = env.ExecutableDir;
  // Set ahead of the registry steps, because the language files are looked for with HomeDir.
  HomeDir = exeFolder;
  HomeDirReadOnly = false;
  WorkDirReadOnly = false;
  // the normal case of an installed program: it matters only to an update (ReadOnlyHomeWarning)
  HomeDirReadOnly = !FolderPermitsWriting(HomeDir);
  UserDataDir = AddTrailingBackslash(env.UserDataDir);
  // No text can be translated before this succeeds, so the failure message comes from a function
  // of its own instead of the Translator.
  if (!LoadProgramLanguage(*Translator, HomeDir, UserDataDir)) {
    env.ShowMessage(MissingLanguageFileMessage(), mtError);
    return false;
  }
  LanguageIndex = MsgDlgLanguage;
  TranslateDateNames();
  RecentFiles.clear();
  Favorites.clear();
  PrinterFont = TPrinterFont();
  try {
    // A registry failure in any of these steps ends the start; the language is loaded by now, so
    // the message can be translated.
    return BootstrapFromRegistry(env, exeFolder);
  } catch (const ERegistryException &) {
    env.ShowMessage(Translator->Translate(QStringLiteral("MSG_cannot_write_registry")), mtError);
    return false;
  }
}

QString ProgramHomeDir(const QString &ExeDir) {
  const QDir exe(ExeDir);
  // The candidates are tried in this order and the first folder holding one of the two language
  // files wins; if none does, the executable's own folder is used. From /opt/app/bin the third
  // candidate leads to /opt/app/share/varelo, once cleanPath has resolved the two dots.
  for (const char *candidate : {"resources", "../resources", "../share/varelo"}) {
    const QString dir = exe.absoluteFilePath(QLatin1String(candidate));
    if (QFile::exists(dir + QStringLiteral("/varelo.itl")) ||
        QFile::exists(dir + QStringLiteral("/varelo-eng.itl")))
      return AddTrailingBackslash(QDir::cleanPath(dir));
  }
  return AddTrailingBackslash(exe.absolutePath());
}
