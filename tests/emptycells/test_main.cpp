// Test program of the calculations on a table with an empty cell: some build their window's
// widgets, so the program has an application object; the Python interpreter starts once, for the
// data set a Python script reads.
#include "scripting/python/pythonbridge.h"
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(
      argc, argv, [] { StartPythonEngine(); }, StopPythonEngine);
}
