// The registry layer on INI files: key paths, case-insensitive lookup, value types, roots.
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs TRegistry against a temporary folder of its own for each test, and checks the results both
// through its calls and as files on disk. SetUp points the registry layer at that folder and
// TearDown replaces the setting, which the TRegistry objects share. A key path such as
// Software\Korvel\Varelo stands for the file Korvel/Varelo.conf, and the keys below it are groups
// in that file. Write stores a value through a short-lived TRegistry, so later reads in a test go
// through another object.
const QString VareloKey = QStringLiteral("Software\\Korvel\\Varelo");

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test writes without a folder of
    // its own.
    ASSERT_TRUE(FDir.isValid());
    SetRegistryFolder(FDir.path());
  }
  void TearDown() override { SetRegistryFolder(QString()); }

  QString FilePath(const QString &rel) const { return QDir(FDir.path()).filePath(rel); }
  // A file that cannot be opened gives a null string, so a missing file fails the caller's
  // contains checks instead of ending the test.
  QString FileText(const QString &rel) const {
    QFile f(FilePath(rel));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  void Write(const QString &key, const QString &name, const QString &value) {
    TRegistry reg;
    // The assertion leaves only this helper: the test is marked as failed but goes on after the
    // call.
    ASSERT_TRUE(reg.OpenKey(key, true));
    reg.WriteString(name, value);
  }

  QTemporaryDir FDir;
};

TEST_F(RegistryTest, KeyBelowApplicationIsGroupOfItsFile) {
  Write(VareloKey + QStringLiteral("\\lastfiles"), QStringLiteral("File1"),
        QStringLiteral("a.txt"));
  Write(VareloKey, QStringLiteral("Language"), QStringLiteral("en"));
  const QString text = FileText(QStringLiteral("Korvel/Varelo.conf"));
  // The expected text spans the line break, so File1 must come directly under its header, and the
  // later write to the application key must leave the group whole.
  EXPECT_TRUE(text.contains(QStringLiteral("[lastfiles]\nFile1=a.txt"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Language=en"))) << text.toStdString();
}

TEST_F(RegistryTest, KeysAndValuesAreFoundWithoutRegardToCase) {
  Write(VareloKey + QStringLiteral("\\LastFiles"), QStringLiteral("File1"),
        QStringLiteral("a.txt"));
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\korvel\\VARELO\\lastfiles"), false));
  // CurrentPath gives the stored spelling, not the requested one: lastfiles was asked for and
  // LastFiles comes back.
  EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Korvel\\Varelo\\LastFiles"));
  EXPECT_EQ(reg.ReadString(QStringLiteral("FILE1")), QStringLiteral("a.txt"));
  // Writing under another case has to replace File1; a second entry would show up in
  // GetValueNames.
  reg.WriteString(QStringLiteral("file1"), QStringLiteral("b.txt"));
  EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("File1")});
  EXPECT_EQ(reg.ReadString(QStringLiteral("File1")), QStringLiteral("b.txt"));
  EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("korvel"))));
}

TEST_F(RegistryTest, ValuesReadBackWithTheirTypes) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(VareloKey + QStringLiteral("\\types"), true));
  reg.WriteInteger(QStringLiteral("Count"), -42);
  reg.WriteFloat(QStringLiteral("Scale"), 0.1);
  reg.WriteBool(QStringLiteral("Flag"), true);
  // Outer spaces, the comma, the semicolon and the equals sign can all be altered or cut by INI
  // syntax unless they are quoted or escaped.
  reg.WriteString(QStringLiteral("Text"), QStringLiteral(" a, b; c=d "));
  // The explicit length is needed because the data starts with a zero byte, where a plain C string
  // would end.
  reg.WriteBinaryData(QStringLiteral("Blob"), QByteArray("\x00\x01\xff", 3));

  // The first object is still open here, so its values must be visible to another object without
  // waiting for its destruction.
  TRegistry again;
  ASSERT_TRUE(again.OpenKeyReadOnly(VareloKey + QStringLiteral("\\types")));
  EXPECT_EQ(again.ReadString(QStringLiteral("Count")), QStringLiteral("-42"));
  EXPECT_EQ(again.ReadInteger(QStringLiteral("count")), -42);
  // Compared exactly: the double must survive its way through text, and the same value read as a
  // string must be 0.1 without extra digits.
  EXPECT_EQ(again.ReadFloat(QStringLiteral("Scale")), 0.1);
  EXPECT_EQ(again.ReadString(QStringLiteral("Scale")), QStringLiteral("0.1"));
  EXPECT_TRUE(again.ReadBool(QStringLiteral("Flag")));
  EXPECT_EQ(again.ReadString(QStringLiteral("Text")), QStringLiteral(" a, b; c=d "));
  EXPECT_EQ(again.GetDataType(QStringLiteral("Text")), rdString);
  EXPECT_EQ(again.GetDataType(QStringLiteral("Blob")), rdBinary);
  EXPECT_EQ(again.ReadBinaryData(QStringLiteral("Blob")), QByteArray("\x00\x01\xff", 3));
  EXPECT_EQ(again.GetDataType(QStringLiteral("Missing")), rdUnknown);
}

TEST_F(RegistryTest, WrongTypesAndMissingValues) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(VareloKey, true));
  reg.WriteString(QStringLiteral("Word"), QStringLiteral("abc"));
  reg.WriteBinaryData(QStringLiteral("Blob"), QByteArray("xy"));
  // A missing value reads as empty text or empty bytes, but raises when read as a number.
  EXPECT_EQ(reg.ReadString(QStringLiteral("Missing")), QString());
  EXPECT_TRUE(reg.ReadBinaryData(QStringLiteral("Missing")).isEmpty());
  EXPECT_THROW(reg.ReadInteger(QStringLiteral("Missing")), ERegistryException);
  EXPECT_THROW(reg.ReadInteger(QStringLiteral("Word")), ERegistryException);
  EXPECT_THROW(reg.ReadFloat(QStringLiteral("Word")), ERegistryException);
  EXPECT_THROW(reg.ReadString(QStringLiteral("Blob")), ERegistryException);
  EXPECT_THROW(reg.ReadBinaryData(QStringLiteral("Word")), ERegistryException);
}

TEST_F(RegistryTest, HandEditedListLineReadsAsOneText) {
  // Opening a file for writing does not create its folder, and no registry write has made it yet.
  QDir().mkpath(FilePath(QStringLiteral("Korvel")));
  QFile f(FilePath(QStringLiteral("Korvel/Varelo.conf")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Without quotes, QSettings takes such a line as a list of two strings; ReadString has to return
  // the single text "a, b".
  f.write("[opts]\nList=a, b\n");
  f.close();
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(VareloKey + QStringLiteral("\\Opts")));
  EXPECT_EQ(reg.ReadString(QStringLiteral("list")), QStringLiteral("a, b"));
}

TEST_F(RegistryTest, KeyNamesAtEveryLevel) {
  Write(VareloKey + QStringLiteral("\\a\\deep"), QStringLiteral("v"), QStringLiteral("1"));
  Write(VareloKey + QStringLiteral("\\b"), QStringLiteral("v"), QStringLiteral("1"));
  Write(QStringLiteral("Software\\Korvel\\Relocan"), QStringLiteral("v"), QStringLiteral("1"));
  TRegistry reg;
  // No key is open yet, so the names are those directly below the root.
  EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Software")});
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software"), false));
  EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Korvel")});
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Korvel"), false));  // relative to the open key
  EXPECT_EQ(reg.GetKeyNames(), (QStringList{QStringLiteral("Relocan"), QStringLiteral("Varelo")}));
  // The leading backslash starts at the root again; without it the path would be looked up below
  // the open key Software\Korvel.
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\") + VareloKey, false));
  // The key a is listed although only a\deep holds a value. The extra parentheses keep the macro
  // from splitting the list at its comma.
  EXPECT_EQ(reg.GetKeyNames(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_TRUE(reg.KeyExists(QStringLiteral("A\\DEEP")));
  EXPECT_FALSE(reg.KeyExists(QStringLiteral("a\\missing")));
}

TEST_F(RegistryTest, DeleteKeyRemovesSubkeysAndFiles) {
  Write(VareloKey + QStringLiteral("\\a\\deep"), QStringLiteral("v"), QStringLiteral("1"));
  Write(VareloKey + QStringLiteral("\\b"), QStringLiteral("v"), QStringLiteral("1"));
  TRegistry reg;
  // The key a has no value of its own, yet deleting it succeeds and takes a\deep along; a second
  // delete finds nothing and returns false.
  EXPECT_TRUE(reg.DeleteKey(VareloKey + QStringLiteral("\\A")));
  EXPECT_FALSE(reg.KeyExists(VareloKey + QStringLiteral("\\a\\deep")));
  EXPECT_TRUE(reg.KeyExists(VareloKey + QStringLiteral("\\b")));
  EXPECT_FALSE(reg.DeleteKey(VareloKey + QStringLiteral("\\a")));

  // The group b is still in the file at this point, so deleting the application key must remove
  // the whole file and not just the key's own values.
  EXPECT_TRUE(reg.DeleteKey(VareloKey));
  EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("Korvel/Varelo.conf"))));
  EXPECT_FALSE(reg.KeyExists(VareloKey + QStringLiteral("\\b")));
  Write(VareloKey, QStringLiteral("v"), QStringLiteral("2"));
  EXPECT_TRUE(reg.DeleteKey(QStringLiteral("Software\\Korvel")));
  EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("Korvel"))));
  EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Software")));
}

TEST_F(RegistryTest, OtherRootsAndOutsideKeysAreAbsent) {
  // The key exists under the default root, so its absence below shows that the roots are kept
  // apart, not that the store is empty.
  Write(VareloKey, QStringLiteral("v"), QStringLiteral("1"));
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG}) {
    TRegistry reg(root);
    EXPECT_FALSE(reg.KeyExists(VareloKey));
    EXPECT_FALSE(reg.OpenKey(VareloKey, true));
    EXPECT_TRUE(reg.GetKeyNames().isEmpty());
    EXPECT_THROW(reg.WriteString(QStringLiteral("v"), QStringLiteral("x")), ERegistryException);
  }
  TRegistry reg;
  // Taken as folder names, the parts with two dots would lead to other folders, out of the
  // registry folder in the second path. The folder listing afterwards shows that the refused paths
  // left nothing in it.
  for (const char *key : {"Environment", "Software\\..\\..\\x\\y", "Software\\Korvel\\..\\x"})
    EXPECT_FALSE(reg.OpenKey(QString::fromLatin1(key), true)) << key;
  EXPECT_EQ(QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Korvel")});
}

TEST_F(RegistryTest, WritesThatCannotBeStoredRaise) {
  TRegistry reg;
  EXPECT_THROW(reg.WriteString(QStringLiteral("v"), QStringLiteral("x")), ERegistryException);
  // This key can be opened but stands for a folder, not a file, so there is no place for a value
  // and the write raises.
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Korvel"), true));
  EXPECT_THROW(reg.WriteString(QStringLiteral("v"), QStringLiteral("x")), ERegistryException);
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("Varelo"), true));
  // QSettings uses slashes in a name to separate groups, so such a name could not be kept as one
  // value.
  for (const char *name : {"", "a/b", "a\\b"})
    EXPECT_THROW(reg.WriteString(QString::fromLatin1(name), QStringLiteral("x")),
                 ERegistryException);
  reg.WriteString(QStringLiteral("v"), QStringLiteral("x"));
  // Opening read-only changes what the same object allows: WriteString raises, while DeleteValue
  // only returns false and leaves the value for the next check.
  ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\") + VareloKey));
  EXPECT_THROW(reg.WriteString(QStringLiteral("v"), QStringLiteral("y")), ERegistryException);
  EXPECT_FALSE(reg.DeleteValue(QStringLiteral("v")));
  ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\") + VareloKey, false));
  EXPECT_TRUE(reg.DeleteValue(QStringLiteral("V")));
  EXPECT_FALSE(reg.ValueExists(QStringLiteral("v")));
  EXPECT_FALSE(reg.DeleteValue(QStringLiteral("v")));
}

TEST_F(RegistryTest, GeneralGroupNameRoundTrips) {
  // QSettings writes values without a group under [General], so a key of that name could collide
  // with the application key's own values. Both hold a v here, and each must keep its own text.
  Write(VareloKey + QStringLiteral("\\General"), QStringLiteral("v"), QStringLiteral("in group"));
  Write(VareloKey, QStringLiteral("v"), QStringLiteral("at top"));
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(VareloKey + QStringLiteral("\\general")));
  EXPECT_EQ(reg.ReadString(QStringLiteral("v")), QStringLiteral("in group"));
  ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("\\") + VareloKey));
  EXPECT_EQ(reg.ReadString(QStringLiteral("v")), QStringLiteral("at top"));
}

}  // namespace
