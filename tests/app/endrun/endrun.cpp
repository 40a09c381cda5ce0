// The program as app/main.cpp starts and ends it, for the test of its end: once its windows are
// up, the command script named by VARELO_END_SCRIPT (not an argument, which the program would
// take as its start file) is handed over as a second start hands it over, the windows then on
// the screen are written to the standard output, and File, Exit ends the program as a user does.
// The exit code is the program's, or 100 + the script's error code.
#include "app/programwindows.h"
#include "shell/frmprogrambody.h"
#include "shell/frmvarelo.h"

#include <QAction>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <set>

namespace {

int ScriptCode = 0;

void RunScriptThenExit(const QString &Script) {
  // The start-up handles pending events before the message loop runs: wait for the loop.
  if (QThread::currentThread()->loopLevel() == 0) {
    QTimer::singleShot(0, [Script] { RunScriptThenExit(Script); });
    return;
  }
  ScriptCode = FrmVarelo->WMCopyData(Script);
  std::set<QString> open;
  for (QWidget *w : QApplication::allWidgets())
    if (w->isVisible() && w->objectName().startsWith(QLatin1String("Frm")))
      open.insert(w->objectName());
  for (const QString &name : open) std::printf("%s\n", qPrintable(name));
  std::fflush(stdout);
  FrmVarelo->MenuItem(QStringLiteral("MenExit"))->trigger();
}

}  // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  RegisterProgramWindows();
  const QString script = qEnvironmentVariable("VARELO_END_SCRIPT");
  // Before the main window: the timer's call waits for the program's message loop.
  AddProgramModule([script] { QTimer::singleShot(0, [script] { RunScriptThenExit(script); }); },
                   {});
  const int code = ProgramBody();
  return ScriptCode ? 100 + ScriptCode : code;
}
