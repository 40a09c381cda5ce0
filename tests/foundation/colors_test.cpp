/*
 * Pins the exact results of the colour arithmetic, the RGB and HSI conversions, the hex text
 * routines and the NamedColors table. A TColor holds red in its low byte, then green, then blue;
 * the arithmetic tests expect the top byte to be ignored, while the hex and name routines take it
 * into account. Three suites feed case structs to one TEST_P body each, and the other tests use
 * plain calls or local rows. NamedColors is checked by selected entries, against an X11 list, and
 * by looking up values that occur twice.
 */
#include "foundation/colors.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <set>

namespace {

// The name becomes part of the generated test name, so it may hold only letters, digits and
// underscores and must be unique within its suite.
struct ColorCase {
  const char *name;
  TColor in1, in2;
  double fraction;
  TColor expected;
};

class InterpolateColorTest : public testing::TestWithParam<ColorCase> {};

TEST_P(InterpolateColorTest, TruncatesEachChannel) {
  const ColorCase &c = GetParam();
  EXPECT_EQ(InterpolateColor(c.in1, c.in2, c.fraction), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Colors, InterpolateColorTest,
    testing::Values(ColorCase{"RedToBlueHalf", 0x000000FF, 0x00FF0000, 0.5, 0x007F007F},
                    ColorCase{"FractionAboveOne", 0x000000FF, 0x00FF0000, 2, 0x00FF0000},
                    ColorCase{"FractionBelowZero", 0x000000FF, 0x00FF0000, -1, 0x000000FF},
                    ColorCase{"FractionNaN", 0x00102030, 0x00FFFFFF, std::nan(""), 0x00102030},
                    ColorCase{"DownwardsTruncatesTowardZero", 0x00FFFFFF, 0x00000000, 0.5,
                              0x007F7F7F},
                    ColorCase{"TopByteIgnored", 0xFF000000, 0xFF0000FF, 1, 0x000000FF},
                    ColorCase{"Quarter", 0x00000000, 0x00FFFFFF, 0.25, 0x003F3F3F}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Colors, MeanInvertAndReverse) {
  EXPECT_EQ(MeanColor(0x00000000, 0x00FFFFFF), 0x007F7F7Fu);
  EXPECT_EQ(MeanColor(0x00FFFFFF, 0x00000000), 0x007F7F7Fu);
  EXPECT_EQ(InvertColor(0x00123456), 0x00EDCBA9u);
  EXPECT_EQ(InvertColor(0xFF000000), 0x00FFFFFFu);
  EXPECT_EQ(ReverseRGBColor(0x00123456), 0x00563412u);
  EXPECT_EQ(ReverseRGBColor(0xAA0000FF), 0x00FF0000u);
}

// The weights are 0.30, 0.59 and 0.11 for red, green and blue. Exact halves go to the even
// neighbour, so 76.5 becomes 76 but 1.5 becomes 2. Inputs are not clamped: -5 gives -2.
TEST(Colors, GrayValuesRoundHalfToEven) {
  EXPECT_EQ(ColorToGrayValue(0x00FFFFFF), 255);
  EXPECT_EQ(ColorToGrayValue(0x00000000), 0);
  EXPECT_EQ(ColorToGrayValue(0x000000FF), 76);  // 76.5
  EXPECT_EQ(ColorToGrayColor(0x000000FF), 0x004C4C4Cu);
  EXPECT_EQ(RGBToGrayValue(5, 0, 0), 2);                     // 1.5
  EXPECT_EQ(RGBToGrayValue(0, 50, 0), 30);                   // 29.5
  EXPECT_EQ(RGBToGrayValue(0, 150, 0), 88);                  // 88.5
  EXPECT_EQ(RGBToGrayValue(0, 0, 255), 28);                  // 28.05
  EXPECT_EQ(RGBToGrayValue(-5, 0, 0), -2);                   // -1.5
  EXPECT_EQ(RGBToGrayColor(1000, 1000, 1000), 0x00E8E8E8u);  // only the low byte of 1000
}

// The distance is the root of the mean squared channel difference, with channels scaled to 0..1:
// one full channel out of three gives sqrt(1/3).
TEST(Colors, DistanceIsNormalised) {
  EXPECT_DOUBLE_EQ(ColorDistance(0x00000000, 0x00FFFFFF), 1.0);
  EXPECT_DOUBLE_EQ(ColorDistance(0x00123456, 0x00123456), 0.0);
  EXPECT_DOUBLE_EQ(ColorDistance(0x00000000, 0x000000FF), std::sqrt(1.0 / 3));
  EXPECT_DOUBLE_EQ(ColorDistance(0xFF000000, 0x00000000), 0.0);
}

TEST(Colors, QColorRoundTrip) {
  const QColor c = TColorToQColor(0xAA123456);
  EXPECT_EQ(c.red(), 0x56);
  EXPECT_EQ(c.green(), 0x34);
  EXPECT_EQ(c.blue(), 0x12);
  EXPECT_EQ(c.alpha(), 255);
  EXPECT_EQ(QColorToTColor(QColor(1, 2, 3, 4)), 0x00030201u);
}

struct HsiCase {
  const char *name;
  double hue, sat, intens;
  int r, g, b;
};

class HSIToRGBTest : public testing::TestWithParam<HsiCase> {};

// Here intens is the largest channel and sat sets how far the smallest falls below it: sat 0.5 at
// intens 1 gives 127.5, rounded to 128. A hue below 0 or from 360 up becomes 0 rather than
// wrapping, so 400 gives the tone of 0, not of 40.
TEST_P(HSIToRGBTest, Hexcone) {
  const HsiCase &c = GetParam();
  int r = -1, g = -1, b = -1;
  HSIToRGB(c.hue, c.sat, c.intens, r, g, b);
  EXPECT_EQ(r, c.r);
  EXPECT_EQ(g, c.g);
  EXPECT_EQ(b, c.b);
}

INSTANTIATE_TEST_SUITE_P(
    Colors, HSIToRGBTest,
    testing::Values(HsiCase{"Red", 0, 1, 1, 255, 0, 0},
                    HsiCase{"HueAbove360CountsAsZero", 400, 0.5, 1, 255, 128, 128},
                    HsiCase{"Hue360CountsAsZero", 360, 1, 1, 255, 0, 0},
                    HsiCase{"NegativeHueCountsAsZero", -10, 1, 1, 255, 0, 0},
                    HsiCase{"Yellowish", 30, 1, 1, 255, 128, 0},
                    HsiCase{"Green", 120, 1, 1, 0, 255, 0}, HsiCase{"Cyan", 180, 1, 1, 0, 255, 255},
                    HsiCase{"Blue", 240, 1, 1, 0, 0, 255},
                    HsiCase{"Magenta", 300, 1, 1, 255, 0, 255},
                    HsiCase{"LastSector", 330, 1, 1, 255, 0, 128},
                    HsiCase{"GreyRoundsHalfToEven", 0, 0, 0.5, 128, 128, 128},
                    HsiCase{"SatAndIntensClamped", 120, 3, 2, 0, 255, 0},
                    HsiCase{"NegativeIntensIsBlack", 120, 1, -1, 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct RgbCase {
  const char *name;
  int r, g, b;
  double hue, sat, intens;
};

class RGBToHSITest : public testing::TestWithParam<RgbCase> {};

// Here intens is the mean, (r + g + b) / 765, and sat is 1 minus the smallest channel over that
// mean. For 200, 100, 50 the hue is 60 * (100 - 50) / (200 - 50) = 20; a negative hue, such as -12
// for 255, 0, 51, gets 360 added. Grey reports hue -1, but black reports 0.
TEST_P(RGBToHSITest, MeanBasedSaturation) {
  const RgbCase &c = GetParam();
  double hue = 99, sat = 99, intens = 99;
  RGBToHSI(c.r, c.g, c.b, hue, sat, intens);
  EXPECT_DOUBLE_EQ(hue, c.hue);
  EXPECT_DOUBLE_EQ(sat, c.sat);
  EXPECT_DOUBLE_EQ(intens, c.intens);
}

INSTANTIATE_TEST_SUITE_P(
    Colors, RGBToHSITest,
    testing::Values(RgbCase{"Grey", 128, 128, 128, -1, 0, 128.0 / 255},
                    RgbCase{"Black", 0, 0, 0, 0, 0, 0}, RgbCase{"Red", 255, 0, 0, 0, 1, 1.0 / 3},
                    RgbCase{"RedBelowBlueWraps", 255, 0, 51, 348, 1, 306.0 / 765},
                    RgbCase{"RedTiesGreenCountsAsRed", 255, 255, 0, 60, 1, 2.0 / 3},
                    RgbCase{"GreenTiesBlueCountsAsGreen", 0, 255, 255, 180, 1, 2.0 / 3},
                    RgbCase{"Blue", 0, 0, 255, 240, 1, 1.0 / 3},
                    RgbCase{"Mixed", 200, 100, 50, 20, 1 - (50.0 / 255) / (350.0 / 765),
                            350.0 / 765}),
    [](const auto &info) { return std::string(info.param.name); });

// HSIToRGB takes the mean from RGBToHSI as the largest channel, so pure red comes back as 255 / 3
// = 85.
TEST(Colors, HsiRoutinesAreNotInverse) {
  double hue, sat, intens;
  RGBToHSI(255, 0, 0, hue, sat, intens);
  int r, g, b;
  HSIToRGB(hue, sat, intens, r, g, b);
  EXPECT_EQ(r, 85);  // the mean-based intensity of pure red is 1/3
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
}

TEST(ColorHex, ColorToHexStrKeepsLeadingZeros) {
  EXPECT_EQ(ColorToHexStr(0x000000FF), QStringLiteral("000000FF"));
  EXPECT_EQ(ColorToHexStr(0x00ABCDEF), QStringLiteral("00ABCDEF"));
  EXPECT_EQ(ColorToHexStr(0xFF000000), QStringLiteral("FF000000"));
}

TEST(ColorHex, HexStrToColor) {
  struct Row {
    const char *text;
    TColor expected;
  };
  // Blanks are trimmed and one leading '$' is allowed; reading stops at the first character that
  // is no hex digit, so "12G4" is 0x12 = 18. Past eight digits the high ones drop out: "123456789"
  // keeps 0x23456789.
  const Row rows[] = {{"  $0000FF  ", 255},
                      {"", 0},
                      {"   ", 0},
                      {"$FF", 255},
                      {"ff", 255},
                      {"12G4", 18},
                      {"G", 0},
                      {"$", 0},
                      {"123456789", 0x23456789},
                      {"FFFFFFFF", 0xFFFFFFFF},
                      {"x$1F", 0},
                      {"$00c0C0c0", 0x00C0C0C0}};
  for (const Row &r : rows)
    EXPECT_EQ(HexStrToColor(QString::fromLatin1(r.text)), r.expected) << r.text;
}

// The flag true gives the hex value plus a "cl" name, false the bare name; a colour without a name
// gives the hex value in both modes. 0x010000FF is not Red because its top byte counts.
TEST(ColorHex, ColorToHexTextNamesTheFirstEntry) {
  EXPECT_EQ(ColorToHexText(0x00FFFF00, true), QStringLiteral("$00FFFF00 (clAqua)"));
  EXPECT_EQ(ColorToHexText(0x000000FF, true), QStringLiteral("$000000FF (clRed)"));
  EXPECT_EQ(ColorToHexText(0x000000FF, false), QStringLiteral("Red"));
  EXPECT_EQ(ColorToHexText(0x00123456, true), QStringLiteral("$00123456"));
  EXPECT_EQ(ColorToHexText(0x00123456, false), QStringLiteral("$00123456"));
  EXPECT_EQ(ColorToHexText(0x010000FF, true), QStringLiteral("$010000FF"));
  EXPECT_EQ(ColorToHexText(0x00222222, false), QStringLiteral("Carbon"));
}

TEST(NamedColors, FirstEntriesAndOwnValues) {
  struct Row {
    int nr;
    const char *name;
    TColor value;
  };
  const Row rows[] = {
      {1, "Black", 0x00000000},       {2, "Maroon", 0x00000080}, {8, "Gray", 0x00808080},
      {10, "Red", 0x000000FF},        {15, "Aqua", 0x00FFFF00},  {16, "White", 0x00FFFFFF},
      {17, "MoneyGreen", 0x00C0DCC0}, {18, "Cream", 0x00F0FBFF}, {19, "MedGray", 0x00A4A0A0},
      {48, "Bronze", 0x00778899},     {64, "Carbon", 0x00222222}};
  for (const Row &r : rows) {
    EXPECT_STREQ(NamedColors[r.nr - 1].Name, r.name);
    EXPECT_EQ(NamedColors[r.nr - 1].Value, r.value) << r.name;
  }
}

// Lines "<number> <name> <r> <g> <b>" generated from the X11 colour list by gen_namedcolors.py.
TEST(NamedColors, MatchTheX11List) {
  QFile f((VareloTestData() + QStringLiteral("/namedcolors_x11.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  std::set<int> seen;
  for (const QByteArray &line : f.readAll().split('\n')) {
    const QList<QByteArray> p = line.split(' ');
    if (p.size() != 5) continue;
    const int nr = p[0].toInt();
    // This check has to end the test on failure, since nr is used as an index right after it.
    ASSERT_TRUE(nr >= 20 && nr <= NrOfNamedColors) << line.constData();
    const TNamedColor &nc = NamedColors[nr - 1];
    EXPECT_EQ(QString::fromLatin1(nc.Name), QString::fromLatin1(p[1])) << nr;
    const TColor x11 =
        TColor(p[2].toInt()) | (TColor(p[3].toInt()) << 8) | (TColor(p[4].toInt()) << 16);
    EXPECT_EQ(nc.Value, x11) << nc.Name;
    // A set counts a repeated number once, so the size check below notices a missing number even
    // when another is listed twice.
    seen.insert(nr);
  }
  EXPECT_EQ(seen.size(), size_t(NrOfNamedColors - 19 - 2));  // all but Bronze and Carbon
}

TEST(NamedColors, LookupGivesTheLowestNumber) {
  EXPECT_EQ(NamedColorIndex(0x00FFFF00), 15);  // Aqua, not Cyan
  EXPECT_EQ(NamedColorIndex(0x00FF00FF), 14);  // Fuchsia, not Magenta
  EXPECT_EQ(NamedColorIndex(0x00808080), 8);   // Gray, not WebGray
  EXPECT_EQ(NamedColorIndex(0x00800000), 5);   // Navy, not NavyBlue
  // Colour numbers start at 1, which leaves 0 free to mean that no entry has the value.
  EXPECT_EQ(NamedColorIndex(0x00123456), 0);
  EXPECT_EQ(NamedColorIndex(0x01000000), 0);  // compares all 32 bits
  std::set<QString> names;
  for (const TNamedColor &nc : NamedColors) names.insert(QString::fromLatin1(nc.Name));
  // Several entries may share a value, but each name must be unique.
  EXPECT_EQ(names.size(), size_t(NrOfNamedColors));
}

}  // namespace
