// The objects of a run and the script handlers set on any object.
#include "scripting/bindings/scriptobjects.h"

#include "scripting/library/scriptstate.h"

#include <QPointer>

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Keeps the books on objects during a script run. Adopted objects sit in Owned until Free or the
// end of the run destroys them, and their addresses then move to Released, so that later uses
// raise an error instead of touching dead memory. Program objects get there through a destroyed
// signal if they are watched. EndScriptObjects empties the shared state for the next run.
struct THandler {
  QPointer<QObject> Object;
  QString Event;
  int Routine = -1;
  std::function<void()> Remove;
};

struct TRunObjects {
  std::unordered_map<void *, std::unique_ptr<QObject>> Owned;
  std::unordered_set<void *> Released;
  std::vector<THandler> Handlers;
  // Context of the watches of program objects: they end with the run.
  std::unique_ptr<QObject> Watches;
  std::unordered_set<void *> Watched;
};

TRunObjects &Run() {
  static TRunObjects r;
  return r;
}

[[noreturn]] void InvalidReference() {
  throw EPsScriptError(QStringLiteral("EAccessViolation"),
                       QStringLiteral("Invalid object reference"));
}

}  // namespace

void *AdoptScriptObject(std::unique_ptr<QObject> obj) {
  void *p = obj.get();
  // A new object may get the address of a freed one, so the old mark is dropped.
  Run().Released.erase(p);
  Run().Owned[p] = std::move(obj);
  return p;
}

void FreeScriptObject(TPsCall &c, const QString &ClassName) {
  TRunObjects &r = Run();
  auto it = r.Owned.find(c.Self);
  if (it != r.Owned.end()) {
    // Destroyed on return, after both sets are up to date.
    std::unique_ptr<QObject> gone = std::move(it->second);
    r.Owned.erase(it);
    r.Released.insert(c.Self);
    return;
  }
  if (r.Released.count(c.Self)) InvalidReference();
  ScriptOut(ClassName +
            QStringLiteral(".Free: ***** WARNING: the object belongs to the program and is not "
                           "freed *****"));
}

QObject *CheckedScriptObject(void *p, const QMetaObject &meta) {
  if (!p) return nullptr;
  const TRunObjects &r = Run();
  auto it = r.Owned.find(p);
  if (it == r.Owned.end()) {
    if (r.Released.count(p)) InvalidReference();
    return static_cast<QObject *>(p);
  }
  if (!it->second->metaObject()->inherits(&meta))
    throw EPsScriptError(QStringLiteral("EInvalidCast"), QStringLiteral("Invalid class typecast"));
  return it->second.get();
}

void WatchProgramObject(QObject *obj) {
  TRunObjects &r = Run();
  // The insert fails for an address already watched, which prevents a second connection.
  if (!obj || !r.Watched.insert(obj).second) return;
  if (!r.Watches) r.Watches = std::make_unique<QObject>();
  QObject::connect(obj, &QObject::destroyed, r.Watches.get(),
                   [p = static_cast<void *>(obj)] { Run().Released.insert(p); });
}

void KeepScriptHandler(QObject *obj, const QString &Event, int Routine,
                       std::function<void()> Remove) {
  auto &handlers = Run().Handlers;
  // One entry per object and event. The old Remove is not run: it would clear the field the caller
  // has just set.
  std::erase_if(handlers, [&](const THandler &h) { return h.Object == obj && h.Event == Event; });
  handlers.push_back({obj, Event, Routine, std::move(Remove)});
}

int ScriptHandlerOf(const QObject *obj, const QString &Event) {
  for (const THandler &h : Run().Handlers) {
    if (h.Object == obj && h.Event == Event) return h.Routine;
  }
  return -1;
}

void EndScriptObjects() {
  TRunObjects &r = Run();
  // Handlers go first, while the run's objects still exist; the pointer is null for objects
  // already destroyed.
  for (THandler &h : r.Handlers) {
    if (h.Object) h.Remove();
  }
  r.Handlers.clear();
  // Before Released, since destroying these objects can still add marks there.
  r.Owned.clear();
  r.Released.clear();
  r.Watches.reset();
  r.Watched.clear();
}

int LiveScriptObjects() {
  return int(Run().Owned.size());
}
