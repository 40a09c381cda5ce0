// The program varelo.
#include "app/programwindows.h"
#include "shell/frmprogrambody.h"

#include <QApplication>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  RegisterProgramWindows();
  return ProgramBody();
}
