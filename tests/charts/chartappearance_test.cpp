// Appearance properties, standard layouts, isometric scaling and the text labels of the chart core.
#include "charts/deridicore.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase {
  int in, stored;
};
// Each case pairs the value handed to the setter with the value read back. Zero is stored as it
// is, while the other inputs are pulled into 5 to 100: 3 and -7 both become 5, 150 becomes 100 and
// 40 stays.
class CaptionTrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(CaptionTrimTest, LimitsToFiveToHundred) {
  TDEridiCore c;
  c.SetCaptionTrim(GetParam().in);
  EXPECT_EQ(c.CaptionTrim(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, CaptionTrimTest,
                         ::testing::Values(TrimCase{3, 5}, TrimCase{150, 100}, TrimCase{0, 0},
                                           TrimCase{-7, 5}, TrimCase{40, 40}));

TEST(ChartAppearanceTest, CorrectedAndIgnoredValues) {
  TDEridiCore c;
  c.SetClassDefault(254);
  // Class 255 is refused and the earlier 254 stays. The bulk edits use 255 as a special value, so
  // new items cannot get it as their default class.
  c.SetClassDefault(255);
  EXPECT_EQ(c.ClassDefault(), 254);
  // Out-of-range widths are clamped to 0 to 32, unlike the class default above, which ignores a
  // bad value.
  c.SetShadowWidth(40);
  EXPECT_EQ(c.ShadowWidth(), 32);
  c.SetShadowWidth(-5);
  EXPECT_EQ(c.ShadowWidth(), 0);
  c.SetGridDx(-3);
  // -4 is ignored, not clamped. The result -3 looks the same either way, because -3 was set just
  // before.
  c.SetGridDx(-4);
  EXPECT_EQ(c.GridDx(), -3);
  c.SetMinDupMarkDist(0);
  EXPECT_EQ(c.MinDupMarkDist(), 1);
  // This distance is clamped to 1 to 3 at both ends: 0 gave 1, and 7 gives 3.
  c.SetMinDupMarkDist(7);
  EXPECT_EQ(c.MinDupMarkDist(), 3);
}

TEST(ChartAppearanceTest, FillColorReachesOnlyNewItems) {
  TDEridiCore c;
  c.Rectangle(0.0, 0.0, 1.0, 1.0);
  c.SetFillColor(0x0000FF);
  // An item stores the fill colour that is current when it is added, so the first rectangle keeps
  // the default although the setter has run since.
  EXPECT_EQ(c.GetChartItem(0).FillColor, 12632256u);
  c.Rectangle(0.0, 0.0, 1.0, 1.0);
  EXPECT_EQ(c.GetChartItem(1).FillColor, 0x0000FFu);
  // The fill colour setter also moves the text background colour.
  EXPECT_EQ(c.TextBkColor(), 0x0000FFu);
}

TEST(ChartAppearanceTest, ResetDefaults) {
  TDEridiCore c;
  EXPECT_EQ(c.StandardLayout(), rcl_X1Bottom_Y1Left);
  EXPECT_EQ(c.MarginLeft(), 50);
  EXPECT_EQ(c.MarginRight(), 20);
  EXPECT_EQ(c.MarginTop(), 20);
  EXPECT_EQ(c.MarginBottom(), 40);
  EXPECT_EQ(c.ScalePropsX(3)->ColorScale(), 0x008000u);   // green
  // Colours keep red in the lowest byte and blue in the highest, so 0x0000FF is red.
  EXPECT_EQ(c.ScalePropsX(10)->ColorScale(), 0x0000FFu);  // red
  EXPECT_EQ(c.CrossHair(2).Layer(), 2);
  EXPECT_EQ(c.CrossHair(2).Color(), 0x0000FFu);
  EXPECT_EQ(c.TextLabel(50).ShadowDx(), 3);
  EXPECT_EQ(c.TextLabel(50).Mode(), tlOff);
  EXPECT_TRUE(c.ScalePropsY(1)->Visible());
  EXPECT_FALSE(c.ScalePropsY(2)->Visible());
  // Painting is released first, so that the check after ResetComp shows the reset itself
  // suppressing it again.
  c.SetSuppressPaint(false);
  c.ResetComp();
  EXPECT_TRUE(c.SuppressPaint());
}

TEST(ChartAppearanceTest, StandardLayoutY2Both) {
  TDEridiCore c;
  c.SetStandardLayout(rcl_X1Bottom_Y2Both);
  EXPECT_EQ(c.MarginLeft(), 50);
  EXPECT_EQ(c.MarginRight(), 50);
  EXPECT_EQ(c.MarginTop(), 24);
  EXPECT_EQ(c.MarginBottom(), 40);
  EXPECT_EQ(c.ScalePropsY(2)->ScaleLocation(), slRight);
  EXPECT_EQ(c.ScalePropsY(2)->CaptionAlignment(), taLeftJustify);
  EXPECT_TRUE(c.ScalePropsY(2)->Visible());
  EXPECT_TRUE(c.ScaleY(2).Visible());
  // This layout shows the y scales of layers 1 and 2, so the scales of layers 3 and up must be
  // hidden.
  for (int L = 3; L <= NrOfLayers; ++L) {
    EXPECT_FALSE(c.ScalePropsX(L)->Visible());
    EXPECT_FALSE(c.ScalePropsY(L)->Visible());
  }
  c.SetStandardLayout(rcl_X2Both_Y2Both);
  EXPECT_EQ(c.ScalePropsX(2)->ScaleLocation(), slTop);
  EXPECT_EQ(c.ScalePropsY(3)->CaptionPosY(), -23);
  EXPECT_EQ(c.CaptionPosY(), -60);
}

TEST(ChartAppearanceTest, SetBoundsKeepsAMinimumPlot) {
  TDEridiCore c;
  // A size of 10 x 10 is raised to 150 x 80. With the default margins of 50 + 20 and 20 + 40
  // pixels, that leaves 80 x 20 for the plot.
  c.SetBounds(0, 0, 10, 10);
  EXPECT_EQ(c.Width(), 150);
  EXPECT_EQ(c.Height(), 80);
}

// A plot of 400 x 200 pixels: w + 1 = 401, h + 1 = 201.
TEST(ChartAppearanceTest, IsometricRecentresEveryLayer) {
  TDEridiCore c;
  // The default margins take 70 pixels of the width and 60 of the height.
  c.SetBounds(0, 0, 470, 260);
  // The expected ranges below hold only for equal pixel sizes in both directions, so the test
  // stops here if they differ.
  ASSERT_DOUBLE_EQ(c.Xasp(), c.Yasp());
  c.SetRange(1, 0, 0, 10, 1);
  c.SetIsometric(true);
  // Ten x units span 401 pixels, so 201 pixels of height cover 10 * 201 / 401, about 5.01 units.
  // The old y range 0 to 1 is widened around its middle 0.5 to about -2.01 to 3.01.
  const double half = 10.0 * 201 / 401 / 2;
  EXPECT_NEAR(c.ScalePropsY(1)->RangeLow(), 0.5 - half, 1e-12);
  EXPECT_NEAR(c.ScalePropsY(1)->RangeHigh(), 0.5 + half, 1e-12);
  TRectDouble e;
  // The bottom entry of the layer's zoom stack must carry the adjusted range as well, not the 0 to
  // 1 set before.
  c.GetZoomStackEntry(1, 0, e);
  EXPECT_NEAR(e.Top, 0.5 + half, 1e-12);
  c.SetMarginTop(120);  // plot height 101: the y range follows
  EXPECT_NEAR(c.ScalePropsY(1)->RangeHigh() - c.ScalePropsY(1)->RangeLow(), 10.0 * 101 / 401, 1e-9);
  // Switching the mode off leaves the adjusted range in place; the range from before is not
  // brought back.
  c.SetIsometric(false);
  EXPECT_NEAR(c.ScalePropsY(1)->RangeHigh() - c.ScalePropsY(1)->RangeLow(), 10.0 * 101 / 401, 1e-9);
}

TEST(ChartAppearanceTest, TextLabelsFillTheFirstFreeOne) {
  TDEridiCore c;
  // The result is the number of the label used, counted from 1. It is 0 once no label is free, as
  // checked further down.
  EXPECT_EQ(c.AddTextLabel(1, 2, 0xFF, "a", 0), 1);
  EXPECT_EQ(c.AddTextLabel(1, 2, 0xFF, "b", 0), 2);
  c.SetActiveLayer(3);
  EXPECT_EQ(c.AddTextLabel(5, 6, 0xFF00, "c", 0), 3);
  const TCustomTextLabel &l = c.TextLabel(3);
  EXPECT_EQ(l.Layer(), 3);
  EXPECT_EQ(l.Caption(), "c");
  EXPECT_EQ(l.FontColor(), 0xFF00u);
  EXPECT_EQ(l.Mode(), tlsimple);
  // A label made without a template gets no shadow offset, although a label fresh from the reset
  // has 3.
  EXPECT_EQ(l.ShadowDx(), 0);
  EXPECT_EQ(l.ColorBkg(), c.ChartColor());
  EXPECT_TRUE(l.Visible());
  for (int n = 4; n <= NrOfTextLabels; ++n) c.AddTextLabel(0, 0, 0, "x", 0);
  EXPECT_EQ(c.AddTextLabel(0, 0, 0, "full", 0), 0);
  // Hiding changes the visibility but keeps the mode. Clearing is what frees the labels, so that
  // the next one added is number 1 again.
  c.HideAllTextLabels();
  EXPECT_FALSE(c.TextLabel(1).Visible());
  EXPECT_EQ(c.TextLabel(1).Mode(), tlsimple);
  c.ClearAllTextLabels();
  EXPECT_EQ(c.AddTextLabel(0, 0, 0, "again", 0), 1);
}

TEST(ChartAppearanceTest, TextLabelTemplates) {
  TDEridiCore c;
  // The last argument is the number of the label used as a template, and 0 means none.
  c.SetTextLabel(1, 0, 0, 0, "template", 0);
  c.TextLabel(1).SetMode(tlOff);
  // A template whose mode is tlOff does not pass that mode on; the new label gets tlsimple.
  c.SetTextLabel(5, 0, 0, 0, "from off", 1);
  EXPECT_EQ(c.TextLabel(5).Mode(), tlsimple);
  c.SetTextLabel(1, 0, 0, 0, "template", 0);
  TCustomTextLabel &t = c.TextLabel(1);
  t.SetMode(tlShadow);
  t.SetShadowDx(6);
  t.SetColorShadow(0x123456);
  // The vertical alignment is the one setting here that is not taken over: label 6 gets the mode,
  // shadow offset and shadow colour of label 1 but stays at vaCenter.
  t.SetVerticalAlignment(vaTop);
  c.SetTextLabel(6, 0, 0, 0, "shadow", 1);
  EXPECT_EQ(c.TextLabel(6).Mode(), tlShadow);
  EXPECT_EQ(c.TextLabel(6).ShadowDx(), 6);
  EXPECT_EQ(c.TextLabel(6).ColorShadow(), 0x123456u);
  EXPECT_EQ(c.TextLabel(6).VerticalAlignment(), vaCenter);
  // Number 51 is past the last label. It is ignored, not clamped, so label 50 keeps its caption.
  c.SetTextLabel(51, 0, 0, 0, "ignored", 0);
  EXPECT_EQ(c.TextLabel(50).Caption(), "");
}

TEST(ChartAppearanceTest, CrossHairsOutsideOneToFour) {
  TDEridiCore c;
  // Crosshair 5 does not exist: the write is dropped, the read gives 0, and crosshair 4 must not
  // receive the value instead.
  c.SetCrossHairPosX(5, 3);
  EXPECT_EQ(c.CrossHairPosX(5), 0);
  EXPECT_EQ(c.CrossHair(4).PosX(), 0);
  c.CrossHairSetPos(2, 0.25, 0.75);
  EXPECT_EQ(c.CrossHairPosX(2), 0.25);
  EXPECT_EQ(c.CrossHairPosY(2), 0.75);
}

}  // namespace
