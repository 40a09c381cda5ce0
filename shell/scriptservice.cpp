// The script service and the main window's script bar.
#include "shell/scriptservice.h"

namespace {
// Not owned: the host must reset it before it is destroyed. Null until one is set.
TScriptBarHost *BarHost = nullptr;
}  // namespace

TScriptService &ScriptService() {
  static TScriptService s;
  return s;
}

bool ScriptIsRunning() {
  return ScriptService().ScriptRunning && ScriptService().ScriptRunning();
}

QString PythonRunEndLine(int Result, const QString &Error) {
  if (Result == 0) return QStringLiteral("successfully executed");
  // Tested before the general failure, which would otherwise report an abort as an error.
  if (Error.contains(QLatin1String("KeyboardInterrupt"))) return QStringLiteral("aborted by user");
  // Takes the last line of the trimmed text: a traceback ending in "ValueError: bad shape" gives
  // just that.
  const QString reason = Error.trimmed().section(u'\n', -1).trimmed();
  return QStringLiteral("execution failed") + (reason.isEmpty() ? QString() : ": " + reason);
}

void SetScriptBarHost(TScriptBarHost *Host) {
  BarHost = Host;
}

TScriptBarHost *ScriptBarHost() {
  return BarHost;
}
