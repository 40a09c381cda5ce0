// Registration of the regression windows.
#include "regression/frmregressionwindows.h"

#include "regression/frmmlr.h"
#include "regression/frmmlrvarsel.h"
#include "regression/frmpca.h"
#include "regression/frmpcrcalc.h"
#include "regression/frmpls.h"
#include "regression/frmrot3d.h"
#include "shell/configlaunchers.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

namespace {

// A window of the class on the main window's desktop.
template <class TForm>
QObject *NewOnDesktop() {
  // No parent is passed. With no FrmVarelo the form stays a plain parentless window, and the
  // registry still gets a usable object.
  auto *form = new TForm;
  if (FrmVarelo) AttachFormToDesktop(form, true);
  return form;
}

}  // namespace

void RegisterRegressionWindows() {
  // The hook gets a bare QObject, so qobject_cast checks the class first. A form of another class
  // yields null and the hook does nothing.
  RegisterWindowClass(QString::fromLatin1(MLRClass),
                      {NewOnDesktop<TFrmMLR>, false, [](QObject *form, bool) {
                         if (auto *mlr = qobject_cast<TFrmMLR *>(form)) mlr->ApplyLaunchMode();
                       }});
  RegisterWindowClass(QStringLiteral("TFrmPLS"),
                      {NewOnDesktop<TFrmPLS>, false, [](QObject *form, bool) {
                         if (auto *pls = qobject_cast<TFrmPLS *>(form)) pls->ApplyLaunchMode();
                       }});
  // This class and the next two register an empty hook, so creating and attaching the form is all
  // that is set up for them here.
  RegisterWindowClass(QStringLiteral("TFrmPCA"), {NewOnDesktop<TFrmPCA>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmPCRCalc"), {NewOnDesktop<TFrmPCRCalc>, false, {}});
  RegisterWindowClass(QStringLiteral("TFrmMLRVarsel"), {NewOnDesktop<TFrmMLRVarsel>, false, {}});
  // This hook is needed because the constructor copies no data set; LaunchFromMainWindow fetches
  // the copy and fills the cloud.
  RegisterWindowClass(QStringLiteral("TFrmRot3D"),
                      {NewOnDesktop<TFrmRot3D>, false, [](QObject *form, bool) {
                         if (auto *w = qobject_cast<TFrmRot3D *>(form)) w->LaunchFromMainWindow();
                       }});
}
