// Expressions of the VrloPascal compiler: precedence, typing, implicit conversions and folding.
#include "platform/pascal/pscompilerimpl.h"
#include "platform/pascal/psruntime.h"

namespace {

// Char counts as a string here, so Binary can mix the two and turn the Char side into a String
// first.
bool IsStrLike(const TPsType *t) {
  return t->Kind == TPsKind::String || t->Kind == TPsKind::Char;
}

// One row drives both code generation and folding: Dyn selects the generic operation on whole
// values, and the other three hold the typed instruction for integer, real and string operands.
// opNop means the operator has no instruction for that kind, which Binary tests before it settles
// on a column.
struct TOpInfo {
  const char *Name;
  TPsDynOp Dyn;
  TPsOp IntOp, RealOp, StrOp;
};

// "/" has no integer instruction, so 7 / 2 falls through to the real branch of Binary and gives
// 3.5, while DIV and MOD have no real one and reject real operands. IN has no typed instruction at
// all and is handled ahead of the other cases.
const TOpInfo kOps[] = {
    {"+", doAdd, opAddI, opAddR, opConcat},  {"-", doSub, opSubI, opSubR, opNop},
    {"*", doMul, opMulI, opMulR, opNop},     {"/", doDivide, opNop, opDivR, opNop},
    {"DIV", doIntDiv, opDivI, opNop, opNop}, {"MOD", doMod, opModI, opNop, opNop},
    {"AND", doAnd, opAndI, opNop, opNop},    {"OR", doOr, opOrI, opNop, opNop},
    {"XOR", doXor, opXorI, opNop, opNop},    {"SHL", doShl, opShlI, opNop, opNop},
    {"SHR", doShr, opShrI, opNop, opNop},    {"=", doEq, opEqI, opEqR, opEqS},
    {"<>", doNe, opNeI, opNeR, opNeS},       {"<", doLt, opLtI, opLtR, opLtS},
    {"<=", doLe, opLeI, opLeR, opLeS},       {">", doGt, opGtI, opGtR, opGtS},
    {">=", doGe, opGeI, opGeR, opGeS},       {"IN", doIn, opNop, opNop, opNop},
};

// The comparison is exact, so keyword operators must arrive in upper case. Binary uses the result
// without a null test: an operator the parser newly accepts needs its row in kOps first.
const TOpInfo *FindOp(const QString &name) {
  for (const TOpInfo &o : kOps) {
    if (name == o.Name) return &o;
  }
  return nullptr;
}

// Relies on the comparison members of TPsDynOp standing next to each other, from doEq to doGe; an
// unrelated member put between them would be given a Boolean result.
bool IsComparison(TPsDynOp op) {
  return op >= doEq && op <= doGe;
}

}  // namespace

// Identity of the type objects decides first. After that named records match by name, enums by
// their list of names, arrays and sets by structure, and the simple kinds by kind alone.
bool PsSameType(const TPsType *a, const TPsType *b) {
  if (a == b) return true;
  if (!a || !b || a->Kind != b->Kind) return false;
  switch (a->Kind) {
    case TPsKind::Record:
      // Two separately declared records without a name never match, even with equal fields; only
      // the pointer test above can make them equal.
      return !a->Name.isEmpty() && a->Name.compare(b->Name, Qt::CaseInsensitive) == 0;
    case TPsKind::Enum:
      return a->EnumNames == b->EnumNames;
    case TPsKind::StaticArray:
      // Bounds are part of the type: array[1..3] and array[0..2] differ although both hold three
      // elements.
      return a->Low == b->Low && a->High == b->High && PsSameType(a->Base, b->Base);
    case TPsKind::DynArray:
    case TPsKind::OpenArray:
    case TPsKind::Set:
      // A missing base matches any other, which lets the type of an empty "[]" pair with a set of
      // any element type.
      return !a->Base || !b->Base || PsSameType(a->Base, b->Base);
    case TPsKind::Class:
      return a->Class == b->Class;
    case TPsKind::String:
      return a->MaxLength == b->MaxLength;
    case TPsKind::Integer:
    case TPsKind::Real:
    case TPsKind::Boolean:
    case TPsKind::Char:
    case TPsKind::Variant:
      // Integer widths are ignored here; code that depends on the width has to look at IntSize
      // itself.
      return true;
    default:
      return false;
  }
}

// Only answers whether a value may go into the target. Coerce asks it first and then emits
// whatever conversion the pair needs, so a pair newly allowed here may need a matching step there.
bool TPsCompilerImpl::Assignable(TPsType *target, TPsType *src) const {
  if (target == src) return true;
  if (!target || !src) return false;
  TPsKind t = target->Kind, s = src->Kind;
  if (t == TPsKind::Variant) {
    return s != TPsKind::Record && s != TPsKind::StaticArray && s != TPsKind::Void &&
           s != TPsKind::Set;
  }
  // The actual content of a Variant is known only at run time, so this accepts the kinds for which
  // Coerce has a checked conversion.
  if (s == TPsKind::Variant)
    return target->IsOrdinal() || t == TPsKind::Real || t == TPsKind::String;
  switch (t) {
    case TPsKind::Integer:
      return s == TPsKind::Integer;
    case TPsKind::Real:
      return s == TPsKind::Integer || s == TPsKind::Real;
    case TPsKind::String:
      return s == TPsKind::String || s == TPsKind::Char;
    case TPsKind::Char:
    case TPsKind::Boolean:
      return s == t;
    case TPsKind::Enum:
      return s == t && PsSameType(target, src);
    case TPsKind::Set:
      // An empty set constructor has no base and fits each set type. Enum sets need the same list
      // of names, whereas other bases only have to agree in kind.
      return s == t &&
             (!src->Base || PsSameType(target->Base, src->Base) ||
              (target->Base->Kind == src->Base->Kind && target->Base->Kind != TPsKind::Enum));
    case TPsKind::OpenArray:
      // An open array of Variant takes arrays with any element type; otherwise the elements must
      // match exactly, because no conversion is made element by element.
      return (s == TPsKind::DynArray || s == TPsKind::StaticArray || s == TPsKind::OpenArray) &&
             (target->Base == tVariant || PsSameType(target->Base, src->Base));
    case TPsKind::DynArray:
      return s == TPsKind::Nil || ((s == TPsKind::DynArray || s == TPsKind::OpenArray) &&
                                   PsSameType(target->Base, src->Base));
    case TPsKind::Class:
      // An object may go into a variable of its own class or of an ancestor, not the other way
      // round.
      return s == TPsKind::Nil || (s == TPsKind::Class && src->Class->InheritsFrom(target->Class));
    case TPsKind::ProcType:
      return s == TPsKind::Nil || s == TPsKind::ProcType;
    default:
      return PsSameType(target, src);
  }
}

// temp states that the slot belongs to the expression and not to a variable. UseFresh relies on it
// to decide whether a copy is needed.
TPsOperand TPsCompilerImpl::SlotOperand(int slot, TPsType *t, bool temp) {
  TPsOperand o;
  o.Kind = TPsOperand::okSlot;
  o.Slot = slot;
  o.Type = t;
  o.Temp = temp;
  return o;
}

TPsOperand TPsCompilerImpl::ConstOperand(const TPsValue &v, TPsType *t) {
  TPsOperand o;
  o.Kind = TPsOperand::okConst;
  o.Value = v;
  o.Type = t;
  return o;
}

// Gives the slot that holds the operand's value, emitting a load where one is needed. The load
// happens at the point of the call, so the order of Use calls is the order in which references are
// read.
int TPsCompilerImpl::Use(const TPsOperand &o) {
  switch (o.Kind) {
    case TPsOperand::okConst:
      return ConstSlot(o.Value);
    case TPsOperand::okRef: {
      // Each call for a reference loads again into a new temp; keep the returned slot if the value
      // is needed twice.
      int t = NewTemp();
      Emit(opLoadRef, t, o.Slot);
      return t;
    }
    case TPsOperand::okSlot:
      return o.Slot;
    default:
      Fail("Expression has no value");
  }
}

// For values that must not change along with a variable: the slot of a variable is copied to a
// temp, while a temp or a freshly loaded reference is handed on as it is.
int TPsCompilerImpl::UseFresh(const TPsOperand &o) {
  int s = Use(o);
  if (o.Kind == TPsOperand::okSlot && !o.Temp) {
    int t = NewTemp();
    Emit(opMov, t, s);
    return t;
  }
  return s;
}

// A hint is the slot the caller would like the result in; PsNoSlot means there is no wish and a
// temp is taken.
int TPsCompilerImpl::ResultSlot(int hint) {
  return hint != PsNoSlot ? hint : NewTemp();
}

// Constants are converted at compile time, so a value that cannot be converted stops the
// compilation instead of raising an error when the script runs.
TPsOperand TPsCompilerImpl::Convert(TPsOperand o, TPsConv cv, TPsType *t) {
  if (o.Kind == TPsOperand::okConst) {
    try {
      return ConstOperand(PsConvert(o.Value, cv), t);
    } catch (const EPsScriptError &e) {
      Fail(e.Message);
    }
  }
  int src = Use(o);
  int dst = NewTemp();
  Emit(opConvert, dst, src, cv);
  TPsOperand r = SlotOperand(dst, t, true);
  r.Computed = o.Computed;
  return r;
}

// Expects a Real or Integer operand, which the callers have checked. An operand that is Real
// already comes back untouched and costs no instruction.
TPsOperand TPsCompilerImpl::ToReal(TPsOperand o) {
  if (o.Type->Kind == TPsKind::Real) return o;
  if (o.Kind == TPsOperand::okConst) return ConstOperand(PsConvert(o.Value, cvReal), tReal);
  int src = Use(o);
  int dst = NewTemp();
  Emit(opIntToReal, dst, src);
  return SlotOperand(dst, tReal, true);
}

TPsOperand TPsCompilerImpl::ToStr(TPsOperand o) {
  if (o.Type->Kind == TPsKind::String) return o;
  if (o.Kind == TPsOperand::okConst) return ConstOperand(PsConvert(o.Value, cvString), tString);
  int src = Use(o);
  int dst = NewTemp();
  Emit(opToStr, dst, src);
  return SlotOperand(dst, tString, true);
}

// The single step from "assignable" to "has the target's representation". Pairs that share a
// representation fall through to the end and emit nothing.
TPsOperand TPsCompilerImpl::Coerce(TPsOperand o, TPsType *target, const char *context) {
  if (!Assignable(target, o.Type)) {
    Fail(QString("Type mismatch: %1 expected, %2 found%3")
             .arg(PsTypeName(target), PsTypeName(o.Type), context ? QString(" ") + context : ""));
  }
  TPsKind t = target->Kind, s = o.Type->Kind;
  if (t == TPsKind::Real && s == TPsKind::Integer) return ToReal(o);
  if (t == TPsKind::String && s == TPsKind::Char) return ToStr(o);
  if (s == TPsKind::Variant && t != TPsKind::Variant) {
    // What is left for cvInt after the four named kinds are the other ordinals, integers and
    // enums.
    TPsConv cv = t == TPsKind::Real      ? cvReal
                 : t == TPsKind::String  ? cvString
                 : t == TPsKind::Boolean ? cvBool
                 : t == TPsKind::Char    ? cvChar
                                         : cvInt;
    return Convert(o, cv, target);
  }
  if (t == TPsKind::OpenArray && s == TPsKind::StaticArray) return Convert(o, cvOpenArray, target);
  // nil for a dynamic array is the type's default value, so it must not stay the object constant
  // that ParseFactor builds for NIL.
  if (t == TPsKind::DynArray && s == TPsKind::Nil)
    return ConstOperand(PsDefaultValue(target), target);
  // A nil routine is a vkProc value with index -1, since 0 is an ordinary index into the program's
  // routines.
  if (t == TPsKind::ProcType && s == TPsKind::Nil) {
    TPsValue none;
    none.K = vkProc;
    none.I = -1;
    return ConstOperand(none, target);
  }
  // Only the static type changes and no instruction is emitted. From here on Binary picks the
  // dynamic operations for this operand.
  if (t == TPsKind::Variant && s != TPsKind::Variant) {
    o.Type = tVariant;
    return o;
  }
  return o;
}

// The result is Int64 as soon as one side is, otherwise Integer: a Byte plus a Word is an Integer,
// not a Word.
TPsType *TPsCompilerImpl::CommonIntType(TPsType *a, TPsType *b) {
  return a->IntSize == isInt64 || b->IntSize == isInt64 ? tInt64 : tInteger;
}

// The order of the branches matters: IN comes first because its sides differ in kind, then Variant
// since it makes each other operator dynamic, then the typed cases from strings down. A branch
// sets the result type and either an instruction or dyn; folding and emission at the end are
// shared by all.
TPsOperand TPsCompilerImpl::Binary(const QString &opName, TPsOperand l, TPsOperand r, int hint,
                                   int row, int col) {
  const TOpInfo *op = FindOp(opName);
  // Taken before any conversion, so error texts and the choice of instruction below refer to the
  // types as written, even after l and r have been replaced.
  TPsType *lt = l.Type, *rt = r.Type;
  auto mismatch = [&]() {
    FailAt(QString("Type mismatch: operator %1 cannot combine %2 and %3")
               .arg(opName.toLower(), PsTypeName(lt), PsTypeName(rt)),
           row, col);
  };
  if (lt->Kind == TPsKind::Void || rt->Kind == TPsKind::Void) mismatch();
  bool cmp = IsComparison(op->Dyn);
  TPsType *resultType = nullptr;
  TPsOp code = opNop;
  bool dyn = false;
  // A value of 0 or more also tells the folding step to use PsShift, which needs the width,
  // instead of PsDynBinary.
  int shiftSize = -1;  // shl and shr of typed integers
  if (op->Dyn == doIn) {
    if (rt->Kind != TPsKind::Set && rt->Kind != TPsKind::Variant) mismatch();
    if (!lt->IsOrdinal() && lt->Kind != TPsKind::Variant) mismatch();
    resultType = tBoolean;
    dyn = true;
  } else if (lt->Kind == TPsKind::Variant || rt->Kind == TPsKind::Variant) {
    resultType = cmp ? tBoolean : tVariant;
    dyn = true;
  } else if (lt->Kind == TPsKind::Set || rt->Kind == TPsKind::Set) {
    if (lt->Kind != rt->Kind) mismatch();
    // Sets know union, difference, intersection, equality and the two subset tests; a strict < or
    // > is refused.
    if (op->Dyn != doAdd && op->Dyn != doSub && op->Dyn != doMul && op->Dyn != doEq &&
        op->Dyn != doNe && op->Dyn != doLe && op->Dyn != doGe)
      mismatch();
    // An empty "[]" has no base, so for [] + s the type comes from s.
    resultType = cmp ? tBoolean : (lt->Base ? lt : rt);
    dyn = true;
  } else if (IsStrLike(lt) && IsStrLike(rt) &&
             !(lt->Kind == TPsKind::Char && rt->Kind == TPsKind::Char && op->Dyn != doAdd)) {
    if (op->StrOp == opNop) mismatch();
    // Reached with at least one String, or with two Chars and "+": 'a' + 'b' is the text 'ab'. Two
    // Chars under a comparison skip this branch and are compared as ordinals further down.
    l = ToStr(l);
    r = ToStr(r);
    code = op->StrOp;
    resultType = cmp ? tBoolean : tString;
  } else if (lt->Kind == TPsKind::Integer && rt->Kind == TPsKind::Integer && op->IntOp != opNop) {
    code = op->IntOp;
    resultType = cmp ? tBoolean : CommonIntType(lt, rt);
    if (op->Dyn == doShl || op->Dyn == doShr) {
      // The left operand alone fixes width and result type of a shift; the type of the count plays
      // no part, unlike in the other integer operations.
      shiftSize = PsShiftSize(lt->IntSize);
      resultType = shiftSize == isInt64 ? tInt64 : shiftSize == isUInt32 ? tCardinal : tInteger;
    }
  } else if (lt->IsNumeric() && rt->IsNumeric()) {
    // Two integers get here only for an operator without an integer instruction, which is "/". An
    // operator without a real instruction, such as MOD on 7.5, is refused.
    if (op->RealOp == opNop) mismatch();
    l = ToReal(l);
    r = ToReal(r);
    code = op->RealOp;
    resultType = cmp ? tBoolean : tReal;
  } else if (lt->Kind == TPsKind::Boolean && rt->Kind == TPsKind::Boolean &&
             (cmp || op->Dyn == doXor || op->Dyn == doAnd || op->Dyn == doOr)) {
    code = op->IntOp;
    resultType = tBoolean;
    // Comparisons of Booleans use the integer instructions, the logical operators go through the
    // dynamic one.
    if (!cmp) dyn = true;
  } else if (cmp && ((lt->Kind == TPsKind::Char && rt->Kind == TPsKind::Char) ||
                     (lt->Kind == TPsKind::Enum && PsSameType(lt, rt)))) {
    code = op->IntOp;
    resultType = tBoolean;
  } else if ((op->Dyn == doEq || op->Dyn == doNe) &&
             ((lt->Kind == TPsKind::DynArray && rt->Kind == TPsKind::Nil) ||
              (lt->Kind == TPsKind::Nil && rt->Kind == TPsKind::DynArray))) {
    // a dynamic array is nil when it is empty
    int len = NewTemp();
    // The comparison is rewritten as Length(a) = 0 or Length(a) <> 0, whichever side nil stands
    // on.
    Emit(opLength, len, Use(lt->Kind == TPsKind::DynArray ? l : r));
    l = SlotOperand(len, tInteger, true);
    r = ConstOperand(TPsValue::Int(0), tInteger);
    code = op->IntOp;
    resultType = tBoolean;
  } else if ((op->Dyn == doEq || op->Dyn == doNe) &&
             (lt->Kind == TPsKind::Class || lt->Kind == TPsKind::Nil ||
              lt->Kind == TPsKind::ProcType) &&
             (rt->Kind == TPsKind::Class || rt->Kind == TPsKind::Nil ||
              rt->Kind == TPsKind::ProcType)) {
    resultType = tBoolean;
    dyn = true;
  } else {
    mismatch();
  }
  // Comes after the conversions, so folding sees operands of the same kinds as the emitted
  // instruction would.
  if (l.Kind == TPsOperand::okConst && r.Kind == TPsOperand::okConst) {
    try {
      TPsValue v = shiftSize >= 0
                       ? TPsValue::Int(PsShift(op->Dyn == doShl, l.Value.I, r.Value.I, shiftSize))
                       : PsDynBinary(op->Dyn, l.Value, r.Value);
      // Keeps the stored kind in step with the static type, as later code trusts resultType and
      // would read R of a value that holds only I.
      if (resultType->Kind == TPsKind::Real && v.K == vkInt) v = TPsValue::Real(double(v.I));
      return ConstOperand(v, resultType);
    } catch (const EPsScriptError &e) {
      // An error raised while folding is reported at the operator, not at the token the parser has
      // reached by now.
      FailAt(e.Message, row, col);
    }
  }
  // Both operands are brought into slots before the destination is chosen, left one first, so
  // loads keep the order of the source text.
  int a = Use(l), b = Use(r);
  int dst = ResultSlot(hint);
  if (dyn) {
    // Two sets take the set instruction and a test against a set takes opIn. The rest, including
    // IN with a Variant on the right, is decided at run time from op->Dyn.
    Emit(rt->Kind == TPsKind::Set && lt->Kind == TPsKind::Set ? opSetOp
         : op->Dyn == doIn && rt->Kind == TPsKind::Set        ? opIn
                                                              : opDyn,
         dst, a, b, op->Dyn);
    if (FCur->Code.back().Op == opDyn) FCur->Code.back().Extra = op->Dyn;
  } else {
    Emit(code, dst, a, b, uint8_t(std::max(shiftSize, 0)));
  }
  // With a hint the slot is the caller's variable, so it must not be marked as a temp that others
  // may reuse.
  TPsOperand res = SlotOperand(dst, resultType, hint == PsNoSlot);
  res.Computed = true;
  return res;
}

// Boolean and/or evaluate their right operand only when needed.
TPsOperand TPsCompilerImpl::Logical(bool isAnd, TPsOperand l, int hint) {
  // dst is written before the right operand runs, so it has to be a new temp: in b := a and b,
  // writing to b early would destroy the value still to be read.
  int dst = NewTemp();
  int src = Use(l);
  Emit(opMovScalar, dst, src);
  // For "and" a false left side already is the result and jumps over the right one, for "or" a
  // true one does. The target 0 is a placeholder until Patch sets it behind the second move.
  int jump = Emit(isAnd ? opJmpF : opJmpT, 0, dst);
  int row = Tok().Row, col = Tok().Col;
  // The right side is parsed one precedence level below the operator, so a or b and c takes b and
  // c as a whole.
  TPsOperand r = isAnd ? ParseFactor(PsNoSlot) : ParseTerm(PsNoSlot);
  if (r.Type->Kind != TPsKind::Boolean && r.Type->Kind != TPsKind::Variant)
    FailAt(QString("Type mismatch: Boolean expected, %1 found").arg(PsTypeName(r.Type)), row, col);
  // A Variant on the right is converted to Boolean, inside the part that may be jumped over, so a
  // failing conversion shows only when the operand is needed.
  r = Coerce(r, tBoolean, nullptr);
  Emit(opMovScalar, dst, Use(r));
  Patch(jump, Here());
  return SlotOperand(dst, tBoolean, true);
}

TPsOperand TPsCompilerImpl::Unary(const QString &op, TPsOperand v, int hint) {
  TPsKind k = v.Type->Kind;
  if (op == "NOT") {
    if (k != TPsKind::Boolean && k != TPsKind::Integer && k != TPsKind::Variant)
      Fail(QString("Type mismatch: operator not cannot take %1").arg(PsTypeName(v.Type)));
    // an integer keeps its type: not of a Word 0 is 65535
    if (v.Kind == TPsOperand::okConst && k == TPsKind::Integer)
      return ConstOperand(TPsValue::Int(PsNarrow(~v.Value.I, v.Type->IntSize)), v.Type);
    if (v.Kind == TPsOperand::okConst) return ConstOperand(PsDynNot(v.Value), v.Type);
    int s = Use(v), d = ResultSlot(hint);
    Emit(k == TPsKind::Boolean   ? opNotB
         : k == TPsKind::Integer ? opNotI
                                 : opDynNot,
         d, s, 0, k == TPsKind::Integer ? v.Type->IntSize : 0);
    TPsOperand r = SlotOperand(d, v.Type, hint == PsNoSlot);
    r.Computed = true;
    return r;
  }
  if (k != TPsKind::Integer && k != TPsKind::Real && k != TPsKind::Variant)
    Fail(QString("Type mismatch: operator %1 cannot take %2").arg(op, PsTypeName(v.Type)));
  // A plus sign only checks the type; the operand is returned as it is, with no instruction.
  if (op == "+") return v;
  // Folding here is what makes a signed literal such as -5 a constant operand.
  if (v.Kind == TPsOperand::okConst) return ConstOperand(PsDynNeg(v.Value), v.Type);
  int s = Use(v), d = ResultSlot(hint);
  Emit(k == TPsKind::Integer ? opNegI : k == TPsKind::Real ? opNegR : opDynNeg, d, s);
  TPsOperand r = SlotOperand(d, v.Type, hint == PsNoSlot);
  r.Computed = true;
  return r;
}

// The lowest precedence level: relations, combined from left to right. Operands come from
// ParseSimpleExpr, theirs from ParseTerm and ParseFactor, and a parenthesis leads back here.
TPsOperand TPsCompilerImpl::ParseExpr(int hint) {
  // The destructor lowers the count on each way out, including an exception, so one failed
  // expression does not use up the limit for the next.
  struct TNest {
    int &N;
    ~TNest() { --N; }
  } nest{++FNesting};
  // Each level of parentheses or brackets adds one call, so this turns exhausting the native stack
  // that way into a compile error.
  if (FNesting > 500) Fail("Expression too deeply nested");
  TPsOperand l = ParseSimpleExpr(hint);
  for (;;) {
    int row = Tok().Row, col = Tok().Col;
    if (IsKw("IS") || IsKw("AS")) Fail("Class operators 'is' and 'as' are not supported");
    if (!RelationFollows()) return l;
    QString op = IsKw("IN") ? QStringLiteral("IN") : Tok().Text;
    Skip();
    TPsType *saved = FExpectType;
    // After IN, brackets have to be a set even if the surrounding context expects an array; the
    // expectation is put back for the rest.
    if (op == "IN") FExpectType = nullptr;
    TPsOperand r = ParseSimpleExpr(PsNoSlot);
    FExpectType = saved;
    // In a < b = c only the second relation may write the hinted slot. Variant operands need no
    // extra test, since a relation's result is typed Boolean in any case.
    l = Binary(op, l, r, RelationFollows() ? PsNoSlot : hint, row, col);
  }
}

// The last operation of an assignment's expression writes the variable itself (every operand is
// read by then), where its operand types fix the result's: a Variant result might fail its
// conversion to the variable's type, which must then keep its value.
bool TPsCompilerImpl::LastOperation(const TPsOperand &l, const TPsOperand &r) const {
  // Must be called once the right operand is parsed, because it looks at the current token to see
  // whether another operator follows.
  return !(IsSym("+") || IsSym("-") || IsKw("OR") || IsKw("XOR")) && !RelationFollows() &&
         l.Type->Kind != TPsKind::Variant && r.Type->Kind != TPsKind::Variant;
}

bool TPsCompilerImpl::RelationFollows() const {
  for (const char *s : {"=", "<>", "<", "<=", ">", ">="})
    if (IsSym(s)) return true;
  return IsKw("IN");
}

TPsOperand TPsCompilerImpl::ParseSimpleExpr(int hint) {
  QString sign;
  if (IsSym("-") || IsSym("+")) {
    sign = Tok().Text;
    Skip();
  }
  // A leading sign covers the whole first term: -a * b is -(a * b), and -a + b is (-a) + b. With a
  // sign the term is not the last operation, so it does not get the hint.
  TPsOperand l = ParseTerm(sign.isEmpty() ? hint : PsNoSlot);
  if (!sign.isEmpty()) l = Unary(sign, l, PsNoSlot);
  for (;;) {
    int row = Tok().Row, col = Tok().Col;
    QString op;
    if (IsSym("+") || IsSym("-")) op = Tok().Text;
    if (IsKw("OR") || IsKw("XOR")) op = Tok().Upper;
    if (op.isEmpty()) return l;
    Skip();
    // Only a Boolean on the left gives short-circuit evaluation. With an Integer or Variant both
    // sides are evaluated and combined by Binary.
    if (op == "OR" && l.Type->Kind == TPsKind::Boolean) {
      l = Logical(false, l, hint);
      continue;
    }
    TPsOperand r = ParseTerm(PsNoSlot);
    l = Binary(op, l, r, LastOperation(l, r) ? hint : PsNoSlot, row, col);
  }
}

TPsOperand TPsCompilerImpl::ParseTerm(int hint) {
  TPsOperand l = ParseFactor(PsNoSlot);
  for (;;) {
    int row = Tok().Row, col = Tok().Col;
    QString op;
    if (IsSym("*") || IsSym("/")) op = Tok().Text;
    for (const char *k : {"DIV", "MOD", "AND", "SHL", "SHR"}) {
      if (IsKw(k)) op = k;
    }
    if (op.isEmpty()) return l;
    Skip();
    if (op == "AND" && l.Type->Kind == TPsKind::Boolean) {
      l = Logical(true, l, hint);
      continue;
    }
    TPsOperand r = ParseFactor(PsNoSlot);
    // LastOperation checks only the weaker operators, so those of this level are added here: in a
    // * b * c the first product must go to a temp.
    bool last = !(IsSym("*") || IsSym("/") || IsKw("DIV") || IsKw("MOD") || IsKw("AND") ||
                  IsKw("SHL") || IsKw("SHR"));
    l = Binary(op, l, r, last && LastOperation(l, r) ? hint : PsNoSlot, row, col);
  }
}

TPsOperand TPsCompilerImpl::ParseFactor(int hint) {
  const TPsToken &t = Tok();
  switch (t.Kind) {
    case TPsTok::IntLit: {
      TPsValue v = TPsValue::Int(t.IntValue);
      Skip();
      // 2147483647 is an Integer and 2147483648 an Int64. A sign is applied later by Unary, which
      // keeps the type, so -2147483648 is an Int64 too.
      return ConstOperand(v,
                          t.IntValue >= INT32_MIN && t.IntValue <= INT32_MAX ? tInteger : tInt64);
    }
    case TPsTok::RealLit: {
      TPsValue v = TPsValue::Real(t.RealValue);
      Skip();
      return ConstOperand(v, tReal);
    }
    case TPsTok::StrLit: {
      TPsValue v = TPsValue::Str(t.Text);
      Skip();
      return ConstOperand(v, tString);
    }
    case TPsTok::CharLit: {
      TPsValue v = TPsValue::Char(t.Text[0].unicode());
      Skip();
      return ConstOperand(v, tChar);
    }
    default:
      break;
  }
  if (AcceptSym("(")) {
    TPsOperand o = ParseExpr(hint);
    ExpectSym(")");
    return o;
  }
  // NOT takes just the next factor, so not a and b means (not a) and b, and not a = b compares
  // (not a) with b.
  if (AcceptKw("NOT")) return Unary("NOT", ParseFactor(PsNoSlot), hint);
  if (IsSym("-") || IsSym("+")) {
    QString s = Tok().Text;
    Skip();
    return Unary(s, ParseFactor(PsNoSlot), hint);
  }
  if (AcceptKw("NIL")) {
    // nil starts as an object value without a pointer under its own type; Coerce replaces it where
    // an array or a routine is wanted.
    TPsValue v;
    v.K = vkObject;
    v.P = nullptr;
    return ConstOperand(v, tNil);
  }
  if (IsSym("[")) return ParseSetConstructor(FExpectType);
  if (AcceptSym("@")) {
    int row = Tok().Row, col = Tok().Col;
    QString n = ExpectIdent();
    const TPsSymbol *s = Lookup(n.toUpper());
    if (!s || s->Kind != TPsSymKind::Routine) FailAt("Routine expected", row, col);
    TPsValue v;
    v.K = vkProc;
    // A routine value is its index in the program's routine table, and the type made below gets
    // that routine's signature.
    v.I = s->Index;
    TPsType *pt = NewType(TPsKind::ProcType);
    pt->Sig = FProgram->Routines[s->Index].Sig;
    return ConstOperand(v, pt);
  }
  if (t.Kind == TPsTok::Ident || IsKw("STRING")) {
    TPsDesig d = ParseDesignator(false);
    if (d.Type == nullptr || d.Type->Kind == TPsKind::Void)
      FailAt("Expression has no value", d.Row, d.Col);
    return Read(d, hint);
  }
  if (t.Kind == TPsTok::Eof) Fail("Unexpected end of file");
  Fail(QString("Unexpected '%1'").arg(t.Text.isEmpty() ? t.Upper : t.Text));
}

// "[a, b..c]": a set, or an open array when an array is expected or the elements are no ordinals.
TPsOperand TPsCompilerImpl::ParseSetConstructor(TPsType *expected) {
  ExpectSym("[");
  bool asArray = expected && expected->IsArray();
  TPsType *elemType = asArray ? expected->Base : nullptr;
  std::vector<std::pair<TPsOperand, TPsOperand>> items;
  bool allConst = true;
  while (!IsSym("]")) {
    TPsOperand a = ParseExpr();
    // A single element is kept as the range a..a, which lets the set code below treat both forms
    // alike.
    TPsOperand b = a;
    bool range = false;
    if (AcceptSym("..")) {
      b = ParseExpr();
      range = true;
    }
    if (!elemType) elemType = a.Type;
    // One element that is no ordinal turns the whole constructor into an array. Its element type
    // is still the one expected or that of the first element, and the others must be assignable to
    // it.
    if (!a.Type->IsOrdinal() && !asArray) asArray = true;
    if (range && asArray) Fail("Ranges are allowed in sets only");
    allConst = allConst && a.Kind == TPsOperand::okConst && b.Kind == TPsOperand::okConst;
    items.push_back({a, b});
    if (!AcceptSym(",")) break;
  }
  ExpectSym("]");
  if (asArray) {
    if (!elemType) elemType = tVariant;
    TPsType *arr = NewType(TPsKind::DynArray);
    arr->Base = elemType;
    TPsCallSite site;
    // Elements are coerced and loaded in source order. The call site serves as the list of their
    // slots, and opNewArray finds it by its index in Calls.
    for (auto &it : items) site.Args.push_back(Use(Coerce(it.first, elemType, "in array")));
    FProgram->Calls.push_back(site);
    int dst = NewTemp();
    Emit(opNewArray, dst, int(FProgram->Calls.size()) - 1);
    return SlotOperand(dst, arr, true);
  }
  TPsType *st = NewType(TPsKind::Set);
  st->Base = elemType;
  for (auto &it : items) {
    if (!it.first.Type->IsOrdinal() || !PsSameType(it.first.Type, elemType) ||
        !PsSameType(it.second.Type, elemType))
      Fail("Set elements must be ordinals of one type");
  }
  TPsValue v = PsDefaultValue(st);
  if (allConst) {
    for (auto &it : items) {
      for (int64_t i = it.first.Value.I; i <= it.second.Value.I; ++i) {
        // Sets hold ordinals from 0 to 255. [250..300] fails at 256, and [5..3] adds nothing as
        // the loop never starts.
        if (i < 0 || i > 255) Fail("Set element out of range");
        v.B->Bits.set(size_t(i));
      }
    }
    return ConstOperand(v, st);
  }
  int dst = NewTemp();
  Emit(opSetNew, dst);
  for (auto &it : items) {
    int a = Use(it.first);
    // Equal kind and slot mean b is the copy of a made for a single element, so one opSetAdd will
    // do. Constants have no slot to tell them apart and go through opSetRange, 1 becoming 1..1.
    if (it.first.Kind == it.second.Kind && it.first.Slot == it.second.Slot &&
        it.first.Kind != TPsOperand::okConst) {
      Emit(opSetAdd, dst, a);
    } else {
      Emit(opSetRange, dst, a, Use(it.second));
    }
  }
  return SlotOperand(dst, st, true);
}
