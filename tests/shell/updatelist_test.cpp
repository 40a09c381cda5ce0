// The update list without a network: signatures, error texts, versions, target folders, rows.
#include "shell/updatelist.h"

#include "shell/updatesignature.h"
#include "shellfixture.h"
#include "updateserver.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>

namespace {

TEST(UpdateSignature, AcceptsOpensslsSignatureOfTheExactBytesOnly) {
  const QByteArray list = TestFile("update_sample.txt");
  const QByteArray signature = TestFile("update_sample.txt.sig");
  const QByteArray key = PublicKeyFromHex(TestPublicKey("update_sign"));
  ASSERT_EQ(key.size(), 32);
  EXPECT_TRUE(VerifyEd25519(list, signature, key));
  EXPECT_EQ(SignWithTestKey(list, "update_sign"), signature);  // Ed25519 is deterministic
  EXPECT_FALSE(VerifyEd25519(list + " ", signature, key));
  EXPECT_FALSE(VerifyEd25519(list, signature, PublicKeyFromHex(TestPublicKey("update_foreign"))));
  EXPECT_FALSE(VerifyEd25519(list, signature.left(63), key));
  EXPECT_FALSE(VerifyEd25519(list, signature, key.left(31)));
}

TEST(UpdateSignature, PublicKeysAreSixtyFourHexDigits) {
  EXPECT_EQ(PublicKeyFromHex(QString(64, u'a')).size(), 32);
  EXPECT_EQ(PublicKeyFromHex(" " + QString(64, u'F') + " ").size(), 32);
  EXPECT_TRUE(PublicKeyFromHex(QString(63, u'a')).isEmpty());
  EXPECT_TRUE(PublicKeyFromHex(QString(62, u'a') + "xy").isEmpty());
  EXPECT_TRUE(PublicKeyFromHex(QString()).isEmpty());
}

TEST(UpdateList, ErrorBitsGiveTheirKeysInBitOrder) {
  EXPECT_EQ(ErrorBitsToText(0), "");
  EXPECT_EQ(ErrorBitsToText(4), "MSG_EF_HTTPFAULT");
  EXPECT_EQ(ErrorBitsToText(1 | 4 | 16),
            "MSG_EF_SRVNOTREADY; MSG_EF_HTTPFAULT; MSG_EF_FILENOTFOUND");
  EXPECT_EQ(ErrorBitsToText(32 | 64 | 128), "MSG_EF_BADSIGNATURE; MSG_EF_TIMEOUT");
}

TEST(UpdateList, VersionsCompareAsNumbers) {
  EXPECT_TRUE(VersionIsNewer("10.000", "5.200"));
  EXPECT_TRUE(VersionIsNewer("5.210", "5.200"));
  EXPECT_FALSE(VersionIsNewer("5.200", "5.200"));
  EXPECT_FALSE(VersionIsNewer("5.1", "5.200"));
  EXPECT_DOUBLE_EQ(VersionValue("5.210 beta"), 5.21);
  EXPECT_DOUBLE_EQ(VersionValue("abc"), 0);
}

TEST(UpdateList, AddressesAreHttpsWithOneSlashAtTheEnd) {
  EXPECT_EQ(UpdateBaseAddress("https://h.org/upd"), "https://h.org/upd/");
  EXPECT_EQ(UpdateBaseAddress("https://h.org/upd/"), "https://h.org/upd/");
  EXPECT_EQ(UpdateBaseAddress("https://h.org\\upd\\"), "https://h.org/upd/");
  EXPECT_TRUE(UpdateBaseAddress("").startsWith("https://"));
  EXPECT_TRUE(IsSecureAddress("https://127.0.0.1:4433/"));
  EXPECT_FALSE(IsSecureAddress("http://127.0.0.1:4433/"));
  EXPECT_FALSE(IsSecureAddress("ftp://h.org/"));
  EXPECT_FALSE(IsSecureAddress("https:///nohost"));
  // The built-in address is a placeholder: no start-up check until one is set.
  EXPECT_TRUE(IsPlaceholderAddress(UpdateBaseAddress("")));
  EXPECT_FALSE(UpdateCheckAtStartPossible(""));
  EXPECT_TRUE(UpdateCheckAtStartPossible("https://updates.varelo.org/"));
}

class UpdateTargets : public ShellWorld {
 protected:
  void SetUp() override {
    ShellWorld::SetUp();
    for (const char *folder : {"home", "work", "scripts", "app"}) QDir().mkpath(Path(folder));
    Roots = {Path("home/"), Path("work/"), Path("scripts/"), Path("app/"), "varelo"};
  }
  // The target of an entry relative to the temporary root; "refused" when it is refused.
  QString Target(const QString &entry) const {
    QString file;
    bool main = false;
    if (!ResolveUpdateTarget(entry, Roots, file, main)) return "refused";
    return (main ? "main:" : "") + QDir(FRoot.path()).relativeFilePath(file);
  }
  TUpdateRoots Roots;
};

TEST_F(UpdateTargets, FoldersFollowTheFolderPartAndBadEntriesAreRefused) {
  const std::pair<QString, QString> cases[] = {
      {"Data\\minwater.idt", "work/minwater.idt"},  // the folder compared in lower case
      {"data/wine.asc", "work/wine.asc"},
      {"scripts\\pca.iscr", "scripts/pca.iscr"},
      {"help\\new\\page.html", "home/help/new/page.html"},
      {"data\\sub\\x.idt", "home/data/sub/x.idt"},
      {"varelo.itl", "home/varelo.itl"},
      {"varelo", "main:app/varelo"},
      {"Varelo", "home/Varelo"},
      {"../x", "refused"},
      {"/etc/x", "refused"},
      {"\\etc\\x", "refused"},
      {"data\\..\\..\\x", "refused"},
      {"C:\\x.txt", "refused"},
      {"help\\", "refused"},
      {"help\\\\x", "refused"},
      {"", "refused"},
      {QString("bad") + QChar(1) + "name", "refused"},
      {"a\\.\\b", "refused"},
  };
  for (const auto &[entry, expected] : cases)
    EXPECT_EQ(Target(entry), expected) << entry.toStdString();
}

TEST_F(UpdateTargets, AnEntryThroughALinkOutOfItsRootIsRefused) {
  QDir().mkpath(Path("outside"));
  ASSERT_TRUE(QFile::link(Path("outside"), Path("home/evil")));
  ASSERT_TRUE(QFile::link(Path("outside/x"), Path("home/dangling")));
  EXPECT_EQ(Target("evil\\x"), "refused");
  EXPECT_EQ(Target("dangling"), "refused");
  QDir().mkpath(Path("home/help"));
  ASSERT_TRUE(QFile::link(Path("home/help"), Path("home/inside")));
  EXPECT_EQ(Target("inside\\x"), "home/inside/x");  // a link that stays inside is fine
}

TEST_F(UpdateTargets, RowsAreMarkedWhenTheirSha256DiffersAndSortedDescending) {
  WriteFileBytes(Path("work/same.idt"), "same");
  WriteFileBytes(Path("work/old.idt"), "old");
  const QString same = Sha256OfFile(Path("work/same.idt"));
  const QString other = QString(64, u'0');
  TUpdateList list;
  ASSERT_EQ(
      ParseUpdateList(UpdateListBytes("5.300", {{"data\\same.idt", "4", "00000001", same.toUpper()},
                                                {"data\\old.idt", "3", "00000002", other},
                                                {"data\\missing.idt", "7", "00000003", other}}),
                      Roots, list),
      0);
  EXPECT_EQ(list.Version, "5.300");
  ASSERT_EQ(list.Entries.size(), 3u);
  EXPECT_EQ(list.Entries[0].Entry, "data\\same.idt");
  EXPECT_FALSE(list.Entries[0].Checked);
  EXPECT_EQ(list.Entries[1].Entry, "data\\old.idt");
  EXPECT_TRUE(list.Entries[1].Checked);
  EXPECT_EQ(list.Entries[2].Entry, "data\\missing.idt");
  EXPECT_TRUE(list.Entries[2].Checked);  // a missing file differs
  EXPECT_EQ(list.Entries[2].CRC, "00000003");
  EXPECT_EQ(list.Entries[2].Size, 7);
}

TEST_F(UpdateTargets, AListWithOneUnsoundRowOrVersionIsRefusedWhole) {
  const QString sha(64, u'a');
  const std::pair<QByteArray, int> cases[] = {
      {UpdateListBytes("abc", {{"x", "1", "0", sha}}), uebInvalidList},
      {UpdateListBytes("5.300", {{"x", "1", "0", sha}, {"../x", "1", "0", sha}}), uebInvalidList},
      {UpdateListBytes("5.300", {{"x", "-1", "0", sha}}), uebInvalidList},
      {UpdateListBytes("5.300", {{"x", "12a", "0", sha}}), uebInvalidList},
      {UpdateListBytes("5.300", {{"x", "1", "0", "abc"}}), uebInvalidList},
      {"5.300\r\nno list here", uebHttpFault},
  };
  for (const auto &[bytes, bits] : cases) {
    TUpdateList list;
    EXPECT_EQ(ParseUpdateList(bytes, Roots, list), bits) << bytes.left(40).toStdString();
    EXPECT_TRUE(list.Entries.empty());
  }
}

}  // namespace
