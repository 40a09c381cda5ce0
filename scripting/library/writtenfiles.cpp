// The files of the run's writes.
#include "scripting/library/writtenfiles.h"

#include <algorithm>
#include <vector>

namespace {

// Keeps the identities of the files written in the current run in one unsorted list, searched from
// the front; an empty identity is neither added nor found, and a repeated one is added once.
std::vector<TFileIdentity> Written;

}  // namespace

std::optional<TFileIdentity> FileIdentityOf(int Fd) {
  if (Fd < 0) return std::nullopt;
  return FileIdentityAt(Fd, "");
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
