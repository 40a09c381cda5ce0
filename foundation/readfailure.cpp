#include "foundation/readfailure.h"

#include <QFileInfo>

TReadFailure TextReadFailure(int line, int field, const QString &reason) {
  TReadFailure f;
  f.Line = line;
  f.Field = field;
  f.Reason = reason;
  return f;
}

TReadFailure BinaryReadFailure(int64_t offset, const QString &reason) {
  TReadFailure f;
  f.Offset = offset;
  f.Reason = reason;
  return f;
}

QString ReadFailureText(const QString &fileName, const TReadFailure &failure) {
  if (!failure.IsSet()) return QString();
  QStringList place;
  const QString name = QFileInfo(fileName).fileName();
  if (!name.isEmpty()) place << name;
  if (failure.Line > 0) place << QStringLiteral("line %1").arg(failure.Line);
  if (failure.Field > 0) place << QStringLiteral("field %1").arg(failure.Field);
  if (failure.Offset >= 0) place << QStringLiteral("byte %1").arg(failure.Offset);
  const QString where = place.join(QStringLiteral(", "));
  if (failure.Reason.isEmpty()) return where;
  return where.isEmpty() ? failure.Reason : where + QStringLiteral(": ") + failure.Reason;
}
