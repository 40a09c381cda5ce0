// Test program of the chartbook and the chart bindings: the window needs a QApplication,
// offscreen by default.
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv);
}
