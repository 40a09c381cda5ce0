// The program varelo.
#include "shell/frmprogrambody.h"

#include <QApplication>

// Builds the QApplication first, then returns ProgramBody's result as exit code.
int main(int argc, char **argv) {
  QApplication app(argc, argv);
  return ProgramBody();
}
