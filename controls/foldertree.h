// TFolderTree, a tree of the file system's folders: mount points form the roots, a folder's
// subfolders are listed when its node is first opened; Directory holds the selected folder.
#pragma once

#include "controls/folderlist.h"

#include <QTreeWidget>

#include <functional>

class TFolderTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TFolderTree(QWidget *owner = nullptr);

  // The selected folder, always ending with "/".
  const QString &Directory() const { return FDirectory; }
  TFolderOptions Options() const { return FOptions; }
  void SetOptions(TFolderOptions Value);

  // Directory becomes "/", the roots are rebuilt.
  void Reset();
  // False (tree untouched) when Path is no folder.
  bool SelectPath(const QString &Path);
  // Selects Directory or the nearest parent that still exists.
  bool RefreshTree();
  bool GetSubDirs(const QString &Path, QStringList &DirList) const;
  // A new folder of a plain name below the selected one, then selected.
  bool MakeSubFolder(const QString &FolderName);
  // Only an empty folder that is no root; then its parent is selected.
  bool RemoveSelectedFolder();

  QString NodePath(const QTreeWidgetItem *Node) const;
  bool IsRoot(const QTreeWidgetItem *Node) const { return Node && !Node->parent(); }

  std::function<void(QObject *Sender)> OnDirChanged;

 private:
  void BuildRoots();
  void ListNode(QTreeWidgetItem *Node);
  void SelectionChanged();
  void SetDirectory(const QString &Value);

  QString FDirectory;
  TFolderOptions FOptions = 0;
};
