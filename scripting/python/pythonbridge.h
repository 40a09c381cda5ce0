// The Python bridge: the embedded interpreter's start and end, and the one routine every Python
// run goes through, which publishes the data set and the caller's arrays as the variables of the
// module "varelo" and reads the data set and the result matrix back.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <functional>

class TScriptTextSink;

// The most lines of output a run hands to its sink, and the Python editor's memo keeps.
inline constexpr int PythonOutputLines = 1000;

// Start of the interpreter and the checks of numpy, scikit-learn and skops (once; later calls
// return the first answer). The flags of the shell's common data follow.
struct TPythonStartResult {
  bool Loaded = false;
  QString LoadError;
  bool Numpy = false, Sklearn = false, Skops = false;
};
TPythonStartResult StartPythonEngine();
void StopPythonEngine();
// The interpreter and numpy and scikit-learn are there (skops is not needed).
bool PythonUsable();
bool PythonRunning();
// Raises KeyboardInterrupt in the running script (see TPythonEngine::Abort) and sets CalcAbort:
// the run ends with -1 and the traceback, reads nothing back, and the status bar says it was
// aborted. The progress window's Abort (CalcAbort) interrupts a run the same way.
void AbortPythonScript();

// Called around a run on the user-interface thread (true before, false after): the data editor
// stops painting and refuses edits meanwhile.
inline std::function<void(bool Running)> OnPythonRunState;
// Asks for the answer to input() ("Query from Python", "Enter text"); false when cancelled.
void SetPythonInputQuery(std::function<bool(QString &Answer)> Query);

// Runs PyScript in the main namespace against the current data set; it imports the installed
// modules, and, when ImportFolder is given, the modules of that folder (the running script's own,
// after the installed ones) for this run only: the folder leaves sys.path afterwards and the
// modules imported from it are forgotten, so no later run imports them. Never the working folder.
// IOChannel receives the output and tracebacks (nullptr: dropped). WriteProtectData skips the
// whole read-back. Params, MatX and MatY are published when not empty (an earlier run's stay
// otherwise); ResMat, sized by the caller, is read back in its own shape. 0 on success; -1 with
// errmsg when the interpreter is missing, a script runs already, the script raised or the read-back
// failed (what was read back before the error stays). FileName, when given, is the file the script
// text came from: its tracebacks name that file and count its lines. The run is watched by a
// TPythonRunWatch (the progress window after half a second, the abort flag).
int ExecutePyScript(const QString &PyScript, TScriptTextSink *IOChannel, bool WriteProtectData,
                    const TDoubleArray &Params, const TDouble2DArray &MatX,
                    const TDouble2DArray &MatY, TDouble2DArray &ResMat, QString &errmsg,
                    const QString &FileName = QString(), const QString &ImportFolder = QString());

// The folder a script file's modules are imported from: the file's own folder; empty for a name
// that is not absolute, which would make it a folder of the working folder.
QString ScriptImportFolder(const QString &FileName);

// The AdaBoost scripts on MatX (one entry per input variable) and MatY (the target): ResMat
// becomes one column of nrofrows predictions. Result and errmsg as ExecutePyScript.
int AdaBoostClassifierScript(int NrOfTrees, int TreeDepth, const TDouble2DArray &MatX,
                             double LearningRate, const TDouble2DArray &MatY,
                             TDouble2DArray &ResMat, QString &errmsg);
int AdaBoostRegressorScript(int NrOfTrees, int TreeDepth, const TDouble2DArray &MatX,
                            double LearningRate, const TDouble2DArray &MatY, TDouble2DArray &ResMat,
                            QString &errmsg);

// One column of nrofrows zeros: the result matrix of the editor, RunPyScript and AdaBoost.
TDouble2DArray DataSetResultMatrix();
