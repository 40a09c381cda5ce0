// Variables as a debugger shows them: names, types and value texts, records, arrays and objects
// opened part by part, and watch expressions over them.
#pragma once

#include "platform/pascal/psexec.h"

#include <QString>

#include <vector>

struct TPsVarInfo {
  QString Name;      // the path as a watch would spell it: "P.XPOS", "A[2]"
  QString TypeName;  // Pascal spelling of the declared type
  QString Value;     // the engine's text of the value
  bool HasChildren = false;
  const TPsType *Type = nullptr;
  TPsValue Data;  // the value itself; its blocks are shared with the script
};

// Text of a value of type t: 42, 1.5, True, 'text', mdTwo, [mdOne, mdTwo], (X: 1; Y: 2),
// [1, 2, 3], nil, class TMATRIX. Arrays show their first 100 items, then "...".
QString PsValueText(const TPsValue &v, const TPsType *t);

// Global variables of the script and of the host, in declaration order.
std::vector<TPsVarInfo> PsGlobalVars(TPSExec &exec);
// Parameters, Result and locals of the routine at that place of the call stack (-1: innermost).
std::vector<TPsVarInfo> PsLocalVars(TPSExec &exec, int level = -1);
// Fields of a record, elements of an array, plain readable properties of an object.
std::vector<TPsVarInfo> PsChildren(TPSExec &exec, const TPsVarInfo &var);

// A watch expression: an expression of the script's operators over literals and variables (the
// routine's own before the globals), each followed by ".field", ".property", "[i]" and "[i, j]"
// selectors whose indices are ordinal expressions themselves; no routine is called. On failure
// false, with "(syntax error)", "(unknown identifier)", "(unknown property)",
// "(invalid parameter)" (index out of range), "(nil object)" or the text of a property routine's
// or an operator's exception as out.Value.
bool PsEvaluate(TPSExec &exec, const QString &expr, TPsVarInfo &out, int level = -1);
