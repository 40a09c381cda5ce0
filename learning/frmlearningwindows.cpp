// Registration of the learning windows.
#include "learning/frmlearningwindows.h"

#include "learning/frmkohonen.h"
#include "learning/frmmclasslda.h"
#include "learning/frmridgereg.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

namespace {

template <class TForm>
void RegisterForm(const char *ClassName) {
  RegisterWindowClass(QString::fromLatin1(ClassName), {[]() -> QObject * {
                                                         auto *form = new TForm;
                                                         if (FrmVarelo)
                                                           AttachFormToDesktop(form, true);
                                                         return form;
                                                       },
                                                       false,
                                                       {}});
}

}  // namespace

void RegisterLearningWindows() {
  RegisterForm<TFrmRidgeReg>(RidgeRegClass);
  RegisterForm<TFrmMClassLDA>(MClassLDAClass);
  RegisterForm<TFrmKohonen>(KohonenClass);
}
