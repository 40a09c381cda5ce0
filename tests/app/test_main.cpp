// Test program of the program's start and end: the child process is watched from an event loop.
#include "tests/common/testmain.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
  return RunTests<QCoreApplication>(argc, argv);
}
