// Subfolder listing and new-folder name checks.
#include "controls/folderlist.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// Reads one level of folders from the disk for the folder tree and checks names typed for new
// ones. ListSubFolders gets its entries through Filters and Qualifies, and HasQualifyingSubFolder
// applies the same two one level down, so a folder is flagged only for children that would
// themselves be listed. Nothing is kept between calls.
QDir::Filters Filters(TFolderOptions Options) {
  QDir::Filters f = QDir::Dirs | QDir::NoDotAndDotDot;
  if (Options & fotHidden) f |= QDir::Hidden;
  if (Options & fotSystem) f |= QDir::System;
  return f;
}

bool Qualifies(const QString &name) {
  return !name.startsWith('.');
}

bool HasQualifyingSubFolder(const QString &Path, TFolderOptions Options) {
  QDirIterator it(Path, Filters(Options));
  while (it.hasNext()) {
    it.next();
    if (Qualifies(it.fileName())) return true;
  }
  return false;
}

// Changes A to Z only: "Äpfel" keeps its capital and sorts after "zoo".
QString AsciiLower(const QString &s) {
  QString r = s;
  for (QChar &c : r)
    if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + 32);
  return r;
}

}  // namespace

QString WithSlash(const QString &Path) {
  return Path.endsWith('/') ? Path : Path + '/';
}

bool ListSubFolders(const QString &Path, TFolderOptions Options, std::vector<TSubFolder> &List) {
  const QFileInfo dir(Path);
  if (!dir.isDir()) return false;
  QDirIterator it(WithSlash(Path), Filters(Options));
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (!Qualifies(info.fileName())) continue;
    const bool link = info.isSymLink();
    // List is appended to, not cleared, and the sort below then covers entries the caller left in
    // it too.
    List.push_back(
        {info.fileName(), !link && HasQualifyingSubFolder(info.filePath(), Options), link});
  }
  // Stable, so "Data" and "data" compare equal and stay in the order read.
  std::stable_sort(List.begin(), List.end(), [](const TSubFolder &a, const TSubFolder &b) {
    return AsciiLower(a.Name) < AsciiLower(b.Name);
  });
  return true;
}

bool IsValidNewFolderName(const QString &Name) {
  if (Name.isEmpty() || Name == "." || Name == "..") return false;
  return std::none_of(Name.begin(), Name.end(), [](QChar c) {
    return c.unicode() <= 31 || c == '"' || c == '<' || c == '>' || c == '|' || c == '/' ||
           c == '\\';
  });
}
