// Intrinsic routines whose typing depends on their arguments (Inc, Length, High, Copy, ...).
#include "platform/pascal/pscompilerimpl.h"

#include <cmath>

namespace {

// Turns calls of the intrinsic routines into engine instructions while a script is being compiled.
// PsDeclareBuiltins enters the names in a scope as symbols that carry a TPsBuiltin code;
// ParseBuiltin gets that code back, reads the arguments from the token stream, checks their types
// and emits the instructions. Where the answer follows from types or constants it returns a
// constant operand instead. Exit, Break, Continue and Random are finished in a first switch
// because their parentheses are absent or optional; the others share one pair of parentheses
// around the second switch.
struct TBuiltinName {
  const char *Name;
  TPsBuiltin Which;
};

// A new row also needs a case in ParseBuiltin, or calling the routine ends in "Unknown routine".
const TBuiltinName kBuiltins[] = {
    {"Inc", bInc},           {"Dec", bDec},
    {"Length", bLength},     {"SetLength", bSetLength},
    {"High", bHigh},         {"Low", bLow},
    {"Copy", bCopy},         {"Ord", bOrd},
    {"Chr", bChr},           {"Succ", bSucc},
    {"Pred", bPred},         {"Abs", bAbs},
    {"Exit", bExit},         {"Break", bBreak},
    {"Continue", bContinue}, {"Assigned", bAssigned},
    {"Include", bInclude},   {"Exclude", bExclude},
    {"Random", bRandom},     {"IntToHex", bIntToHex},
};

}  // namespace

// Keys are upper case because Pascal ignores case and names are looked up by a token's Upper text.
// QHash::insert replaces an entry with the same key, so an intrinsic displaces a symbol already in
// the scope under that name.
void PsDeclareBuiltins(QHash<QString, TPsSymbol> &scope) {
  for (const TBuiltinName &b : kBuiltins) {
    TPsSymbol s;
    s.Kind = TPsSymKind::Builtin;
    s.Index = b.Which;
    scope.insert(QString(b.Name).toUpper(), s);
  }
}

// Returns the operand of a function, or one of type tVoid for a statement. isValue is written for
// Random and for the routines that reach the end; Exit, Break and Continue leave it as the caller
// set it. row and col only place error messages.
TPsOperand TPsCompilerImpl::ParseBuiltin(int which, int hint, int row, int col, bool &isValue) {
  TPsOperand none;
  none.Type = tVoid;
  // Ordinals are stepped with the integer instructions, so a Char or Boolean result is converted
  // in place to carry its own kind again. Other ordinals need no conversion.
  auto ordinalRetag = [&](int slot, TPsType *t) {
    if (t->Kind == TPsKind::Char) Emit(opConvert, slot, slot, cvChar);
    if (t->Kind == TPsKind::Boolean) Emit(opConvert, slot, slot, cvBool);
  };
  // calls the engine's own native name on the argument slots; its result has the type t
  auto callNative = [&](const char *name, const std::vector<int> &args, TPsType *t) {
    // The instruction refers to the call site by its index in FProgram->Calls. The site is copied
    // there, so its result slot must be set before push_back.
    TPsCallSite site;
    site.Native = NativeRef(name, FBuiltinMembers[name]);
    site.Args = args;
    site.ByRef.assign(args.size(), 0);
    site.Result = ResultSlot(hint);
    FProgram->Calls.push_back(site);
    Emit(opCall, int(FProgram->Calls.size()) - 1);
    TPsOperand r = SlotOperand(site.Result, t, hint == PsNoSlot);
    r.Computed = true;
    return r;
  };
  switch (which) {
    case bExit:
      if (AcceptSym("(")) {
        if (!FCur->Sig.Result) Fail("Exit with a value in a procedure");
        // The value is stored in the function's result slot before the jump, since nothing after
        // the jump would run.
        TPsOperand v = Coerce(ParseExpr(), FCur->Sig.Result, nullptr);
        EmitStoreSlot(FCur->ResultSlot, v, FCur->Sig.Result);
        ExpectSym(")");
      }
      // Passes try depth 0 where Break and Continue pass the depth of their loop, because Exit
      // leaves the whole routine.
      EmitLeave(FExitJumps, 0);
      return none;
    case bBreak:
    case bContinue: {
      if (FLoops.empty())
        FailAt(which == bBreak ? "Break outside a loop" : "Continue outside a loop", row, col);
      // The last entry is the innermost loop, the one Break and Continue refer to.
      TPsLoop &l = FLoops.back();
      EmitLeave(which == bBreak ? l.Breaks : l.Continues, l.TryDepth);
      return none;
    }
    case bRandom: {
      std::vector<int> args;
      if (AcceptSym("(")) {
        // Random and Random() call the native without arguments and give a Real; Random(n) passes
        // n and gives an Integer.
        if (!IsSym(")")) args.push_back(Use(Coerce(ParseExpr(), tInt64, nullptr)));
        ExpectSym(")");
      }
      isValue = true;
      return callNative("$RANDOM", args, args.empty() ? tReal : tInteger);
    }
    default:
      break;
  }
  ExpectSym("(");
  TPsOperand result = none;
  switch (which) {
    case bInc:
    case bDec: {
      TPsDesig d = ParseDesignator(true);
      if (!d.Type->IsOrdinal()) FailAt("Ordinal variable expected", row, col);
      // The step is 1 unless a second argument replaces it.
      TPsOperand n = ConstOperand(TPsValue::Int(1), tInteger);
      if (AcceptSym(",")) n = Coerce(ParseExpr(), tInt64, nullptr);
      TPsOp op = which == bInc ? opAddI : opSubI;
      // A writable integer variable that lies directly in a slot is changed in place, with its
      // IntSize passed along. Anything else, such as an element, a field or a Char, is read,
      // computed in a temporary, given its kind back and stored through StoreTo.
      if (d.Sel == TPsDesig::selNone && d.Base.Kind == TPsOperand::okSlot && !d.ReadOnly &&
          d.Type->Kind == TPsKind::Integer) {
        Emit(op, d.Base.Slot, d.Base.Slot, Use(n), d.Type->IntSize);
      } else {
        TPsOperand cur = Read(d);
        int dst = NewTemp();
        Emit(op, dst, Use(cur), Use(n));
        ordinalRetag(dst, d.Type);
        TPsOperand r = SlotOperand(dst, d.Type, true);
        r.Computed = true;
        StoreTo(d, r);
      }
      break;
    }
    case bLength: {
      TPsOperand v = ParseExpr();
      TPsKind k = v.Type->Kind;
      if (k == TPsKind::StaticArray) {
        // The bounds belong to the type, so no instruction is needed: array[3..7] gives 7 - 3 + 1
        // = 5.
        result = ConstOperand(TPsValue::Int(v.Type->High - v.Type->Low + 1), tInteger);
      } else if (k == TPsKind::Char) {
        result = ConstOperand(TPsValue::Int(1), tInteger);
      } else if (v.Kind == TPsOperand::okConst && k == TPsKind::String) {
        result = ConstOperand(TPsValue::Int(v.Value.S.size()), tInteger);
      } else if (k == TPsKind::String || k == TPsKind::DynArray || k == TPsKind::OpenArray ||
                 k == TPsKind::Variant) {
        int s = Use(v), dst = ResultSlot(hint);
        Emit(opLength, dst, s);
        result = SlotOperand(dst, tInteger, hint == PsNoSlot);
      } else {
        FailAt("Length needs a string or an array", row, col);
      }
      break;
    }
    case bSetLength: {
      TPsDesig d = ParseDesignator(true);
      TPsType *t = d.Type;
      TPsCallSite site;
      // Each size goes one array level deeper. SetLength(a, 3, 4) on an array of array of Integer
      // takes 3, moves t to the inner array, takes 4 and moves t to Integer; a third size would
      // then fail the type check. The do loop demands at least one size.
      do {
        ExpectSym(",");
        site.Args.push_back(Use(Coerce(ParseExpr(), tInt64, nullptr)));
        if (t->Kind != TPsKind::String && t->Kind != TPsKind::DynArray)
          FailAt("SetLength needs a string or a dynamic array", row, col);
        if (t->Kind == TPsKind::DynArray) t = t->Base;
      } while (IsSym(","));
      FProgram->Calls.push_back(site);
      // t is now the type below the last size given, so its default value fills new elements: 0 in
      // the example above, an unset array when fewer sizes than levels are given. A string has no
      // such value.
      int def = d.Type->Kind == TPsKind::String ? PsNoSlot : ConstSlot(PsDefaultValue(t));
      Emit(opSetLength, RefOf(d), int(FProgram->Calls.size()) - 1, def);
      break;
    }
    case bHigh:
    case bLow: {
      TPsType *t = nullptr;
      TPsOperand v;
      if (Tok().Kind == TPsTok::Ident) {
        const TPsSymbol *s = Lookup(Tok().Upper);
        // A type name counts as a type only when ")" follows directly, as in High(Byte); otherwise
        // it may begin a cast and goes to ParseExpr. v then stays okNone, which is how the code
        // below tells a type from an expression.
        if (s && s->Kind == TPsSymKind::Type && Next().Kind == TPsTok::Symbol &&
            Next().Text == ")") {
          t = s->Type;
          Skip();
        }
      }
      if (!t) {
        v = ParseExpr();
        t = v.Type;
      }
      bool high = which == bHigh;
      if (t->IsOrdinal()) {
        // The bounds come from the type, whatever value the expression has. Char and Boolean
        // bounds are rebuilt as values of their own kind.
        TPsValue c = TPsValue::Int(high ? t->High : t->Low);
        if (t->Kind == TPsKind::Char) c = TPsValue::Char(c.I);
        if (t->Kind == TPsKind::Boolean) c = TPsValue::Bool(c.I != 0);
        result = ConstOperand(c, t);
      } else if (t->Kind == TPsKind::StaticArray) {
        result = ConstOperand(TPsValue::Int(high ? t->High : t->Low), tInteger);
      } else if (t->Kind == TPsKind::DynArray || t->Kind == TPsKind::OpenArray ||
                 t->Kind == TPsKind::String) {
        bool str = t->Kind == TPsKind::String;
        // Low is known without the value: 1 for strings, 0 for dynamic and open arrays.
        if (!high || v.Kind == TPsOperand::okNone) {
          if (v.Kind == TPsOperand::okNone && high)
            FailAt("High of a type needs an ordinal or static array", row, col);
          result = ConstOperand(TPsValue::Int(str ? 1 : 0), tInteger);
        } else {
          int s = Use(v), len = NewTemp(), dst = ResultSlot(hint);
          // A string counts from 1, so High equals its length. An array counts from 0, so High is
          // the length less 1, and an empty array gives -1, which keeps a loop from 0 to High from
          // running.
          Emit(opLength, len, s);
          if (str) {
            Emit(opMovScalar, dst, len);
          } else {
            Emit(opSubI, dst, len, ConstSlot(TPsValue::Int(1)));
          }
          result = SlotOperand(dst, tInteger, hint == PsNoSlot);
        }
      } else {
        FailAt("High and Low need an ordinal, an array or a string", row, col);
      }
      break;
    }
    case bCopy: {
      TPsOperand v = ParseExpr();
      TPsKind k = v.Type->Kind;
      TPsCallSite site;
      site.Args.push_back(Use(k == TPsKind::Char ? ToStr(v) : v));
      while (AcceptSym(",")) site.Args.push_back(Use(Coerce(ParseExpr(), tInt64, nullptr)));
      bool str = k == TPsKind::String || k == TPsKind::Char;
      if (!str && !v.Type->IsArray()) FailAt("Copy needs a string or an array", row, col);
      if (str && site.Args.size() != 3) FailAt("Copy of a string needs three parameters", row, col);
      // Arrays may be copied whole with one argument or in part with three; strings were already
      // held to three.
      if (site.Args.size() != 1 && site.Args.size() != 3)
        FailAt("Wrong number of parameters", row, col);
      FProgram->Calls.push_back(site);
      int dst = ResultSlot(hint);
      Emit(opCopyArr, dst, int(FProgram->Calls.size()) - 1);
      TPsType *rt = v.Type;
      if (str) {
        rt = tString;
      } else if (k != TPsKind::DynArray) {
        // A copied static or open array becomes a dynamic array of the same element type, because
        // the number of elements copied is a matter of run time.
        rt = NewType(TPsKind::DynArray);
        rt->Base = v.Type->Base;
      }
      result = SlotOperand(dst, rt, hint == PsNoSlot);
      break;
    }
    case bOrd:
    case bChr: {
      TPsOperand v = ParseExpr();
      if (!v.Type->IsOrdinal() && v.Type->Kind != TPsKind::Variant)
        FailAt("Ordinal expression expected", row, col);
      result =
          which == bOrd
              ? Convert(v, cvOrd,
                        v.Type->IntSize == isInt64 && v.Type->Kind == TPsKind::Integer ? tInt64
                                                                                       : tInteger)
              : Convert(v, cvChar, tChar);
      break;
    }
    case bSucc:
    case bPred: {
      TPsOperand v = ParseExpr();
      if (!v.Type->IsOrdinal()) FailAt("Ordinal expression expected", row, col);
      int s = Use(v), dst = ResultSlot(hint);
      // Succ('a') adds 1 to 97, and the retagging below turns 98 back into the Char 'b'.
      Emit(which == bSucc ? opAddI : opSubI, dst, s, ConstSlot(TPsValue::Int(1)));
      ordinalRetag(dst, v.Type);
      result = SlotOperand(dst, v.Type, hint == PsNoSlot);
      result.Computed = true;
      break;
    }
    case bAbs: {
      TPsOperand v = ParseExpr();
      if (!v.Type->IsNumeric() && v.Type->Kind != TPsKind::Variant)
        FailAt("Number expected", row, col);
      if (v.Kind == TPsOperand::okConst) {
        TPsValue c = v.Value;
        if (c.K == vkReal)
          c.R = std::fabs(c.R);
        else
          c.I = c.I < 0 ? -c.I : c.I;
        result = ConstOperand(c, v.Type);
      } else {
        int s = Use(v), dst = ResultSlot(hint);
        Emit(opAbs, dst, s);
        result = SlotOperand(dst, v.Type, hint == PsNoSlot);
      }
      break;
    }
    case bIntToHex: {
      // an Int64 argument shows 64 bits, every narrower integer 32
      TPsOperand v = Coerce(ParseExpr(), tInt64, "for 'Value'");
      bool wide = v.Type->Kind != TPsKind::Integer || v.Type->IntSize == isInt64;
      // Narrowing to 32 unsigned bits keeps the sign from filling the upper half: -1 as an Integer
      // shows FFFFFFFF, not sixteen digits.
      int value = wide ? Use(v) : Narrowed(v, tCardinal);
      ExpectSym(",");
      int digits = Use(Coerce(ParseExpr(), tInteger, "for 'Digits'"));
      result = callNative("$INTTOHEX", {value, digits}, tString);
      break;
    }
    case bAssigned: {
      TPsOperand v = ParseExpr();
      TPsValue none;
      if (v.Type->Kind == TPsKind::DynArray) {
        // Dynamic arrays use the ordinary comparison with nil; the other kinds compare with an
        // empty value of their own kind, a null pointer for objects and index -1 for routines.
        result = Binary("<>", v, ConstOperand(PsDefaultValue(tNil), tNil), hint, row, col);
        break;
      }
      if (v.Type->Kind == TPsKind::Class) {
        none.K = vkObject;
        none.P = nullptr;
      } else if (v.Type->Kind == TPsKind::ProcType) {
        none.K = vkProc;
        none.I = -1;
      } else {
        FailAt("Assigned needs an object, a routine variable or a dynamic array", row, col);
      }
      int s = Use(v), dst = ResultSlot(hint);
      Emit(opDyn, dst, s, ConstSlot(none), doNe);
      result = SlotOperand(dst, tBoolean, hint == PsNoSlot);
      break;
    }
    case bInclude:
    case bExclude: {
      TPsDesig d = ParseDesignator(true);
      if (d.Type->Kind != TPsKind::Set) FailAt("Set variable expected", row, col);
      ExpectSym(",");
      TPsOperand e = Coerce(ParseExpr(), d.Type->Base, nullptr);
      // The set is passed by reference, so the variable itself changes and nothing is stored back.
      Emit(which == bInclude ? opSetAdd : opSetDel, RefOf(d), Use(e));
      break;
    }
    default:
      FailAt("Unknown routine", row, col);
  }
  ExpectSym(")");
  // Routines that act as statements, such as Inc or SetLength, never assigned result, so it is
  // still okNone and the call yields no value.
  isValue = result.Kind != TPsOperand::okNone;
  return result;
}
