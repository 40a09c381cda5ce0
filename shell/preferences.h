// The general settings the preferences dialog edits: filled from the program's state and the
// registry, checked, and written back to both when the user confirms.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

inline const QString ScriptEditorRegKey = QStringLiteral("Software\\Korvel\\Varelo\\scripteditor");

// "AutoAdvance": the data grid's move after Enter.
enum TAutoAdvanceMode : int { aamOff, aamVertical, aamHorizontal };

struct TPreferences {
  // Directories (home and Python folder are shown only).
  QString WorkDir, ScriptDir, ScratchDir, HomeDir, PythonDir;

  // General options.
  int SSDecPlaces = 3;
  int ExportPrecision = 6;
  bool ClipbdFullPrecis = true;
  int DefWinWidth = 420, DefWinHeight = 360;
  int CSVSeparatorIndex = -1;  // index into ",", ":", ";", tab; -1 while the code is none of them
  double IndefValue = 0;
  TAutoAdvanceMode AutoAdvance = aamVertical;
  TColor DesktopColor = 0x808080;
  bool CopyDataWarning = false, AdjustEdiSize = false, AutoDDWndList = false;
  bool UseTabsForCopy = false, WordstarEdit = false, UnivDenseEst = false;
  bool CloseOnEscape = true;
  QString EditorFontName, PrinterFontName;
  int EditorFontSize = 8, PrinterFontSize = 8;  // 6..11
  int ActionLogLevel = 1;
  int ActionLogMaxSize = 1000;

  // Script editor.
  QString ScriptTemplate, PyScriptTemplate;
  QString ScriptFontName;  // empty: no selection
  int ScriptFontSize = 0;  // 6..14; 0: no selection
  TColor ColorComment = 0, ColorText = 0, ColorReserved = 0, Background = 0xFFFFFF,
         SelectionBg = 0xC0C0C0;
  int KeyMapping = 0;  // 0 standard, 1 classic WordStar
  int RightEdge = 80;
  int ScrMetaAnal = 25;
};

// The separator codes of the CSV readers and writers (2 semicolon, 3 comma, 4 colon, 5 tab) for
// the list entries ",", ":", ";", tab, and back; -1 (and code 0) for anything else.
int CSVSeparatorCodeOfIndex(int Index);
int CSVSeparatorIndexOfCode(int Code);

// "vertical" or no value: vertical; "horizontal": horizontal; anything else (exact case): off.
TAutoAdvanceMode ParseAutoAdvance(const QString &Value);
QString AutoAdvanceText(TAutoAdvanceMode Mode);

// "Name|Size" as the dialog shows it: the size limited to 6..11; false without a bar.
bool SplitFontSetting(const QString &Value, QString &Name, int &Size);

// Refills P: numbers, switches and folders from the program's state, the rest from the registry;
// a value the registry lacks leaves its field as it was (Booleans: an absent value is false).
void ReadPreferences(TPreferences &P);

// 2..20.
int LimitExportPrecision(int Precision);

// The scratch folder may be confirmed: not empty, none of the program's folders (those in use
// and those of Others), and a folder that is missing or holds nothing but the program's own
// marker and temporary files.
bool ScratchFolderAcceptable(const QString &Dir, const QStringList &Others);

// The template's file name when File lies directly in ScriptDir (canonical paths); empty when it
// lies elsewhere.
QString TemplateInScriptDir(const QString &File, const QString &ScriptDir);

// The settings naming the templates of new VrloPascal and Python scripts.
inline const QStringList ScriptTemplateSettings = {QStringLiteral("ScriptTemplate"),
                                                   QStringLiteral("PyScriptTemplate")};
// The file a template setting stands for: Name in ScriptDir when Name is a plain file name (no
// folder part, no dot-name, no control character); empty for any other name, so that a setting
// never leads out of the script folder.
QString ScriptTemplateFile(const QString &Name, const QString &ScriptDir);
// The files the template settings name now, as ScriptTemplateFile takes them.
QStringList ScriptTemplateFiles();

// Stores P in the program's state and the registry (without the data grid, the windows and the
// broadcast, which the dialog's owner applies); the action log notes a change of its level, and
// a new scratch folder is created and marked as the program's own.
// Raises ERegistryException when the registry cannot be written.
void StorePreferences(const TPreferences &P);

// The fonts the dialog offers: "Verdana", "Tahoma" and every fixed-pitch font of the system,
// sorted when Sorted; a system without Tahoma offers "DejaVu Sans" in its place.
QStringList PreferenceFontNames(bool Sorted);
// The entry of Names that stands for a stored font name (equal without case, or the font that
// stands in for Tahoma and Courier New); empty when there is none.
QString FontListEntry(const QStringList &Names, const QString &Stored);
