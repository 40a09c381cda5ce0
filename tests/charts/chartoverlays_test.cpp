// Text labels and crosshairs of the chart window reached by number.
#include "charts/charterrors.h"
#include "charts/deridi.h"

#include <gtest/gtest.h>

namespace {

TEST(TextLabels, ByNumberWithinOneToFifty) {
  TCustomDEridi chart;
  chart.setObjectName(QStringLiteral("Chart1"));
  // Both names must reach the same object, hence the comparison of addresses and not of contents.
  EXPECT_EQ(&chart.TextLabels(1), &chart.TextLabel(1));
  EXPECT_EQ(&chart.TextLabels(50), &chart.TextLabel(50));
  for (int ix : {0, 51, -1}) {
    try {
      chart.TextLabels(ix);
      // Reached when no exception came; it records the number and lets the loop go on.
      ADD_FAILURE() << ix;
    } catch (const EQKTDEridiError &e) {
      EXPECT_EQ(e.Message(),
                QStringLiteral("Component \"Chart1\": invalid index into TextLabel array"));
    }
  }
  TTextLabel src;
  EXPECT_THROW(chart.SetTextLabels(0, src), EQKTDEridiError);
}

// The setters copy the settings; the chart's objects keep reporting to the chart.
TEST(TextLabels, SettingCopiesAndKeepsTheChartsHandler) {
  TCustomDEridi chart;
  TTextLabel src;
  int srcChanges = 0;
  src.OnChange = [&](QObject *) { ++srcChanges; };
  src.SetCaption(QStringLiteral("copied"));
  src.SetMode(tlBox);
  src.SetPosX(7);
  // The setters above may have called the handler, so counting restarts just before the copy.
  srcChanges = 0;
  chart.SetTextLabels(3, src);
  EXPECT_EQ(chart.TextLabels(3).Caption(), QStringLiteral("copied"));
  EXPECT_EQ(chart.TextLabels(3).Mode(), tlBox);
  EXPECT_EQ(chart.TextLabels(3).PosX(), 7);
  // Changes the chart's own label from 7 to 8. If the handler had been copied along with the
  // settings, srcChanges would rise here.
  chart.TextLabels(3).SetPosX(8);
  EXPECT_EQ(srcChanges, 0);
  // The lowest free number is given out: 1, then 2, and then 4, since SetTextLabels has filled 3.
  EXPECT_EQ(chart.AddTextLabel(0, 0, 0, QStringLiteral("x"), 0), 1);
  EXPECT_EQ(chart.AddTextLabel(0, 0, 0, QStringLiteral("x"), 0), 2);
  EXPECT_EQ(chart.AddTextLabel(0, 0, 0, QStringLiteral("x"), 0), 4);  // 3 is in use
}

TEST(CrossHairs, ByNumberAndSetting) {
  TCustomDEridi chart;
  TCrossHair *const hairs[] = {&chart.CrossHair1(), &chart.CrossHair2(), &chart.CrossHair3(),
                               &chart.CrossHair4()};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(hairs[n - 1], &chart.CrossHair(n));
    // Crosshair n starts on layer n, before any setting is copied into it.
    EXPECT_EQ(hairs[n - 1]->Layer(), n);
  }
  TCrossHair src;
  int srcChanges = 0;
  src.OnChange = [&](QObject *) { ++srcChanges; };
  src.SetPos(3, 4);
  src.SetMode(chBoth);
  src.SetColor(0xFF00);
  src.SetLayer(2);
  srcChanges = 0;
  chart.SetCrossHair4(src);
  EXPECT_EQ(chart.CrossHairPosX(4), 3);
  EXPECT_EQ(chart.CrossHairPosY(4), 4);
  EXPECT_EQ(chart.CrossHair4().Mode(), chBoth);
  EXPECT_EQ(chart.CrossHair4().Color(), 0xFF00u);
  // Moves the chart's crosshair from (3, 4) to (5, 6); src must stay at 3 and its handler silent.
  chart.CrossHairSetPos(4, 5, 6);
  EXPECT_EQ(srcChanges, 0);
  EXPECT_EQ(src.PosX(), 3);
  chart.SetCrossHair1(src);
  chart.SetCrossHair2(src);
  chart.SetCrossHair3(src);
  EXPECT_EQ(chart.CrossHair2().Layer(), 2);
  // There are four crosshairs: setting number 5 is ignored without an exception, and its position
  // reads as 0.
  chart.CrossHairSetPos(5, 1, 1);
  EXPECT_EQ(chart.CrossHairPosX(5), 0);
}

}  // namespace
