// Axis property objects of the chart: defaults, setter rules, notifications and copies.
#include "charts/scaleprops.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a fresh horizontal and a fresh vertical property object. The fixture hooks
// only the horizontal one, so changes counts its notifications and the vertical object's go
// uncounted. The tests call setters, then compare the getters and the counter, which tells a quiet
// correction from a reported one.
struct ScalePropsTest : ::testing::Test {
  TScalePropsHoriz h;
  TScalePropsVert v;
  int changes = 0;
  void SetUp() override {
    h.OnChange = [this](QObject *sender) {
      EXPECT_EQ(sender, &h);
      ++changes;
    };
  }
};

TEST_F(ScalePropsTest, Defaults) {
  EXPECT_EQ(h.RangeLow(), 0);
  EXPECT_EQ(h.RangeHigh(), 1);
  EXPECT_EQ(h.MinRange(), 1e-10);
  EXPECT_FALSE(h.Visible());
  EXPECT_EQ(h.DecPlaces(), -2);
  EXPECT_EQ(h.MinTicks(), 3);
  EXPECT_EQ(h.ScaleLocation(), slBottom);
  EXPECT_EQ(v.ScaleLocation(), slLeft);
  EXPECT_EQ(v.ScaleType(), sctXT);  // the chart sets the type from the location
  EXPECT_EQ(h.DateFormat().TimeSeparator(), QLatin1Char(':'));
}

TEST_F(ScalePropsTest, RangeLowKeepsTheMinimumRange) {
  // The low limit lands on the high one, so the high limit is pushed up to 1 + 1e-10. Both limits
  // move, yet one event is fired.
  h.SetRangeLow(1);
  EXPECT_EQ(h.RangeLow(), 1);
  EXPECT_EQ(h.RangeHigh(), 1 + 1e-10);
  EXPECT_EQ(changes, 1);
  h.SetRangeHigh(1);
  EXPECT_EQ(h.RangeLow(), 1 - 1e-10);
  EXPECT_EQ(h.RangeHigh(), 1);
}

TEST_F(ScalePropsTest, MinRangeWidensAroundTheCentre) {
  // The span of 0..1 is too small for 10, so it grows to both sides of its centre: 0.5 - 5 = -4.5
  // and 0.5 + 5 = 5.5.
  h.SetMinRange(10);
  EXPECT_EQ(h.RangeLow(), -4.5);
  EXPECT_EQ(h.RangeHigh(), 5.5);
  EXPECT_EQ(changes, 1);
}

TEST_F(ScalePropsTest, MinRangeThatFitsOrIsTooSmallFiresNothing) {
  h.SetMinRange(0.5);
  EXPECT_EQ(h.MinRange(), 0.5);
  h.SetMinRange(0);
  EXPECT_EQ(h.MinRange(), 0.5);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(h.RangeHigh(), 1);
}

TEST_F(ScalePropsTest, LogarithmicRangeRules) {
  h.SetLoaded();
  // The low limit is still 0, which has no logarithm, so the request is refused; the handler is
  // called all the same.
  h.SetLogarithmic(true);
  EXPECT_FALSE(h.Logarithmic());
  EXPECT_EQ(changes, 1);
  h.SetRangeHigh(100);
  h.SetRangeLow(1);
  h.SetLogarithmic(true);
  EXPECT_TRUE(h.Logarithmic());
  changes = 0;
  h.SetRangeLow(0);
  EXPECT_EQ(h.RangeLow(), 1);
  EXPECT_EQ(changes, 1);
  h.SetLabelType(ftDateTime);
  EXPECT_FALSE(h.Logarithmic());
}

TEST_F(ScalePropsTest, LabelTypeTimeSetsFourDecimals) {
  h.SetLabelType(ftTime);
  EXPECT_EQ(h.DecPlaces(), 4);
  h.SetDecPlaces(20);
  EXPECT_EQ(h.DecPlaces(), 12);
}

TEST_F(ScalePropsTest, LocationGivesTypeAndScalePosItsField) {
  v.SetScaleLocation(slRight);
  // The type names the side opposite to the location: slRight gives sctYL and slTop gives sctXB.
  EXPECT_EQ(v.ScaleType(), sctYL);
  v.SetScalePos(50);
  EXPECT_EQ(v.ScalePos(), 50);
  h.SetScaleLocation(slTop);
  EXPECT_EQ(h.ScaleType(), sctXB);
  EXPECT_EQ(h.ScalePos(), 0);  // its own field
  h.SetScalePos(7);
  v.SetScaleLocation(slLeft);
  EXPECT_EQ(v.ScaleType(), sctYR);
  EXPECT_EQ(v.ScalePos(), 50);
}

TEST_F(ScalePropsTest, AssignCopiesAllButMouseActionAndLocation) {
  TScalePropsHoriz src;
  src.SetCaption("t");
  src.SetRangeHigh(5);
  src.SetMinRange(0.1);
  src.SetMouseAction(maPan);
  src.SetScaleLocation(slTop);
  bool srcHandlerCalled = false;
  // Attached after the setters above, so only Assign can raise the flag.
  src.OnChange = [&srcHandlerCalled](QObject *) { srcHandlerCalled = true; };
  h.Assign(src);
  EXPECT_EQ(h.Caption(), "t");
  EXPECT_EQ(h.RangeHigh(), 5);
  EXPECT_EQ(h.MinRange(), 0.1);
  EXPECT_EQ(h.ScaleType(), sctXB);
  EXPECT_EQ(h.MouseAction(), maNone);
  EXPECT_EQ(h.ScaleLocation(), slBottom);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(srcHandlerCalled);  // the copied handler hears the font's change
}

TEST_F(ScalePropsTest, ResetRestoresDefaultsSilently) {
  h.SetCaption("x");
  h.SetRangeLow(-3);
  changes = 0;
  h.ResetComp();
  EXPECT_EQ(h.Caption(), "");
  EXPECT_EQ(h.RangeLow(), 0);
  EXPECT_FALSE(bool(h.OnChange));
  EXPECT_TRUE(h.NotYetLoaded());
}

}  // namespace
