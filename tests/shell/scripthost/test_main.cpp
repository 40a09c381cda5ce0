// Test program of the main window's script commands with the real script host: the VrloPascal
// run driver, both editors, the script list and the Python bridge, whose interpreter starts once
// for all tests.
#include "scripting/editor/frmscriptedit.h"
#include "scripting/host/programscripts.h"
#include "scripting/manager/frmvrloscripts.h"
#include "scripting/python/frmpyscript.h"
#include "scripting/python/pythonbridge.h"
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  IsolateUserFolders();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  RegisterScriptingServices();
  RegisterScriptEditorWindows();
  RegisterPythonWindows();
  RegisterScriptManagerWindows();
  StartPythonEngine();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  StopPythonEngine();
  return result;
}
