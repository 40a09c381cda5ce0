// Designators of the VrloPascal compiler: variables, elements, fields, properties, casts and calls.
#include "platform/pascal/pscompilerimpl.h"
#include "platform/pascal/psruntime.h"

namespace {

// Real, Boolean, Char and String have conversions of their own. Other kinds fall to cvInt, so
// integers of different sizes share one conversion, and the exact type travels in the type
// argument given to Convert.
TPsConv CastKind(const TPsType *t) {
  switch (t->Kind) {
    case TPsKind::Real:
      return cvReal;
    case TPsKind::Boolean:
      return cvBool;
    case TPsKind::Char:
      return cvChar;
    case TPsKind::String:
      return cvString;
    default:
      return cvInt;
  }
}

// Kinds a native might answer in a neighbouring form (an integer for a real, a char for a string).
bool NeedsFit(const TPsType *t) {
  // Callers add a Fits entry just for these kinds. A record, array or object coming out of a
  // native gets no conversion after the call.
  return t->IsOrdinal() || t->Kind == TPsKind::Real || t->Kind == TPsKind::String;
}

bool IsStrOrCharOrVariant(const TPsType *t) {
  return t->Kind == TPsKind::String || t->Kind == TPsKind::Char || t->Kind == TPsKind::Variant;
}

}  // namespace

// Returns the index of the entry for this name, adding it on first use, so call sites naming the
// same native share one entry. The comparison is exact, which is why callers pass upper-case
// names. An entry that is found comes back as it is, and impl is then ignored.
int TPsCompilerImpl::NativeRef(const QString &name, const TPsNative &impl) {
  for (size_t i = 0; i < FProgram->Natives.size(); ++i) {
    if (FProgram->Natives[i].Name == name) return int(i);
  }
  TPsNativeRef r;
  r.Name = name;
  r.Impl = impl;
  // The entry may still lack an implementation after this. LoadProgram then asks the class
  // importer, and refuses the program if that has none either.
  if (!r.Impl) {
    auto it = FBuiltinMembers.find(name);
    if (it != FBuiltinMembers.end()) r.Impl = it->second;
  }
  FProgram->Natives.push_back(r);
  return int(FProgram->Natives.size()) - 1;
}

// A routine named where a routine type is expected stands for itself, not for a call.
bool TPsCompilerImpl::RoutineValue(TPsType *target, TPsOperand &out) {
  if (target->Kind != TPsKind::ProcType || Tok().Kind != TPsTok::Ident) return false;
  const TPsSymbol *p = Lookup(Tok().Upper);
  if (!p || p->Kind != TPsSymKind::Routine || (Next().Kind == TPsTok::Symbol && Next().Text == "("))
    return false;
  // Nothing is consumed before this point, so after a false result the caller can parse the same
  // token as an ordinary expression.
  Skip();
  TPsValue v;
  v.K = vkProc;
  v.I = p->Index;
  out = ConstOperand(v, target);
  return true;
}

// Fills Args and ByRef in step, one entry per parameter: first the written arguments, then the
// defaults. With parameters (a, b, c = 5), the call F(1, 2) leaves n at 2, and the last loop adds
// the slot of the constant 5. A call without parentheses works if every parameter has a default.
void TPsCompilerImpl::ParseArgs(const TPsSignature &sig, TPsCallSite &site, const QString &name) {
  size_t n = 0;
  // Keeps the start of the argument list for the "Not enough parameters" message, because the
  // current token has moved on by then.
  int row = Tok().Row, col = Tok().Col;
  bool native = site.Routine < 0;
  if (AcceptSym("(")) {
    while (!IsSym(")")) {
      if (n >= sig.Params.size()) Fail(QString("Too many parameters in call to '%1'").arg(name));
      const TPsParam &p = sig.Params[n];
      if (p.ByRef()) {
        int r = Tok().Row, c = Tok().Col;
        if (Tok().Kind != TPsTok::Ident) FailAt("Variable expected", r, c);
        TPsDesig d = ParseDesignator(true);
        // The callee writes straight into the caller's variable, so the types must match more
        // closely than for a value argument. Besides the same type, a Variant takes anything, an
        // open array takes an assignable array, integers need equal IntSize, and any two reals
        // pass. Strings of differing types pass for natives alone, whose result is fitted
        // afterwards.
        if (p.Type->Kind != TPsKind::Variant && !PsSameType(p.Type, d.Type) &&
            !(p.Type->Kind == TPsKind::OpenArray && Assignable(p.Type, d.Type)) &&
            !(p.Type->Kind == TPsKind::Integer && d.Type->Kind == TPsKind::Integer &&
              p.Type->IntSize == d.Type->IntSize) &&
            !(p.Type->Kind == TPsKind::Real && d.Type->Kind == TPsKind::Real) &&
            !(native && p.Type->Kind == TPsKind::String && d.Type->Kind == TPsKind::String))
          FailAt(QString("Type mismatch: var parameter '%1' needs %2, %3 found")
                     .arg(p.Name, PsTypeName(p.Type), PsTypeName(d.Type)),
                 r, c);
        // The slot is either the variable itself or one that holds a reference. EnterRoutine tells
        // them apart by the kind vkRef at run time.
        site.Args.push_back(RefOf(d));
        site.ByRef.push_back(1);
        // after the call the variable gets its declared type back; a string[n] is cut
        TPsType *fit = p.Type->Kind == TPsKind::String ? d.Type : p.Type;
        // The first member is the argument index, and -1 stands for the result. CallNative works
        // through this list after the native has returned.
        if (native && NeedsFit(fit)) site.Fits.push_back({int(n), fit});
      } else {
        // The expected type is saved because arguments nest: a call inside this expression sets
        // its own expectation, and the outer one must be back for what follows.
        TPsType *saved = FExpectType;
        FExpectType = p.Type;
        TPsOperand v;
        if (!RoutineValue(p.Type, v)) v = ParseExpr();
        FExpectType = saved;
        // A named variable keeps the bytes alive while Coerce uses the pointer from constData().
        QByteArray context = QString("for '%1'").arg(p.Name).toUtf8();
        // a native only reads a value argument: a static array goes to it without a copy
        bool asIs = native && p.Type->Kind == TPsKind::OpenArray &&
                    v.Type->Kind == TPsKind::StaticArray && Assignable(p.Type, v.Type);
        // Coerce settles the kind of the value and Narrowed its width, so a value enters the
        // parameter already cut to the declared integer size or string length.
        site.Args.push_back(asIs ? Use(v)
                                 : Narrowed(Coerce(v, p.Type, context.constData()), p.Type));
        site.ByRef.push_back(0);
      }
      ++n;
      if (!AcceptSym(",")) break;
    }
    ExpectSym(")");
  }
  for (; n < sig.Params.size(); ++n) {
    if (!sig.Params[n].HasDefault)
      FailAt(QString("Not enough parameters in call to '%1'").arg(name), row, col);
    // Defaults are passed by slot like written arguments. ByRef gets its entry too, since
    // EnterRoutine reads both lists with the same index.
    site.Args.push_back(ConstSlot(sig.Params[n].Default));
    site.ByRef.push_back(0);
  }
}

// Common end of script and native calls: either routine or native is a valid index and the other
// is -1. The arguments are parsed first, so the code of nested calls comes before this opCall. The
// site holds what the executer needs, and the instruction carries its index alone.
TPsOperand TPsCompilerImpl::CallRoutine(int routine, const TPsSignature &sig, int native,
                                        int selfSlot, int hint, const QString &name) {
  TPsCallSite site;
  site.Routine = routine;
  site.Native = native;
  site.Self = selfSlot;
  ParseArgs(sig, site, name);
  TPsOperand r;
  r.Type = sig.Result ? sig.Result : tVoid;
  if (sig.Result) {
    if (routine < 0 && NeedsFit(sig.Result)) site.Fits.push_back({-1, sig.Result});
    site.Result = ResultSlot(hint);
    // With a hint the result lands in the caller's slot and must not be treated as a temporary.
    // Without one it is a temporary that a later store may take over.
    r = SlotOperand(site.Result, sig.Result, hint == PsNoSlot);
    // Computed makes a later store into a narrow integer wrap the value, even when the declared
    // sizes agree.
    r.Computed = true;
  } else {
    site.Result = PsNoSlot;
  }
  // The site is added after ParseArgs because nested calls have added theirs meanwhile. The index
  // emitted below must be that of the last element.
  FProgram->Calls.push_back(site);
  Emit(opCall, int(FProgram->Calls.size()) - 1);
  return r;
}

// A constructor called on a class name arrives with an empty self operand and gets no Self slot; a
// call through an object passes that object. The caller supplies both the class used in the script
// and the ancestor that declares the method, and they serve different purposes below.
TPsOperand TPsCompilerImpl::MethodCall(TPsOperand self, TPsClass *cls, const TPsClass::TMethod &m,
                                       TPsClass *owner, int hint) {
  int selfSlot = PsNoSlot;
  if (!m.IsConstructor || self.Kind != TPsOperand::okNone) selfSlot = Use(self);
  if (m.IsConstructor && self.Kind == TPsOperand::okNone) selfSlot = PsNoSlot;
  // The name is built from the declaring class, so a method inherited by several classes leads to
  // one native entry.
  int native = NativeRef(owner->Name.toUpper() + "." + m.Name.toUpper(), TPsNative());
  // A copy, because a constructor's result type depends on the class it is called for and the
  // declaration must stay unchanged for other classes.
  TPsSignature sig = m.Sig;
  if (m.IsConstructor) sig.Result = cls->Type;
  TPsOperand r = CallRoutine(-1, sig, native, selfSlot, hint, m.Name);
  // This relies on CallRoutine having added its site last. The name is that of the class asked
  // for, not of the one declaring the constructor, so an inherited constructor can tell which
  // class to create.
  if (m.IsConstructor) FProgram->Calls.back().ClassName = ConstSlot(TPsValue::Str(cls->Name));
  return r;
}

TPsDesig TPsCompilerImpl::ParseDesignator(bool forWrite) {
  TPsDesig d;
  // The position is taken before Skip and handed to IdentDesig, so errors found later still point
  // at the start of the designator.
  d.Row = Tok().Row;
  d.Col = Tok().Col;
  QString name = Tok().Text.isEmpty() ? Tok().Upper : Tok().Text;
  QString upper = name.toUpper();
  Skip();
  bool done = false;
  TPsOperand callResult;
  d = IdentDesig(name, upper, d.Row, d.Col, forWrite, done, callResult);
  ApplySelectors(d);
  return d;
}

// Searches the open with statements from the innermost outwards, so in "with a, b do X" a member
// of b hides one of a. A record or class without the name lets the search go on. False sends the
// caller to the ordinary symbol table.
bool TPsCompilerImpl::FindWith(const QString &upper, TPsDesig &d, TPsOperand &callResult,
                               bool &done, int hint) {
  for (size_t i = FWiths.size(); i-- > 0;) {
    const TPsWith &w = FWiths[i];
    if (w.Type->Kind == TPsKind::Record) {
      int f = w.Type->FieldIndex(upper);
      if (f < 0) continue;
      d.Sel = TPsDesig::selField;
      // The slot of a with over a record is used as a reference, so a store to the field reaches
      // the original record.
      d.Base.Kind = TPsOperand::okRef;
      d.Base.Slot = w.Slot;
      d.Base.Type = w.Type;
      d.Arg = f;
      d.Type = w.Type->Fields[f].Type;
      return true;
    }
    if (w.Type->Kind == TPsKind::Class) {
      TPsClass *owner = nullptr;
      // Not a temporary: the slot serves the whole with body and must not be given up after one
      // use.
      TPsOperand self = SlotOperand(w.Slot, w.Type, false);
      if (const TPsClass::TProperty *p = w.Type->Class->FindProperty(upper, &owner)) {
        d.Sel = TPsDesig::selProp;
        d.Base = self;
        d.Cls = owner;
        d.Prop = p;
        d.Type = p->Type;
        return true;
      }
      if (const TPsClass::TMethod *m = w.Type->Class->FindMethod(upper, &owner)) {
        d.Sel = TPsDesig::selValue;
        // A method is called at once, while the property above waits until it is known whether it
        // is read or written.
        d.Base = MethodCall(self, w.Type->Class, *m, owner, hint);
        d.Type = d.Base.Type;
        return true;
      }
    }
  }
  return false;
}

// Resolves a bare name, with members first and then the symbol table. Variables stay places that
// can be read, stored to or passed as var. Constants, calls and casts give selValue, which StoreTo
// and RefOf refuse. Code for a call is emitted here, before any selector is parsed.
TPsDesig TPsCompilerImpl::IdentDesig(const QString &name, const QString &upper, int row, int col,
                                     bool forWrite, bool &done, TPsOperand &callResult) {
  TPsDesig d;
  d.Row = row;
  d.Col = col;
  if (FindWith(upper, d, callResult, done, PsNoSlot)) return d;
  const TPsSymbol *s = Lookup(upper);
  if (upper == "STRING") s = Lookup("STRING");
  if (!s) FailAt(QString("Unknown identifier '%1'").arg(name), row, col);
  switch (s->Kind) {
    case TPsSymKind::Var:
      // A variable marked IsRef has a reference in its slot, so reads and stores must go through
      // opLoadRef and opStoreRef.
      d.Base.Kind = s->IsRef ? TPsOperand::okRef : TPsOperand::okSlot;
      d.Base.Slot = s->Slot;
      d.Base.Type = s->Type;
      d.Type = s->Type;
      d.ReadOnly = s->ReadOnly;
      return d;
    case TPsSymKind::Const:
      d.Sel = TPsDesig::selValue;
      d.Base = ConstOperand(s->Value, s->Type);
      d.Type = s->Type;
      return d;
    case TPsSymKind::Routine: {
      const TPsRoutine &r = FProgram->Routines[s->Index];
      // Inside function F, "F := 1" means the result variable. In other positions, such as "x :=
      // F", the name is a call, which also allows recursion without parentheses.
      if (forWrite && IsSym(":=") && s->Index == FCurIndex && r.Sig.Result) {
        d.Base.Kind = TPsOperand::okSlot;
        d.Base.Slot = r.ResultSlot;
        d.Type = r.Sig.Result;
        return d;
      }
      TPsSignature sig = r.Sig;
      d.Sel = TPsDesig::selValue;
      d.Base = CallRoutine(s->Index, sig, -1, PsNoSlot, PsNoSlot, r.Name);
      d.Type = d.Base.Type;
      return d;
    }
    case TPsSymKind::Native: {
      const TPsNativeDecl &n = FNativeDecls[s->Index];
      int ref = NativeRef(n.Name.toUpper(), n.Impl);
      d.Sel = TPsDesig::selValue;
      d.Base = CallRoutine(-1, n.Sig, ref, PsNoSlot, PsNoSlot, n.Name);
      d.Type = d.Base.Type;
      return d;
    }
    case TPsSymKind::Builtin: {
      bool isValue = false;
      d.Sel = TPsDesig::selValue;
      d.Base = ParseBuiltin(s->Index, PsNoSlot, row, col, isValue);
      d.Type = d.Base.Type;
      return d;
    }
    case TPsSymKind::Type: {
      TPsType *t = s->Type;
      if (t->Kind == TPsKind::Class && AcceptSym(".")) {
        int r = Tok().Row, c = Tok().Col;
        QString m = ExpectIdent();
        TPsClass *owner = nullptr;
        const TPsClass::TMethod *mm = t->Class->FindMethod(m.toUpper(), &owner);
        if (!mm || !mm->IsConstructor)
          FailAt(QString("Unknown constructor '%1.%2'").arg(t->Class->Name, m), r, c);
        d.Sel = TPsDesig::selValue;
        // The empty operand tells MethodCall that there is no object yet.
        d.Base = MethodCall(TPsOperand(), t->Class, *mm, owner, PsNoSlot);
        d.Type = t;
        return d;
      }
      ExpectSym("(");
      TPsOperand v = ParseExpr();
      ExpectSym(")");
      d.Sel = TPsDesig::selValue;
      d.Type = t;
      if (t->Kind == TPsKind::Class) {
        if (v.Type->Kind != TPsKind::Class && v.Type->Kind != TPsKind::Nil &&
            v.Type->Kind != TPsKind::Variant)
          FailAt("Invalid type cast", row, col);
        // A class cast changes the type the compiler works with and emits no conversion.
        v.Type = t;
        d.Base = v;
      } else if (t->IsOrdinal() || t->Kind == TPsKind::Real || t->Kind == TPsKind::String ||
                 t->Kind == TPsKind::Variant) {
        // Ordinals and Variants convert to each of these types, a Real just to Real or Variant.
        // Integer(2.5) is therefore refused, while Real(2) passes.
        bool ok = v.Type->IsOrdinal() || v.Type->Kind == TPsKind::Variant ||
                  (t->Kind == TPsKind::Real && v.Type->Kind == TPsKind::Real) ||
                  (t->Kind == TPsKind::String && IsStrOrCharOrVariant(v.Type)) ||
                  t->Kind == TPsKind::Variant;
        if (!ok) FailAt("Invalid type cast", row, col);
        // a typed Char casts by its code: Integer('A') is 65
        if (v.Type->Kind == TPsKind::Char && t->Kind != TPsKind::String &&
            t->Kind != TPsKind::Variant)
          v = Convert(v, cvOrd, tInteger);
        // A Variant keeps the kind its value has at run time, so there is nothing to convert.
        d.Base = t->Kind == TPsKind::Variant ? v : Convert(v, CastKind(t), t);
        d.Base.Type = t;
      } else {
        if (!PsSameType(t, v.Type) && !Assignable(t, v.Type)) FailAt("Invalid type cast", row, col);
        v.Type = t;
        d.Base = v;
      }
      return d;
    }
  }
  FailAt(QString("Unknown identifier '%1'").arg(name), row, col);
}

namespace {

// Writing into such a place would change a copy only.
bool IsCopy(const TPsDesig &d) {
  // Selecting further into such a value hands InCopy down. With a property P of a record type,
  // "Obj.P.X := 1" is thus refused by StoreTo, as it would change the fetched record and not the
  // object.
  return d.InCopy || d.Sel == TPsDesig::selValue || d.Sel == TPsDesig::selProp;
}

// Extra of an element access: an open array counts from 0 whatever the bounds of the array
// passed for it.
uint8_t ElementBase(const TPsDesig &d) {
  // The executer receives this as fromZero. For an array[5..7] passed to an open array, index 0
  // then reaches the element that the caller knows as 5.
  return d.Sel == TPsDesig::selElem && d.Base.Type && d.Base.Type->Kind == TPsKind::OpenArray;
}

}  // namespace

// Each round swaps d for a place one step deeper and emits just the code that reaches its
// container. For "a[1].x" the field step emits opRefElem for a[1], and x itself stays pending. The
// final read, store or reference is left to the caller.
void TPsCompilerImpl::ApplySelectors(TPsDesig &d) {
  for (;;) {
    if (IsSym("[")) {
      int row = Tok().Row, col = Tok().Col;
      Skip();
      if (d.Type->Kind == TPsKind::Class) {
        TPsClass *cls = d.Type->Class;
        while (cls && cls->DefaultProperty < 0) cls = cls->Parent;
        // The loop has climbed to the nearest ancestor with a default property. That ancestor is
        // kept as Cls, since the helper's name is built from it.
        if (!cls) FailAt("Class has no default property", row, col);
        TPsOperand self = d.Sel == TPsDesig::selNone ? d.Base : Read(d);
        // The fresh designator drops ReadOnly on purpose of meaning: a constant parameter holding
        // an object fixes which object it is, not the properties of that object.
        d = TPsDesig();
        d.Sel = TPsDesig::selProp;
        d.Base = self;
        d.Cls = cls;
        d.Prop = &cls->Properties[cls->DefaultProperty];
        d.Type = d.Prop->Type;
        for (size_t i = 0; i < d.Prop->IndexTypes.size(); ++i) {
          if (i) ExpectSym(",");
          d.PropArgs.push_back(Use(Coerce(ParseExpr(), d.Prop->IndexTypes[i], "as index")));
        }
        ExpectSym("]");
        continue;
      }
      // "a[i, j]" is handled as "a[i][j]": after a comma, the element just selected is the
      // container of the next index.
      do {
        TPsType *t = d.Type;
        bool str = t->Kind == TPsKind::String;
        if (!t->IsArray() && !str && t->Kind != TPsKind::Variant)
          FailAt(QString("Array type expected, %1 found").arg(PsTypeName(t)), row, col);
        // The container is reached before the index is parsed, so its code also runs before the
        // code of the index expression.
        TPsOperand container = Container(d);
        int ir = Tok().Row, ic = Tok().Col;
        TPsOperand idx = ParseExpr();
        if (!idx.Type->IsOrdinal() && idx.Type->Kind != TPsKind::Variant)
          FailAt("Ordinal index expected", ir, ic);
        // The element instructions read the index as a plain integer, so a Variant must be
        // converted first.
        if (idx.Type->Kind == TPsKind::Variant) idx = Convert(idx, cvInt, tInt64);
        TPsDesig e;
        e.Row = d.Row;
        e.Col = d.Col;
        e.Base = container;
        e.Arg = Use(idx);
        e.ReadOnly = d.ReadOnly;
        // An element of a dynamic array counts as a real place even if the array came from a call
        // or property, so "F()[0] := 1" compiles. A static array or a string obtained that way is
        // a copy, and storing into it is refused.
        e.InCopy = IsCopy(d) && t->Kind != TPsKind::DynArray;
        if (str) {
          e.Sel = TPsDesig::selChar;
          e.Type = tChar;
        } else {
          e.Sel = TPsDesig::selElem;
          e.Type = t->Kind == TPsKind::Variant ? tVariant : t->Base;
        }
        d = e;
      } while (AcceptSym(","));
      ExpectSym("]");
      continue;
    }
    if (IsSym(".")) {
      Skip();
      int row = Tok().Row, col = Tok().Col;
      QString n = ExpectIdent();
      QString u = n.toUpper();
      if (d.Type->Kind == TPsKind::Record) {
        int f = d.Type->FieldIndex(u);
        if (f < 0) FailAt(QString("Unknown identifier '%1'").arg(n), row, col);
        TPsOperand container = Container(d);
        TPsDesig e;
        e.Sel = TPsDesig::selField;
        e.Base = container;
        e.Arg = f;
        e.Type = d.Type->Fields[f].Type;
        // Fields and elements of a constant parameter are read-only as well.
        e.ReadOnly = d.ReadOnly;
        e.InCopy = IsCopy(d);
        e.Row = d.Row;
        e.Col = d.Col;
        d = e;
        continue;
      }
      if (d.Type->Kind == TPsKind::Class) {
        TPsClass *cls = d.Type->Class;
        TPsClass *owner = nullptr;
        // An object held directly in a slot can serve as self. A reference, element, field or
        // property must first be read into a value.
        TPsOperand self =
            d.Sel == TPsDesig::selNone && d.Base.Kind == TPsOperand::okSlot ? d.Base : Read(d);
        if (const TPsClass::TProperty *p = cls->FindProperty(u, &owner)) {
          TPsDesig e;
          e.Sel = TPsDesig::selProp;
          e.Base = self;
          e.Cls = owner;
          e.Prop = p;
          e.Type = p->Type;
          e.Row = row;
          e.Col = col;
          // The indexes of such a property must follow its name directly. For a property without
          // indexes, a "[" is left for the next round, which selects inside the property's value.
          if (!p->IndexTypes.empty()) {
            ExpectSym("[");
            for (size_t i = 0; i < p->IndexTypes.size(); ++i) {
              if (i) ExpectSym(",");
              e.PropArgs.push_back(Use(Coerce(ParseExpr(), p->IndexTypes[i], "as index")));
            }
            ExpectSym("]");
          }
          d = e;
          continue;
        }
        if (const TPsClass::TMethod *m = cls->FindMethod(u, &owner)) {
          TPsDesig e;
          e.Sel = TPsDesig::selValue;
          e.Base = MethodCall(self, cls, *m, owner, PsNoSlot);
          e.Type = e.Base.Type;
          e.Row = row;
          e.Col = col;
          d = e;
          continue;
        }
        FailAt(QString("Unknown identifier '%1'").arg(n), row, col);
      }
      FailAt(QString("Record or object expected before '.%1'").arg(n), row, col);
    }
    return;
  }
}

// Yields an operand whose slot leads to the place itself, so that a store through it changes the
// original. Elements and fields become references in a temporary. Calls and properties have no
// such place and are read into a temporary, which is the case InCopy guards.
TPsOperand TPsCompilerImpl::Container(TPsDesig &d) {
  switch (d.Sel) {
    case TPsDesig::selNone:
      if (d.Base.Kind == TPsOperand::okConst) return SlotOperand(Use(d.Base), d.Type, false);
      return d.Base;
    case TPsDesig::selElem:
    case TPsDesig::selField: {
      int t = NewTemp();
      Emit(d.Sel == TPsDesig::selElem ? opRefElem : opRefFld, t, d.Base.Slot, d.Arg,
           ElementBase(d));
      TPsOperand o;
      o.Kind = TPsOperand::okRef;
      o.Slot = t;
      o.Type = d.Type;
      return o;
    }
    case TPsDesig::selChar:
      Fail("A character of a string cannot be selected further");
    default: {
      TPsOperand v = Read(d);
      return SlotOperand(Use(v), d.Type, true);
    }
  }
}

// Calls the read helper (result into resultSlot) or the write helper (value in valueSlot).
void TPsCompilerImpl::PropertyCall(TPsDesig &d, bool write, int valueSlot, int resultSlot) {
  // A property that can be both read and written passes this test in either direction.
  if (d.Prop->Access == (write ? iptR : iptW)) {
    FailAt(QString(write ? "Property '%1' is read-only" : "Property '%1' is write-only")
               .arg(d.Prop->Name),
           d.Row, d.Col);
  }
  TPsCallSite site;
  // The suffixes must match those used by RegisterPropertyHelper, or the helper is not found at
  // load time.
  site.Native = NativeRef(
      d.Cls->Name.toUpper() + "." + d.Prop->Name.toUpper() + (write ? "@W" : "@R"), TPsNative());
  site.Self = Use(d.Base);
  site.Args = d.PropArgs;
  // The value comes after the indexes, and the helper for published properties relies on it being
  // the last argument.
  if (write) site.Args.push_back(valueSlot);
  site.ByRef.assign(site.Args.size(), 0);
  site.Result = resultSlot;
  if (!write && NeedsFit(d.Prop->Type)) site.Fits.push_back({-1, d.Prop->Type});
  FProgram->Calls.push_back(site);
  Emit(opCall, int(FProgram->Calls.size()) - 1);
}

// Emits the code that fetches the value, into the hinted slot or a new temporary. A plain slot or
// a finished value comes back without code and without regard to the hint, so the caller must
// still move it where it is wanted.
TPsOperand TPsCompilerImpl::Read(TPsDesig &d, int hint) {
  switch (d.Sel) {
    case TPsDesig::selNone: {
      if (d.Base.Kind == TPsOperand::okRef) {
        int dst = ResultSlot(hint);
        Emit(opLoadRef, dst, d.Base.Slot);
        return SlotOperand(dst, d.Type, hint == PsNoSlot);
      }
      TPsOperand o = d.Base;
      o.Type = d.Type;
      return o;
    }
    case TPsDesig::selValue:
      return d.Base;
    case TPsDesig::selElem:
    case TPsDesig::selField:
    case TPsDesig::selChar: {
      int dst = ResultSlot(hint);
      Emit(d.Sel == TPsDesig::selElem    ? opLdElem
           : d.Sel == TPsDesig::selField ? opLdFld
                                         : opLdChar,
           dst, d.Base.Slot, d.Arg, ElementBase(d));
      return SlotOperand(dst, d.Type, hint == PsNoSlot);
    }
    case TPsDesig::selProp: {
      int dst = ResultSlot(hint);
      PropertyCall(d, false, PsNoSlot, dst);
      return SlotOperand(dst, d.Type, hint == PsNoSlot);
    }
  }
  return d.Base;
}

// Returns a slot with v cut to the target: a string to its MaxLength, an integer to its size. If
// nothing needs cutting, this is the slot v already has.
int TPsCompilerImpl::Narrowed(TPsOperand v, TPsType *target) {
  int s = Use(v);
  if (target->Kind == TPsKind::String && target->MaxLength > 0) {
    // opShortStr and opNarrow change their slot in place. A fresh slot keeps the source variable
    // whole when a long string is assigned to a shorter one.
    int t = UseFresh(SlotOperand(s, v.Type, v.Temp));
    Emit(opShortStr, t, 0, target->MaxLength);
    return t;
  }
  if (target->Kind != TPsKind::Integer || target->IntSize == isInt64) return s;
  // Constants are cut while compiling, so they need no instruction at run time.
  if (v.Kind == TPsOperand::okConst) {
    if (PsNarrow(v.Value.I, target->IntSize) == v.Value.I) return s;
    return ConstSlot(TPsValue::Int(PsNarrow(v.Value.I, target->IntSize)));
  }
  // Arithmetic may leave a value wider than its type, so Computed forces the cut. A plain variable
  // of the target's own size is already in range.
  bool needs = v.Computed || v.Type->IntSize == isInt64 ||
               (v.Type->Kind == TPsKind::Integer && v.Type->IntSize != target->IntSize);
  if (!needs) return s;
  int t = UseFresh(SlotOperand(s, v.Type, v.Temp));
  Emit(opNarrow, t, 0, target->IntSize);
  return t;
}

// Stores v into a variable with as little code as possible: it redirects a call that has just been
// emitted, lets arithmetic wrap itself, takes over a temporary, or falls back to a copy.
void TPsCompilerImpl::EmitStoreSlot(int slot, TPsOperand v, TPsType *target) {
  bool scalar = target->IsOrdinal() || target->Kind == TPsKind::Real;
  // a call whose result is the value stored delivers it into the variable when it returns
  if (scalar && v.Kind == TPsOperand::okSlot && v.Temp && v.Type == target &&
      !FCur->Code.empty() && FCur->Code.back().Op == opCall &&
      FProgram->Calls[size_t(FCur->Code.back().A)].Result == v.Slot) {
    // The call is the last instruction, so nothing has read the temporary yet. "x := F(1)" thus
    // becomes one opCall that writes x, with no move after it.
    FProgram->Calls[size_t(FCur->Code.back().A)].Result = slot;
    v.Slot = slot;
  }
  if (v.Kind == TPsOperand::okSlot && v.Slot == slot) {
    if (target->Kind == TPsKind::Integer && target->IntSize != isInt64 && v.Computed) {
      TPsInstr &last = FCur->Code.back();
      // These instructions can wrap through Extra, so "i := i + 1" on a narrow variable stays one
      // opAddI instead of an opAddI and an opNarrow.
      bool wrapsItself = last.A == slot && (last.Op == opAddI || last.Op == opSubI ||
                                            last.Op == opMulI || last.Op == opNegI);
      if (wrapsItself) {
        last.Extra = target->IntSize;
      } else {
        Emit(opNarrow, slot, 0, target->IntSize);
      }
    }
    if (target->Kind == TPsKind::String && target->MaxLength > 0)
      Emit(opShortStr, slot, 0, target->MaxLength);
    return;
  }
  // Noted before Narrowed, which may return another slot than the one v came in.
  bool wasTemp = v.Kind == TPsOperand::okSlot && v.Temp;
  int s = Narrowed(v, target);
  // Scalars need just the number and the kind. A temporary, or a slot made by narrowing, can be
  // emptied into the variable, while another variable must be copied to keep its value.
  Emit(scalar ? opMovScalar : wasTemp || s != v.Slot ? opMovTake : opMov, slot, s);
  // A negative slot lies outside the frame, among the globals. Its value must survive the
  // statement, so it is copied and not taken.
  if (FCur->Code.back().Op == opMovTake && s < 0) FCur->Code.back().Op = opMov;
}

// Refuses copies and constant parameters first, then converts the value to the type of the place,
// and last picks the store instruction by the way the place was selected.
void TPsCompilerImpl::StoreTo(TPsDesig &d, TPsOperand v) {
  if (d.ReadOnly) FailAt("Constant parameters cannot be assigned", d.Row, d.Col);
  if (d.Sel == TPsDesig::selValue || d.InCopy) FailAt("Variable expected", d.Row, d.Col);
  v = Coerce(v, d.Type, nullptr);
  switch (d.Sel) {
    case TPsDesig::selNone:
      if (d.Base.Kind == TPsOperand::okSlot) {
        EmitStoreSlot(d.Base.Slot, v, d.Type);
      } else {
        Emit(opStoreRef, d.Base.Slot, Narrowed(v, d.Type));
      }
      return;
    case TPsDesig::selElem:
      Emit(opStElem, d.Base.Slot, d.Arg, Narrowed(v, d.Type), ElementBase(d));
      return;
    case TPsDesig::selField:
      Emit(opStFld, d.Base.Slot, d.Arg, Narrowed(v, d.Type));
      return;
    case TPsDesig::selChar:
      Emit(opStChar, d.Base.Slot, d.Arg, Use(v));
      return;
    case TPsDesig::selProp:
      PropertyCall(d, true, Use(v), PsNoSlot);
      return;
    default:
      return;
  }
}

void TPsCompilerImpl::Write(TPsDesig &d, TPsOperand v) {
  StoreTo(d, v);
}

// Gives the slot to pass for a var parameter. Properties, call results and single characters of a
// string are refused, since no stored value exists that a reference could point to.
int TPsCompilerImpl::RefOf(TPsDesig &d) {
  if (d.ReadOnly) FailAt("Constant parameters cannot be passed as var", d.Row, d.Col);
  if (d.InCopy) FailAt("Variable expected", d.Row, d.Col);
  switch (d.Sel) {
    case TPsDesig::selNone:
      if (d.Base.Kind == TPsOperand::okConst) FailAt("Variable expected", d.Row, d.Col);
      // If the variable is itself a var parameter, its slot already holds a reference, which is
      // passed on as it is.
      return d.Base.Slot;
    case TPsDesig::selElem:
    case TPsDesig::selField:
      return Container(d).Slot;
    default:
      FailAt("Variable expected", d.Row, d.Col);
  }
}
