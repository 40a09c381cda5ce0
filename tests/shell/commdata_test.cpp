// Class colours and symbols, the ASC error texts and the customisation object.
#include "shell/commdata.h"

#include "foundation/registryhelpers.h"
#include "shell/custguiprops.h"
#include "shellfixture.h"

namespace {

// One parameter row. The fourth argument of the instantiation, RowName, turns the row into the
// test's name, so each name must be unique and hold only characters that googletest accepts there.
struct ColorRow {
  std::string name;
  int cls;
  // Blue is in the high byte and red in the low one: Class16PureRed expects 0x0000FF.
  TColor color;
};

class ClassColor : public testing::TestWithParam<ColorRow> {};

TEST_P(ClassColor, FollowsTheTableAndTheHueRule) {
  // ClassColors is a global table, so it is refilled before the lookup; a case then does not
  // depend on what ran before it.
  ResetClassColors();
  EXPECT_EQ(ClassColors[GetParam().cls], GetParam().color);
}

// The expected hues repeat every 16 classes: 16, 32, 48 and 112 are all red and differ only in
// saturation or brightness. Class 20 lies four classes after 16 at hue 90, which is 22.5 degrees
// per class. Classes 0 and 15 come from the fixed table.
INSTANTIATE_TEST_SUITE_P(Classes, ClassColor,
                         testing::Values(ColorRow{"Class0Black", 0, 0x000000},
                                         ColorRow{"Class15", 15, 0xFE0180},
                                         ColorRow{"Class16PureRed", 16, 0x0000FF},
                                         ColorRow{"Class20Hue90", 20, 0x00FF80},
                                         ColorRow{"Class32HalfSaturatedRed", 32, 0x8080FF},
                                         ColorRow{"Class48DarkerRed", 48, 0x0000B6},
                                         ColorRow{"Class112PaleRed", 112, 0xBFBFFF}),
                         RowName<ColorRow>);

// The indices 57 and 58 sit on both sides of the switch: 57 still has its table entry 209, while
// 58 yields its own number.
TEST(ClassSymbols, TableUpTo57ThenTheClassNumber) {
  InitClassSymbols();
  EXPECT_EQ(ClassSymbols[0], 3);
  EXPECT_EQ(ClassSymbols[57], 209);
  EXPECT_EQ(ClassSymbols[58], 58);
  EXPECT_EQ(ClassSymbols[127], 127);
}

// The sign is dropped before the lookup, so -4 reads text 4. Codes without a text, here 0 and 9,
// give an empty string instead of failing.
TEST(ASCErrorTexts, IndexedByTheAbsoluteCode) {
  EXPECT_EQ(ASCErrorText(-4), "File probably stored in UNIX format");
  EXPECT_EQ(ASCErrorText(8), "File not found");
  EXPECT_EQ(ASCErrorText(0), "");
  EXPECT_EQ(ASCErrorText(9), "");
}

TEST(ProgramVersion, IsWrittenWithThreeDecimals) {
  EXPECT_EQ(ProgramVersionText(), "5.200");
}

class CustGUI : public ShellWorld {
 protected:
  // Built when the fixture object is constructed, which is before SetUp runs, so it uses the
  // MainRegKey of that moment.
  const QString Key = MainRegKey + "\\customization";
};

TEST_F(CustGUI, RegistryWithoutTheClosingTextLeavesTheAboutBoxWithoutIt) {
  SetRegValue(HKEY_CURRENT_USER, Key, "CaptStr", "");
  SetRegValue(HKEY_CURRENT_USER, Key, "ColorBackground", "000000FF");
  SetRegValue(HKEY_CURRENT_USER, Key, "usebgimage", "TRUE");
  TCustGUIProps props;
  props.LoadFromRegistry();
  // Absent values are not treated alike. The two about texts become empty, the icon name and the
  // grid colour keep their defaults, and ShowDisabledButtons turns false.
  EXPECT_EQ(props.FinalMsgAbout, "");
  EXPECT_EQ(props.AboutLink1Text, "");
  EXPECT_EQ(props.CustCaption, "Korvel Varelo");  // an empty caption keeps the default
  EXPECT_EQ(props.IconFName, "varelo.ico");
  EXPECT_EQ(props.ColorBackground, 0x0000FFu);
  EXPECT_EQ(props.ColorBGGrid, 0xE8E8E0u);
  EXPECT_TRUE(props.UseBGImage);
  EXPECT_FALSE(props.ShowDisabledButtons);  // absent: false
}

TEST_F(CustGUI, RegistryRoundTripKeepsEveryField) {
  TCustGUIProps saved;
  saved.ColorAboutBottom = 0x123456;
  saved.ColGradient = 3;
  saved.BGImgAligned = true;
  saved.CustCaption = "Lab Varelo";
  saved.SaveToRegistry();
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, Key, "ColorAboutBottom"), "00123456");
  EXPECT_EQ(GetRegValue(HKEY_CURRENT_USER, Key, "BGImgAligned"), "TRUE");
  // A second object makes sure that the values come from the registry and not from the fields just
  // set.
  TCustGUIProps loaded;
  loaded.LoadFromRegistry();
  EXPECT_EQ(loaded.ColorAboutBottom, 0x123456u);
  EXPECT_EQ(loaded.ColGradient, 3);
  EXPECT_TRUE(loaded.BGImgAligned);
  // The test never sets this field: a new object has it true, and since an absent value would load
  // as false, it must have been written.
  EXPECT_TRUE(loaded.ShowDisabledButtons);
  EXPECT_EQ(loaded.CustCaption, "Lab Varelo");
  EXPECT_EQ(loaded.FinalMsgAbout, saved.FinalMsgAbout);
}

TEST_F(CustGUI, FileWritesTheKeysInOrderAndReadsKeysWithoutCase) {
  TCustGUIProps props;
  const QString file = Path("look.txt");
  ASSERT_TRUE(props.SaveToFile(file));
  // Splitting at the line feed leaves the carriage return at the end of each line, hence the \r in
  // the expected texts.
  const QList<QByteArray> lines = ReadFileBytes(file).split('\n');
  EXPECT_EQ(lines[0], "iconfname=varelo.ico\r");
  EXPECT_EQ(lines[4], "colorbg=00F0FBFF\r");
  EXPECT_EQ(lines[18], "aboutlink2url=" + props.ABoutLink2URL.toUtf8() + "\r");
  // An unknown key is skipped without failing the load, True is accepted in mixed case, and the
  // missing iconfname must not blank the icon name.
  WriteFileBytes(file, "COLORBG=00FF0000\r\nnonsense=1\r\nusebgimage=True\r\ngradienttype=2\r\n");
  ASSERT_TRUE(props.LoadFromFile(file));
  EXPECT_EQ(props.ColorBackground, 0x00FF0000u);
  EXPECT_TRUE(props.UseBGImage);
  EXPECT_EQ(props.ColGradient, 2);
  EXPECT_EQ(props.IconFName, "varelo.ico");
}

}  // namespace
