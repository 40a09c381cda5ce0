// Test entry point: one QGuiApplication for the painting and font tests.
#include "tests/common/testmain.h"

#include <QGuiApplication>

int main(int argc, char **argv) {
  return RunTests<QGuiApplication>(argc, argv);
}
