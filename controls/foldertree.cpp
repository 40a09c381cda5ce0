// The folder tree.
#include "controls/foldertree.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

// Shows the mounted volumes as roots and reads a folder's children when its node is expanded. A
// folder node carries its path, ending in a slash, in PathRole, and ListedRole marks a node that
// needs no further reading; a placeholder child has no path, which is how it is told from a
// folder. Selecting a node, by the user or through SelectPath, leads to SetDirectory, which
// reports changes through OnDirChanged. SelectPath rebuilds the roots, so node pointers taken
// before a successful call must not be used after it.
constexpr int PathRole = Qt::UserRole, ListedRole = Qt::UserRole + 1;
const QString Placeholder = QStringLiteral("Child");

// The dummy child makes the node expandable before its folder has been read.
void AddPlaceholder(QTreeWidgetItem *node) {
  node->addChild(new QTreeWidgetItem({Placeholder}));
}

}  // namespace

TFolderTree::TFolderTree(QWidget *owner) : QTreeWidget(owner) {
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *n) { ListNode(n); });
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
  Reset();
}

void TFolderTree::SetOptions(TFolderOptions Value) {
  if (Value == FOptions) return;
  FOptions = Value;
  RefreshTree();
}

void TFolderTree::SetDirectory(const QString &Value) {
  if (Value == FDirectory) return;
  FDirectory = Value;
  if (OnDirChanged) OnDirChanged(this);
}

void TFolderTree::BuildRoots() {
  // Clearing the tree drops the selection; the blocked signal keeps that from reaching
  // SelectionChanged.
  const QSignalBlocker block(this);
  clear();
  QStringList mounts;
  for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady()) mounts << WithSlash(v.rootPath());
  mounts.removeDuplicates();
  std::sort(mounts.begin(), mounts.end());
  for (const QString &m : mounts) {
    auto *root = new QTreeWidgetItem({m});
    root->setData(0, PathRole, m);
    AddPlaceholder(root);
    addTopLevelItem(root);
  }
}

void TFolderTree::Reset() {
  BuildRoots();
  SetDirectory(QStringLiteral("/"));
}

QString TFolderTree::NodePath(const QTreeWidgetItem *Node) const {
  return Node ? Node->data(0, PathRole).toString() : QString();
}

void TFolderTree::ListNode(QTreeWidgetItem *Node) {
  // A node already listed keeps its children; a node without a path is a placeholder and has
  // nothing to read.
  if (Node->data(0, ListedRole).toBool() || Node->data(0, PathRole).toString().isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<TSubFolder> list;
  ListSubFolders(NodePath(Node), FOptions, list);
  const QSignalBlocker block(this);
  qDeleteAll(Node->takeChildren());
  // An empty result leaves ListedRole unset, so a later call reads the folder again.
  if (!list.empty()) {
    Node->setData(0, ListedRole, true);
    for (const TSubFolder &f : list) {
      auto *child = new QTreeWidgetItem({f.Name});
      // The parent's path already ends in a slash: "/usr/" and "lib" give "/usr/lib/".
      child->setData(0, PathRole, NodePath(Node) + f.Name + '/');
      // Marked as listed from the start, so ListNode returns at once and a link never gets
      // children.
      if (f.IsSymLink) child->setData(0, ListedRole, true);
      if (f.HasSubFolders) AddPlaceholder(child);
      Node->addChild(child);
    }
  }
  QApplication::restoreOverrideCursor();
}

void TFolderTree::SelectionChanged() {
  const QList<QTreeWidgetItem *> sel = selectedItems();
  if (!sel.isEmpty() && !NodePath(sel.first()).isEmpty()) SetDirectory(NodePath(sel.first()));
}

bool TFolderTree::SelectPath(const QString &Path) {
  // The closing slash makes the prefix test below work on whole names: the root "/mnt/a/" does not
  // match "/mnt/ab/".
  const QString path = WithSlash(QDir::cleanPath(Path));
  // Path itself is tested for being empty, because WithSlash would have turned it into "/", a
  // valid folder.
  if (Path.isEmpty() || !QFileInfo(path).isDir()) return false;
  BuildRoots();
  // The deepest mount point that holds the path, then one listed level per component.
  QTreeWidgetItem *node = nullptr;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (path.startsWith(NodePath(topLevelItem(i))) &&
        (!node || NodePath(topLevelItem(i)).size() > NodePath(node).size()))
      node = topLevelItem(i);
  if (!node) return true;
  const QStringList rest = path.mid(NodePath(node).size()).split('/', Qt::SkipEmptyParts);
  for (const QString &name : rest) {
    ListNode(node);
    QTreeWidgetItem *next = nullptr;
    for (int i = 0; i < node->childCount() && !next; ++i)
      if (node->child(i)->text(0) == name && !NodePath(node->child(i)).isEmpty())
        next = node->child(i);
    // A component the tree does not list, such as a name starting with a dot, ends the descent;
    // "/usr/.x/y" selects "/usr/" and still returns true.
    if (!next) break;
    node->setExpanded(true);
    node = next;
  }
  setCurrentItem(node);
  scrollToItem(node);
  SetDirectory(NodePath(node));
  return true;
}

bool TFolderTree::RefreshTree() {
  QString dir = FDirectory;
  while (!dir.isEmpty()) {
    if (SelectPath(dir)) return true;
    const QString parent = WithSlash(QFileInfo(QDir::cleanPath(dir)).path());
    // Going up from "/usr/lib/" tries "/usr/", then "/"; the parent of "/" is "/" itself, which
    // ends the loop.
    dir = parent == dir ? QString() : parent;
  }
  return false;
}

bool TFolderTree::GetSubDirs(const QString &Path, QStringList &DirList) const {
  std::vector<TSubFolder> list;
  if (!ListSubFolders(Path, FOptions, list)) return false;
  for (const TSubFolder &f : list) DirList << f.Name;
  // False also for a folder without subfolders, not only for a path that is no folder.
  return !list.empty();
}

bool TFolderTree::MakeSubFolder(const QString &FolderName) {
  QTreeWidgetItem *node = currentItem();
  if (!node || NodePath(node).isEmpty() || !IsValidNewFolderName(FolderName)) return false;
  const QString target = NodePath(node) + FolderName;
  // An existing entry of that name (a file, or a link that may point anywhere) is not ours.
  if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) return false;
  if (!QDir().mkdir(target)) return false;
  return SelectPath(target);
}

bool TFolderTree::RemoveSelectedFolder() {
  QTreeWidgetItem *node = currentItem();
  if (!node || IsRoot(node) || NodePath(node).isEmpty()) return false;
  // Without its closing slash, path() below yields the parent; for "/a/b/" it would yield "/a/b".
  const QString path = QDir::cleanPath(NodePath(node));
  if (!QDir().rmdir(path)) return false;
  QApplication::processEvents();
  SelectPath(QFileInfo(path).path());
  return true;
}
