// Test program of the controls: widgets need a QApplication, offscreen also when listing tests.
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv);
}
