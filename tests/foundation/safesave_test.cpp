// Saving through a temporary file: the system's message of a failure, the old file kept.
#include "foundation/safesave.h"
#include "foundation/decimalseparator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SafeSave, FailureLeavesTheOldFileAndGivesTheMessage) {
  QTemporaryDir dir;
  const QString target = dir.filePath("a.txt");
  QString error;
  // The callback's result decides whether the file is kept, so it returns true just when all 3
  // bytes were written.
  ASSERT_TRUE(SaveThroughTemporary(
      target, [](QIODevice &f) { return f.write("old") == 3; }, error));
  EXPECT_EQ(error, "");
  // The bytes are written but the callback reports failure, so "new" must not replace "old".
  EXPECT_FALSE(SaveThroughTemporary(
      target, [](QIODevice &f) { return f.write("new") == 3 && false; }, error));
  EXPECT_FALSE(error.isEmpty());
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old");
  // The folder "none" doesn't exist, so saving fails although the callback would succeed.
  EXPECT_FALSE(SaveThroughTemporary(
      dir.filePath("none/b.txt"), [](QIODevice &) { return true; }, error));
  EXPECT_FALSE(error.isEmpty());
  // Neither failure may leave its temporary file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST(DecimalSeparator, OnlyPointOrComma) {
  EXPECT_EQ(DecimalSeparator(), u'.');
  // A character other than point or comma is ignored and the former setting stays.
  SetDecimalSeparator(u';');
  EXPECT_EQ(DecimalSeparator(), u'.');
  SetDecimalSeparator(u',');
  EXPECT_EQ(DecimalSeparator(), u',');
  // The separator is shared by the whole process, so the point is put back for later tests.
  SetDecimalSeparator(u'.');
}
