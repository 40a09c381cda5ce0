// Script packages: entry names, the good packages, every bad one (Python files in a VrloPascal
// package among them) refused with nothing written, the caps counted while inflating and an
// existing package folder replaced.
#include "scripting/manager/scriptpackage.h"

#include "tests/scriptmanager/manager_helpers.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {

struct TNameCase {
  const char *Name;
  const char *Path;  // empty: refused
};

TEST(PackageEntryPath, NamesBelowTheFolderPassAndOthersAreRefused) {
  const TNameCase cases[] = {
      {"a.iscr", "a.iscr"},
      {"sub/b.py", "sub/b.py"},
      {"sub\\b.py", "sub/b.py"},
      {"./sub//b.py", "sub/b.py"},
      {"sub/", "sub/"},
      {"a..b.iscr", "a..b.iscr"},
      {"../x", ""},
      {"..\\x", ""},
      {"a/../../x", ""},
      {"a/../b", ""},
      {"/tmp/x", ""},
      {"\\tmp\\x", ""},
      {"C:\\x", ""},
      {"c:x", ""},
      {"a\nb", ""},
      {"", ""},
      {"./", ""},
  };
  for (const TNameCase &c : cases) {
    QString reason;
    const QString path = PackageEntryPath(QString::fromUtf8(c.Name), reason);
    EXPECT_EQ(path, QString::fromUtf8(c.Path)) << c.Name;
    EXPECT_EQ(reason.isEmpty(), path.size() > 0) << c.Name;
  }
}

class Packages : public testing::Test {
 protected:
  QString Folder(const char *Name) const { return Scripts + u'/' + QLatin1String(Name); }

  QTemporaryDir Dir;
  QString Scripts = Dir.filePath(QStringLiteral("scripts"));
};

TEST_F(Packages, GoodPackageUnpacksIntoItsFolder) {
  const TPackageResult r = UnpackScriptPackage(TPackageCopy(Fixture("good.ispk")), Folder("good"));
  ASSERT_TRUE(r.OK) << r.Message().toStdString();
  EXPECT_EQ(r.Files, 3);
  EXPECT_EQ(Tree(Scripts), QStringList({"good/", "good/demo.iscr", "good/readme.txt", "good/sub/",
                                        "good/sub/helper.iscr"}));
  EXPECT_EQ(ReadText(Folder("good") + "/readme.txt"), "two scripts\r\n");
  EXPECT_TRUE(QFileInfo(Folder("good")).permissions() & QFile::ReadOther);
  EXPECT_EQ(QFileInfo(Folder("good") + "/readme.txt").lastModified().toString("yyyy-MM-dd HH:mm"),
            "2024-05-06 07:08");
}

struct TBadCase {
  const char *Package;
  const char *Entry;  // the entry the refusal names
};

class BadPackages : public Packages, public testing::WithParamInterface<TBadCase> {};

TEST_P(BadPackages, AreRefusedWithNothingWritten) {
  const TBadCase &c = GetParam();
  // Once into a missing folder, once over an installed package that must stay as it was.
  for (const bool existing : {false, true}) {
    if (existing) WriteText(Folder("pkg") + "/old.iscr", "old");
    const QStringList before = Tree(Scripts);
    const TPackageResult r = UnpackScriptPackage(TPackageCopy(Fixture(c.Package)), Folder("pkg"));
    EXPECT_FALSE(r.OK) << c.Package;
    EXPECT_EQ(r.Entry, QString::fromUtf8(c.Entry))
        << c.Package << ": " << r.Message().toStdString();
    EXPECT_FALSE(r.Reason.isEmpty());
    EXPECT_EQ(Tree(Scripts), before) << c.Package;
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("x")));
  }
  EXPECT_EQ(ReadText(Folder("pkg") + "/old.iscr"), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadPackages,
    testing::Values(TBadCase{"bad_parent.ispk", "../x"}, TBadCase{"bad_absolute.ispk", "/tmp/x"},
                    TBadCase{"bad_nested.ispk", "a/../../x"},
                    TBadCase{"bad_backslash.ispk", "..\\x"}, TBadCase{"bad_drive.ispk", "C:\\x"},
                    TBadCase{"bad_link.ispk", "link"},
                    TBadCase{"bad_duplicate.ispk", "sub\\twice.iscr"},
                    TBadCase{"bad_claims2gib.ispk", "big.bin"},
                    TBadCase{"bad_lying.ispk", "lying.bin"}, TBadCase{"notazip.ispk", ""},
                    // A VrloPascal package installs no Python: no user button of it runs Python
                    // unasked, and no module of it answers an import of the scripts beside it.
                    TBadCase{"python_button.ispk", "a_normalize.py"},
                    TBadCase{"python_module.ispk", "skops/__init__.py"},
                    TBadCase{"python_pth.ispk", "skops/evil.pth"},
                    TBadCase{"python_so.ispk", "skops/_native.cpython-311-x86_64-linux-gnu.so"},
                    TBadCase{"python_pyc.ispk", "mod.PYC"}, TBadCase{"python_pyo.ispk", "mod.pyo"},
                    TBadCase{"python_pyw.ispk", "win.pyw"}, TBadCase{"python_pyd.ispk", "ext.pyd"}),
    [](const testing::TestParamInfo<TBadCase> &i) {
      return QString::fromLatin1(i.param.Package).section(u'.', 0, 0).toStdString();
    });

struct TCopyCase {
  QString Package;
  int64_t MaxPackageBytes;
  const char *Reason;
};

// Only a plain file within the cap is copied, and a pipe at the name does not stall the program;
// a failed copy is the refusal of the check and of the unpack.
TEST_F(Packages, ACopyIsTakenOnlyOfAPlainFileWithinTheCap) {
  const QString fifo = Dir.filePath(QStringLiteral("pipe.ispk"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const TCopyCase cases[] = {
      {fifo, TPackageLimits().MaxPackageBytes, "the package is no file"},
      {Dir.path(), TPackageLimits().MaxPackageBytes, "the package is no file"},
      {Dir.filePath(QStringLiteral("missing.ispk")), TPackageLimits().MaxPackageBytes,
       "the package cannot be opened"},
      {Fixture("good.ispk"), 100, "the package is larger than 100 bytes"},
  };
  for (const TCopyCase &c : cases) {
    TPackageLimits limits;
    limits.MaxPackageBytes = c.MaxPackageBytes;
    const TPackageCopy copy(c.Package, limits);
    EXPECT_FALSE(copy.Ok()) << c.Reason;
    EXPECT_EQ(copy.Reason(), QString::fromLatin1(c.Reason));
    EXPECT_EQ(CheckScriptPackage(copy).Reason, copy.Reason());
    EXPECT_EQ(UnpackScriptPackage(copy, Folder("pkg")).Reason, copy.Reason());
  }
  EXPECT_TRUE(Tree(Scripts).isEmpty()) << Tree(Scripts).join(' ').toStdString();
}

TEST_F(Packages, CapsOnEntriesAndInflatedBytes) {
  TPackageLimits few;
  few.MaxEntries = 3;
  TPackageResult r = UnpackScriptPackage(TPackageCopy(Fixture("good.ispk")), Folder("good"), few);
  EXPECT_FALSE(r.OK);
  EXPECT_TRUE(r.Entry.isEmpty());
  EXPECT_TRUE(r.Reason.contains("4 entries")) << r.Reason.toStdString();
  // Each entry fits the cap alone, their sum does not (bad_lying.ispk shows the count while
  // they inflate).
  TPackageLimits small;
  small.MaxBytes = 120;
  r = UnpackScriptPackage(TPackageCopy(Fixture("good.ispk")), Folder("good"), small);
  EXPECT_FALSE(r.OK);
  EXPECT_EQ(r.Entry, "sub/helper.iscr");
  EXPECT_TRUE(r.Reason.contains("more than 120 bytes")) << r.Reason.toStdString();
  EXPECT_TRUE(Tree(Scripts).isEmpty()) << Tree(Scripts).join(' ').toStdString();
}

TEST_F(Packages, ExistingFolderIsReplacedKeepingFilesThePackageLacks) {
  WriteText(Folder("tools") + "/clean.py", "old clean");
  WriteText(Folder("tools") + "/mine/settings.txt", "kept");
  WriteText(Folder("tools") + "/lib/own.py", "kept too");
  const TPackageResult r =
      UnpackScriptPackage(TPackageCopy(Fixture("tools.pypk")), Folder("tools"));
  ASSERT_TRUE(r.OK) << r.Message().toStdString();
  EXPECT_EQ(Tree(Scripts),
            QStringList({"tools/", "tools/clean.py", "tools/lib/", "tools/lib/own.py",
                         "tools/lib/plot.py", "tools/mine/", "tools/mine/settings.txt"}));
  EXPECT_TRUE(ReadText(Folder("tools") + "/clean.py").contains("Cleans the data"));
  EXPECT_EQ(ReadText(Folder("tools") + "/mine/settings.txt"), "kept");
}

}  // namespace
