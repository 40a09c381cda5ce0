// Registration of the regression windows.
#include "regression/frmregressionwindows.h"

#include "regression/frmmlr.h"
#include "shell/configlaunchers.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

void RegisterRegressionWindows() {
  RegisterWindowClass(QString::fromLatin1(MLRClass),
                      {[]() -> QObject * {
                         auto *form = new TFrmMLR;
                         if (FrmVarelo) AttachFormToDesktop(form, true);
                         return form;
                       },
                       false,
                       [](QObject *form, bool) {
                         if (auto *mlr = qobject_cast<TFrmMLR *>(form)) mlr->ApplyLaunchMode();
                       }});
}
