// Runs small scripts for the engine tests: Print collects output lines.
#pragma once

#include "platform/pascal/psscript.h"

#include <QString>
#include <QStringList>

struct TScriptRun {
  bool Compiled = false;
  bool Executed = false;
  QStringList Output;
  QString Error;  // first compiler message, or "<text> @<row>:<col> in <proc>" for run-time errors
};

TScriptRun RunScript(const QString &source);

// Compiles and runs source with the events already set on script; false with the first compiler
// message or the run-time error text in error.
bool CompileAndExecute(TPSScript &script, const QString &source, QString &error);
