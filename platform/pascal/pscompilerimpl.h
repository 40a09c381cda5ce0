// Inner state of the VrloPascal compiler, shared by its declaration, expression and statement
// parts.
#pragma once

#include "platform/pascal/pscompiler.h"

#include <QHash>

#include <map>
#include <memory>
#include <vector>

struct TPsCompileError {
  QString Message;
  int Row, Col;
};

enum class TPsSymKind { Const, Type, Var, Routine, Native, Builtin };

// Intrinsic routines the compiler translates itself (their typing depends on the arguments).
enum TPsBuiltin {
  bInc,
  bDec,
  bLength,
  bSetLength,
  bHigh,
  bLow,
  bCopy,
  bOrd,
  bChr,
  bSucc,
  bPred,
  bAbs,
  bExit,
  bBreak,
  bContinue,
  bAssigned,
  bInclude,
  bExclude,
  bRandom,
  bIntToHex
};

struct TPsSymbol {
  TPsSymKind Kind = TPsSymKind::Const;
  TPsType *Type = nullptr;
  TPsValue Value;      // constants
  int Slot = 0;        // variables
  bool IsRef = false;  // var and out parameters
  bool ReadOnly = false;
  int Index = -1;  // routine, native or builtin number
};

struct TPsNativeDecl {
  QString Name;
  TPsSignature Sig;
  TPsNative Impl;
};

struct TPsOperand {
  enum TKind { okNone, okConst, okSlot, okRef } Kind = okNone;
  TPsType *Type = nullptr;
  int Slot = 0;
  TPsValue Value;
  bool Temp = false;      // a temporary that may be taken
  bool Computed = false;  // an arithmetic result that may need wrapping to the target size
};

// A designated place: a variable, an element, a field, a string character or a property.
struct TPsDesig {
  enum TSel { selNone, selElem, selField, selChar, selProp, selValue } Sel = selNone;
  TPsOperand Base;
  int Arg = 0;
  TPsType *Type = nullptr;
  bool ReadOnly = false;
  bool InCopy = false;  // part of a constant, a function result or a property value
  TPsClass *Cls = nullptr;
  const TPsClass::TProperty *Prop = nullptr;
  std::vector<int> PropArgs;
  int Row = 0, Col = 0;
};

struct TPsLoop {
  std::vector<int> Breaks, Continues;
  int TryDepth;
};

struct TPsWith {
  int Slot;  // holds a reference to the record or the object value
  TPsType *Type;
};

class TPsCompilerImpl {
 public:
  explicit TPsCompilerImpl(TPSPascalCompiler *owner);

  // registration
  TPsType *NewType(TPsKind kind, const QString &name = QString());
  void AddStandardTypes();
  void AddStandardRoutines();
  bool ParseText(const QString &text, const std::function<void()> &parse);
  bool ParseTypeText(const QString &name, const QString &text);
  bool ParseHead(const QString &head, QString &name, TPsSignature &sig, bool &isCtor);
  void Declare(const QString &name, const TPsSymbol &sym);
  const TPsSymbol *Lookup(const QString &upper) const;

  // compile
  bool Compile(const QString &source);

  TPSPascalCompiler *FOwner;
  std::shared_ptr<std::vector<std::unique_ptr<TPsType>>> FTypes;
  // set once a kept registration is complete: its types, which later compiles share
  std::shared_ptr<std::vector<std::unique_ptr<TPsType>>> FRegTypes;
  std::vector<std::unique_ptr<TPsClass>> FClasses;
  std::vector<TPsNativeDecl> FNativeDecls;
  QHash<QString, TPsSymbol> FSystem;  // registered and standard names
  QHash<QString, QString> FExceptionParents;
  std::vector<TPsCompilerMessage> FMessages;
  std::shared_ptr<TPsProgram> FProgram;
  std::vector<TPsType *> FRegisteredVarTypes;
  QStringList FRegisteredVars;

  // standard types
  TPsType *tInteger, *tInt64, *tCardinal, *tReal, *tBoolean, *tChar, *tString, *tVariant, *tNil,
      *tVoid, *tConstArray, *tException, *tObject;

 private:
  friend class TPsParserAccess;

 public:
  // token stream
  std::vector<TPsToken> FToks;
  size_t FPos = 0;
  const TPsToken &Tok() const { return FToks[FPos]; }
  const TPsToken &Next() const { return FToks[std::min(FPos + 1, FToks.size() - 1)]; }
  void Skip() {
    if (FPos + 1 < FToks.size()) ++FPos;
  }
  bool IsSym(const char *s) const { return Tok().Kind == TPsTok::Symbol && Tok().Text == s; }
  bool IsKw(const char *s) const { return Tok().Kind == TPsTok::Keyword && Tok().Upper == s; }
  // a relational operator or in
  bool RelationFollows() const;
  // whether the operation of l and r just parsed ends the expression (see there)
  bool LastOperation(const TPsOperand &l, const TPsOperand &r) const;
  bool AcceptSym(const char *s);
  bool AcceptKw(const char *s);
  void ExpectSym(const char *s);
  void ExpectKw(const char *s);
  QString ExpectIdent();
  [[noreturn]] void Fail(const QString &msg) const;
  [[noreturn]] void FailAt(const QString &msg, int row, int col) const;

  // scopes
  QHash<QString, TPsSymbol> FGlobals;
  QHash<QString, TPsSymbol> FLocals;
  bool FInRoutine = false;
  bool FRegistering = false;  // enumeration names of registered types go to the system scope
  std::map<QString, TPsNative> FBuiltinMembers;  // engine's own class members, "CLASS.MEMBER"
  std::vector<TPsWith> FWiths;

  // code
  TPsRoutine *FCur = nullptr;
  int FCurIndex = 0;
  int FNextSlot = 0;
  std::vector<TPsLoop> FLoops;
  int FTryDepth = 0;
  std::vector<int> FExitJumps;
  QHash<QString, int> FConstSlots;

  int Emit(TPsOp op, int a = 0, int b = 0, int c = 0, uint8_t extra = 0);
  int Here() const { return int(FCur->Code.size()); }
  void Patch(int at, int target) { FCur->Code[at].A = target; }
  int NewTemp();
  int NewLocal(TPsType *t);
  int NewGlobal(TPsType *t);
  int ConstSlot(const TPsValue &v);
  void MarkLine(int row, int col);

  // declarations (psdeclarations.cpp)
  void ParseProgram();
  void ParseConstSection();
  void ParseTypeSection();
  void ParseVarSection(bool global);
  void ParseRoutine(bool isFunction);
  void ParseParams(TPsSignature &sig);
  TPsType *ParseType(const QString &name = QString());
  TPsType *ParseArrayType(const QString &name);
  TPsType *ParseRecordType(const QString &name);
  TPsType *ParseProcType(const QString &name, bool isFunction);
  TPsType *ParseSimpleType(const QString &name);
  TPsType *TypeByName(const QString &upper);
  TPsValue ParseConstExpr(TPsType **type);
  TPsValue ParseStructuredConst(TPsType *t);
  void BeginRoutine(int index);
  void EndRoutine();

  // expressions (psexpressions.cpp)
  TPsOperand ParseExpr(int hint = PsNoSlot);
  TPsOperand ParseSimpleExpr(int hint);
  TPsOperand ParseTerm(int hint);
  TPsOperand ParseFactor(int hint);
  TPsOperand ParseSetConstructor(TPsType *expected);
  TPsOperand Binary(const QString &op, TPsOperand l, TPsOperand r, int hint, int row, int col);
  TPsOperand Logical(bool isAnd, TPsOperand l, int hint);
  TPsOperand Unary(const QString &op, TPsOperand v, int hint);
  int Use(const TPsOperand &o);
  int UseFresh(const TPsOperand &o);
  TPsOperand Coerce(TPsOperand o, TPsType *target, const char *context);
  bool Assignable(TPsType *target, TPsType *src) const;
  TPsOperand SlotOperand(int slot, TPsType *t, bool temp);
  TPsOperand ConstOperand(const TPsValue &v, TPsType *t);
  TPsOperand ToReal(TPsOperand o);
  TPsOperand ToStr(TPsOperand o);
  TPsOperand ToBool(TPsOperand o);
  int ResultSlot(int hint);
  TPsType *CommonIntType(TPsType *a, TPsType *b);

  // designators and calls (psdesignators.cpp)
  TPsDesig ParseDesignator(bool forWrite);
  TPsDesig IdentDesig(const QString &name, const QString &upper, int row, int col, bool forWrite,
                      bool &done, TPsOperand &callResult);
  void ApplySelectors(TPsDesig &d);
  TPsOperand Container(TPsDesig &d);
  TPsOperand Read(TPsDesig &d, int hint = PsNoSlot);
  void PropertyCall(TPsDesig &d, bool write, int valueSlot, int resultSlot);
  void Write(TPsDesig &d, TPsOperand v);
  int RefOf(TPsDesig &d);
  void StoreTo(TPsDesig &d, TPsOperand v);
  TPsOperand CallRoutine(int routine, const TPsSignature &sig, int native, int selfSlot, int hint,
                         const QString &name);
  void ParseArgs(const TPsSignature &sig, TPsCallSite &site, const QString &name);
  bool RoutineValue(TPsType *target, TPsOperand &out);
  int NativeRef(const QString &name, const TPsNative &impl);
  TPsOperand ParseBuiltin(int which, int hint, int row, int col, bool &isValue);
  TPsOperand MethodCall(TPsOperand self, TPsClass *cls, const TPsClass::TMethod &m, TPsClass *owner,
                        int hint);
  bool FindWith(const QString &upper, TPsDesig &d, TPsOperand &callResult, bool &done, int hint);

  // statements (psstatements.cpp)
  void ParseStatement();
  void ParseCompound();
  void ParseStatementList(const char *endKw1, const char *endKw2 = nullptr);
  void ParseAssignOrCall();
  void ParseIf();
  void ParseWhile();
  void ParseRepeat();
  void ParseFor();
  void ParseCase();
  void ParseWith();
  void ParseTry();
  void ParseRaise();
  void EmitLeave(std::vector<int> &list, int targetTryDepth);
  TPsType *FExpectType = nullptr;  // element type expected by a '[' constructor
  int FNesting = 0;  // expressions and statements being parsed, against stack exhaustion
  TPsOperand Convert(TPsOperand o, TPsConv cv, TPsType *t);
  void EmitStoreSlot(int slot, TPsOperand v, TPsType *target);
  int Narrowed(TPsOperand v, TPsType *target);
};

void PsDeclareBuiltins(QHash<QString, TPsSymbol> &scope);
void PsDeclareStandardClasses(TPSPascalCompiler &c, std::map<QString, TPsNative> &impl);

// Names of types for messages and checks.
bool PsSameType(const TPsType *a, const TPsType *b);
