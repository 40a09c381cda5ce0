// The script class TFeatureMatrix. Values that do not fit their feature never stop a script:
// the value writes and Fill consume the error and report it while the monitor is on.
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"

#include "foundation/errors.h"
#include "foundation/featurematrix.h"
#include "foundation/platformtext.h"
#include "foundation/scanning.h"
#include "scripting/library/scriptstate.h"

namespace {

// Builds the table through which scripts create, read and change a feature matrix. Method rows
// pair a Pascal declaration with a handler, property rows pair a reader with a writer; handlers
// find their matrix with FM, take arguments by position and store the result in the call.
// Exceptions go two ways: the value writes and Fill catch them here and go on, while the other
// handlers let them pass to the caller. The rows are built once, when the binding is first asked
// for.
TFeatureMatrix &FM(const TPsCall &c) {
  return ScriptSelf<TFeatureMatrix>(c);
}

// The message without the prefix an unnamed matrix puts before it.
QString CleanedMessage(const std::exception &e) {
  // The pointer form of the cast gives null for other exception types instead of throwing, so
  // those fall back on what(), read as UTF-8.
  const auto *q = dynamic_cast<const EQKTError *>(&e);
  QString m = q ? q->Message() : QString::fromUtf8(e.what());
  const QString prefix = QStringLiteral("Component \"\": ");
  const int at = m.indexOf(prefix);
  // The first match is cut out wherever it stands and the text around it stays: 'Load: Component
  // "": bad value' becomes 'Load: bad value'.
  if (at >= 0) m.remove(at, prefix.size());
  return m;
}

// A value write inside the guard: an unfitting value stays unwritten and is reported.
template <class Set>
TPsNative GuardedWrite(const char *Name, Set set) {
  // Converted once and captured by value, because the returned handler outlives this call.
  const QString name = QString::fromLatin1(Name);
  return [name, set](TPsCall &c) {
    // The look-up of the matrix and the index conversions lie inside the guard too, so their
    // exceptions are treated like those of the write itself.
    try {
      set(FM(c), ArgI(c, 0), ArgI(c, 1), c);
    } catch (const std::exception &e) {
      // With the monitor off the error leaves no trace. With it on, a failed write to feature 3 of
      // object 7 prints "FeatVal [3,7]: " and the message.
      if (FuncMonOn)
        ScriptOut(QStringLiteral("%1 [%2,%3]: %4")
                      .arg(name)
                      .arg(c.Int(0))
                      .arg(c.Int(1))
                      .arg(CleanedMessage(e)));
    }
  };
}

void Fill(TPsCall &c) {
  // Built before the call so that success and failure print the same beginning: 'Fill (2,"abc");'
  // or 'Fill (2,"abc"): ' and the message.
  const QString head = QStringLiteral("Fill (%1,\"%2\")").arg(c.Int(0)).arg(c.Str(1));
  try {
    c.SetBool(FM(c).Fill(ArgI(c, 0), c.Str(1)));
    if (FuncMonOn) ScriptOut(head + u';');
  } catch (const std::exception &e) {
    // An exception becomes the result false, so a script cannot tell it from a false returned by
    // the matrix; only the monitor line shows the difference.
    c.SetBool(false);
    if (FuncMonOn) ScriptOut(head + QStringLiteral(": ") + CleanedMessage(e));
  }
}

// Turns a member that takes one integer into a handler. The member pointer is bound here, the
// matrix only at each call, so one row serves every instance.
TPsNative OneIndex(void (TFeatureMatrix::*op)(int)) {
  return [op](TPsCall &c) { (FM(c).*op)(ArgI(c, 0)); };
}

QString KindText(int k) {
  // The sign is tested before the cast to size_t, which would turn -1 into a huge index. A kind
  // without a name is shown as its number.
  return k >= 0 && k < int(FeatKindNames.size()) ? FeatKindNames[size_t(k)] : QString::number(k);
}

// Handlers read arguments by position while the trace texts repeat the parameter names in braces,
// so a changed declaration needs both brought into line. The bkDirect rows carry no trace text;
// Fill and SetFeatType print their own monitor lines.
std::vector<TBindingRow> Methods() {
  return {
      CreateRow<TFeatureMatrix>("constructor Create(AOwner: TComponent);"),
      FreeRow("procedure Free;", "TFeatureMatrix"),
      {"procedure Assign(Source: TFeatureMatrix);",
       [](TPsCall &c) {
         const TFeatureMatrix *src = ScriptArg<TFeatureMatrix>(c, 0);
         // A nil source leaves the matrix as it is and gives -1, a copy gives 0. The script sees a
         // procedure; the result serves the {R} of the trace text.
         if (src) FM(c).Assign(src);
         c.SetInt(src ? 0 : -1);
       },
       bkTraced, dfNone, "Assign (Source): {R}"},
      {"procedure Clear;", [](TPsCall &c) { FM(c).Clear(); }, bkDirect},
      {"procedure ClearFeature (feat: integer);", OneIndex(&TFeatureMatrix::ClearFeature), bkTraced,
       dfNone, "ClearFeature ({feat});"},
      {"procedure ClearObject (obj: integer);", OneIndex(&TFeatureMatrix::ClearObject), bkTraced,
       dfNone, "ClearObject ({obj});"},
      {"procedure CopyObject (Source, Target: integer);",
       [](TPsCall &c) { FM(c).CopyObject(ArgI(c, 0), ArgI(c, 1)); }, bkTraced, dfNone,
       "CopyObject ({Source},{Target});"},
      {"function Fill (fix: integer; FeatVal: string): boolean;", Fill, bkDirect},
      {"function FindFeatName (Name: string): integer;",
       [](TPsCall &c) { c.SetInt(FM(c).FindFeatName(c.Str(0))); }, bkTraced, dfNone,
       "FindFeatName (\"{Name}\"): {R}"},
      {"function FindFeatNum (Num: integer): integer;",
       [](TPsCall &c) { c.SetInt(FM(c).FindFeatNum(ArgI(c, 0))); }, bkTraced, dfNone,
       "FindFeatNum ({Num}): {R}"},
      {"function GenerateFeatNames (Template: string; IxFrom, IxTo, FirstNum, Delta: integer): "
       "integer;",
       [](TPsCall &c) {
         c.SetInt(
             FM(c).GenerateFeatNames(c.Str(0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3), ArgI(c, 4)));
       },
       bkTraced, dfNone, "GenerateFeatNames (\"{Template}\",{IxFrom,IxTo,FirstNum,Delta});"},
      {"procedure InsertFeature (feat: integer);", OneIndex(&TFeatureMatrix::InsertFeature),
       bkTraced, dfNone, "InsertFeature ({feat});"},
      {"procedure InsertObject (obj: integer);", OneIndex(&TFeatureMatrix::InsertObject), bkTraced,
       dfNone, "InsertObject({obj});"},
      {"function Load (FName: string): integer;",
       [](TPsCall &c) { c.SetInt(FM(c).Load(ReadFileArg(c, 0))); }, bkTraced, dfNone,
       "Load (\"{FName}\"): {R}"},
      {"procedure RemoveFeature (feat: integer);", OneIndex(&TFeatureMatrix::RemoveFeature),
       bkTraced, dfNone, "RemoveFeature ({feat});"},
      {"procedure RemoveObject (obj: integer);", OneIndex(&TFeatureMatrix::RemoveObject), bkTraced,
       dfNone, "RemoveObject ({obj});"},
      {"procedure RenumberFeatures (IxFrom, IxTo, FirstNum, Delta: integer);",
       [](TPsCall &c) { FM(c).RenumberFeatures(ArgI(c, 0), ArgI(c, 1), ArgI(c, 2), ArgI(c, 3)); },
       bkTraced, dfNone, "RenumberFeatures ({IxFrom,IxTo,FirstNum,Delta});"},
      {"procedure ResetToDefault;", [](TPsCall &c) { FM(c).ResetToDefault(); }, bkTraced, dfNone,
       "ResetToDefault;"},
      {"function Resize (NFeats, NObjs: integer): boolean;",
       [](TPsCall &c) { c.SetBool(FM(c).Resize(ArgI(c, 0), ArgI(c, 1))); }, bkTraced, dfNone,
       "Resize ({NFeats,NObjs}): {R:b}"},
      {"procedure Save (FName: string);",
       [](TPsCall &c) { WriteFileArg(c, 0, [&](const QString &f) { return FM(c).Save(f); }); },
       bkTraced, dfNone, "Save (\"{FName}\");"},
      {"procedure SetFeatType (IxFrom, IxTo: integer; FeatKind: TFeatKind);",
       [](TPsCall &c) {
         FM(c).SetFeatType(ArgI(c, 0), ArgI(c, 1), TFeatKind(c.Int(2)));
         // Printed by hand to show the kind by its name. It comes after the call, so a call that
         // throws prints no line.
         if (FuncMonOn)
           ScriptOut(QStringLiteral("SetFeatType (%1,%2,%3);")
                         .arg(c.Int(0))
                         .arg(c.Int(1))
                         .arg(KindText(int(c.Int(2)))));
       },
       bkDirect},
  };
}

// Outside the features a cleared object of the run (freed at its end); inside the matrix's own.
void ReadFeatProps(TPsCall &c) {
  TFeatureMatrix &m = FM(c);
  const int fix = ArgI(c, 0);
  // Features count from 1 to NFeatures() inclusive: with 5 features, 1 and 5 give the matrix's own
  // object, 0 and 6 a fresh one whose changes never reach the matrix.
  if (fix >= 1 && fix <= m.NFeatures())
    c.SetObject(m.GetFeatProps(fix));
  else
    c.SetObject(AdoptScriptObject(std::make_unique<TFeatMatProps>()));
}

// The script's object stays the script's: its contents are copied into the matrix's own.
void WriteFeatProps(TPsCall &c) {
  TFeatureMatrix &m = FM(c);
  const int fix = ArgI(c, 0);
  const TFeatMatProps *src = ScriptArg<TFeatMatProps>(c, 1);
  // A nil object or an index outside the features is ignored without a report. The index is
  // argument 0, the assigned object argument 1.
  if (!src || fix < 1 || fix > m.NFeatures()) return;
  TFeatMatProps *own = m.GetFeatProps(fix);
  // ReadFeatProps hands out the matrix's own object, so assigning FeatProps[2] to itself arrives
  // here with both pointers equal and needs no copy.
  if (own != src) own->Assign(src);
}

// The full 64-bit value: the matrix's own reader stops at 32 bits and raises beyond.
void ReadFeatValInt(TPsCall &c) {
  TFeatureMatrix &m = FM(c);
  const int fix = ArgI(c, 0), obj = ArgI(c, 1);
  const QString text = m.GetFeatValStr(fix, obj);
  int64_t v = 0;
  // The order counts: GetFeatProps is reached only with a valid index, and the text is converted
  // only once it is known to be an integer. 5000000000 in an integer feature thus comes back
  // whole; other kinds, other texts and outside indices go to GetFeatValInt and its rules.
  if (fix >= 1 && fix <= m.NFeatures() && m.GetFeatProps(fix)->FeatKind() == fkInteger &&
      IsValidInteger(text) && TextToInt64(text, v))
    c.SetInt(v);
  else
    c.SetInt(m.GetFeatValInt(fix, obj));
}

// The type text names the value type first, then one type per index. In a write the indices come
// first and the new value last: argument 2 for the cell properties, argument 1 for FeatProps,
// argument 0 for the two counts.
std::vector<TPropertyRow> Properties() {
  return {
      {"FeatProps", "TFeatMatProps integer", ReadFeatProps, WriteFeatProps},
      {"FeatVal", "string integer integer",
       [](TPsCall &c) { c.SetStr(FM(c).GetFeatValStr(ArgI(c, 0), ArgI(c, 1))); },
       GuardedWrite("FeatVal", [](TFeatureMatrix &m, int f, int o,
                                  const TPsCall &c) { m.SetFeatValStr(f, o, c.Str(2)); })},
      {"FeatValAsInt", "int64 integer integer", ReadFeatValInt,
       GuardedWrite("FeatValAsInt", [](TFeatureMatrix &m, int f, int o,
                                       const TPsCall &c) { m.SetFeatValint(f, o, c.Int(2)); })},
      {"FeatValAsDouble", "double integer integer",
       [](TPsCall &c) { c.SetReal(FM(c).GetFeatValDouble(ArgI(c, 0), ArgI(c, 1))); },
       GuardedWrite("FeatValAsDouble",
                    [](TFeatureMatrix &m, int f, int o, const TPsCall &c) {
                      m.SetFeatValDouble(f, o, c.Real(2));
                    })},
      {"FeatValAsTriState", "TTriState integer integer",
       [](TPsCall &c) { c.SetInt(FM(c).GetFeatValTriState(ArgI(c, 0), ArgI(c, 1))); },
       GuardedWrite("FeatValAsTriState",
                    [](TFeatureMatrix &m, int f, int o, const TPsCall &c) {
                      m.SetFeatValTriState(f, o, TTriState(c.Int(2)));
                    })},
      {"NFeatures", "integer", [](TPsCall &c) { c.SetInt(FM(c).NFeatures()); },
       [](TPsCall &c) { FM(c).SetNFeatures(ArgI(c, 0)); }},
      {"NObjects", "integer", [](TPsCall &c) { c.SetInt(FM(c).NObjects()); },
       [](TPsCall &c) { FM(c).SetNObjects(ArgI(c, 0)); }},
  };
}

}  // namespace

const TClassBinding &TFeatureMatrixBinding() {
  // A local static is initialised once, at the first call, and lives until the program ends, so
  // callers may keep the reference.
  static const TClassBinding b{QStringLiteral("TFeatureMatrix"), Methods(), Properties()};
  return b;
}
