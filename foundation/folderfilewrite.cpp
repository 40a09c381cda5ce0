// A file of a shared folder written through the confined write.
#include "foundation/folderfilewrite.h"

#include "foundation/confinedwrite.h"

#include <QFileInfo>

bool WriteFileInFolder(const QString &File, const std::function<bool(const QString &Path)> &Writer,
                       QString &Error) {
  const QFileInfo file(File);
  // The folder is the user's setting and may be reached through a link; the file itself may not.
  const QString root = QFileInfo(file.absolutePath()).canonicalFilePath();
  if (root.isEmpty()) {
    Error = QStringLiteral("the folder of \"%1\" does not exist").arg(File);
    return false;
  }
  TConfinedWrite write(root, file.fileName());
  if (!write.Ok()) {
    Error = write.Error();
    return false;
  }
  if (!Writer(write.Path())) {
    Error = QStringLiteral("\"%1\" cannot be written").arg(File);
    return false;
  }
  if (!write.Commit()) {
    Error = write.Error();
    return false;
  }
  return true;
}
