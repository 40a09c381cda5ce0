// A script makes, trains, applies, stores and loads a random forest: its golden trace, the
// forest library's own results for the same data and seed, and the member known only to the
// compiler.
#include "windowscriptworld.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "scripting/library/scriptapi.h"
#include "statistics/rndforest.h"
#include "tests/common/testpaths.h"

#include <QFile>

namespace {

class RndForestScript : public WindowScriptWorld {
 protected:
  void SetUp() override {
    WindowScriptWorld::SetUp();
    TScriptApiProvider p;
    p.Name = QStringLiteral("forest test");
    p.LibraryHeads = {{"procedure Keep (x: double);",
                       [this](TPsCall &c) { Kept.push_back(c.Real(0)); }, QString()}};
    AddScriptApiProvider(std::move(p));
  }
  void TearDown() override {
    RemoveScriptApiProvider(QStringLiteral("forest test"));
    WindowScriptWorld::TearDown();
  }
  std::vector<double> Kept;
};

TEST_F(RndForestScript, TrainedByAScriptAsByTheLibrary) {
  QFile f((VareloTestData() + QStringLiteral("/trndforest.iscr")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  SetRandSeed(4711);
  RunOk(QString::fromUtf8(f.readAll()));
  ExpectGolden(QStringLiteral("trndforest"));

  // the same forest grown here, from the same seed
  SetRandSeed(4711);
  TRndForest lib;
  ASSERT_EQ(lib.ResizeTrnData(2, 30), 0);
  for (int i = 1; i <= 30; ++i) {
    lib.TrnDataX()->SetElem(1, i, i);
    lib.TrnDataX()->SetElem(2, i, i % 4);
    lib.SetTrnDataY(i, 0.5 * i + i % 4);
  }
  lib.SetNTrees(25);
  lib.SetRPar(0.6);
  ASSERT_EQ(lib.TrainRF(), 0);

  std::vector<double> expected = {0.7, 0.05, 0, 0};
  for (int i = 1; i <= 30; ++i) expected.push_back(lib.YHat(i));
  expected.insert(expected.end(),
                  {lib.VarImp(1), lib.VarImp(2), lib.Report().RMSError, lib.Report().OOBRMSError,
                   lib.Report().AvgError, lib.Apply({7, 3})});
  // the forest read back from its text file gives the same estimate
  ASSERT_EQ(Kept.size(), expected.size() + 1);
  for (size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(Kept[k], expected[k]) << k;
  EXPECT_NEAR(Kept.back(), lib.Apply({7, 3}), 1e-9);
  EXPECT_TRUE(QFile::exists(WorkDir + "forest.rdfm"));
}

TEST_F(RndForestScript, TrnDataFNameIsRefusedWhenTheScriptLoads) {
  const int result = Run(QStringLiteral(
      "var f: TRndForest;\nbegin\nf := TRndForest.Create(nil);\ncouts(f.TrnDataFName);\nend."));
  EXPECT_NE(result, 0);
  EXPECT_TRUE((Compiler.Text() + Output.Text()).contains("Cannot import"))
      << Compiler.Text().toStdString() << Output.Text().toStdString();
  EXPECT_FALSE(Out().join('\n').contains("TRndForest.Create"));
}

}  // namespace
