// Standard routines and classes of the VrloPascal language, registered through the same heads
// a host uses.
#include "platform/pascal/pscompilerimpl.h"
#include "platform/pascal/psexec.h"
#include "platform/pascal/psformat.h"
#include "platform/pascal/psruntime.h"

#include <QDateTime>

#include <cmath>

namespace {

// Supplies the routines, constants and classes that scripts find ready-made. StandardRoutines
// pairs Pascal heads with lambdas that read their arguments by index from a TPsCall and put the
// result back into it, and AddStandardRoutines hands these pairs to the compiler through the same
// AddFunction and AddClassN calls that it uses for its classes. Types come first there, because
// the heads that follow mention them. Handlers that are not tied to such a head go into
// FBuiltinMembers under upper-case keys. Failures leave the helpers as EPsScriptError, carrying
// the name of a script exception class.
[[noreturn]] void ConvertError(const QString &msg) {
  throw EPsScriptError("EConvertError", msg);
}

// ConvertError does not return, so v, which starts uninitialised, is read only after a successful
// parse. StrToFloatChecked relies on the same thing.
int64_t StrToIntChecked(const QString &s) {
  int64_t v;
  if (!PsTryStrToInt(s, v)) ConvertError(QString("'%1' is not a valid integer value").arg(s));
  return v;
}

double StrToFloatChecked(const QString &s) {
  double v;
  if (!PsTryStrToFloat(s, v))
    ConvertError(QString("'%1' is not a valid floating point value").arg(s));
  return v;
}

// Rejects NaN, infinities and magnitudes from 9.2e18 up before the cast: the int64_t range ends
// near 9.223e18, and casting a double beyond it is undefined in C++. With trunc the fraction is
// dropped towards zero, so -2.7 gives -2.
int64_t RoundChecked(double x, bool trunc) {
  if (!std::isfinite(x) || std::fabs(x) >= 9.2e18)
    throw EPsScriptError("EInvalidOp", "Invalid floating point operation");
  if (trunc) return int64_t(x);
  // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return int64_t(std::nearbyint(x));  // banker's rounding, as the original platform's Round
}

// A day has 86400000 milliseconds, so noon, at 43200000, gives 0.5.
double DayFraction(const QTime &t) {
  return t.msecsSinceStartOfDay() / 86400000.0;
}

// Whole days since 30 December 1899 plus the time as a fraction: 18:00 on 1 January 1900 is 2.75.
// Date and time come from one clock reading, so midnight cannot pass between them.
double NowAsDateTime() {
  QDateTime now = QDateTime::currentDateTime();
  return double(QDate(1899, 12, 30).daysTo(now.date())) + DayFraction(now.time());
}

// The codes must agree with the var constants declared in AddStandardRoutines, since scripts
// compare the two. A Char reports as a string, and a block reports 0x200C, which is varArray
// (0x2000) plus varVariant (12). Objects, routine references and var references share the default
// code.
int VarTypeOf(const TPsValue &v) {
  switch (v.K) {
    case vkEmpty:
      return 0;
    case vkNull:
      return 1;
    case vkInt:
      return 20;
    case vkReal:
      return 5;
    case vkBool:
      return 11;
    case vkChar:
    case vkString:
      return 0x102;
    case vkBlock:
      return 0x200C;
    default:
      return 9;
  }
}

// Head declares the name, parameters and result; Impl reads the arguments by zero-based position
// in that head. A change to the order of parameters in Head therefore needs the same change in
// Impl.
struct TStd {
  const char *Head;
  TPsNative Impl;
};

std::vector<TStd> StandardRoutines() {
  using C = TPsCall;
  return {
      {"function IntToStr(i: Int64): string;", [](C &c) { c.SetStr(QString::number(c.Int(0))); }},
      {"function StrToInt(s: string): Integer;", [](C &c) { c.SetInt(StrToIntChecked(c.Str(0))); }},
      {"function StrToInt64(s: string): Int64;", [](C &c) { c.SetInt(StrToIntChecked(c.Str(0))); }},
      {"function StrToIntDef(s: string; def: Integer): Integer;",
       [](C &c) {
         int64_t v;
         // v is set only when the parse succeeds; otherwise the caller's default, argument 1, is
         // the result.
         c.SetInt(PsTryStrToInt(c.Str(0), v) ? v : c.Int(1));
       }},
      {"function StrToFloat(s: string): Extended;",
       [](C &c) { c.SetReal(StrToFloatChecked(c.Str(0))); }},
      {"function StrToFloatDef(s: string; def: Extended): Extended;",
       [](C &c) {
         double v;
         c.SetReal(PsTryStrToFloat(c.Str(0), v) ? v : c.Real(1));
       }},
      {"function FloatToStr(e: Extended): string;",
       [](C &c) { c.SetStr(PsFloatToStr(c.Real(0))); }},
      {"function BoolToStr(b: Boolean): string;",
       [](C &c) { c.SetStr(c.Bool(0) ? "True" : "False"); }},
      {"function Format(const Fmt: string; const Args: array of const): string;",
       [](C &c) {
         // An array value may have no block at all, as PsDefaultValue leaves it, and then counts
         // as an empty argument list.
         c.SetStr(PsFormat(c.Str(0), c.Arg(1).B ? c.Arg(1).B->Items : std::vector<TPsValue>()));
       }},
      {"function FormatFloat(const Fmt: string; Value: Extended): string;",
       [](C &c) { c.SetStr(PsFormatFloat(c.Str(0), c.Real(1))); }},
      {"function Pos(SubStr, S: string): Integer;",
       [](C &c) { c.SetInt(c.Str(0).isEmpty() ? 0 : c.Str(1).indexOf(c.Str(0)) + 1); }},
      {"procedure Delete(var S: string; Index, Count: Integer);",
       [](C &c) {
         // A reference, not a copy: S is a var parameter, and the edit below has to reach the
         // caller's string.
         QString &s = c.Arg(0).S;
         int64_t i = c.Int(1), n = c.Int(2);
         // An Index outside 1..Length or a Count below 1 leaves the string alone. Count is capped
         // at the length before it is narrowed to int, so a huge one cannot wrap: for 'abcdef',
         // Index 3 and Count 1000 become remove(2, 6), which leaves 'ab'.
         if (i >= 1 && i <= s.size() && n > 0)
           s.remove(int(i - 1), int(std::min<int64_t>(n, s.size())));
       }},
      {"procedure Insert(Source: string; var Dest: string; Index: Integer);",
       [](C &c) {
         QString &d = c.Arg(1).S;
         // An Index below 1 inserts at the front and one past the end appends: with 'abc' and
         // Index 10 the clamp gives 4, so the text goes in at offset 3.
         int64_t i = std::clamp<int64_t>(c.Int(2), 1, d.size() + 1);
         d.insert(int(i - 1), c.Str(0));
       }},
      {"function UpperCase(s: string): string;", [](C &c) { c.SetStr(c.Str(0).toUpper()); }},
      {"function LowerCase(s: string): string;", [](C &c) { c.SetStr(c.Str(0).toLower()); }},
      {"function AnsiUpperCase(s: string): string;", [](C &c) { c.SetStr(c.Str(0).toUpper()); }},
      {"function AnsiLowerCase(s: string): string;", [](C &c) { c.SetStr(c.Str(0).toLower()); }},
      {"function UpCase(c: Char): Char;",
       [](C &c) { *c.Result = TPsValue::Char(QChar(char16_t(c.Int(0))).toUpper().unicode()); }},
      {"function Trim(s: string): string;", [](C &c) { c.SetStr(c.Str(0).trimmed()); }},
      {"function TrimLeft(s: string): string;",
       [](C &c) {
         // Blank here means each character up to and including the space, control characters among
         // them. TrimRight uses the same test, while Trim follows Qt's idea of white space.
         QString s = c.Str(0);
         int i = 0;
         while (i < s.size() && s[i] <= ' ') ++i;
         c.SetStr(s.mid(i));
       }},
      {"function TrimRight(s: string): string;",
       [](C &c) {
         QString s = c.Str(0);
         int n = int(s.size());
         while (n > 0 && s[n - 1] <= ' ') --n;
         c.SetStr(s.left(n));
       }},
      {"function StringOfChar(c: Char; Count: Integer): string;",
       [](C &c) {
         // A negative Count is raised to 0 and gives an empty string.
         c.SetStr(QString(int(std::max<int64_t>(0, c.Int(1))), QChar(char16_t(c.Int(0)))));
       }},
      {"function CompareStr(s1, s2: string): Integer;",
       [](C &c) { c.SetInt(c.Str(0).compare(c.Str(1))); }},
      {"function CompareText(s1, s2: string): Integer;",
       [](C &c) { c.SetInt(c.Str(0).compare(c.Str(1), Qt::CaseInsensitive)); }},
      {"function SameText(s1, s2: string): Boolean;",
       [](C &c) { c.SetBool(c.Str(0).compare(c.Str(1), Qt::CaseInsensitive) == 0); }},
      {"function QuotedStr(s: string): string;",
       [](C &c) { c.SetStr("'" + QString(c.Str(0)).replace("'", "''") + "'"); }},
      {"function StringReplace(S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string;",
       [](C &c) {
         QString s = c.Str(0), o = c.Str(1), n = c.Str(2);
         // Bit numbers follow the order of the names in TReplaceFlags: 0 is rfReplaceAll and 1 is
         // rfIgnoreCase.
         const auto &bits = c.Arg(3).B->Bits;
         Qt::CaseSensitivity cs = bits.test(1) ? Qt::CaseInsensitive : Qt::CaseSensitive;
         // QString::replace would match an empty pattern between the characters, so the text is
         // returned unchanged instead.
         if (o.isEmpty()) return c.SetStr(s);
         if (bits.test(0)) return c.SetStr(s.replace(o, n, cs));
         // Without rfReplaceAll only the first match is replaced: 'aXbX' with X turned into -
         // gives 'a-bX'.
         int i = int(s.indexOf(o, 0, cs));
         c.SetStr(i < 0 ? s : s.replace(i, int(o.size()), n));
       }},
      {"function Round(e: Extended): Int64;",
       [](C &c) { c.SetInt(RoundChecked(c.Real(0), false)); }},
      {"function Trunc(e: Extended): Int64;",
       [](C &c) { c.SetInt(RoundChecked(c.Real(0), true)); }},
      {"function Frac(e: Extended): Extended;",
       [](C &c) { c.SetReal(c.Real(0) - std::trunc(c.Real(0))); }},
      {"function Int(e: Extended): Extended;", [](C &c) { c.SetReal(std::trunc(c.Real(0))); }},
      {"function Sqrt(e: Extended): Extended;", [](C &c) { c.SetReal(std::sqrt(c.Real(0))); }},
      {"function Sqr(e: Extended): Extended;", [](C &c) { c.SetReal(c.Real(0) * c.Real(0)); }},
      {"function Sin(e: Extended): Extended;", [](C &c) { c.SetReal(std::sin(c.Real(0))); }},
      {"function Cos(e: Extended): Extended;", [](C &c) { c.SetReal(std::cos(c.Real(0))); }},
      {"function Exp(e: Extended): Extended;", [](C &c) { c.SetReal(std::exp(c.Real(0))); }},
      {"function Ln(e: Extended): Extended;", [](C &c) { c.SetReal(std::log(c.Real(0))); }},
      {"function Rand(e: Extended): Extended;",
       [](C &c) { c.SetReal((c.Exec->RandomUniform() - 0.5) * c.Real(0)); }},
      {"function NRand(e: Extended): Extended;",
       [](C &c) { c.SetReal(c.Real(0) * c.Exec->RandomGauss()); }},
      {"function Power(base, expo: Extended): Extended;",
       [](C &c) { c.SetReal(std::pow(c.Real(0), c.Real(1))); }},
      {"function SysTime: Extended;", [](C &c) { c.SetReal(DayFraction(QTime::currentTime())); }},
      {"function Tan(e: Extended): Extended;", [](C &c) { c.SetReal(std::tan(c.Real(0))); }},
      {"function ArcTan(e: Extended): Extended;", [](C &c) { c.SetReal(std::atan(c.Real(0))); }},
      {"function Pi: Extended;", [](C &c) { c.SetReal(M_PI); }},
      {"function Odd(i: Int64): Boolean;", [](C &c) { c.SetBool(c.Int(0) & 1); }},
      {"procedure Randomize;", [](C &) {}},
      {"function Now: TDateTime;", [](C &c) { c.SetReal(NowAsDateTime()); }},
      {"function Date: TDateTime;", [](C &c) { c.SetReal(std::floor(NowAsDateTime())); }},
      {"function Time: TDateTime;", [](C &c) { c.SetReal(DayFraction(QTime::currentTime())); }},
      {"function Null: Variant;", [](C &c) { c.Result->K = vkNull; }},
      {"function Unassigned: Variant;", [](C &c) { c.Result->K = vkEmpty; }},
      {"function VarIsNull(const V: Variant): Boolean;",
       [](C &c) { c.SetBool(c.Arg(0).K == vkNull); }},
      {"function VarIsEmpty(const V: Variant): Boolean;",
       [](C &c) { c.SetBool(c.Arg(0).K == vkEmpty); }},
      {"function VarToStr(const V: Variant): string;",
       [](C &c) { c.SetStr(PsValueToText(c.Arg(0))); }},
      {"function VarType(const V: Variant): TVarType;",
       [](C &c) { c.SetInt(VarTypeOf(c.Arg(0))); }},
      {"function VarArrayCreate(Low, High: Integer): TVariantArray;",
       [](C &c) {
         // ByValue stays false in the new block, so assigning the array to another variable shares
         // its elements, as with a dynamic array.
         TPsValue v;
         v.K = vkBlock;
         v.B = std::make_shared<TPsBlock>();
         // Both bounds are inclusive: 0 and 4 make five unassigned elements. A High below Low
         // makes an empty array.
         v.B->Items.resize(size_t(std::max<int64_t>(0, c.Int(1) - c.Int(0) + 1)));
         *c.Result = v;
       }},
      {"function ExceptionMessage: string;",
       [](C &c) { c.SetStr(c.Exec->CurrentExceptionMessage()); }},
      {"function ExceptionParam: string;",
       [](C &c) { c.SetStr(c.Exec->CurrentExceptionMessage()); }},
      {"function ExceptionClassName: string;",
       [](C &c) { c.SetStr(c.Exec->CurrentExceptionClass()); }},
  };
}

}  // namespace

// The order of the steps matters: StringReplace and VarArrayCreate name the two types parsed here,
// and each class needs its parent to exist already.
void TPsCompilerImpl::AddStandardRoutines() {
  PsDeclareBuiltins(FSystem);
  // StringReplace tests these flags by bit number, so reordering the names would swap their
  // meaning there.
  ParseTypeText("TReplaceFlags", "set of (rfReplaceAll, rfIgnoreCase)");
  ParseTypeText("TVariantArray", "array of Variant");
  // VarTypeOf returns some of these codes, and the values must stay equal to the ones it uses.
  // varArray is a flag, meant to be combined with the code of an element type.
  static const std::pair<const char *, int> varTypes[] = {
      {"varEmpty", 0},      {"varNull", 1},        {"varSmallInt", 2},  {"varInteger", 3},
      {"varSingle", 4},     {"varDouble", 5},      {"varCurrency", 6},  {"varDate", 7},
      {"varBoolean", 11},   {"varVariant", 12},    {"varByte", 17},     {"varInt64", 20},
      {"varString", 0x100}, {"varUString", 0x102}, {"varArray", 0x2000}};
  for (const auto &v : varTypes) FOwner->AddConstant(v.first, "Word", TPsValue::Int(v.second));
  for (const TStd &s : StandardRoutines()) FOwner->AddFunction(s.Head, s.Impl);
  // One handler serves both forms: without an argument it returns the real number itself, with one
  // it returns an integer.
  FBuiltinMembers["$RANDOM"] = [](TPsCall &c) {
    double u = c.Exec->RandomUniform();
    if (c.Count == 0) return c.SetReal(u);
    // For a limit of 10, u = 0.37 gives 3. The minimum keeps the result at 9 even if the product
    // reaches 10, and a limit of zero or less gives 0.
    c.SetInt(c.Int(0) <= 0 ? 0 : std::min<int64_t>(int64_t(u * double(c.Int(0))), c.Int(0) - 1));
  };

  FBuiltinMembers["$INTTOHEX"] = [](TPsCall &c) {
    // The unsigned cast shows a negative number in two's complement, so -1 becomes sixteen F
    // digits. The second argument is a minimum width: 255 with width 4 gives 00FF, and longer
    // results are not cut.
    c.SetStr(QString::number(quint64(c.Int(0)), 16).toUpper().rightJustified(int(c.Int(1)), '0'));
  };

  TPsClass *obj = FOwner->AddClassN(nullptr, "TObject");
  tObject = obj->Type;
  FOwner->AddClassN(obj, "TPersistent");
  FOwner->AddClassN(FOwner->FindClass("TPersistent"), "TComponent");

  // The heads registered below only declare the members. Their code is in the FBuiltinMembers
  // entries starting with EXCEPTION, where the suffixes @R and @W separate reading Message from
  // writing it.
  TPsClass *exc = FOwner->AddClassN(obj, "Exception");
  tException = exc->Type;
  exc->RegisterMethod("constructor Create(const Msg: string);");
  exc->RegisterMethod("function ClassName: string;");
  exc->RegisterMethod("procedure Free;");
  exc->RegisterProperty("Message", "string", iptRW);
  // Asks the executor whether the object is live before touching it, so that a stale reference
  // raises a script exception instead of reading freed memory. The cast itself is unchecked, so
  // only handlers of Exception members may use this helper.
  auto self = [](TPsCall &c) {
    if (!c.Exec->Live(c.Self)) throw EPsScriptError("EAccessViolation", "Invalid object reference");
    return static_cast<TPsExceptionObject *>(c.Self);
  };
  FBuiltinMembers["EXCEPTION.CREATE"] = [](TPsCall &c) {
    // The object takes the class name that the call carries, which lets this one handler create
    // descendants too; a call without a name makes a plain Exception.
    c.SetObject(c.Exec->NewExceptionObject(c.ClassName ? *c.ClassName : "Exception", c.Str(0)));
  };
  FBuiltinMembers["EXCEPTION.CLASSNAME"] = [self](TPsCall &c) { c.SetStr(self(c)->ClassName); };
  FBuiltinMembers["EXCEPTION.FREE"] = [](TPsCall &c) { c.Exec->Release(c.Self); };
  FBuiltinMembers["EXCEPTION.MESSAGE@R"] = [self](TPsCall &c) { c.SetStr(self(c)->Message); };
  FBuiltinMembers["EXCEPTION.MESSAGE@W"] = [self](TPsCall &c) { self(c)->Message = c.Str(0); };
  PsDeclareStandardClasses(*FOwner, FBuiltinMembers);
  // Native code raises exceptions by name, such as EConvertError and EInvalidOp above, so the
  // names must be declared for scripts to refer to them. Each class here descends directly from
  // Exception.
  for (const char *e :
       {"EConvertError", "EDivByZero", "ERangeError", "EVariantError", "EAccessViolation",
        "EStackOverflow", "EInvalidOp", "EOutOfMemory", "EAbort"})
    FOwner->AddExceptionClass(e, "Exception");
}
