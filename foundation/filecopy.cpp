// Copying one file, as the operating system's copy does: content, time stamp and permissions.
#include "foundation/filecopy.h"

#include "foundation/errors.h"
#include "foundation/filesys.h"

#include <QFileInfo>

bool CopyOneFile(const QString &Source, const QString &Target, bool Overwrite) {
  if (!QFileInfo(Source).isFile() || QFileInfo(Target).isDir()) return false;
  if (!Overwrite && QFileInfo::exists(Target)) return false;
  try {
    return CopyFileWithProgress(Source, Target, true) == 0;
  } catch (const EQKTFileSysError &) {
    return false;
  }
}
