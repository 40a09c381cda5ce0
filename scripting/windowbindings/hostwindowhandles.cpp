// Handles of the program objects scripts hold, released at the end of each run.
#include "scripting/windowbindings/hostwindowhandles.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace {

// Target becomes null by itself when the object is destroyed, while WindowClass stays readable for
// the error text that names the closed window.
struct THandle {
  QPointer<QObject> Target;
  QString WindowClass;
};

// Each handle is allocated on its own, so its address, which the script holds as its object
// pointer, stays the same when the vector grows.
std::vector<std::unique_ptr<THandle>> &Handles() {
  static std::vector<std::unique_ptr<THandle>> h;
  return h;
}

// Only addresses are compared and p is never dereferenced, so a pointer from an ended run or of
// another kind can be passed in.
const THandle *Find(const void *p) {
  for (const auto &h : Handles())
    if (h.get() == p) return h.get();
  return nullptr;
}

}  // namespace

void *ScriptHandle(QObject *Target, const QString &WindowClass) {
  if (!Target) return nullptr;
  for (const auto &h : Handles())
    if (h->Target == Target) return h.get();
  Handles().push_back(std::make_unique<THandle>(THandle{Target, WindowClass}));
  return Handles().back().get();
}

bool IsScriptHandle(const void *p) {
  return p && Find(p);
}

QObject *HandleTarget(const void *p) {
  const THandle *h = Find(p);
  return h ? h->Target.data() : nullptr;
}

QObject &LiveHandleTarget(const void *p) {
  const THandle *h = Find(p);
  if (!h)
    throw EPsScriptError(QStringLiteral("EAccessViolation"),
                         QStringLiteral("Invalid object reference"));
  // An entry stays in the list after its window is gone, which keeps this error distinct from the
  // one for an unknown pointer.
  if (!h->Target)
    throw EPsScriptError(QStringLiteral("Exception"),
                         QStringLiteral("the window %1 was closed").arg(h->WindowClass));
  return *h->Target;
}

void EndScriptHandles() {
  Handles().clear();
}
