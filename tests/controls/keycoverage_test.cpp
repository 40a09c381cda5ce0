// Every "BF_" and "MSG_" text of the program's sources must have its record in the English file.
#include "controls/translator.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The program's sources: .cpp and .h files below every top-level folder with a CMakeLists.txt,
// except the tests (their texts are made up).
QStringList ProgramSources(const QString &root) {
  QStringList files;
  for (const QFileInfo &folder : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (folder.fileName() == "tests" || !QFile::exists(folder.filePath() + "/CMakeLists.txt"))
      continue;
    QDirIterator it(folder.filePath(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
  }
  return files;
}

// Key of each literal: the text behind "BF_" (a caption's key), or the whole "MSG_..." text.
QStringList KeysInSource(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression literal(R"re("(BF_|MSG_)((?:[^"\\\n]|\\.)*)")re");
  QStringList keys;
  const QString text = QString::fromUtf8(file.readAll());
  for (auto it = literal.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.captured(2).isEmpty()) continue;
    keys << (m.captured(1) == "BF_" ? m.captured(2) : m.captured(0).mid(1).chopped(1));
  }
  return keys;
}

TEST(KeyCoverage, ScannerFindsTheKeysOfLiterals) {
  EXPECT_EQ(KeysInSource((VareloTestData() + QStringLiteral("/keyscan_sample.txt"))),
            QStringList({"Open file...", "MSG_cannot_open", R"(MSG_quoted \"inner\")"}));
}

TEST(KeyCoverage, ScannerReadsTheProgramSources) {
  const QStringList files = ProgramSources(VareloSourceDir());
  EXPECT_TRUE(files.contains((VareloSourceDir() + QStringLiteral("/controls/translator.cpp"))));
  EXPECT_FALSE(files.contains((VareloSourceDir() + QStringLiteral("/tests/controls/keycoverage_test.cpp"))));
}

TEST(KeyCoverage, EnglishFileHoldsEveryKeyOfTheSources) {
  ROdezovedi2000 english("Varelo");
  QFile file((VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly) && english.LoadFromStream(file));
  QStringList missing;
  for (const QString &source : ProgramSources(VareloSourceDir()))
    for (const QString &key : KeysInSource(source))
      if (!english.Contains(key))
        missing << QDir(VareloSourceDir()).relativeFilePath(source) + ": " + key;
  EXPECT_TRUE(missing.isEmpty()) << "keys missing in resources/lang/varelo-eng.itl:\n"
                                 << missing.join("\n").toStdString();
}

// The lookup does not mind case, so the sources' "BF_Univariate Descriptors" (a heading) and
// "BF_univariate descriptors" (a hint) share one record: its text must fit a heading, or the
// heading comes out in lower case.
TEST(KeyCoverage, KeysUsedCapitalisedInAnotherCaseGetACapitalisedText) {
  QFile file((VareloSourceDir() + QStringLiteral("/resources/lang/varelo-eng.itl")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  static const QRegularExpression record(QStringLiteral(R"(\[([^\]]*)\]=([^|]*)\|\$\$)"));
  QHash<QString, std::pair<QString, QString>> records;  // folded key -> key, text
  const QString text = QString::fromLatin1(file.readAll());
  for (auto it = record.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!records.contains(m.captured(1).toLower()))
      records.insert(m.captured(1).toLower(), {m.captured(1), m.captured(2)});
  }
  // A lower-case word, not a symbol such as "k-Trace".
  static const QRegularExpression lowerWord(QStringLiteral("^&?[a-z]{2}"));
  QStringList faults;
  for (const QString &source : ProgramSources(VareloSourceDir()))
    for (const QString &key : KeysInSource(source)) {
      if (key.startsWith(QLatin1String("MSG_")) || !key.front().isUpper()) continue;
      const auto found = records.constFind(key.toLower());
      if (found == records.constEnd() || found->first == key) continue;
      if (found->second.contains(lowerWord))
        faults << QDir(VareloSourceDir()).relativeFilePath(source) + ": " + key + " -> " +
                      found->second;
    }
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

}  // namespace
