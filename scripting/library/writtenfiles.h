// The files the running script wrote, known by device and inode: a file it wrote stays known
// whatever its name, and a name that now leads to another file does not pass for it.
#pragma once

#include "foundation/confinedwrite.h"

#include <optional>

// The plain file open at Fd; none for anything else.
std::optional<TFileIdentity> FileIdentityOf(int Fd);

void NoteScriptWrittenFile(const std::optional<TFileIdentity> &File);
bool ScriptWroteFile(const std::optional<TFileIdentity> &File);
// The run ended.
void ForgetScriptWrittenFiles();
