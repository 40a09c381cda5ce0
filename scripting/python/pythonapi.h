// ExecutePyScript and RunPyScript for VrloPascal, and the Python entries of the shell's script
// service (availability, running, AdaBoost).
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <functional>

// RunPyScript without the script language: ScrName's lines, compiled as that file, run with
// Params against the data set and a result matrix of one column; -1 when the Python folder is
// not usable or the run failed. Throws EPsScriptError when the file cannot be read.
int RunPyScriptFile(const QString &ScrName, const TDoubleArray &Params, QString &errmsg);

// Adds the two functions to the script API and fills the service. Called once before the
// program body starts.
void RegisterPythonScripting();

// Asked at the first Python call of a VrloPascal run (ExecutePyScript, RunPyScript), with the
// script's file name: true lets the run start Python, false stops it. Python can read and change
// everything the user may, which a VrloPascal script's own functions cannot, so the user decides
// once a run. The program's windows set it to the message dialog's question; unset, or while
// ScriptRunUnattended is set, no one can be asked and the call is refused. A refused call answers
// -1 (errmsg says why) and the run ends as aborted.
inline std::function<bool(const QString &ScriptFileName)> AskPythonForScript;
