// Joint layers of a chart, the background description and the screen coordinate clamp.
#include "charts/jointlayers.h"
#include "charts/bakgndimg.h"
#include "charts/charterrors.h"
#include "charts/deridicore.h"

#include <gtest/gtest.h>

namespace {

// The message of the EQKTDEridiError that f raises.
template <class F>
QString ErrorOf(F f) {
  // Only EQKTDEridiError is turned into text. Another exception type leaves the helper and fails
  // the test that called it.
  try {
    f();
  } catch (const EQKTDEridiError &e) {
    return e.Message();
  }
  // A call that raises nothing yields this marker, so a comparison with the expected message still
  // fails.
  return QStringLiteral("(no error)");
}

struct JointLayersTest : ::testing::Test {
  TDEridiCore chart;
  // The reference is bound to a part of chart, so chart has to be declared first.
  TJointLayers &jl = chart.JointLayers();
  int changes = 0;
  void SetUp() override {
    // The bounds come as low x, low y, high x, high y, so layer 1 gets x 10..30 and y 20..40.
    chart.ApplyLayerRange(1, 10, 20, 30, 40, false, false);
    jl.OnChange = [this](QObject *) { ++changes; };
  }
};

TEST_F(JointLayersTest, CouplingTakesTheMasterRange) {
  jl.SetXControlledBy(2, 1);
  EXPECT_EQ(jl.XControlledBy(2), 1);
  EXPECT_EQ(chart.ScalePropsX(2)->RangeLow(), 10);
  EXPECT_EQ(chart.ScalePropsX(2)->RangeHigh(), 30);
  EXPECT_EQ(chart.ScalePropsY(2)->RangeHigh(), 1);  // its own y range stays
  EXPECT_EQ(changes, 1);
  jl.SetYControlledBy(3, 1);
  EXPECT_EQ(chart.ScalePropsY(3)->RangeLow(), 20);
  EXPECT_EQ(chart.ScalePropsX(3)->RangeLow(), 0);
}

TEST_F(JointLayersTest, ChainsAreRefused) {
  jl.SetXControlledBy(2, 1);
  EXPECT_EQ(ErrorOf([&] { jl.SetXControlledBy(3, 2); }), "Destination layer 2 is already joined");
  // Layer 4 is free, but layer 1 already has a follower. Joining it to 4 would make layer 2 depend
  // on a chain.
  EXPECT_EQ(ErrorOf([&] { jl.SetXControlledBy(1, 4); }), "Layer 1 is joined by other layers (2)");
  jl.SetXControlledBy(3, 1);
  EXPECT_EQ(ErrorOf([&] { jl.SetXControlledBy(1, 4); }),
            "Layer 1 is joined by other layers (2, 3)");
  // The refused calls changed nothing, and an uncoupled layer reports its own number.
  EXPECT_EQ(jl.XControlledBy(1), 1);
  EXPECT_EQ(jl.XControlledBy(3), 1);
}

TEST_F(JointLayersTest, OutOfRangeAndRelease) {
  EXPECT_EQ(ErrorOf([&] { jl.SetYControlledBy(5, 17); }), "Destination layer 17 is out of range");
  EXPECT_EQ(ErrorOf([&] { jl.SetYControlledBy(5, 0); }), "Destination layer 0 is out of range");
  jl.SetYControlledBy(5, 1);
  changes = 0;
  // Naming a layer as its own master releases it, and the release raises no change event.
  jl.SetYControlledBy(5, 5);
  EXPECT_EQ(jl.YControlledBy(5), 5);
  EXPECT_EQ(changes, 0);
  // Reading an out-of-range layer gives 0, while writing one raises.
  EXPECT_EQ(jl.YControlledBy(17), 0);
}

TEST_F(JointLayersTest, MasterRangeChangesReachTheFollowers) {
  jl.SetXControlledBy(2, 1);
  chart.SetLayerRangeJoined(1, -5, 0, 5, 1, false, false);
  EXPECT_EQ(chart.ScalePropsX(2)->RangeLow(), -5);
  // The x range 100..200 is dropped without an error, because layer 2 takes its x bounds from
  // layer 1.
  chart.SetLayerRangeJoined(2, 100, 0, 200, 1, false, false);  // x follows layer 1
  EXPECT_EQ(chart.ScalePropsX(2)->RangeLow(), -5);
  EXPECT_EQ(chart.ScalePropsX(2)->RangeHigh(), 5);
}

TEST_F(JointLayersTest, AssignCopiesSilently) {
  jl.SetXControlledBy(2, 1);
  TJointLayers other(nullptr);
  other.Assign(jl);
  EXPECT_EQ(other.XControlledBy(2), 1);
  // The single change comes from the coupling above. The copy adds none.
  EXPECT_EQ(changes, 1);
}

TEST(BakGndImgTest, NameKeepsThePathOnlyWhenAsked) {
  TBakGndImg b;
  int changes = 0;
  b.OnChange = [&changes](QObject *) { ++changes; };
  EXPECT_EQ(b.FillMode(), bfStretch);
  EXPECT_EQ(b.AreaColor(), 0xDDDDDDu);
  EXPECT_EQ(b.AreaLeft(), -1);
  b.SetName("/data/img/bg.bmp");
  EXPECT_EQ(b.Name(), "bg.bmp");
  b.SetIncludePath(true);
  b.SetName("/data/img/bg.bmp");
  EXPECT_EQ(b.Name(), "/data/img/bg.bmp");
  b.SetIncludePath(false);
  EXPECT_EQ(b.Name(), "bg.bmp");
  b.SetAreaMode(bamVStripe);
  // Five setter calls since the handler was attached make five changes.
  EXPECT_EQ(changes, 5);
  TBakGndImg c;
  c.Assign(b);
  EXPECT_EQ(c.AreaMode(), bamVStripe);
  EXPECT_EQ(changes, 5);
}

TEST(ClampScreenCoordsTest, LimitsToThirtyThousand) {
  int x = 40000, y = -5;
  // The result tells whether either coordinate was altered. Here x is cut from 40000 and y stays.
  EXPECT_TRUE(ClampScreenCoords(x, y));
  EXPECT_EQ(x, 30000);
  EXPECT_EQ(y, -5);
  x = 10;
  y = 20;
  EXPECT_FALSE(ClampScreenCoords(x, y));
  x = 0;
  y = -99999;
  EXPECT_TRUE(ClampScreenCoords(x, y));
  EXPECT_EQ(y, -30000);
}

}  // namespace
