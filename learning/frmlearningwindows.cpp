// Registration of the learning windows.
#include "learning/frmlearningwindows.h"

#include "learning/frmapplypls.h"
#include "learning/frmdecisionforest.h"
#include "learning/frmmblmod.h"
#include "learning/frmmlrmod.h"
#include "learning/frmrfmod.h"
#include "learning/frmridgereg.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

namespace {

// An applicator attached to the desktop as a child window.
template <class TForm>
void RegisterApplicator(const char *ClassName) {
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
  RegisterApplicator<TFrmMLRmod>(MLRModClass);
  RegisterApplicator<TFrmApplyPLS>(ApplyPLSClass);
  RegisterApplicator<TFrmRFmod>(RFModClass);
  RegisterApplicator<TFrmMBLmod>(MBLModClass);
  RegisterWindowClass(QString::fromLatin1(RidgeRegClass), {[]() -> QObject * {
                                                             auto *form = new TFrmRidgeReg;
                                                             if (FrmVarelo)
                                                               AttachFormToDesktop(form, true);
                                                             return form;
                                                           },
                                                           false,
                                                           {}});
  RegisterWindowClass(QString::fromLatin1(DecisionForestClass),
                      {[]() -> QObject * {
                         auto *form = new TFrmDecisionForest;
                         if (FrmVarelo) AttachFormToDesktop(form, true);
                         return form;
                       },
                       false,
                       [](QObject *form, bool) {
                         if (auto *w = qobject_cast<TFrmDecisionForest *>(form))
                           w->LaunchFromMainWindow();
                       }});
}
