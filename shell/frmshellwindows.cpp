/*
 * Enters the shell's windows in the window registry under their class names, each with a factory,
 * and clears the report window for a new data set.
 */
#include "shell/frmshellwindows.h"

#include "shell/frmdavedor.h"
#include "shell/frmindiag.h"
#include "shell/frmnumin.h"
#include "shell/frmprotoc.h"
#include "shell/frmsaveimg.h"
#include "shell/frmsimpleinput.h"
#include "shell/windowregistry.h"

#include <QMdiSubWindow>

namespace {

// A class registered already (by a test or another folder) keeps its registration.
template <class T>
void RegisterAtStart(const char *ClassName) {
  if (!WindowClassRegistered(QLatin1String(ClassName)))
    RegisterWindowClass(QLatin1String(ClassName), {[] { return new T; }, true, {}});
}

}  // namespace

void RegisterShellWindows() {
  RegisterAtStart<TFrmProtoc>("TFrmProtoc");
  RegisterAtStart<TFrmDavedor>("TFrmDavedor");
  RegisterAtStart<TFrmEdString>("TFrmEdString");
  RegisterAtStart<TFrm2NumIn>("TFrm2NumIn");
  RegisterAtStart<TFrmNumIn>("TFrmNumIn");
  RegisterAtStart<TFrmCheckLB>("TFrmCheckLB");
  RegisterAtStart<TFrmInDiag>("TFrmInDiag");
  RegisterAtStart<TFrmSaveImg>("TFrmSaveImg");
  RegisterAtStart<TFrmEdNum>("TFrmEdNum");
}

void ResetReportWindow() {
  TFrmProtoc *report = FrmProtoc();
  if (!report) return;
  // In an MDI area the report's parent is the sub-window that carries the frame, and that has to
  // be minimised; a free report window is its own frame.
  QWidget *frame = qobject_cast<QMdiSubWindow *>(report->parentWidget());
  if (!frame) frame = report;
  // showMinimized would also bring up a hidden window, so a hidden report stays hidden.
  if (frame->isVisible()) frame->showMinimized();
  report->Init(QString());
  report->SetHelpTopicID(ProtocolHelpTopic);
  report->TextPageOnly();
}
