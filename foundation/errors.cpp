/*
 * Joins message texts by concatenation, so a percent sign in a name stays as it is; the exception
 * keeps its QString beside the what() text.
 */
#include "foundation/errors.h"

#include <QObject>

EQKTError::EQKTError(const QString &msg)
    : std::runtime_error(msg.toStdString()), FMessage(msg) {}

QString ComponentErrorMessage(const QObject *component, const QString &msg) {
  const QString name = component ? component->objectName() : QString();
  return QStringLiteral("Component \"") + name + QStringLiteral("\": ") + msg;
}

QString RoutineErrorMessage(const QString &routine, const QString &msg) {
  return routine + QStringLiteral(": ") + msg;
}
