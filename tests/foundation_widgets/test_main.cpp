// Test program of the foundation's widgets: they need a QApplication, offscreen also when the
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv);
}
