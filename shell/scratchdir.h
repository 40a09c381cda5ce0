// Emptying the scratch folder at program end, and only the program's own scratch folder.
#pragma once

#include <QString>

// Marks a folder as the program's own scratch folder; a name with "." survives the emptying.
inline const QString ScratchMarkerName = QStringLiteral(".varelo-scratch");

// True when Dir is not empty and, ignoring case, none of the home, script, work and Python folders.
bool IsNotProgramFolder(const QString &Dir);
// Writes the marker into Dir; false when it cannot be written.
bool MarkAsScratchFolder(const QString &Dir);
// Deletes the files directly in ScratchDir when it is not a program folder, not the user's home
// or the root, and carries the marker; gives the number deleted (0 when it is left alone).
int EmptyScratchDir();
