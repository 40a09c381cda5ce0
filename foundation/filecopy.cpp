// Copying one file through a temporary file beside the target.
#include "foundation/filecopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool CopyOneFile(const QString &Source, const QString &Target, bool Overwrite) {
  if (!QFileInfo(Source).isFile()) return false;
  if (!Overwrite && QFileInfo::exists(Target)) return false;
  QFile in(Source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QSaveFile out(Target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  constexpr qint64 chunk = 1 << 20;
  while (!in.atEnd()) {
    const QByteArray data = in.read(chunk);
    if (data.isEmpty() || out.write(data) != data.size()) {
      out.cancelWriting();
      break;
    }
  }
  if (in.error() != QFileDevice::NoError) out.cancelWriting();
  return out.commit() && QFile::setPermissions(Target, in.permissions());
}
