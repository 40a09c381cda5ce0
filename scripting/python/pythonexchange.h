// The module variables of a run: filled from the data set and the caller's arrays before the
// script, read back into them after it. The caller holds the interpreter lock.
#pragma once

#include "foundation/basetypes.h"
#include "scripting/python/pyinclude.h"

class TDataTable;

struct TPyRunInput {
  const TDoubleArray *Params = nullptr;
  const TDouble2DArray *MatX = nullptr, *MatY = nullptr;
  const TDouble2DArray *ResMat = nullptr;
};

// Sets workdir ... rowattrib, resmat, and matx, maty, params when they are not empty. Throws
// std::invalid_argument for a ragged array.
void FillModule(py::module_ &Module, const TDataTable &Table, const QString &Comment,
                const TPyRunInput &In);

// What the main namespace binds to colname, rowname and rowattrib before a run.
py::dict ListBindings(const py::dict &Main);

// Reads back dstore (only in the shape (nrofrows, nrofcolumns)), resmat (only in ResMat's shape;
// a one-dimensional array for a single column) and the comment from the module, then the names
// and class numbers: from the main namespace where the run bound them there anew (Before holds
// the bindings of before the run), else from the module. So a script may import the module in
// either style, or not at all. Throws at the first error; what was read before stays. The comment
// is stored only when its text changed (more than the wrapping in "<p>"). True when the data set,
// its names, class numbers or the text of its comment changed.
bool ReadBackModule(py::module_ &Module, const py::dict &Main, const py::dict &Before,
                    TDataTable &Table, QString &Comment, TDouble2DArray &ResMat);
// Reads back resmat alone, as ReadBackModule does: for scripts that only compute.
void ReadBackResult(const py::module_ &Module, TDouble2DArray &ResMat);
