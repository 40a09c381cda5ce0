// The script class TDataTable: its properties and its table in declaration order.
#include "scripting/bindings/datatablebinding.h"

#include "scripting/bindings/classtables.h"
#include "scripting/library/scriptstate.h"

#include <map>

namespace {

// Names and row labels longer than this are cut before the table sees them.
constexpr int MaxNameDTWidth = 50;

// Replaces the table's values with a copy of the script's matrix, which stays the script's.
void WriteNumericData(TPsCall &c) {
  // DT yields the table the script called the member on, as a reference, so the resize and the
  // copy below act on that object itself and not on a duplicate.
  TDataTable &t = DT(c);
  const TMatrix *m = ScriptArg<TMatrix>(c, 0);
  // Two assignments end here without touching the table: a nil matrix, and the table's own matrix
  // handed back, as in T.NumericData := T.NumericData. The second must be caught before Resize,
  // because source and destination would then be the same object and the resize would act on the
  // values still to be read.
  if (!m || m == t.NumericData()) return;
  // The table takes the size of the matrix first, so the copy that follows has a cell for each
  // value: a matrix of 3 columns and 5 rows makes a table of 3 by 5 whatever size it had before.
  t.Resize(m->NrOfColumns(), m->NrOfRows());
  // The source range runs from column 1, row 1 to the last column and row, and lands at column 1,
  // row 1. Indices are 1-based on both sides.
  t.CopyDataFromMatrix(m, 1, 1, m->NrOfColumns(), m->NrOfRows(), 1, 1);
}

// A cell outside the table is a run-time error naming the index and the size, as an array index
// out of range is: an off-by-one loop must not read 0 and go on.
void CheckCell(const TPsCall &c) {
  // The error is thrown and not returned, so a caller such as OfCell needs no test of its own:
  // code after CheckCell runs only for a cell that exists.
  const TDataTable &t = DT(c);
  const int col = ArgI(c, 0), row = ArgI(c, 1);
  // Valid columns are 1 to NrOfColumns, both included; 0 is out of range. In a table without
  // columns no index passes, since 1 > 0 already holds. The column is tested before the row, so
  // when both are wrong the message names the column.
  if (col < 1 || col > t.NrOfColumns())
    throw EPsScriptError(QStringLiteral("ERangeError"),
                         QStringLiteral("Column index %1 out of range (the table has %2 columns)")
                             .arg(col)
                             .arg(t.NrOfColumns()));
  // Reached only with a valid column. For a table of 4 rows, row 5 gives "Row index 5 out of range
  // (the table has 4 rows)".
  if (row < 1 || row > t.NrOfRows())
    throw EPsScriptError(QStringLiteral("ERangeError"),
                         QStringLiteral("Row index %1 out of range (the table has %2 rows)")
                             .arg(row)
                             .arg(t.NrOfRows()));
}

// An accessor of one cell, checked first.
TPsNative OfCell(TPsNative Op) {
  // The returned native keeps its own copy of Op, since it is stored in the table of properties
  // and called long after OfCell has returned. It expects the column in argument 0 and the row in
  // argument 1, which is where CheckCell looks; a value to be written comes third and is left to
  // Op.
  return [Op](TPsCall &c) {
    CheckCell(c);
    Op(c);
  };
}

// This setter is written out instead of being wrapped by OfCell because it treats its two kinds of
// failure differently: a bad index stops the script, a refused value does not.
void WriteElemNominal(TPsCall &c) {
  // The check stays outside the try block. Inside it, the catch-all would swallow the range error
  // and an index out of range would pass unnoticed.
  CheckCell(c);
  try {
    // ShortArg cuts the text to 255 characters before the table sees it, as AddNominalID and
    // OrdinalOfNominalID do, so a longer text is treated alike on all three ways.
    DT(c).SetElemNominal(ArgI(c, 0), ArgI(c, 1), ShortArg(c, 2));
    // The flag is set by hand because the row for ElemNominal names no data flag. It stands after
    // the write, so an exception skips it and a cell that was not changed is not announced as a
    // change.
    DataChangedByScript = true;
  } catch (...) {
    // a failed write of a nominal value leaves the cell as it was; the script goes on
  }
}

// The const members that take a column and a row and return a V. Callers of ReadCell name V
// themselves, and the member's return type must be exactly that type for the code to compile.
template <class V>
using TCellRead = V (TDataTable::*)(int, int) const;

// A cell without a number reads NaN (Elem) or an empty text (ElemNominal), never the value
// stored under it.
template <class V>
TPsNative ReadCell(TCellRead<V> op) {
  // V also fixes the type handed to SetResult, so one template serves the numeric, text and
  // boolean readers. The member pointer is captured by value and applied to the table of the call
  // at hand, so one native works for any table.
  return OfCell([op](TPsCall &c) { SetResult(c, V((DT(c).*op)(ArgI(c, 0), ArgI(c, 1)))); });
}

}  // namespace

// Each row gives the name, the type followed by the index types, the reader, the writer and the
// data flag; a nullptr writer, as for IsNumber, means there is none. A writer finds the indices
// first and the value last: Elem[2,3] := 1.5 arrives as 2, 3 and 1.5, while NrOfRows := 10 has its
// value in argument 0.
std::vector<TPropertyRow> DataTableProperties() {
  // Rows built with OfCell or ReadCell, and WriteElemNominal, check the cell here; the remaining
  // indexed rows pass their index straight to the table. A new property of one cell needs the
  // wrapper to report a bad index the same way. ColName and RowName cut the text on writing, so a
  // name of 60 characters reads back with at most 50.
  return {
      {"CellState", "byte integer integer",
       OfCell([](TPsCall &c) { c.SetInt(DT(c).CellState(ArgI(c, 0), ArgI(c, 1))); }),
       OfCell([](TPsCall &c) { DT(c).SetCellState(ArgI(c, 0), ArgI(c, 1), uint8_t(c.Int(2))); }),
       dfAlways},
      {"ColAttrib", "integer integer", [](TPsCall &c) { c.SetInt(DT(c).ColAttrib(ArgI(c, 0))); },
       [](TPsCall &c) { DT(c).SetColAttrib(ArgI(c, 0), ArgI(c, 1)); }, dfAlways},
      {"ColName", "string integer", [](TPsCall &c) { c.SetStr(DT(c).ColName(ArgI(c, 0))); },
       [](TPsCall &c) { DT(c).SetColName(ArgI(c, 0), c.Str(1).left(MaxNameDTWidth)); }, dfAlways},
      {"Comment", "string", [](TPsCall &c) { c.SetStr(DT(c).Comment()); },
       [](TPsCall &c) { DT(c).SetComment(c.Str(0)); }, dfAlways},
      {"Elem", "double integer integer", ReadCell<double>(&TDataTable::NumberOrNaN),
       OfCell([](TPsCall &c) { DT(c).SetElem(ArgI(c, 0), ArgI(c, 1), c.Real(2)); }), dfAlways},
      {"ElemNominal", "string integer integer", ReadCell<QString>(&TDataTable::ElemNominal),
       WriteElemNominal},
      {"IsNumber", "boolean integer integer", ReadCell<bool>(&TDataTable::IsNumber), nullptr},
      {"IsEmpty", "boolean integer integer", ReadCell<bool>(&TDataTable::IsEmpty),
       OfCell([](TPsCall &c) { DT(c).SetIsEmpty(ArgI(c, 0), ArgI(c, 1), c.Bool(2)); }), dfAlways},
      {"IsImputed", "boolean integer integer", ReadCell<bool>(&TDataTable::IsImputed),
       OfCell([](TPsCall &c) { DT(c).SetIsImputed(ArgI(c, 0), ArgI(c, 1), c.Bool(2)); }), dfAlways},
      {"MScaleType", "TMScaleType integer",
       [](TPsCall &c) { c.SetInt(DT(c).MScaleType(ArgI(c, 0))); },
       [](TPsCall &c) { DT(c).SetMScaleType(ArgI(c, 0), TMScaleType(c.Int(1))); }, dfAlways},
      {"NominalID", "string integer integer",
       [](TPsCall &c) { c.SetStr(DT(c).NominalID(ArgI(c, 0), ArgI(c, 1))); },
       [](TPsCall &c) { DT(c).SetNominalID(ArgI(c, 0), ArgI(c, 1), ShortArg(c, 2)); }, dfAlways},
      {"NrOfColumns", "integer", [](TPsCall &c) { c.SetInt(DT(c).NrOfColumns()); },
       [](TPsCall &c) { DT(c).SetNrOfColumns(ArgI(c, 0)); }, dfAlways},
      {"NrOfRows", "integer", [](TPsCall &c) { c.SetInt(DT(c).NrOfRows()); },
       [](TPsCall &c) { DT(c).SetNrOfRows(ArgI(c, 0)); }, dfAlways},
      // the copy changes the table's values: windows must hear of it
      {"NumericData", "TMatrix", [](TPsCall &c) { c.SetObject(DT(c).NumericData()); },
       WriteNumericData, dfAlways},
      {"RowAttrib", "integer integer", [](TPsCall &c) { c.SetInt(DT(c).RowAttrib(ArgI(c, 0))); },
       [](TPsCall &c) { DT(c).SetRowAttrib(ArgI(c, 0), ArgI(c, 1)); }, dfAlways},
      {"RowName", "string integer", [](TPsCall &c) { c.SetStr(DT(c).RowName(ArgI(c, 0))); },
       [](TPsCall &c) { DT(c).SetRowName(ArgI(c, 0), c.Str(1).left(MaxNameDTWidth)); }, dfAlways},
  };
}

namespace {

// The members before the properties, in declaration order.
const char *const DeclarationOrder[] = {"Create",
                                        "Free",
                                        "Assign",
                                        "AddNominalID",
                                        "CheckDichotomousColumn",
                                        "Clear",
                                        "ClearNominalIDs",
                                        "ColAttribLevels",
                                        "CopyCellStatesFrom",
                                        "CopyColumnFrom",
                                        "Clone",
                                        "CopyDataColTo1DArray",
                                        "CopyDataColToVector",
                                        "CopyDataFrom1DArray",
                                        "CopyDataFrom2DArray",
                                        "CopyDataFromMatrix",
                                        "CopyDataFromVector",
                                        "CopyDataRowTo1DArray",
                                        "CopyDataRowToArray",
                                        "CopyDataRowToVector",
                                        "CopyDataTo2DArray",
                                        "CopyDataToMatrix",
                                        "CopyFrom",
                                        "CopyRowAttFromArray",
                                        "CopyRowAttToArray",
                                        "CountEmptyCells",
                                        "CountImputedCells",
                                        "CountMarkedCellsInColumn",
                                        "CountMarkedCellsInRow",
                                        "CountNominalIDs",
                                        "CountNumCells",
                                        "CountValidCells",
                                        "CreateContingencyTable",
                                        "DuplicateDataAsArray",
                                        "ExchangeColumns",
                                        "ExchangeMarkings",
                                        "ExchangeRows",
                                        "ExportAsASCFile",
                                        "ExportAsCSVFile",
                                        "Fill",
                                        "FillMarkedCells",
                                        "FillRandomNormal",
                                        "FindCells",
                                        "FindColIndex",
                                        "FindHighestMLevel",
                                        "FindLowestMLevel",
                                        "FindRowIndex",
                                        "GeometricMeanOfNumCells",
                                        "HarmonicMeanOfNumCells",
                                        "IfAnyCellHasCellState",
                                        "IfColHasCellState",
                                        "IfRowHasCellState",
                                        "ImportASCFile",
                                        "ImportCSVFile",
                                        "InsertColumn",
                                        "InsertRow",
                                        "InvertCellStates",
                                        "IsConstantColumn",
                                        "IsConstantRow",
                                        "IsDichotomousColumn",
                                        "ListOfCategorialVars",
                                        "MaxColAttrib",
                                        "MaxColNameLength",
                                        "MaxRowAttrib",
                                        "MaxRowNameLength",
                                        "MeanCenterNumCellColumns",
                                        "MeanCenterNumCellRows",
                                        "MeanVarOfMarkedCells",
                                        "MeanVarOfNumCells",
                                        "MinColAttrib",
                                        "MinMaxOfMarkedCells",
                                        "MinMaxOfNumCells",
                                        "MinMaxOfValidCells",
                                        "MinRowAttrib",
                                        "MirrorColumns",
                                        "MirrorRows",
                                        "OrdinalOfNominalID",
                                        "PercentileOfMarkedCells",
                                        "PercentileOfNumCells",
                                        "QuartilesOfMarkedCells",
                                        "QuartilesOfNumCells",
                                        "ReadFromASC",
                                        "RemoveColumn",
                                        "RemoveMarkedColumns",
                                        "RemoveMarkedRows",
                                        "RemoveUnmarkedColumns",
                                        "RemoveUnmarkedRows",
                                        "RemoveRow",
                                        "RemoveRows",
                                        "Resize",
                                        "RowAttribLevels",
                                        "Serialize",
                                        "SetAllCellStates",
                                        "SetCellStates",
                                        "SetColAttributes",
                                        "SetRowAttributes",
                                        "SliceCol",
                                        "SliceRow",
                                        "SortColAttributes",
                                        "SortColNames",
                                        "SortCols",
                                        "SortRowAttributes",
                                        "SortRowNames",
                                        "SortRows",
                                        "StandardizeNumCellColumns",
                                        "StandardizeNumCellRows",
                                        "SumOfMarkedCells",
                                        "SumOfNumCells",
                                        "UnmarkAllCells"};

// Puts the rows gathered from the other functions into the order of DeclarationOrder. A new method
// needs an entry in that list as well as a row: a row whose name is not listed stays in the map
// and does not reach the class.
std::vector<TBindingRow> Methods() {
  std::map<QString, TBindingRow> byName;
  // The last row of this vector must be the one for CopyDataRowToArray, since back() picks it by
  // position. The map gets a copy, because the vector itself is appended to the result further
  // down.
  std::vector<TBindingRow> discarded = DataTableDiscardedMembers();
  // the discarded CopyDataRowToArray is declared among the members too
  byName.emplace(QStringLiteral("CopyDataRowToArray"), discarded.back());
  // emplace keeps the first entry for a name, so the discarded CopyDataRowToArray entered above
  // would win over a later row of that name. std::move is only a cast here: the name is taken from
  // row.Decl before emplace moves the row into the map.
  for (auto part : {DataTableCellMembers, DataTableStatMembers})
    for (TBindingRow &row : part()) byName.emplace(BindingMemberName(row.Decl), std::move(row));
  std::vector<TBindingRow> rows;
  for (const char *name : DeclarationOrder) {
    auto it = byName.find(QString::fromLatin1(name));
    // A listed name without a row is skipped without a message. The row is copied and stays in the
    // map, so a name listed twice would give two complete rows.
    if (it != byName.end()) rows.push_back(it->second);
  }
  // These rows follow the ordered ones and keep their own order. CopyDataRowToArray therefore
  // occurs twice in the result, once at its listed place and once at the end.
  for (TBindingRow &row : discarded) rows.push_back(std::move(row));
  return rows;
}

}  // namespace

const TClassBinding &TDataTableBinding() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference. C++ guarantees that this initialization runs once even if two threads arrive
  // together; later calls return the same object without building the rows again.
  static const TClassBinding b{QStringLiteral("TDataTable"), Methods(), DataTableProperties()};
  return b;
}
