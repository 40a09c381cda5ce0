// Test program of the window texts: the windows on an offscreen screen of 1600 x 1000, the size
// of the screen the texts were found cut on, with labels and tool tips as plain as the program
// shows them.
#include "controls/plaintexts.h"
#include "tests/common/offscreenscreen.h"
#include "tests/common/testmain.h"

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char **argv) {
  QTemporaryDir dir;
  UseOffscreenScreen(dir, 1600, 1000);
  return RunTests<QApplication>(argc, argv, [] { ShowTextsPlain(*qApp); });
}
