// The script service and the main window's script bar.
#include "shell/scriptservice.h"

namespace {
TScriptBarHost *BarHost = nullptr;
}  // namespace

TScriptService &ScriptService() {
  static TScriptService s;
  return s;
}

bool ScriptIsRunning() {
  return ScriptService().ScriptRunning && ScriptService().ScriptRunning();
}

void SetScriptBarHost(TScriptBarHost *Host) {
  BarHost = Host;
}

TScriptBarHost *ScriptBarHost() {
  return BarHost;
}
