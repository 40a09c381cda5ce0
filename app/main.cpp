// The program varelo.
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
#include "shell/frmprogrambody.h"

#include <QApplication>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  // Each folder above the shell registers its windows here (Register<Folder>Windows()) before the
  // program body builds the start windows.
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
  return ProgramBody();
}
