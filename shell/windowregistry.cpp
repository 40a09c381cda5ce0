// The registry of window classes and their program-wide references.
#include "shell/windowregistry.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <map>
#include <utility>

namespace {

// An entry can exist without a registration: SetGlobalForm adds one for an unknown name, and
// UnregisterWindowClass keeps the entry with its Form.
struct TEntry {
  TWindowClass Class;
  bool Registered = false;
  QPointer<QObject> Form;
};

// Built on first call, so registrations made during static initialisation find it ready. A map's
// entries do not move when others are added, so pointers from Find stay good; no entry is erased.
std::map<QString, TEntry> &Table() {
  static std::map<QString, TEntry> table;
  return table;
}

// Looks up without adding, unlike Table()[name].
const TEntry *Find(const QString &name) {
  const auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

// True while DeleteGlobalWindows is queued as a post routine, so that it is queued once per
// application object.
bool WindowsGoWithTheApplication = false;

// The referenced windows of their own (no parent) go as the application object does: no widget
// may outlive it, and nothing but the registry holds the windows built once for the whole run.
void DeleteGlobalWindows() {
  // Reset so that a window referenced under a later application object queues the routine anew.
  WindowsGoWithTheApplication = false;
  for (auto &[name, entry] : Table())
    if (QObject *form = entry.Form.data(); form && form->isWidgetType() && !form->parent())
      delete form;
}

}  // namespace

void RegisterWindowClass(const QString &ClassName, const TWindowClass &Class) {
  TEntry &entry = Table()[ClassName];
  entry.Class = Class;
  entry.Registered = true;
}

void UnregisterWindowClass(const QString &ClassName) {
  const auto it = Table().find(ClassName);
  if (it == Table().end()) return;
  // Emptying Class drops the factory and hook with all they captured; Form stays, so GlobalForm
  // still finds an open window.
  it->second.Class = {};
  it->second.Registered = false;
}

bool WindowClassRegistered(const QString &ClassName) {
  const TEntry *entry = Find(ClassName);
  return entry && entry->Registered && entry->Class.Factory;
}

bool WindowClassIsBuiltAtStart(const QString &ClassName) {
  return WindowClassRegistered(ClassName) && Find(ClassName)->Class.CreatedAtStart;
}

QStringList RegisteredWindowClasses() {
  QStringList names;
  for (const auto &[name, entry] : Table())
    if (entry.Registered && entry.Class.Factory) names << name;
  return names;
}

QObject *GlobalForm(const QString &ClassName) {
  const TEntry *entry = Find(ClassName);
  return entry ? entry->Form.data() : nullptr;
}

void SetGlobalForm(const QString &ClassName, QObject *Form) {
  // Without this, emptying an unknown name would add an entry through operator[] below.
  if (!Form && !Find(ClassName)) return;
  Table()[ClassName].Form = Form;
  if (Form && !std::exchange(WindowsGoWithTheApplication, true))
    qAddPostRoutine(DeleteGlobalWindows);
}

QObject *NewRegisteredForm(const QString &ClassName) {
  // The check comes first, so operator[] never adds an entry here.
  return WindowClassRegistered(ClassName) ? Table()[ClassName].Class.Factory() : nullptr;
}

QObject *CreateRegisteredForm(const QString &ClassName) {
  // The reference changes after the factory has returned, so a throw keeps the earlier one. A
  // window referenced before is replaced but not deleted.
  QObject *form = NewRegisteredForm(ClassName);
  if (form) SetGlobalForm(ClassName, form);
  return form;
}

void RunLaunchHook(const QString &ClassName, QObject *Form, bool Created) {
  const TEntry *entry = Find(ClassName);
  if (entry && entry->Registered && entry->Class.LaunchHook) entry->Class.LaunchHook(Form, Created);
}

const QStringList &StartWindowOrder() {
  static const QStringList order = {
      "TFrmMatrix",  "TFrmDataEdit",      "TFrmSetupPlot", "TFrmSelObj",   "TFrmSelVar",
      "TFrmProtoc",  "TFrmDavedor",       "TFrmDataList",  "TFrmEdString", "TFrm2NumIn",
      "TFrmNumIn",   "TFrmProgress",      "TFrmImportXLS", "TFrmUpdate",   "TFrmImportCsv",
      "TFrmAuxmats", "TFrmMatrixStack",   "TFrmNomEdit",   "TFrmCheckLB",  "TFrmScriptEdit",
      "TFrmChart",   "TFrmSearchScripts", "TFrmSelDir",    "TFrmInDiag",   "TFrmLanguage",
      "TFrmSaveImg", "TFrmEdNum",         "TFrmPyScript"};
  return order;
}
