// Arguments and results of natives that the engine's own accessors do not cover: var outputs,
// arrays, and the engine's stream and string-list objects.
#pragma once

#include "platform/pascal/psarrays.h"
#include "platform/pascal/pscall.h"

#include <QStringList>

class QIODevice;

// A var parameter receives Value.
void SetVarArg(const TPsCall &c, int i, const TPsValue &Value);
template <class V>
void SetVarArray(const TPsCall &c, int i, const V &vec) {
  SetVarArg(c, i, PsFromVector(vec));
}
template <class V>
V ArrayArg(const TPsCall &c, int i) {
  return PsToVector<V>(c.Arg(i));
}

// The device of a TStream argument; a nil or freed stream raises "Invalid object reference".
QIODevice &StreamArg(const TPsCall &c, int i);
// The lines of a TStringList argument; nullptr for nil.
QStringList *StringListArg(const TPsCall &c, int i);

// A static script array of bytes (TSHACode) from the bytes given.
TPsValue StaticByteArray(const uint8_t *bytes, int n);
