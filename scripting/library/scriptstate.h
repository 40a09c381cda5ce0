// Program-wide state of VrloPascal runs, the output the routines write to, and the fixed lines of
// deprecated and discarded routines.
#pragma once

#include "platform/pascal/psprogram.h"

#include <QString>

#include <functional>

class TPSScript;

// The engine component that compiles or runs now; nullptr while no script runs. It is the lock:
// one run at a time in the whole program.
inline TPSScript *ActiveScript = nullptr;
// The run was stopped by the user or by a discarded routine.
inline bool ScriptAbortFlag = false;
// After a run that changed data, the change is broadcast unless a script switched this off.
inline bool BroadcastAfterRun = true;
// A class binding changed data.
inline bool DataChangedByScript = false;
// The function monitor: traced routines write their trace line while it is on.
inline bool FuncMonOn = false;
// The run driver's progress handler during a run (percent done); empty between runs.
inline std::function<void(int PercentDone)> ScriptProgress;

// Where scripts and traced routines write (the output memo); ignored while none is set.
class TScriptTextSink {
 public:
  virtual ~TScriptTextSink() = default;
  virtual void Clear() = 0;
  // Text may hold line breaks; each line becomes a line of the sink.
  virtual void Append(const QString &text) = 0;
  // Hands what was appended since the last call to the sink's view (a sink may buffer).
  virtual void Flush() {}
};
void SetScriptOutput(TScriptTextSink *sink);
TScriptTextSink *ScriptOutput();
// Appends text to the script output.
void ScriptOut(const QString &text);

// Stops the running script at its next statement (nothing when none runs).
void StopActiveScript();
// Lets the user interface process its pending events once during a run; empty between runs.
inline std::function<void()> ScriptProcessEvents;

// A discarded routine: writes "<Name> ***** ERROR: Function discarded, see help for
// replacement *****", sets ScriptAbortFlag, stops the run and returns -99.
TPsNative DiscardedNative(const QString &Name);
// "<Name>:  ***** WARNING: Function deprecated, see help for replacement *****"
QString DeprecationLine(const QString &Name);
