// Registration of the learning windows.
#include "learning/frmlearningwindows.h"

#include "learning/frmdecisionforest.h"
#include "learning/frmgrownet.h"
#include "learning/frmrbfnet.h"
#include "learning/frmridgereg.h"
#include "learning/rbfmodelservice.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

void RegisterLearningWindows() {
  RegisterRbfModelService();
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
  RegisterWindowClass(QString::fromLatin1(RBFNetClass), {[]() -> QObject * {
                                                           auto *form = new TFrmRBFNet;
                                                           if (FrmVarelo)
                                                             AttachFormToDesktop(form, true);
                                                           return form;
                                                         },
                                                         false,
                                                         {}});
  RegisterWindowClass(QString::fromLatin1(GrownetClass), {[]() -> QObject * {
                                                            auto *form = new TFrmGrownet;
                                                            if (FrmVarelo)
                                                              AttachFormToDesktop(form, true);
                                                            return form;
                                                          },
                                                          false,
                                                          {}});
}
