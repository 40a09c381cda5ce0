// Script files keep their encoding, and characters the code page lacks survive a save.
#include "scripting/editor/scriptfiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes script files as raw bytes into temporary folders, reads them with ReadScriptFile and
// saves them with WriteScriptFile. The encoding found by the read is handed to the write, which
// may change it when the text no longer fits. Comparing bytes shows losses that a comparison of
// decoded text would hide. A file that can't be opened reads as empty bytes here.
QByteArray Bytes(const QString &f) {
  QFile file(f);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT in a helper leaves only the helper, not the calling test. The file closes on return,
// so the reader sees the full content.
void Put(const QString &f, const QByteArray &b) {
  QFile file(f);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(b);
}

TEST(ScriptFiles, EncodingsAreReadAndWrittenBack) {
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("s.iscr"));
  // The UTF-16 cases give their length because the zero bytes would end a C string: a 2-byte mark
  // and two 2-byte characters make 6.
  const struct {
    QByteArray Bytes;
    TScriptEncoding Encoding;
  } cases[] = {
      {"program \xE4;\r\n", seWin1252},
      {"\xEF\xBB\xBFprogram \xC3\xA4;\r\n", seUtf8Bom},
      {QByteArray("\xFF\xFEp\0;\0", 6), seUtf16LE},
      {QByteArray("\xFE\xFF\0p\0;", 6), seUtf16BE},
  };
  for (const auto &c : cases) {
    Put(f, c.Bytes);
    QString text, error;
    TScriptEncoding e = seUtf16BE;
    ASSERT_TRUE(ReadScriptFile(f, text, e, error));
    EXPECT_EQ(e, c.Encoding);
    // The byte order mark must not reach the editor text, yet the saved bytes must carry it again.
    EXPECT_FALSE(text.startsWith(QChar(0xFEFF)));
    ASSERT_TRUE(WriteScriptFile(f, text, e, error)) << error.toStdString();
    EXPECT_EQ(Bytes(f), c.Bytes);
  }
}

TEST(ScriptFiles, AGreekLetterTurnsACodePageFileIntoUtf8) {
  QTemporaryDir dir;
  const QString f = dir.filePath(QStringLiteral("g.iscr"));
  Put(f, "program g;\r\n");
  QString text, error;
  TScriptEncoding e = seUtf8Bom;
  ASSERT_TRUE(ReadScriptFile(f, text, e, error));
  ASSERT_EQ(e, seWin1252);
  // Windows-1252 has no alpha, so the save has to leave the code page; it reports the new encoding
  // through e.
  text += QStringLiteral("{ \u03B1 = 1 }\r\n");
  ASSERT_TRUE(WriteScriptFile(f, text, e, error));
  EXPECT_EQ(e, seUtf8Bom);
  QString again;
  ASSERT_TRUE(ReadScriptFile(f, again, e, error));
  EXPECT_EQ(again, text);
}

TEST(ScriptFiles, FailuresSayWhy) {
  QTemporaryDir dir;
  QString text = QStringLiteral("kept"), error;
  TScriptEncoding e = seWin1252;
  EXPECT_FALSE(ReadScriptFile(dir.filePath(QStringLiteral("none.iscr")), text, e, error));
  EXPECT_FALSE(error.isEmpty());
  // A failed read leaves the caller's text as it was.
  EXPECT_EQ(text, "kept");
  // Emptied so that the next check can't pass on the message of the failed read.
  error.clear();
  EXPECT_FALSE(WriteScriptFile(dir.filePath(QStringLiteral("no/such/dir.iscr")), text, e, error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
