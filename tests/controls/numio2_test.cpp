// The numeric input widget driven through QTest: typing, clipboard keys, spin buttons and wheel
// over pivots, the gauge, the freeze box, range warnings, the caret blink and its pictures.
#include "controls/numio2.h"
#include "controls/numrange.h"

#include "screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives a TNumIO2 inside a shown window with key, mouse and wheel events and compares its text,
// its value and the number of OnChange calls. Typed text is held in the field and announced when
// Enter takes it, while a spin click, a wheel step, a gauge release or a freeze box click
// announces at once; the setters used here do not count as changes. The fixture gives each test a
// fresh field with the focus and a zeroed counter. Selection by keyboard and mouse has its own
// fixture with neighbours to tab from, and the last test saves pictures of fields built on their
// own.
class NumIO2Widget : public testing::Test {
 protected:
  NumIO2Widget() {
    top.resize(300, 120);
    nio = new TNumIO2(&top);
    nio->setObjectName("NIO1");
    nio->OnChange = [this](QObject *) { ++changes; };
    top.show();
    // Qt gives the keyboard focus to a widget of the active window, so the window is shown and
    // activated before setFocus; the caret tests depend on it.
    QApplication::setActiveWindow(&top);
    nio->setFocus();
  }
  QPoint SpinPoint(bool up) const {
    // The middle of the button column, which follows the left space, the text box and the gap. The
    // upper button is hit 4 pixels below the top, the lower one 4 pixels above the buttons' bottom
    // edge.
    const int x = nio->LeftSpace() + nio->TextBoxWidth() + nio->ButSpace() + nio->ButWidth() / 2;
    return {x, up ? 4 : nio->ButHeight() - 4};
  }
  QWidget top;
  TNumIO2 *nio;
  int changes = 0;
};

TEST_F(NumIO2Widget, TypingIsHeldUntilEnter) {
  QTest::keyClicks(nio, "12");
  QTest::keyClick(nio, Qt::Key_Period);
  QTest::keyClick(nio, Qt::Key_5);
  // G, space and the asterisk change nothing and do not make the field refuse, unlike the A
  // further down: the Enter after them still takes 12.5.
  QTest::keyClick(nio, Qt::Key_G);
  QTest::keyClick(nio, Qt::Key_Space);
  QTest::keyClick(nio, Qt::Key_Asterisk);
  EXPECT_EQ(nio->Text(), "12.5");
  EXPECT_EQ(changes, 0);
  QTest::keyClick(nio, Qt::Key_Return);
  EXPECT_EQ(nio->Text(), "12.50");
  EXPECT_EQ(changes, 1);
  // A key the field cannot take is refused with a note, and so is all typed after it; Enter
  // then gives the number taken before back, with the range.
  QTest::keyClick(nio, Qt::Key_3);
  QTest::keyClick(nio, Qt::Key_A);  // no hexadecimal digit in itFloat
  QTest::keyClick(nio, Qt::Key_4);
  // The 3 replaced the whole number, since taking a number leaves it selected; the 4 is gone
  // because it came after the refused A.
  EXPECT_EQ(nio->Text(), "3");
  EXPECT_TRUE(nio->Warning());
  ASSERT_NE(NumberNote(), nullptr);
  EXPECT_EQ(NumberNote()->text(), RefusedKeyText("A", 0, 1000, 2));
  QTest::keyClick(nio, Qt::Key_Return);
  EXPECT_EQ(nio->Text(), "12.50");
  // Going back to the number taken before is no change, so the counter stays at 1.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(NumberNote()->text(), NumberRangeText(0, 1000, 2));
  nio->SetInputFormat(itHex);
  // The format change rewrites the number in hexadecimal, so the text is emptied before typing.
  // The A refused above is a digit now.
  nio->SetText("");
  QTest::keyClick(nio, Qt::Key_A);
  EXPECT_EQ(nio->Text(), "A");
}

// How a person selects the whole number before typing a new one.
enum TSelectWay { swDoubleClick, swCtrlA, swTab, swBacktab };

// Name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct SelectRow {
  const char *Name;
  TSelectWay Way;
};

// A field between two line edits, as in a window's parameter strip; keys at a person's pace.
class NumIO2SelectAll : public testing::TestWithParam<SelectRow> {
 protected:
  NumIO2SelectAll() {
    top.resize(300, 120);
    // Qt's tab order follows the order of creation, so the field must be made between the two line
    // edits for Tab and Backtab to reach it.
    before = new QLineEdit(&top);
    nio = new TNumIO2(&top);
    after = new QLineEdit(&top);
    nio->setGeometry(0, 30, 200, 28);
    after->move(0, 70);
    nio->SetInputFormat(itInt);
    nio->SetRangeLow(1);
    nio->SetRangeHigh(1000);
    nio->SetText("5");
    top.show();
    QApplication::setActiveWindow(&top);
  }
  QWidget top;
  QLineEdit *before, *after;
  TNumIO2 *nio;
};

TEST_P(NumIO2SelectAll, TypedNumberReplacesTheWholeText) {
  const QPoint box(nio->LeftSpace() + nio->TextBoxWidth() / 2, nio->height() / 2);
  switch (GetParam().Way) {
    case swDoubleClick:
      QTest::mouseDClick(nio, Qt::LeftButton, {}, box, 150);
      break;
    case swCtrlA:
      QTest::mouseClick(nio, Qt::LeftButton, {}, box, 150);
      QTest::keyClick(nio, Qt::Key_A, Qt::ControlModifier, 150);
      break;
    case swTab:
      before->setFocus();
      QTest::keyClick(before, Qt::Key_Tab, {}, 150);
      break;
    case swBacktab:
      after->setFocus();
      QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier, 150);
      break;
  }
  // keyClicks sends its keys straight to the field whatever has the focus, so this line is what
  // shows that Tab and Backtab arrived there.
  ASSERT_EQ(QApplication::focusWidget(), nio);
  QTest::keyClicks(nio, "176", {}, 150);
  // Without the selection the old 5 would remain beside the new digits, as in 1765 or 5176. Value
  // already reads the held text, with no Enter pressed.
  EXPECT_EQ(nio->Text(), "176");
  EXPECT_EQ(nio->Value(), 176);
}

INSTANTIATE_TEST_SUITE_P(Ways, NumIO2SelectAll,
                         testing::Values(SelectRow{"DoubleClick", swDoubleClick},
                                         SelectRow{"CtrlA", swCtrlA}, SelectRow{"Tab", swTab},
                                         SelectRow{"Backtab", swBacktab}),
                         [](const auto &info) { return std::string(info.param.Name); });

// Inside the text the keys keep their editing: a click places the caret and a digit goes there.
TEST_F(NumIO2Widget, AClickThenADigitInsertsAtTheCaret) {
  nio->SetInputFormat(itInt);
  nio->SetRangeHigh(10000);
  nio->SetText("15");
  const QPoint box(nio->LeftSpace() + nio->TextBoxWidth() / 2, nio->height() / 2);
  QTest::mouseClick(nio, Qt::LeftButton, {}, box, 150);
  // End fixes the caret behind the 5 wherever the click landed, so the 7 gives 157.
  QTest::keyClick(nio, Qt::Key_End, {}, 150);
  QTest::keyClick(nio, Qt::Key_7, {}, 150);
  EXPECT_EQ(nio->Text(), "157");
}

TEST_F(NumIO2Widget, DynamicPrefixesComeFromShiftedDigits) {
  nio->SetInputFormat(itDynamic);
  nio->SetText("");
  QTest::keyClick(nio, Qt::Key_4, Qt::ShiftModifier);  // a hexadecimal number follows
  EXPECT_EQ(nio->Text(), "$");
  QTest::keyClick(nio, Qt::Key_1);
  QTest::keyClick(nio, Qt::Key_F);
  QTest::keyClick(nio, Qt::Key_Home);
  QTest::keyClick(nio, Qt::Key_4, Qt::ShiftModifier);  // a second prefix is refused
  EXPECT_EQ(nio->Text(), "$1F");
  // The refused prefix leaves the text readable: $1F is 1 * 16 + 15 = 31.
  EXPECT_DOUBLE_EQ(nio->Value(), 31);
}

TEST_F(NumIO2Widget, ClipboardKeys) {
  nio->SetText("123");
  // The selection runs from the first position up to, but not including, the second: 1 to 3 of
  // "123" is "23", and cutting it leaves "1".
  nio->SetSelBegin(1);
  nio->SetSelEnd(3);
  QTest::keyClick(nio, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "23");
  EXPECT_EQ(nio->Text(), "1");
  QTest::keyClick(nio, Qt::Key_End);
  QApplication::clipboard()->setText(".75");
  QTest::keyClick(nio, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(nio->Text(), "1.75");
  // Neither SetText nor cutting and pasting announces a change, as no Enter has taken the text.
  EXPECT_EQ(changes, 0);
  nio->SetReadOnly(true);
  QTest::keyClick(nio, Qt::Key_Backspace);
  EXPECT_EQ(nio->Text(), "1.75");
}

TEST_F(NumIO2Widget, IntegerInputBeyondTheRangeIsHeldThenClamped) {
  nio->SetInputFormat(itInt);
  // The largest 32-bit integer; one more 0 makes it ten times as large, and the field must hold
  // those digits until Enter limits them to the default upper end, 1000.
  nio->SetText("2147483647");
  QTest::keyClick(nio, Qt::Key_End);
  QTest::keyClick(nio, Qt::Key_0);
  EXPECT_EQ(nio->Text(), "21474836470");
  QTest::keyClick(nio, Qt::Key_Enter);
  EXPECT_EQ(nio->Text(), "1000");
  EXPECT_EQ(nio->IntegerValue(), 1000);
  nio->SetRangeHigh(1e12);
  nio->SetValue(-5e9);  // written beyond 32 bits: read with its sign, shown as a warning
  EXPECT_DOUBLE_EQ(nio->Value(), -5e9);
  EXPECT_TRUE(nio->OutOfRange());
  try {
    // -5e9 lies below the smallest 32-bit integer, so the call has to throw and FAIL is reached if
    // it does not. The message carries the object name set in the fixture.
    nio->IntegerValue();
    FAIL() << "no overflow raised";
  } catch (const EQKTNumIO2Error &e) {
    EXPECT_EQ(e.Message(), "Component \"NIO1\": integer overflow");
  }
}

struct TSpinClick {
  double value;
  bool up;
  double target;
};

// Joins the widget fixture with a table of clicks, so each row starts with a fresh field and
// counter.
class NumIO2SpinClicks : public NumIO2Widget, public testing::WithParamInterface<TSpinClick> {};

TEST_P(NumIO2SpinClicks, ButtonsAndWheelStepOverPivots) {
  nio->SetButVisible(true);
  nio->ButtonPivots() = {1, 2, 5, 10};
  const TSpinClick &c = GetParam();
  nio->SetValue(c.value);
  QTest::mouseClick(nio, Qt::LeftButton, {}, SpinPoint(c.up));
  EXPECT_DOUBLE_EQ(nio->Value(), c.target);
  EXPECT_EQ(changes, 1);
  nio->SetValue(c.value);
  // An angle delta of 120 is one notch of a common wheel; its sign gives the direction. One notch
  // must land on the same pivot as one click: from 3, up to 5 or down to 2.
  QWheelEvent wheel(QPointF(10, 10), nio->mapToGlobal(QPointF(10, 10)), {}, {0, c.up ? 120 : -120},
                    Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(nio, &wheel);
  EXPECT_DOUBLE_EQ(nio->Value(), c.target);
  EXPECT_EQ(changes, 2);
}

INSTANTIATE_TEST_SUITE_P(Pivots, NumIO2SpinClicks,
                         testing::Values(TSpinClick{2, true, 5}, TSpinClick{2, false, 1},
                                         TSpinClick{3, false, 2}, TSpinClick{3, true, 5}));

TEST_F(NumIO2Widget, SpinWithoutPivotsIsLimitedAndReadOnlyIgnoresIt) {
  nio->SetButVisible(true);
  nio->SetRangeHigh(2);
  nio->SetValue(1.5);
  QTest::mouseClick(nio, Qt::LeftButton, {}, SpinPoint(true));
  // A step up from 1.5 would pass the upper end, so it stops at 2.
  EXPECT_EQ(nio->Text(), "2.00");
  nio->SetReadOnly(true);
  QTest::mouseClick(nio, Qt::LeftButton, {}, SpinPoint(false));
  EXPECT_EQ(nio->Text(), "2.00");
}

TEST_F(NumIO2Widget, GaugeDragAnnouncesOnceOnRelease) {
  nio->SetHeight(40);
  nio->SetGaugeVisible(true);
  nio->SetRangeHigh(100);
  int gaugeEvents = 0;
  nio->OnGaugeChange = [&](QObject *, Qt::KeyboardModifiers, double) { ++gaugeEvents; };
  const int y = nio->height() - 3, left = nio->GaugeLeftMargin(), w = nio->GaugeWidth();
  QTest::mousePress(nio, Qt::LeftButton, {}, QPoint(left + w / 4, y));
  // The move is built by hand to carry the left button as held, with no button as its cause, which
  // is how a drag looks to the widget.
  QMouseEvent move(QEvent::MouseMove, QPointF(left + w / 2, y), nio->mapToGlobal(QPointF(0, 0)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(nio, &move);
  // Press and move together raise OnGaugeChange once, and OnChange waits for the release.
  EXPECT_EQ(gaugeEvents, 1);
  EXPECT_EQ(changes, 0);
  QTest::mouseRelease(nio, Qt::LeftButton, {}, QPoint(left + w / 2, y));
  EXPECT_EQ(changes, 1);
  // The release is at half the gauge, so 50 of 0 to 100; the tolerance of 1 allows for whole
  // pixels.
  EXPECT_NEAR(nio->Value(), 50, 1);
}

TEST_F(NumIO2Widget, FreezeBoxHidesGreysAndLocks) {
  nio->SetFreezeBoxVisible(true);
  nio->SetHideInputOnFreeze(true);
  nio->SetValue(3);
  const int fx = nio->LeftSpace() + nio->TextBoxWidth() + nio->FreezeBoxLeft() + 8;
  const QPoint box(fx + nio->FreezeBoxSize() / 2, nio->FreezeBoxTop() + nio->FreezeBoxSize() / 2);
  QTest::mouseClick(nio, Qt::LeftButton, {}, box);
  EXPECT_TRUE(nio->FreezeBoxChecked());
  EXPECT_TRUE(nio->HideInputEditor());
  EXPECT_TRUE(nio->ReadOnly());
  // The freeze box must still answer although the field is read-only by now, or it could not be
  // unfrozen.
  QTest::mouseClick(nio, Qt::LeftButton, {}, box);
  EXPECT_FALSE(nio->FreezeBoxChecked() || nio->HideInputEditor() || nio->ReadOnly());
  // Both clicks on the box are announced, checking as well as unchecking.
  EXPECT_EQ(changes, 2);
}

TEST_F(NumIO2Widget, PropertyLimits) {
  // Values beyond a limit are brought to the limit, not ignored: a height of 10 gives 18, a button
  // width of 100 gives 50.
  nio->SetHeight(10);
  EXPECT_EQ(nio->height(), 18);
  nio->SetButHeight(40);
  EXPECT_EQ(nio->ButHeight(), 18);
  nio->SetButWidth(100);
  EXPECT_EQ(nio->ButWidth(), 50);
  nio->SetButSpace(-4);
  EXPECT_EQ(nio->ButSpace(), 0);
  nio->SetFreezeBoxSize(40);
  EXPECT_EQ(nio->FreezeBoxSize(), 25);
  nio->SetLeftSpace(500);
  EXPECT_EQ(nio->LeftSpace(), nio->width());
}

// A translated left text longer than the set space pushes the box right and widens the hint; the
// set space stays the minimum, so a short text never shrinks the control.
TEST_F(NumIO2Widget, LeftSpaceGrowsToItsTextAndKeepsTheSetValue) {
  nio->SetLeftSpace(60);
  nio->SetLeftText("ab");
  EXPECT_EQ(nio->LeftSpace(), 60);
  const QSize shortHint = nio->sizeHint();
  const QString longText = "a rather long caption";
  nio->SetLeftText(longText);
  const int need = nio->fontMetrics().horizontalAdvance(longText) + 12;
  // With a very narrow font the long text would fit into 60 pixels and the checks below would show
  // nothing.
  ASSERT_GT(need, 60);
  EXPECT_EQ(nio->LeftSpace(), need);
  // The hint grows by what the text needs beyond the set 60: a need of 150 would add 90.
  EXPECT_EQ(nio->sizeHint().width(), shortHint.width() + need - 60);
  EXPECT_EQ(nio->minimumSizeHint(), nio->sizeHint());
  nio->SetLeftText("ab");
  EXPECT_EQ(nio->LeftSpace(), 60) << "back to the set value";
  QFont big = nio->font();
  big.setPointSize(big.pointSize() * 3);
  nio->SetLeftText(longText);
  nio->setFont(big);
  EXPECT_EQ(nio->LeftSpace(), QFontMetrics(big).horizontalAdvance(longText) + 12)
      << "refitted on a font change";
}

TEST_F(NumIO2Widget, MouseClickPlacesTheCaretAndDragSelects) {
  nio->SetAlignment(taLeftJustify);
  nio->SetText("12345");
  // Left alignment puts the text 3 pixels inside the box, and a fifth of the width of "12345" is
  // one digit. Pressing one digit in gives caret 1, and dragging to four digits in selects 1 to 4.
  const int x0 = nio->LeftSpace() + 3, a = nio->fontMetrics().horizontalAdvance("12345") / 5;
  QTest::mousePress(nio, Qt::LeftButton, {}, QPoint(x0 + a, 10));
  EXPECT_EQ(nio->CaretPos(), 1);
  QMouseEvent move(QEvent::MouseMove, QPointF(x0 + 4 * a, 10), nio->mapToGlobal(QPointF(0, 0)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(nio, &move);
  QTest::mouseRelease(nio, Qt::LeftButton, {}, QPoint(x0 + 4 * a, 10));
  EXPECT_EQ(nio->SelBegin(), 1);
  EXPECT_EQ(nio->SelEnd(), 4);
  EXPECT_EQ(nio->MouseAreaCode(), 1);
}

TEST_F(NumIO2Widget, CaretBlinksWhileFocusedAndStopsWithoutFocus) {
  nio->RestartCaret();
  EXPECT_TRUE(nio->CaretTimer()->isActive());
  EXPECT_EQ(nio->CaretTimer()->interval(), 500);
  EXPECT_TRUE(nio->CaretVisible());
  // Without the focus a tick hides the caret and stops the timer, as shown below, so the blink
  // checks would fail for the wrong reason.
  ASSERT_TRUE(nio->hasFocus());
  // The tick is called directly, so the test need not wait half a second for each blink.
  nio->CaretTimerTick();
  EXPECT_FALSE(nio->CaretVisible());
  nio->CaretTimerTick();
  EXPECT_TRUE(nio->CaretVisible());
  nio->clearFocus();
  nio->CaretTimerTick();
  EXPECT_FALSE(nio->CaretVisible());
  EXPECT_FALSE(nio->CaretTimer()->isActive());
  nio->SetReadOnly(true);
  nio->RestartCaret();
  nio->SetReadOnly(false);  // leaving read-only restarts the blink
  EXPECT_TRUE(nio->CaretTimer()->isActive());
}

TEST_F(NumIO2Widget, OutOfRangeShowsWarningColours) {
  nio->SetRangeLow(5);
  nio->SetValue(3);
  const QImage warned = nio->RenderImage(1);
  // At ratio 1 a widget position is also an image pixel. This one lies 6 pixels inside the text
  // box at half its height, on its background.
  const QPoint inside(nio->LeftSpace() + 6, nio->height() / 2);
  EXPECT_EQ(QColor(warned.pixel(inside)), QColor(240, 255, 136));
  nio->SetValue(7);
  EXPECT_EQ(QColor(nio->RenderImage(1).pixel(inside)), QColor(Qt::white));
}

TEST_F(NumIO2Widget, AssignCopiesSettingsButNotPivots) {
  TNumIO2 other;
  other.SetInputFormat(itHex);
  other.SetValue(255);
  other.SetLeftText("Count");
  other.ButtonPivots() = {1, 2};
  nio->Assign(other);
  EXPECT_EQ(nio->Text(), "000000FF");
  EXPECT_EQ(nio->LeftText(), "Count");
  // The format, the value and the left text came across, but the pivots of the other field did
  // not.
  EXPECT_TRUE(nio->ButtonPivots().empty());
}

TEST(NumIO2Pictures, EachLookAtBothPixelRatios) {
  TNumIO2 plain;
  plain.resize(260, 28);
  plain.SetLeftSpace(60);
  plain.SetLeftText("Width");
  plain.SetRightText("mm");
  plain.SetValue(12.5);
  SaveScreenshots(plain, "numio2-plain");

  TNumIO2 full;
  full.resize(260, 42);
  full.SetLeftSpace(60);
  full.SetLeftText("Alpha");
  full.SetRightText("%");
  full.SetButVisible(true);
  full.SetGaugeVisible(true);
  full.SetGaugeWidth(150);
  full.SetFreezeBoxVisible(true);
  full.SetFreezeBoxChecked(true);
  full.SetRangeHigh(100);
  full.SetValue(62);
  SaveScreenshots(full, "numio2-buttons-gauge-frozen");

  TNumIO2 warn;
  warn.resize(260, 28);
  warn.SetLeftSpace(60);
  warn.SetLeftText("Limit");
  // Nothing here gives the field the focus, so hiding the selection is turned off to have it
  // drawn. Positions 1 to 3 cover ".2" of "2.25".
  warn.SetHideSelection(false);
  warn.SetRangeLow(10);
  warn.SetValue(2.25);
  warn.SetSelBegin(1);
  warn.SetSelEnd(3);
  SaveScreenshots(warn, "numio2-warning-selection");

  TNumIO2 off;
  off.resize(260, 28);
  off.SetLeftSpace(60);
  off.SetLeftText("Off");
  off.SetButVisible(true);
  off.SetValue(1);
  off.SetEnabled(false);
  SaveScreenshots(off, "numio2-disabled");
}

}  // namespace
