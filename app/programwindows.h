// The windows and script services of every folder above the shell, registered as the program
// registers them at start, before the program body builds the start windows.
#pragma once

#include "dataedit/frmdataeditwindows.h"
#include "exploration/exploration.h"
#include "learning/frmlearningwindows.h"
#include "regression/frmregressionwindows.h"
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/editor/frmscriptedit.h"
#include "scripting/host/programscripts.h"
#include "scripting/manager/frmvrloscripts.h"
#include "scripting/python/frmpyscript.h"
#include "scripting/windowbindings/windowbindings.h"

// Each folder registers its windows (Register<Folder>Windows()); once per program.
inline void RegisterProgramWindows() {
  RegisterDataeditWindows();
  RegisterExplorationWindows();
  RegisterRegressionWindows();
  RegisterLearningWindows();
  RegisterScriptingServices();
  AddScriptBindingsApi();
  RegisterScriptingWindows();
  RegisterScriptEditorWindows();
  RegisterPythonWindows();
  RegisterScriptManagerWindows();
  RegisterWindowBindings();
}
