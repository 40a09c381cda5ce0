// The files the running script wrote, known by device and inode: a file it wrote stays known
// whatever its name, and a name that now leads to another file does not pass for it.
#pragma once

#include <QString>

#include <sys/types.h>

struct TFileId {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool Valid = false;
};

// The file at Path itself (a link there is not followed).
TFileId FileIdOf(const QString &Path);
// The file open at Fd.
TFileId FileIdOf(int Fd);

void NoteScriptWrittenFile(const TFileId &File);
bool ScriptWroteFile(const TFileId &File);
// The run ended.
void ForgetScriptWrittenFiles();
