// One-call registry helpers on a temporary registry folder.
#include "foundation/registryhelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A key several levels deep is needed: the last test expects SetRegValue to throw for a path of
// just two levels.
const QString Key = QStringLiteral("Software\\Korvel\\Varelo\\Tests");

// googletest builds a new fixture object for each test, so each one starts with its own empty
// temporary folder and sees no keys left by another.
class RegistryHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test writes anywhere but in the
    // temporary folder.
    ASSERT_TRUE(FDir.isValid());
    SetRegistryFolder(FDir.path());
  }
  // Runs before FDir is destroyed, so the registry code has let go of the folder by the time it is
  // deleted.
  void TearDown() override { SetRegistryFolder(QString()); }
  QTemporaryDir FDir;
};

TEST_F(RegistryHelpersTest, ValuesByType) {
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey(Key, true));
  reg.WriteInteger(QStringLiteral("Dword"), 42);
  reg.WriteBinaryData(QStringLiteral("Blob"), QByteArray("\x01\x02", 2));
  // Root 0 finds what TRegistry wrote under its default root, and "dword" matches "Dword", so
  // value names ignore case.
  EXPECT_EQ(GetRegValue(0, Key, QStringLiteral("dword")), QStringLiteral("42"));
  // A type with no text form gives a message instead of an empty string, which keeps it apart from
  // a missing value.
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, Key, QStringLiteral("Blob")),
            QStringLiteral("ERROR (unknown type)"));
  // A missing value, a missing key and a root without the key all give the same empty string; the
  // result alone can't tell them apart.
  EXPECT_EQ(GetRegValue(0, Key, QStringLiteral("Missing")), QString());
  EXPECT_EQ(GetRegValue(0, Key + QStringLiteral("\\None"), QStringLiteral("Dword")), QString());
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, Key, QStringLiteral("Dword")), QString());
}

// One stored text and what each of the three typed getters must make of it.
struct ConversionCase {
  const char *text;
  int asInt;
  double asDouble;
  bool asBool;
};

TEST_F(RegistryHelpersTest, Conversions) {
  // Each getter reads as much as it understands: for " -2e3x" the integer stops at "e" and gives
  // -2, while the double takes the exponent and gives -2000. Comma and point both work as decimal
  // separator. 99999999999 doesn't fit an int, so that getter gives 0.
  for (const ConversionCase &c : {ConversionCase{"3,5", 3, 3.5, false},
                                  {"3.5", 3, 3.5, false},
                                  {" -2e3x", -2, -2000, false},
                                  {"TRUE", 0, 0, true},
                                  {"true", 0, 0, true},
                                  {"yes", 0, 0, false},
                                  {"99999999999", 0, 99999999999.0, false},
                                  {"", 0, 0, false}}) {
    SetRegValue(0, Key, QStringLiteral("v"), QString::fromLatin1(c.text));
    EXPECT_EQ(GetRegValueAsInt(0, Key, QStringLiteral("v")), c.asInt) << c.text;
    EXPECT_EQ(GetRegValueAsDouble(0, Key, QStringLiteral("v")), c.asDouble) << c.text;
    EXPECT_EQ(GetRegValueAsBoolean(0, Key, QStringLiteral("v")), c.asBool) << c.text;
  }
  EXPECT_EQ(GetRegValueAsInt(0, Key, QStringLiteral("missing")), 0);
  EXPECT_EQ(GetRegValueAsDouble(0, Key, QStringLiteral("missing")), 0);
  EXPECT_FALSE(GetRegValueAsBoolean(0, Key, QStringLiteral("missing")));
}

TEST_F(RegistryHelpersTest, KeysAndValuesAreCreatedListedAndDeleted) {
  const QString deep = Key + QStringLiteral("\\a\\b\\c");
  EXPECT_FALSE(RegKeyExists(0, deep));
  // One write creates the missing keys a, b and c on the way down.
  SetRegValue(0, deep, QStringLiteral("Name"), QStringLiteral("x"));
  SetRegValue(0, Key + QStringLiteral("\\a\\other"), QStringLiteral("Name"), QStringLiteral("y"));
  SetRegValue(0, Key + QStringLiteral("\\a"), QStringLiteral("Second"), QStringLiteral("z"));
  EXPECT_TRUE(RegKeyExists(0, deep));
  EXPECT_TRUE(RegValueExists(0, deep, QStringLiteral("NAME")));
  EXPECT_FALSE(RegValueExists(0, deep, QStringLiteral("Other")));

  // The stale entry proves that the list is replaced, not appended to.
  QStringList names{QStringLiteral("stale")};
  // Direct children count, not deeper ones: "b" and "other" are listed, "c" is not.
  EXPECT_EQ(GetAllRegSubkeys(0, Key + QStringLiteral("\\a"), names), 2);
  EXPECT_EQ(names, (QStringList{QStringLiteral("b"), QStringLiteral("other")}));
  EXPECT_EQ(GetAllRegValueNames(0, Key + QStringLiteral("\\a"), names), 1);
  EXPECT_EQ(names, QStringList{QStringLiteral("Second")});
  EXPECT_EQ(GetAllRegSubkeys(0, Key + QStringLiteral("\\missing"), names), 0);
  EXPECT_TRUE(names.isEmpty());
  names = QStringList{QStringLiteral("stale")};
  EXPECT_EQ(GetAllRegValueNames(0, Key + QStringLiteral("\\missing"), names), 0);
  EXPECT_TRUE(names.isEmpty());

  // The first call removes the value, so the same call repeated has nothing to delete and returns
  // false.
  EXPECT_TRUE(DeleteRegValue(0, deep, QStringLiteral("name")));
  EXPECT_FALSE(DeleteRegValue(0, deep, QStringLiteral("name")));
  EXPECT_FALSE(DeleteRegValue(0, Key + QStringLiteral("\\missing"), QStringLiteral("Name")));
  // Deleting a key takes its whole subtree with it, and key names ignore case too: "\A" removes
  // "\a" and "\a\other".
  EXPECT_TRUE(DeleteRegKey(0, Key + QStringLiteral("\\A")));
  EXPECT_FALSE(RegKeyExists(0, Key + QStringLiteral("\\a\\other")));
  EXPECT_FALSE(DeleteRegKey(0, Key + QStringLiteral("\\a")));
}

// Three separate causes raise: the machine-wide root, a key too near the top, and a slash in the
// value name.
TEST_F(RegistryHelpersTest, SetRegValueRaisesWhenNothingCanBeWritten) {
  EXPECT_THROW(SetRegValue(HKEY_LOCAL_MACHINE, Key, QStringLiteral("v"), QStringLiteral("x")),
               ERegistryException);
  EXPECT_THROW(
      SetRegValue(0, QStringLiteral("Software\\Korvel"), QStringLiteral("v"), QStringLiteral("x")),
      ERegistryException);
  EXPECT_THROW(SetRegValue(0, Key, QStringLiteral("a/b"), QStringLiteral("x")), ERegistryException);
}

}  // namespace
