// Scripts driving the real analysis windows: the main window with its start windows on the wine
// data, the exploration and regression windows registered, the window classes in the script API
// and a run driver whose output the tests read.
#pragma once

#include "tests/regression/modelwindowworld.h"
#include "tests/scripting/scripting_helpers.h"

#include "scripting/host/scriptrun.h"

#include <QString>
#include <QStringList>

#include <functional>

// Closes the window the way the user does and lets it be freed, as the event loop would.
void CloseAndFree(QObject *Form);

class WindowScriptWorld : public ModelWindowWorld {
 protected:
  void SetUp() override;
  void TearDown() override;
  void RegisterFolderWindows() override;

  // Runs the script text (lines joined by "\n") with the function monitor on.
  int Run(const QString &Source);
  // Runs and expects it to complete.
  void RunOk(const QString &Source);
  // The script output lines of the last run.
  QStringList Out() const { return Output.Lines(); }
  // The output of the last run must equal data/<Name>.golden (written beside the build too).
  void ExpectGolden(const QString &Name);
  // During the next run the script procedure TestHook calls this.
  std::function<void()> Hook;

  TScriptOutput Compiler, Output;
  TRecordedStatus Status;
  std::unique_ptr<TScriptRunner> Runner;
  QTemporaryDir Dirs;
};
