// Test program of the Python bridge and its editor: the runs wait in an event loop and the editor
// needs a QApplication (offscreen unless a platform is set); the interpreter starts once for all
// tests and ends with the program.
#include "scripting/python/pythonbridge.h"
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  IsolateUserFolders();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  StartPythonEngine();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  StopPythonEngine();
  return result;
}
