// The user script buttons: which scripts of the script folder get a button of their own, in
// which order, and which icon a button may show.
#pragma once

#include "shell/scriptservice.h"

#include <QString>

#include <functional>
#include <vector>

inline constexpr int MaxUserScriptButtons = 9;

struct TUserButtonRow {
  QString Path, Hint, Icon;
  int Number = 0;
};

using TScriptTagReader =
    std::function<bool(const QString &FName, int Language, TScriptFileTags &Tags)>;

// The scripts "*.iscr" (VrloPascal) and "*.py" (Python) of Folder and its subfolders whose
// "installbtn" number is above 0, by number ascending (equal numbers by file name, then path),
// the first nine of them. Nothing without a reader.
std::vector<TUserButtonRow> UserScriptButtonRows(const QString &Folder,
                                                 const TScriptTagReader &ReadTags);

// The file of a button's icon: Icon names it only as a plain file name (no folder, no ".."), of
// an image format, lying in the script's own folder; else (or when it does not exist) empty.
QString UserButtonIconFile(const QString &ScriptPath, const QString &Icon);
