// The files of the run's writes.
#include "scripting/library/writtenfiles.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<TFileId> Written;

TFileId IdOf(const struct stat &st) {
  return {st.st_dev, st.st_ino, true};
}

bool Same(const TFileId &a, const TFileId &b) {
  return a.Valid && b.Valid && a.Device == b.Device && a.Inode == b.Inode;
}

}  // namespace

TFileId FileIdOf(const QString &Path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(Path).constData(), &st) == 0 && S_ISREG(st.st_mode) ? IdOf(st)
                                                                                       : TFileId();
}

TFileId FileIdOf(int Fd) {
  struct stat st {};
  return Fd >= 0 && ::fstat(Fd, &st) == 0 && S_ISREG(st.st_mode) ? IdOf(st) : TFileId();
}

void NoteScriptWrittenFile(const TFileId &File) {
  if (File.Valid && !ScriptWroteFile(File)) Written.push_back(File);
}

bool ScriptWroteFile(const TFileId &File) {
  return std::any_of(Written.begin(), Written.end(),
                     [&](const TFileId &w) { return Same(w, File); });
}

void ForgetScriptWrittenFiles() {
  Written.clear();
}
