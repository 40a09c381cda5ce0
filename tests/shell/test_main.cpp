// Test program of the shell: its windows need a QApplication, offscreen also when listing tests.
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv);
}
