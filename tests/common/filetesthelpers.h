// Helpers of the file tests: a temporary folder, whole files as bytes and the golden files of the
// test folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "tests/common/testpaths.h"

inline QByteArray ReadBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A whole UTF-8 file as text; empty when it cannot be read.
inline QString ReadUtf8(const QString &path) { return QString::fromUtf8(ReadBytes(path)); }

inline void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QString GoldenPath(const QString &name) {
  return (VareloTestData() + QStringLiteral("/")) + name;
}

inline QByteArray Golden(const QString &name) {
  const QByteArray bytes = ReadBytes(GoldenPath(name));
  EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
  return bytes;
}

class FileTest : public ::testing::Test {
 protected:
  QString Path(const QString &name) const { return FDir.filePath(name); }
  // A path in a folder that does not exist.
  QString Unwritable() const { return FDir.filePath(QStringLiteral("missing/folder/file")); }
  QString WriteFile(const QString &name, const QByteArray &bytes) {
    WriteBytes(Path(name), bytes);
    return Path(name);
  }

  QTemporaryDir FDir;
};
