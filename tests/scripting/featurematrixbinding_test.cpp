// TFeatureMatrix from scripts: unfitting values are consumed, reported only with the monitor on,
// with the prefix of a named matrix kept; properties read outside the features belong to the run.
#include "bindings_helpers.h"

#include "foundation/featurematrix.h"
#include "scripting/bindings/scriptobjects.h"

namespace {

// Exposes a C++ feature matrix named "feats" to scripts as the variable Named. The destructor
// removes the provider before the member it points to is destroyed. The tests run scripts on it
// and then check output, kept values, the live object count and the matrix itself.
class FeatureMatrixTest : public BindingsTest {
 protected:
  FeatureMatrixTest() {
    Named.setObjectName(QStringLiteral("feats"));
    Named.Resize(2, 1);
    Named.SetFeatType(2, 2, fkInteger);
    Named.ResetToDefault();
    TScriptApiProvider p;
    p.Name = QStringLiteral("named features");
    p.Variables = {
        {"Named", "TFeatureMatrix", true, [this] { return static_cast<void *>(&Named); }}};
    AddScriptApiProvider(std::move(p));
  }
  ~FeatureMatrixTest() override { RemoveScriptApiProvider(QStringLiteral("named features")); }
  TFeatureMatrix Named;
};

TEST_F(FeatureMatrixTest, UnfittingValuesGoOnWithOrWithoutALine) {
  const char *script = "begin Named.FeatVal[2, 1] := 'abc'; Keep(Named.FeatValAsInt[2, 1]); end.";
  RunOk(script, false);
  EXPECT_TRUE(Output.Lines().isEmpty());
  // The text "abc" does not stop the run, and the integer read back is 0.
  EXPECT_EQ(Kept, std::vector<double>({0}));
  RunOk(script, true);
  EXPECT_EQ(Output.Lines(),
            QStringList({"FeatVal [2,1]: Component \"feats\": feature value \"abc\" is not a valid "
                         "integer number"}));
}

TEST_F(FeatureMatrixTest, PropertiesOutsideTheFeaturesAreFreedWithTheRun) {
  const int before = LiveScriptObjects();
  // Feature 9 does not exist, so the script gets an object that the run owns and releases; the
  // live count returns to its earlier value.
  RunOk("var p: TFeatMatProps; begin p := Named.FeatProps[9]; Keep(p.FeatNum); end.", false);
  EXPECT_EQ(Kept, std::vector<double>({0}));
  EXPECT_EQ(LiveScriptObjects(), before);
  RunOk("begin Named.FeatProps[1].FeatName := 'own'; Named.FeatProps[1].Free; end.", false);
  // Free on the properties of an existing feature leaves them in place, so the name set by the
  // script is still there.
  EXPECT_EQ(Named.GetFeatProps(1)->FeatName(), QStringLiteral("own"));
}

}  // namespace
