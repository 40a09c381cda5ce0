// Root of the program's exception tree and the common form of error messages.
#pragma once

#include <QString>

#include <stdexcept>

class QObject;

// Created with its message text alone; nothing else is attached.
class EQKTError : public std::runtime_error {
public:
  explicit EQKTError(const QString &msg);
  const QString &Message() const { return FMessage; }

private:
  QString FMessage;
};

class EQKTColArrayError : public EQKTError { using EQKTError::EQKTError; };
class EQKTStringlError : public EQKTError { using EQKTError::EQKTError; };
class EQKTFileSysError : public EQKTError { using EQKTError::EQKTError; };
class EQKTMath1Error : public EQKTError { using EQKTError::EQKTError; };
class EQKTDStructError : public EQKTError { using EQKTError::EQKTError; };
class EQKTVectorError : public EQKTError { using EQKTError::EQKTError; };
class EQKTMatrixError : public EQKTError { using EQKTError::EQKTError; };

// Component "<Name>": <msg>  (the name may be empty; a null component gives an empty name).
QString ComponentErrorMessage(const QObject *component, const QString &msg);

// Raises E with the component form of msg.
template <class E>
[[noreturn]] void RaiseComponentError(const QObject *component, const QString &msg) {
  throw E(ComponentErrorMessage(component, msg));
}

// "<routine>: <msg>", the form of procedural routines.
QString RoutineErrorMessage(const QString &routine, const QString &msg);

inline const QString MsgNotEnoughMemory = QStringLiteral("not enough memory on heap");
