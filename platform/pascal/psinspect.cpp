// Variable inspection for the debugger: value texts, parts of structured values, watch paths.
#include "platform/pascal/psinspect.h"

#include "platform/pascal/pscompiler.h"
#include "platform/pascal/psformat.h"
#include "platform/pascal/pslexer.h"
#include "platform/pascal/psruntime.h"

#include <map>

namespace {

// Limit for one array text. It counts per array, not per text, so nested arrays each get their own
// 100 and a 100 by 100 array still writes 10000 items.
constexpr int kMaxTextItems = 100;
// Limit on the rows PsChildren makes for one array. Later elements are dropped without a marker,
// but a watch such as A[5000] still reaches them, because Element checks against the real item
// count.
constexpr int kMaxChildren = 1000;

// Doubles inner quotes as a Pascal literal does, so it's becomes 'it''s'. The copy is needed
// because replace works in place and s is const.
QString Quoted(const QString &s) {
  return "'" + QString(s).replace("'", "''") + "'";
}

// An enum value outside its name list falls back to the number: with three names, ordinal 5 shows
// as "5". A null t, or a type that is none of the three kinds tested, gives the plain number too.
QString OrdinalText(int64_t i, const TPsType *t) {
  if (t && t->Kind == TPsKind::Enum) return t->EnumNames.value(int(i), QString::number(i));
  if (t && t->Kind == TPsKind::Boolean) return i ? "True" : "False";
  if (t && t->Kind == TPsKind::Char) return Quoted(QString(QChar(char16_t(i))));
  return QString::number(i);
}

// Index of the first element: an open array counts from 0 whatever array was passed for it.
int64_t FirstIndex(const TPsType *t, const TPsBlock &b) {
  return t->Kind == TPsKind::OpenArray ? 0 : b.Low;
}

// Calls back into PsValueText for each item, so nested arrays and records open in place. A null
// base makes each item describe itself by its own kind. With 101 items the text holds 100 of them
// and then "...".
QString ItemsText(const TPsBlock &b, const TPsType *base) {
  QStringList parts;
  for (size_t i = 0; i < b.Items.size() && i < size_t(kMaxTextItems); ++i)
    parts << PsValueText(b.Items[i], base);
  if (b.Items.size() > size_t(kMaxTextItems)) parts << "...";
  return "[" + parts.join(", ") + "]";
}

// Text of a value without a usable declared type, chosen by the kind the value carries. Results of
// operators and literals in a watch end here, since Computed gives them a null type.
QString VariantText(const TPsValue &v) {
  switch (v.K) {
    case vkEmpty:
      return "Unassigned";
    case vkNull:
      return "Null";
    case vkString:
      return Quoted(v.S);
    case vkChar:
      return Quoted(QString(QChar(char16_t(v.I))));
    case vkBlock:
      return v.B ? ItemsText(*v.B, nullptr) : "[]";
    case vkObject:
      return v.P ? "object" : "nil";
    default:
      return PsValueToText(v);
  }
}

// Builds every entry that this code hands out on success. References are resolved first, so Data
// holds the target value and both the text and HasChildren are taken from it. The const_cast is
// there because PsDeref is called on a non-const value; nothing is written through it here.
TPsVarInfo MakeInfo(const QString &name, const TPsValue &value, const TPsType *t) {
  TPsVarInfo info;
  info.Name = name;
  info.Type = t;
  info.TypeName = PsTypeName(t);
  info.Data = PsDeref(const_cast<TPsValue &>(value));
  info.Value = PsValueText(info.Data, t);
  // HasChildren is the gate for PsChildren, which relies on it to know that an array block or an
  // object pointer is present. Empty arrays and nil objects therefore stay closed.
  switch (t ? t->Kind : TPsKind::Void) {
    case TPsKind::Record:
      info.HasChildren = !t->Fields.empty();
      break;
    case TPsKind::StaticArray:
    case TPsKind::DynArray:
    case TPsKind::OpenArray:
      info.HasChildren = info.Data.B && !info.Data.B->Items.empty();
      break;
    case TPsKind::Class:
      info.HasChildren = info.Data.P != nullptr;
      break;
    default:
      break;
  }
  return info;
}

// Clears out before setting the text, so no name, type or data of an earlier value survives next
// to an error. The constant false lets callers write "return Fail(...)".
bool Fail(TPsVarInfo &out, const char *text) {
  out = TPsVarInfo();
  out.Value = text;
  return false;
}

// Reads a property through its run-time routine; false with the reason in out.
bool ReadProperty(TPSExec &exec, const TPsVarInfo &obj, const TPsClass *owner,
                  const TPsClass::TProperty &p, std::vector<TPsValue> index, const QString &name,
                  TPsVarInfo &out) {
  // The nil test comes first because the routine below gets this pointer as Self.
  if (!obj.Data.P) return Fail(out, "(nil object)");
  // The getter is registered under the property name plus "@R", looked up with the class that
  // declares the property, which may be an ancestor of the object's class.
  TPsNative read = exec.FindMember(owner->Name, p.Name + "@R");
  if (!read || p.Access == iptW) return Fail(out, "(unknown property)");
  // The call takes pointers to the arguments. They point into index, which is this function's own
  // copy and must not grow once the pointers are taken.
  std::vector<TPsValue *> args;
  for (TPsValue &v : index) args.push_back(&v);
  TPsValue result;
  TPsCall call;
  call.Args = args.data();
  call.Count = int(args.size());
  call.Result = &result;
  call.Self = obj.Data.P;
  call.Exec = &exec;
  // A getter is real code and may raise. The exception ends here and its message becomes the shown
  // value, so one failing property does not abort the whole inspection.
  try {
    read(call);
  } catch (const EPsScriptError &e) {
    out = TPsVarInfo();
    out.Value = "(" + e.Message + ")";
    return false;
  } catch (const std::exception &e) {
    out = TPsVarInfo();
    out.Value = QString("(%1)").arg(e.what());
    return false;
  }
  // The getter's result is brought to the declared type before MakeInfo, which picks the text form
  // by that type and not by the kind the getter returned.
  PsFitToType(result, p.Type);
  out = MakeInfo(name, result, p.Type);
  return true;
}

// Looks in the chosen frame first, then in the globals, so a local hides a global of the same
// name. The name must come in upper case, as it is compared directly with the stored names. On
// failure out is left untouched and the caller supplies the error text.
bool FindVariable(TPSExec &exec, const QString &upper, int level, TPsVarInfo &out) {
  const TPsProgram *prog = exec.Program();
  if (!prog) return false;
  const auto &stack = exec.CallStack();
  // With an empty stack a negative level stays -1, the frame test below fails, and the search goes
  // straight to the globals.
  if (level < 0) level = int(stack.size()) - 1;
  if (exec.Running() && level >= 0 && level < int(stack.size())) {
    // LocalNames and LocalTypes run in parallel: the position of the name also selects its type.
    // The value comes from the given level, so each activation of a recursive routine shows its
    // own locals.
    const TPsRoutine &r = prog->Routines[size_t(stack[size_t(level)].Proc)];
    int i = r.LocalNames.indexOf(upper);
    if (i >= 0) {
      out = MakeInfo(upper, *exec.GetLocalVar(upper, level), r.LocalTypes[size_t(i)]);
      return true;
    }
  }
  int g = prog->GlobalNames.indexOf(upper);
  if (g < 0) return false;
  out = MakeInfo(upper, *exec.GetVar(upper), prog->GlobalTypes[size_t(g)]);
  return true;
}

// Watch path parser over the tokens of one expression.
struct TWatch {
  // Each parse method leaves Pos behind what it consumed and returns true with the value in its
  // first parameter, or returns false with the error in out. Callers must pass a false straight
  // up, because Pos is then somewhere inside the expression.
  TPSExec &Exec;
  int Level;
  std::vector<TPsToken> Toks;
  size_t Pos = 0;

  // Clamps to the last token, so reading past the end keeps giving the end token instead of
  // running off the vector. Toks must not be empty; PsTokenize pushes at least that end token.
  const TPsToken &Tok() const { return Toks[std::min(Pos, Toks.size() - 1)]; }
  bool IsSym(const char *s) const { return Tok().Kind == TPsTok::Symbol && Tok().Text == s; }

  // An index is a full expression, so A[I + 1] and A[B[2]] work. The result is reduced to its
  // ordinal as a plain integer; a real or a string is refused.
  bool Index(TPsValue &v, TPsVarInfo &out) {
    TPsVarInfo value;
    if (!Expression(value, out)) return false;
    const TPsValue ord = Operand(value);
    if (ord.K != vkInt && ord.K != vkBool && ord.K != vkChar) return Fail(out, "(syntax error)");
    v = TPsValue::Int(ord.I);
    return true;
  }

  // A typed value as the script's operators take it: Booleans and characters keep their kind.
  static TPsValue Operand(const TPsVarInfo &v) {
    if (v.Type && v.Type->Kind == TPsKind::Boolean) return TPsValue::Bool(v.Data.I != 0);
    if (v.Type && v.Type->Kind == TPsKind::Char && v.Data.K != vkChar)
      return TPsValue::Char(v.Data.I);
    if (v.Type && v.Type->Kind == TPsKind::Enum) return TPsValue::Int(v.Data.I);
    return v.Data;
  }

  static TPsVarInfo Computed(const TPsValue &v) { return MakeInfo(QString(), v, nullptr); }

  // The precedence of the operator at the current token (1 relational, 2 adding, 3
  // multiplying), 0 for none.
  int OperatorLevel(TPsDynOp &op) const {
    // Symbols are looked up by Text and word operators by Upper, so "div" and "DIV" match the same
    // entry. op is written only on a match, hence callers may read it only after a nonzero result.
    static const std::map<QString, std::pair<int, TPsDynOp>> ops = {
        {"=", {1, doEq}},       {"<>", {1, doNe}},   {"<", {1, doLt}},    {"<=", {1, doLe}},
        {">", {1, doGt}},       {">=", {1, doGe}},   {"+", {2, doAdd}},   {"-", {2, doSub}},
        {"OR", {2, doOr}},      {"XOR", {2, doXor}}, {"*", {3, doMul}},   {"/", {3, doDivide}},
        {"DIV", {3, doIntDiv}}, {"MOD", {3, doMod}}, {"AND", {3, doAnd}}, {"SHL", {3, doShl}},
        {"SHR", {3, doShr}}};
    const TPsToken &t = Tok();
    if (t.Kind != TPsTok::Symbol && t.Kind != TPsTok::Keyword) return 0;
    const auto it = ops.find(t.Kind == TPsTok::Symbol ? t.Text : t.Upper);
    if (it == ops.end()) return 0;
    op = it->second.second;
    return it->second.first;
  }

  // Script errors of an operation (division by zero, mixed kinds) show as the value.
  template <class F>
  static bool Apply(F f, TPsVarInfo &v, TPsVarInfo &out) {
    // f runs before v is assigned, so a failed operation leaves the left operand in v intact.
    try {
      v = Computed(f());
      return true;
    } catch (const EPsScriptError &e) {
      out = TPsVarInfo();
      out.Value = "(" + e.Message + ")";
      return false;
    }
  }

  // Precedence climbing: each level first parses one operand of the next tighter level, then folds
  // operators of its own level from the left. In 1 + 2 * 3 level 2 reads 1 and "+", its right side
  // at level 3 takes 2 * 3, and the sum is 7. In 10 - 3 - 2 the loop computes 7, then 5.
  bool Expression(TPsVarInfo &v, TPsVarInfo &out, int level = 1) {
    if (level > 3) return Unary(v, out);
    if (!Expression(v, out, level + 1)) return false;
    TPsDynOp op;
    while (OperatorLevel(op) == level) {
      ++Pos;
      TPsVarInfo rhs;
      if (!Expression(rhs, out, level + 1)) return false;
      const TPsValue a = Operand(v), b = Operand(rhs);
      if (!Apply([&] { return PsDynBinary(op, a, b); }, v, out)) return false;
    }
    return true;
  }

  // Signs and NOT bind tighter than all binary operators, so NOT A AND B means (NOT A) AND B. The
  // recursion allows chains such as - -3, applied from the inside out.
  bool Unary(TPsVarInfo &v, TPsVarInfo &out) {
    const bool minus = IsSym("-"), negate = Tok().Kind == TPsTok::Keyword && Tok().Upper == "NOT";
    if (minus || negate || IsSym("+")) {
      ++Pos;
      if (!Unary(v, out)) return false;
      const TPsValue a = Operand(v);
      if (minus) return Apply([&] { return PsDynNeg(a); }, v, out);
      if (negate) return Apply([&] { return PsDynNot(a); }, v, out);
      return true;
    }
    return Primary(v, out);
  }

  // Literals and the closing parenthesis share the final step over the current token. Path returns
  // directly because it has already moved past its last selector.
  bool Primary(TPsVarInfo &v, TPsVarInfo &out) {
    const TPsToken &t = Tok();
    switch (t.Kind) {
      case TPsTok::IntLit:
        v = Computed(TPsValue::Int(t.IntValue));
        break;
      case TPsTok::RealLit:
        v = Computed(TPsValue::Real(t.RealValue));
        break;
      case TPsTok::StrLit:
        v = Computed(TPsValue::Str(t.Text));
        break;
      case TPsTok::CharLit:
        v = Computed(TPsValue::Char(t.Text.at(0).unicode()));
        break;
      case TPsTok::Ident:
        return Path(v, out);
      default:
        // Selectors belong to Path alone: after "(A)" a following "[1]" is not consumed here and
        // ends as a syntax error in Run.
        if (!IsSym("(")) return Fail(out, "(syntax error)");
        ++Pos;
        if (!Expression(v, out)) return false;
        if (!IsSym(")")) return Fail(out, "(syntax error)");
        break;
    }
    ++Pos;
    return true;
  }

  // "[i, j]" after the current token; the bracket is already consumed.
  bool IndexList(std::vector<TPsValue> &list, TPsVarInfo &out) {
    for (;;) {
      TPsValue v;
      if (!Index(v, out)) return false;
      list.push_back(v);
      if (!IsSym(",")) break;
      ++Pos;
    }
    if (!IsSym("]")) return Fail(out, "(syntax error)");
    ++Pos;
    return true;
  }

  // Replaces cur by one of its elements. The new entry is complete before the assignment, which
  // matters because the assignment may release the block that the element was read from.
  bool Element(TPsVarInfo &cur, int64_t idx, TPsVarInfo &out) {
    const TPsType *t = cur.Type;
    QString name = QString("%1[%2]").arg(cur.Name).arg(idx);
    if (t->Kind == TPsKind::String) {
      // Strings count from 1: for 'abc' the index 3 gives 'c', while 0 and 4 are out of range.
      if (idx < 1 || idx > cur.Data.S.size()) return Fail(out, "(invalid parameter)");
      cur = MakeInfo(name, TPsValue::Char(cur.Data.S[int(idx - 1)].unicode()), nullptr);
      // The type name is set by hand because the character has no type pointer. For the same
      // reason a further index on it is a syntax error.
      cur.TypeName = "Char";
      return true;
    }
    if (!t->IsArray()) return Fail(out, "(syntax error)");
    const TPsBlock *b = cur.Data.B.get();
    // Turns the script's index into a position in Items. With a low bound of 5, index 7 gives
    // position 2 and index 4 gives -1, which the next check refuses.
    int64_t i = idx - (b ? FirstIndex(t, *b) : 0);
    if (!b || i < 0 || i >= int64_t(b->Items.size())) return Fail(out, "(invalid parameter)");
    cur = MakeInfo(name, b->Items[size_t(i)], t->Base);
    return true;
  }

  bool Property(TPsVarInfo &cur, const QString &upper, bool isDefault, TPsVarInfo &out) {
    const TPsClass *cls = cur.Type->Class;
    TPsClass *owner = nullptr;
    const TPsClass::TProperty *p = nullptr;
    // The default property may be inherited: the walk goes from the object's class to its
    // ancestors and stops at the first one that has it. That class becomes the owner used to find
    // the getter.
    if (isDefault) {
      for (const TPsClass *c = cls; c && !p; c = c->Parent) {
        if (c->DefaultProperty >= 0) {
          p = &c->Properties[size_t(c->DefaultProperty)];
          owner = const_cast<TPsClass *>(c);
        }
      }
    } else {
      p = cls->FindProperty(upper, &owner);
    }
    if (!p) return Fail(out, "(unknown property)");
    std::vector<TPsValue> index;
    // A property without index types takes no bracket here. A "[" after it stays for Path, which
    // applies it to the value just read. For a default property Path has consumed the bracket
    // already.
    if (!p->IndexTypes.empty()) {
      if (!isDefault) {
        if (!IsSym("[")) return Fail(out, "(syntax error)");
        ++Pos;
      }
      if (!IndexList(index, out)) return false;
      if (index.size() != p->IndexTypes.size()) return Fail(out, "(syntax error)");
    }
    QString name = cur.Name + (isDefault ? "" : "." + p->Name.toUpper());
    // Spells the path as typed in a watch: indices 1 and 2 add "[1", then ", 2" and "]", giving
    // M.CELLS[1, 2], or M[1, 2] for the default property.
    for (size_t i = 0; i < index.size(); ++i)
      name += QString(i ? ", %1" : "[%1").arg(index[i].I) + (i + 1 == index.size() ? "]" : "");
    TPsVarInfo value;
    if (!ReadProperty(Exec, cur, owner, *p, index, name, value)) {
      out = value;
      return false;
    }
    cur = value;
    return true;
  }

  // A variable with its selectors; the current token is its name.
  bool Path(TPsVarInfo &cur, TPsVarInfo &out) {
    if (!FindVariable(Exec, Tok().Upper, Level, cur)) return Fail(out, "(unknown identifier)");
    ++Pos;
    for (;;) {
      if (IsSym(".")) {
        ++Pos;
        if (Tok().Kind != TPsTok::Ident) return Fail(out, "(syntax error)");
        QString u = Tok().Upper;
        ++Pos;
        if (cur.Type && cur.Type->Kind == TPsKind::Record) {
          int f = cur.Type->FieldIndex(u);
          if (f < 0) return Fail(out, "(unknown identifier)");
          cur = MakeInfo(cur.Name + "." + u, cur.Data.B->Items[size_t(f)],
                         cur.Type->Fields[size_t(f)].Type);
        } else if (cur.Type && cur.Type->Kind == TPsKind::Class) {
          if (!Property(cur, u, false, out)) return false;
        } else {
          return Fail(out, "(syntax error)");
        }
      } else if (IsSym("[")) {
        ++Pos;
        if (cur.Type && cur.Type->Kind == TPsKind::Class) {
          if (!Property(cur, QString(), true, out)) return false;
          continue;
        }
        std::vector<TPsValue> list;
        if (!IndexList(list, out)) return false;
        // For arrays A[1, 2] is the same as A[1][2], since each index applies to the result of the
        // one before. An object instead gets the whole list in one property call.
        for (const TPsValue &v : list) {
          if (!cur.Type) return Fail(out, "(syntax error)");
          if (!Element(cur, v.I, out)) return false;
        }
      } else {
        return true;
      }
    }
  }

  bool Run(TPsVarInfo &out) {
    TPsVarInfo v;
    if (!Expression(v, out)) return false;
    // The expression must use up all tokens; in "A B" the parser stops at B and the whole text is
    // refused.
    if (Tok().Kind != TPsTok::Eof) return Fail(out, "(syntax error)");
    out = v;
    return true;
  }
};

}  // namespace

// The declared type chooses the form, and the value's own kind is consulted where the two may
// differ: an integer type holding the real 3.7 shows 3, and a string type holding a single
// character shows it as a string. A missing block gives an empty "[]" or "()".
QString PsValueText(const TPsValue &value, const TPsType *t) {
  const TPsValue &v = PsDeref(const_cast<TPsValue &>(value));
  if (!t) return VariantText(v);
  switch (t->Kind) {
    case TPsKind::Integer:
    case TPsKind::Enum:
    case TPsKind::Boolean:
    case TPsKind::Char:
      return OrdinalText(v.K == vkReal ? int64_t(v.R) : v.I, t);
    case TPsKind::Real:
      return PsFloatToStr(v.K == vkReal ? v.R : double(v.I));
    case TPsKind::String:
      return Quoted(v.K == vkChar ? QString(QChar(char16_t(v.I))) : v.S);
    case TPsKind::Set: {
      QStringList names;
      for (int i = 0; v.B && i < 256; ++i) {
        if (v.B->Bits.test(size_t(i))) names << OrdinalText(i, t->Base);
      }
      return "[" + names.join(", ") + "]";
    }
    case TPsKind::Record: {
      QStringList parts;
      for (size_t i = 0; v.B && i < t->Fields.size() && i < v.B->Items.size(); ++i)
        parts << t->Fields[i].Name + ": " + PsValueText(v.B->Items[i], t->Fields[i].Type);
      return "(" + parts.join("; ") + ")";
    }
    case TPsKind::StaticArray:
    case TPsKind::DynArray:
    case TPsKind::OpenArray:
      return v.B ? ItemsText(*v.B, t->Base) : "[]";
    case TPsKind::Class:
      return v.P ? "class " + PsTypeName(t).toUpper() : "nil";
    case TPsKind::ProcType:
      return v.I < 0 ? "nil" : QString("routine %1").arg(v.I);
    default:
      return VariantText(v);
  }
}

std::vector<TPsVarInfo> PsGlobalVars(TPSExec &exec) {
  std::vector<TPsVarInfo> out;
  const TPsProgram *prog = exec.Program();
  for (int i = 0; prog && i < prog->GlobalNames.size(); ++i) {
    const QString &n = prog->GlobalNames[i];
    out.push_back(MakeInfo(n, *exec.GetVar(n), prog->GlobalTypes[size_t(i)]));
  }
  return out;
}

std::vector<TPsVarInfo> PsLocalVars(TPSExec &exec, int level) {
  std::vector<TPsVarInfo> out;
  const auto &stack = exec.CallStack();
  if (level < 0) level = int(stack.size()) - 1;
  if (!exec.Running() || level < 0 || level >= int(stack.size())) return out;
  const TPsRoutine &r = exec.Program()->Routines[size_t(stack[size_t(level)].Proc)];
  for (int i = 0; i < r.LocalNames.size(); ++i) {
    out.push_back(MakeInfo(r.LocalNames[i], *exec.GetLocalVar(r.LocalNames[i], level),
                           r.LocalTypes[size_t(i)]));
  }
  return out;
}

// Child names extend the parent's path in upper case, so they can be given back to PsEvaluate as
// watches. Opening an object runs the getter of each property listed.
std::vector<TPsVarInfo> PsChildren(TPSExec &exec, const TPsVarInfo &var) {
  std::vector<TPsVarInfo> out;
  const TPsType *t = var.Type;
  if (!var.HasChildren || !t) return out;
  if (t->Kind == TPsKind::Record) {
    for (size_t i = 0; i < t->Fields.size(); ++i) {
      out.push_back(MakeInfo(var.Name + "." + t->Fields[i].Name.toUpper(), var.Data.B->Items[i],
                             t->Fields[i].Type));
    }
  } else if (t->IsArray()) {
    const TPsBlock &b = *var.Data.B;
    for (size_t i = 0; i < b.Items.size() && i < size_t(kMaxChildren); ++i) {
      out.push_back(MakeInfo(QString("%1[%2]").arg(var.Name).arg(FirstIndex(t, b) + int64_t(i)),
                             b.Items[i], t->Base));
    }
  } else if (t->Kind == TPsKind::Class) {
    // The class's own properties come before those of its ancestors. Indexed ones are left out
    // because there is no index to read them with, and write-only ones have no value.
    for (const TPsClass *c = t->Class; c; c = c->Parent) {
      for (const TPsClass::TProperty &p : c->Properties) {
        if (!p.IndexTypes.empty() || p.Access == iptW) continue;
        TPsVarInfo info;
        if (ReadProperty(exec, var, c, p, {}, var.Name + "." + p.Name.toUpper(), info)) {
          // A getter that raised still gets a row showing its message, with name and type filled
          // in again because the failure cleared them. Properties without a registered getter are
          // dropped.
          out.push_back(info);
        } else if (!info.Value.isEmpty() && info.Value != "(unknown property)") {
          info.Name = var.Name + "." + p.Name.toUpper();
          info.TypeName = PsTypeName(p.Type);
          out.push_back(info);
        }
      }
    }
  }
  return out;
}

// Lexical errors are turned into the same text as grammar errors, so no TPsLexError leaves this
// function.
bool PsEvaluate(TPSExec &exec, const QString &expr, TPsVarInfo &out, int level) {
  TWatch w{exec, level, {}};
  try {
    w.Toks = PsTokenize(expr);
  } catch (const TPsLexError &) {
    return Fail(out, "(syntax error)");
  }
  return w.Run(out);
}
