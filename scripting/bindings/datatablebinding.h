// The parts of the TDataTable table and what they share.
#pragma once

#include "scripting/bindings/bindinghelpers.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

// The program's data table (DStore), bound before each run; nullptr while none is.
inline const TDataTable *ScriptDataTable = nullptr;

inline TDataTable &DT(const TPsCall &c) {
  return ScriptSelf<TDataTable>(c);
}
inline TDataTable *DTArg(const TPsCall &c, int i) {
  return ScriptArg<TDataTable>(c, i);
}
// Texts the table keeps in short strings.
inline QString ShortArg(const TPsCall &c, int i) {
  return c.Str(i).left(255);
}

// A member whose trace line the template notation cannot give (enumeration texts of their own):
// the native, the data flag, then Line while the monitor is on.
TBindingRow CustomTraced(const char *Decl, TPsNative Native, bool Data,
                         std::function<QString(const TPsCall &)> Line);
// "AND" .. "XORNOT" and "Unknown" .. "Ratio" as trace lines show them.
QString LogicOpText(int op);
QString MScaleText(int t);

// Cells, structure, names, attributes and copies, by member name.
std::vector<TBindingRow> DataTableCellMembers();
// Counting, summaries, transformations, sorting and files.
std::vector<TBindingRow> DataTableStatMembers();
std::vector<TPropertyRow> DataTableProperties();
// The members that reach no further than the table itself and are declared after the properties.
std::vector<TBindingRow> DataTableDiscardedMembers();
