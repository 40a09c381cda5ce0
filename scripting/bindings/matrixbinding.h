// The two halves of the TMatrix table and what they share.
#pragma once

#include "scripting/bindings/bindinghelpers.h"

#include "matrix/matrix.h"
#include "matrix/vector.h"

inline TMatrix &M(const TPsCall &c) {
  return ScriptSelf<TMatrix>(c);
}
inline TMatrix *MArg(const TPsCall &c, int i) {
  return ScriptArg<TMatrix>(c, i);
}
inline TVector *VecArg(const TPsCall &c, int i) {
  return ScriptArg<TVector>(c, i);
}

// Create .. LUdecomposition, in declaration order.
std::vector<TBindingRow> MatrixMethodsToL();
// MakeValidColRange .. WriteToXMLStream.
std::vector<TBindingRow> MatrixMethodsFromM();
