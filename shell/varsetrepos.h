// The variable-set repository: the program-wide list of named sets (VarSetList, one line per
// set: identifier, ";", then "number:name" entries each ended by a tab), kept in the file
// "vselrepos.bin" of the work directory, Windows-1252 with CR LF, rewritten after every change.
#pragma once

#include "shell/selectionmodel.h"

#include <QString>

#include <utility>
#include <vector>

inline const QString VarSetFileName = QStringLiteral("vselrepos.bin");

// The text before the first ";" (empty for a line without one).
QString VarSetIdentifier(const QString &Line);
// The text after the first ";" (the whole line when there is none).
QString VarSetBody(const QString &Line);
// What the list shows of the entries: the first 225 characters of the body, tabs as blanks.
QString VarSetSummary(const QString &Line);
// The entries of the body split at tabs (an empty last part dropped); an entry without ":" has
// an empty index and is all name.
std::vector<TVarSetEntry> VarSetEntries(const QString &Line);
// The line of a set stored for DataFileName (folder dropped) with the (number, name) entries.
QString MakeVarSetLine(const QString &DataFileName,
                       const std::vector<std::pair<int, QString>> &Columns);

// Each change keeps the list in memory and then writes the whole file through a temporary file;
// false with ErrorText when that write failed (the previous file stays as it was).
bool SaveVarSetList(QString &ErrorText);
bool AddVarSet(const QString &Line, QString &ErrorText);
// Index is 0-based; out of range changes nothing and answers true. Every ";" of the new
// identifier becomes "_".
bool RenameVarSet(int Index, const QString &Identifier, QString &ErrorText);
bool DeleteVarSet(int Index, QString &ErrorText);
