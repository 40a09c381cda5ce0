// Argument access of native routines called from VrloPascal code.
#pragma once

#include "platform/pascal/psvalue.h"

#include <QString>

#include <stdexcept>

class TPSExec;

// Raised by the engine and by natives that want a script exception of a given class.
struct EPsScriptError : std::runtime_error {
  EPsScriptError(const QString &className, const QString &message)
      : std::runtime_error(message.toStdString()), ClassName(className), Message(message) {}
  QString ClassName;
  QString Message;
};

// Arguments in declaration order; var parameters are references into the caller's slots.
struct TPsCall {
  TPsValue **Args = nullptr;
  int Count = 0;
  TPsValue *Result = nullptr;          // nullptr for procedures
  void *Self = nullptr;                // instance of a class member
  const QString *ClassName = nullptr;  // constructors: the class being created
  TPSExec *Exec = nullptr;

  TPsValue &Arg(int i) const { return PsDeref(*Args[i]); }
  int64_t Int(int i) const { return Arg(i).I; }
  double Real(int i) const {
    const TPsValue &v = Arg(i);
    return v.K == vkReal ? v.R : double(v.I);
  }
  bool Bool(int i) const { return Arg(i).I != 0; }
  QString Str(int i) const {
    const TPsValue &v = Arg(i);
    return v.K == vkChar ? QString(QChar(char16_t(v.I))) : v.S;
  }
  void *Object(int i) const { return Arg(i).P; }
  void SetInt(int64_t v) const { *Result = TPsValue::Int(v); }
  void SetReal(double v) const { *Result = TPsValue::Real(v); }
  void SetBool(bool v) const { *Result = TPsValue::Bool(v); }
  void SetStr(const QString &v) const { *Result = TPsValue::Str(v); }
  void SetObject(void *p) const { *Result = TPsValue::Object(p); }
};
