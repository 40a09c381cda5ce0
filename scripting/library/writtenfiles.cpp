// The files of the run's writes.
#include "scripting/library/writtenfiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<TFileIdentity> Written;

}  // namespace

std::optional<TFileIdentity> FileIdentityOf(int Fd) {
  struct stat st {};
  if (Fd < 0 || ::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return TFileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

void NoteScriptWrittenFile(const std::optional<TFileIdentity> &File) {
  if (File && !ScriptWroteFile(File)) Written.push_back(*File);
}

bool ScriptWroteFile(const std::optional<TFileIdentity> &File) {
  return File && std::find(Written.begin(), Written.end(), *File) != Written.end();
}

void ForgetScriptWrittenFiles() {
  Written.clear();
}
