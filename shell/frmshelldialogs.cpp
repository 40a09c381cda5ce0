// Registration of the shell's shared dialogs.
#include "shell/frmshelldialogs.h"

#include "shell/frmdatalist.h"
#include "shell/frmselobj.h"
#include "shell/frmselvar.h"
#include "shell/windowregistry.h"

// Each name gets a factory lambda, not an instance. Unlike RegisterShellWindows, nothing here
// checks first whether the name is registered already.
void RegisterShellDialogs() {
  RegisterWindowClass(QStringLiteral("TFrmSelVar"), {[] { return new TFrmSelVar; }, true, {}});
  RegisterWindowClass(QStringLiteral("TFrmSelObj"), {[] { return new TFrmSelObj; }, true, {}});
  RegisterWindowClass(QStringLiteral("TFrmDataList"), {[] { return new TFrmDataList; }, true, {}});
}
