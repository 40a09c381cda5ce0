// The analysis windows (and the objects they own) as scripts hold them: a script variable holds a
// handle, never the object, so that a window the user closes during a run gives a script error
// instead of a freed object.
#pragma once

#include "platform/pascal/pscall.h"

#include <QObject>
#include <QString>

// The handle of Target, an object of the window of class WindowClass (the window itself or a
// part of it), for a script: the same handle for the same object during one run; nullptr for
// nullptr. Handles live until the run ends.
void *ScriptHandle(QObject *Target, const QString &WindowClass);
bool IsScriptHandle(const void *p);
// The object behind a handle; nullptr when its window was closed, for nil and for anything that
// is no handle.
QObject *HandleTarget(const void *p);
// The object behind a handle; raises the script error "the window <WindowClass> was closed" once
// the user closed the window.
QObject &LiveHandleTarget(const void *p);
// The window of a member call.
template <class T>
T &ScriptWindow(const TPsCall &c) {
  return *static_cast<T *>(&LiveHandleTarget(c.Self));
}
// Releases the handles of the run that ended.
void EndScriptHandles();
