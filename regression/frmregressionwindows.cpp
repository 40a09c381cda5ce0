// Registration of the regression windows.
#include "regression/frmregressionwindows.h"

#include "regression/frmmlr.h"
#include "regression/frmpca.h"
#include "regression/frmrot3d.h"
#include "shell/configlaunchers.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

namespace {

// A window of the class on the main window's desktop.
template <class TForm>
QObject *NewOnDesktop() {
  auto *form = new TForm;
  if (FrmVarelo) AttachFormToDesktop(form, true);
  return form;
}

}  // namespace

void RegisterRegressionWindows() {
  RegisterWindowClass(QString::fromLatin1(MLRClass),
                      {NewOnDesktop<TFrmMLR>, false, [](QObject *form, bool) {
                         if (auto *mlr = qobject_cast<TFrmMLR *>(form)) mlr->ApplyLaunchMode();
                       }});
  RegisterWindowClass(QStringLiteral("TFrmPCA"), {NewOnDesktop<TFrmPCA>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmRot3D"),
                      {NewOnDesktop<TFrmRot3D>, false, [](QObject *form, bool) {
                         if (auto *w = qobject_cast<TFrmRot3D *>(form)) w->LaunchFromMainWindow();
                       }});
}
