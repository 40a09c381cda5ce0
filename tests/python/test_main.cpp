// Test program of the Python bridge and its editor: the runs wait in an event loop and the editor
// needs a QApplication (offscreen unless a platform is set); the interpreter starts once for all
// tests and ends with the program.
#include "scripting/python/pythonbridge.h"
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv, [] { StartPythonEngine(); }, StopPythonEngine);
}
