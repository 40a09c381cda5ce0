// Every file of every fuzz target's corpus goes through its target again under the same contract
// (no exception, the heap budget, unchanged targets), so that a fault once found stays fixed.
#include "fuzzharness.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString CorpusRoot = (VareloSourceDir() + QStringLiteral("/tests/fuzz/corpus"));

std::vector<std::string> TargetNames() {
  std::vector<std::string> names;
  for (const TFuzzTarget &t : FuzzTargets()) names.push_back(t.Name);
  // Sorted so that the order of the tests does not depend on the order in which the targets were
  // registered.
  std::sort(names.begin(), names.end());
  return names;
}

class CorpusReplay : public testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, KeepsTheReaderContract) {
  // The search and the end check call FuzzTargets() separately, so it has to return the same
  // container each time for the iterators to be comparable.
  const auto target = std::find_if(FuzzTargets().begin(), FuzzTargets().end(),
                                   [&](const TFuzzTarget &t) { return t.Name == GetParam(); });
  ASSERT_NE(target, FuzzTargets().end());
  const QDir folder(CorpusRoot + u'/' + QString::fromStdString(GetParam()));
  const QStringList files = folder.entryList(QDir::Files, QDir::Name);
  // A new target needs at least one corpus file; without it this fails instead of passing with
  // nothing replayed.
  ASSERT_FALSE(files.isEmpty()) << "no corpus in " << folder.path().toStdString();
  for (const QString &name : files) {
    QFile f(folder.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray input = f.readAll();
    std::vector<std::string> broken;
    // Collecting the breaches instead of stopping at the first lets one file report several, each
    // with its file name, and the later files still run.
    SetContractHandler([&broken](const std::string &what) { broken.push_back(what); });
    target->Run(input);
    // The handler refers to broken, which ends with this loop pass, so it is taken out first.
    SetContractHandler(nullptr);
    for (const std::string &what : broken) ADD_FAILURE() << name.toStdString() << ": " << what;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string> &info) {
                           // The target's name becomes part of the test's name, so it may hold
                           // only letters, digits and underscores.
                           return info.param;
                         });

// The reverse check: a misspelt or left-over folder would otherwise never be replayed, and nobody
// would be told.
TEST(CorpusFolders, EachBelongsToATarget) {
  const std::vector<std::string> names = TargetNames();
  for (const QString &folder : QDir(CorpusRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    EXPECT_TRUE(std::find(names.begin(), names.end(), folder.toStdString()) != names.end())
        << "no target reads tests/fuzz/corpus/" << folder.toStdString();
}

}  // namespace
