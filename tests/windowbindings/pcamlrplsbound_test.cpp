// The classes of the PCA, MLR and PLS windows, the matrix clipboard and random forests: every
// declared member has its run-time routine and the reverse, in the declaration order scripts
// and the editor know.
#include "tests/scripting/bindings_helpers.h"

#include "scripting/windowbindings/matclipbdbinding.h"
#include "scripting/windowbindings/pcamlrplsbindings.h"
#include "scripting/windowbindings/rndforestbinding.h"
#include "scripting/windowbindings/windowbindings.h"

namespace {

class WindowClassTables : public BindingsTest {
 protected:
  WindowClassTables() { RegisterWindowBindings(); }
};

TEST_F(WindowClassTables, EveryDeclaredMemberHasItsRoutineAndTheReverse) {
  TCompiledApi c;
  ASSERT_TRUE(c.Script.Compile());
  for (const TClassBinding *b : {&TFrmPCABinding(), &TFrmMLRBinding(), &TFrmPLSBinding(),
                                 &TMatClipBdBinding(), &TRndForestBinding()})
    ExpectClassBound(c.Script, *b);
}

TEST_F(WindowClassTables, DeclarationsInTheirOrder) {
  const QStringList pca = DeclarationTable(TFrmPCABinding());
  ASSERT_EQ(pca.size(), 18);
  EXPECT_EQ(pca[0], "function Calculate: integer;");
  EXPECT_EQ(pca[4], "property AttachedForm: boolean;");
  EXPECT_EQ(pca[8], "property PCXAxis: integer;");
  EXPECT_EQ(pca[17], "property WindowState: TWindowState;");
  const QStringList pls = DeclarationTable(TFrmPLSBinding());
  ASSERT_EQ(pls.size(), 20);
  EXPECT_EQ(pls[6], "function SaveChart (Cht: integer; FName: string; BlackWht, InclCrossH, "
                    "AdjustBGColor: boolean; Caption: string; BGColor: TColor): integer;");
  EXPECT_EQ(pls[11], "property NFact: integer;");
  EXPECT_EQ(pls[13], "property ScalingMode: TPLSSclMode;");
  EXPECT_EQ(DeclarationTable(TFrmMLRBinding()).size(), 16);
  const QStringList clip = DeclarationTable(TMatClipBdBinding());
  EXPECT_EQ(clip.last(), "property Visible[integer]: boolean;");
  const QStringList forest = DeclarationTable(TRndForestBinding());
  ASSERT_EQ(forest.size(), 25);
  EXPECT_EQ(forest[0], "constructor Create (AOwner: TComponent);");
  EXPECT_EQ(forest[14], "property ModelFPath: string; (read only)");
  EXPECT_EQ(forest[22], "property TrnDataFName: string;");
  // the unit's classes in their compile-time order, the matrix clipboard first
  QStringList order;
  for (const TClassBinding *b : WindowClasses()) order << b->Name;
  EXPECT_EQ(order, QStringList({"TMatClipBd", "TRndForest", "TPlotParams", "TFrmPlots", "TFrmMLR",
                                "TFrmPLS", "TFrmPCA", "TFrmRot3D"}));
}

}  // namespace
