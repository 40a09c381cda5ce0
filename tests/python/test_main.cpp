// Test program of the Python bridge: the runs wait in an event loop, so it needs an application
// object; the interpreter starts once for all tests and ends with the program.
#include "scripting/python/pythonbridge.h"
#include "tests/common/testmain.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
  IsolateUserFolders();
  QCoreApplication app(argc, argv);
  StartPythonEngine();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  StopPythonEngine();
  return result;
}
