// Arguments and results of natives beyond the engine's accessors and the array helpers
// (arrayargs.h): var outputs of any kind, the engine's stream and string-list objects, digests.
#pragma once

#include "platform/pascal/pscall.h"

#include <QStringList>

class QIODevice;

// A var parameter receives Value.
void SetVarArg(const TPsCall &c, int i, const TPsValue &Value);

// The device of an engine stream argument; raises for nil and for other objects.
QIODevice &StreamArg(const TPsCall &c, int i);
// The lines of a TStringList argument; nullptr for nil.
QStringList *StringListArg(const TPsCall &c, int i);

// A static script array of bytes (TSHACode) from the bytes given.
TPsValue StaticByteArray(const uint8_t *bytes, int n);
