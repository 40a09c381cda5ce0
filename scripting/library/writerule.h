// The one write rule for scripts: every file a script writes, deletes or renames and every folder
// it makes lies below the work, scratch or script directory or a folder the user chose in a
// folder dialog of this run, or is a file the user chose in a save dialog of this run, or the
// data file that was current when the run started (or a data file beside it). Files the script
// loads itself widen nothing. The user's home folder never counts as an allowed folder, and no
// dot-file, dot-folder, Python file, script, script package or script template is ever written.
// Reads are free. The data file and what is chosen in a dialog are pinned when loaded or chosen:
// writes they allow go beneath their folder as it was then, and are refused once their name
// leads elsewhere.
#pragma once

#include "foundation/confinedwrite.h"
#include "foundation/pathpin.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

// The name a script's file name stands for: a relative name lies in the work directory; "." and
// ".." are resolved. A name holding NUL or another control character raises EInOutError (such a
// character would cut the name short where the system takes it, hiding its end).
QString ScriptFileName(const QString &Name);
// The check of ScriptFileName alone, for names used as the script gives them.
void CheckFileNameCharacters(const QString &Name);

// True when writing Name is allowed; links are followed, so a link inside an allowed folder that
// leads out of it is outside. Python files (".py", ".pyc", ".pth", ".so" and the like) are never
// allowed: Python would run them at a later import with the user's full rights. Nor are scripts,
// script packages and the template files (".iscr", ".isc", ".ispk", ".pypk"): a script the user
// trusts, a user button or a new script would carry the writer's code, Python calls included.
bool ScriptMayWrite(const QString &Name);

// Raises a script error (EInOutError) naming the file when writing Name is not allowed; returns
// the name to use (ScriptFileName). For the program's own files at fixed names; a file the script
// names is written through TScriptWriteFile.
QString CheckScriptWrite(const QString &Name);

// A file a script writes: the rule is checked, then the file's folder is opened from the allowed
// folder (or the pinned folder) down without following links and the existing file is checked as
// opened (a plain file with one name, and the pinned file when the name is the data file or a
// chosen file), so that a name flipped to a link or a hard link to a file elsewhere after the
// check sends nothing there. Raises EInOutError when the rule or the way refuses the file.
class TScriptWriteFile {
 public:
  explicit TScriptWriteFile(const QString &Name);
  ~TScriptWriteFile();
  // What the writer opens: the file's own name in a private folder beside it (see TConfinedWrite).
  QString Path() const;
  // The script's name completed (ScriptFileName), for messages and traces.
  const QString &FileName() const { return FName; }
  // Puts what the writer wrote in place, and the run knows the file as one it wrote; raises
  // EInOutError when that failed.
  void Commit();

 private:
  QString FName;
  std::unique_ptr<TConfinedWrite> FWrite;
  TPathPin FPinnedFile;  // the file loaded or chosen that this write replaces, if it is one
};

// Runs Writer with the path to write and puts the result in place; Writer's result is returned.
template <class F>
decltype(auto) WriteScriptFile(const QString &Name, F &&Writer) {
  TScriptWriteFile file(Name);
  if constexpr (std::is_void_v<std::invoke_result_t<F, const QString &>>) {
    Writer(file.Path());
    file.Commit();
  } else {
    auto result = Writer(file.Path());
    file.Commit();
    return result;
  }
}

// ForceDirectories: the rule for Dir, then its missing folders made from the allowed folder down
// without following links; false when they could not be made.
bool MakeScriptFolders(const QString &Dir);
// The rule for Name, then the plain file removed (a link at the name is refused); false when it
// is no plain file or could not be removed.
bool RemoveScriptFile(const QString &Name);

// Tests: called with the real name a write was allowed for, before its folder is opened.
inline std::function<void(const QString &RealName)> OnScriptWriteAllowed;

// A run starts with no dialog choice, and the current data file counts for this run, as pinned
// when it was loaded or saved, unless an earlier run made it current.
void BeginScriptWriteRule();
// A run ended: a data file it made current counts for no later run, and the dialog choices and
// the files it wrote are forgotten.
void EndScriptWriteRule();

// Folders chosen in a folder dialog of the current run, pinned now.
void AddScriptDialogFolder(const QString &Folder);
// A file chosen in a save dialog of the current run, pinned now: that file alone, nothing beside
// it.
void AddScriptDialogFile(const QString &File);
