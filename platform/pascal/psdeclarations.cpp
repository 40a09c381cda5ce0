// Declaration part of the VrloPascal compiler: program header, sections, types and routines.
#include "platform/pascal/pscompilerimpl.h"

// Parses the declarations of a script by recursive descent over the shared token stream and fills
// FProgram as it goes. ParseProgram dispatches the sections, which may come in any order and
// repeat, and then compiles the main block. ParseRoutine compiles a routine's body as soon as its
// header is read, between BeginRoutine and EndRoutine, which switch the current routine and its
// slot counter. Types are built by ParseType and its helpers, and constant values by
// ParseConstExpr. Errors leave by exception through Fail and FailAt.
void TPsCompilerImpl::ParseProgram() {
  if (AcceptKw("PROGRAM")) {
    ExpectIdent();
    ExpectSym(";");
  }
  if (AcceptKw("USES")) {
    // The unit names are checked for syntax only; none is looked up here.
    do {
      ExpectIdent();
    } while (AcceptSym(","));
    ExpectSym(";");
  }
  // Routine 0 is the main block. It is created before the sections are read, so FCur has a target
  // during them and script routines get indexes from 1 on.
  FProgram->Routines.emplace_back();
  FProgram->Routines[0].Name = "main";
  FProgram->Routines[0].Defined = true;
  FCurIndex = 0;
  FCur = &FProgram->Routines[0];
  for (;;) {
    if (AcceptKw("CONST")) {
      ParseConstSection();
    } else if (AcceptKw("TYPE")) {
      ParseTypeSection();
    } else if (AcceptKw("VAR")) {
      ParseVarSection(true);
    } else if (AcceptKw("PROCEDURE")) {
      ParseRoutine(false);
    } else if (AcceptKw("FUNCTION")) {
      ParseRoutine(true);
    } else {
      break;
    }
  }
  // A routine announced with FORWARD stays undefined until its body is read. The check waits for
  // the end of the sections, as the body may come in any later one, and the error points at the
  // forward header.
  for (const TPsRoutine &r : FProgram->Routines) {
    if (!r.Defined)
      FailAt(QString("Unsatisfied forward declaration '%1'").arg(r.Name), r.DeclRow, r.DeclCol);
  }
  if (!IsKw("BEGIN")) Fail("'BEGIN' expected");
  BeginRoutine(0);
  Skip();
  ParseStatementList("END");
  ExpectKw("END");
  ExpectSym(".");
  EndRoutine();
}

void TPsCompilerImpl::BeginRoutine(int index) {
  FCurIndex = index;
  FCur = &FProgram->Routines[index];
  // The frame already holds the parameters and the result here, so new slots must start behind
  // them.
  FNextSlot = int(FCur->Frame.size());
  FInRoutine = index != 0;
  FExitJumps.clear();
  FLoops.clear();
  FTryDepth = 0;
}

void TPsCompilerImpl::EndRoutine() {
  // Each Exit was emitted as a jump before its target was known. All of them now land on the
  // closing opRet.
  for (int j : FExitJumps) Patch(j, Here());
  Emit(opRet);
  FInRoutine = false;
  // Parameters and locals go out of scope here, and the current routine becomes the main block
  // again, ready for the next section.
  FLocals.clear();
  FCurIndex = 0;
  FCur = &FProgram->Routines[0];
  FNextSlot = int(FCur->Frame.size());
}

// Evaluates a constant by parsing an ordinary expression with a scratch routine as the current
// one, so any code or slots it produces stay out of the real routine. Only a result the expression
// parser has folded to a constant is accepted.
TPsValue TPsCompilerImpl::ParseConstExpr(TPsType **type) {
  TPsRoutine scratch;
  TPsRoutine *saved = FCur;
  int savedSlot = FNextSlot;
  FCur = &scratch;
  FNextSlot = 0;
  int row = Tok().Row, col = Tok().Col;
  TPsOperand o = ParseExpr();
  FCur = saved;
  FNextSlot = savedSlot;
  if (o.Kind != TPsOperand::okConst) FailAt("Constant expression expected", row, col);
  if (type) *type = o.Type;
  return o.Value;
}

void TPsCompilerImpl::ParseConstSection() {
  while (Tok().Kind == TPsTok::Ident) {
    QString name = ExpectIdent();
    TPsType *declared = nullptr;
    if (AcceptSym(":")) declared = ParseType();
    ExpectSym("=");
    TPsSymbol s;
    s.Kind = TPsSymKind::Const;
    int row = Tok().Row, col = Tok().Col;
    // These two types take the parenthesised form, which the expression parser does not handle, so
    // they branch off before ParseConstExpr.
    if (declared && (declared->Kind == TPsKind::StaticArray || declared->Kind == TPsKind::Record)) {
      s.Value = ParseStructuredConst(declared);
      s.Type = declared;
      ExpectSym(";");
      Declare(name, s);
      continue;
    }
    s.Value = ParseConstExpr(&s.Type);
    if (declared) {
      if (!Assignable(declared, s.Type)) FailAt("Type mismatch", row, col);
      // The stored value must have the kind of the declared type: a Real constant written as 3 is
      // kept as 3.0.
      if (declared->Kind == TPsKind::Real && s.Value.K == vkInt)
        s.Value = TPsValue::Real(double(s.Value.I));
      s.Type = declared;
    }
    ExpectSym(";");
    Declare(name, s);
  }
}

// "(1, 2, 3)" for a static array, "(X: 1; Y: 2)" for a record, nested as the type is.
TPsValue TPsCompilerImpl::ParseStructuredConst(TPsType *t) {
  if (t->Kind != TPsKind::StaticArray && t->Kind != TPsKind::Record) {
    TPsType *vt = nullptr;
    int row = Tok().Row, col = Tok().Col;
    TPsValue v = ParseConstExpr(&vt);
    if (!Assignable(t, vt)) FailAt("Type mismatch", row, col);
    if (t->Kind == TPsKind::Real && v.K == vkInt) v = TPsValue::Real(double(v.I));
    if (t->Kind == TPsKind::String && v.K == vkChar)
      v = TPsValue::Str(QString(QChar(char16_t(v.I))));
    return v;
  }
  // The default value gives the shape to fill. An array[1..3] has three items and so needs exactly
  // three values; "(1, 2)" fails at the missing comma. Record fields left out keep their defaults.
  TPsValue v = PsDefaultValue(t);
  ExpectSym("(");
  if (t->Kind == TPsKind::StaticArray) {
    for (size_t i = 0; i < v.B->Items.size(); ++i) {
      if (i) ExpectSym(",");
      v.B->Items[i] = ParseStructuredConst(t->Base);
    }
  } else {
    // Fields are found by name, so their order is free, and a semicolon after the last one is
    // accepted.
    while (!IsSym(")")) {
      int row = Tok().Row, col = Tok().Col;
      QString f = ExpectIdent();
      int index = t->FieldIndex(f.toUpper());
      if (index < 0) FailAt(QString("Unknown identifier '%1'").arg(f), row, col);
      ExpectSym(":");
      v.B->Items[size_t(index)] = ParseStructuredConst(t->Fields[size_t(index)].Type);
      if (!AcceptSym(";")) break;
    }
  }
  ExpectSym(")");
  return v;
}

void TPsCompilerImpl::ParseTypeSection() {
  while (Tok().Kind == TPsTok::Ident) {
    QString name = ExpectIdent();
    ExpectSym("=");
    TPsType *t = ParseType(name);
    // For "type A = Integer" ParseType returns the existing Integer type, which must keep its own
    // name; only a nameless type takes the new one.
    if (t->Name.isEmpty()) t->Name = name;
    ExpectSym(";");
    TPsSymbol s;
    s.Kind = TPsSymKind::Type;
    s.Type = t;
    Declare(name, s);
  }
}

void TPsCompilerImpl::ParseVarSection(bool global) {
  while (Tok().Kind == TPsTok::Ident) {
    QStringList names;
    std::vector<std::pair<int, int>> pos;
    do {
      // The position of each name is kept because a duplicate is noticed only after the whole
      // list, type and initial value are read. The catch below then reports it at the name itself.
      pos.push_back({Tok().Row, Tok().Col});
      names << ExpectIdent();
    } while (AcceptSym(","));
    ExpectSym(":");
    TPsType *t = ParseType();
    bool hasInit = false;
    TPsValue init;
    if (AcceptSym("=")) {
      TPsType *it = nullptr;
      int row = Tok().Row, col = Tok().Col;
      init = ParseConstExpr(&it);
      if (!Assignable(t, it)) FailAt("Type mismatch", row, col);
      if (t->Kind == TPsKind::Real && init.K == vkInt) init = TPsValue::Real(double(init.I));
      hasInit = true;
    }
    ExpectSym(";");
    // Every name of the list gets its own slot but the same initial value: "A, B: Integer = 5"
    // sets both to 5.
    for (int i = 0; i < names.size(); ++i) {
      TPsSymbol s;
      s.Kind = TPsSymKind::Var;
      s.Type = t;
      if (global && !FInRoutine) {
        s.Slot = NewGlobal(t);
        FProgram->GlobalNames << names[i].toUpper();
        FProgram->GlobalSlots.push_back(s.Slot);
        FProgram->GlobalTypes.push_back(t);
        // Global slots are negative, which tells them from frame slots: slot -1 is Globals[0],
        // slot -3 is Globals[2].
        if (hasInit) FProgram->Globals[-s.Slot - 1] = init;
      } else {
        s.Slot = NewLocal(t);
        if (hasInit) FCur->Frame[s.Slot] = init;
        FCur->LocalNames << names[i].toUpper();
        FCur->LocalSlots.push_back(s.Slot);
        FCur->LocalTypes.push_back(t);
      }
      try {
        Declare(names[i], s);
      } catch (const TPsCompileError &e) {
        FailAt(e.Message, pos[i].first, pos[i].second);
      }
    }
  }
}

void TPsCompilerImpl::ParseParams(TPsSignature &sig) {
  ExpectSym("(");
  if (AcceptSym(")")) return;
  do {
    TPsParamMode mode = pmValue;
    if (AcceptKw("VAR")) {
      mode = pmVar;
    } else if (AcceptKw("CONST")) {
      mode = pmConst;
    } else if (AcceptKw("OUT")) {
      mode = pmOut;
    }
    QStringList names;
    do {
      names << ExpectIdent();
    } while (AcceptSym(","));
    // A parameter without a type is a Variant.
    TPsType *t = tVariant;
    if (AcceptSym(":")) {
      if (AcceptKw("ARRAY")) {
        ExpectKw("OF");
        if (AcceptKw("CONST")) {
          t = tConstArray;
        } else {
          t = NewType(TPsKind::OpenArray);
          t->Base = ParseSimpleType(QString());
        }
      } else {
        t = ParseSimpleType(QString());
      }
    }
    TPsParam p;
    p.Mode = mode;
    p.Type = t;
    if (AcceptSym("=")) {
      TPsType *dt = nullptr;
      p.Default = ParseConstExpr(&dt);
      if (t->Kind == TPsKind::Real && p.Default.K == vkInt)
        p.Default = TPsValue::Real(double(p.Default.I));
      p.HasDefault = true;
    }
    // A group such as "var A, B: Integer" becomes two parameters that share mode, type and
    // default.
    for (const QString &n : names) {
      p.Name = n;
      sig.Params.push_back(p);
    }
  } while (AcceptSym(";"));
  ExpectSym(")");
}

// Handles three cases: a new routine with its body, a forward header, which stops after the
// declaration, and the body of an earlier forward header.
void TPsCompilerImpl::ParseRoutine(bool isFunction) {
  int row = Tok().Row, col = Tok().Col;
  QString name = ExpectIdent();
  TPsSignature sig;
  if (IsSym("(")) ParseParams(sig);
  if (isFunction) {
    ExpectSym(":");
    sig.Result = ParseSimpleType(QString());
  }
  ExpectSym(";");
  bool forward = false;
  if (AcceptKw("FORWARD")) {
    ExpectSym(";");
    forward = true;
  }
  QString upper = name.toUpper();
  int index = -1;
  auto existing = FGlobals.constFind(upper);
  if (existing != FGlobals.constEnd() && existing->Kind == TPsSymKind::Routine &&
      !FProgram->Routines[existing->Index].Defined) {
    // The body takes over the index of its forward header, so calls compiled in between already
    // refer to the right routine.
    index = existing->Index;
    if (forward) FailAt(QString("Duplicate identifier '%1'").arg(name), row, col);
    // The body of a procedure may repeat just the name; the parameters then come from the forward
    // header. A function always states its result, so it does not get here with an empty
    // signature.
    if (sig.Params.empty() && !sig.Result) sig = FProgram->Routines[index].Sig;
  } else {
    // Asked once per routine, at its first header; the body of a forward routine does not ask
    // again.
    if (FOwner->OnVerifyProc) {
      QString err;
      if (!FOwner->OnVerifyProc(name, sig, err)) FailAt(err, row, col);
    }
    index = int(FProgram->Routines.size());
    FProgram->Routines.emplace_back();
    // Growing the vector may have moved its elements, so the pointer to the current routine must
    // be taken anew.
    FCur = &FProgram->Routines[FCurIndex];
    TPsRoutine &r = FProgram->Routines[index];
    r.Name = name;
    r.Sig = sig;
    r.DeclRow = row;
    r.DeclCol = col;
    TPsSymbol s;
    s.Kind = TPsSymKind::Routine;
    s.Index = index;
    s.Type = sig.Result;
    // Declared before the body is parsed, so that the routine can call itself.
    Declare(name, s);
  }
  if (forward) return;
  TPsRoutine &r = FProgram->Routines[index];
  r.Sig = sig;
  r.Defined = true;
  // Frame layout: parameters from slot 0 in order, then the result, then the locals. A function
  // with two parameters has its result in slot 2, and BeginRoutine sets the next free slot to 3.
  r.Frame.clear();
  for (const TPsParam &p : sig.Params) r.Frame.push_back(PsDefaultValue(p.Type));
  if (sig.Result) {
    r.ResultSlot = int(r.Frame.size());
    r.Frame.push_back(PsDefaultValue(sig.Result));
    if (r.Frame.back().B) r.BlockSlots.push_back(r.ResultSlot);
  }
  BeginRoutine(index);
  for (size_t i = 0; i < sig.Params.size(); ++i) {
    TPsSymbol s;
    s.Kind = TPsSymKind::Var;
    s.Type = sig.Params[i].Type;
    s.Slot = int(i);
    s.IsRef = sig.Params[i].ByRef();
    s.ReadOnly = sig.Params[i].Mode == pmConst;
    Declare(sig.Params[i].Name, s);
    r.LocalNames << sig.Params[i].Name.toUpper();
    r.LocalSlots.push_back(s.Slot);
    r.LocalTypes.push_back(s.Type);
  }
  if (sig.Result) {
    TPsSymbol s;
    s.Kind = TPsSymKind::Var;
    s.Type = sig.Result;
    s.Slot = r.ResultSlot;
    FLocals.insert("RESULT", s);
    r.LocalNames << "RESULT";
    r.LocalSlots.push_back(r.ResultSlot);
    r.LocalTypes.push_back(sig.Result);
  }
  // Routines do not nest: PROCEDURE here ends the loop and fails with "'BEGIN' expected". The
  // reference r relies on this, since adding to Routines while the body is parsed could leave it
  // dangling.
  for (;;) {
    if (AcceptKw("VAR")) {
      ParseVarSection(false);
    } else if (AcceptKw("CONST")) {
      ParseConstSection();
    } else if (AcceptKw("TYPE")) {
      ParseTypeSection();
    } else {
      break;
    }
  }
  if (!IsKw("BEGIN")) Fail("'BEGIN' expected");
  Skip();
  ParseStatementList("END");
  ExpectKw("END");
  ExpectSym(";");
  EndRoutine();
}

TPsType *TPsCompilerImpl::ParseSimpleType(const QString &name) {
  if (AcceptKw("STRING")) {
    if (AcceptSym("[")) {
      TPsType *lt = nullptr;
      int row = Tok().Row, col = Tok().Col;
      TPsValue n = ParseConstExpr(&lt);
      // A length limit makes a separate String type for each declaration, whereas plain "string"
      // is the shared tString.
      if (n.K != vkInt || n.I < 1 || n.I > 255) FailAt("Invalid string length", row, col);
      ExpectSym("]");
      TPsType *t = NewType(TPsKind::String, name);
      t->MaxLength = int(n.I);
      return t;
    }
    return tString;
  }
  int row = Tok().Row, col = Tok().Col;
  QString id = ExpectIdent();
  TPsType *t = TypeByName(id.toUpper());
  if (!t) FailAt(QString("Unknown type '%1'").arg(id), row, col);
  return t;
}

// Tries the forms that open with a symbol or keyword first, then a type name, and takes what is
// left for a subrange, whose bounds are constant expressions.
TPsType *TPsCompilerImpl::ParseType(const QString &name) {
  if (AcceptSym("(")) {
    TPsType *t = NewType(TPsKind::Enum, name);
    int64_t ord = 0;
    do {
      QString n = ExpectIdent();
      t->EnumNames << n;
      TPsSymbol s;
      s.Kind = TPsSymKind::Const;
      s.Type = t;
      s.Value = TPsValue::Int(ord++);
      Declare(n, s);
    } while (AcceptSym(","));
    ExpectSym(")");
    // Ordinals count from 0, so "(A, B, C)" declares A = 0, B = 1 and C = 2, and High is 2.
    t->High = ord - 1;
    return t;
  }
  if (AcceptKw("ARRAY")) return ParseArrayType(name);
  if (AcceptKw("RECORD")) return ParseRecordType(name);
  if (AcceptKw("SET")) {
    ExpectKw("OF");
    TPsType *b = ParseType();
    // Elements must lie in 0..255, so sets of -1..5 or 0..300 are refused. Char is exempt from the
    // upper limit.
    if (!b->IsOrdinal() || b->Low < 0 || (b->High > 255 && b->Kind != TPsKind::Char))
      Fail("Invalid set element type");
    TPsType *t = NewType(TPsKind::Set, name);
    t->Base = b;
    return t;
  }
  if (AcceptKw("PROCEDURE")) return ParseProcType(name, false);
  if (AcceptKw("FUNCTION")) return ParseProcType(name, true);
  if (IsKw("STRING")) return ParseSimpleType(name);
  if (Tok().Kind == TPsTok::Ident) {
    if (Tok().Upper == "CLASS") Fail("Scripts cannot declare classes");
    if (!Lookup(Tok().Upper)) Fail(QString("Unknown type '%1'").arg(Tok().Text));
    TPsType *t = TypeByName(Tok().Upper);
    // A name that is no type, such as the constant in "cMin..cMax", falls through to the subrange,
    // as does any name followed by "..".
    if (t && !(Next().Kind == TPsTok::Symbol && Next().Text == "..")) {
      Skip();
      return t;
    }
  }
  // subrange low..high
  TPsType *lt = nullptr, *ht = nullptr;
  int row = Tok().Row, col = Tok().Col;
  TPsValue lo = ParseConstExpr(&lt);
  if (!IsSym("..")) {
    if (lt == nullptr || lo.K == vkString) FailAt("Type expected", row, col);
    // A lone constant is not a type; the token just consumed is its last one and is named in the
    // message.
    FailAt(QString("Unknown type '%1'").arg(FToks[FPos - 1].Text), row, col);
  }
  Skip();
  TPsValue hi = ParseConstExpr(&ht);
  if (!lt->IsOrdinal() || !ht->IsOrdinal() || lo.I > hi.I) FailAt("Invalid subrange", row, col);
  TPsType *t = NewType(lt->Kind, name);
  *t = *lt;
  // The copy of the low bound's type keeps such things as enumeration names, but it also brings
  // that type's name and bounds, which are replaced here.
  t->Name = name;
  t->Low = lo.I;
  t->High = hi.I;
  if (lt->Kind == TPsKind::Integer) {
    // Picks the first storage size that holds both bounds, starting from the narrowest. 0..200
    // fits isUInt8; -1..200 fails isUInt8, isInt8 and isUInt16 and gets isInt16; 0..3000000000
    // exceeds them all and stays isInt64.
    t->IntSize = isInt64;
    if (lo.I >= 0 && hi.I <= 255)
      t->IntSize = isUInt8;
    else if (lo.I >= -128 && hi.I <= 127)
      t->IntSize = isInt8;
    else if (lo.I >= 0 && hi.I <= 65535)
      t->IntSize = isUInt16;
    else if (lo.I >= -32768 && hi.I <= 32767)
      t->IntSize = isInt16;
    else if (lo.I >= INT32_MIN && hi.I <= INT32_MAX)
      t->IntSize = isInt32;
  }
  return t;
}

namespace {

constexpr int64_t kMaxStaticSlots = int64_t(1) << 24;

// Values a variable of type t holds inline (static arrays and records nest); saturates.
int64_t StaticSlots(const TPsType *t) {
  if (t->Kind == TPsKind::StaticArray) {
    int64_t n = t->High - t->Low + 1, inner = StaticSlots(t->Base);
    // Both factors are checked before multiplying, so the product is at most 2 to the 48th and
    // cannot overflow.
    return n > kMaxStaticSlots || inner > kMaxStaticSlots ? kMaxStaticSlots + 1 : n * inner;
  }
  if (t->Kind == TPsKind::Record) {
    // The record itself counts as one value, so a record of two integers counts 3 and an empty one
    // 1.
    int64_t sum = 1;
    for (const TPsField &f : t->Fields)
      sum = std::min(sum + StaticSlots(f.Type), kMaxStaticSlots + 1);
    return sum;
  }
  // A dynamic array counts as one too, whatever its length, since its elements are not held
  // inline.
  return 1;
}

}  // namespace

TPsType *TPsCompilerImpl::ParseArrayType(const QString &name) {
  int row = Tok().Row, col = Tok().Col;
  if (!AcceptSym("[")) {
    ExpectKw("OF");
    TPsType *t = NewType(TPsKind::DynArray, name);
    if (AcceptKw("CONST")) {
      t->Base = tVariant;
    } else {
      t->Base = ParseType();
    }
    return t;
  }
  std::vector<TPsType *> ranges;
  do {
    ranges.push_back(ParseType());
    if (!ranges.back()->IsOrdinal()) Fail("Ordinal type expected");
  } while (AcceptSym(","));
  ExpectSym("]");
  ExpectKw("OF");
  TPsType *elem = ParseType();
  // Several ranges are nested arrays, built from the last range outwards. "array[0..1, 1..3] of
  // Integer" first makes 1..3 of Integer, then 0..1 of that, 6 values in all; only the outermost
  // gets the name.
  for (size_t i = ranges.size(); i-- > 0;) {
    TPsType *t = NewType(TPsKind::StaticArray, i == 0 ? name : QString());
    t->Low = ranges[i]->Low;
    t->High = ranges[i]->High;
    t->Base = elem;
    // Tested at every level, so an oversized inner array fails before another is wrapped around
    // it. The plain length comes first as the cheaper test.
    if (t->High - t->Low >= kMaxStaticSlots || StaticSlots(t) > kMaxStaticSlots)
      FailAt("Array too large", row, col);
    elem = t;
  }
  return elem;
}

TPsType *TPsCompilerImpl::ParseRecordType(const QString &name) {
  TPsType *t = NewType(TPsKind::Record, name);
  while (!IsKw("END")) {
    QStringList names;
    do {
      names << ExpectIdent();
    } while (AcceptSym(","));
    ExpectSym(":");
    TPsType *ft = ParseType();
    for (const QString &n : names) {
      // Names are compared in upper case and added one at a time, so "X, x: Integer" is caught
      // within a single list as well.
      if (t->FieldIndex(n.toUpper()) >= 0) Fail(QString("Duplicate identifier '%1'").arg(n));
      t->Fields.push_back({n, ft});
    }
    if (!AcceptSym(";")) break;
  }
  ExpectKw("END");
  return t;
}

TPsType *TPsCompilerImpl::ParseProcType(const QString &name, bool isFunction) {
  TPsType *t = NewType(TPsKind::ProcType, name);
  if (IsSym("(")) ParseParams(t->Sig);
  if (isFunction) {
    ExpectSym(":");
    t->Sig.Result = ParseSimpleType(QString());
  }
  if (AcceptKw("OF")) {
    // OBJECT is matched by its text, whichever kind of token the lexer makes of it.
    if (Tok().Upper != "OBJECT") Fail("'OBJECT' expected");
    Skip();
    t->OfObject = true;
  }
  return t;
}
