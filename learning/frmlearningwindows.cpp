// Registration of the learning windows.
#include "learning/frmlearningwindows.h"

#include "learning/frmdecisionforest.h"
#include "learning/frmkmeans.h"
#include "learning/frmmbl.h"
#include "learning/frmridgereg.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

void RegisterLearningWindows() {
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
  RegisterWindowClass(QString::fromLatin1(MBLClass), {[]() -> QObject * {
                                                        auto *form = new TFrmMBL;
                                                        if (FrmVarelo)
                                                          AttachFormToDesktop(form, true);
                                                        return form;
                                                      },
                                                      false,
                                                      {}});
  RegisterWindowClass(QString::fromLatin1(KMeansClass), {[]() -> QObject * {
                                                           auto *form = new TFrmkMeans;
                                                           if (FrmVarelo)
                                                             AttachFormToDesktop(form, true);
                                                           return form;
                                                         },
                                                         false,
                                                         {}});
}
