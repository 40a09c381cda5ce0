// Test program of the window bindings: the windows need a QApplication, offscreen also when
// listing.
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv);
}
