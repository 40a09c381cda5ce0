// Registration side of the VrloPascal compiler and the compile driver.
#include "platform/pascal/pscompiler.h"

#include "platform/pascal/pscompilerimpl.h"

// --- TPsClass ---

bool TPsClass::RegisterMethod(const QString &decl) {
  // Nothing is added to Methods unless ParseHead accepts the whole text, so a false result leaves
  // the class unchanged.
  TMethod m;
  if (!Owner->FImpl->ParseHead(decl, m.Name, m.Sig, m.IsConstructor)) return false;
  // ParseHead reads no result type for a constructor; the result is the class's own type, so the
  // call yields an object of this class.
  if (m.IsConstructor) m.Sig.Result = Type;
  m.Decl = decl.trimmed();
  Methods.push_back(m);
  return true;
}

bool TPsClass::RegisterProperty(const QString &name, const QString &typeText,
                                TPsPropAccess access) {
  // The text is a list of type names split at spaces: the first is the property's type, the rest
  // are its index types in order. "String Integer" is a String property indexed by one Integer,
  // and "String" alone has no index. An inline type containing spaces can't be written here; it
  // has to be registered under a name first.
  QStringList parts = typeText.split(' ', Qt::SkipEmptyParts);
  if (parts.isEmpty()) return false;
  TProperty p;
  p.Name = name;
  p.Access = access;
  p.Type = Owner->FindType(parts[0]);
  if (!p.Type) return false;
  for (int i = 1; i < parts.size(); ++i) {
    TPsType *t = Owner->FindType(parts[i]);
    // One unknown index type rejects the whole property, since the push comes only after the loop.
    if (!t) return false;
    p.IndexTypes.push_back(t);
  }
  Properties.push_back(p);
  return true;
}

void TPsClass::SetDefaultProperty(const QString &name) {
  // Only properties registered on this class itself are searched, so the property must be
  // registered before this call. An unknown name leaves DefaultProperty as it was.
  for (size_t i = 0; i < Properties.size(); ++i) {
    if (Properties[i].Name.compare(name, Qt::CaseInsensitive) == 0) DefaultProperty = int(i);
  }
}

namespace {

// First member of that name in cls or its parents; owner receives the declaring class.
template <class M>
const M *FindMember(const TPsClass *cls, std::vector<M> TPsClass::*list, const QString &upperName,
                    TPsClass **owner) {
  // Walks from cls up to the root, so a member of a derived class hides one of the same name in a
  // parent.
  for (const TPsClass *c = cls; c; c = c->Parent) {
    for (const M &m : c->*list) {
      // Only the stored name is converted here; upperName has to arrive in upper case already or
      // nothing matches.
      if (m.Name.toUpper() == upperName) {
        // owner may be null when the caller doesn't need the class, and it is left untouched when
        // nothing is found.
        if (owner) *owner = const_cast<TPsClass *>(c);
        // This points into the class's own vector, so registering another member of that kind may
        // invalidate it.
        return &m;
      }
    }
  }
  return nullptr;
}

}  // namespace

const TPsClass::TMethod *TPsClass::FindMethod(const QString &upperName, TPsClass **owner) const {
  return FindMember(this, &TPsClass::Methods, upperName, owner);
}

const TPsClass::TProperty *TPsClass::FindProperty(const QString &upperName,
                                                  TPsClass **owner) const {
  return FindMember(this, &TPsClass::Properties, upperName, owner);
}

bool TPsClass::InheritsFrom(const TPsClass *c) const {
  // The walk starts at this, so a class counts as inheriting from itself; a null c matches nothing
  // and gives false.
  for (const TPsClass *p = this; p; p = p->Parent) {
    if (p == c) return true;
  }
  return false;
}

QString TPsCompilerMessage::MessageToString() const {
  // Kind is the index into this table, so the order of the texts must follow the enum's values.
  static const char *kinds[] = {"Error", "Warning", "Hint"};
  // An error at row 3, column 7 reads "[Error] (3:7): text". Text is substituted last, so a "%1"
  // inside a message isn't taken for a placeholder.
  return QString("[%1] (%2:%3): %4").arg(kinds[Kind]).arg(Row).arg(Col).arg(Text);
}

const std::vector<TPsStandardConstant> &PsStandardConstants() {
  // Each constant names the type it gets. The 32-bit unsigned maximum, 4294967295, is above
  // Integer's 2147483647, which is why MaxCardinal and MaxLongWord are Int64.
  static const std::vector<TPsStandardConstant> list = {
      {"MaxInt", "Integer", INT32_MAX},          {"MaxLongInt", "Integer", INT32_MAX},
      {"MinLongInt", "Integer", INT32_MIN},      {"MaxSmallInt", "Integer", INT16_MAX},
      {"MinSmallInt", "Integer", INT16_MIN},     {"MaxShortInt", "Integer", INT8_MAX},
      {"MinShortInt", "Integer", INT8_MIN},      {"MaxByte", "Integer", UINT8_MAX},
      {"MaxWord", "Integer", UINT16_MAX},        {"MaxCardinal", "Int64", UINT32_MAX},
      {"MaxLongWord", "Int64", UINT32_MAX},      {"MaxInt64", "Int64", INT64_MAX},
      {"MinInt64", "Int64", INT64_MIN},
  };
  return list;
}

// --- TPSPascalCompiler ---

TPSPascalCompiler::TPSPascalCompiler() : FImpl(std::make_unique<TPsCompilerImpl>(this)) {
  // This can't move into TPsCompilerImpl's constructor: AddStandardTypes calls back into
  // AddConstant of this object, which goes through FImpl, and FImpl is set only once that
  // constructor has returned.
  FImpl->AddStandardTypes();
  FImpl->AddStandardRoutines();
}

// Defined here, where TPsCompilerImpl is a complete type, because unique_ptr needs that to delete
// it.
TPSPascalCompiler::~TPSPascalCompiler() = default;

bool TPSPascalCompiler::AddTypeS(const QString &name, const QString &typeText) {
  return FImpl->ParseTypeText(name, typeText);
}

bool TPSPascalCompiler::AddConstant(const QString &name, const QString &typeName,
                                    const TPsValue &value) {
  // The type must already be registered; an unknown name gives false and declares nothing.
  TPsType *t = FindType(typeName);
  if (!t) return false;
  TPsSymbol s;
  s.Kind = TPsSymKind::Const;
  s.Type = t;
  s.Value = value;
  // An integer given for a real type is stored as a real, so 3 declared as Double becomes 3.0 and
  // the value's kind agrees with the symbol's type.
  if (t->Kind == TPsKind::Real && value.K == vkInt) s.Value = TPsValue::Real(double(value.I));
  FImpl->FSystem.insert(name.toUpper(), s);
  return true;
}

bool TPSPascalCompiler::AddFunction(const QString &head, TPsNative impl) {
  TPsNativeDecl d;
  bool ctor = false;
  // Constructor heads parse correctly but are refused here, as they belong to a class and go
  // through RegisterMethod.
  if (!FImpl->ParseHead(head, d.Name, d.Sig, ctor) || ctor) return false;
  d.Impl = std::move(impl);
  TPsSymbol s;
  s.Kind = TPsSymKind::Native;
  // The index is the position the declaration is about to take, so it must be read before the
  // push_back below.
  s.Index = int(FImpl->FNativeDecls.size());
  s.Type = d.Sig.Result;
  FImpl->FNativeDecls.push_back(std::move(d));
  // The name is read back from the vector because d has been moved from. Registering a name again
  // points the symbol at the newer declaration; the older one stays in the vector, so indexes
  // already given out remain valid.
  FImpl->FSystem.insert(FImpl->FNativeDecls.back().Name.toUpper(), s);
  return true;
}

bool TPSPascalCompiler::AddVariable(const QString &name, const QString &typeName) {
  TPsType *t = FindType(typeName);
  if (!t) return false;
  // The two lists run in parallel, entry i of one belonging to entry i of the other. No slot is
  // assigned yet: Compile does that for each program. While no registration is kept, Compile
  // empties both lists before it calls OnUses, so variables have to be added from that callback.
  FImpl->FRegisteredVars << name;
  FImpl->FRegisteredVarTypes.push_back(t);
  return true;
}

TPsClass *TPSPascalCompiler::AddClassN(TPsClass *parent, const QString &name) {
  auto c = std::make_unique<TPsClass>();
  c->Name = name;
  c->Parent = parent;
  c->Owner = this;
  c->Type = FImpl->NewType(TPsKind::Class, name);
  // Class and type point at each other. Both are held through unique_ptr, so these raw pointers
  // survive growth of the vectors that own them.
  c->Type->Class = c.get();
  TPsSymbol s;
  s.Kind = TPsSymKind::Type;
  s.Type = c->Type;
  FImpl->FSystem.insert(name.toUpper(), s);
  FImpl->FClasses.push_back(std::move(c));
  // FClasses owns the class; the caller gets a pointer for registering members and must not delete
  // it.
  return FImpl->FClasses.back().get();
}

std::vector<const TPsClass *> TPSPascalCompiler::Classes() const {
  std::vector<const TPsClass *> all;
  for (const auto &c : FImpl->FClasses) all.push_back(c.get());
  return all;
}

QStringList PsClassMemberDeclarations(const TPsClass &Class) {
  // seen holds upper-case names and is shared by methods and properties, so the declaration
  // nearest to Class wins and a parent's member of the same name is left out.
  QStringList lines, seen;
  for (const TPsClass *c = &Class; c; c = c->Parent) {
    for (const TPsClass::TMethod &m : c->Methods) {
      if (seen.contains(m.Name.toUpper())) continue;  // overridden below
      seen << m.Name.toUpper();
      QString d = m.Decl;
      // The class name goes in after the first word: "function Add(S: String): Integer" becomes
      // "function TStrings.Add(S: String): Integer" when TStrings is asked for. Inherited members
      // also carry the name of the class asked about, not of the one declaring them.
      d.insert(d.indexOf(u' ') + 1, Class.Name + u'.');
      lines << d;
    }
    for (const TPsClass::TProperty &p : c->Properties) {
      if (seen.contains(p.Name.toUpper())) continue;
      seen << p.Name.toUpper();
      // Index types are listed in brackets without parameter names, giving for example "property
      // TStrings.Strings[Integer]: String;".
      QStringList index;
      for (const TPsType *t : p.IndexTypes) index << PsTypeName(t);
      lines << QStringLiteral("property %1.%2%3: %4;%5")
                   .arg(Class.Name, p.Name,
                        index.isEmpty() ? QString() : u'[' + index.join(QStringLiteral(", ")) + u']',
                        PsTypeName(p.Type),
                        p.Access == iptR ? QStringLiteral(" (read only)") : QString());
    }
  }
  return lines;
}

TPsClass *TPSPascalCompiler::FindClass(const QString &name) const {
  TPsType *t = FindType(name);
  // A name that exists but isn't a class gives nullptr, just as an unknown one does.
  return t && t->Kind == TPsKind::Class ? t->Class : nullptr;
}

TPsType *TPSPascalCompiler::FindType(const QString &name) const {
  return FImpl->TypeByName(name.toUpper());
}

TPsClass *TPSPascalCompiler::AddExceptionClass(const QString &name, const QString &parentName) {
  TPsClass *parent = FindClass(parentName);
  TPsClass *c = AddClassN(parent, name);
  // The parent is also recorded by name, in upper case; Compile copies this table into the
  // program, which thus has the exception hierarchy without asking the compiler.
  FImpl->FExceptionParents.insert(name.toUpper(), parentName.toUpper());
  return c;
}

bool TPSPascalCompiler::Compile(const QString &source) {
  return FImpl->Compile(source);
}

const std::vector<TPsCompilerMessage> &TPSPascalCompiler::Messages() const {
  return FImpl->FMessages;
}

std::shared_ptr<TPsProgram> TPSPascalCompiler::Program() const {
  return FImpl->FProgram;
}

// --- TPsCompilerImpl: basics ---

TPsCompilerImpl::TPsCompilerImpl(TPSPascalCompiler *owner)
    : FOwner(owner), FTypes(std::make_shared<std::vector<std::unique_ptr<TPsType>>>()) {}

TPsType *TPsCompilerImpl::NewType(TPsKind kind, const QString &name) {
  // The vector holds unique_ptrs, so a type's address stays fixed while more are added. The type
  // belongs to whichever vector FTypes refers to at this moment, which Compile switches between
  // registration and script.
  FTypes->push_back(std::make_unique<TPsType>());
  TPsType *t = FTypes->back().get();
  t->Kind = kind;
  t->Name = name;
  return t;
}

void TPsCompilerImpl::AddStandardTypes() {
  struct TIntDef {
    const char *Name;
    TPsIntSize Size;
    int64_t Low, High;
  };
  // Names with equal ranges, such as LongWord and Cardinal, still get a separate type object each.
  static const TIntDef ints[] = {
      {"Byte", isUInt8, 0, 255},
      {"ShortInt", isInt8, -128, 127},
      {"Word", isUInt16, 0, 65535},
      {"SmallInt", isInt16, -32768, 32767},
      {"LongWord", isUInt32, 0, 4294967295LL},
      {"Cardinal", isUInt32, 0, 4294967295LL},
      {"Integer", isInt32, INT32_MIN, INT32_MAX},
      {"LongInt", isInt32, INT32_MIN, INT32_MAX},
      {"Int64", isInt64, INT64_MIN, INT64_MAX},
      {"TColor", isInt32, INT32_MIN, INT32_MAX},
      {"HResult", isInt32, INT32_MIN, INT32_MAX},
  };
  auto declareType = [this](TPsType *t) {
    TPsSymbol s;
    s.Kind = TPsSymKind::Type;
    s.Type = t;
    FSystem.insert(t->Name.toUpper(), s);
  };
  for (const TIntDef &d : ints) {
    TPsType *t = NewType(TPsKind::Integer, d.Name);
    t->IntSize = d.Size;
    t->Low = d.Low;
    t->High = d.High;
    declareType(t);
    // These members keep the one type object that the compiler itself refers to; the other names
    // of the same size are reachable only by lookup.
    if (t->Name == "Integer") tInteger = t;
    if (t->Name == "Int64") tInt64 = t;
    if (t->Name == "Cardinal") tCardinal = t;
  }
  for (const char *n : {"Double", "Single", "Extended", "Real", "Currency"}) {
    TPsType *t = NewType(TPsKind::Real, n);
    t->IsCurrency = QString(n) == "Currency";
    declareType(t);
    if (t->Name == "Double") tReal = t;
  }
  tBoolean = NewType(TPsKind::Boolean, "Boolean");
  // The ordinals 0 and 1 index EnumNames, so False has to come first.
  tBoolean->High = 1;
  tBoolean->EnumNames = {"False", "True"};
  declareType(tBoolean);
  for (const char *n : {"Char", "AnsiChar", "WideChar"}) {
    TPsType *t = NewType(TPsKind::Char, n);
    t->High = 65535;
    declareType(t);
    if (t->Name == "Char") tChar = t;
  }
  for (const char *n : {"String", "AnsiString", "WideString", "UnicodeString"}) {
    TPsType *t = NewType(TPsKind::String, n);
    declareType(t);
    if (t->Name == "String") tString = t;
  }
  tVariant = NewType(TPsKind::Variant, "Variant");
  declareType(tVariant);
  // The nil, void and "array of const" types aren't declared in FSystem, so a script can't reach
  // them by name; only the compiler uses them through these members.
  tNil = NewType(TPsKind::Nil, "nil");
  tVoid = NewType(TPsKind::Void);
  tConstArray = NewType(TPsKind::OpenArray, "array of const");
  tConstArray->Base = tVariant;
  for (const char *n : {"True", "False"}) {
    TPsSymbol s;
    s.Kind = TPsSymKind::Const;
    s.Type = tBoolean;
    s.Value = TPsValue::Bool(QString(n) == "True");
    FSystem.insert(QString(n).toUpper(), s);
  }
  // AddConstant finds its type by name, so Integer and Int64 must be declared before this loop.
  for (const TPsStandardConstant &c : PsStandardConstants())
    FOwner->AddConstant(c.Name, c.TypeName, TPsValue::Int(c.Value));
  ParseTypeText("TPoint", "record X, Y: LongInt; end");
  ParseTypeText("TDateTime", "Double");
  ParseTypeText("TVarType", "Word");
  // types of the standard control and dialog units that host heads name
  ParseTypeText("TAlign", "(alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)");
  ParseTypeText("TMsgDlgType", "(mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)");
  ParseTypeText("TMsgDlgBtn",
                "(mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, "
                "mbNoToAll, mbYesToAll, mbHelp, mbClose)");
  // The set's base type is looked up by name, so TMsgDlgBtn has to be registered first.
  ParseTypeText("TMsgDlgButtons", "set of TMsgDlgBtn");
}

void TPsCompilerImpl::Declare(const QString &name, const TPsSymbol &sym) {
  QString u = name.toUpper();
  // Registered names go to the system scope, where a repeated name replaces the earlier one
  // instead of being an error.
  if (FRegistering) {
    FSystem.insert(u, sym);
    return;
  }
  QHash<QString, TPsSymbol> &scope = FInRoutine ? FLocals : FGlobals;
  // Only the current scope is checked, ignoring case: a local may hide a global and a global may
  // hide a registered name, but "x" and "X" in one scope clash.
  if (scope.contains(u)) Fail(QString("Duplicate identifier '%1'").arg(name));
  scope.insert(u, sym);
}

const TPsSymbol *TPsCompilerImpl::Lookup(const QString &upper) const {
  // The search runs from the innermost scope outwards: locals, globals, then registered names. The
  // pointer returned refers into a hash, so don't hold it across a Declare.
  if (FInRoutine) {
    auto it = FLocals.constFind(upper);
    if (it != FLocals.constEnd()) return &*it;
  }
  auto g = FGlobals.constFind(upper);
  if (g != FGlobals.constEnd()) return &*g;
  auto s = FSystem.constFind(upper);
  return s != FSystem.constEnd() ? &*s : nullptr;
}

TPsType *TPsCompilerImpl::TypeByName(const QString &upper) {
  const TPsSymbol *s = Lookup(upper);
  // The innermost symbol decides. If a local variable has the name of a type, the result is
  // nullptr and the hidden type isn't searched for further out.
  return s && s->Kind == TPsSymKind::Type ? s->Type : nullptr;
}

bool TPsCompilerImpl::AcceptSym(const char *s) {
  // The token is consumed only on a match, so callers can try alternatives one after another.
  if (!IsSym(s)) return false;
  Skip();
  return true;
}

bool TPsCompilerImpl::AcceptKw(const char *s) {
  if (!IsKw(s)) return false;
  Skip();
  return true;
}

void TPsCompilerImpl::ExpectSym(const char *s) {
  if (!AcceptSym(s)) Fail(QString("'%1' expected").arg(s));
}

void TPsCompilerImpl::ExpectKw(const char *s) {
  if (!AcceptKw(s)) Fail(QString("'%1' expected").arg(s));
}

QString TPsCompilerImpl::ExpectIdent() {
  if (Tok().Kind != TPsTok::Ident) Fail("Identifier expected");
  QString n = Tok().Text;
  Skip();
  return n;
}

void TPsCompilerImpl::Fail(const QString &msg) const {
  // The error is placed at the current token, so call this before skipping the offending one; use
  // FailAt for a position already passed.
  FailAt(msg, Tok().Row, Tok().Col);
}

void TPsCompilerImpl::FailAt(const QString &msg, int row, int col) const {
  // This doesn't return. Compile turns the exception into a message, while ParseText turns it into
  // a false result.
  throw TPsCompileError{msg, row, col};
}

// Parses a registered text in its own token stream, leaving any script being compiled untouched.
bool TPsCompilerImpl::ParseText(const QString &text, const std::function<void()> &parse) {
  // The token stream, position and routine flag are set aside and put back on both success and
  // failure, since registration may happen while a script is half parsed.
  auto savedToks = std::move(FToks);
  size_t savedPos = FPos;
  bool savedIn = FInRoutine;
  // With the routine flag off, lookups pass over the locals, and with FRegistering on, Declare
  // writes to the system scope.
  FInRoutine = false;
  FRegistering = true;
  bool ok = true;
  try {
    // Tokenizing is inside the try because it can throw TPsLexError itself.
    FToks = PsTokenize(text);
    FPos = 0;
    parse();
    // One closing semicolon is optional; anything left after it makes the registration fail. Names
    // declared before a failure aren't withdrawn.
    AcceptSym(";");
    if (Tok().Kind != TPsTok::Eof) Fail("end of text expected");
  } catch (const TPsCompileError &) {
    ok = false;
  } catch (const TPsLexError &) {
    ok = false;
  }
  FToks = std::move(savedToks);
  FPos = savedPos;
  FInRoutine = savedIn;
  FRegistering = false;
  return ok;
}

bool TPsCompilerImpl::ParseTypeText(const QString &name, const QString &text) {
  return ParseText(text, [&] {
    TPsType *t = ParseType(name);
    // A type that already has a name keeps it; the symbol below then just adds a second name for
    // it, as an alias needs.
    if (t->Name.isEmpty()) t->Name = name;
    TPsSymbol s;
    s.Kind = TPsSymKind::Type;
    s.Type = t;
    FSystem.insert(name.toUpper(), s);
  });
}

bool TPsCompilerImpl::ParseHead(const QString &head, QString &name, TPsSignature &sig,
                                bool &isCtor) {
  return ParseText(head, [&] {
    // The outputs are filled in as parsing proceeds, so after a false result name, sig and isCtor
    // may be partly set and shouldn't be used.
    isCtor = AcceptKw("CONSTRUCTOR");
    bool isFunction = false;
    if (!isCtor) {
      if (AcceptKw("FUNCTION")) {
        isFunction = true;
      } else {
        ExpectKw("PROCEDURE");
      }
    }
    name = ExpectIdent();
    sig = TPsSignature();
    if (IsSym("(")) ParseParams(sig);
    if (isFunction) {
      // A function must state its result type; a procedure's Result keeps the default of the fresh
      // signature.
      ExpectSym(":");
      sig.Result = ParseSimpleType(QString());
    } else if (!isCtor && AcceptSym(":")) {
      // a procedure's head ends with its parameters: a result type written after them is skipped
      ParseSimpleType(QString());
    }
  });
}

// --- code emission ---

int TPsCompilerImpl::Emit(TPsOp op, int a, int b, int c, uint8_t extra) {
  TPsInstr i;
  i.Op = op;
  i.A = a;
  i.B = b;
  i.C = c;
  i.Extra = extra;
  FCur->Code.push_back(i);
  // Returns the index of the instruction just added to the current routine's code.
  return int(FCur->Code.size()) - 1;
}

int TPsCompilerImpl::NewTemp() {
  int s = FNextSlot++;
  // The frame grows only when the slot lies beyond its end; with 4 entries, slot 4 resizes it to
  // 5.
  if (size_t(s) >= FCur->Frame.size()) FCur->Frame.resize(s + 1);
  return s;
}

int TPsCompilerImpl::NewLocal(TPsType *t) {
  int s = NewTemp();
  // The frame entry holds the default value of the type, so a local starts from it rather than
  // from an empty entry.
  FCur->Frame[s] = PsDefaultValue(t);
  if (FCur->Frame[s].B) FCur->BlockSlots.push_back(s);
  return s;
}

int TPsCompilerImpl::NewGlobal(TPsType *t) {
  FProgram->Globals.push_back(PsDefaultValue(t));
  // Globals have negative slots, which sets them apart from frame indexes: the first is -1, the
  // third -3, and the value sits at Globals[-slot - 1]. The size is taken after the push, so a
  // global slot is never 0.
  return -int(FProgram->Globals.size());
}

int TPsCompilerImpl::ConstSlot(const TPsValue &v) {
  QString key = QString("%1:%2:%3").arg(int(v.K)).arg(v.I).arg(v.S);
  auto it = FConstSlots.constFind(key);
  // A value with B set is neither looked up nor remembered, so each one gets a slot of its own.
  if (it != FConstSlots.constEnd() && !v.B) return *it;
  FProgram->Globals.push_back(v);
  int s = -int(FProgram->Globals.size());
  if (!v.B) FConstSlots.insert(key, s);
  return s;
}

void TPsCompilerImpl::MarkLine(int row, int col) {
  FCur->Lines.push_back({Here(), row, col});
  Emit(opLine);
}

// --- compile driver ---

bool TPsCompilerImpl::Compile(const QString &source) {
  FMessages.clear();
  // Each compile builds a new program, so one already handed out by Program() isn't changed by
  // compiling again.
  FProgram = std::make_shared<TPsProgram>();
  FGlobals.clear();
  FLocals.clear();
  // The cached slots refer to the previous program's Globals and would be wrong in the new one.
  FConstSlots.clear();
  // a compile that failed in the middle of a with, an argument or a routine leaves these set
  FWiths.clear();
  FExpectType = nullptr;
  FInRoutine = false;
  if (FRegTypes) {
    // the registration is kept: the script's own types go into a vector of their own
    FTypes = std::make_shared<std::vector<std::unique_ptr<TPsType>>>();
    // The program shares ownership of both type vectors, so its type pointers stay valid even
    // after the compiler is gone or has compiled something else.
    FProgram->Keep =
        std::make_shared<std::pair<decltype(FTypes), decltype(FTypes)>>(FRegTypes, FTypes);
  } else {
    FProgram->Keep = FTypes;
    // Nothing is kept, so OnUses registers the variables afresh below; without clearing, they
    // would pile up with each compile.
    FRegisteredVars.clear();
    FRegisteredVarTypes.clear();
  }
  try {
    if (!FRegTypes) {
      if (FOwner->OnUses) FOwner->OnUses(*FOwner);
      if (FOwner->KeepRegistration) {
        // From here on the registered types are frozen in FRegTypes and FTypes starts empty for
        // the script. FRegTypes being set also means OnUses isn't called by later compiles.
        FRegTypes = FTypes;
        FTypes = std::make_shared<std::vector<std::unique_ptr<TPsType>>>();
        FProgram->Keep =
            std::make_shared<std::pair<decltype(FTypes), decltype(FTypes)>>(FRegTypes, FTypes);
      }
    }
    // Slots belong to one program, so registered variables get new ones in each compile, ahead of
    // the script's parsing. The insert replaces the symbol that held the previous program's slot.
    for (int i = 0; i < FRegisteredVars.size(); ++i) {
      TPsSymbol s;
      s.Kind = TPsSymKind::Var;
      s.Type = FRegisteredVarTypes[i];
      s.Slot = NewGlobal(s.Type);
      FSystem.insert(FRegisteredVars[i].toUpper(), s);
      // Name, slot and type are appended together; the three lists must stay in step.
      FProgram->GlobalNames << FRegisteredVars[i].toUpper();
      FProgram->GlobalSlots.push_back(s.Slot);
      FProgram->GlobalTypes.push_back(s.Type);
    }
    FToks = PsTokenize(source);
    // the engine knows no directive of its own; the host may accept one, else it is an error
    std::vector<TPsToken> kept;
    // Accepted directives are dropped here, before parsing, so ParseProgram meets none. Without a
    // handler, or when it returns false, the first directive ends the compile with an error at its
    // position.
    for (const TPsToken &t : FToks) {
      if (t.Kind != TPsTok::Directive) {
        kept.push_back(t);
      } else if (!FOwner->OnUnknownDirective || !FOwner->OnUnknownDirective(t.Text)) {
        FailAt(QString("Unknown compiler directive '%1'").arg(t.Text), t.Row, t.Col);
      }
    }
    FToks = std::move(kept);
    FPos = 0;
    ParseProgram();
  } catch (const TPsCompileError &e) {
    // A thrown error ends the parse, so it is the last message added; any recorded before it are
    // kept.
    FMessages.push_back({TPsCompilerMessage::mkError, e.Message, e.Row, e.Col});
  } catch (const TPsLexError &e) {
    FMessages.push_back({TPsCompilerMessage::mkError, e.Message, e.Row, e.Col});
  }
  // Only errors fail the compile; warnings and hints stay in Messages() beside a usable program.
  // After an error the unfinished program is dropped, so Program() returns null.
  for (const auto &m : FMessages) {
    if (m.Kind == TPsCompilerMessage::mkError) {
      FProgram.reset();
      return false;
    }
  }
  // The tables are copied in last, so they include whatever was added during registration and
  // parsing.
  FProgram->ExceptionParents = FExceptionParents;
  FProgram->BuiltinMembers = FBuiltinMembers;
  return true;
}
