// The script class TRndForest: random forests a script creates, trains on its own training
// data, applies, stores and loads.
#include "scripting/windowbindings/rndforestbinding.h"
#include "datatable/datatable.h"
#include "scripting/bindings/bindinghelpers.h"
#include "statistics/rndforest.h"

namespace {

// The rows below reach their forest through this function at each call and store no pointer, so
// the static tables can serve every forest a script creates.
TRndForest &F(const TPsCall &c) {
  return ScriptSelf<TRndForest>(c);
}

// The ten error figures as the script's record TRFReport, in its field order.
TPsValue ReportRecord(const TRFReport &r) {
  // A new block is made for each read of Report, so a record a script has already taken does not
  // change when the forest is trained again. The values are matched to fields by position: the
  // five fit figures first, then the five OOB figures in the same order. Reordering the list would
  // put numbers under the wrong field names.
  TPsValue v;
  v.K = vkBlock;
  v.B = std::make_shared<TPsBlock>();
  v.B->ByValue = true;
  for (double x : {r.RelClsError, r.AvgCE, r.RMSError, r.AvgError, r.AvgRelError, r.OOBRelClsError,
                   r.OOBAvgCE, r.OOBRMSError, r.OOBAvgError, r.OOBAvgRelError})
    v.B->Items.push_back(TPsValue::Real(x));
  return v;
}

// The file SaveOnDisk writes (its name with ".rdfm") goes through the write rule; the model keeps
// that name, not the private path it was written through.
void SaveOnDisk(TPsCall &c) {
  TRndForest &f = F(c);
  // The name is completed by ModelFileName before the file object is made, so the rule is applied
  // to the name that will really exist on disk and not to the shorter one the script passed.
  TScriptWriteFile file(TRndForest::ModelFileName(c.Str(0)));
  const bool binary = c.Bool(1);
  // The forest writes to Path(), and Commit() follows once the writing has ended. Committing
  // earlier would deal with a file that has no content yet.
  const int result = f.SaveOnDisk(file.Path(), binary);
  file.Commit();
  // This has to come after the save, so that the name the script knows is the one that stays. It
  // is skipped for a binary save and for a result other than 0.
  if (result == 0 && !binary) f.SetModelFPath(file.FileName());
  c.SetInt(result);
}

std::vector<TBindingRow> Methods() {
  // The integer results of the forest's methods go to the script unchanged, so their codes are
  // part of the script interface. The last text of a row is its trace template; the names in
  // braces must match the parameter names in the declaration, with {R} for the result.
  return {
      CreateRow<TRndForest>("constructor Create (AOwner: TComponent);"),
      FreeRow("procedure Free;", "TRndForest"),
      {"function Apply (XData: TDoubleArray): double;",
       [](TPsCall &c) { c.SetReal(F(c).Apply(ArrayArg<TDoubleArray>(c, 0))); }, bkTraced, dfNone,
       "Apply (XData): {R:r}"},
      {"function LoadFromDisk (FName: string): integer;",
       [](TPsCall &c) { c.SetInt(F(c).LoadFromDisk(ReadFileArg(c, 0))); }, bkTraced, dfNone,
       "LoadFromDisk (\"{FName}\"): {R}"},
      {"function ResizeTrnData (NVars, NSamples: integer): integer;",
       [](TPsCall &c) { c.SetInt(F(c).ResizeTrnData(ArgI(c, 0), ArgI(c, 1))); }, bkTraced, dfNone,
       "ResizeTrnData ({NVars,NSamples}): {R}"},
      {"function SaveOnDisk (FName: string; Binary: boolean): integer;", SaveOnDisk, bkTraced,
       dfNone, "SaveOnDisk (\"{FName}\"): {R}"},
      {"function TrainRF: integer;", [](TPsCall &c) { c.SetInt(F(c).TrainRF()); }, bkTraced, dfNone,
       "TrainRF: {R}"},
      {"function YDataIsDichot (var Dicho1, Dicho2: double): boolean;",
       [](TPsCall &c) {
         // The var parameters are copied into locals that the call can change, and SetVar then
         // carries them back. Without that step the script's own variables would keep their old
         // values. They are written back whether the answer is true or false.
         double d1 = c.Real(0), d2 = c.Real(1);
         c.SetBool(F(c).YDataIsDichot(d1, d2));
         SetVar(c, 0, TPsValue::Real(d1));
         SetVar(c, 1, TPsValue::Real(d2));
       },
       bkTraced, dfNone, "YDataIsDichot({Dicho1,Dicho2:r}): {R:b}"},
  };
}

// A read/write text property of the forest.
TPropertyRow TextRow(const char *Name, QString (TRndForest::*Get)() const,
                     void (TRndForest::*Set)(const QString &)) {
  // The accessors come in as member pointers, so one pair of closures fits each text property. The
  // pointers are captured by value because the row outlives this call.
  return {QLatin1String(Name), QStringLiteral("string"),
          [Get](TPsCall &c) { c.SetStr((F(c).*Get)()); },
          [Set](TPsCall &c) { (F(c).*Set)(c.Str(0)); }};
}

// A read-only per-sample (per-descriptor) value, 0 outside.
TPropertyRow IndexedRow(const char *Name, double (TRndForest::*Get)(int) const) {
  // The type text names the value type first and the index type second, so argument 0 is the
  // index. The null setter makes the property read-only.
  return {QLatin1String(Name), QStringLiteral("double integer"),
          [Get](TPsCall &c) { c.SetReal((F(c).*Get)(ArgI(c, 0))); }, nullptr};
}

std::vector<TPropertyRow> Properties() {
  // For an indexed property that can be written, such as TrnDataY, the setter receives the index
  // as argument 0 and the new value as argument 1. Reading argument 0 as the value would store the
  // index.
  return {
      TextRow("Author", &TRndForest::Author, &TRndForest::SetAuthor),
      TextRow("Caption", &TRndForest::Caption, &TRndForest::SetCaption),
      {"ClThresh", "double", [](TPsCall &c) { c.SetReal(F(c).ClThresh()); },
       [](TPsCall &c) { F(c).SetClThresh(c.Real(0)); }},
      TextRow("Comment", &TRndForest::Comment, &TRndForest::SetComment),
      {"CreationDate", "TDateTime", [](TPsCall &c) { c.SetReal(F(c).CreationDate()); },
       [](TPsCall &c) { F(c).SetCreationDate(c.Real(0)); }},
      {"IsClassifier", "boolean", [](TPsCall &c) { c.SetBool(F(c).IsClassifier()); },
       [](TPsCall &c) { F(c).SetIsClassifier(c.Bool(0)); }},
      {"ModelFPath", "string", [](TPsCall &c) { c.SetStr(F(c).ModelFPath()); }, nullptr},
      {"NTrees", "integer", [](TPsCall &c) { c.SetInt(F(c).NTrees()); },
       [](TPsCall &c) { F(c).SetNTrees(ArgI(c, 0)); }},
      {"NSamples", "integer", [](TPsCall &c) { c.SetInt(F(c).NSamples()); }, nullptr},
      TextRow("TargetVarName", &TRndForest::TargetVarName, &TRndForest::SetTargetVarName),
      {"TrnDataX", "TDataTable", [](TPsCall &c) { c.SetObject(F(c).TrnDataX()); }, nullptr},
      {"TrnDataY", "double integer", [](TPsCall &c) { c.SetReal(F(c).TrnDataY(ArgI(c, 0))); },
       [](TPsCall &c) { F(c).SetTrnDataY(ArgI(c, 0), c.Real(1)); }},
      {"Report", "TRFReport", [](TPsCall &c) { *c.Result = ReportRecord(F(c).Report()); }, nullptr},
      {"RPar", "double", [](TPsCall &c) { c.SetReal(F(c).RPar()); },
       [](TPsCall &c) { F(c).SetRPar(c.Real(0)); }},
      // known to the compiler only: a script using it is refused when it loads
      {"TrnDataFName", "string", nullptr, [](TPsCall &) {}},
      IndexedRow("VarImp", &TRndForest::VarImp),
      IndexedRow("YHat", &TRndForest::YHat),
  };
}

}  // namespace

const TClassBinding &TRndForestBinding() {
  // The tables are built once, on the first call, and live until the program ends, so the returned
  // reference stays valid.
  static const TClassBinding b{QStringLiteral("TRndForest"), Methods(), Properties()};
  return b;
}
