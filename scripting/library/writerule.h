// The one write rule for scripts: every file a script writes, deletes or renames and every folder
// it makes lies below the work, scratch or script directory or a folder the user chose in a
// dialog of this run, or is the data file that was current when the run started (or a data file
// beside it). Files the script loads itself widen nothing. The user's home folder never counts as
// an allowed folder, and no dot-file or dot-folder is ever written. Reads are free.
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

// A run starts: the dialog choices of earlier runs are forgotten, and the current data file
// counts for this run unless an earlier run made it current.
void BeginScriptWriteRule();
// A run ended: a data file it made current counts for no later run.
void EndScriptWriteRule();

// Folders chosen in a dialog of the current run.
void AddScriptDialogFolder(const QString &Folder);
// A file chosen in a dialog of the current run: the file itself and its folder.
void AddScriptDialogFile(const QString &File);
