// The script service: what the shell and the windows below the scripting folders may ask of
// scripting, which fills it at program start. An entry that is not filled is a feature this
// program does not have (yet); callers test it before use.
#pragma once

#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

#include <functional>

// Program-wide abort request that long computations watch; set by the abort buttons.
inline bool GlobalAbortFlag = false;

// Set while a run goes on that no one can be asked about: the start script, a file handed over
// by a second start of the program, a command script. A script then gets no question answered
// and is refused what needs one.
inline bool ScriptRunUnattended = false;
class TUnattendedScriptRun {
 public:
  TUnattendedScriptRun() : FWas(ScriptRunUnattended) { ScriptRunUnattended = true; }
  ~TUnattendedScriptRun() { ScriptRunUnattended = FWas; }
  TUnattendedScriptRun(const TUnattendedScriptRun &) = delete;
  TUnattendedScriptRun &operator=(const TUnattendedScriptRun &) = delete;

 private:
  bool FWas;
};

// RunPascalSilently's answer while a script runs already (callers show
// "MSG_SCRIPT_ALREADY_RUNNING"); the other answers are the run's result codes (0 completed, -1
// run-time error, -2 compilation failed, -3 aborted).
inline constexpr int ScriptRunRefused = -4;

// The script languages of the entries below.
inline constexpr int ScriptLangPascal = 0, ScriptLangPython = 1;

// The header tags of a script file that the shell uses.
struct TScriptFileTags {
  int BtnNumber = -1;           // of "installbtn"; -1 without the tag
  QString BtnPicture, BtnHint;  // its icon file and hint, blanks trimmed (empty without both)
  double MinVrloVersion = 1.0;  // of "minvrloversion"
};

struct TScriptService {
  // Runs a VrloPascal text with output suppressed; FName may be empty.
  std::function<int(const QString &FName, const QStringList &Script)> RunPascalSilently;
  std::function<bool()> ScriptRunning;
  std::function<void()> AbortScript;
  // The interpreter, numpy and scikit-learn are there; a Python script runs now.
  std::function<bool()> PythonAvailable;
  std::function<bool()> PythonRunning;
  std::function<int(const QString &FName, const QStringList &Script)> RunPython;
  // A Python text against the data set (output dropped); 0, or -1 with the error text.
  std::function<int(const QString &Script, bool WriteProtectData, const TDoubleArray &Params,
                    const TDouble2DArray &MatX, const TDouble2DArray &MatY, TDouble2DArray &ResMat,
                    QString &errmsg)>
      ExecutePyScript;
  // The AdaBoost scripts (trees, depth, inputs by variable, learning rate, target): ResMat gets
  // one column of predictions; 0, or -1 with the error text.
  using TAdaBoostScript = std::function<int(
      int NrOfTrees, int TreeDepth, const TDouble2DArray &MatX, double LearningRate,
      const TDouble2DArray &MatY, TDouble2DArray &ResMat, QString &errmsg)>;
  TAdaBoostScript AdaBoostClassifier, AdaBoostRegressor;
  // Opens the script editor with that file (empty: as it is), or the script list of a language
  // (0 VrloPascal, 1 Python); false when it could not be opened.
  std::function<bool(const QString &FName)> OpenEditor;
  std::function<bool(int Language)> OpenScriptList;
  // The script list of a language with its install command started (the file dialog first).
  std::function<bool(int Language)> InstallScripts;
  // The script search window in a language (0 VrloPascal, 1 Python).
  std::function<bool(int Language)> OpenScriptSearch;

  // The tags of a script file of Language (0 VrloPascal, 1 Python), read from its leading header
  // lines only; false when the file cannot be read.
  std::function<bool(const QString &FName, int Language, TScriptFileTags &Tags)>
      ReadScriptFileMetaTags;
  // The script editor of Language (built at start): a free page, or a negative value when every
  // page is in use.
  std::function<int(int Language)> FindEmptyCodeEd;
  // The clipboard's text into Page, its save button enabled.
  std::function<void(int Language, int Page)> LoadScriptFromClipBoard;
  // Page holds a script of the editor's language.
  std::function<bool(int Language, int Page)> CheckValidScript;
  // FName loaded into a page, ready to run again (save disabled, Run shown, Abort hidden): the
  // page, -1 when no page is free, -2 when the user kept a changed copy.
  std::function<int(int Language, const QString &FName)> LoadScript;
  // Text into the editor's compiler memo (Memo 0) or output memo (1): as its whole text, or
  // appended as a line.
  std::function<void(int Language, int Memo, const QString &Text, bool Append)> EditorMemoText;
  // The caret of the editor's page that holds FName to Row and Col (counted from 1): the first
  // compile error or the run-time error of a run of that file.
  std::function<void(const QString &FName, int Row, int Col)> ShowScriptPosition;
  // The VrloPascal debugger runs a script (it may stand at a pause).
  std::function<bool()> DebuggerRunning;
  // A Python text of the file FName against the data set, its output handed line by line to
  // Output; ResMat sized by the caller. The file's folder is on sys.path for the run. 0, or -1
  // with the error text.
  std::function<int(const QString &FName, const QString &Script,
                    const std::function<void(const QString &Line)> &Output, TDouble2DArray &ResMat,
                    QString &errmsg)>
      RunPythonWithOutput;
};

TScriptService &ScriptService();
bool ScriptIsRunning();

// The status memo's last line after a Python run: how it ended. A run stopped by its abort ends
// in Python's KeyboardInterrupt; any other failure names its reason, the traceback being in the
// output.
QString PythonRunEndLine(int Result, const QString &Error);

// The main window's part of a run: its status panel with the main bar, the script bar and the
// abort button.
class TScriptBarHost {
 public:
  virtual ~TScriptBarHost() = default;
  // Width of the status panel, left edge of the main bar, width of the abort button.
  virtual void ScriptPanelSizes(int &W, int &L, int &B) const = 0;
  // Visible: script bar at ScriptLeft, ScriptWidth wide, abort button at AbortLeft, main bar
  // MainWidth wide; else both hidden and the main bar MainWidth wide.
  virtual void PlaceScriptBar(bool Visible, int MainWidth, int ScriptLeft, int ScriptWidth,
                              int AbortLeft) = 0;
  virtual void SetScriptBarPosition(int Percent) = 0;
  virtual void SetMainBarPosition(int Percent) = 0;
  // A run starts or ends.
  virtual void RunStateChanged(bool Running) {}
};
void SetScriptBarHost(TScriptBarHost *Host);
TScriptBarHost *ScriptBarHost();
