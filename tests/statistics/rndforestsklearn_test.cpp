// Random forests against sklearn, statistically: the mean out-of-bag error of 100-tree forests
// (r = 0.5) over ten seeds lies within three of sklearn's standard deviations of its mean
// (fixtures and their generator in data/).
#include "statistics/rndforest.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct TReference {
  bool Classifier = false;
  double Mean = 0, StdDev = 0;
};

// The fixture's first line "kind rows columns mean sd", then one row "x...,y" per sample.
bool LoadFixture(const char *Name, TRndForest &Forest, TReference &Ref) {
  QFile f((VareloTestData() + QStringLiteral("/rf_%1.csv")).arg(QLatin1String(Name)));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> head = f.readLine().trimmed().split(' ');
  if (head.size() != 5) return false;
  Ref = {head[0] == "classifier", head[3].toDouble(), head[4].toDouble()};
  const int rows = head[1].toInt(), cols = head[2].toInt();
  Forest.ResizeTrnData(cols, rows);
  for (int r = 1; r <= rows; ++r) {
    const QList<QByteArray> values = f.readLine().trimmed().split(',');
    if (values.size() != cols + 1) return false;
    for (int c = 1; c <= cols; ++c) Forest.TrnDataX()->SetElem(c, r, values[c - 1].toDouble());
    Forest.SetTrnDataY(r, values[cols].toDouble());
  }
  return true;
}

class AgainstSklearn : public ::testing::TestWithParam<const char *> {};

TEST_P(AgainstSklearn, MeanOutOfBagErrorAgrees) {
  TRndForest f;
  TReference ref;
  ASSERT_TRUE(LoadFixture(GetParam(), f, ref));
  f.SetIsClassifier(ref.Classifier);
  f.SetNTrees(100);
  f.SetRPar(0.5);
  double sum = 0;
  for (int seed = 1; seed <= 10; ++seed) {
    SetRandSeed(seed);
    ASSERT_EQ(f.TrainRF(), rftOK);
    sum += ref.Classifier ? f.Report().OOBRelClsError : f.Report().OOBRMSError;
  }
  EXPECT_NEAR(sum / 10, ref.Mean, 3 * ref.StdDev) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(DataSets, AgainstSklearn,
                         ::testing::Values("breast_cancer", "diabetes", "wine"));

}  // namespace
