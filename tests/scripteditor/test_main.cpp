// Test program of the script editors: the window tests need a QApplication, offscreen by default.
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv);
}
