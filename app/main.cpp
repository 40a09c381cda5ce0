// The program varelo.
#include "app/programwindows.h"
#include "shell/freedmemory.h"
#include "shell/frmprogrambody.h"

#include <QApplication>

// Sets up the allocator before Qt's application object exists, registers the windows, then runs
// the program body.
int main(int argc, char **argv) {
  SetUpAllocator();
  QApplication app(argc, argv);
  RegisterProgramWindows();
  return ProgramBody();
}
