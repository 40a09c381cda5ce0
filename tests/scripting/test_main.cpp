// Test program of the script host: the clipboard and screen functions need a QGuiApplication,
// offscreen by default.
#include "tests/common/testmain.h"

#include <QGuiApplication>

int main(int argc, char **argv) {
  return RunTests<QGuiApplication>(argc, argv);
}
