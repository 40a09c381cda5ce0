// Helpers of the script manager tests: a script directory of their own, files written into it and
// the whole tree below a folder as one list, hidden entries included.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/common/testpaths.h"

inline QString Fixture(const QString &Name) {
  return (VareloTestData() + QStringLiteral("/")) + Name;
}

// Every file and folder below Dir relative to it ("sub/" for a folder), sorted.
inline QStringList Tree(const QString &Dir) {
  QStringList all;
  QDirIterator it(Dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QString rel = QDir(Dir).relativeFilePath(it.filePath());
    all << (it.fileInfo().isDir() ? rel + u'/' : rel);
  }
  all.sort();
  return all;
}

inline void WriteText(const QString &Path, const QByteArray &Text) {
  QDir().mkpath(QFileInfo(Path).path());
  QFile f(Path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << Path.toStdString();
  f.write(Text);
}

inline QByteArray ReadText(const QString &Path) {
  QFile f(Path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
