// The program body: module start-up in its fixed order, the main window, the message loop and
// the release of the modules in reverse order.
#pragma once

#include "shell/bootstrap.h"

#include <functional>

// The bootstrap environment of the running program: its home, the user folders and the program's
// message box and folder chooser.
TBootstrapEnv ProgramBootstrapEnv();

// Settings bootstrap, then the shared routines' start (the watch file of the work folder is
// deleted), then the splash window. False when the program must stop.
bool InitializeModules(const TBootstrapEnv &env);
void FinalizeModules();

// A module of a folder above the shell: Start runs after the settings bootstrap, before the main
// window; Stop in reverse order after the message loop. Registered before ProgramBody.
void AddProgramModule(std::function<void()> Start, std::function<void()> Stop);

// The long-lived windows after the main window, in their fixed order: the shell's data editor
// (on the desktop) and every registered class built at start; the others are skipped.
void CreateStartWindows();

// The program's entry: needs the QApplication; gives the exit code of the message loop, 1 when
// the start-up stopped the program.
int ProgramBody();
