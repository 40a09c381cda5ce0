// The command-script (.isc) interpreter: one command a line over the current data table, the
// chart slots and the windows its host reaches; formula blocks between "MATH" and "/MATH" and
// Davedor hints between "davedor" and "/davedor".
#pragma once

#include "shell/cmdscripthost.h"
#include "shell/cmdscriptreaders.h"
#include "shell/commdata.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TDataTable;

// The 29 keywords in the order they are tried; the 1-based position is the keyword's number.
const QStringList &ScriptKeywords();

class TCommandScript {
 public:
  TCommandScript(TDataTable &Table, TCommandScriptHost &Host);

  // Information for the user (translated), e.g. a program version that is too old.
  std::function<void(const QString &Text)> OnMessage;
  // The most cells "resize" may give the data table.
  int64_t MaxCells = MaxDataCells;

  // Runs the script file: 0, a TScriptError, or the negative code of a failing formula. LineCnt
  // is the number of lines read, after an error the number of the failing line (from 1);
  // ErrMsg is empty on success, else the error's text. The run stops after the first failing
  // line; that line's command has changed nothing.
  int Execute(const QString &FName, int &LineCnt, QString &ErrMsg);

 private:
  TDataTable &FTable;
  TCommandScriptHost &FHost;
};

// The Davedor hints of a script file: the lines after the first one that begins with "davedor"
// (any case, blanks at both ends ignored) up to the one holding "/davedor", each followed by a
// line break. Empty when the file cannot be read or has no such line.
QString ReadDavedorHints(const QString &FName);
