// Axis scale: defaults, setter rules, value-pixel mapping, tick choice and label texts.
#include "charts/scale.h"
#include "charts/scaleticks.h"
#include "foundation/scanning.h"
#include "scalerecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives a scale without a window and checks its numbers, not its pixels. Each test gets a fresh
// scale, changes it through the setters and then either asks for the mapping directly or lets the
// recorder paint it and reads the collected ticks and labels. Each rec.Paint() starts a new
// record, so one test can paint several times. The last tests call the formatting helpers behind
// the labels directly, with no scale at all.
struct ScaleTest : ::testing::Test {
  TScale s;
  ScaleRecorder rec;
};

TEST_F(ScaleTest, DefaultsAfterCreation) {
  EXPECT_EQ(s.Width(), 400);
  EXPECT_EQ(s.Height(), 400);
  EXPECT_EQ(s.RangeLow(), 0);
  EXPECT_EQ(s.RangeHigh(), 100);
  EXPECT_EQ(s.ScaleType(), sctXB);
  EXPECT_EQ(s.MinTicks(), 3);
  EXPECT_EQ(s.DecPlaces(), -2);
  EXPECT_EQ(s.FrameStyle(), fsLowered);
  EXPECT_TRUE(s.SuppressPaint());
  EXPECT_EQ(s.DateFormat().DateSeparator(), QLatin1Char('-'));
  EXPECT_EQ(s.DateFormat().DateOrder(), doDDMMYY);
  EXPECT_EQ(s.Center(), 50);
}

TEST_F(ScaleTest, ResetRestoresDefaultsButKeepsSize) {
  s.SetBounds(0, 0, 300, 50);
  s.SetRange(3, 4);
  s.SetCaption("mV");
  s.OnZoomPan = [](QObject *) {};
  TDTLabel df;
  df.SetDateOrder(doYYMMDD);
  s.SetDateFormat(df);
  EXPECT_EQ(s.DateFormat().DateOrder(), doYYMMDD);
  // The reset also drops event handlers, so a host has to connect its own again afterwards.
  s.ResetComp();
  EXPECT_EQ(s.Width(), 300);
  EXPECT_EQ(s.RangeHigh(), 100);
  EXPECT_EQ(s.Caption(), "");
  EXPECT_FALSE(bool(s.OnZoomPan));
  EXPECT_EQ(s.DateFormat().DateOrder(), doDDMMYY);
}

TEST_F(ScaleTest, DefaultHorizontalMapping) {
  EXPECT_EQ(s.ConvertToPixelCoords(0), 20);
  EXPECT_EQ(s.ConvertToPixelCoords(100), 379);
  // The margins of 20 leave 400 - 1 - 40 = 359 pixels for 100 units, so 25 lies at 20 + 89.75.
  EXPECT_EQ(s.ConvertToPixelCoords(25), 110);  // 109.75
  EXPECT_DOUBLE_EQ(s.ConvertPixelToScale(379), 100);
}

TEST_F(ScaleTest, VerticalMappingPutsHighAtTop) {
  s.SetScaleType(sctYL);
  EXPECT_EQ(s.ConvertToPixelCoords(100), 20);
  EXPECT_EQ(s.ConvertToPixelCoords(0), 379);
}

TEST_F(ScaleTest, HalfPixelsRoundToEven) {
  s.SetBounds(0, 0, 141, 400);  // n = 100: k = 1, value 0.5 -> 20.5
  EXPECT_EQ(s.ConvertToPixelCoords(0.5), 20);
  // 1.5 falls on 21.5 and goes up to 22, while 20.5 above goes down to 20: ties go to the even
  // pixel, not always upwards.
  EXPECT_EQ(s.ConvertToPixelCoords(1.5), 22);
}

TEST_F(ScaleTest, TooNarrowMapsEverythingToTheMiddle) {
  // 40 - 1 - 40 leaves less than one pixel between the margins, so there is no slope to map with
  // and the answer is half the width.
  s.SetBounds(0, 0, 40, 400);
  EXPECT_EQ(s.ConvertToPixelCoords(0), 20);
  EXPECT_EQ(s.ConvertToPixelCoords(77), 20);
}

TEST_F(ScaleTest, EqualBoundsAreNeverStored) {
  // The bound just set is kept and the other one moves away by 1, so the range can't become zero
  // and the mapping has no division by zero. Here the high end goes to 101; setting the high end
  // to 100 next pushes the low end to 99.
  s.SetRangeLow(100);
  EXPECT_EQ(s.RangeHigh(), 101);
  s.SetRangeHigh(s.RangeLow());
  EXPECT_EQ(s.RangeLow(), 99);
  EXPECT_EQ(s.RangeHigh(), 100);
  s.SetRange(5, 5);
  EXPECT_EQ(s.RangeLow(), 5);
  EXPECT_EQ(s.RangeHigh(), 6);
}

TEST_F(ScaleTest, SetterClamps) {
  s.SetMarginLeft(-5);
  EXPECT_EQ(s.MarginLeft(), 0);
  s.SetDecPlaces(20);
  EXPECT_EQ(s.DecPlaces(), 12);
  s.SetDecPlaces(-9);
  EXPECT_EQ(s.DecPlaces(), -3);
  // 0 is a mode of its own, giving unit steps, and passes unchanged; other values are held within
  // 2 to 10, so 1 becomes 2.
  s.SetMinTicks(0);
  EXPECT_EQ(s.MinTicks(), 0);
  s.SetMinTicks(1);
  EXPECT_EQ(s.MinTicks(), 2);
  s.SetMinTicks(50);
  EXPECT_EQ(s.MinTicks(), 10);
}

TEST_F(ScaleTest, LogarithmicNeedsPositiveRangeAfterLoading) {
  s.Loaded();
  // The default low end of 0 has no logarithm, so a loaded scale refuses the switch and stays
  // linear.
  s.SetLogarithmic(true);  // 0..100
  EXPECT_FALSE(s.Logarithmic());
  s.SetRange(1, 1000);
  s.SetLogarithmic(true);
  EXPECT_TRUE(s.Logarithmic());
  s.SetLabelType(ftDateTime);
  EXPECT_FALSE(s.Logarithmic());
  s.SetLabelType(ftTime);
  EXPECT_EQ(s.DecPlaces(), 4);
}

TEST_F(ScaleTest, LogarithmicAcceptedBeforeLoading) {
  // Before Loaded() the same range of 0 to 100 is no obstacle, so the flag may be set ahead of a
  // positive range.
  s.SetLogarithmic(true);
  EXPECT_TRUE(s.Logarithmic());
}

TEST_F(ScaleTest, LogarithmicMapping) {
  s.SetRange(1, 1000);
  s.SetLogarithmic(true);
  EXPECT_EQ(s.ConvertToPixelCoords(1), 20);
  EXPECT_EQ(s.ConvertToPixelCoords(1000), 379);
  EXPECT_EQ(s.ConvertToPixelCoords(10), 140);  // a third of the axis: 139.67
  EXPECT_NEAR(s.ConvertPixelToScale(379), 1000, 1e-9);
  // Zero has no place on a logarithmic axis and is sent to the edge beyond the low end: pixel 0
  // here, and 400, the full width, once the range is mirrored.
  EXPECT_EQ(s.ConvertToPixelCoords(0), 0);
  s.SetRange(1000, 1);
  EXPECT_EQ(s.ConvertToPixelCoords(0), 400);
}

TEST_F(ScaleTest, LinearTicksZeroToHundred) {
  rec.Paint(s);
  EXPECT_EQ(rec.Texts(), QStringList({"0", "20", "40", "60", "80", "100"}));
  EXPECT_EQ(rec.ticks.size(), 21u + 6u);  // short ticks every 5, then the labelled ones
  // The tick list holds each position once, although a labelled position is drawn as a short and a
  // long tick. GetTickPos() counts from 1, so entry 2 is the value 5.
  EXPECT_EQ(s.NumTicks(), 21);
  EXPECT_EQ(s.GetTickPos(2), 5);
  EXPECT_EQ(s.GetTickPos(21), 100);
}

TEST_F(ScaleTest, QuotientOfExactlyTwoTakesTheSmallerMantissa) {
  // 6 divided by the default minimum of 3 ticks is exactly 2, and the step taken is 1, not 2. That
  // makes 7 labels, and 6 * 5 + 1 = 31 ticks.
  s.SetRange(0, 6);
  rec.Paint(s);
  EXPECT_EQ(rec.labels.size(), 7u);  // step 1
  EXPECT_EQ(s.NumTicks(), 31);       // five sub-steps each
}

TEST_F(ScaleTest, UnitRangeLabelsWithTwoDecimals) {
  s.SetRange(0, 1);
  rec.Paint(s);
  EXPECT_EQ(rec.Texts(), QStringList({"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}));
  EXPECT_EQ(s.NumTicks(), 21);  // short ticks every 0.05
}

TEST_F(ScaleTest, WideRangeLabelsInScientificForm) {
  s.SetRange(0, 2000000);
  rec.Paint(s);
  ASSERT_GE(rec.labels.size(), 2u);
  // Zero is written plainly, without an exponent; positive numbers in scientific form carry a
  // blank where the minus sign would stand.
  EXPECT_EQ(rec.labels[0].text, "0.0");
  EXPECT_EQ(rec.labels[1].text, " 5.0E+05");
}

// Ranges anywhere in the range of doubles: every label is a number, without asterisks, that
// reads back as its tick's value.
TEST_F(ScaleTest, LabelsOfHugeAndTinyRangesReadBackAsTheirTicks) {
  const struct {
    double Lo, Hi;
  } ranges[] = {{1e300, 1e301}, {0, 1.5e308}, {-1e301, -1e300}, {0, 1e150}, {0, 3e-300}};
  for (const auto &r : ranges) {
    SCOPED_TRACE(r.Hi);
    s.SetRange(r.Lo, r.Hi);
    rec.Paint(s);
    ASSERT_GE(rec.labels.size(), 2u);
    // The tolerance is tied to the tick distance, as no fixed one could suit both 1e308 and
    // 1e-300. The first two labels give that distance, hence the assertion on their number.
    const double step = std::abs(rec.labels[1].value - rec.labels[0].value);
    for (const auto &l : rec.labels) {
      EXPECT_FALSE(l.text.contains(QLatin1Char('*'))) << l.text.toStdString();
      EXPECT_NEAR(ParseFloat(l.text.trimmed()), l.value, 1e-9 * step) << l.text.toStdString();
    }
  }
}

TEST_F(ScaleTest, ZeroDecimalsDropFractionalLabels) {
  s.SetRange(0, 1);
  s.SetDecPlaces(0);
  // 1 / 5 = 0.2 leads to a step of 0.1. The nine labels in between can't be shown without
  // decimals; they are still recorded, but with empty text, so eleven entries remain.
  s.SetMinTicks(5);
  rec.Paint(s);
  ASSERT_EQ(rec.labels.size(), 11u);  // step 0.1
  QStringList kept;
  for (const auto &l : rec.labels)
    if (!l.text.isEmpty()) kept << l.text;
  EXPECT_EQ(kept, QStringList({"0", "1"}));
}

TEST_F(ScaleTest, MirroredRangeRunsDownwards) {
  s.SetRange(100, 0);
  rec.Paint(s);
  EXPECT_EQ(rec.Texts(), QStringList({"100", "80", "60", "40", "20", "0"}));
  EXPECT_EQ(s.ConvertToPixelCoords(100), 20);
}

TEST_F(ScaleTest, UnitStepsOnAMirroredRangeEnd) {
  // With no minimum number of ticks the step is fixed at 1, whatever the range.
  s.SetMinTicks(0);
  s.SetRange(5, 0);
  rec.Paint(s);
  EXPECT_EQ(rec.LabelValues(), std::vector<double>({5, 4, 3, 2, 1, 0}));
}

TEST_F(ScaleTest, LogTicksOnThreeDecades) {
  s.SetRange(1, 1000);
  s.SetLogarithmic(true);
  rec.Paint(s);
  // Three decades satisfy the default minimum of 3 ticks with powers of ten alone; the next test
  // asks for 4 and gets the 1-2-5 series.
  EXPECT_EQ(rec.LabelValues(), std::vector<double>({1, 10, 100, 1000}));
  EXPECT_EQ(rec.Texts(), QStringList({"1", "10", "100", "1000"}));
}

TEST_F(ScaleTest, DenseLogTicks) {
  s.SetRange(1, 1000);
  s.SetLogarithmic(true);
  s.SetMinTicks(4);
  rec.Paint(s);
  EXPECT_EQ(rec.LabelValues(), std::vector<double>({1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}));
  EXPECT_EQ(rec.ticks.size(), 28u);  // 9 per decade and the closing 1000
  EXPECT_EQ(s.NumTicks(), 28);
}

TEST_F(ScaleTest, LogExponentLabels) {
  s.SetRange(1, 1000);
  s.SetLogarithmic(true);
  // -3 labels a logarithmic axis with the exponents. The ticks at 2 and 5 times a power have no
  // whole exponent, so their text stays empty.
  s.SetDecPlaces(-3);
  s.SetMinTicks(4);
  rec.Paint(s);
  QStringList kept;
  for (const auto &l : rec.labels)
    if (!l.text.isEmpty()) kept << l.text;
  EXPECT_EQ(kept, QStringList({"0", "1", "2", "3"}));
}

TEST_F(ScaleTest, LogBelowOneDecadeUsesLinearTicks) {
  s.SetRange(1, 5);
  // 1 to 5 holds only one power of ten, too few for decade ticks, so the linear choice applies: 4
  // / 3 = 1.33 gives step 1.
  s.SetLogarithmic(true);
  rec.Paint(s);
  EXPECT_EQ(rec.LabelValues(), std::vector<double>({1, 2, 3, 4, 5}));
}

TEST_F(ScaleTest, LogLabelsLoseTrailingZeros) {
  s.SetRange(0.01, 10);
  s.SetLogarithmic(true);
  rec.Paint(s);
  // Three decimals are chosen for these bounds (see AutoDecimals), so 0.010 and 10.000 have to be
  // shortened.
  EXPECT_EQ(rec.Texts(), QStringList({"0.01", "0.1", "1", "10"}));
}

TEST_F(ScaleTest, InscriptsAndUserTexts) {
  // The ampersand marks where the number goes; an inscript without one, as below, is put in front
  // of the number.
  s.SetScaleInscript("&%");
  rec.Paint(s);
  EXPECT_EQ(rec.labels[1].text, "20%");
  s.SetScaleInscript("x=");
  rec.Paint(s);
  EXPECT_EQ(rec.labels[1].text, "x=20");
  s.SetLabelType(ftUserText);
  s.SetUserTickText("a|b|c");
  rec.Paint(s);
  // Six ticks share three texts: the last text is repeated once the list runs out.
  EXPECT_EQ(rec.Texts(), QStringList({"a", "b", "c", "c", "c", "c"}));
}

TEST_F(ScaleTest, NoFiguresDrawsNoLabels) {
  s.SetLabelType(ftNoFigs);
  rec.Paint(s);
  EXPECT_TRUE(rec.labels.empty());
  EXPECT_EQ(rec.ticks.size(), 27u);
}

TEST_F(ScaleTest, LongLabelsAreCutToFourteen) {
  s.SetBounds(0, 0, 1000, 400);  // room for six long labels side by side
  s.SetRange(0, 1);
  s.SetDecPlaces(12);
  s.SetMinTicks(2);
  rec.Paint(s);
  EXPECT_EQ(rec.labels[1].text, "0.200000000000");  // 14 of its 15 characters
}

TEST_F(ScaleTest, TickListHoldsAtMost250) {
  s.SetMinTicks(0);
  s.SetRange(0, 300);
  rec.Paint(s);
  // 0 to 300 in unit steps gives 301 positions with two marks each. Drawing goes on past the limit
  // of the list; only the stored positions stop at 250.
  EXPECT_EQ(rec.ticks.size(), 602u);  // unit steps without sub-steps: short and long at each
  EXPECT_EQ(s.NumTicks(), 250);
  EXPECT_EQ(s.GetTickPos(250), 249);
  // An index outside the list gives 0, which is also the value of a real tick, so callers must
  // check against NumTicks() first.
  EXPECT_EQ(s.GetTickPos(251), 0);
  EXPECT_EQ(s.GetTickPos(0), 0);
}

TEST_F(ScaleTest, ZeroCountsAsExactZero) {
  s.SetRange(-0.3, 0.3);
  s.SetMinTicks(6);  // step 0.1 from -0.3: the sum at the middle tick misses 0 by 5.6e-17
  rec.Paint(s);
  ASSERT_EQ(rec.labels.size(), 7u);
  // The exact value matters to label handlers that compare it with 0, not just to the text.
  EXPECT_EQ(rec.labels[3].value, 0);
  EXPECT_EQ(rec.labels[3].text, "0.00");
}

// One number, its decimals and the expected text; -1 decimals asks for scientific form. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct TickNumberCase {
  const char *name;
  double v;
  int dec;
  const char *text;
};

class FormatTickNumberTest : public ::testing::TestWithParam<TickNumberCase> {};

TEST_P(FormatTickNumberTest, Text) {
  EXPECT_EQ(FormatTickNumber(GetParam().v, GetParam().dec), QString(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Forms, FormatTickNumberTest,
                         ::testing::Values(TickNumberCase{"sci_positive", 1500, -1, " 1.5E+03"},
                                           TickNumberCase{"sci_negative", -0.00002, -1, "-2.0E-05"},
                                           TickNumberCase{"sci_three_exponent_digits", 1e150,
                                                          -1, " 1.0E+150"},
                                           TickNumberCase{"sci_near_the_largest", -1.5e308, -1,
                                                          "-1.5E+308"},
                                           TickNumberCase{"sci_tiny", 2.5e-300, -1, " 2.5E-300"},
                                           TickNumberCase{"fixed_two", 0.2, 2, "0.20"},
                                           TickNumberCase{"fixed_none", 20, 0, "20"},
                                           TickNumberCase{"fixed_negative", -2.5, 1, "-2.5"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ScaleTicksTest, AutoDecimals) {
  // Decimals of 0 or more are passed through; -2 lets the range decide, and an answer of -1 means
  // scientific form.
  EXPECT_EQ(AutoDecPlaces(3, 1, 0), 3);
  EXPECT_EQ(AutoDecPlaces(-2, 2e6, 0), -1);
  EXPECT_EQ(AutoDecPlaces(-3, 0.00005, 0), -1);
  EXPECT_EQ(AutoDecPlaces(-2, 100, 0), 0);
  EXPECT_EQ(AutoDecPlaces(-2, 1, 0), 2);
  // The narrower the range, the more decimals: -1.84 rounds to -2, giving 4, against 2 for a range
  // of 1 and 0 for a range of 100.
  EXPECT_EQ(AutoDecPlaces(-2, 0.01, 0), 4);  // 2 - Round(-1.84)
  EXPECT_EQ(AutoDecPlacesLog(-3, 1000, 1), -3);
  EXPECT_EQ(AutoDecPlacesLog(-2, 1000, 1), 0);
  EXPECT_EQ(AutoDecPlacesLog(-2, 0.01, 10), 3);  // bounds in either order
  EXPECT_EQ(AutoDecPlacesLog(-2, 1e7, 1), -1);
  // no logarithm of a lower end of 0, no decimals of an undefined range
  EXPECT_EQ(AutoDecPlacesLog(-2, 0.5, 0), -1);
  EXPECT_EQ(AutoDecPlacesLog(-2, 0.5, -0.0), -1);
  // Comparisons with NaN are false, so a check for a bound of 0 or less would not catch it.
  EXPECT_EQ(AutoDecPlacesLog(-2, 0.5, NAN), -1);
  EXPECT_EQ(AutoDecPlaces(-2, NAN, 0), -1);
}

TEST(ScaleTicksTest, InscriptAndUserTextItems) {
  EXPECT_EQ(ApplyInscript("4", "t = &s"), "t = 4s");
  // An empty number stays empty, so a tick whose label was dropped doesn't show a lone inscript.
  EXPECT_EQ(ApplyInscript("", "x="), "");
  EXPECT_EQ(UserTickTextItem("a|b|c", 2), "b");
  EXPECT_EQ(UserTickTextItem("a|b|c", 5), "c");
  // The text after the last bar is an item too, even when empty, and is the one repeated past the
  // end.
  EXPECT_EQ(UserTickTextItem("a|b|", 5), "");
  EXPECT_EQ(UserTickTextItem("", 1), "");
}

}  // namespace
