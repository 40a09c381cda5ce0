// Receiver references, queued delivery and the debounce timer of the broadcast.
#include "shell/broadcast.h"

#include "foundation/numtotext.h"
#include "foundation/singleshot.h"
#include "shell/progdirs.h"
#include "shell/windowregistry.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <array>
#include <memory>

namespace {

// The position in this table is the posting order. Each entry must equal the window's meta-object
// class name exactly, case included, so renaming a window class means changing it here as well.
// The size is written out, and a size larger than the list would leave null entries at the end.
const std::array<const char *, 58> FormClasses = {"TFrmMatrix",       "TFrmDataEdit",
                                                  "TFrmHCA",          "TFrmMultiCollin",
                                                  "TFrmBLManual",     "TFrmCorrTab",
                                                  "TFrmSort",         "TFrmScriptEdit",
                                                  "TFrmDavedor",      "TFrmContingency",
                                                  "TFrmDigitize",     "TFrmMathTransform",
                                                  "TFrmScaleData",    "TFrmkMeans",
                                                  "TFrmShuffle",      "TFrmDecisionForest",
                                                  "TFrmDistCalc",     "TFrmDateGen",
                                                  "TFrmRandGen",      "TFrmGrownet",
                                                  "TFrmRBFNet",       "TFrmMLRmod",
                                                  "TFrmApplyPLS",     "TFrmContourPlot",
                                                  "TFrmFilter",       "TFrmKohonen",
                                                  "TFrmMBL",          "TFrmCorrFunc",
                                                  "TFrmDichotomize",  "TFrmUniVarStat",
                                                  "TFrmPCRCalc",      "TFrmCreateIndiVars",
                                                  "TFrmScatterPlots", "TFrmFFT",
                                                  "TFrmRot3D",        "TFrmSurf3D",
                                                  "TFrmSplit",        "TFrmUnivReg",
                                                  "TFrmMLR",          "TFrmRidgeReg",
                                                  "TFrmMLRVarsel",    "TFrmClassEdit",
                                                  "TFrmPCA",          "TFrmMClassLDA",
                                                  "TFrm2DDesigner",   "TFrmDataImputation",
                                                  "TFrmAnova1F",      "TFrmStatTests",
                                                  "TFrmPLS",          "TFrmVCorrStruct",
                                                  "TFrmRFmod",        "TFrmMBLmod",
                                                  "TFrmVrloScripts",  "TFrmAdaBoost",
                                                  "TFrmCfMetrics",    "TFrmIntegrate",
                                                  "TFrmSpikeDetect",  "TFrmCrossTerms"};

// Element 0 stays empty so that a slot number indexes directly. Each pointer turns null when its
// window is destroyed, which is why a null test is enough before posting.
std::array<QPointer<QObject>, 10> Charts;  // 1..9

struct TPending {
  std::unique_ptr<TSingleShot> Timer;
  QPointer<QObject> MainWindow;
  int Bits = 0;
  int NewData = 0;
};
TPending Pending;

// Linear search by exact name; -1 tells the callers that the kind is not listed.
int IndexOf(const QString &className) {
  for (int i = 0; i < int(FormClasses.size()); ++i)
    if (className == QLatin1String(FormClasses[i])) return i;
  return -1;
}

void Post(QObject *form, int bits, int newData) {
  // The cast goes sideways, from the QObject base to the receiver base of the same window, so the
  // result can be a different address from form and both pointers are needed below.
  auto *receiver = dynamic_cast<TBroadcastReceiver *>(form);
  if (!receiver) return;
  // The form is the call's context: a form destroyed before the call runs never gets it.
  QMetaObject::invokeMethod(
      form, [receiver, bits, newData] { receiver->BroadcastReceived(bits, newData); },
      Qt::QueuedConnection);
}

// A timer that is not running is made anew, so that each debounce takes the timers of the
// present factory.
TSingleShot &BroadcastTimer() {
  if (!Pending.Timer || !Pending.Timer->IsActive()) {
    Pending.Timer = NewSingleShot();
    // Delivery is queued, so no receiver runs inside this callback. One that did could schedule
    // anew and thereby destroy the stopped timer while its callback is still executing.
    Pending.Timer->OnTimeout = [] { BroadCastTimerTriggered(); };
  }
  return *Pending.Timer;
}

}  // namespace

int BroadcastFormCount() {
  return int(FormClasses.size());
}

// An index outside the table gives a null string instead of reading past its ends.
QString BroadcastFormClass(int ix) {
  return ix >= 0 && ix < BroadcastFormCount() ? QString::fromLatin1(FormClasses[ix]) : QString();
}

bool SetBroadcastForm(QObject *Form) {
  if (!Form) return false;
  // The name comes from the most derived class that declares Q_OBJECT, so a subclass with its own
  // meta-object does not match its parent's entry.
  const QString name = QString::fromLatin1(Form->metaObject()->className());
  if (IndexOf(name) < 0) return false;
  SetGlobalForm(name, Form);
  return true;
}

void ClearBroadcastForm(const QString &ClassName) {
  // Unlisted names are ignored, which keeps this function from emptying other references in the
  // window registry.
  if (IndexOf(ClassName) >= 0) SetGlobalForm(ClassName, nullptr);
}

void SetChartWindow(int Slot, QObject *Form) {
  if (Slot >= 1 && Slot <= 9) Charts[Slot] = Form;
}

QObject *ChartWindow(int Slot) {
  return Slot >= 1 && Slot <= 9 ? Charts[Slot].data() : nullptr;
}

void BroadcastToForms(QObject *Sender, int ChangeBits, int NewData) {
  // The text is built at log level 2 only; other levels skip the formatting.
  if (ActionLogLevel == 2) {
    const QString name = Sender ? QString::fromLatin1(Sender->metaObject()->className()) : "nil";
    WriteActionLog(2,
                   "    - Broadcast: " + name + " " + Hex(ChangeBits, 8) + " " + Hex(NewData, 8));
  }
  for (int k = 1; k <= 9; ++k)
    if (Charts[k]) Post(Charts[k], ChangeBits, NewData);
  // The registry is asked anew for each name, so closed windows drop out. With a null Sender no
  // listed window is left out.
  for (const char *name : FormClasses)
    if (QObject *form = GlobalForm(QLatin1String(name)); form && form != Sender)
      Post(form, ChangeBits, NewData);
}

// The sender is not kept: the main window stands in for it, so a listed window that schedules a
// broadcast receives the announcement too.
void ScheduleBroadcast(QObject *, int ChangeBits, int NewData) {
  // The bits are replaced, not combined: bcValues followed by bcMarks within the delay announces
  // 0x0020 alone.
  Pending.Bits = ChangeBits;
  Pending.NewData = NewData;
  // Each call starts the delay again, so calls at 0, 300 and 600 ms lead to one broadcast at about
  // 1000 ms.
  BroadcastTimer().Start(BroadcastDelayMs);
}

void SetBroadcastMainWindow(QObject *MainWindow) {
  Pending.MainWindow = MainWindow;
}

void BroadCastTimerTriggered() {
  // Stopping first keeps a flush by hand from being followed by the timer's own event. The stored
  // pair is not cleared, so a call with nothing pending sends the last pair again;
  // BroadcastPending tells the cases apart.
  if (Pending.Timer) Pending.Timer->Stop();
  BroadcastToForms(Pending.MainWindow, Pending.Bits, Pending.NewData);
}

bool BroadcastPending() {
  return Pending.Timer && Pending.Timer->IsActive();
}
