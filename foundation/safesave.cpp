// SaveThroughTemporary on QSaveFile.
#include "foundation/safesave.h"

#include <QSaveFile>

// Saves through QSaveFile, which renames its temporary file over the target on commit; the shorter
// overload drops the error text.
bool SaveThroughTemporary(const QString &FName, const std::function<bool(QIODevice &)> &Write) {
  QString error;
  return SaveThroughTemporary(FName, Write, error);
}

bool SaveThroughTemporary(const QString &FName, const std::function<bool(QIODevice &)> &Write,
                          QString &ErrorText) {
  ErrorText.clear();
  QSaveFile f(FName);
  if (!f.open(QIODevice::WriteOnly)) {
    ErrorText = f.errorString();
    return false;
  }
  // Commit runs only after Write answers true, so a half-written file never replaces the target.
  if (Write(f) && f.commit()) return true;
  ErrorText = f.errorString().isEmpty() ? QStringLiteral("write error") : f.errorString();
  f.cancelWriting();
  return false;
}
