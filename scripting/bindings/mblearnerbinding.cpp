// The script classes TMLRModel (its target vector and size) and TMemBasedLearner (the
// nearest-neighbour learner, its model data and model files). Neither changes the data set.
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"

#include "datatable/datatable.h"
#include "matrix/vector.h"
#include "statistics/mblearner.h"
#include "statistics/mlrmodel.h"

namespace {

// Describes two script classes as tables of headings, properties and native closures. The closures
// fetch their object through L or MLR, call one member and convert between script values and C++
// types. Integers stand for enum values on the script side, and file names pass through
// ReadFileArg or WriteFileArg before a member sees them. Assigning a table or vector property
// copies its contents, so script and program keep separate objects. The two accessors at the end
// build their table on the first call and return the same one afterwards.
TMemBasedLearner &L(const TPsCall &c) {
  return ScriptSelf<TMemBasedLearner>(c);
}

// The object is checked on each call: one the script has already freed raises "Invalid object
// reference", and an object of the run with another class raises "Invalid class typecast".
TMLRModel &MLR(const TPsCall &c) {
  return ScriptSelf<TMLRModel>(c);
}

// A model file read: the data identifier goes back to the script's var parameter.
TPsNative LoadModel(int (TMemBasedLearner::*op)(const QString &, QString &)) {
  // Serves the binary and the XML loader, which differ only in the captured member.
  return [op](TPsCall &c) {
    // Starts with the script's own text, so an identifier that the loader does not set goes back
    // as it came.
    QString id = c.Str(1);
    // The loader's integer goes to the script unchanged, and the identifier is written back
    // whatever that integer is.
    c.SetInt((L(c).*op)(ReadFileArg(c, 0), id));
    SetVarStr(c, 1, id);
  };
}

// Serves both model writers. The bool of the member goes to WriteFileArg and is not set as a
// script result, in line with headings that the engine reads as procedures.
TPsNative StoreModel(bool (TMemBasedLearner::*op)(const QString &, const QString &)) {
  return [op](TPsCall &c) {
    // The member writes to f, the name supplied by WriteFileArg, and not to the script's own
    // argument 0. The identifier is read inside the lambda while c is still valid.
    WriteFileArg(c, 0, [&](const QString &f) { return (L(c).*op)(f, c.Str(1)); });
  };
}

// E is deduced from the getter and the setter together, so both must use the same enum type or the
// row does not compile.
template <class E>
TPropertyRow EnumProperty(const char *Name, const char *Type, E (TMemBasedLearner::*get)() const,
                          void (TMemBasedLearner::*set)(E)) {
  // Both closures capture their member pointer by value, because get and set are parameters that
  // end with this function while the row lives on.
  return {QString::fromLatin1(Name), QString::fromLatin1(Type),
          [get](TPsCall &c) { c.SetInt((L(c).*get)()); },
          [set](TPsCall &c) { (L(c).*set)(E(c.Int(0))); }};
}

// Create and Free come from shared row builders; the other rows pair a heading with a closure
// whose argument positions follow that heading.
std::vector<TBindingRow> LearnerMethods() {
  return {
      CreateRow<TMemBasedLearner>("constructor Create (AOwner: TComponent);"),
      FreeRow("procedure Free;", "TMemBasedLearner"),
      {"function ApplyModel (Sensor: TDoubleArray; ExcludeObj, Tag: integer): integer;",
       [](TPsCall &c) {
         // The script's array is converted to a C++ array that the learner can work on.
         TDoubleArray sensor = ArrayArg<TDoubleArray>(c, 0);
         c.SetInt(L(c).ApplyModel(sensor, ArgI(c, 1), ArgI(c, 2)));
         // Sensor is no var parameter, but a Pascal dynamic array passed by value still shares its
         // elements with the caller. Writing the elements back in place keeps that behaviour for
         // changes made by ApplyModel.
         WriteElementsInPlace(c, 0, sensor);
       },
       bkTraced, dfNone, "ApplyModel (Sensor,{ExcludeObj,Tag}): {R}"},
      {"function CalcContingencyTable (VarIx, NumNb: integer; var ContTab: TInt2DArray): integer;",
       [](TPsCall &c) {
         // Pure output: the table starts empty, the script's former contents are not read, and
         // position 2 receives the new table.
         TInt2DArray tab;
         c.SetInt(L(c).CalcContingencyTable(ArgI(c, 0), ArgI(c, 1), tab));
         SetVarArray(c, 2, tab);
       },
       bkTraced, dfNone, "CalcContingencyTable: {VarIx,NumNb},ContTab): {R}"},
      {"procedure CalcNNOfModelData;", [](TPsCall &c) { L(c).CalcNNOfModelData(); }, bkTraced,
       dfNone, "CalcNNOfModelData;"},
      {"function CountIndependentVars: integer;",
       [](TPsCall &c) { c.SetInt(L(c).CountIndependentVars()); }, bkTraced, dfNone,
       "CountIndependentVars: {R}"},
      {"function CountTargetVars: integer;", [](TPsCall &c) { c.SetInt(L(c).CountTargetVars()); },
       bkTraced, dfNone, "CountTargetVars: {R}"},
      {"function LoadModelBin (FName: string; var DataId: string): integer;",
       LoadModel(&TMemBasedLearner::LoadModelBin), bkTraced, dfNone,
       "LoadModelBin (\"{FName}\",\"{DataId}\"): {R}"},
      {"function LoadModelXML (FName: string; var DataId: string): integer;",
       LoadModel(&TMemBasedLearner::LoadModelXML), bkTraced, dfNone,
       "LoadModelXML (\"{FName}\",\"{DataId}\"): {R}"},
      {"procedure SetAllVars (VarType: TMBLVarType);",
       [](TPsCall &c) { L(c).SetAllVars(TMBLVarType(c.Int(0))); }, bkTraced, dfNone,
       "SetAllVars ({VarType:n});"},
      // the heads stand as written: the engine reads them as procedures
      {"procedure StoreModelBin (FName: string; DataId: string): integer;",
       StoreModel(&TMemBasedLearner::StoreModelBin), bkTraced, dfNone,
       "StoreModelBin (\"{FName}\",\"{DataId}\");"},
      {"procedure StoreModelXML (FName: string; DataId: string): integer;",
       StoreModel(&TMemBasedLearner::StoreModelXML), bkTraced, dfNone,
       "StoreModelXML (\"{FName}\",\"{DataId}\");"},
  };
}

// The type text names the value type first and then the index types, as in "double integer
// integer" for a value with two indexes. A nullptr setter marks a property without write access.
// For an indexed property the setter gets the index first and the value last: VarType reads its
// index at 0 and the new type at 1.
std::vector<TPropertyRow> LearnerProperties() {
  return {
      {"Comment", "string", [](TPsCall &c) { c.SetStr(L(c).Comment()); },
       [](TPsCall &c) { L(c).SetComment(c.Str(0)); }},
      EnumProperty("DistMode", "TMBLDistMode", &TMemBasedLearner::DistMode,
                   &TMemBasedLearner::SetDistMode),
      {"kNNDistOfModelData", "double integer integer",
       [](TPsCall &c) { c.SetReal(L(c).kNNDistOfModelData(ArgI(c, 0), ArgI(c, 1))); }, nullptr},
      {"kNNOfModelData", "integer integer integer",
       [](TPsCall &c) { c.SetInt(L(c).kNNOfModelData(ArgI(c, 0), ArgI(c, 1))); }, nullptr},
      EnumProperty("LocalModel", "TMBLLocalModel", &TMemBasedLearner::LocalModel,
                   &TMemBasedLearner::SetLocalModel),
      // the script's table stays the script's: its contents are copied into the learner's own
      {"ModelData", "TDataTable", [](TPsCall &c) { c.SetObject(L(c).ModelData.get()); },
       [](TPsCall &c) {
         // A script's nil arrives as nullptr here and leaves the model data as they are.
         const TDataTable *t = ScriptArg<TDataTable>(c, 0);
         // The getter hands out the learner's own table, so a script can assign it back to the
         // property; the comparison skips copying a table onto itself.
         if (t && t != L(c).ModelData.get()) L(c).ModelData->Assign(t);
       }},
      {"ModelName", "string", [](TPsCall &c) { c.SetStr(L(c).ModelName()); },
       [](TPsCall &c) { L(c).SetModelName(c.Str(0)); }},
      {"NumNearestNb", "integer", [](TPsCall &c) { c.SetInt(L(c).NumNearestNb()); },
       [](TPsCall &c) { L(c).SetNumNearestNb(ArgI(c, 0)); }},
      EnumProperty("ScalingMode", "TMBLScalingMode", &TMemBasedLearner::ScalingMode,
                   &TMemBasedLearner::SetScalingMode),
      {"VarType", "TMBLVarType integer", [](TPsCall &c) { c.SetInt(L(c).VarType(ArgI(c, 0))); },
       [](TPsCall &c) { L(c).SetVarType(ArgI(c, 0), TMBLVarType(c.Int(1))); }},
  };
}

}  // namespace

// The static local is built once, on the first call, and the returned reference stays valid until
// the program ends.
const TClassBinding &TMLRModelBinding() {
  static const TClassBinding b{
      QStringLiteral("TMLRModel"),
      {CreateRow<TMLRModel>("constructor Create(AOwner: TComponent);"),
       FreeRow("procedure Free;", "TMLRModel")},
      {// the script's vector stays the script's: the model copies it
       {"YData", "TVector", [](TPsCall &c) { c.SetObject(MLR(c).YData()); },
        [](TPsCall &c) {
          const TVector *v = ScriptArg<TVector>(c, 0);
          // Assigning nil, or the vector that the getter returned, does nothing. The second test
          // keeps the model from being asked to copy its own vector.
          if (v && v != MLR(c).YData()) MLR(c).SetYData(v);
        }},
       {"NumData", "integer", [](TPsCall &c) { c.SetInt(MLR(c).NumData()); },
        [](TPsCall &c) { MLR(c).SetNumData(ArgI(c, 0)); }}}};
  return b;
}

// Both tables are filled by the functions above during the first call; later calls return the same
// object.
const TClassBinding &TMemBasedLearnerBinding() {
  static const TClassBinding b{QStringLiteral("TMemBasedLearner"), LearnerMethods(),
                               LearnerProperties()};
  return b;
}
