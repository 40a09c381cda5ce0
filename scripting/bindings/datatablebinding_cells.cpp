// The script class TDataTable: construction, whole-table copies, copies to and from arrays,
// vectors and matrices, filling, structure, cell states, names, attributes and nominal identifiers.
#include "scripting/bindings/datatablebinding.h"

#include "foundation/numtotext.h"
#include "scripting/library/scriptstate.h"

namespace {

// A copy out of the table into the script's var array, which keeps what the table does not reach.
template <class A>
TPsNative CopyOut(int (TDataTable::*op)(A &, int, int, int, int) const) {
  // Serves the members with the array in argument 0 and four integers after it: the column or row,
  // the first and last position, and the element of the array where the copy starts.
  return [op](TPsCall &c) {
    // A local copy of the script's array, taken before the call, so the table writes into the
    // existing contents. Starting from an empty array would lose the elements outside the copied
    // range.
    A dest = ArrayArg<A>(c, 0);
    c.SetInt((DT(c).*op)(dest, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4)));
    // Without this step the script would get the result code but not the values, since the table
    // has filled only the local copy. If the table's method throws, the step is not reached and
    // the script's array stays as it was.
    SetVarArray(c, 0, dest);
  };
}

// The counterpart of CopyOut for a vector. The vector is an object reached through a pointer, so
// the table writes into the script's own vector and nothing has to be stored back afterwards.
TPsNative CopyOutVec(int (TDataTable::*op)(TVector *, int, int, int, int) const) {
  return [op](TPsCall &c) {
    c.SetInt((DT(c).*op)(ScriptArg<TVector>(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4)));
  };
}

TPsNative Slice(int (TDataTable::*op)(int, int, int, int, TDoubleArray &) const) {
  return [op](TPsCall &c) {
    // The array is the last parameter of the slice members, hence index 4 both here and in the
    // write back; the two must change together. The table receives it by reference, so a length
    // the table gives it reaches the script too.
    TDoubleArray dest = ArrayArg<TDoubleArray>(c, 4);
    c.SetInt((DT(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), dest));
    SetVarArray(c, 4, dest);
  };
}

// Serves the members for marked and for unmarked columns and rows alike; the member pointer makes
// the difference. The mask is cut to its low 8 bits, so 257 would act as 1, and the table's
// integer result goes back to the script.
TPsNative RemoveMarked(int (TDataTable::*op)(int, int, uint8_t)) {
  return [op](TPsCall &c) { c.SetInt((DT(c).*op)(ArgI(c, 0), ArgI(c, 1), uint8_t(c.Int(2)))); };
}

// Adapts a table method with one index and no result. It sets no data flag itself, so the row that
// uses it has to name the flag, as the rows for InsertRow and ClearNominalIDs do with dfAlways.
TPsNative OneIndex(void (TDataTable::*op)(int)) {
  return [op](TPsCall &c) { (DT(c).*op)(ArgI(c, 0)); };
}

// The same for methods without parameters. A method whose flag depends on which table was changed
// goes through Marking instead.
TPsNative NoArgs(void (TDataTable::*op)()) {
  return [op](TPsCall &c) { (DT(c).*op)(); };
}

// Changes of the program's table that windows must hear of although the members are unmarked.
void MarkProgramTable(const TPsCall &c) {
  // Compares addresses, not contents: a table the script created itself leaves the flag alone even
  // if it holds the same values. While no program table is bound, ScriptDataTable is nullptr and
  // matches no table.
  if (&DT(c) == ScriptDataTable) DataChangedByScript = true;
}

// For rows that carry dfNone and yet alter the marks of the table.
TPsNative Marking(void (TDataTable::*op)()) {
  return [op](TPsCall &c) {
    (DT(c).*op)();
    // Comes after the method, so the flag is not set when the method throws.
    MarkProgramTable(c);
  };
}

// Tests one column or one row, depending on the method given: argument 0 is its index and argument
// 1 the state, narrowed to a byte.
TPsNative HasState(bool (TDataTable::*op)(int, uint8_t) const) {
  return [op](TPsCall &c) { c.SetBool((DT(c).*op)(ArgI(c, 0), uint8_t(c.Int(1)))); };
}

// Extreme attribute of a range and where it is (var parameter 2).
TPsNative ExtremeAttrib(int (TDataTable::*op)(int, int, int &) const) {
  return [op](TPsCall &c) {
    // Starts at 0, which is not a valid column or row as these count from 1. If the method leaves
    // it untouched, the script gets this 0 and not a leftover value.
    int where = 0;
    c.SetInt((DT(c).*op)(ArgI(c, 0), ArgI(c, 1), where));
    // The position is written back in each call, whatever the function result is, so the script's
    // variable does not keep its former value.
    SetVar(c, 2, TPsValue::Int(where));
  };
}

// Goes through CustomTraced because the trace line shows the level as a word, not as a number. The
// two users read the table without changing it, hence the false for the data flag.
TBindingRow MLevel(const char *Decl, const char *Name,
                   TMScaleType (TDataTable::*op)(int, int) const) {
  // The name is turned into a string once and captured by value, so the trace function does not
  // depend on the caller's pointer.
  const QString name = QString::fromLatin1(Name);
  return CustomTraced(
      Decl, [op](TPsCall &c) { c.SetInt((DT(c).*op)(ArgI(c, 0), ArgI(c, 1))); }, false,
      [name](const TPsCall &c) {
        // Reads the result of the finished call, and may do so because CustomTraced supplies a
        // Result even when the script ignores the value. With columns 1 to 4 and a result of 1,
        // the line for FindLowestMLevel is "FindLowestMLevel (1,4): Nominal".
        return QStringLiteral("%1 (%2,%3): %4")
            .arg(name)
            .arg(c.Int(0))
            .arg(c.Int(1))
            .arg(MScaleText(int(PsDeref(*c.Result).I)));
      });
}

// Rows from FirstRow on take the attributes of SrcVec; rows outside the table are skipped.
int CopyRowAttFromArray(TDataTable &t, const TIntArray &src, int firstRow) {
  // Element i of src belongs to row firstRow + i, and firstRow may lie before the table as long as
  // some element still falls inside it.
  const int n = int(src.size());
  // The last element goes to row firstRow + n - 1, which is at least 1 only if firstRow > 1 - n.
  // With three elements, firstRow -1 is accepted, as the last one meets row 1, while -2 ends at
  // row 0 and gives -2.
  if (firstRow <= 1 - n || firstRow > t.NrOfRows()) return -2;
  // Reached with an empty array only if firstRow lies between 2 and the number of rows; for a
  // smaller firstRow the test above has already returned -2.
  if (n == 0) return -1;
  // Both ends are clamped to the table. With three elements, firstRow -1 and at least one row, the
  // loop runs for row 1 alone and takes src[2]; the first two elements are skipped.
  for (int r = std::max(firstRow, 1); r <= std::min(firstRow + n - 1, t.NrOfRows()); ++r)
    t.SetRowAttrib(r, src[size_t(r - firstRow)]);
  return 0;
}

// Fill and FillRandomNormal write the value matrix directly; the table then announces the change.
void FillValues(TPsCall &c, bool random) {
  // The two column bounds come first and then the two row bounds, unlike the members that take a
  // low corner and a high corner. Argument 4 is the fill value or the mean; argument 5, the
  // standard deviation, exists only for the random case and is read only there.
  TDataTable &t = DT(c);
  if (random)
    t.NumericData()->FillRandomGauss(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Real(4),
                                     c.Real(5));
  else
    t.NumericData()->Fill(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), c.Real(4));
  // Has to follow the write: the matrix was filled without going through the table, so the table
  // learns of the new values only from this call.
  t.ChangedData();
}

// In the rows, the last text is the template of the trace line. Its braces name parameters of the
// declaration, with R for the result, so a renamed parameter must be changed in both texts.
// Members that write into the table carry dfAlways, those that only copy out of it dfNone. Script
// and table names differ in places: the script's CopyDataRowTo1DArray calls the table's
// CopyDataRowToArray.
std::vector<TBindingRow> CopyMembers() {
  return {
      {"function CopyCellStatesFrom (ExtTab: TDataTable): boolean;",
       [](TPsCall &c) { c.SetBool(DT(c).CopyCellStatesFrom(DTArg(c, 0))); }, bkTraced, dfAlways,
       "CopyCellStatesFrom (ExtTab): {R:b}"},
      {"function CopyColumnFrom (ExtTab: TDataTable; SrcCol, DestCol: integer): integer;",
       [](TPsCall &c) { c.SetInt(DT(c).CopyColumnFrom(DTArg(c, 0), ArgI(c, 1), ArgI(c, 2))); },
       bkTraced, dfAlways, "CopyColumnFrom (ExtTab,{SrcCol},{DestCol}): {R}"},
      {"procedure Clone (ExtTab: TDataTable);", [](TPsCall &c) { DT(c).Clone(DTArg(c, 0)); },
       bkTraced, dfAlways, "Clone (ExtTab)"},
      {"function CopyDataColTo1DArray (var Dest: TDoubleArray; Col, FirstRow, LastRow, DestElem: "
       "integer): integer;",
       CopyOut<TDoubleArray>(&TDataTable::CopyDataColumnToArray), bkTraced, dfNone,
       "CopyDataColTo1DArray (Dest,{Col,FirstRow,LastRow,DestElem}): {R}"},
      {"function CopyDataColToVector (Dest: TVector; Col, FirstRow, LastRow, DestElem: integer): "
       "integer;",
       CopyOutVec(&TDataTable::CopyDataColumnToVector), bkTraced, dfNone,
       "CopyDataColToVector (Dest,{Col,FirstRow,LastRow,DestElem}): {R}"},
      {"function CopyDataFrom1DArray (Src: TDoubleArray; FirstElem, LastElem, Col, Row: integer; "
       "AsColumn: boolean): integer;",
       [](TPsCall &c) {
         // The overload of CopyDataFromArray for a single array: the element range, the target
         // column and row, and a boolean for the direction.
         c.SetInt(DT(c).CopyDataFromArray(ArrayArg<TDoubleArray>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                          ArgI(c, 3), ArgI(c, 4), c.Bool(5)));
       },
       bkTraced, dfAlways,
       "CopyDataFrom1DArray (Src,{FirstElem,LastElem,Col,Row},{AsColumn:b}): {R}"},
      {"function CopyDataFrom2DArray (Src: TDouble2DArray; SrcColLo, SrcRowLo, SrcColHi, "
       "SrcRowHi, Col, Row: integer): integer;",
       [](TPsCall &c) {
         // The same method name as for the 1D array; the element type given to ArrayArg and the
         // six integers select the overload for a 2D array. The first four integers are the low
         // and high corner of the source, column before row.
         c.SetInt(DT(c).CopyDataFromArray(ArrayArg<TDouble2DArray>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                          ArgI(c, 3), ArgI(c, 4), ArgI(c, 5), ArgI(c, 6)));
       },
       bkTraced, dfAlways,
       "CopyDataFrom2DArray (Src,{SrcColLo,SrcRowLo,SrcColHi,SrcRowHi,Col,Row},): {R}"},
      {"function CopyDataFromMatrix (MatSrc: TMatrix; SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, "
       "DstCol, DstRow: integer): integer;",
       [](TPsCall &c) {
         // The table method that the NumericData property uses as well. There the table is resized
         // to the matrix first; here no resize precedes the call.
         c.SetInt(DT(c).CopyDataFromMatrix(ScriptArg<TMatrix>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                           ArgI(c, 3), ArgI(c, 4), ArgI(c, 5), ArgI(c, 6)));
       },
       bkTraced, dfAlways,
       "CopyDataFromMatrix (MatSrc,{SrcColLo,SrcRowLo,SrcColHi,SrcRowHi,DstCol,DstRow},): {R}"},
      {"function CopyDataFromVector (Src: TVector; FirstElem, LastElem, Col, Row: integer; "
       "AsColumn: boolean): integer;",
       [](TPsCall &c) {
         // Arguments in the same order as for CopyDataFrom1DArray, with the vector passed as an
         // object and not as an array.
         c.SetInt(DT(c).CopyDataFromVector(ScriptArg<TVector>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                           ArgI(c, 3), ArgI(c, 4), c.Bool(5)));
       },
       bkTraced, dfAlways,
       "CopyDataFromVector (Src,{FirstElem,LastElem,Col,Row},{AsColumn:b}): {R}"},
      {"function CopyDataRowTo1DArray (var Dest: TDoubleArray; Row, FirstCol, LastCol, DestElem: "
       "integer): integer;",
       CopyOut<TDoubleArray>(&TDataTable::CopyDataRowToArray), bkTraced, dfNone,
       "CopyDataRowTo1DArray (Dest,{Row,FirstCol,LastCol,DestElem}): {R}"},
      {"function CopyDataRowToVector (Dest: TVector; Row, FirstCol, LastCol, DestElem: integer): "
       "integer;",
       CopyOutVec(&TDataTable::CopyDataRowToVector), bkTraced, dfNone,
       "CopyDataRowToVector (Dest,{Row,FirstCol,LastCol,DestElem}): {R}"},
      {"function CopyDataTo2DArray (var Dest: TDouble2DArray; SrcColLo, SrcRowLo, SrcColHi, "
       "SrcRowHi, DestCol, DestRow: integer): integer;",
       [](TPsCall &c) {
         // The same three steps as CopyOut, written out because this method takes six integers and
         // not four: copy the script's array, let the table write into it, store it back.
         TDouble2DArray dest = ArrayArg<TDouble2DArray>(c, 0);
         c.SetInt(DT(c).CopyDataToArray(dest, ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4),
                                        ArgI(c, 5), ArgI(c, 6)));
         SetVarArray(c, 0, dest);
       },
       bkTraced, dfNone,
       "CopyDataTo2DArray (Dest,{SrcColLo,SrcRowLo,SrcColHi,SrcRowHi,DestCol,DestRow}): {R}"},
      {"function CopyDataToMatrix (var Dest: TMatrix; SrcColLo, SrcRowLo, SrcColHi, SrcRowHi, "
       "DestCol, DestRow: integer): integer;",
       [](TPsCall &c) {
         // Dest is declared var, but the table fills the matrix object through its pointer, so the
         // script's variable keeps the same object and no write back is needed.
         c.SetInt(DT(c).CopyDataToMatrix(ScriptArg<TMatrix>(c, 0), ArgI(c, 1), ArgI(c, 2),
                                         ArgI(c, 3), ArgI(c, 4), ArgI(c, 5), ArgI(c, 6)));
       },
       bkTraced, dfNone,
       "CopyDataToMatrix ({SrcColLo,SrcRowLo,SrcColHi,SrcRowHi,DestCol,DestRow},): {R}"},
      {"procedure CopyFrom (ExtTab: TDataTable; SourceColLo, SourceRowLo, SourceColHi, "
       "SourceRowHi, DestCol, DestRow: integer);",
       [](TPsCall &c) {
         // The range in the source comes first, column before row, and then the target cell. The
         // table method is a procedure here, so no result is set.
         DT(c).CopyFrom(DTArg(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), ArgI(c, 5),
                        ArgI(c, 6));
       },
       bkTraced, dfAlways,
       "CopyFrom (ExtTab,{SourceColLo,SourceRowLo,SourceColHi,SourceRowHi,DestCol,DestRow});"},
      {"function DuplicateDataAsArray (var Dest: TDouble2DArray): integer;",
       [](TPsCall &c) {
         const TDataTable &t = DT(c);
         // The outer index is the column: a table of 3 columns and 5 rows gives 3 arrays of 5
         // values each. The array is sized here from the table, and nothing of the script's former
         // array is kept, in contrast to the other copies into arrays.
         TDouble2DArray dest(size_t(t.NrOfColumns()), TDoubleArray(size_t(t.NrOfRows())));
         c.SetInt(t.DuplicateDataAsArray(dest));
         SetVarArray(c, 0, dest);
       },
       bkTraced, dfNone, "DuplicateDataAsArray (Dest): {R}"},
      {"function SliceCol (Col, FirstRow, LastRow, Step: integer; var DstVec: TDoubleArray): "
       "integer;",
       Slice(&TDataTable::SliceCol), bkTraced, dfNone,
       "SliceCol ({Col,FirstRow,LastRow,Step},DstVec): {R}"},
      {"function SliceRow (Row, FirstCol, LastCol, Step: integer; var DstVec: TDoubleArray): "
       "integer;",
       Slice(&TDataTable::SliceRow), bkTraced, dfNone,
       "SliceRow ([{Row,FirstCol,LastCol,Step}]DstVec): {R}"},
  };
}

// Rows that change the table carry dfAlways, or dfNone together with a call to MarkProgramTable,
// which limits the flag to the program's table. A new member that changes values needs one of the
// two.
std::vector<TBindingRow> StructureMembers() {
  return {
      CreateRow<TDataTable>("constructor Create (AOwner: TComponent);"),
      FreeRow("procedure Free;", "TDataTable"),
      {"function Assign (Source: TDataTable): integer;",
       [](TPsCall &c) {
         const TDataTable *src = DTArg(c, 0);
         // A nil source leaves the table as it is and is reported to the script as -1; a real one
         // gives 0, whatever the table it came from contains.
         if (src) DT(c).Assign(src);
         c.SetInt(src ? 0 : -1);
         MarkProgramTable(c);
       },
       bkTraced, dfNone, "Assign (Source): {R}"},
      {"procedure Clear;", NoArgs(&TDataTable::Clear), bkDirect, dfAlways},
      {"procedure Fill (LowCol, HighCol, LowRow, HighRow: integer; Value: double);",
       [](TPsCall &c) { FillValues(c, false); }, bkTraced, dfAlways,
       "Fill ({LowCol,HighCol,LowRow,HighRow},{Value:r});"},
      {"function FillMarkedCells (Value: double; StateMask: byte): integer;",
       [](TPsCall &c) { c.SetInt(DT(c).FillMarkedCells(c.Real(0), uint8_t(c.Int(1)))); }, bkTraced,
       dfAlways, "FillMarkedCells ({Value:r},${StateMask:h2}): {R}"},
      {"procedure FillRandomNormal (LowCol, HighCol, LowRow, HighRow: integer; Mean, StdDev: "
       "double);",
       [](TPsCall &c) { FillValues(c, true); }, bkTraced, dfAlways,
       "FillRandomNormal ({LowCol,HighCol,LowRow,HighRow},{Mean,StdDev:r});"},
      {"procedure ExchangeColumns (c1, c2: integer);",
       [](TPsCall &c) {
         DT(c).ExchangeColumns(ArgI(c, 0), ArgI(c, 1));
         // The row carries dfNone, so this call alone reports the swap, and only for the program's
         // table: swapping columns in a table the script made for itself does not set the flag.
         MarkProgramTable(c);
       },
       bkTraced, dfNone, "ExchangeColumns ({c1,c2});"},
      {"procedure ExchangeRows (r1, r2: integer);",
       [](TPsCall &c) {
         DT(c).ExchangeRows(ArgI(c, 0), ArgI(c, 1));
         // As for the columns: drop this call and windows would go on showing the program's table
         // with its rows in the former order.
         MarkProgramTable(c);
       },
       bkTraced, dfNone, "ExchangeRows ({r1,r2});"},
      {"procedure InsertColumn (ix: integer);", OneIndex(&TDataTable::InsertColumn), bkTraced,
       dfAlways, "InsertColumn ({ix});"},
      {"procedure InsertRow (ix: integer);", OneIndex(&TDataTable::InsertRow), bkTraced, dfAlways,
       "InsertRow ({ix});"},
      {"procedure MirrorColumns;", NoArgs(&TDataTable::MirrorColumns), bkTraced, dfAlways,
       "MirrorColumns;"},
      {"procedure MirrorRows;", NoArgs(&TDataTable::MirrorRows), bkTraced, dfAlways, "MirrorRows;"},
      {"procedure RemoveColumn (ix: integer);", OneIndex(&TDataTable::RemoveColumn), bkTraced,
       dfAlways, "RemoveColumn ({ix});"},
      {"function RemoveMarkedColumns (FirstCol, LastCol: integer; CSMask: byte): integer;",
       RemoveMarked(&TDataTable::RemoveMarkedColumns), bkTraced, dfAlways,
       "RemoveMarkedColumns ({FirstCol,LastCol},${CSMask:h2}): {R}"},
      {"function RemoveMarkedRows (FirstRow, LastRow: integer; CSMask: byte): integer;",
       RemoveMarked(&TDataTable::RemoveMarkedRows), bkTraced, dfAlways,
       "RemoveMarkedRows ({FirstRow,LastRow},${CSMask:h2}): {R}"},
      {"function RemoveUnmarkedColumns (FirstCol, LastCol: integer; CSMask: byte): integer;",
       RemoveMarked(&TDataTable::RemoveUnmarkedColumns), bkTraced, dfAlways,
       "RemoveUnmarkedColumns ({FirstCol,LastCol},${CSMask:h2}): {R}"},
      {"function RemoveUnmarkedRows (FirstRow, LastRow: integer; CSMask: byte): integer;",
       RemoveMarked(&TDataTable::RemoveUnmarkedRows), bkTraced, dfAlways,
       "RemoveUnmarkedRows ({FirstRow,LastRow},${CSMask:h2}): {R}"},
      {"procedure RemoveRow (ix: integer);", OneIndex(&TDataTable::RemoveRow), bkTraced, dfAlways,
       "RemoveRow ({ix});"},
      {"function RemoveRows (FirstRow, LastRow: integer): integer;",
       [](TPsCall &c) { c.SetInt(DT(c).RemoveRows(ArgI(c, 0), ArgI(c, 1))); }, bkTraced, dfAlways,
       "RemoveRows ({FirstRow,LastRow}): {R}"},
      {"procedure Resize (NrCols, NrRows: integer);",
       [](TPsCall &c) { DT(c).Resize(ArgI(c, 0), ArgI(c, 1)); }, bkTraced, dfAlways,
       "Resize ({NrCols,NrRows});"},
  };
}

// Masks and states reach the script as integers and are narrowed to uint8_t before the table sees
// them, so only their low 8 bits count. Members that merely ask for a state carry dfNone.
std::vector<TBindingRow> StateMembers() {
  return {
      {"procedure ExchangeMarkings;", Marking(&TDataTable::ExchangeMarkings), bkTraced, dfNone,
       "ExchangeMarkings;"},
      {"function IfAnyCellHasCellState (LowCol, LowRow, HighCol, HighRow: integer; CellState: "
       "byte): boolean;",
       [](TPsCall &c) {
         // The range is given as low corner and high corner, column before row in both, in
         // contrast to Fill, where the two columns come first.
         c.SetBool(DT(c).IfAnyCellHasCellState(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3),
                                               uint8_t(c.Int(4))));
       },
       bkTraced, dfNone,
       "IfAnyCellHasCellState ({LowCol,LowRow,HighCol,HighRow},${CellState:h2}): {R:b}"},
      {"function IfColHasCellState (col: integer; CellState: byte): boolean;",
       HasState(&TDataTable::IfColHasCellState), bkTraced, dfNone,
       "IfColHasCellState ({col},${CellState:h2}): {R:b}"},
      {"function IfRowHasCellState (row: integer; CellState: byte): boolean;",
       HasState(&TDataTable::IfRowHasCellState), bkTraced, dfNone,
       "IfRowHasCellState ({row},${CellState:h2}): {R:b}"},
      {"procedure InvertCellStates (StateMask: byte);",
       [](TPsCall &c) { DT(c).InvertCellStates(uint8_t(c.Int(0))); }, bkTraced, dfAlways,
       "InvertCellStates (${StateMask:h2});"},
      {"procedure SetAllCellStates (CellState: byte);",
       [](TPsCall &c) { DT(c).SetAllCellStates(uint8_t(c.Int(0))); }, bkTraced, dfAlways,
       "SetAllCellStates (${CellState:h8});"},
      CustomTraced(
          "procedure SetCellStates (LowCol, LowRow, HighCol, HighRow: integer; CellState: byte; "
          "LogicOp: TLOgicOp);",
          [](TPsCall &c) {
            // The operator arrives as a number and is cast to the enumeration as it is;
            // LogicOpText turns the same number into the word for the trace line.
            DT(c).SetCellStates(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), uint8_t(c.Int(4)),
                                TLogicOp(c.Int(5)));
          },
          true,
          [](const TPsCall &c) {
            // Built by hand because a template cannot show the name of the operator. The last two
            // texts are filled in by one arg call, so neither is searched for the place marker of
            // the other.
            return QStringLiteral("SetCellStates (%1,%2,%3,%4,$%5,%6);")
                .arg(c.Int(0))
                .arg(c.Int(1))
                .arg(c.Int(2))
                .arg(c.Int(3))
                .arg(Hex(int(c.Int(4)), 8), LogicOpText(int(c.Int(5))));
          }),
      {"procedure UnmarkAllCells;", Marking(&TDataTable::UnmarkAllCells), bkTraced, dfNone,
       "UnmarkAllCells;"},
  };
}

// The attribute masks are cast to uint32_t, so a mask of $FFFFFFFF reaches the table with all 32
// bits set. The members for extremes share ExtremeAttrib, which relies on the var parameter being
// the third one in each declaration.
std::vector<TBindingRow> AttributeMembers() {
  return {
      {"function ColAttribLevels: integer;", [](TPsCall &c) { c.SetInt(DT(c).ColAttribLevels()); },
       bkTraced, dfNone, "ColAttribLevels: {R}"},
      {"function CopyRowAttFromArray (SrcVec: TIntArray; FirstRow: integer): integer;",
       [](TPsCall &c) {
         // Calls the function of this name defined above, with the table as its first argument;
         // its result codes 0, -1 and -2 go to the script unchanged.
         c.SetInt(CopyRowAttFromArray(DT(c), ArrayArg<TIntArray>(c, 0), ArgI(c, 1)));
       },
       bkTraced, dfAlways, "CopyRowAttFromArray ({SrcVec:list},{FirstRow}): {R}"},
      {"procedure CopyRowAttToArray (var TargetVec: TIntArray);",
       [](TPsCall &c) {
         const TDataTable &t = DT(c);
         // A new array of one element per row replaces the script's array, whatever its length
         // was. A table without rows gives an empty array.
         TIntArray atts(size_t(t.NrOfRows()));
         // Rows count from 1 and elements from 0, so in a table of 4 rows the attribute of row 4
         // ends up in element 3.
         for (int r = 1; r <= t.NrOfRows(); ++r) atts[size_t(r - 1)] = t.RowAttrib(r);
         SetVarArray(c, 0, atts);
       },
       bkTraced, dfNone, "CopyRowAttToArray ({TargetVec:list});"},
      {"function FindColIndex (ColID: string): integer;",
       [](TPsCall &c) { c.SetInt(DT(c).FindColIndex(ShortArg(c, 0))); }, bkTraced, dfNone,
       "FindColIndex (\"{ColID}\"): {R}"},
      {"function FindRowIndex (RowID: string): integer;",
       [](TPsCall &c) { c.SetInt(DT(c).FindRowIndex(ShortArg(c, 0))); }, bkTraced, dfNone,
       "FindRowIndex (\"{RowID}\"): {R}"},
      {"function MaxColAttrib (FirstCol, LastCol: longint; var Col: integer): integer;",
       ExtremeAttrib(&TDataTable::MaxColAttrib), bkTraced, dfNone,
       "MaxColAttrib ([{FirstCol,LastCol}],{Col}): {R}"},
      {"function MaxColNameLength: integer;",
       [](TPsCall &c) { c.SetInt(DT(c).MaxColNameLength()); }, bkTraced, dfNone,
       "MaxColNameLength: {R}"},
      {"function MaxRowAttrib (FirstRow, LastRow: longint; var Row: integer): integer;",
       ExtremeAttrib(&TDataTable::MaxRowAttrib), bkTraced, dfNone,
       "MaxRowAttrib ([{FirstRow,LastRow}],{Row}): {R}"},
      {"function MaxRowNameLength: integer;",
       [](TPsCall &c) { c.SetInt(DT(c).MaxRowNameLength()); }, bkTraced, dfNone,
       "MaxRowNameLength: {R}"},
      {"function MinColAttrib (FirstCol, LastCol: longint; var Col: integer): integer;",
       ExtremeAttrib(&TDataTable::MinColAttrib), bkTraced, dfNone,
       "MinColAttrib ([{FirstCol,LastCol}],{Col}): {R}"},
      {"function MinRowAttrib (FirstRow, LastRow: longint; var Row: integer): integer;",
       ExtremeAttrib(&TDataTable::MinRowAttrib), bkTraced, dfNone,
       "MinRowAttrib ([{FirstRow,LastRow}],{Row}): {R}"},
      {"function RowAttribLevels: integer;", [](TPsCall &c) { c.SetInt(DT(c).RowAttribLevels()); },
       bkTraced, dfNone, "RowAttribLevels: {R}"},
      {"procedure SetColAttributes (Attrib: integer; Mask: longword);",
       [](TPsCall &c) { DT(c).SetColAttributes(ArgI(c, 0), uint32_t(c.Int(1))); }, bkTraced,
       dfAlways, "SetColAttributes (${Attrib:h8},${Mask:h8});"},
      {"procedure SetRowAttributes (Attrib: integer; Mask: longword);",
       [](TPsCall &c) { DT(c).SetRowAttributes(ArgI(c, 0), uint32_t(c.Int(1))); }, bkTraced,
       dfAlways, "SetRowAttributes (${Attrib:h8},${Mask:h8});"},
  };
}

// Identifiers pass through ShortArg both when they are added and when they are looked up. An
// identifier of 300 characters is thus entered and searched for by its same first 255.
std::vector<TBindingRow> NominalMembers() {
  return {
      // an ordinal of 0 is a valid result too: the flag follows any change
      {"function AddNominalID (Col: integer; MScaleID: string): integer;",
       [](TPsCall &c) {
         const int r = DT(c).AddNominalID(ArgI(c, 0), ShortArg(c, 1));
         c.SetInt(r);
         // A negative result means no change to announce. The test does not ask which table was
         // changed, so a script's own table sets the flag too.
         if (r >= 0) DataChangedByScript = true;
       },
       bkTraced, dfNone, "AddNominalID ({Col},\"{MScaleID}\"): {R}"},
      {"function CheckDichotomousColumn (col: integer; var v1, v2: double): boolean;",
       [](TPsCall &c) {
         // Both values start at 0, and the script receives them even when the answer is false; it
         // then reads 0 unless the table has set something else.
         double v1 = 0, v2 = 0;
         c.SetBool(DT(c).CheckDichotomousColumn(ArgI(c, 0), v1, v2));
         SetVar(c, 1, TPsValue::Real(v1));
         SetVar(c, 2, TPsValue::Real(v2));
       },
       bkTraced, dfNone, "CheckDichotomousColumn ({col},{v1,v2:r}): {R:b}"},
      {"procedure ClearNominalIDs (Col: integer);", OneIndex(&TDataTable::ClearNominalIDs),
       bkTraced, dfAlways, "ClearNominalIDs ({Col});"},
      {"function CountNominalIDs (Col: integer): integer;",
       [](TPsCall &c) { c.SetInt(DT(c).CountNominalIDs(ArgI(c, 0))); }, bkTraced, dfNone,
       "CountNominalIDs ({Col}): {R}"},
      MLevel("function FindHighestMLevel (FirstCol, LastCol: longint): TMScaleType;",
             "FindHighestMLevel", &TDataTable::FindHighestMLevel),
      MLevel("function FindLowestMLevel (FirstCol, LastCol: longint): TMScaleType;",
             "FindLowestMLevel", &TDataTable::FindLowestMLevel),
      {"function IsDichotomousColumn (ColIx: integer): boolean;",
       [](TPsCall &c) { c.SetBool(DT(c).IsDichotomousColumn(ArgI(c, 0))); }, bkTraced, dfNone,
       "IsDichotomousColumn ({ColIx},): {R:b}"},
      {"procedure ListOfCategorialVars (var List: TIntArray);",
       [](TPsCall &c) { SetVarArray(c, 0, DT(c).ListOfCategorialVars()); }, bkTraced, dfNone,
       "ListOfCategorialVars ({List:all})"},
      {"function OrdinalOfNominalID (Col: integer; ID: string; IgnoreCase: boolean): integer;",
       [](TPsCall &c) {
         // Argument 2 is handed on as the choice to ignore case; the ordinal found, or whatever
         // the table returns for an unknown identifier, is passed on as it is.
         c.SetInt(DT(c).OrdinalOfNominalID(ArgI(c, 0), ShortArg(c, 1), c.Bool(2)));
       },
       bkTraced, dfNone, "OrdinalOfNominalID ({Col},\"{ID}\",{IgnoreCase:b}): {R}"},
  };
}

}  // namespace

// The wrapper does itself what the row fields do elsewhere: it calls the native, sets the flag and
// writes the trace line. The row is therefore marked bkDirect and carries no template.
TBindingRow CustomTraced(const char *Decl, TPsNative Native, bool Data,
                         std::function<QString(const TPsCall &)> Line) {
  // Native, Data and Line are captured by value, because the row lives on in the class binding
  // after the caller's arguments are gone.
  return {QString::fromLatin1(Decl),
          [Native, Data, Line](TPsCall &c) {
            TPsValue scratch;
            // A copy of the call record, so that Result can be redirected without altering the
            // caller's record. Result is a pointer: where the caller gave one, the copy holds the
            // same one and the value still arrives there.
            TPsCall call = c;
            // A script that ignores the function value passes no Result. The native needs a place
            // to write it and Line reads it from there, so a scratch value stands in for the
            // length of this call.
            if (!call.Result) call.Result = &scratch;
            Native(call);
            // After the native, so a call that throws neither sets the flag nor leaves a trace
            // line.
            if (Data) DataChangedByScript = true;
            // The text is built only while the monitor is on, and only now, when the result it may
            // show has been written.
            if (FuncMonOn) ScriptOut(Line(call));
          },
          bkDirect};
}

QString LogicOpText(int op) {
  // An operator outside the list, such as -1, is shown as its number, so a trace line can be
  // written for any value the script passes.
  return op >= 0 && op < int(LogicOpNames.size()) ? LogicOpNames[size_t(op)] : QString::number(op);
}

QString MScaleText(int t) {
  static const char *const names[] = {"Unknown", "Nominal", "Ordinal", "Interval", "Ratio"};
  // The limit 5 is the number of names above and has to grow with them. 1 gives "Nominal", while 7
  // has no name and gives "7".
  return t >= 0 && t < 5 ? QString::fromLatin1(names[t]) : QString::number(t);
}

// The order of the parts does not decide the order in the class, since Methods looks the rows up
// by name. Each part returns a temporary vector that lives until its loop ends, so its rows can be
// moved out.
std::vector<TBindingRow> DataTableCellMembers() {
  std::vector<TBindingRow> rows;
  for (auto part : {StructureMembers, CopyMembers, StateMembers, AttributeMembers, NominalMembers})
    for (TBindingRow &row : part()) rows.push_back(std::move(row));
  return rows;
}

// The order matters here: Methods takes the last row for CopyDataRowToArray, so a new declaration
// must go before it. These rows get a native made by DiscardedNative and call no table method
// themselves, even where the table has a method of the same name.
std::vector<TBindingRow> DataTableDiscardedMembers() {
  std::vector<TBindingRow> rows;
  for (const char *decl :
       {"function CopyDataColumnFromArray (Col: integer; SrcArray: TDoubleArray): integer;",
        "function CopyDataRowFromArray (Col: integer; SrcArray: TDoubleArray): integer;",
        "function CopyDataColumnFromVector (Col: integer; SrcVec: TVector): integer;",
        "function CopyDataRowFromVector (Row: integer; SrcVec: TVector): integer;",
        "function CopyDataColumnToArray (Col: integer; var DstArray: TDoubleArray): integer;",
        "function CopyDataRowToArray (Row: integer; var DstArray: TDoubleArray): integer;"}) {
    // The full declaration becomes the text of the row, while the native is given only the member
    // name taken from it.
    const QString head = QString::fromLatin1(decl);
    rows.emplace_back(head, DiscardedNative(BindingMemberName(head)), bkDiscarded);
  }
  return rows;
}
