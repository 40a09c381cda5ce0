// Test program of the update copier: its window needs a QApplication.
#include "tests/common/testmain.h"

#include <QApplication>

int main(int argc, char **argv) {
  return RunTests<QApplication>(argc, argv);
}
