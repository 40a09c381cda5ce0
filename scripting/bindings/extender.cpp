// The mains of the data and math classes, the program's matrix stack and the rows of this folder
// in the script API: the classes, MatStack, coutMat and coutVec.
#include "scripting/bindings/classtables.h"
#include "scripting/bindings/datatablebinding.h"
#include "scripting/bindings/scriptobjects.h"

#include "foundation/arraystack.h"
#include "foundation/assocarray.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "scripting/library/functrace.h"
#include "scripting/library/scriptapi.h"
#include "scripting/library/scriptargs.h"
#include "scripting/library/scriptstate.h"
#include "scripting/library/stringextractor.h"
#include "shell/currentdataset.h"

namespace {

// Pairs of a type name and its Pascal declaration. The compiler parses the second string, so it
// must be valid Pascal.
const std::pair<const char *, const char *> EventTypes[] = {
    {"TOnPercentDoneEvent", "procedure (Sender: TObject; PercentDone: integer)"},
    {"TSortExchgEvent",
     "procedure (Sender: TObject; ExchgWhat: byte; index1, index2, first, last: longint)"},
    {"TOnCalcDistanceEvent",
     "procedure (Sender: TObject; Row1, Row2: integer; var Distance: double)"},
};

// A null matrix is passed on as 0 columns by 0 rows. The callback uses m without a test and so
// relies on no cell being requested for that size.
void CoutMat(TPsCall &c) {
  const TMatrix *m = ScriptArg<TMatrix>(c, 1);
  ScriptOut(CoutMatText(c.Str(0), QStringLiteral("TMatrix"), m ? m->NrOfColumns() : 0,
                        m ? m->NrOfRows() : 0,
                        [m](int col, int row) { return m->GetVal(col, row); }));
}

// Null counts as a vector of length 0, and here the callback tests v itself as well.
void CoutVec(TPsCall &c) {
  const TVector *v = ScriptArg<TVector>(c, 1);
  ScriptOut(
      CoutVecText(c.Str(0), v ? v->NrOfElem() : 0, [v](int i) { return v ? v->GetVal(i) : 0.0; }));
}

// Without an output array nothing can be handed back: -1.
void StringExtractorCall(TPsCall &c) {
  // A null command list is replaced by an empty one below, so only a null output prevents the
  // extraction.
  const QStringList *commands = StringListArg(c, 1);
  TAssocArray *output = ScriptArg<TAssocArray>(c, 2);
  c.SetInt(output ? StringExtractor(c.Str(0), commands ? *commands : QStringList(), *output) : -1);
}

// Cells are fetched through NumberOrNaN, so one without a number reaches the printer as NaN.
void CoutDTab(TPsCall &c) {
  const TDataTable *t = ScriptArg<TDataTable>(c, 1);
  ScriptOut(CoutMatText(c.Str(0), QStringLiteral("TDataTable0"), t ? t->NrOfColumns() : 0,
                        t ? t->NrOfRows() : 0,
                        [t](int col, int row) { return t->NumberOrNaN(col, row); }));
}

// DStore before each run: the current data set's table, whose values are the program's matrix.
void *BindDStore() {
  // The script's DStore and the two globals below all refer to this one table. Binding them
  // together keeps natives that use the globals on the same data as the script.
  TDataTable &t = CurrentDataTable();
  ScriptDataTable = &t;
  ScriptDataMatrix = t.NumericData();
  return &t;
}

}  // namespace

// The single list behind compile-time registration, runtime registration and the class
// declarations. A class added here reaches all three, so the compiler cannot know a class that the
// runtime lacks.
std::vector<const TClassBinding *> ExtenderClasses() {
  return {&T2DArrayStackBinding(),     &TAssocArrayBinding(),
          &TBitFldBinding(),           &TVectorBinding(),
          &TMatrixBinding(),           &TCurveFitBinding(),
          &TFeatMatPropsBinding(),     &TFeatureMatrixBinding(),
          &TDataTableBinding(),        &TMat4DBinding(),
          &TFtpConnectionBinding(),    &TMixedFStreamBinding(),
          &TMatlab5WorkspaceBinding(), &TMLRModelBinding(),
          &TMemBasedLearnerBinding()};
}

void SIRegister_extender(TPSPascalCompiler &c) {
  // The event types go in before the classes, so that class members can refer to them by name.
  for (const auto &[name, text] : EventTypes)
    c.AddTypeS(QString::fromLatin1(name), QString::fromLatin1(text));
  for (const TClassBinding *b : ExtenderClasses()) SIRegisterClass(c, *b);
}

void RIRegister_extender(TPSRuntimeClassImporter &x) {
  for (const TClassBinding *b : ExtenderClasses()) RIRegisterClass(x, *b);
}

// The stack is created on first use and lives until the program ends, so each run is bound to the
// same object.
T2DArrayStack &ProgramMatStack() {
  static T2DArrayStack stack;
  return stack;
}

void AddScriptBindingsApi() {
  // Makes repeated calls harmless: a second one returns before it could add the same provider
  // again.
  static bool added = false;
  if (added) return;
  added = true;
  TScriptApiProvider p;
  p.Name = QStringLiteral("extender classes");
  p.Stage = isGeneral;
  p.CompileTimeClasses = SIRegister_extender;
  p.ClassDeclarations = [] { return ClassDeclarations(ExtenderClasses()); };
  p.RuntimeClasses = [](TPSExec &, TPSRuntimeClassImporter &x) { RIRegister_extender(x); };
  p.LibraryHeads = {
      {"procedure coutMat (const s: string; const val: TMatrix);", CoutMat, QString()},
      {"procedure coutVec (const s: string; const val: TVector);", CoutVec, QString()},
      {"function StringExtractor (InString: string; Commands: TStringList; Output: TAssocArray): "
       "integer;",
       StringExtractorCall, "StringExtract{R}"},
      {"procedure coutDTab (const s: string; const val: TDataTable);", CoutDTab, QString()},
  };
  p.HostHeads = MatFileHostHeads();
  // Each function returns an untyped pointer, and the type name beside it is all that tells the
  // script engine what it points to. The two must agree.
  p.Variables = {
      {"DStore", "TDataTable", true, BindDStore},
      {"MatStack", "T2DArrayStack", true, [] { return static_cast<void *>(&ProgramMatStack()); }}};
  p.RunEnded = EndScriptObjects;
  AddScriptApiProvider(std::move(p));
}
