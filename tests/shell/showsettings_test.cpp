// The settings read when the main window is shown, and the formula history file.
#include "shell/showsettings.h"

#include "shell/commdata.h"
#include "shell/formulahistory.h"
#include "shell/progdirs.h"
#include "shellfixture.h"

namespace {

// Writes settings with SetMainValue, calls ReadShowSettings and checks both the globals it fills
// and the TShowSettings it returns. The second half loads and saves the formula ring, whose 16
// slots count from 1 while FormulaHistoryIndex points at the newest entry. The ring and the
// settings are globals, so a test sets the start state it depends on.
class ShowSettings : public ShellWorld {};

TEST_F(ShowSettings, CloseOnEscapeIsSwitchedOffOnlyByFalse) {
  const std::pair<const char *, bool> cases[] = {
      {"FALSE", false}, {"false", false}, {"no", true}, {"0", true}, {"", true}};
  for (const auto &[text, expected] : cases) {
    // Each case starts from true, so the result of the case before cannot pass for the one just
    // read.
    CloseOnEscape = true;
    SetMainValue("CloseOnEscape", text);
    ReadShowSettings();
    EXPECT_EQ(CloseOnEscape, expected) << text;
  }
}

TEST_F(ShowSettings, NumbersReplaceStartValuesAndTheLaterNameWins) {
  SetMainValue("SSDecPlaces", "5");
  SetMainValue("PlotWinW", "500");
  // PlotWinW and DefWinWidth feed the same global and 640 beats 500, while PlotWinH on its own
  // still sets the height.
  SetMainValue("DefWinWidth", "640");
  SetMainValue("PlotWinH", "300");
  SetMainValue("ActionLogLevel", "2");
  // The text is the bit pattern of a double in hex, here that of 1.0.
  SetMainValue("IndefValue", "3FF0000000000000");
  SetMainValue("CSVSeparator", "abc");  // not a number: the start value stays
  ReadShowSettings();
  EXPECT_EQ(SSDecPlaces, 5);
  EXPECT_EQ(DefWinWidth, 640);
  EXPECT_EQ(DefWinHeight, 300);
  EXPECT_EQ(ActionLogLevel, 2);
  EXPECT_EQ(IndefValue, 1.0);
  EXPECT_EQ(CSVSeparator, 2);
  EXPECT_EQ(ExportPrecision, 6);
}

TEST_F(ShowSettings, EditorFontTakesAtMostTwoDigitsOfItsSize) {
  SetMainValue("EditorFont", "Courier New|10");
  TShowSettings s = ReadShowSettings();
  EXPECT_EQ(s.EditorFontName, "Courier New");
  EXPECT_EQ(s.EditorFontSize, 10);
  // Only the first two digits count, so 100 is read as 10.
  SetMainValue("EditorFont", "Tahoma|100");
  s = ReadShowSettings();
  EXPECT_EQ(s.EditorFontName, "Tahoma");
  EXPECT_EQ(s.EditorFontSize, 10);
  // Without the bar and a size the entry gives no font at all, not even its name.
  SetMainValue("EditorFont", "Tahoma");
  EXPECT_TRUE(ReadShowSettings().EditorFontName.isEmpty());
}

TEST_F(ShowSettings, DesktopColorIsADecimalColour) {
  EXPECT_FALSE(ReadShowSettings().DesktopColor.has_value());
  SetMainValue("DesktopColor", "16711680");
  EXPECT_EQ(ReadShowSettings().DesktopColor, std::optional<TColor>(0xFF0000));
}

class FormulaHistoryFile : public ShellWorld {};

TEST_F(FormulaHistoryFile, TwentyLinesKeepTheLastSixteenAndWriteThemBackInOrder) {
  QByteArray text;
  for (int i = 1; i <= 20; ++i) text += "c" + QByteArray::number(i) + "=c1*2\r\n";
  const QString file = Path("VARELO.FMH");
  WriteFileBytes(file, text);
  LoadFormulaHistory(file);
  EXPECT_EQ(FormulaHistory[FormulaHistoryIndex], "c20=c1*2");
  EXPECT_EQ(FormulaHistoryIndex, 4);
  EXPECT_EQ(FormulaHistory[FormulaHistoryIndex % 16 + 1], "c5=c1*2");  // the oldest kept
  ASSERT_TRUE(SaveFormulaHistory(file));
  QByteArray expected;
  for (int i = 5; i <= 20; ++i) expected += "c" + QByteArray::number(i) + "=c1*2\r\n";
  EXPECT_EQ(ReadFileBytes(file), expected);
}

TEST_F(FormulaHistoryFile, MissingFileEmptiesTheRingAndEmptyEntriesAreSkipped) {
  // A leftover entry shows that loading clears the ring even when there is no file to read.
  FormulaHistory[7] = "old";
  LoadFormulaHistory(Path("none.fmh"));
  EXPECT_EQ(FormulaHistoryIndex, 1);
  EXPECT_TRUE(FormulaHistory[7].isEmpty());
  FormulaHistory[1] = "x=1";
  FormulaHistory[2] = "y=2";
  FormulaHistoryIndex = 2;
  ASSERT_TRUE(SaveFormulaHistory(Path("out.fmh")));
  EXPECT_EQ(ReadFileBytes(Path("out.fmh")), "x=1\r\ny=2\r\n");
}

}  // namespace
