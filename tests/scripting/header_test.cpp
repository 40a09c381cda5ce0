// Script header tags.
#include "scripting/host/scriptheader.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the parser in ScrMetaAnal mode and returns the filled tags. The parser's own return code
// reaches the caller only when result is given; EncryptionKinds is the test that needs it.
TScriptMetaTags Parse(const QStringList &lines, int language = 0, int *result = nullptr) {
  TScriptMetaTags t;
  const int r = ParseScriptMetaTags(lines, ScrMetaAnal, language, t);
  if (result) *result = r;
  return t;
}

TEST(ScriptHeader, PascalCommentBlock) {
  const QStringList lines = {"{", "#author Jane Doe", "#caption Peak finder", "#minvrloversion 5.1",
                             "}"};
  const TScriptMetaTags t = Parse(lines);
  EXPECT_EQ(t.Author, "Jane Doe");
  EXPECT_EQ(t.Caption, "Peak finder");
  EXPECT_DOUBLE_EQ(t.MinVrloVersion, 5.1);
  EXPECT_EQ(t.ScriptType, "user");
  // Read as language 1, the same lines give no tags: a single # does not count there, so Author
  // stays empty and MinVrloVersion keeps its default of 1.0.
  const TScriptMetaTags py = Parse(lines, 1);
  EXPECT_EQ(py.Author, "");
  EXPECT_DOUBLE_EQ(py.MinVrloVersion, 1.0);
  // With ## the tags count in language 1, but not with a blank after the marks, so the caption
  // stays empty. The decimal comma in 5,1 reads as 5.1.
  const TScriptMetaTags py2 =
      Parse({"##author Jane Doe", "## caption x", "##minvrloversion 5,1"}, 1);
  EXPECT_EQ(py2.Author, "Jane Doe");
  EXPECT_EQ(py2.Caption, "");
  EXPECT_DOUBLE_EQ(py2.MinVrloVersion, 5.1);
}

TEST(ScriptHeader, SingleLines) {
  EXPECT_EQ(Parse({"#Author JANE"}).Author, "JANE");
  EXPECT_EQ(Parse({"# author Jane"}).Author, "");
  EXPECT_EQ(Parse({"// ##version 1.2 # beta"}).Version, "1.2 # beta");
  EXPECT_TRUE(Parse({"#readonly TRUE"}).ReadOnly);
  // The word true may stand anywhere in the value and in either case; yes does not switch the flag
  // on.
  EXPECT_TRUE(Parse({"#readonly it is true"}).ReadOnly);
  EXPECT_FALSE(Parse({"#readonly yes"}).ReadOnly);
  EXPECT_EQ(Parse({"program Calibrate; // main"}).ProgName, "Calibrate");
  EXPECT_EQ(Parse({"   Program Calibrate;"}).ProgName, "Calibrate");
  // Repeated tags differ: the first #progname wins over a second one, a program statement replaces
  // it, and for #author the last line wins.
  EXPECT_EQ(Parse({"#progname First", "#progname Second"}).ProgName, "First");
  EXPECT_EQ(Parse({"#progname First", "program Other;"}).ProgName, "Other");
  EXPECT_EQ(Parse({"#author A", "#author B"}).Author, "B");
  EXPECT_EQ(Parse({"#datetime 2023-09-09 14:05"}).DateTime, "2023-09-09 14:05");
  const TScriptMetaTags e = Parse({"#encrypt key rest"});
  EXPECT_TRUE(e.Encrypt);
  EXPECT_EQ(e.EncryptParam, "key");
}

TEST(ScriptHeader, InstallButton) {
  TScriptMetaTags t = Parse({"#installbtn 3 chart.bmp Draw the standard chart"});
  EXPECT_EQ(t.ScriptType, "userbtn");
  EXPECT_EQ(t.BtnNumber, 3);
  // The blank between picture and hint is expected in both values, at the end of one and at the
  // start of the other.
  EXPECT_EQ(t.BtnPicture, "chart.bmp ");
  EXPECT_EQ(t.BtnHint, " Draw the standard chart");
  t = Parse({"#installbtn chart.bmp"});
  EXPECT_EQ(t.BtnNumber, 0);
  EXPECT_EQ(t.BtnPicture, "");
  EXPECT_EQ(Parse({"#installbtn -2 a.bmp b"}).BtnNumber, -2);
}

TEST(ScriptHeader, EncryptionKinds) {
  const std::pair<const char *, int> cases[] = {
      {"#isencrypted System", 1}, {"#isencrypted USER", 2}, {"#isencrypted other", 3}, {"#x y", 0}};
  for (const auto &[line, kind] : cases) {
    // Starts at a value outside the expected kinds 0 to 3, so a result that is not written shows
    // up.
    int r = -9;
    Parse({line}, 0, &r);
    EXPECT_EQ(r, kind) << line;
  }
}

TEST(ScriptHeader, OnlyTheFirstNonEmptyLinesAreExamined) {
  QStringList lines;
  // Empty lines do not use up the limit. With 25 filled lines ahead the tag is the 26th and is
  // ignored; with one pair removed it is the 25th and is still read.
  for (int i = 0; i < 25; ++i)
    lines << "x"
          << "";
  EXPECT_EQ(Parse(lines + QStringList{"#author Late"}).Author, "");
  lines.removeLast();
  lines.removeLast();
  EXPECT_EQ(Parse(lines + QStringList{"", "#author Late"}).Author, "Late");
}

TEST(ScriptHeader, FileTakesItsModificationTime) {
  QTemporaryDir dir;
  const QString name = dir.filePath("a.iscr");
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The byte E9 is é in a single-byte Western code page and not valid UTF-8 here, so the caption
  // check also covers the decoding.
  f.write("{\r\n#caption Caf\xE9\r\n}\r\n");
  f.close();
  // The time is set on a fresh handle after the text was written and closed, as a later write
  // would stamp the file anew.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.setFileTime(QDateTime(QDate(2023, 9, 9), QTime(14, 5, 0)), QFileDevice::FileModificationTime);
  f.close();
  TScriptMetaTags t;
  EXPECT_EQ(ReadScriptFileMetaTags(name, ScrMetaAnal, 0, t), 0);
  EXPECT_EQ(t.Caption, QString::fromUtf8("Café"));
  EXPECT_EQ(t.DateTime, "2023-09-09 14-05-00");
  // A missing file gives -1 and also clears t, so the caption of the previous read is gone.
  EXPECT_EQ(ReadScriptFileMetaTags(dir.filePath("missing.iscr"), ScrMetaAnal, 0, t), -1);
  EXPECT_EQ(t.Caption, "");
}

}  // namespace
