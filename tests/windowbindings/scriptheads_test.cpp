// The script language's function heads: the registration holds every head of the library and
// host lists, each exactly as scripts and the editor's help know it, and nothing else.
#include "scripting/bindings/classtables.h"
#include "scripting/chartbook/chartbindings.h"
#include "scripting/host/hostapi.h"
#include "scripting/library/scriptapi.h"
#include "scripting/python/pythonapi.h"
#include "scripting/windowbindings/windowbindings.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The expected heads of a list ("library" or "host") from data/scriptheads.txt.
QStringList ExpectedHeads(const QString &List) {
  QFile f((VareloTestData() + QStringLiteral("/scriptheads.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QStringList heads;
  for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    const int tab = line.indexOf(u'\t');
    if (line.left(tab) == List) heads << line.mid(tab + 1).trimmed();
  }
  return heads;
}

QStringList RegisteredHeads(TScriptHeadList List) {
  QStringList heads;
  for (const TScriptHead *h : ScriptHeads(List))
    if (HeadRoutineName(h->Head) != u"TestHook") heads << h->Head.trimmed();
  return heads;
}

// Heads differing only in the blanks around their punctuation are the same.
QString Normal(QString h) {
  return h.simplified().remove(u' ');
}

void ExpectSameHeads(const QStringList &Expected, const QStringList &Registered) {
  QSet<QString> expected, registered;
  for (const QString &h : Expected) expected << Normal(h);
  for (const QString &h : Registered) registered << Normal(h);
  for (const QString &h : Expected)
    EXPECT_TRUE(registered.contains(Normal(h))) << "not registered: " << h.toStdString();
  for (const QString &h : Registered)
    EXPECT_TRUE(expected.contains(Normal(h))) << "not in the list: " << h.toStdString();
  EXPECT_EQ(Registered.size(), Expected.size());
}

class ScriptHeads : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    AddScriptHostApi();
    AddScriptBindingsApi();
    RegisterScriptingWindows();
    RegisterPythonScripting();
    RegisterWindowBindings();
  }
};

TEST_F(ScriptHeads, TheLibraryListHoldsItsHeads) {
  const QStringList expected = ExpectedHeads(QStringLiteral("library"));
  EXPECT_EQ(expected.size(), 242);
  ExpectSameHeads(expected, RegisteredHeads(hlLibrary));
}

TEST_F(ScriptHeads, TheHostListHoldsItsHeads) {
  const QStringList expected = ExpectedHeads(QStringLiteral("host"));
  EXPECT_EQ(expected.size(), 89);
  ExpectSameHeads(expected, RegisteredHeads(hlHost));
}

}  // namespace
