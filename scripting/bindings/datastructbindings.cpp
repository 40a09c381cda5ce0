// The script classes TAssocArray, TBitFld, T2DArrayStack and TFeatMatProps; none sets the data
// flag.
#include "scripting/bindings/bindinghelpers.h"
#include "scripting/bindings/classtables.h"

#include "foundation/arraystack.h"
#include "foundation/assocarray.h"
#include "foundation/bitfield.h"
#include "foundation/featurematrix.h"
#include "foundation/openarrays_files.h"
#include "scripting/library/functrace.h"

namespace {

// Adapts four data classes to the script engine: the natives unpack the arguments of a TPsCall,
// call the C++ object found by S, and pack results and var parameters back. Variants cross in both
// directions, through PsValueToVariant on the way in and VariantToPs on the way out. Arrays for
// var parameters are built in a local and copied out, so the script's variables change after the
// C++ call, not during it. Each class has a method list and a property list, which the functions
// at the end join into one table kept for the program's life.
template <class T>
T &S(const TPsCall &c) {
  return ScriptSelf<T>(c);
}

// A Variant as a script value: numbers, Booleans, texts and Null.
TPsValue VariantToPs(const QVariant &v) {
  // A null value that has a type is Null for the script; an invalid QVariant fails this test and
  // reaches the default branch, which returns a default-constructed TPsValue.
  if (v.isNull() && v.isValid()) return TPsValue(vkNull, 0);
  switch (v.typeId()) {
    case QMetaType::Bool:
      return TPsValue::Bool(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return TPsValue::Int(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return TPsValue::Real(v.toDouble());
    case QMetaType::QString:
      return TPsValue::Str(v.toString());
    default:
      // A valid value of a type not listed above, such as a date, becomes Null rather than a text,
      // so the script's Resolve reports it as -1.
      return v.isValid() ? TPsValue(vkNull, 0) : TPsValue();
  }
}

std::vector<TBindingRow> AssocMethods() {
  using T = TAssocArray;
  return {
      CreateRow<T>("constructor Create(AOwner: TComponent);"),
      FreeRow("procedure Free;", "TAssocArray"),
      {"procedure Add (Key: string; Value: Variant);",
       [](TPsCall &c) { S<T>(c).Add(c.Str(0), PsValueToVariant(c.Arg(1))); }, bkTraced, dfNone,
       "Add ({Key},{Value:v});"},
      {"function AddXMLAttributes (Attributes: string): integer;",
       [](TPsCall &c) { c.SetInt(S<T>(c).AddXMLAttributes(c.Str(0))); }, bkTraced, dfNone,
       "AddXMLAttributes ({Attributes}): {R}"},
      {"procedure Clear;", [](TPsCall &c) { S<T>(c).Clear(); }, bkTraced, dfNone, "Clear;"},
      {"function ReadFromXMLStream (const InStream: TStream; DataID: string): boolean;",
       [](TPsCall &c) { c.SetBool(S<T>(c).ReadFromXMLStream(StreamArg(c, 0), c.Str(1))); },
       bkTraced, dfNone, "ReadFromXMLStream (InStream,\"{DataID}\"): {R:b}"},
      {"function Remove (Key: string): boolean;",
       [](TPsCall &c) { c.SetBool(S<T>(c).Remove(c.Str(0))); }, bkTraced, dfNone,
       "Remove (\"{Key}\"): {R:b}"},
      {"function Resolve (Key: string; var Value: Variant): integer;",
       [](TPsCall &c) {
         const TPsValue v = VariantToPs(S<T>(c).Resolve(c.Str(0)));
         SetVar(c, 1, v);
         // The status is read from the converted value: Null gives -1 and other kinds give 0, so
         // an entry whose value is Null also reports -1.
         c.SetInt(v.K == vkNull ? -1 : 0);
       },
       bkTraced, dfNone, "Resolve (\"{Key}\",{Value:v}): {R}"},
      {"function ResolveAsInt (Key: string): integer;",
       [](TPsCall &c) { c.SetInt(S<T>(c).ResolveAsInt(c.Str(0))); }, bkTraced, dfNone,
       "ResolveAsInt (\"{Key}\"): {R:r}"},
      {"function ResolveAsNumber (Key: string): double;",
       [](TPsCall &c) { c.SetReal(S<T>(c).ResolveAsNumber(c.Str(0))); }, bkTraced, dfNone,
       "ResolveAsNumber (\"{Key}\"): {R:r}"},
      {"function ResolveAsString (Key: string): string;",
       [](TPsCall &c) { c.SetStr(S<T>(c).ResolveAsString(c.Str(0))); }, bkDirect},
      {"procedure WriteToXMLStream (const OutStream: TStream; CreateHeader: boolean; DataID: "
       "string);",
       [](TPsCall &c) { S<T>(c).WriteToXMLStream(StreamArg(c, 0), c.Bool(1), c.Str(2)); }, bkTraced,
       dfNone, "WriteToXMLStream (OutStream,{CreateHeader:b},\"{DataID}\");"},
  };
}

// A writer gets the index before the new value: Keys and Values take the index as argument 0 and
// the value as 1, while DataID, which has no index, takes its value as 0. Readers are registered
// without the wrapper that supplies a spare result slot, so Values relies on c.Result being set by
// the caller.
std::vector<TPropertyRow> AssocProperties() {
  using T = TAssocArray;
  return {
      {"DataID", "string", [](TPsCall &c) { c.SetStr(S<T>(c).DataID()); },
       [](TPsCall &c) { S<T>(c).SetDataID(c.Str(0)); }},
      {"Granularity", "integer", [](TPsCall &c) { c.SetInt(S<T>(c).Granularity()); },
       [](TPsCall &c) { S<T>(c).SetGranularity(ArgI(c, 0)); }},
      {"IgnoreCase", "boolean", [](TPsCall &c) { c.SetBool(S<T>(c).IgnoreCase()); },
       [](TPsCall &c) { S<T>(c).SetIgnoreCase(c.Bool(0)); }},
      {"Keys", "string integer", [](TPsCall &c) { c.SetStr(S<T>(c).GetKeys(ArgI(c, 0))); },
       [](TPsCall &c) { S<T>(c).SetKeys(ArgI(c, 0), c.Str(1)); }},
      {"NumEntries", "integer", [](TPsCall &c) { c.SetInt(S<T>(c).NumEntries()); }, nullptr},
      {"Values", "Variant integer",
       [](TPsCall &c) { *c.Result = VariantToPs(S<T>(c).GetValues(ArgI(c, 0))); },
       [](TPsCall &c) { S<T>(c).SetValues(ArgI(c, 0), PsValueToVariant(c.Arg(1))); }},
  };
}

// Enumerations arrive as integers: CombineWith casts argument 1 to TLogicOp, so the script's
// enumeration has to use the same numbers as the C++ one.
std::vector<TBindingRow> BitMethods() {
  using T = TBitFld;
  return {
      CreateRow<T>("constructor Create(AOwner: TComponent);"),
      FreeRow("procedure Free;", "TBitFld"),
      {"procedure Clear;", [](TPsCall &c) { S<T>(c).Clear(); }, bkTraced, dfNone, "Clear;"},
      {"procedure Clone (Source: TBitFld);", [](TPsCall &c) { S<T>(c).Clone(ScriptArg<T>(c, 0)); },
       bkTraced, dfNone, "Clone;"},
      {"function CountTrueBits: longint;", [](TPsCall &c) { c.SetInt(S<T>(c).CountTrueBits()); },
       bkTraced, dfNone, "CountTrueBits: {R}"},
      {"function FirstTrueBit: longint;", [](TPsCall &c) { c.SetInt(S<T>(c).FirstTrueBit()); },
       bkTraced, dfNone, "FirstTrueBit: {R}"},
      {"procedure MakeListOfBits (var BitList: TIntArray; State: boolean);",
       [](TPsCall &c) {
         // BitList is parameter 0 although it is an output, so State is read from 1 and the list
         // is written to 0 after the call.
         TIntArray list;
         S<T>(c).MakeListOfBits(list, c.Bool(1));
         SetVarArray(c, 0, list);
       },
       bkTraced, dfNone, "MakeListofBits: BitList,{State:b}"},
      {"procedure ToggleBit (ix: longint);", [](TPsCall &c) { S<T>(c).ToggleBit(ArgI(c, 0)); },
       bkTraced, dfNone, "ToggleBit ({ix});"},
      {"procedure CombineWith (SecondBArray: TBitFld; Operation: TLogicOp);",
       [](TPsCall &c) { S<T>(c).CombineWith(ScriptArg<T>(c, 0), TLogicOp(c.Int(1))); }, bkTraced,
       dfNone, "Combinewith (SecondBArray,{Operation:n});"},
      {"function Hash: TSHACode;",
       [](TPsCall &c) {
         const TSHACode h = S<T>(c).Hash();
         TPsValue r = PsFromVector(std::vector<int>(h.begin(), h.end()));
         // The array is marked ByValue before it is stored as the result. The result pointer needs
         // no test here, because Wrapped gives a method call a slot when it has none.
         r.B->ByValue = true;
         *c.Result = r;
       },
       bkDirect},
      {"procedure Invert;", [](TPsCall &c) { S<T>(c).Invert(); }, bkTraced, dfNone, "Invert;"},
      {"procedure RandomFill (NBits: integer);", [](TPsCall &c) { S<T>(c).RandomFill(ArgI(c, 0)); },
       bkTraced, dfNone, "RandomFill ({NBits});"},
      {"function SelectRandomBit (PreCondition: boolean): integer;",
       [](TPsCall &c) { c.SetInt(S<T>(c).SelectRandomBit(c.Bool(0))); }, bkTraced, dfNone,
       "SelectRandomBit ({PreCondition:b}): {R}"},
  };
}

// Bit takes its index as argument 0 and the new state as 1; Size has no index, so its value is
// argument 0.
std::vector<TPropertyRow> BitProperties() {
  using T = TBitFld;
  return {
      {"Bit", "boolean longint", [](TPsCall &c) { c.SetBool(S<T>(c).GetBit(ArgI(c, 0))); },
       [](TPsCall &c) { S<T>(c).SetBit(ArgI(c, 0), c.Bool(1)); }},
      {"Size", "longint", [](TPsCall &c) { c.SetInt(S<T>(c).Size()); },
       [](TPsCall &c) { S<T>(c).SetSize(ArgI(c, 0)); }},
  };
}

// PopToFile writes the top entry from a copy and pops it only when the file was written.
void PopToFile(TPsCall &c) {
  T2DArrayStack &s = S<T2DArrayStack>(c);
  TScriptWriteFile file(c.Str(0));
  TDouble2DArray arr;
  // Entries are numbered from 1 with the top last: with three entries, top is 3 and CloneArray
  // copies entry 3, the one that Pop would remove.
  const int top = s.NumEntries();
  int r = s.CloneArray(top, arr);
  // The save runs only on a good copy; a failed save gives -2, which keeps the entry on the stack
  // because the pop below needs r to be 0.
  if (r == 0 && !SaveMatrixBin(file.Path(), arr, s.GetArrayName(top))) r = -2;
  // Comes before the pop, so an exception from here would leave the entry on the stack.
  file.Commit();
  if (r == 0) {
    QString name;
    s.Pop(arr, name);
  } else if (top < 1) {
    QString name;
    // With no entries top is 0, so the failure code from CloneArray is replaced by what Pop
    // returns, and PopToFile and Pop answer an empty stack alike.
    r = s.Pop(arr, name);  // the stack's own failure result
  }
  c.SetInt(r);
}

// Most codes come from the stack itself; -2 is added here for a matrix file that could not be
// loaded or saved.
std::vector<TBindingRow> StackMethods() {
  using T = T2DArrayStack;
  return {
      CreateRow<T>("constructor Create (AOwner: TComponent);"),
      FreeRow("procedure Free;", "T2DArrayStack"),
      {"procedure Clear;", [](TPsCall &c) { S<T>(c).Clear(); }, bkDirect},
      {"function CloneArray (ix: integer; var Arr: TDouble2DArray): integer;",
       [](TPsCall &c) {
         TDouble2DArray arr;
         c.SetInt(S<T>(c).CloneArray(ArgI(c, 0), arr));
         SetVarArray(c, 1, arr);
       },
       bkTraced, dfNone, "CloneArray ({ix},Arr): {R}"},
      {"function FindByName (Name: string): integer;",
       [](TPsCall &c) { c.SetInt(S<T>(c).FindByName(c.Str(0))); }, bkTraced, dfNone,
       "FindByName (\"{Name}\"): {R}"},
      {"function Pop (var Arr: TDouble2DArray; var Name: string): integer;",
       [](TPsCall &c) {
         // Arr is parameter 0 and Name parameter 1; both are written back also when Pop fails, so
         // a script has to look at the result before it uses them.
         TDouble2DArray arr;
         QString name;
         c.SetInt(S<T>(c).Pop(arr, name));
         SetVarArray(c, 0, arr);
         SetVarStr(c, 1, name);
       },
       bkTraced, dfNone, "Pop (Arr,\"{Name}\"): {R}"},
      {"function PopToFile (FName: string): integer;", PopToFile, bkTraced, dfNone,
       "PopToFile ({FName}): {R}"},
      {"function Push (Arr: TDouble2DArray; Name: string): integer;",
       [](TPsCall &c) { c.SetInt(S<T>(c).Push(ArrayArg<TDouble2DArray>(c, 0), c.Str(1))); },
       bkTraced, dfNone, "Push (Arr,\"{Name}\"): {R}"},
      {"function PushFromFile (FName: string): integer;",
       [](TPsCall &c) {
         // id is filled from the file and becomes the name of the new entry, so the head has no
         // name parameter.
         TDouble2DArray arr;
         QString id;
         // Returns before Push, so a file that does not load leaves the stack unchanged.
         if (LoadMatrixBin(ReadFileArg(c, 0), arr, id, true) != lmbOK) return c.SetInt(-2);
         c.SetInt(S<T>(c).Push(arr, id));
       },
       bkTraced, dfNone, "PushFromFile ({FName}): {R}"},
      {"function SaveArray (ix: integer; FName: string): integer;",
       [](TPsCall &c) {
         TScriptWriteFile file(c.Str(1));
         TDouble2DArray arr;
         // A failing CloneArray keeps its own code and skips the save; the entry stays on the
         // stack in either case, since only a copy is written.
         int r = S<T>(c).CloneArray(ArgI(c, 0), arr);
         if (r == 0 && !SaveMatrixBin(file.Path(), arr, c.Str(1))) r = -2;
         file.Commit();
         c.SetInt(r);
       },
       bkTraced, dfNone, "SaveArray ({ix},\"{FName}\"): {R}"},
  };
}

// NumEntries has no writer: the count changes through methods such as Push and Pop.
std::vector<TPropertyRow> StackProperties() {
  using T = T2DArrayStack;
  return {
      {"ArrayName", "string integer",
       [](TPsCall &c) { c.SetStr(S<T>(c).GetArrayName(ArgI(c, 0))); },
       [](TPsCall &c) { S<T>(c).SetArrayName(ArgI(c, 0), c.Str(1)); }},
      {"NumEntries", "integer", [](TPsCall &c) { c.SetInt(S<T>(c).NumEntries()); }, nullptr},
      {"MaxSize", "integer", [](TPsCall &c) { c.SetInt(S<T>(c).MaxSize()); },
       [](TPsCall &c) { S<T>(c).SetMaxSize(ArgI(c, 0)); }},
  };
}

std::vector<TBindingRow> PropsMethods() {
  using T = TFeatMatProps;
  return {
      CreateRow<T>("constructor Create(AOwner: TComponent);"),
      FreeRow("procedure Free;", "TFeatMatProps"),
      {"procedure Assign (Source: TFeatMatProps);",
       [](TPsCall &c) {
         const T *src = ScriptArg<T>(c, 0);
         // Assign is a procedure, so this number goes into the spare slot from Wrapped and shows
         // as {R} in the trace line. A null source gives -1 and leaves the properties as they
         // were.
         if (!src) return c.SetInt(-1);
         S<T>(c).Assign(src);
         c.SetInt(0);
       },
       bkTraced, dfNone, "Assign (Source): {R}"},
      {"procedure Clear", [](TPsCall &c) { S<T>(c).Clear(); }, bkDirect},
  };
}

// A read/write property over a getter and setter of TFeatMatProps.
template <class R, class Arg>
TPropertyRow PropsField(const char *name, const char *type, R (TFeatMatProps::*get)() const,
                        void (TFeatMatProps::*set)(Arg)) {
  return {QString::fromLatin1(name), QString::fromLatin1(type),
          [get](TPsCall &c) { SetResult(c, (S<TFeatMatProps>(c).*get)()); },
          [set](TPsCall &c) {
            using V = std::decay_t<Arg>;
            // decay_t strips reference and const, so a setter that takes a const QString reference
            // still matches QString, and if constexpr compiles only the branch that fits. What is
            // neither text nor boolean is read as an integer and cast to the setter's type.
            if constexpr (std::is_same_v<V, QString>)
              (S<TFeatMatProps>(c).*set)(c.Str(0));
            else if constexpr (std::is_same_v<V, bool>)
              (S<TFeatMatProps>(c).*set)(c.Bool(0));
            else
              (S<TFeatMatProps>(c).*set)(V(c.Int(0)));
          }};
}

// FeatKind crosses as an integer and is cast back to TFeatKind on writing. RIRegisterClass passes
// over a property without a reader, so GUIElem can stay in the table with two null routines, and
// DeclarationTable still lists it.
std::vector<TPropertyRow> PropsProperties() {
  using T = TFeatMatProps;
  return {
      PropsField("FeatNum", "integer", &T::FeatNum, &T::SetFeatNum),
      PropsField("FeatName", "string", &T::FeatName, &T::SetFeatName),
      {"FeatKind", "TFeatKind", [](TPsCall &c) { c.SetInt(S<T>(c).FeatKind()); },
       [](TPsCall &c) { S<T>(c).SetFeatKind(TFeatKind(c.Int(0))); }},
      PropsField("Comment", "string", &T::Comment, &T::SetComment),
      PropsField("PresetValues", "string", &T::PresetValues, &T::SetPresetValues),
      PropsField("Sorted", "boolean", &T::Sorted, &T::SetSorted),
      // the language has no pointers: the compiler drops this property and nothing serves it
      {"GUIElem", "pointer", nullptr, nullptr},
  };
}

}  // namespace

// A function-local static is built on first use, so the table does not depend on the start-up
// order of globals, and its address stays the same, as the cache in WrappedRows requires.
const TClassBinding &TAssocArrayBinding() {
  static const TClassBinding b{QStringLiteral("TAssocArray"), AssocMethods(), AssocProperties()};
  return b;
}

const TClassBinding &TBitFldBinding() {
  static const TClassBinding b{QStringLiteral("TBitFld"), BitMethods(), BitProperties()};
  return b;
}

const TClassBinding &T2DArrayStackBinding() {
  static const TClassBinding b{QStringLiteral("T2DArrayStack"), StackMethods(), StackProperties()};
  return b;
}

const TClassBinding &TFeatMatPropsBinding() {
  static const TClassBinding b{QStringLiteral("TFeatMatProps"), PropsMethods(), PropsProperties()};
  return b;
}
