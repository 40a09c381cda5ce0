/*
 * Checks the file helpers against real files in a temporary folder: path text, folder scans,
 * masked deletes, copies, text reading, encoding marks and the four-line ASC header. The fixture's
 * Write and Read handle raw bytes, so line ends and single-byte characters are compared exactly as
 * they lie on disk. Failures come in two kinds that the tests keep apart, negative result codes
 * and EQKTFileSysError. The header cases run twice, once through a file name and once through an
 * open stream, and must give the same results both ways.
 */
#include "foundation/filesys.h"

#include "foundation/errors.h"
#include "foundation/textfile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class TempFolder : public testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const QString &name) const { return dir.path() + u'/' + name; }
  // Missing parent folders are created first, so a name such as "Data/Sub/d.Asc" needs no
  // preparation. A failed ASSERT_TRUE leaves only this helper and records the failure; the calling
  // test goes on.
  void Write(const QString &name, const QByteArray &bytes) const {
    QDir().mkpath(QFileInfo(Path(name)).path());
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // A file that can't be opened reads as empty, so the result alone doesn't tell a missing file
  // from an empty one.
  QByteArray Read(const QString &name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace

TEST(FileNames, ExtensionsAndParts) {
  // A dot in a folder name doesn't start an extension, and of two extensions only the last is cut.
  EXPECT_EQ(StripFileExt(QStringLiteral("/a.b/file")), QStringLiteral("/a.b/file"));
  EXPECT_EQ(StripFileExt(QStringLiteral("/x/f.tar.gz")), QStringLiteral("/x/f.tar"));
  EXPECT_EQ(ForceFileExt(QStringLiteral("model"), QStringLiteral("mlb")),
            QStringLiteral("model.mlb"));
  EXPECT_EQ(ForceFileExt(QStringLiteral("model"), QStringLiteral(".mlb")),
            QStringLiteral("model.mlb"));
  // An extension that is already there wins: "model.txt" isn't turned into "model.mlb". The dot in
  // "/a.b/model" doesn't count as one.
  EXPECT_EQ(ForceFileExt(QStringLiteral("model.txt"), QStringLiteral("mlb")),
            QStringLiteral("model.txt"));
  EXPECT_EQ(ForceFileExt(QStringLiteral("/a.b/model"), QStringLiteral("mlb")),
            QStringLiteral("/a.b/model.mlb"));
  EXPECT_EQ(ForceFileExt(QStringLiteral("model"), QString()), QStringLiteral("model"));
  EXPECT_EQ(FileNameOfPath(QStringLiteral("/a/b.txt")), QStringLiteral("b.txt"));
  EXPECT_EQ(FileNameOfPath(QStringLiteral("b.txt")), QStringLiteral("b.txt"));
  // A trailing slash makes no difference, "/a/b/" and "/a/b" both give "/a/". A bare file name has
  // no parent and gives an empty string.
  EXPECT_EQ(ParentDirectory(QStringLiteral("/a/b/")), QStringLiteral("/a/"));
  EXPECT_EQ(ParentDirectory(QStringLiteral("/a/b")), QStringLiteral("/a/"));
  EXPECT_EQ(ParentDirectory(QStringLiteral("/a")), QStringLiteral("/"));
  EXPECT_EQ(ParentDirectory(QStringLiteral("file")), QString());
}

TEST(FileNames, ShortenPathKeepsTheFileName) {
  // Folders become ".." from the left until the text fits. The full path has 19 characters: limit
  // 20 leaves it alone, 18 replaces dir1 (17 characters), and 15 replaces both folders (exactly
  // 15).
  EXPECT_EQ(ShortenPath(QStringLiteral("/dir1/dir2/file.txt"), 15),
            QStringLiteral("/../../file.txt"));
  EXPECT_EQ(ShortenPath(QStringLiteral("/dir1/dir2/file.txt"), 18),
            QStringLiteral("/../dir2/file.txt"));
  EXPECT_EQ(ShortenPath(QStringLiteral("/dir1/dir2/file.txt"), 20),
            QStringLiteral("/dir1/dir2/file.txt"));
  // The limit gives way to the file name: with both folders replaced the text still has 17
  // characters against a limit of 15, and "file.txt" stays whole at limit 2.
  EXPECT_EQ(ShortenPath(QStringLiteral("C:\\dir1\\dir2\\file.txt"), 15),
            QStringLiteral("C:\\..\\..\\file.txt"));
  EXPECT_EQ(ShortenPath(QStringLiteral("file.txt"), 2), QStringLiteral("file.txt"));
}

TEST_F(TempFolder, DirectoryTestsAndSizes) {
  EXPECT_TRUE(IsDirectory(dir.path()));
  EXPECT_FALSE(IsDirectory(QString()));
  EXPECT_TRUE(IsDirectoryEmpty(dir.path()));
  // A missing folder and an empty name count as empty, so a true result doesn't mean that the
  // folder exists.
  EXPECT_TRUE(IsDirectoryEmpty(Path(QStringLiteral("missing"))));
  EXPECT_TRUE(IsDirectoryEmpty(QString()));
  // Hidden files count as content, which a default QDir listing would miss.
  Write(QStringLiteral(".hidden"), "abc");
  EXPECT_FALSE(IsDirectoryEmpty(dir.path()));
  EXPECT_FALSE(IsDirectory(Path(QStringLiteral(".hidden"))));
  EXPECT_EQ(FileSizeByName(Path(QStringLiteral(".hidden"))), 3);
  // The name may be a mask, matched without regard to case and against hidden files too. No match
  // and a folder both give -1, which keeps them apart from an empty file's 0.
  EXPECT_EQ(FileSizeByName(Path(QStringLiteral("*.HIDDEN"))), 3);
  EXPECT_EQ(FileSizeByName(Path(QStringLiteral("none"))), -1);
  EXPECT_EQ(FileSizeByName(dir.path()), -1);
}

TEST(ListLogicalDrives, MountPointsInOrder) {
  // The old entry must vanish: the list is replaced, not extended.
  QStringList drives = {QStringLiteral("stale")};
  ListLogicalDrives(drives);
  EXPECT_FALSE(drives.contains(QStringLiteral("stale")));
  ASSERT_FALSE(drives.isEmpty());
  QStringList sorted = drives;
  sorted.sort();
  EXPECT_EQ(drives, sorted);
}

TEST_F(TempFolder, ScanFolderMatchesWithoutCaseAndKeepsPathCase) {
  Write(QStringLiteral("Data/Sample.ASC"), "");
  Write(QStringLiteral("Data/b.asc"), "");
  Write(QStringLiteral("Data/c.txt"), "");
  Write(QStringLiteral("Data/Sub/d.Asc"), "");
  // The link points back to the folder that holds it. A recursive scan that followed it would
  // visit Data again and again; the two visits expected below show that it isn't entered.
  ASSERT_TRUE(QFile::link(Path(QStringLiteral("Data")), Path(QStringLiteral("Data/Loop"))));
  QStringList found;
  std::vector<std::pair<QString, int>> visits;
  ScanFolder(Path(QStringLiteral("Data/*.asc")), true, &found,
             [&](const QString &d, int n) { visits.emplace_back(d, n); });
  // Files of a folder come before those of its subfolders and are ordered without regard to case,
  // so b.asc precedes Sample.ASC. The names keep the case they have on disk.
  EXPECT_EQ(found, (QStringList{Path(QStringLiteral("Data/b.asc")),
                                Path(QStringLiteral("Data/Sample.ASC")),
                                Path(QStringLiteral("Data/Sub/d.Asc"))}));
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[1], std::make_pair(Path(QStringLiteral("Data/Sub/")), 2));
  // Emptied here so that the count of 3 holds for the second scan alone. The mask "*.*" takes the
  // three files directly in Data, not the folder Sub or the link.
  found.clear();
  ScanFolder(Path(QStringLiteral("Data/*.*")), false, &found);
  EXPECT_EQ(found.size(), 3);
  // A null list is allowed; this call passes simply by returning.
  ScanFolder(Path(QStringLiteral("Data/*")), false, nullptr);
}

TEST_F(TempFolder, DeleteFilesByMaskDeletesOnlyMatchingFiles) {
  Write(QStringLiteral("a.tmp"), "");
  Write(QStringLiteral("B.TMP"), "");
  Write(QStringLiteral(".c.tmp"), "");
  Write(QStringLiteral("keep.txt"), "");
  // A folder whose name fits the mask must survive, as must the hidden .c.tmp. That leaves a.tmp
  // and B.TMP, hence the result 2.
  QDir(dir.path()).mkdir(QStringLiteral("d.tmp"));
  EXPECT_EQ(DeleteFilesByMask(Path(QStringLiteral("*.tmp"))), 2);
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("a.tmp"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral(".c.tmp"))));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("keep.txt"))));
  EXPECT_TRUE(IsDirectory(Path(QStringLiteral("d.tmp"))));
}

TEST(DeleteFilesByMask, RefusesUnsafeFolders) {
  for (const char *mask : {"", "*.tmp", "rel/*.tmp", "/*.tmp", "/tmp/../*", "//*"})
    EXPECT_EQ(DeleteFilesByMask(QString::fromLatin1(mask)), -1) << mask;
}

TEST_F(TempFolder, CopyReportsProgressPerBlock) {
  Write(QStringLiteral("src.bin"), QByteArray(8192, 'q'));
  std::vector<std::pair<int64_t, int64_t>> calls;
  EXPECT_EQ(CopyFileWithProgress(Path(QStringLiteral("src.bin")), Path(QStringLiteral("dst.bin")),
                                 false, [&](int64_t d, int64_t t) { calls.emplace_back(d, t); }),
            0);
  // Both ends are reported twice, so a callback has to cope with a repeated value and mustn't add
  // up the numbers as if they were increments.
  const std::vector<std::pair<int64_t, int64_t>> expected = {
      {0, 8192}, {0, 8192}, {8192, 8192}, {8192, 8192}};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(Read(QStringLiteral("dst.bin")), QByteArray(8192, 'q'));
}

TEST_F(TempFolder, CopyIntoFolderKeepsDateAndWritableAttributes) {
  Write(QStringLiteral("src.txt"), "hello");
  const QString src = Path(QStringLiteral("src.txt"));
  const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1000000000);
  {
    // The date is set while the file is still writable; after the permissions change below,
    // opening it for writing could fail.
    QFile f(src);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(stamp, QFileDevice::FileModificationTime);
  }
  QFile::setPermissions(src, QFileDevice::ReadOwner | QFileDevice::ReadUser);
  QDir(dir.path()).mkdir(QStringLiteral("out"));
  // The target is an existing folder, so the copy goes into it under the source's own name.
  EXPECT_EQ(CopyFileWithProgress(src, Path(QStringLiteral("out")), true), 0);
  const QFileInfo copy(Path(QStringLiteral("out/src.txt")));
  EXPECT_EQ(Read(QStringLiteral("out/src.txt")), QByteArray("hello"));
  EXPECT_EQ(copy.lastModified(), stamp);
  // The source is read-only but its copy must be writable by the owner, so permissions aren't
  // carried over as they are.
  EXPECT_TRUE(copy.permissions() & QFileDevice::WriteOwner);
  // Copying a file onto itself counts as success.
  EXPECT_EQ(CopyFileWithProgress(src, src, false), 0);
}

TEST_F(TempFolder, CopyFailures) {
  // A source that isn't there throws, while a target that can't be created gives the code -2.
  // Callers need to handle both ways.
  EXPECT_THROW(CopyFileWithProgress(Path(QStringLiteral("none")), Path(QStringLiteral("x")), false),
               EQKTFileSysError);
  Write(QStringLiteral("src.txt"), "abc");
  EXPECT_EQ(CopyFileWithProgress(Path(QStringLiteral("src.txt")),
                                 Path(QStringLiteral("missing/dst.txt")), false),
            -2);
}

TEST_F(TempFolder, AppendToTextFileCreatesAndAppends) {
  AppendToTextFile(Path(QStringLiteral("log.txt")), QStringLiteral("one"));
  AppendToTextFile(Path(QStringLiteral("log.txt")), QStringLiteral("zwei €"));
  // Each call adds its own CR LF, and the euro sign is stored as the single byte 0x80 of
  // Windows-1252, not as UTF-8.
  EXPECT_EQ(Read(QStringLiteral("log.txt")), QByteArray("one\r\nzwei \x80\r\n"));
  EXPECT_THROW(AppendToTextFile(Path(QStringLiteral("no/log.txt")), QStringLiteral("x")),
               EQKTFileSysError);
  // On Linux /dev/full opens normally but fails each write for lack of space, so this covers
  // errors that appear after a successful open. Systems without the device skip it.
  if (QFile::exists(QStringLiteral("/dev/full"))) {
    EXPECT_THROW(AppendToTextFile(QStringLiteral("/dev/full"), QStringLiteral("x")),
                 EQKTFileSysError);
  }
}

TEST_F(TempFolder, CopyTextFileSkipLines) {
  Write(QStringLiteral("in.txt"), "l1\nl2\r\nl3\nl4\nl5");
  // Line numbers start at 1 and may come in any order: {4, 2} drops l2 and l4. A dropped line
  // takes its own line end along, and the last line, which has none, gets none added.
  EXPECT_EQ(CopyTextFileSkipLines(Path(QStringLiteral("in.txt")), Path(QStringLiteral("out.txt")),
                                  {4, 2}),
            0);
  EXPECT_EQ(Read(QStringLiteral("out.txt")), QByteArray("l1\nl3\nl5"));
  // a line end inside a quoted field stays as it was
  Write(QStringLiteral("q.txt"), "a,\"x\r\ny\"\r\nb,\"\xE9\nz\"\n");
  // With nothing to skip the copy must match byte for byte, including mixed line ends and the byte
  // 0xE9, which isn't valid UTF-8 here.
  EXPECT_EQ(CopyTextFileSkipLines(Path(QStringLiteral("q.txt")), Path(QStringLiteral("q2.txt")), {}),
            0);
  EXPECT_EQ(Read(QStringLiteral("q2.txt")), Read(QStringLiteral("q.txt")));
  // An unreadable source gives -1 and a target that can't be created gives -2; neither throws.
  EXPECT_EQ(CopyTextFileSkipLines(Path(QStringLiteral("none")), Path(QStringLiteral("o2")), {}),
            -1);
  EXPECT_EQ(
      CopyTextFileSkipLines(Path(QStringLiteral("in.txt")), Path(QStringLiteral("no/out.txt")), {}),
      -2);
}

TEST_F(TempFolder, ReadStringBetweenTriggers) {
  Write(QStringLiteral("t.txt"), "skip\nx <start>abc\r\ndef <end> ghi\nlater\n");
  // Triggers match without regard to case and aren't part of the result. Reading starts right
  // behind the first one, lines are joined with CR LF, and the cut-off last piece "def " gets a CR
  // LF too.
  EXPECT_EQ(ReadStringFromTextFile(Path(QStringLiteral("t.txt")), QStringLiteral("<START>"),
                                   QStringLiteral("<End>")),
            QStringLiteral("abc\r\ndef \r\n"));
  // An empty start trigger means from the top of the file, an empty end trigger means to its end.
  // Nothing follows "later" on its line, so just the line end remains.
  EXPECT_EQ(
      ReadStringFromTextFile(Path(QStringLiteral("t.txt")), QString(), QStringLiteral("<start>")),
      QStringLiteral("skip\r\nx \r\n"));
  EXPECT_EQ(
      ReadStringFromTextFile(Path(QStringLiteral("t.txt")), QStringLiteral("later"), QString()),
      QStringLiteral("\r\n"));
  // A missing file gives an empty string here, unlike the search and counting functions, which
  // throw.
  EXPECT_EQ(ReadStringFromTextFile(Path(QStringLiteral("none")), QString(), QString()), QString());
}

TEST_F(TempFolder, WordsLinesAndSearch) {
  Write(QStringLiteral("w.txt"), "  alpha\tbeta\r\n\r\ngamma");
  TTextFile f(Path(QStringLiteral("w.txt")));
  QString word;
  // Words end at blanks, tabs and line ends, and the empty line is passed over. An empty word
  // signals the end of the file.
  for (const char *want : {"alpha", "beta", "gamma", ""}) {
    ReadWordFromTextFile(f, word);
    EXPECT_EQ(word, QString::fromLatin1(want));
  }
  // The words above have used up the file, yet the count covers all 3 lines, and the next ReadChar
  // gives the first blank: counting starts at the top and goes back there.
  EXPECT_EQ(CountLinesOfTextFile(f), 3);
  QChar first;
  ASSERT_TRUE(f.ReadChar(first));
  EXPECT_EQ(first, u' ');
  QString line;
  // With the flag true "GAM" finds "gamma"; with false the search fails, gives 0 and clears the
  // line left from the call before.
  EXPECT_EQ(FindLineInTextFile(Path(QStringLiteral("w.txt")), QStringLiteral("GAM"), true, line),
            1);
  EXPECT_EQ(line, QStringLiteral("gamma"));
  EXPECT_EQ(FindLineInTextFile(Path(QStringLiteral("w.txt")), QStringLiteral("GAM"), false, line),
            0);
  EXPECT_TRUE(line.isEmpty());
  EXPECT_THROW(FindLineInTextFile(Path(QStringLiteral("none")), QStringLiteral("x"), true, line),
               EQKTFileSysError);
}

TEST_F(TempFolder, CountLinesReportsEveryThousand) {
  QByteArray text;
  for (int i = 0; i < 2500; ++i) text += "line\n";
  Write(QStringLiteral("n.txt"), text);
  std::vector<int> progress;
  // Progress comes only at full thousands. The 2500 lines give calls at 1000 and 2000 and none at
  // the end.
  EXPECT_EQ(CountLinesOfFile(Path(QStringLiteral("n.txt")), [&](int n) { progress.push_back(n); }),
            2500);
  EXPECT_EQ(progress, (std::vector<int>{1000, 2000}));
  Write(QStringLiteral("empty.txt"), "");
  EXPECT_EQ(CountLinesOfFile(Path(QStringLiteral("empty.txt"))), 0);
  EXPECT_THROW(CountLinesOfFile(Path(QStringLiteral("none"))), EQKTFileSysError);
}

TEST_F(TempFolder, DetectFileEncodingByMark) {
  // The mark FF FE 00 00 begins like the shorter FF FE, so the four-byte mark has to be tested
  // first. Arrays containing zero bytes are given their length, as the constructor would otherwise
  // stop at the first zero.
  const std::vector<std::pair<QByteArray, int>> cases = {
      {QByteArray("\xEF\xBB\xBFx"), 5},
      {QByteArray("\xFF\xFE\x00\x00", 4), 2},
      {QByteArray("\x00\x00\xFE\xFF", 4), 3},
      {QByteArray("\xFF\xFEx\x00", 4), 0},
      {QByteArray("\xFE\xFFxy"), 1},
      {QByteArray("{\\rtf1"), 4},
      {QByteArray("plain"), 6},
      {QByteArray(), 6},
      {QByteArray("\xFF\xFE"), 2}};  // missing bytes count as 00
  for (const auto &[bytes, code] : cases) {
    Write(QStringLiteral("e.txt"), bytes);
    EXPECT_EQ(DetectFileEncoding(Path(QStringLiteral("e.txt"))), code) << bytes.toHex().data();
  }
  EXPECT_THROW(DetectFileEncoding(Path(QStringLiteral("none"))), EQKTFileSysError);
}

// One header text with the values it should give. The four flags are compared only when the result
// is 0, so failing cases leave them out.
struct THeaderCase {
  const char *name;
  const char *text;
  int result, nFeat, nObj;
  bool clInf = false, namFeat = false, namObj = false, nominal = false;
};

// The second parameter picks the reader: true for the open stream, false for the file name.
class ASCHeaderTest : public testing::TestWithParam<std::tuple<THeaderCase, bool>> {
 protected:
  QTemporaryDir dir;
};

TEST_P(ASCHeaderTest, ReadsTheFourLines) {
  const auto &[c, fromStream] = GetParam();
  QByteArray bytes(c.text);
  // A data row after the header lets the stream case check where reading stopped.
  bytes += "1 2 3\r\n";
  QString comment;
  // The -9 shows whether a count was written at all, and flags starting as true show that a false
  // is really stored.
  int nFeat = -9, nObj = -9;
  bool clInf = true, namFeat = true, namObj = true, nominal = true;
  int result;
  if (fromStream) {
    QBuffer buf(&bytes);
    buf.open(QIODevice::ReadOnly);
    result = ReadASCHeaderFromStream(buf, comment, nFeat, nObj, clInf, namFeat, namObj, nominal);
    if (result == 0) {
      // After success the stream must stand exactly at the first data row, so that a caller can go
      // on reading there.
      EXPECT_EQ(buf.readAll(), QByteArray("1 2 3\r\n"));
    }
  } else {
    const QString name = dir.filePath(QStringLiteral("h.asc"));
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    // Closing flushes the text to disk before the reader opens the file by name.
    f.close();
    result = ReadHeaderOfASC(name, comment, nFeat, nObj, clInf, namFeat, namObj, nominal);
  }
  EXPECT_EQ(result, c.result);
  // The title is expected in the failing cases too, since it is read before anything that can fail
  // here.
  EXPECT_EQ(comment, QStringLiteral("title"));
  EXPECT_EQ(nFeat, c.nFeat);
  EXPECT_EQ(nObj, c.nObj);
  if (c.result != 0) return;
  EXPECT_EQ(clInf, c.clInf);
  EXPECT_EQ(namFeat, c.namFeat);
  EXPECT_EQ(namObj, c.namObj);
  EXPECT_EQ(nominal, c.nominal);
}

// Seven texts run through both readers, 14 tests in all. "2 columns" counts as 2, text behind the
// flags is ignored, and three flags suffice, leaving the fourth false. A bad count is still
// stored: zero columns gives -1 with nFeat 0 and nObj untouched at -9, and negative rows gives -2
// with nObj -2.
INSTANTIATE_TEST_SUITE_P(
    Headers, ASCHeaderTest,
    testing::Combine(
        testing::Values(
            THeaderCase{"MixedCaseFlags", "title\r\n3\r\n5\r\ntrue false TRUE\r\n", 0, 3, 5, true,
                        false, true, false},
            THeaderCase{"WriterComment",
                        "title\r\n2 columns\r\n4\r\n TRUE\tTRUE FALSE\tTrue\t;row attributes\r\n",
                        0, 2, 4, true, true, false, true},
            THeaderCase{"LfOnly", "title\n3\n5\nFALSE FALSE FALSE FALSE\n", 0, 3, 5, false, false,
                        false, false},
            THeaderCase{"TooFewFlags", "title\r\n3\r\n5\r\nTRUE FALSE\r\n", -3, 3, 5},
            THeaderCase{"ZeroColumns", "title\r\n0\r\n5\r\nTRUE TRUE TRUE\r\n", -1, 0, -9},
            THeaderCase{"NoColumnCount", "title\r\nx\r\n5\r\n", -1, -9, -9},
            THeaderCase{"NegativeRows", "title\r\n3\r\n-2\r\n", -2, 3, -2}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<THeaderCase, bool>> &info) {
      // Test names must be unique, so the reader is added, as in "LfOnlyStream" and "LfOnlyFile".
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "Stream" : "File");
    });

TEST(ASCHeader, MissingFileGivesItsCode) {
  QString comment;
  int nFeat = 0, nObj = 0;
  bool a, b, c, d;
  // The code -4 belongs to the reader that opens the file itself; the stream reader is handed an
  // open device.
  EXPECT_EQ(ReadHeaderOfASC(QStringLiteral("/nonexistent/h.asc"), comment, nFeat, nObj, a, b, c, d),
            -4);
}
