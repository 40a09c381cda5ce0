// Listing the subfolders of a folder for the folder tree: names not starting with a dot, sorted
// without regard to ASCII case, each flagged when it has subfolders of its own; and the checks
// of new folder names.
#pragma once

#include <QString>

#include <vector>

enum TFolderOptTypes : int { fotSymLinks = 1, fotHidden = 2, fotSystem = 4 };
using TFolderOptions = int;

struct TSubFolder {
  QString Name;
  bool HasSubFolders;
  bool IsSymLink;  // shown, but never listed, so a link cannot lead into a loop
};

// False when Path is no folder; unreadable folders list as empty.
bool ListSubFolders(const QString &Path, TFolderOptions Options, std::vector<TSubFolder> &List);
// A plain name: not empty, not "." or "..", no separator, no control character and none of
// the characters " < > |.
bool IsValidNewFolderName(const QString &Name);
// Path with a trailing "/".
QString WithSlash(const QString &Path);
