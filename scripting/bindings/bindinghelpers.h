// Small pieces the class tables share: constructors and Free, var parameters, script arrays,
// streams and the file names scripts give.
#pragma once

#include "foundation/basetypes.h"
#include "platform/pascal/psarrays.h"
#include "platform/pascal/psclasses.h"
#include "scripting/bindings/classbinding.h"
#include "scripting/bindings/scriptobjects.h"
#include "scripting/library/arrayargs.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/writerule.h"

#include <QIODevice>

// "constructor Create (AOwner: TComponent);": a new object of the run (the owner is not used, so
// that nothing frees the object twice).
template <class T>
TBindingRow CreateRow(const char *Decl) {
  return {QString::fromLatin1(Decl),
          [](TPsCall &c) { c.SetObject(AdoptScriptObject(std::make_unique<T>())); }, bkDirect};
}

inline TBindingRow FreeRow(const char *Decl, const char *ClassName) {
  const QString name = QString::fromLatin1(ClassName);
  return {QString::fromLatin1(Decl), [name](TPsCall &c) { FreeScriptObject(c, name); }, bkDirect};
}

// Writes to var parameter i.
inline void SetVar(const TPsCall &c, int i, const TPsValue &v) {
  c.Arg(i) = v;
}
inline void SetVarStr(const TPsCall &c, int i, const QString &v) {
  SetVar(c, i, TPsValue::Str(v));
}
inline void SetVarBool(const TPsCall &c, int i, bool v) {
  SetVar(c, i, TPsValue::Bool(v));
}

template <class V>
V ArrayArg(const TPsCall &c, int i) {
  return PsToVector<V>(c.Arg(i));
}
template <class V>
void SetVarArray(const TPsCall &c, int i, const V &v) {
  SetVar(c, i, PsFromVector(v));
}
// A value parameter's dynamic array is the caller's: its elements take the values in place, its
// length stays.
void WriteElementsInPlace(const TPsCall &c, int i, const TDoubleArray &values);

// Writer's result on the file named by argument i, written through the write rule (which raises
// when it refuses the file).
template <class F>
decltype(auto) WriteFileArg(const TPsCall &c, int i, F &&Writer) {
  return WriteScriptFile(c.Str(i), std::forward<F>(Writer));
}
// A file name the script reads.
QString ReadFileArg(const TPsCall &c, int i);

// The bool, int, real or string of an object's getter as a script result.
inline void SetResult(const TPsCall &c, bool v) {
  c.SetBool(v);
}
inline void SetResult(const TPsCall &c, int v) {
  c.SetInt(v);
}
inline void SetResult(const TPsCall &c, double v) {
  c.SetReal(v);
}
inline void SetResult(const TPsCall &c, const QString &v) {
  c.SetStr(v);
}
