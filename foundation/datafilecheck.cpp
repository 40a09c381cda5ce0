// The empty, binary and unreadable files the data loaders refuse.
#include "foundation/datafilecheck.h"

#include "foundation/filesys.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// Binary formats hold NUL bytes near their start; text files never hold any.
constexpr qint64 HeadBytes = 64 * 1024;

}  // namespace

QString TextDataRefusal(QByteArrayView Data) {
  if (Data.isEmpty()) return QStringLiteral("the file is empty");
  const int encoding = EncodingByMarks(Data);
  const bool wide = encoding >= feUTF16LE && encoding <= feUTF32BE;
  if (!wide && std::memchr(Data.data(), '\0', size_t(Data.size())))
    return QStringLiteral("the file holds binary data (NUL bytes)");
  return QString();
}

QString TextFileRefusal(const QString &FName) {
  const QFileInfo info(FName);
  if (!info.exists()) return QStringLiteral("the file does not exist");
  if (info.isDir()) return QStringLiteral("the name is that of a folder, not of a file");
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral("the file cannot be read (%1)").arg(f.errorString());
  const QByteArray head = f.read(HeadBytes);
  if (f.error() != QFileDevice::NoError)
    return QStringLiteral("the file cannot be read (%1)").arg(f.errorString());
  return TextDataRefusal(head);
}
