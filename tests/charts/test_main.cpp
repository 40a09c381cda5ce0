// Test program of the charts: the chart window needs a QApplication, offscreen by default.
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv);
}
