// A file of a shared folder written through the confined write.
#include "foundation/folderfilewrite.h"

#include "foundation/confinedwrite.h"

#include <QFileInfo>

bool WriteFileInFolder(const QString &File, const std::function<bool(const QString &Path)> &Writer,
                       QString &Error) {
  const TPathPin pin = WritePinnedFile(
      File,
      [&](const QString &Path, QString &Why) {
        if (Writer(Path)) return true;
        Why = QStringLiteral("\"%1\" cannot be written").arg(File);
        return false;
      },
      Error);
  return !pin.IsEmpty();
}

TPathPin WritePinnedFile(const QString &File,
                         const std::function<bool(const QString &Path, QString &Error)> &Writer,
                         QString &Error) {
  // The folder may be reached through a link, as the user's name leads to it; the file may not.
  TPathPin pin = TPathPin::File(File);
  if (pin.IsEmpty()) {
    Error = QStringLiteral("the folder of \"%1\" does not exist").arg(File);
    return {};
  }
  TConfinedWrite write(pin.Dir(), pin.RealDir(), QFileInfo(pin.Name()).fileName());
  Error.clear();
  if (!write.Ok()) {
    Error = write.Error();
    return {};
  }
  if (!Writer(write.Path(), Error)) return {};
  if (!write.Commit()) {
    Error = write.Error();
    return {};
  }
  pin.SetIdentity(write.Written());
  return pin;
}
