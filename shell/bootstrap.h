// The settings bootstrap: registry migration and first-run defaults, program directories,
// language file, settings needed before any window exists, and the Python installation.
#pragma once

#include "controls/msgdlgtables.h"
#include "shell/pythonfind.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the bootstrap needs of its surroundings; the program fills it from the running
// executable and its dialogs, tests from temporary folders and scripted answers.
struct TBootstrapEnv {
  QString ExecutableDir;  // the home: the folder of the program's resources, with "/"
  QString ExecutableName;
  QString UserDataDir;     // the user's own program files, with "/"
  QString DefaultWorkDir;  // defaults of the three user folders, each with "/"
  QString DefaultScratchDir;
  QString DefaultScriptDir;
  TPythonInterpreter Python;
  std::function<void(const QString &Text, TMsgDlgType DlgType)> ShowMessage;
  // True when the user chose a folder (Chosen), false when the choice was cancelled.
  std::function<bool(const QString &StartDir, const QString &Caption, QString &Chosen)>
      ChooseFolder;
};

// The program's own defaults: XDG data "Varelo/" for the user's program files, "Varelo/data"
// and "Varelo/scripts", cache "Varelo/scratch"; the home and the hooks are left for the caller.
TBootstrapEnv DefaultBootstrapEnv(const QString &ExecutableDir, const QString &ExecutableName);

// The value names moved from the older key, in order ("sub\name" for a value of a subkey).
QStringList MigrationValueNames();

// Runs every step once; false when the program must stop (the reason was shown).
bool BootstrapSettings(const TBootstrapEnv &env);

// The folder of the program's resources for an executable in ExeDir: "resources" beside it or
// one level up (a build tree), else "../share/varelo" (an installed program), else ExeDir; the
// first one that holds a language file wins. With "/".
QString ProgramHomeDir(const QString &ExeDir);
