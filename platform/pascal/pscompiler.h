// The VrloPascal compiler: registration of host types, constants, functions, variables and classes,
// and translation of a script into a TPsProgram.
#pragma once

#include "platform/pascal/pscall.h"
#include "platform/pascal/pslexer.h"
#include "platform/pascal/psprogram.h"
#include "platform/pascal/pstypes.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TPSPascalCompiler;

enum TPsPropAccess { iptR, iptW, iptRW };

// A host class as the compiler sees it: members given as Pascal declaration texts.
struct TPsClass {
  struct TMethod {
    QString Name;
    TPsSignature Sig;
    bool IsConstructor = false;
    QString Decl;  // as registered, for the editor's lists
  };
  struct TProperty {
    QString Name;
    TPsType *Type = nullptr;
    std::vector<TPsType *> IndexTypes;
    TPsPropAccess Access = iptRW;
  };
  QString Name;
  TPsClass *Parent = nullptr;
  TPsType *Type = nullptr;
  std::vector<TMethod> Methods;
  std::vector<TProperty> Properties;
  int DefaultProperty = -1;
  TPSPascalCompiler *Owner = nullptr;

  // "procedure Name(params);", "function Name(params): T;" or "constructor Create(...);".
  // Returns false (and registers nothing) when the text does not parse.
  bool RegisterMethod(const QString &decl);
  // typeText: value type followed by the index types, separated by blanks.
  bool RegisterProperty(const QString &name, const QString &typeText, TPsPropAccess access);
  void SetDefaultProperty(const QString &name);
  // Searches this class and its parents; nullptr when absent.
  const TMethod *FindMethod(const QString &upperName, TPsClass **owner = nullptr) const;
  const TProperty *FindProperty(const QString &upperName, TPsClass **owner = nullptr) const;
  bool InheritsFrom(const TPsClass *c) const;
};

struct TPsCompilerMessage {
  enum TKind { mkError, mkWarning, mkHint } Kind = mkError;
  QString Text;
  int Row = 0, Col = 0;
  // "[Error] (row:col): text"
  QString MessageToString() const;
};

// The integer limits Pascal programs name (MaxInt and its kin), at this dialect's widths: those
// within 32 bits are Integer, the larger ones Int64, as their literals would be.
struct TPsStandardConstant {
  const char *Name, *TypeName;
  int64_t Value;
};
const std::vector<TPsStandardConstant> &PsStandardConstants();

// The members of Class and of its parents, each declared with Class's name, as the script API
// writes its classes' members ("function TStringList.Add(const S: string): Integer;",
// "property TStringList.Count: Integer; (read only)").
QStringList PsClassMemberDeclarations(const TPsClass &Class);

class TPsCompilerImpl;

class TPSPascalCompiler {
 public:
  TPSPascalCompiler();
  ~TPSPascalCompiler();
  TPSPascalCompiler(const TPSPascalCompiler &) = delete;
  TPSPascalCompiler &operator=(const TPSPascalCompiler &) = delete;

  // Registration; each returns false when its text does not parse or the name is taken by a
  // routine or variable. A later type of the same name replaces the earlier one.
  bool AddTypeS(const QString &name, const QString &typeText);
  bool AddConstant(const QString &name, const QString &typeName, const TPsValue &value);
  bool AddFunction(const QString &head, TPsNative impl);
  bool AddVariable(const QString &name, const QString &typeName);
  TPsClass *AddClassN(TPsClass *parent, const QString &name);
  TPsClass *FindClass(const QString &name) const;
  // Every class known, in the order of registration.
  std::vector<const TPsClass *> Classes() const;
  TPsType *FindType(const QString &name) const;
  // An exception class scripts can raise and catch with "on E: Name do".
  TPsClass *AddExceptionClass(const QString &name, const QString &parentName);

  // Fired when the compiler reaches the implicit SYSTEM unit, before the script's own text.
  std::function<void(TPSPascalCompiler &)> OnUses;
  // Keeps what OnUses registered for the following compiles of this compiler, so that OnUses
  // fires only once and the registered texts are parsed once.
  bool KeepRegistration = false;
  // Checks each script routine's header; a false result fails the compile with errorText.
  std::function<bool(const QString &name, const TPsSignature &sig, QString &errorText)>
      OnVerifyProc;

  // Asked for each "{$...}" directive (text without "$"); false or unset fails the compile.
  std::function<bool(const QString &directive)> OnUnknownDirective;

  bool Compile(const QString &source);
  const std::vector<TPsCompilerMessage> &Messages() const;
  // The compiled program of the last successful Compile (shared with the executer).
  std::shared_ptr<TPsProgram> Program() const;

 private:
  friend struct TPsClass;
  std::unique_ptr<TPsCompilerImpl> FImpl;
};
