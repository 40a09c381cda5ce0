// The program directories, their write flags, the action-log settings and the action log.
#pragma once

#include <QString>

// Folders end with "/"; all are empty until the settings bootstrap fills them.
inline QString HomeDir;
inline QString ScratchDir;
inline QString ScriptDir;
inline QString WorkDir;
// The user's own program files (the active language file): the home may be shared or read-only.
inline QString UserDataDir;
inline bool HomeDirReadOnly = false;
inline bool WorkDirReadOnly = false;

// What an update into a home directory the user cannot write is told; empty when it can.
QString ReadOnlyHomeWarning();

// 0 no log, 1 normal entries, 2 normal and detail entries.
inline int ActionLogLevel = 1;
// Cap of the log in KiB; a larger log loses its older half of lines before the next entry.
inline int ActionLogMaxSize = 1000;

inline const QString ActionLogFileName = QStringLiteral("vrlo_actionlog.txt");

// "[*] [######" + two-digit stage + "] " + text: the form of the program's own entries.
QString StageEntry(int stage, const QString &text);

// Appends "yyyy-MM-dd HH:mm:ss: " + text to WorkDir's log while ActionLogLevel > 0 and WorkDir is
// set; Level is informational (callers of detail entries test ActionLogLevel == 2 themselves).
// File errors raise EQKTFileSysError.
void WriteActionLog(int Level, const QString &text);
