// SaveThroughTemporary on QSaveFile.
#include "foundation/safesave.h"

#include <QSaveFile>

bool SaveThroughTemporary(const QString &FName, const std::function<bool(QIODevice &)> &Write) {
  QSaveFile f(FName);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (Write(f)) return f.commit();
  f.cancelWriting();
  return false;
}
