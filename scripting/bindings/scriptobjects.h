// Who owns the objects scripts use: objects a script creates belong to its run (Free releases
// them, the end of the run the rest); every other object belongs to the program, and Free on it
// only writes a warning. Script event handlers live until the run ends.
#pragma once

#include "platform/pascal/pscall.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Takes a new object of the run; returns it for the script.
void *AdoptScriptObject(std::unique_ptr<QObject> obj);
// Free of a script: releases an object of the run; an object of the program stays and gets the
// warning line "<Class>.Free: ***** WARNING: the object belongs to the program and is not freed
// *****"; a released object raises "Invalid object reference".
void FreeScriptObject(TPsCall &c, const QString &ClassName);
// Raises "Invalid object reference" for a released object and "Invalid class typecast" for an
// object of the run that is not a T; nil stays nullptr.
QObject *CheckedScriptObject(void *p, const QMetaObject &meta);
template <class T>
T *ScriptArg(const TPsCall &c, int i) {
  return static_cast<T *>(CheckedScriptObject(c.Arg(i).P, T::staticMetaObject));
}
// The instance of a member call (never nil: the engine refuses nil instances).
template <class T>
T &ScriptSelf(const TPsCall &c) {
  return *static_cast<T *>(CheckedScriptObject(c.Self, T::staticMetaObject));
}

// A program object handed to a script whose owner may free it during the run (a window's own
// table): once it is freed, the script's uses of it raise "Invalid object reference".
void WatchProgramObject(QObject *obj);

// Remembers a handler set on obj; Remove runs when the run ends (if obj still exists).
void KeepScriptHandler(QObject *obj, const QString &Event, int Routine,
                       std::function<void()> Remove);
// The script routine last set as the handler Event of obj; -1 for none.
int ScriptHandlerOf(const QObject *obj, const QString &Event);

// Called when a run ends: removes the script's handlers from every object and releases the
// objects of the run.
void EndScriptObjects();
// The number of objects of the run still alive.
int LiveScriptObjects();
