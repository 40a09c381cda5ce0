// The numeric label: value texts per display type, post-processing, overflow and its pictures.
#include "controls/numlab.h"

#include "screenshot.h"

#include <gtest/gtest.h>

namespace {

// One value with its display type. What precision counts depends on the type: decimals,
// significant digits or the least number of places.
struct TLabCase {
  const char *name;
  TDisplay type;
  int precision;
  double value;
  const char *text;
};

class NumLabText : public testing::TestWithParam<TLabCase> {};

// Only type and precision are set, so the comma, the plus sign and the state text keep the
// defaults of a fresh format.
TEST_P(NumLabText, ValueBecomesText) {
  const TLabCase &c = GetParam();
  TNumLabFormat f;
  f.DisplayType = c.type;
  f.Precision = c.precision;
  EXPECT_EQ(NumLabValueText(c.value, f), QString::fromUtf8(c.text));
}

// Angles split by sixties: 12.05 leaves 0.05*60 = 3.0 minutes, padded to the width of two digits,
// and -0.5 keeps its sign before the 0 degrees. In the form without a point the unit letter takes
// its place, so 0.00123 is 1m23. Hex cuts -1 to its four digits, but 5e9 does not fit 32 bits and
// shows stars, as 3e9 does in a signed integer. Octal stops at 11 digits although 12 are asked
// for.
INSTANTIATE_TEST_SUITE_P(
    Types, NumLabText,
    testing::Values(
        TLabCase{"FixP", dtFixP, 2, 3.14159, "3.14"}, TLabCase{"FixPZero", dtFixP, 2, 0, "0.00"},
        TLabCase{"General", dtFloat, 3, 1234.5, "1.23E+3"},
        TLabCase{"Exp", dtExp, 3, 1234.5, "1.23E+003"}, TLabCase{"Hex", dtHex, 4, 255, "00FF"},
        TLabCase{"HexNegative", dtHex, 4, -1, "FFFF"},
        TLabCase{"HexTooLarge", dtHex, 4, 5e9, "*********"},
        TLabCase{"HexNoDigits", dtHex, 0, 255, ""},
        TLabCase{"ZeroIntEven", dtZeroInt, 5, 42.5, "00042"},
        TLabCase{"ZeroIntTooLarge", dtZeroInt, 5, 3e9, "*********"},
        TLabCase{"Int", dtInt, 4, 41.6, "42"}, TLabCase{"Bin", dtBin, 4, 5, "0101"},
        TLabCase{"BinNoDigits", dtBin, 0, 5, ""}, TLabCase{"Oct", dtOct, 12, 8, "00000000010"},
        TLabCase{"State", dtState, 2, 1, "undefined"}, TLabCase{"Deg", dtDeg, 1, 12.25, "12.3°"},
        TLabCase{"DegMin", dtDegMin, 1, 12.5, "12° 30.0'"},
        TLabCase{"DegMinPadded", dtDegMin, 1, 12.05, "12°  3.0'"},
        TLabCase{"DegMinNegative", dtDegMin, 1, -0.5, "-0° 30.0'"},
        TLabCase{"DegMinSec", dtDegMinSec, 0, 1.5083333, "1° 30'  30\""},
        TLabCase{"Engineering", dtEEng, 3, 1234.5, "1.23k"},
        TLabCase{"EngineeringNoPoint", dtEEngNoDP, 3, 0.00123, "1m23"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NumLabText, CommaPlusSignAndDates) {
  TNumLabFormat f;
  f.Comma = true;
  EXPECT_EQ(NumLabValueText(3.14159, f), "3,14");
  f.Comma = false;
  // The plus sign goes only before numbers above zero; 0 and the date below stay without it.
  f.ForcePlusSign = true;
  EXPECT_EQ(NumLabValueText(3.14159, f), "+3.14");
  EXPECT_EQ(NumLabValueText(0, f), "0.00");
  f.DisplayType = dtDateTime;
  // The value counts days from 30 December 1899, so 45000 is 15 March 2023.
  EXPECT_EQ(NumLabValueText(45000, f), "Mar-15, 2023");
}

TEST(NumLab, OverflowAndBeforeDisplay) {
  TNumLab lab;
  lab.SetLabelWidth(40);
  // The nine digits with their decimals do not fit into 40 pixels. Stars replace the text, because
  // a cut-off number could be read as a smaller one.
  lab.SetValue(123456789.0);
  EXPECT_EQ(lab.DisplayedText(), "*********");
  lab.SetLabelWidth(100);
  lab.SetValue(1.5);
  QString seen;
  // The handler gets the finished text, with the comma already in it, and may change it before it
  // is shown. SetComma builds the text anew and so runs it.
  lab.OnBeforeDisplay = [&](QObject *, QString &text) {
    seen = text;
    text += " m";
  };
  lab.SetComma(true);
  EXPECT_EQ(lab.DisplayedText(), "1,50 m");
  EXPECT_EQ(seen, "1,50");
  // Without the handler the state text is judged alone. Such texts are shown in full however
  // narrow the box, since the stars are for numbers.
  lab.OnBeforeDisplay = nullptr;
  lab.SetDisplayType(dtState);
  lab.SetStateText("a state text far too long for the box");
  EXPECT_EQ(lab.DisplayedText(), "a state text far too long for the box");
}

TEST(NumLab, SettersKeepTheirLimits) {
  TNumLab lab;
  lab.SetPrecision(-1);
  EXPECT_EQ(lab.Precision(), 2);
  lab.SetPrecision(30);
  EXPECT_EQ(lab.Precision(), 15);
  // The space cannot exceed the label's own width.
  lab.SetLeftSpace(1000);
  EXPECT_EQ(lab.LeftSpace(), lab.width());
  TNumLab other;
  other.SetValue(7);
  other.SetDisplayType(dtInt);
  other.SetComma(true);
  lab.Assign(other);
  EXPECT_EQ(lab.DisplayedText(), "7");
  // Assign brings the value and the display type but leaves the comma setting as it was.
  EXPECT_FALSE(lab.Comma());
}

// A translated left text longer than the set space pushes the box right and widens the hint, so
// a layout gives it room; the set space stays the minimum.
TEST(NumLab, LeftSpaceGrowsToItsTextAndKeepsTheSetValue) {
  TNumLab lab;
  lab.SetLeftSpace(60);
  lab.SetLeftText("ab");
  lab.SetRightText("mg/l");
  EXPECT_EQ(lab.LeftSpace(), 60);
  const QSize shortHint = lab.sizeHint();
  // Only a lower bound, as the hint may hold some gaps besides the space, the box and the right
  // text.
  EXPECT_GE(shortHint.width(), 60 + lab.LabelWidth() + lab.fontMetrics().horizontalAdvance("mg/l"));
  const QString longText = "Kritischer F-Wert der Verteilung";
  lab.SetLeftText(longText);
  // The text needs 12 more pixels as a gap to the box.
  const int need = lab.fontMetrics().horizontalAdvance(longText) + 12;
  ASSERT_GT(need, 60);
  EXPECT_EQ(lab.LeftSpace(), need);
  // The hint grows by just what the text needs beyond the set 60, and the other parts stay the
  // same.
  EXPECT_EQ(lab.sizeHint().width(), shortHint.width() + need - 60);
  EXPECT_EQ(lab.minimumSizeHint(), lab.sizeHint());
  lab.SetLeftText("ab");
  EXPECT_EQ(lab.LeftSpace(), 60) << "back to the set value";
  QFont big = lab.font();
  big.setPointSize(big.pointSize() * 3);
  lab.SetLeftText(longText);
  // Only the font changes after the text is set, so the label must measure its text again by
  // itself.
  lab.setFont(big);
  EXPECT_EQ(lab.LeftSpace(), QFontMetrics(big).horizontalAdvance(longText) + 12)
      << "refitted on a font change";
}

TEST(NumLab, EmptyShowsTheBackgroundInsideTheFrame) {
  TNumLab lab;
  // Colours are given with blue in the high byte and red in the low one: 0x00FFFF is yellow and
  // 0xFF0000 is blue.
  lab.SetColorOutBakG(0x00FFFF);
  lab.SetColorLabBakG(0xFF0000);
  lab.SetEmpty(true);
  // A point well within the box, clear of its frame. When the label is empty the outer background
  // must show here, otherwise the box's own.
  const QPoint inside(lab.LeftSpace() + 10, lab.height() / 2);
  EXPECT_EQ(QColor(lab.RenderImage(1).pixel(inside)), QColor(255, 255, 0));
  lab.SetEmpty(false);
  EXPECT_EQ(QColor(lab.RenderImage(1).pixel(inside)), QColor(0, 0, 255));
}

// The pictures share one label, so each look builds on the settings before it, and a step moved or
// left out changes the later ones.
TEST(NumLabPictures, EachLookAtBothPixelRatios) {
  TNumLab lab;
  lab.resize(240, 28);
  lab.SetLeftSpace(70);
  lab.SetLeftText("Mean");
  lab.SetRightText("mg/l");
  lab.SetValue(3.14159);
  lab.SetColorLabBakG(0xFFFFFF);
  SaveScreenshots(lab, "numlab-fixed");
  lab.SetDisplayType(dtDegMinSec);
  lab.SetLabelWidth(110);
  lab.SetFrameStyle(fsRaised);
  // Reads 47 degrees, 15 minutes and 45 seconds: 0.2625*60 = 15.75 and 0.75*60 = 45.
  lab.SetValue(47.2625);
  SaveScreenshots(lab, "numlab-degrees-raised");
  lab.SetLabelWidth(50);
  lab.SetValue(1e12);
  lab.SetDisplayType(dtFixP);
  lab.SetEnabled(false);
  SaveScreenshots(lab, "numlab-overflow-disabled");
  // Enabled again and given a short value, so that the last picture differs by its transparency
  // and not by the grey or the stars.
  lab.SetEnabled(true);
  lab.SetLabelWidth(80);
  lab.SetValue(2);
  lab.SetTransparent(true);
  SaveScreenshots(lab, "numlab-transparent");
}

}  // namespace
