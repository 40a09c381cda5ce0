// The one write rule for scripts: every file a script writes, deletes or renames and every folder
// it makes lies below the work, scratch or script directory, the current data file's folder, or
// a folder the user chose in a dialog of this run. Reads are free.
#pragma once

#include <QString>
#include <QStringList>

// The name a script's file name stands for: a relative name lies in the work directory; "." and
// ".." are resolved.
QString ScriptFileName(const QString &Name);

// True when writing Name is allowed; links are followed, so a link inside an allowed folder that
// leads out of it is outside.
bool ScriptMayWrite(const QString &Name);

// Raises a script error (EInOutError) naming the file when writing Name is not allowed; returns
// the name to use (ScriptFileName).
QString CheckScriptWrite(const QString &Name);

// Folders chosen in a dialog of the current run; cleared when a run starts.
void AddScriptDialogFolder(const QString &Folder);
void ClearScriptDialogFolders();
