// The map of the source tree in docs/developers.md and the README.md of each folder stay true: the
// map lists every folder that holds sources, each folder uses exactly the folders its libraries
// link and only folders above it, every source file is named in its folder's README, and every
// file a README lists is there.
#include "tests/common/filetesthelpers.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString SourceRoot() {
  return VareloSourceDir() + u'/';
}

bool IsSource(const QString &Name) {
  static const QRegularExpression source(QStringLiteral("\\.(cpp|h|py|cmake)$"));
  return source.match(Name).hasMatch();
}

// A line of the map: "| `folder/` | what it is for | uses |".
struct TMapRow {
  QString Folder;     // "shell/", relative to the root
  QStringList Uses;  // the folders of its third cell
};

QStringList Backticked(const QString &Text) {
  static const QRegularExpression tick(QStringLiteral("`([^`]+)`"));
  QStringList tokens;
  for (auto it = tick.globalMatch(Text); it.hasNext();) tokens << it.next().captured(1);
  return tokens;
}

std::vector<TMapRow> MapRows() {
  std::vector<TMapRow> rows;
  for (const QString &line : ReadUtf8(SourceRoot() + QStringLiteral("docs/developers.md")).split(u'\n')) {
    if (!line.startsWith(QLatin1String("| `"))) continue;
    const QStringList cells = line.split(QStringLiteral(" | "));
    if (cells.size() != 3) continue;
    rows.push_back({Backticked(cells[0]).value(0), Backticked(cells[2])});
  }
  return rows;
}

// The folder of the map that holds Dir ("controls/progbar/" lies in "controls/"); empty if none.
QString RowFolder(const std::vector<TMapRow> &Rows, const QString &Dir) {
  QString best;
  for (const TMapRow &r : Rows)
    if (Dir.startsWith(r.Folder) && r.Folder.size() > best.size()) best = r.Folder;
  return best;
}

// Folders below the root that hold sources, relative ("scripting/editor/helpgen/"); the tests,
// benchmarks, build helpers, documents, resources and build folders hold none of the program's.
QStringList SourceFolders() {
  static const QRegularExpression skipped(
      QStringLiteral("^(tests|bench|cmake|docs|resources|build[^/]*|\\.[^/]*)/"));
  QStringList folders;
  QDirIterator it(SourceRoot(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString rel = QDir(SourceRoot()).relativeFilePath(it.next()) + u'/';
    if (skipped.match(rel).hasMatch()) continue;
    const QStringList files = QDir(SourceRoot() + rel).entryList(QDir::Files);
    if (std::any_of(files.begin(), files.end(), IsSource)) folders << rel;
  }
  return folders;
}

TEST(FolderMap, ListsEveryFolderWithSourcesInLayerOrder) {
  const std::vector<TMapRow> rows = MapRows();
  ASSERT_GT(rows.size(), 20u);
  for (const QString &folder : SourceFolders())
    EXPECT_FALSE(RowFolder(rows, folder).isEmpty()) << folder.toStdString() << " is not on the map";
  for (const TMapRow &r : rows)
    EXPECT_TRUE(QFileInfo(SourceRoot() + r.Folder).isDir()) << r.Folder.toStdString() << " is gone";
}

// The libraries each folder's CMakeLists.txt files make and the varelo_ libraries they link.
struct TLibraries {
  QMap<QString, QString> Folder;           // library -> folder of the map
  QMap<QString, QSet<QString>> Links;      // folder of the map -> libraries its libraries link
};

TLibraries Libraries(const std::vector<TMapRow> &Rows) {
  static const QRegularExpression made(
      QStringLiteral("\\b(?:add_library|varelo_library)\\s*\\(\\s*(\\w+)"));
  static const QRegularExpression call(QStringLiteral(
      "\\b(?:target_link_libraries|varelo_library)\\s*\\(\\s*(\\w+)([^)]*)\\)"));
  static const QRegularExpression lib(QStringLiteral("\\bvarelo_\\w+"));
  TLibraries libs;
  QMap<QString, QString> texts;  // CMakeLists.txt text by folder of the map
  for (const QString &folder : SourceFolders()) {
    const QString text = ReadUtf8(SourceRoot() + folder + QStringLiteral("CMakeLists.txt"));
    const QString row = RowFolder(Rows, folder);
    texts[row] += text;
    for (auto it = made.globalMatch(text); it.hasNext();) libs.Folder[it.next().captured(1)] = row;
  }
  for (auto t = texts.cbegin(); t != texts.cend(); ++t)
    for (auto it = call.globalMatch(t.value()); it.hasNext();) {
      const auto m = it.next();
      if (!libs.Folder.contains(m.captured(1))) continue;  // a program, not a library
      for (auto l = lib.globalMatch(m.captured(2)); l.hasNext();)
        libs.Links[t.key()].insert(l.next().captured(0));
    }
  return libs;
}

TEST(FolderMap, EachFolderUsesExactlyWhatItsLibrariesLinkAndOnlyFoldersAboveIt) {
  const std::vector<TMapRow> rows = MapRows();
  const TLibraries libs = Libraries(rows);
  QMap<QString, int> order;
  for (const TMapRow &r : rows) order[r.Folder] = int(order.size());
  for (const TMapRow &r : rows) {
    QSet<QString> linked, listed;
    for (const QString &l : libs.Links.value(r.Folder)) {
      EXPECT_TRUE(libs.Folder.contains(l)) << r.Folder.toStdString() << " links " << l.toStdString();
      if (libs.Folder.contains(l) && libs.Folder[l] != r.Folder) linked.insert(libs.Folder[l]);
    }
    for (const QString &u : r.Uses) {
      const QString folder = RowFolder(rows, u);
      EXPECT_LT(order.value(folder, 1000), order[r.Folder])
          << r.Folder.toStdString() << " uses " << u.toStdString() << ", which is not above it";
      listed.insert(folder);
    }
    QStringList want(linked.begin(), linked.end()), have(listed.begin(), listed.end());
    want.sort();
    have.sort();
    EXPECT_EQ(have.join(u' ').toStdString(), want.join(u' ').toStdString())
        << "the uses of " << r.Folder.toStdString();
  }
}

// The file names a README lists at the head of its list items and table rows: "- `a`, `b`: ..."
// and "| `a`, `b` | ...". Files are named in lower case; a head such as `TPSScript` is a class.
QStringList ListedNames(const QString &Readme) {
  static const QRegularExpression head(
      QStringLiteral("^(?:- |\\| )((?:`[^`]+`(?:, )?)+)(?::| \\|)"));
  static const QRegularExpression file(QStringLiteral("^[a-z*][\\w*./-]*$"));
  QStringList names;
  for (const QString &line : Readme.split(u'\n'))
    if (const auto m = head.match(line); m.hasMatch())
      for (const QString &name : Backticked(m.captured(1)))
        if (file.match(name).hasMatch()) names << name;
  return names;
}

// Name stands for File: its file name or stem, or a family such as "idtfile*" or "*watch".
bool NamesFile(const QString &Name, const QFileInfo &File) {
  const QString base = QFileInfo(Name).fileName();
  if (base.contains(u'*')) {
    const QRegularExpression family(QRegularExpression::wildcardToRegularExpression(base));
    return family.match(File.fileName()).hasMatch() ||
           family.match(File.completeBaseName()).hasMatch();
  }
  return base == File.fileName() || base == File.completeBaseName();
}

// The source files a folder's README covers: its own and those of its folders not on the map.
QList<QFileInfo> CoveredFiles(const std::vector<TMapRow> &Rows, const QString &Folder) {
  QList<QFileInfo> files;
  for (const QString &dir : SourceFolders())
    if (RowFolder(Rows, dir) == Folder)
      for (const QFileInfo &f : QDir(SourceRoot() + dir).entryInfoList(QDir::Files))
        if (IsSource(f.fileName())) files << f;
  return files;
}

TEST(FolderReadmes, NameEverySourceFileOfTheirFolder) {
  const std::vector<TMapRow> rows = MapRows();
  for (const TMapRow &r : rows) {
    const QList<QFileInfo> files = CoveredFiles(rows, r.Folder);
    if (files.isEmpty()) continue;
    const QString readme = ReadUtf8(SourceRoot() + r.Folder + QStringLiteral("README.md"));
    ASSERT_FALSE(readme.isEmpty()) << r.Folder.toStdString() << "README.md is missing";
    const QStringList tokens = ListedNames(readme);
    for (const QFileInfo &f : files)
      EXPECT_TRUE(std::any_of(tokens.begin(), tokens.end(),
                              [&f](const QString &t) { return NamesFile(t, f); }))
          << r.Folder.toStdString() << "README.md does not name " << f.fileName().toStdString();
  }
}

TEST(FolderReadmes, ListOnlyFilesThatAreThere) {
  const std::vector<TMapRow> rows = MapRows();
  int listed = 0;
  for (const TMapRow &r : rows) {
    const QList<QFileInfo> files = CoveredFiles(rows, r.Folder);
    for (const QString &name : ListedNames(ReadUtf8(SourceRoot() + r.Folder + QStringLiteral("README.md")))) {
      ++listed;
      bool found = false;
      if (name.contains(u'/')) {  // a path from the root: bench/..., tests/...
        const QFileInfo path(SourceRoot() + name);
        const QStringList there = path.dir().entryList({path.fileName()}, QDir::Files);
        found = !there.isEmpty();
      } else {
        found = std::any_of(files.begin(), files.end(),
                            [&name](const QFileInfo &f) { return NamesFile(name, f); });
      }
      EXPECT_TRUE(found) << r.Folder.toStdString() << "README.md lists " << name.toStdString()
                         << ", which is not there";
    }
  }
  EXPECT_GT(listed, 700);
}

}  // namespace
