// Statements of the VrloPascal compiler: assignment, calls, control flow, with and exceptions.
#include "platform/pascal/pscompilerimpl.h"

// Parses statements and emits their instructions in the same pass, without a syntax tree.
// ParseStatement chooses a parser by the leading token, and the structured ones recurse into it
// for their bodies. Forward jumps are emitted with target 0 and filled in by Patch once the target
// is reached. FLoops gathers the break and continue jumps of the open loops, and FTryDepth tells
// how many try blocks such a jump leaves.
void TPsCompilerImpl::ParseStatementList(const char *endKw1, const char *endKw2) {
  for (;;) {
    // The closing keyword is left for the caller to consume. A missing semicolon also ends the
    // list, so the caller's check for that keyword reports the error.
    if (IsKw(endKw1) || (endKw2 && IsKw(endKw2))) return;
    ParseStatement();
    if (!AcceptSym(";")) return;
  }
}

void TPsCompilerImpl::ParseCompound() {
  ParseStatementList("END");
  ExpectKw("END");
}

void TPsCompilerImpl::ParseStatement() {
  // The destructor lowers the count on every way out, exceptions included.
  struct TNest {
    int &N;
    ~TNest() { --N; }
  } nest{++FNesting};
  // Bounds the recursion, so that absurdly deep input ends in a compile error instead of
  // exhausting the stack.
  if (FNesting > 500) Fail("Statements too deeply nested");
  int mark = FNextSlot;
  const TPsToken &t = Tok();
  // An empty statement emits nothing, not even a line entry, and leaves the token to the enclosing
  // parser.
  if (IsSym(";") || IsKw("END") || IsKw("UNTIL") || IsKw("EXCEPT") || IsKw("FINALLY") ||
      IsKw("ELSE") || t.Kind == TPsTok::Eof)
    return;
  MarkLine(t.Row, t.Col);
  if (AcceptKw("BEGIN")) {
    ParseCompound();
  } else if (AcceptKw("IF")) {
    ParseIf();
  } else if (AcceptKw("WHILE")) {
    ParseWhile();
  } else if (AcceptKw("REPEAT")) {
    ParseRepeat();
  } else if (AcceptKw("FOR")) {
    ParseFor();
  } else if (AcceptKw("CASE")) {
    ParseCase();
  } else if (AcceptKw("WITH")) {
    ParseWith();
  } else if (AcceptKw("TRY")) {
    ParseTry();
  } else if (AcceptKw("RAISE")) {
    ParseRaise();
  } else if (t.Kind == TPsTok::Ident) {
    ParseAssignOrCall();
  } else {
    Fail(QString("Statement expected but '%1' found").arg(t.Text.isEmpty() ? t.Upper : t.Text));
  }
  // Gives back the temporaries of this statement. An outer statement took its own before the inner
  // mark, so they survive its body.
  FNextSlot = mark;
}

void TPsCompilerImpl::ParseAssignOrCall() {
  int row = Tok().Row, col = Tok().Col;
  QString firstUpper = Tok().Upper;
  TPsDesig d = ParseDesignator(true);
  if (!AcceptSym(":=")) {
    // Without := only a call can stand as a statement; a variable, field or constant is refused.
    if (d.Sel != TPsDesig::selValue || d.Base.Kind == TPsOperand::okConst)
      FailAt("Statement expected", row, col);
    return;
  }
  if (d.ReadOnly) FailAt("Constant parameters cannot be assigned", d.Row, d.Col);
  if (d.InCopy) FailAt("Variable expected", d.Row, d.Col);
  // True only for a variable held directly in a slot, not for an element, a field or one reached
  // through a reference.
  bool plain = d.Sel == TPsDesig::selNone && d.Base.Kind == TPsOperand::okSlot && !d.ReadOnly;
  // s := s + x + ... appends in place instead of copying the string each time; every term is
  // taken before the first append, so terms that read s see its old value
  if (plain && d.Type->Kind == TPsKind::String && Tok().Kind == TPsTok::Ident &&
      Tok().Upper == firstUpper && Next().Kind == TPsTok::Symbol && Next().Text == "+" &&
      FWiths.empty()) {
    Skip();
    Skip();
    std::vector<int> terms;
    do {
      int r = Tok().Row, c = Tok().Col;
      TPsOperand v = ParseTerm(PsNoSlot);
      if (v.Type->Kind != TPsKind::String && v.Type->Kind != TPsKind::Char &&
          v.Type->Kind != TPsKind::Variant)
        FailAt(QString("Type mismatch: string expected, %1 found").arg(PsTypeName(v.Type)), r, c);
      terms.push_back(UseFresh(Coerce(v, tString, nullptr)));
    } while (AcceptSym("+"));
    // With s = 'ab', s := s + 'x' + s holds the terms 'x' and 'ab' and appends them to give
    // 'abxab'. Appending while parsing would make the last term read 'abx'.
    for (int t : terms) Emit(opAppend, d.Base.Slot, t);
    if (d.Type->MaxLength > 0) Emit(opShortStr, d.Base.Slot, 0, d.Type->MaxLength);
    return;
  }
  TPsOperand routine;
  if (RoutineValue(d.Type, routine)) {
    StoreTo(d, routine);
    return;
  }
  bool scalar = d.Type->IsOrdinal() || d.Type->Kind == TPsKind::Real ||
                d.Type->Kind == TPsKind::String || d.Type->Kind == TPsKind::Variant;
  TPsType *saved = FExpectType;
  FExpectType = d.Type;
  int r = Tok().Row, c = Tok().Col;
  // Only a plain variable of a simple type offers its slot as the place for the result; other
  // targets leave it to StoreTo.
  TPsOperand v = ParseExpr(plain && scalar ? d.Base.Slot : PsNoSlot);
  FExpectType = saved;
  if (v.Type->Kind == TPsKind::Void) FailAt("Expression has no value", r, c);
  try {
    StoreTo(d, v);
  } catch (const TPsCompileError &e) {
    // Reports the error again at the start of the right-hand side.
    FailAt(e.Message, r, c);
  }
}

namespace {

// Accepts a Boolean or a Variant; Coerce brings the latter to Boolean, so the jump that follows
// tests a Boolean.
TPsOperand Condition(TPsCompilerImpl &c) {
  int row = c.Tok().Row, col = c.Tok().Col;
  TPsOperand v = c.ParseExpr();
  if (v.Type->Kind != TPsKind::Boolean && v.Type->Kind != TPsKind::Variant)
    c.FailAt(QString("Type mismatch: Boolean expected, %1 found").arg(PsTypeName(v.Type)), row,
             col);
  return c.Coerce(v, c.tBoolean, nullptr);
}

}  // namespace

void TPsCompilerImpl::ParseIf() {
  TPsOperand cond = Condition(*this);
  int jf = Emit(opJmpF, 0, Use(cond));
  ExpectKw("THEN");
  ParseStatement();
  if (AcceptKw("ELSE")) {
    int je = Emit(opJmp);
    // A false condition lands behind the jump that ends the THEN part, at the first instruction of
    // ELSE.
    Patch(jf, Here());
    ParseStatement();
    Patch(je, Here());
  } else {
    Patch(jf, Here());
  }
}

void TPsCompilerImpl::ParseWhile() {
  int top = Here();
  TPsOperand cond = Condition(*this);
  int jf = Emit(opJmpF, 0, Use(cond));
  ExpectKw("DO");
  FLoops.push_back({{}, {}, FTryDepth});
  ParseStatement();
  Emit(opJmp, top);
  TPsLoop l = FLoops.back();
  FLoops.pop_back();
  Patch(jf, Here());
  for (int j : l.Breaks) Patch(j, Here());
  // Continue goes back to top, so the condition is evaluated again.
  for (int j : l.Continues) Patch(j, top);
}

void TPsCompilerImpl::ParseRepeat() {
  int top = Here();
  FLoops.push_back({{}, {}, FTryDepth});
  ParseStatementList("UNTIL");
  ExpectKw("UNTIL");
  TPsLoop l = FLoops.back();
  FLoops.pop_back();
  // Continue must land on the condition and not on top, or it would skip the UNTIL test.
  int condPos = Here();
  TPsOperand cond = Condition(*this);
  Emit(opJmpF, top, Use(cond));
  for (int j : l.Breaks) Patch(j, Here());
  for (int j : l.Continues) Patch(j, condPos);
}

void TPsCompilerImpl::ParseFor() {
  int row = Tok().Row, col = Tok().Col;
  TPsDesig d = ParseDesignator(true);
  // The loop instructions work on the slot itself, so a field, an element or a reference cannot
  // serve as the variable.
  if (d.Sel != TPsDesig::selNone || d.Base.Kind != TPsOperand::okSlot || !d.Type->IsOrdinal())
    FailAt("Invalid loop variable", row, col);
  ExpectSym(":=");
  TPsOperand start = Coerce(ParseExpr(), d.Type, nullptr);
  // Stored before the end value is evaluated: for i := 1 to i + 2 runs up to 3.
  EmitStoreSlot(d.Base.Slot, start, d.Type);
  bool down = AcceptKw("DOWNTO");
  if (!down) ExpectKw("TO");
  TPsOperand fin = Coerce(ParseExpr(), d.Type, nullptr);
  int endSlot = NewTemp();
  // The end value is kept in its own temporary, so changes made in the body do not move the limit.
  Emit(opMovScalar, endSlot, Use(fin));
  int cmp = NewTemp();
  // Tests for an empty range once: for i := 3 to 1 skips the body and leaves i at 3.
  Emit(down ? opLtI : opGtI, cmp, d.Base.Slot, endSlot);
  int skip = Emit(opJmpT, 0, cmp);
  ExpectKw("DO");
  int top = Here();
  FLoops.push_back({{}, {}, FTryDepth});
  ParseStatement();
  TPsLoop l = FLoops.back();
  FLoops.pop_back();
  int next = Here();
  // The instruction compares before it steps, so for i := 1 to 3 ends with i at 3, and a limit at
  // the top of the type cannot overflow.
  Emit(down ? opForDown : opForUp, d.Base.Slot, endSlot, top);
  Patch(skip, Here());
  for (int j : l.Breaks) Patch(j, Here());
  // Continue lands on the stepping instruction; going to top would repeat the body with the same
  // value.
  for (int j : l.Continues) Patch(j, next);
}

void TPsCompilerImpl::ParseCase() {
  int row = Tok().Row, col = Tok().Col;
  TPsOperand sel = ParseExpr();
  if (!sel.Type->IsOrdinal() && sel.Type->Kind != TPsKind::String)
    FailAt("Ordinal or string selector expected", row, col);
  // Copied to a slot of its own, so the selector is evaluated once however many labels are
  // compared.
  sel = SlotOperand(UseFresh(sel), sel.Type, false);
  ExpectKw("OF");
  std::vector<int> ends;
  while (!IsKw("ELSE") && !IsKw("END")) {
    std::vector<int> toBody;
    do {
      int r = Tok().Row, c = Tok().Col;
      TPsOperand lo = ParseExpr();
      if (lo.Kind != TPsOperand::okConst) FailAt("Constant expression expected", r, c);
      if (AcceptSym("..")) {
        TPsOperand hi = ParseExpr();
        // For 2..4 a selector of 1 fails >= and jumps to the next label, 3 passes both tests and
        // enters the body, and 5 fails <= and falls through to the next label.
        TPsOperand ge = Binary(">=", sel, lo, PsNoSlot, r, c);
        int jf = Emit(opJmpF, 0, Use(ge));
        TPsOperand le = Binary("<=", sel, hi, PsNoSlot, r, c);
        toBody.push_back(Emit(opJmpT, 0, Use(le)));
        Patch(jf, Here());
      } else {
        TPsOperand eq = Binary("=", sel, lo, PsNoSlot, r, c);
        toBody.push_back(Emit(opJmpT, 0, Use(eq)));
      }
    } while (AcceptSym(","));
    ExpectSym(":");
    // Reached when no label matched; it leads past the body to the next branch, to ELSE or to the
    // end.
    int skip = Emit(opJmp);
    for (int j : toBody) Patch(j, Here());
    ParseStatement();
    // Leaves the whole statement after a body, so one branch never runs into the next.
    ends.push_back(Emit(opJmp));
    Patch(skip, Here());
    if (!AcceptSym(";")) break;
  }
  if (AcceptKw("ELSE")) ParseStatementList("END");
  ExpectKw("END");
  for (int j : ends) Patch(j, Here());
}

void TPsCompilerImpl::ParseWith() {
  size_t depth = FWiths.size();
  do {
    int row = Tok().Row, col = Tok().Col;
    TPsDesig d = ParseDesignator(false);
    TPsWith w;
    w.Type = d.Type;
    // The slot receives a reference to the record, so that assignments in the body reach the
    // original. A variable has its address taken, a reference is copied as it is, and an element
    // or field comes from Container. Any other value is first stored in a temporary.
    if (d.Type->Kind == TPsKind::Record) {
      w.Slot = NewTemp();
      if (d.Sel == TPsDesig::selNone && d.Base.Kind == TPsOperand::okSlot) {
        Emit(opAddrOf, w.Slot, d.Base.Slot);
      } else if (d.Sel == TPsDesig::selNone && d.Base.Kind == TPsOperand::okRef) {
        Emit(opMov, w.Slot, d.Base.Slot);
      } else if (d.Sel == TPsDesig::selElem || d.Sel == TPsDesig::selField) {
        Emit(opMov, w.Slot, Container(d).Slot);
      } else {
        int v = UseFresh(Read(d));
        Emit(opAddrOf, w.Slot, v);
      }
    } else if (d.Type->Kind == TPsKind::Class) {
      // The object is read once into a fresh slot, so assigning to the variable in the body does
      // not switch objects.
      w.Slot = UseFresh(Read(d));
    } else {
      FailAt("Record or object expected", row, col);
    }
    // Added before the next item is parsed, so in with a, b do the name b can be a field of a.
    FWiths.push_back(w);
  } while (AcceptSym(","));
  ExpectKw("DO");
  ParseStatement();
  FWiths.resize(depth);
}

// Records the jump in list for patching later. With a loop opened at try depth 1 and a break at
// depth 3, n is 2 and opLeave runs the finally parts of both blocks on the way out.
void TPsCompilerImpl::EmitLeave(std::vector<int> &list, int targetTryDepth) {
  int n = FTryDepth - targetTryDepth;
  list.push_back(n == 0 ? Emit(opJmp) : Emit(opLeave, 0, n));
}

void TPsCompilerImpl::ParseTry() {
  ++FTryDepth;
  int h = Emit(opTry);
  ParseStatementList("EXCEPT", "FINALLY");
  Emit(opEndTry);
  // Lowered before the handler part is parsed: opEndTry has already popped the handler, so a jump
  // out of that part must not count this block.
  --FTryDepth;
  if (AcceptKw("FINALLY")) {
    // Addressed by index, because the code vector may have moved while the body was emitted.
    FCur->Code[h].B = 1;
    Patch(h, Here());
    ParseStatementList("END");
    ExpectKw("END");
    // Normal flow runs into the finally part as well; there this instruction has nothing to resume
    // and execution goes on.
    Emit(opEndFinally);
    return;
  }
  ExpectKw("EXCEPT");
  // The path without an exception jumps over the handlers.
  int jEnd = Emit(opJmp);
  Patch(h, Here());
  // ON is recognised by its text as an identifier. Without it the part handles every exception.
  if (IsKw("END") || Tok().Upper != "ON") {
    ParseStatementList("END");
    Emit(opDoneExcept);
    ExpectKw("END");
    Patch(jEnd, Here());
    return;
  }
  std::vector<int> done;
  while (Tok().Kind == TPsTok::Ident && Tok().Upper == "ON") {
    Skip();
    QString var;
    // The colon after the first name tells on E: Exception from on Exception.
    if (Next().Kind == TPsTok::Symbol && Next().Text == ":") {
      var = ExpectIdent();
      Skip();
    }
    int row = Tok().Row, col = Tok().Col;
    QString cls = ExpectIdent();
    TPsType *t = TypeByName(cls.toUpper());
    if (!t || t->Kind != TPsKind::Class || !t->Class->InheritsFrom(tException->Class))
      FailAt(QString("Exception class expected, '%1' found").arg(cls), row, col);
    ExpectKw("DO");
    int test = NewTemp();
    Emit(opExcIs, test, ConstSlot(TPsValue::Str(cls.toUpper())));
    int skip = Emit(opJmpF, 0, test);
    QHash<QString, TPsSymbol> &scope = FInRoutine ? FLocals : FGlobals;
    QString upper = var.toUpper();
    // The variable lives only for its handler, so a symbol of the same name is saved here and put
    // back afterwards.
    bool hadOld = scope.contains(upper);
    TPsSymbol old = scope.value(upper);
    if (!var.isEmpty()) {
      TPsSymbol s;
      s.Kind = TPsSymKind::Var;
      s.Type = t;
      s.Slot = NewTemp();
      Emit(opExcObj, s.Slot);
      scope.insert(upper, s);
    }
    ParseStatement();
    if (!var.isEmpty()) {
      if (hadOld) {
        scope.insert(upper, old);
      } else {
        scope.remove(upper);
      }
    }
    Emit(opDoneExcept);
    done.push_back(Emit(opJmp));
    // Handlers are tested in source order and the first match wins, so a base class placed first
    // hides its descendants.
    Patch(skip, Here());
    if (!AcceptSym(";")) break;
  }
  if (AcceptKw("ELSE")) {
    ParseStatementList("END");
    Emit(opDoneExcept);
    done.push_back(Emit(opJmp));
  } else {
    // Reached when no class matched: the exception is raised again for an outer handler.
    Emit(opRaise, 0, 1);
  }
  ExpectKw("END");
  for (int j : done) Patch(j, Here());
  Patch(jEnd, Here());
}

void TPsCompilerImpl::ParseRaise() {
  // A bare raise, recognised by the token that ends the statement, raises the current exception
  // again.
  if (IsSym(";") || IsKw("END") || IsKw("ELSE") || IsKw("UNTIL")) {
    Emit(opRaise, 0, 1);
    return;
  }
  int row = Tok().Row, col = Tok().Col;
  TPsOperand v = ParseExpr();
  if (v.Type->Kind != TPsKind::Class || !v.Type->Class->InheritsFrom(tException->Class))
    FailAt("Exception object expected", row, col);
  Emit(opRaise, Use(v), 0);
}
