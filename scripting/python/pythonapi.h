// ExecutePyScript and RunPyScript for VrloPascal, and the Python entries of the shell's script
// service (availability, running, AdaBoost).
#pragma once

#include "foundation/basetypes.h"

#include <QString>

// RunPyScript without the script language: ScrName's lines, compiled as that file, run with
// Params against the data set and a result matrix of one column; -1 when the Python folder is
// not usable or the run failed. Throws EPsScriptError when the file cannot be read.
int RunPyScriptFile(const QString &ScrName, const TDoubleArray &Params, QString &errmsg);

// Adds the two functions to the script API and fills the service. Called once before the
// program body starts.
void RegisterPythonScripting();
