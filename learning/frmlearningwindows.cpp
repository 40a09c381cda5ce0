// Registration of the learning windows.
#include "learning/frmlearningwindows.h"

#include "learning/frmadaboost.h"
#include "learning/frmapplypls.h"
#include "learning/frmdecisionforest.h"
#include "learning/frmgrownet.h"
#include "learning/frmkmeans.h"
#include "learning/frmkohonen.h"
#include "learning/frmmbl.h"
#include "learning/frmmblmod.h"
#include "learning/frmmclasslda.h"
#include "learning/frmmlrmod.h"
#include "learning/frmrbfnet.h"
#include "learning/frmrfmod.h"
#include "learning/frmridgereg.h"
#include "learning/rbfmodelservice.h"
#include "shell/frmvarelo.h"
#include "shell/windowregistry.h"

namespace {

// Registers the learning windows by class name, so that each is built by a factory only when asked
// for. RegisterLearningWindows first registers the RBF model service, then passes each window type
// to RegisterForm, which wraps its constructor in a parameterless factory and hands on an optional
// launch function. A new window type needs its include and one call here.
template <class TForm>
void RegisterForm(const char *ClassName, std::function<void(QObject *, bool)> Launch = {}) {
  RegisterWindowClass(QString::fromLatin1(ClassName), {[]() -> QObject * {
                                                         auto *form = new TForm;
                                                         // Without a main window there is no desktop to
                                                         // attach to, and the form is returned as a
                                                         // free-standing object.
                                                         if (FrmVarelo)
                                                           AttachFormToDesktop(form, true);
                                                         return form;
                                                       },
                                                       false, std::move(Launch)});
}

}  // namespace

void RegisterLearningWindows() {
  RegisterRbfModelService();
  RegisterForm<TFrmRidgeReg>(RidgeRegClass);
  RegisterForm<TFrmMClassLDA>(MClassLDAClass);
  RegisterForm<TFrmKohonen>(KohonenClass);
  RegisterForm<TFrmMBL>(MBLClass);
  RegisterForm<TFrmkMeans>(KMeansClass);
  RegisterForm<TFrmMLRmod>(MLRModClass);
  RegisterForm<TFrmApplyPLS>(ApplyPLSClass);
  RegisterForm<TFrmRFmod>(RFModClass);
  RegisterForm<TFrmMBLmod>(MBLModClass);
  // This window passes a launch function; the others leave it empty. The registry hands over a
  // plain QObject, and qobject_cast yields null for another class, so the call is then skipped.
  RegisterForm<TFrmDecisionForest>(DecisionForestClass, [](QObject *form, bool) {
    if (auto *w = qobject_cast<TFrmDecisionForest *>(form)) w->LaunchFromMainWindow();
  });
  RegisterForm<TFrmRBFNet>(RBFNetClass);
  RegisterForm<TFrmGrownet>(GrownetClass);
  RegisterForm<TFrmAdaBoost>(AdaBoostClass);
}
