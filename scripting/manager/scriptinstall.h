// Installing chosen files into the script directory: loose scripts (".iscr", ".py") with the
// picture of their user button, and script packages (".ispk", ".pypk") into a folder of their
// own. The questions and messages go to the caller, which shows them.
#pragma once

#include "scripting/manager/scriptpackage.h"

#include <QString>
#include <QStringList>

#include <functional>

enum TInstallAnswer : int { iaYes, iaNo, iaCancel };

struct TScriptInstallSteps {
  // "MSG_SCRIPTOVERWRITE" with the file name: No skips the file, Cancel the rest too.
  std::function<TInstallAnswer(const QString &FileName)> AskOverwriteScript;
  // Before a package is installed: its file name and the paths of its files that will run with
  // all of the user's rights (its Python files; none for a VrloPascal package). False skips it.
  std::function<bool(const QString &Package, const QStringList &FullRightsFiles)> ConfirmPackage;
  // "MSG_SCRDIRNOTEMPTY_OVERWRITE" with the folder: false skips the package.
  std::function<bool(const QString &Folder)> AskOverwriteFolder;
  // An error or an information: the message key and its parameters.
  std::function<void(const QString &Key, const QStringList &Params)> Error, Inform;
  TPackageLimits Limits;
};

// The picture of a user button that may be copied with its script: a plain file name with an
// image extension (no separator, no ".."); empty otherwise.
QString InstallablePicture(const QString &BtnPicture);

// Installs Files into ScriptDir in their order (the lower-case extension decides, whatever the
// list's language) and returns how many were installed.
int InstallScriptFiles(const QStringList &Files, const QString &ScriptDir,
                       const TScriptInstallSteps &Steps);
