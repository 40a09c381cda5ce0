// The key maps of the code editors: classic strokes, two-key prefixes and the default map.
#include "scripting/editor/editorkeymap.h"

#include <gtest/gtest.h>

namespace {

// Presses keys on a TEditorKeyMap and checks what each stroke becomes: a command, a wait for a
// second key, a stroke left to the editor or one that is swallowed. The map remembers a prefix
// between calls of Press, so the order of strokes matters and each test starts with a map of its
// own. No editor or window takes part.
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers None = Qt::NoModifier;

struct TStrokeCase {
  const char *Name;
  std::vector<std::pair<int, Qt::KeyboardModifiers>> Keys;  // the last one gives the result
  TKeyAction Action;
  TEditorCommand Command;
};

// Each case presses its keys in turn on one fresh map, and only the result of the last press is
// compared.
class ClassicMap : public testing::TestWithParam<TStrokeCase> {};

TEST_P(ClassicMap, Strokes) {
  TEditorKeyMap map;
  map.Kind = kmClassic;
  TKeyResult r;
  for (const auto &[key, mods] : GetParam().Keys) r = map.Press(key, mods, QString());
  EXPECT_EQ(r.Action, GetParam().Action);
  EXPECT_EQ(r.Command, GetParam().Command);
}

// A repeated Ctrl+Q keeps the prefix, so Ctrl+R after it still gives ecEditorTop. The marker rows
// add the digit to the command for marker 0, which needs the marker commands to be numbered in
// sequence. Keys without a binding are swallowed and do not reach the editor.
INSTANTIATE_TEST_SUITE_P(
    EditorKeyMap, ClassicMap,
    testing::Values(
        TStrokeCase{"CtrlCPagesDown", {{Qt::Key_C, Ctrl}}, kaCommand, ecPageDown},
        TStrokeCase{"CtrlVTogglesOverwrite", {{Qt::Key_V, Ctrl}}, kaCommand, ecToggleMode},
        TStrokeCase{"F4Copies", {{Qt::Key_F4, None}}, kaCommand, ecCopy},
        TStrokeCase{"F1Helps", {{Qt::Key_F1, None}}, kaCommand, ecContextHelp},
        TStrokeCase{"CtrlJCompletes", {{Qt::Key_J, Ctrl}}, kaCommand, ecCompletion},
        TStrokeCase{"CtrlQWaits", {{Qt::Key_Q, Ctrl}}, kaPending, ecNone},
        TStrokeCase{"CtrlQCtrlFSearchesWord",
                    {{Qt::Key_Q, Ctrl}, {Qt::Key_F, Ctrl}},
                    kaCommand,
                    ecSearchWord},
        TStrokeCase{"CtrlQCtrlQKeepsPrefix",
                    {{Qt::Key_Q, Ctrl}, {Qt::Key_Q, Ctrl}, {Qt::Key_R, Ctrl}},
                    kaCommand,
                    ecEditorTop},
        TStrokeCase{"CtrlQCtrlEGoesToPageTop",
                    {{Qt::Key_Q, Ctrl}, {Qt::Key_E, Ctrl}},
                    kaCommand,
                    ecPageTop},
        TStrokeCase{
            "PrefixThenUnknownKey", {{Qt::Key_Q, Ctrl}, {Qt::Key_W, Ctrl}}, kaCommand, ecScrollUp},
        TStrokeCase{"CtrlKCtrl3SetsMarker",
                    {{Qt::Key_K, Ctrl}, {Qt::Key_3, Ctrl}},
                    kaCommand,
                    TEditorCommand(ecSetMarker0 + 3)},
        TStrokeCase{"CtrlQCtrl3GoesToMarker",
                    {{Qt::Key_Q, Ctrl}, {Qt::Key_3, Ctrl}},
                    kaCommand,
                    TEditorCommand(ecGotoMarker0 + 3)},
        TStrokeCase{"CtrlKCtrlCPastes", {{Qt::Key_K, Ctrl}, {Qt::Key_C, Ctrl}}, kaCommand, ecPaste},
        TStrokeCase{"CtrlLSearchesAgain", {{Qt::Key_L, Ctrl}}, kaCommand, ecSearchAgain},
        TStrokeCase{
            "ShiftEnterBreaksLine", {{Qt::Key_Return, Qt::ShiftModifier}}, kaCommand, ecLineBreak},
        TStrokeCase{"HomeHasNoBinding", {{Qt::Key_Home, None}}, kaSwallow, ecNone},
        TStrokeCase{"CtrlBHasNoBinding", {{Qt::Key_B, Ctrl}}, kaSwallow, ecNone}),
    [](const auto &info) { return std::string(info.param.Name); });

// Even the classic map, which swallows unbound strokes such as Ctrl+B, must pass plain and shifted
// letters on.
TEST(EditorKeyMap, TypingStaysTheEditors) {
  TEditorKeyMap map;
  map.Kind = kmClassic;
  EXPECT_EQ(map.Press(Qt::Key_A, None, QStringLiteral("a")).Action, kaPass);
  EXPECT_EQ(map.Press(Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A")).Action, kaPass);
}

// Kind is left at its initial value here. Ctrl+Q must not start a prefix, or the next key would be
// lost to the editor.
TEST(EditorKeyMap, DefaultMapPassesAllButTheAids) {
  TEditorKeyMap map;
  EXPECT_EQ(map.Press(Qt::Key_C, Ctrl, QString()).Action, kaPass);
  EXPECT_EQ(map.Press(Qt::Key_Q, Ctrl, QString()).Action, kaPass);
  EXPECT_FALSE(map.Pending());
  EXPECT_EQ(map.Press(Qt::Key_M, Ctrl, QString()).Command, ecParamHint);
}

// Without the reset Ctrl+C would complete Ctrl+K and give ecPaste; afterwards it has its own
// meaning again.
TEST(EditorKeyMap, ResetForgetsThePrefix) {
  TEditorKeyMap map;
  map.Kind = kmClassic;
  map.Press(Qt::Key_K, Ctrl, QString());
  map.Reset();
  EXPECT_EQ(map.Press(Qt::Key_C, Ctrl, QString()).Command, ecPageDown);
}

TEST(EditorKeyMap, KeyMappingValues) {
  // Starts as the classic kind so that parsing "0" has to change it.
  TKeyMapKind k = kmClassic;
  EXPECT_TRUE(ParseKeyMapping(QStringLiteral("0"), k));
  EXPECT_EQ(k, kmDefault);
  EXPECT_TRUE(ParseKeyMapping(QStringLiteral("1"), k));
  EXPECT_EQ(k, kmClassic);
  EXPECT_FALSE(ParseKeyMapping(QStringLiteral("2"), k));  // "2" changes nothing
  EXPECT_EQ(k, kmClassic);
}

}  // namespace
