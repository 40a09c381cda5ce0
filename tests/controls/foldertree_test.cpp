// The folder tree and the folder dialog on a temporary tree of folders.
#include "controls/foldertree.h"
#include "controls/frmseldir.h"
#include "controls/messagedialog.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The tests run on real folders in a temporary directory, built anew for each test and removed
// with it. The tree selects folders by path and reports the current one with a closing slash, so
// root carries one too and expected paths are made by appending to it. Creating, removing and
// refreshing are judged twice where it matters: by the folder the tree then reports, and by what
// is on the disk. The last test drives the same tree through the dialog around it.
class FolderTreeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    root = WithSlash(tmp.path());
    // The names cover the special cases: A and a differ only in case, which needs a case-sensitive
    // file system, a holds a visible subfolder, and dotonly holds nothing but a hidden one.
    for (const char *d : {"b", "A", "a", "a/inner", "dotonly/.hidden", "full", "empty"})
      ASSERT_TRUE(QDir().mkpath(root + d));
    QFile f(root + "full/file.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The link leads back to its own ancestor, so a/inner/loop/inner/loop goes on without end; a
    // tree that followed it while expanding would never finish.
    ASSERT_TRUE(QFile::link(root + "a", root + "a/inner/loop"));
  }
  // Searches just the nodes the tree holds at the moment, so the parent folder must have been
  // expanded first; otherwise the answer is null.
  QTreeWidgetItem *Find(const QString &path) {
    QTreeWidgetItemIterator it(&tree);
    for (; *it; ++it)
      if (tree.NodePath(*it) == path) return *it;
    return nullptr;
  }
  QTemporaryDir tmp;
  QString root;
  TFolderTree tree;
};

TEST_F(FolderTreeTest, ListsSortedWithoutDotNamesFlaggingSubfolders) {
  std::vector<TSubFolder> list;
  ASSERT_TRUE(ListSubFolders(root, 0, list));
  QStringList names;
  for (const TSubFolder &f : list) names << f.Name;
  // A and a keep the order the file system gave; only b, dotonly... are ordered.
  ASSERT_EQ(names.size(), 6);
  // Ignoring case, A and a tie for the first two places, so the fixed order is checked from the
  // third name on.
  EXPECT_EQ(QStringList(names.mid(2)), QStringList({"b", "dotonly", "empty", "full"}));
  EXPECT_EQ(names.mid(0, 2).join("").toLower(), "aa");
  for (const TSubFolder &f : list)
    EXPECT_EQ(f.HasSubFolders, f.Name == "a") << f.Name.toStdString();  // dotonly shows none
  EXPECT_FALSE(ListSubFolders(root + "nothere", 0, list));
}

TEST_F(FolderTreeTest, SelectPathAppendsSlash) {
  EXPECT_TRUE(tree.SelectPath(root + "a/inner"));
  EXPECT_EQ(tree.Directory(), root + "a/inner/");
  ASSERT_NE(tree.currentItem(), nullptr);
  EXPECT_EQ(tree.currentItem()->text(0), "inner");
  // A failed selection must leave the current folder as it was.
  const QString before = tree.Directory();
  EXPECT_FALSE(tree.SelectPath(root + "missing"));
  EXPECT_EQ(tree.Directory(), before);
}

TEST_F(FolderTreeTest, SymlinkShownButNeverOpened) {
  ASSERT_TRUE(tree.SelectPath(root + "a/inner"));
  QTreeWidgetItem *inner = tree.currentItem();
  inner->setExpanded(true);
  QTreeWidgetItem *loop = Find(root + "a/inner/loop/");
  ASSERT_NE(loop, nullptr);
  loop->setExpanded(true);
  EXPECT_EQ(loop->childCount(), 0);
  // A path through the link is still accepted, although expanding the link's node gave it no
  // children.
  EXPECT_TRUE(tree.SelectPath(root + "a/inner/loop/inner/loop"));
}

TEST_F(FolderTreeTest, MakeSubFolderRefusesUnsafeNames) {
  ASSERT_TRUE(tree.SelectPath(root + "b"));
  for (const char *bad : {"", ".", "..", "../escape", "x/y", "/abs", "a<b", "p|q", "c\\d", "\t"}) {
    EXPECT_FALSE(tree.MakeSubFolder(bad)) << bad;
    EXPECT_EQ(tree.Directory(), root + "b/");
  }
  // From b, "../escape" would have ended up directly below root, so that is where to look for it.
  EXPECT_FALSE(QFileInfo::exists(root + "escape"));
  EXPECT_TRUE(tree.MakeSubFolder("New Folder"));
  EXPECT_EQ(tree.Directory(), root + "b/New Folder/");
  EXPECT_FALSE(tree.MakeSubFolder("New Folder/"));
  ASSERT_TRUE(tree.SelectPath(root + "a/inner"));
  EXPECT_FALSE(tree.MakeSubFolder("loop"));  // an existing link is not followed
}

TEST_F(FolderTreeTest, RemoveOnlyEmptyNonRootFolders) {
  ASSERT_TRUE(tree.SelectPath(root + "full"));
  EXPECT_FALSE(tree.RemoveSelectedFolder());
  ASSERT_TRUE(tree.SelectPath(root + "empty"));
  EXPECT_TRUE(tree.RemoveSelectedFolder());
  EXPECT_FALSE(QFileInfo::exists(root + "empty"));
  // Once the selected folder is gone, its parent becomes the current one.
  EXPECT_EQ(tree.Directory(), root);
  ASSERT_TRUE(tree.SelectPath("/"));
  EXPECT_FALSE(tree.RemoveSelectedFolder());
}

TEST_F(FolderTreeTest, RefreshFallsBackToParent) {
  ASSERT_TRUE(tree.SelectPath(root + "empty"));
  // The folder is deleted behind the tree's back, so the tree still points at it until it is
  // refreshed.
  ASSERT_TRUE(QDir().rmdir(root + "empty"));
  EXPECT_TRUE(tree.RefreshTree());
  EXPECT_EQ(tree.Directory(), root);
}

TEST_F(FolderTreeTest, DialogShowsStartFolderAndCreatesFolders) {
  TFrmSelDir dlg;
  // The start folder is set before show, after which the tree is expected to stand on it.
  dlg.IniDir = root + "a";
  dlg.show();
  EXPECT_EQ(dlg.FldTree->Directory(), root + "a/");
  EXPECT_EQ(dlg.LblCurrentWorkDir->text(), root + "a");
  EXPECT_TRUE(dlg.BButOK->isEnabled());
  EXPECT_EQ(dlg.LblNewWorkDir->text(), root + "a/");
  dlg.EdNewFolder->setText("made");
  dlg.SbutNewFolder->click();
  EXPECT_TRUE(QFileInfo(root + "a/made").isDir());
  QString shown;
  // The refusal is reported in a message window. The hook notes its text and rejects it, so that
  // the click can return without a person there.
  OnMsgDialogShown = [&](TMessageForm &f) {
    shown = f.MessageText();
    f.reject();
  };
  // Creating "made" moved the tree into it, so "../out" would come out as a/out, the path checked
  // below.
  dlg.EdNewFolder->setText("../out");
  dlg.SbutNewFolder->click();
  // The hook holds a reference to a local of this test and must not outlast it.
  OnMsgDialogShown = nullptr;
  EXPECT_TRUE(shown.contains("CANNOT_CREATE_FOLDER")) << shown.toStdString();
  EXPECT_FALSE(QFileInfo::exists(root + "a/out"));
  dlg.FldTree->SelectPath("/");
  EXPECT_FALSE(dlg.BButOK->isEnabled());
  dlg.resize(450, 300);
  QDir().mkpath(VareloTestOutput());
  // OK was disabled at "/", and click() on a disabled button does nothing, so a usable folder is
  // selected again before OK is pressed.
  dlg.FldTree->SelectPath(root + "a/made");
  EXPECT_TRUE(dlg.grab().save((VareloTestOutput() + QStringLiteral("/frmseldir.png"))));
  dlg.BButOK->click();
  EXPECT_EQ(dlg.result(), mrOk);
}

}  // namespace
