// The script class TDataTable: counting, summaries, transformations, sorting and data files.
#include "scripting/bindings/datatablebinding.h"

#include "scripting/library/scriptstate.h"

namespace {

using TRange = int (TDataTable::*)(int, int, int, int) const;

// Wraps a TDataTable method in a native, so a table row only has to name the method. Script
// parameters 0 to 3 go to op in the order LowCol, LowRow, HighCol, HighRow, so a head bound
// through this must begin with those four integers. The closure holds its own copy of op and can
// outlive this call.
TPsNative Count(TRange op) {
  return
      [op](TPsCall &c) { c.SetInt((DT(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3))); };
}

// The mask is a byte in the script head. The cast keeps the low eight bits, so 257 would reach op
// as 1.
TPsNative CountMarked(int (TDataTable::*op)(int, uint8_t) const) {
  return [op](TPsCall &c) { c.SetInt((DT(c).*op)(ArgI(c, 0), uint8_t(c.Int(1)))); };
}

// The var parameter is written whatever op answers. After a false result the script reads what op
// left in v, which is 0 if op did not assign it.
TPsNative Constant(bool (TDataTable::*op)(int, double &) const) {
  return [op](TPsCall &c) {
    double v = 0;
    c.SetBool((DT(c).*op)(ArgI(c, 0), v));
    SetVar(c, 1, TPsValue::Real(v));
  };
}

// A real over the number cells of a range and their count (var parameter 4).
TPsNative OverNumCells(double (TDataTable::*op)(int, int, int, int, int &) const) {
  // Position 4 is fixed here, so the head must put the count directly after the four bounds. The
  // cell range keeps the same positions as in Count.
  return [op](TPsCall &c) {
    int n = 0;
    c.SetReal((DT(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), n));
    SetVar(c, 4, TPsValue::Int(n));
  };
}

// Two reals of a range (the last two var parameters), the count as the result.
TPsNative TwoReals(int (TDataTable::*op)(int, int, int, int, double &, double &) const) {
  // The two reals come back in the order op takes them: a to parameter 4 and b to parameter 5, for
  // instance Mean then Variance, or Minimum then Maximum. They start at 0, so an op that finds
  // nothing and assigns nothing hands back zeros.
  return [op](TPsCall &c) {
    double a = 0, b = 0;
    c.SetInt((DT(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), a, b));
    SetVar(c, 4, TPsValue::Real(a));
    SetVar(c, 5, TPsValue::Real(b));
  };
}

// Works as TwoReals does, but the state byte takes position 4 and moves the two var parameters to
// 5 and 6. The two factories cannot be swapped for one head without writing to the wrong
// parameters.
TPsNative TwoMarkedReals(int (TDataTable::*op)(int, int, int, int, uint8_t, double &, double &)
                             const) {
  return [op](TPsCall &c) {
    double a = 0, b = 0;
    c.SetInt((DT(c).*op)(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), uint8_t(c.Int(4)), a, b));
    SetVar(c, 5, TPsValue::Real(a));
    SetVar(c, 6, TPsValue::Real(b));
  };
}

// Serves sorting of both columns and rows. Parameter 0 is the line that holds the sort keys: a row
// index for SortCols, a column index for SortRows. The flag for the headers comes last, after the
// four bounds.
TPsNative SortByIndex(void (TDataTable::*op)(int, bool, int, int, int, int, bool)) {
  return [op](TPsCall &c) {
    (DT(c).*op)(ArgI(c, 0), c.Bool(1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), ArgI(c, 5), c.Bool(6));
  };
}

TPsNative SortAttributes(void (TDataTable::*op)(bool, int, int, int, int)) {
  return
      [op](TPsCall &c) { (DT(c).*op)(c.Bool(0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4)); };
}

// Ascending and IgnoreCase are both booleans and stand next to each other. A head with the two
// exchanged would still compile and would sort with the flags swapped, so its order must match
// that of the method.
TPsNative SortNames(void (TDataTable::*op)(bool, bool, int, int, int, int)) {
  return [op](TPsCall &c) {
    (DT(c).*op)(c.Bool(0), c.Bool(1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4), ArgI(c, 5));
  };
}

// Moves from the vector's indices, which start at 1, to the array's, which start at 0: with three
// elements, GetVal(1), GetVal(2) and GetVal(3) land in a[0], a[1] and a[2]. An empty vector gives
// an empty array.
TDoubleArray VectorValues(const TVector &v) {
  TDoubleArray a(size_t(v.NrOfElem()));
  for (int i = 1; i <= v.NrOfElem(); ++i) a[size_t(i - 1)] = v.GetVal(i);
  return a;
}

// Centring or standardising with work vectors; the script's arrays get their values only when
// the table's operation succeeded.
TPsNative Centred(void (TDataTable::*op)(TVector *), bool columns) {
  return [op, columns](TPsCall &c) {
    TDataTable &t = DT(c);
    TVector means;
    // The vector gets its length before op runs, one mean for each column or each row. A table of
    // 3 columns and 5 rows needs 3 means when columns is true and 5 when it is false, so the flag
    // must agree with the method passed as op.
    means.SetNrOfElem(columns ? t.NrOfColumns() : t.NrOfRows());
    (t.*op)(&means);
    // An exception from op leaves the native before this line, which is what keeps the script's
    // old array in that case.
    SetVarArray(c, 0, VectorValues(means));
  };
}

TPsNative Standardized(void (TDataTable::*op)(TVector *, TVector *), bool columns) {
  return [op, columns](TPsCall &c) {
    TDataTable &t = DT(c);
    TVector means, sds;
    means.SetNrOfElem(columns ? t.NrOfColumns() : t.NrOfRows());
    // Taking the length from means keeps the two results parallel: the same index in both arrays
    // belongs to the same column or row.
    sds.SetNrOfElem(means.NrOfElem());
    (t.*op)(&means, &sds);
    // Both arrays are written after op has returned, so the script does not get new means beside
    // old deviations when op throws.
    SetVarArray(c, 0, VectorValues(means));
    SetVarArray(c, 1, VectorValues(sds));
  };
}

// Gives the trace the delimiter as a character instead of its number: 2 becomes a semicolon and 5
// a tab. A number outside 0 to 5 is shown in digits, so 6 becomes "6".
QString DelimiterText(int d) {
  // The position in this array is the number the script passes for TCSVDelimiters. A further
  // delimiter needs both an entry here and a higher bound in the test below. Entry 0 yields a
  // string of one NUL character, not an empty string.
  static const char16_t chars[] = {0, u' ', u';', u',', u':', u'\t'};
  return d >= 0 && d < 6 ? QString(QChar(chars[d])) : QString::number(d);
}

QString BoolText(const TPsCall &c, int i) {
  return c.Bool(i) ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// An import reads into a table of its own; the script's table takes it over only when the whole
// file was read, so a bad file leaves it as it was.
int ImportWhole(TDataTable &t, const std::function<int(TDataTable &)> &read,
                const std::function<bool(int)> &wholeFileRead) {
  // Local to the call, so whatever a failed import has read into it is discarded on return. If
  // read throws, t has not been touched either.
  TDataTable fresh;
  const int code = read(fresh);
  // The caller supplies the test because the importers judge their codes differently: the ASC
  // import accepts ascOK alone, while the CSV import asks CSVImportReadTheFile. The code itself
  // goes back to the script unchanged in both cases.
  if (wholeFileRead(code)) t.TakeContentsOf(fresh);
  return code;
}

// A row joins the Pascal head, the native behind it and the text of its trace. The names in braces
// in the trace text are the parameter names of the head, and R is the result, so a renamed
// parameter has to be changed in both strings. The native goes by position only and does not
// notice a rename.
std::vector<TBindingRow> CountMembers() {
  return {
      {"function CountEmptyCells (LowCol, LowRow, HighCol, HighRow: integer): integer;",
       Count(&TDataTable::CountEmptyCells), bkTraced, dfNone,
       "CountEmptyCells ({LowCol,LowRow,HighCol,HighRow}): {R}"},
      {"function CountImputedCells (LowCol, LowRow, HighCol, HighRow: integer): integer;",
       Count(&TDataTable::CountImputedCells), bkTraced, dfNone,
       "CountImputedCells ({LowCol,LowRow,HighCol,HighRow}): {R}"},
      {"function CountMarkedCellsInColumn (Col: integer; StateMask: byte): integer;",
       CountMarked(&TDataTable::CountMarkedCellsInColumn), bkTraced, dfNone,
       "CountMarkedCellsInColumn ({Col},${StateMask:h2}): {R}"},
      {"function CountMarkedCellsInRow (Row: integer; StateMask: byte): integer;",
       CountMarked(&TDataTable::CountMarkedCellsInRow), bkTraced, dfNone,
       "CountMarkedCellsInRow ({Row},${StateMask:h2}): {R}"},
      {"function CountNumCells (LowCol, LowRow, HighCol, HighRow: integer): integer;",
       Count(&TDataTable::CountNumCells), bkTraced, dfNone,
       "CountNumCells ({LowCol,LowRow,HighCol,HighRow}): {R}"},
      {"function CountValidCells (LowCol, LowRow, HighCol, HighRow: integer): integer;",
       Count(&TDataTable::CountValidCells), bkTraced, dfNone,
       "CountValidCells ({LowCol,LowRow,HighCol,HighRow}): {R}"},
      {"function FindCells (Limit, Limit2: double; CompareOp: TCompareMode; LowCol, LowRow, "
       "HighCol, HighRow: integer; var CellList: TInt2DArray): integer;",
       [](TPsCall &c) {
         // FindCells fills this local list, so the call must come before the list is handed to
         // parameter 7. The function result is set separately from the same call.
         TInt2DArray list;
         // The compare mode arrives as a number and is cast, so the script's enumeration must list
         // its values in the same order as TCompareMode.
         c.SetInt(DT(c).FindCells(c.Real(0), c.Real(1), TCompareMode(c.Int(2)), ArgI(c, 3),
                                  ArgI(c, 4), ArgI(c, 5), ArgI(c, 6), list));
         SetVarArray(c, 7, list);
       },
       bkTraced, dfNone,
       "FindCells ({Limit,Limit2:r},{CompareOp},{LowCol,LowRow,HighCol,HighRow},CellList): {R}"},
      {"function IsConstantColumn (ColIx: longint; var ConstVal: double): boolean;",
       Constant(&TDataTable::IsConstantColumn), bkTraced, dfNone,
       "IsConstantColumn ({ColIx},{ConstVal:r}): {R:b}"},
      {"function IsConstantRow (RowIx: longint; var ConstVal: double): boolean;",
       Constant(&TDataTable::IsConstantRow), bkTraced, dfNone,
       "IsConstantRow ({RowIx},{ConstVal:r}): {R:b}"},
  };
}

// Heads that start with the four bounds and end in the var parameters use the shared factories.
// The others have their own lambdas, because an extra leading parameter or a state byte among the
// var parameters shifts the positions.
std::vector<TBindingRow> SummaryMembers() {
  return {
      {"function CreateContingencyTable (Col1, Col2, LowRow, HighRow: longint; var ContTab: "
       "TInt2DArray): integer;",
       [](TPsCall &c) {
         TInt2DArray tab;
         // These four integers are two columns and a row span, not a cell range, so the order is
         // Col1, Col2, LowRow, HighRow.
         c.SetInt(
             DT(c).CreateContingencyTable(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), tab));
         SetVarArray(c, 4, tab);
       },
       bkTraced, dfNone, "CreateContingencyTable ({Col1,Col2,LowRow,HighRow},ContTab): {R}"},
      {"function GeometricMeanOfNumCells (LowCol, LowRow, HighCol, HighRow: integer; var "
       "NumData: integer): double;",
       OverNumCells(&TDataTable::GeometricMeanOfNumCells), bkTraced, dfNone,
       "GeometricMeanOfNumCells ([{LowCol,LowRow,HighCol,HighRow}],{NumData}): {R:r}"},
      {"function HarmonicMeanOfNumCells  (LowCol, LowRow, HighCol, HighRow: integer; var "
       "NumData: integer): double;",
       OverNumCells(&TDataTable::HarmonicMeanOfNumCells), bkTraced, dfNone,
       "HarmonicMeanOfNumCells ([{LowCol,LowRow,HighCol,HighRow}],{NumData}): {R:r}"},
      {"function MeanVarOfMarkedCells (LowCol, LowRow, HighCol, HighRow: integer; CellState: "
       "byte; var Mean, Variance: double): integer;",
       TwoMarkedReals(&TDataTable::MeanVarOfMarkedCells), bkTraced, dfNone,
       "MeanVarOfMarkedCells ({LowCol,LowRow,HighCol,HighRow},${CellState:h2},{Mean,Variance:"
       "r}): {R}"},
      {"function MeanVarOfNumCells (LowCol, LowRow, HighCol, HighRow: integer; var Mean, "
       "Variance: double): integer;",
       TwoReals(&TDataTable::MeanVarOfNumCells), bkTraced, dfNone,
       "MeanVarOfNumCells ({LowCol,LowRow,HighCol,HighRow},{Mean,Variance:r}): {R}"},
      {"function MinMaxOfMarkedCells (LowCol, LowRow, HighCol, HighRow: integer; CellState: "
       "byte; var Minimum, Maximum: double): integer;",
       TwoMarkedReals(&TDataTable::MinMaxOfMarkedCells), bkTraced, dfNone,
       "MinMaxOfMarkedCells ({LowCol,LowRow,HighCol,HighRow},${CellState:h2},{Minimum,Maximum:"
       "r}): {R}"},
      {"function MinMaxOfNumCells (LowCol, LowRow, HighCol, HighRow: integer; var Minimum, "
       "Maximum: double): integer;",
       TwoReals(&TDataTable::MinMaxOfNumCells), bkTraced, dfNone,
       "MinMaxOfNumCells ({LowCol,LowRow,HighCol,HighRow},{Minimum,Maximum:r}): {R}"},
      {"function MinMaxOfValidCells (LowCol, LowRow, HighCol, HighRow: integer; var Minimum, "
       "Maximum: double): integer;",
       TwoReals(&TDataTable::MinMaxOfValidCells), bkTraced, dfNone,
       "MinMaxOfValidCells ({LowCol,LowRow,HighCol,HighRow},{Minimum,Maximum:r}): {R}"},
      {"function PercentileOfMarkedCells (prob: double; LowCol, LowRow, HighCol, HighRow: "
       "integer; CellState: byte; var NumData: integer): double;",
       [](TPsCall &c) {
         // The probability takes position 0 and moves everything else up by one: bounds at 1 to 4,
         // the state byte at 5 and the count at 6. OverNumCells would therefore read the wrong
         // parameters here.
         int n = 0;
         c.SetReal(DT(c).PercentileOfMarkedCells(c.Real(0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3),
                                                 ArgI(c, 4), uint8_t(c.Int(5)), n));
         SetVar(c, 6, TPsValue::Int(n));
       },
       bkTraced, dfNone,
       "PercentileOfMarkedCells ({prob:r},{LowCol,LowRow,HighCol,HighRow},${CellState:h2},{"
       "NumData}): {R:r}"},
      {"function PercentileOfNumCells (prob: double; LowCol, LowRow, HighCol, HighRow: integer; "
       "var NumData: integer): double;",
       [](TPsCall &c) {
         // Without a state byte the count moves down to position 5.
         int n = 0;
         c.SetReal(DT(c).PercentileOfNumCells(c.Real(0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3),
                                              ArgI(c, 4), n));
         SetVar(c, 5, TPsValue::Int(n));
       },
       bkTraced, dfNone,
       "PercentileOfNumCells ({prob:r},{LowCol,LowRow,HighCol,HighRow},{NumData}): {R:r}"},
      {"function QuartilesOfMarkedCells (LowCol, LowRow, HighCol, HighRow: integer; var Q1, Q2, "
       "Q3: double; CellState: byte; var NumData: integer): boolean;",
       [](TPsCall &c) {
         // Here the state byte lies between the var parameters: Q1 to Q3 are at 4 to 6, CellState
         // is read from 7 and the count is written to 8.
         double q1 = 0, q2 = 0, q3 = 0;
         int n = 0;
         c.SetBool(DT(c).QuartilesOfMarkedCells(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), q1,
                                                q2, q3, uint8_t(c.Int(7)), n));
         // The quartiles and the count are written back even when the result is false. The
         // boolean, not the values, tells the script whether they can be used.
         SetVar(c, 4, TPsValue::Real(q1));
         SetVar(c, 5, TPsValue::Real(q2));
         SetVar(c, 6, TPsValue::Real(q3));
         SetVar(c, 8, TPsValue::Int(n));
       },
       bkTraced, dfNone,
       "QuartilesOfMarkedCells ({LowCol,LowRow,HighCol,HighRow},{Q1,Q2,Q3:r},${CellState:h2},{"
       "NumData}): {R:b}"},
      {"function QuartilesOfNumCells (LowCol, LowRow, HighCol, HighRow: integer; var Q1, Q2, Q3: "
       "double; var NumData: integer): boolean;",
       [](TPsCall &c) {
         // With no CellState in the head, the count follows Q3 directly at position 7 instead of
         // 8.
         double q1 = 0, q2 = 0, q3 = 0;
         int n = 0;
         c.SetBool(DT(c).QuartilesOfNumCells(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), q1, q2,
                                             q3, n));
         SetVar(c, 4, TPsValue::Real(q1));
         SetVar(c, 5, TPsValue::Real(q2));
         SetVar(c, 6, TPsValue::Real(q3));
         SetVar(c, 7, TPsValue::Int(n));
       },
       bkTraced, dfNone,
       "QuartilesOfNumCells ({LowCol,LowRow,HighCol,HighRow},{Q1,Q2,Q3:r},{NumData}): {R:b}"},
      {"function SumOfMarkedCells (LowCol,LowRow,HighCol,HighRow: integer; CellState: byte; var "
       "NumData: integer): double;",
       [](TPsCall &c) {
         // One state byte at 4, then a single var parameter at 5. TwoMarkedReals has the same
         // beginning but returns two reals and gives the count as the result, whereas here the sum
         // is the result.
         int n = 0;
         c.SetReal(DT(c).SumOfMarkedCells(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3),
                                          uint8_t(c.Int(4)), n));
         SetVar(c, 5, TPsValue::Int(n));
       },
       bkTraced, dfNone,
       "SumOfMarkedCells ({LowCol,LowRow,HighCol,HighRow},${CellState:h2},{NumData}): {R:r}"},
      {"function SumOfNumCells (LowCol,LowRow,HighCol,HighRow: integer; var NumData: integer): "
       "double;",
       [](TPsCall &c) {
         int n = 0;
         c.SetReal(DT(c).SumOfNumCells(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), n));
         SetVar(c, 4, TPsValue::Int(n));
       },
       bkTraced, dfNone, "SumOfNumCells ({LowCol,LowRow,HighCol,HighRow},{NumData}): {R:r}"},
  };
}

// Every row here carries dfAlways, where the counting and summary rows carry dfNone, because these
// procedures are called to change the table. A new procedure that alters cells, headers or their
// order belongs with this flag.
std::vector<TBindingRow> TransformMembers() {
  return {
      {"procedure MeanCenterNumCellColumns (var Means: TDoubleArray);",
       Centred(&TDataTable::MeanCenterNumCellColumns, true), bkTraced, dfAlways,
       "MeanCenterNumCellColumns (Means);"},
      {"procedure MeanCenterNumCellRows (var Means: TDoubleArray);",
       Centred(&TDataTable::MeanCenterNumCellRows, false), bkTraced, dfAlways,
       "MeanCenterNumCellRows (Means);"},
      {"procedure Serialize (ColHeadsAsVar, IncludeColRowNumbers: boolean);",
       [](TPsCall &c) { DT(c).Serialize(c.Bool(0), c.Bool(1)); }, bkTraced, dfAlways,
       "Serialize ({ColHeadsAsVar:b},{IncludeColRowNumbers:b});"},
      {"procedure StandardizeNumCellColumns (var Means, StdDevs: TDoubleArray);",
       Standardized(&TDataTable::StandardizeNumCellColumns, true), bkTraced, dfAlways,
       "StandardizeNumCellColumns (Means, StdDevs);"},
      {"procedure StandardizeNumCellRows (var Means, StdDevs: TDoubleArray);",
       Standardized(&TDataTable::StandardizeNumCellRows, false), bkTraced, dfAlways,
       "StandardizeNumCellRows (Means, StdDevs);"},
      {"procedure SortColAttributes (Ascending: boolean; LowCol, LowRow, HighCol, HighRow: "
       "integer);",
       SortAttributes(&TDataTable::SortColAttributes), bkTraced, dfAlways,
       "SortColAttributes ({Ascending:b},{LowCol,LowRow,HighCol,HighRow});"},
      {"procedure SortColNames (Ascending, IgnoreCase: boolean; LowCol, LowRow, HighCol, "
       "HighRow: integer);",
       SortNames(&TDataTable::SortColNames), bkTraced, dfAlways,
       "SortColNames ({Ascending:b},{IgnoreCase:b},{LowCol,LowRow,HighCol,HighRow});"},
      {"procedure SortCols (SortRowIx: integer; Ascending: boolean; LowCol, LowRow, HighCol, "
       "HighRow: integer; IncludeHeaders: boolean);",
       SortByIndex(&TDataTable::SortCols), bkTraced, dfAlways,
       "SortCols ({SortRowIx},{Ascending:b},{LowCol,LowRow,HighCol,HighRow},{IncludeHeaders:b});"},
      {"procedure SortRowAttributes (Ascending: boolean; LowCol, LowRow, HighCol, HighRow: "
       "integer);",
       SortAttributes(&TDataTable::SortRowAttributes), bkTraced, dfAlways,
       "SortRowAttributes ({Ascending:b},{LowCol,LowRow,HighCol,HighRow});"},
      {"procedure SortRowNames (Ascending, IgnoreCase: boolean; LowCol, LowRow, HighCol, "
       "HighRow: integer);",
       SortNames(&TDataTable::SortRowNames), bkTraced, dfAlways,
       "SortRowNames ({Ascending:b},{IgnoreCase:b},{LowCol,LowRow,HighCol,HighRow});"},
      {"procedure SortRows (SortColIx: integer; Ascending: boolean; LowCol, LowRow, HighCol, "
       "HighRow: integer; IncludeHeaders: boolean);",
       SortByIndex(&TDataTable::SortRows), bkTraced, dfAlways,
       "SortRows ({SortColIx},{Ascending:b},{LowCol,LowRow,HighCol,HighRow},{IncludeHeaders:b});"},
  };
}

// Exports only read the table and are marked dfNone or false; imports change it and are marked
// dfAlways or true. The CSV functions go through CustomTraced because their trace shows the
// delimiter as a character, which DelimiterText has to supply.
std::vector<TBindingRow> FileMembers() {
  return {
      {"function ExportAsASCFile (FName: string; Precision: integer): integer;",
       [](TPsCall &c) {
         // The export writes to f, the name that WriteFileArg passes to the lambda, and not to the
         // script's own string. The lambda's captures by reference are good only for the duration
         // of this call.
         const QString error =
             WriteFileArg(c, 0, [&](const QString &f) { return DT(c).ExportAsASC(f, ArgI(c, 1)); });
         // The script learns only success or failure: an empty error text becomes 0 and any other
         // text becomes -1.
         c.SetInt(error.isEmpty() ? 0 : -1);
       },
       bkTraced, dfNone, "ExportAsASCFile (\"{FName}\",{Precision}): {R}"},
      CustomTraced(
          "function ExportAsCSVFile (FName: string; Precision: integer; Delimiter: "
          "TCSVDelimiters; IncludeColHeaders, IncludeRowHeaders, IncludeRowAttributes, "
          "IncludeComment: boolean): integer;",
          [](TPsCall &c) {
            const QString error = WriteFileArg(c, 0, [&](const QString &f) {
              return DT(c).ExportAsCSV(f, ArgI(c, 1), TCSVDelimiters(c.Int(2)), c.Bool(3),
                                       c.Bool(4), c.Bool(5), c.Bool(6));
            });
            c.SetInt(error.isEmpty() ? 0 : -1);
          },
          false,
          [](const TPsCall &c) {
            // Each arg call fills the lowest numbered markers still open, so the chain must follow
            // the order of the parameters. A call may be traced as ExportAsCSVFile
            // ("a.csv",3,";",TRUE,FALSE,FALSE,FALSE): 0. The last marker takes the function
            // result, so this text has to be built after the native has set it.
            return QStringLiteral("ExportAsCSVFile (\"%1\",%2,\"%3\",%4,%5,%6,%7): %8")
                .arg(c.Str(0))
                .arg(c.Int(1))
                .arg(DelimiterText(int(c.Int(2))), BoolText(c, 3), BoolText(c, 4), BoolText(c, 5),
                     BoolText(c, 6))
                .arg(PsDeref(*c.Result).I);
          }),
      {"function ImportASCFile (FName: string): integer;",
       [](TPsCall &c) {
         // The file name is settled before ImportWhole creates its table, and the lambda then
         // refers to this local string.
         const QString name = ReadFileArg(c, 0);
         c.SetInt(ImportWhole(
             DT(c), [&](TDataTable &t) { return t.ImportASC(name); },
             [](int code) { return code == ascOK; }));
       },
       bkTraced, dfAlways, "ImportASCFile (\"{FName}\"): {R}"},
      CustomTraced(
          "function ImportCSVFile (FName: string; Delimiter: TCSVDelimiters; NLinesSkip, "
          "LastImportLine: integer; IncludeColHeaders, IncludeRowHeaders: boolean): integer;",
          [](TPsCall &c) {
            const QString name = ReadFileArg(c, 0);
            c.SetInt(ImportWhole(
                DT(c),
                [&](TDataTable &t) {
                  // The parameter t is the fresh table from ImportWhole and not the script's.
                  // Calling DT(c) here instead would put a partly read file into the script's
                  // table.
                  return t.ImportFromCSV(name, TCSVDelimiters(c.Int(1)), ArgI(c, 2), ArgI(c, 3),
                                         c.Bool(4), c.Bool(5));
                },
                CSVImportReadTheFile));
          },
          true,
          [](const TPsCall &c) {
            return QStringLiteral("ImportCSVFile (\"%1\",\"%2\",%3,%4,%5,%6): %7")
                .arg(c.Str(0), DelimiterText(int(c.Int(1))))
                .arg(c.Int(2))
                .arg(c.Int(3))
                .arg(BoolText(c, 4), BoolText(c, 5))
                .arg(PsDeref(*c.Result).I);
          }),
      // the engine knows no overload directive; the head ends after the result type
      {"function ReadFromASC (FName: string; PosX, PosY: longint; ReplaceIDs: boolean): integer;",
       [](TPsCall &c) {
         // Runs on the script's own table and not through ImportWhole, because PosX and PosY are
         // positions in a table that already exists, which a fresh one could not offer.
         c.SetInt(DT(c).ReadFromASC(ReadFileArg(c, 0), ArgI(c, 1), ArgI(c, 2), c.Bool(3)));
       },
       bkTraced, dfAlways, "ReadFromASC (\"{FName}\",{PosX,PosY}): {R}"},
  };
}

}  // namespace

// Joins the four groups in a fixed order: counting, summaries, transformations, files. A new group
// takes effect only once its function is named in the loop.
std::vector<TBindingRow> DataTableStatMembers() {
  std::vector<TBindingRow> rows;
  // Each part() returns a temporary vector that lives until the inner loop ends, so its rows can
  // be moved out instead of copied.
  for (auto part : {CountMembers, SummaryMembers, TransformMembers, FileMembers})
    for (TBindingRow &row : part()) rows.push_back(std::move(row));
  return rows;
}
