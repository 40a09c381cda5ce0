// Checked conversions for Assign and AssignTo between components, with the platform's
// assignment error when the classes do not fit.
#pragma once

#include <QObject>

// Raises std::invalid_argument "Cannot assign a <SourceClass> to a <DestClass>".
[[noreturn]] void RaiseAssignmentError(const char *SourceClass, const char *DestClass);

// Source as a T, for Assign; the assignment error when it is no T (or nullptr).
template <class T>
const T &AssignSourceAs(const QObject *Source) {
  const auto *src = qobject_cast<const T *>(Source);
  if (!src)
    RaiseAssignmentError(Source ? Source->metaObject()->className() : "nil",
                         T::staticMetaObject.className());
  return *src;
}

// Dest as a T, for AssignTo; the assignment error when it is no T (or nullptr).
template <class T>
T &AssignDestAs(QObject *Dest) {
  auto *dest = qobject_cast<T *>(Dest);
  if (!dest)
    RaiseAssignmentError(T::staticMetaObject.className(),
                         Dest ? Dest->metaObject()->className() : "nil");
  return *dest;
}
