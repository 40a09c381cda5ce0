// A chart's centred message stays inside the plot area: it wraps at words, elides a word that
// cannot fit with the whole text as tool tip, and is placed again when the chart is resized.
#include "charts/chartmessage.h"
#include "charts/deridi.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <string>

namespace {

// Width is the chart's width in pixels. Wraps expects a line break in the shown caption; Elides
// expects an ellipsis in it and the whole text as tool tip.
struct TMessageCase {
  const char *Name;
  const char *Text;
  int Width;
  bool Wraps, Elides;
};

// The rectangle the label's text covers, in the chart's pixels.
QRect TextRect(TDEridi &Chart) {
  const TCustomTextLabel &l = Chart.TextLabel(1);
  const QFontMetrics fm(l.Font());
  int w = 0;
  const QStringList lines = l.Caption().split(u'\n');
  // The widest line sets the width, and the rectangle is laid out evenly around the label's
  // position. With a widest line of 100 pixels and PosX 300, the text starts at 250.
  for (const QString &line : lines) w = std::max(w, fm.horizontalAdvance(line));
  const int x = int(l.PosX()) - w / 2;
  const int h = int(lines.size()) * fm.height();
  return {x, int(l.PosY()) - h / 2, w, h};
}

void ExpectInsidePlotArea(TDEridi &Chart) {
  const QRect text = TextRect(Chart);
  // Four pixels must stay free on both sides. The shadow's offset counts on the right only, since
  // it widens the text there.
  EXPECT_GE(text.left() - 4, Chart.MarginLeft()) << Chart.TextLabel(1).Caption().toStdString();
  EXPECT_LE(text.right() + 4 + Chart.TextLabel(1).ShadowDx(), Chart.Width() - Chart.MarginRight())
      << Chart.TextLabel(1).Caption().toStdString();
}

class ChartMessage : public testing::TestWithParam<TMessageCase> {};

TEST_P(ChartMessage, StaysInsideThePlotArea) {
  const TMessageCase &c = GetParam();
  TDEridi chart;
  // The size comes before the message because the room for wrapping depends on it.
  chart.SetBounds(0, 0, c.Width, 300);
  PlaceChartMessage(chart, QString::fromUtf8(c.Text), {0x000080, std::nullopt, 4, 4});
  ExpectInsidePlotArea(chart);
  const QString shown = chart.TextLabel(1).Caption();
  EXPECT_EQ(shown.contains(u'\n'), c.Wraps) << shown.toStdString();
  EXPECT_EQ(shown.contains(QChar(0x2026)), c.Elides) << shown.toStdString();
  EXPECT_EQ(chart.toolTip(), c.Elides ? QString::fromUtf8(c.Text) : QString());
}

// In the last case the long word is shortened while the second word still gets its own line, so
// both flags are true. The names become part of the test names, where googletest does not accept
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Widths, ChartMessage,
    testing::Values(
        TMessageCase{"WideChartOneLine", "PCA noch nicht berechnet", 600, false, false},
        TMessageCase{"NarrowChartWrapsAtWords", "PCA noch nicht berechnet", 140, true, false},
        TMessageCase{"LongWordElided", "Hauptkomponentenanalysenergebnisse fehlen", 150, true, true}),
    [](const testing::TestParamInfo<TMessageCase> &i) { return std::string(i.param.Name); });

TEST(ChartMessageResize, IsPlacedAgainOnPaintWhileItShowsAndLeftAloneAfterwards) {
  TDEridi chart;
  chart.resize(600, 300);
  chart.show();
  PlaceChartMessage(chart, QStringLiteral("PCA noch nicht berechnet"), {0, 0xF0FBFF, 5, 3});
  EXPECT_FALSE(chart.TextLabel(1).Caption().contains(u'\n'));
  chart.resize(140, 300);
  // Grabbing renders the chart, and it is this paint that places the message again for the new
  // width.
  chart.grab();
  ExpectInsidePlotArea(chart);
  EXPECT_TRUE(chart.TextLabel(1).Caption().contains(u'\n'));
  chart.resize(600, 300);
  chart.grab();
  EXPECT_FALSE(chart.TextLabel(1).Caption().contains(u'\n')) << "unwrapped when there is room";
  EXPECT_EQ(chart.TextLabel(1).PosX(),
            chart.MarginLeft() + (600 - chart.MarginLeft() - chart.MarginRight()) / 2);
  // Label 1 now holds another text, so the later resize and paint must leave its caption and its
  // position of 10 alone.
  chart.SetTextLabel(1, 10, 10, 0, QStringLiteral("a label of the window's own"), 0);
  chart.resize(140, 300);
  chart.grab();
  EXPECT_EQ(chart.TextLabel(1).Caption(), "a label of the window's own");
  EXPECT_EQ(chart.TextLabel(1).PosX(), 10);
}

}  // namespace
