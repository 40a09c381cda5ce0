// Registration of the regression windows.
#include "regression/frmregressionwindows.h"

#include "regression/frmmlr.h"
#include "regression/frmpls.h"
#include "shell/configlaunchers.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

namespace {

// A window in two modes: its launch hook applies the mode the opener asked for.
template <class TForm>
void RegisterTwoModeWindow(const QString &Class) {
  RegisterWindowClass(Class, {[]() -> QObject * {
                                auto *form = new TForm;
                                if (FrmVarelo) AttachFormToDesktop(form, true);
                                return form;
                              },
                              false,
                              [](QObject *form, bool) {
                                if (auto *f = qobject_cast<TForm *>(form)) f->ApplyLaunchMode();
                              }});
}

}  // namespace

void RegisterRegressionWindows() {
  RegisterTwoModeWindow<TFrmMLR>(QString::fromLatin1(MLRClass));
  RegisterTwoModeWindow<TFrmPLS>(QStringLiteral("TFrmPLS"));
}
