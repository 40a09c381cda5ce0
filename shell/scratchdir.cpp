// The scratch folder's marker and its emptying.
#include "shell/scratchdir.h"

#include "foundation/filesys.h"
#include "foundation/stringutils.h"
#include "shell/commdata.h"
#include "shell/progdirs.h"

#include <QDir>
#include <QFile>

namespace {

QString Canonical(const QString &dir) {
  // Makes relative paths absolute and ends them alike, so "/tmp/x" and "/tmp/x/" compare equal.
  return AddTrailingBackslash(QDir(dir).absolutePath());
}

}  // namespace

bool IsNotProgramFolder(const QString &Dir) {
  if (Dir.isEmpty()) return false;
  // Unset program folders are skipped, because QDir takes an empty path as the current folder.
  for (const QString &program : {HomeDir, ScriptDir, WorkDir, PythonDir})
    if (!program.isEmpty() && Canonical(Dir).compare(Canonical(program), Qt::CaseInsensitive) == 0)
      return false;
  return true;
}

bool MarkAsScratchFolder(const QString &Dir) {
  QFile marker(AddTrailingBackslash(Dir) + ScratchMarkerName);
  return marker.open(QIODevice::WriteOnly) && marker.write("Varelo scratch folder\r\n") > 0;
}

int EmptyScratchDir() {
  // Each test must pass before anything is deleted; the marker is asked for last.
  if (!IsNotProgramFolder(ScratchDir)) return 0;
  const QString dir = Canonical(ScratchDir);
  if (dir == Canonical(QDir::homePath()) || dir == Canonical(QDir::rootPath())) return 0;
  if (!QFile::exists(dir + ScratchMarkerName)) return 0;
  // A negative result of the deletion is reported as 0 files.
  return std::max(0, DeleteFilesByMask(dir + QStringLiteral("*.*")));
}
