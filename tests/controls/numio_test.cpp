// The numeric edit field driven through QTest: refused keys, range, formats and written values.
#include "controls/numio.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test builds this fixture anew, so the field starts with its own default format and range
// and changes starts at 0. The counter rises only through OnChange, which lets a test tell a
// committed entry from text that is merely typed or written by code.
class NumIOField : public testing::Test {
 protected:
  NumIOField() {
    edit.OnChange = [this](QObject *) { ++changes; };
    edit.show();
  }
  TNumIO edit;
  int changes = 0;
};

// No range is set here. The 5 is held while it is typed, and Return limits it to 0, writes that in
// exponent form and reports one change.
TEST_F(NumIOField, RunTimeRangeTakesOnlyZero) {
  QTest::keyClicks(&edit, "5");
  EXPECT_EQ(edit.text(), "5");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edit.text(), "0.00000E+00");
  EXPECT_EQ(changes, 1);
}

// Typing never alters the text for the sake of the range: 128 against a high limit of 127 only
// turns on the warning colours. Return takes the number, limits it to 127, clears the colours and
// fires OnChange once.
TEST_F(NumIOField, TypingOutsideTheRangeIsHeldAndClampedWhenTaken) {
  edit.SetInputFormat(itInt);
  edit.SetRangeLow(-0.1);
  edit.SetRangeHigh(127);
  QTest::keyClicks(&edit, "128");
  EXPECT_EQ(edit.text(), "128");
  EXPECT_FALSE(edit.styleSheet().isEmpty());  // the warning colours
  EXPECT_EQ(changes, 0);
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edit.text(), "127");
  EXPECT_TRUE(edit.styleSheet().isEmpty());
  EXPECT_EQ(changes, 1);
  // End puts the cursor behind the last digit, so three Backspaces remove exactly 127 wherever the
  // commit left the cursor.
  QTest::keyClick(&edit, Qt::Key_End);
  for (int i = 0; i < 3; ++i) QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "");
  QTest::keyClick(&edit, Qt::Key_Return);  // no number: the text taken before comes back
  EXPECT_EQ(edit.text(), "127");
  // Bringing back the old text is no new value, so the count stays at 1.
  EXPECT_EQ(changes, 1);
}

// The number is ten times 2147483647, so it would not survive a detour through a 32-bit integer. A
// double holds it exactly.
TEST_F(NumIOField, IntegersBeyond32BitsAreHeld) {
  edit.SetInputFormat(itInt);
  edit.SetRangeLow(-1.7e308);
  edit.SetRangeHigh(1.7e308);
  QTest::keyClicks(&edit, "21474836470");
  EXPECT_EQ(edit.text(), "21474836470");
  EXPECT_DOUBLE_EQ(edit.Value(), 21474836470.0);
}

// Once a key is refused the field goes on refusing, so the 5 is dropped too; otherwise 1,5 would
// silently become 15. Reading is a separate matter: with dsBoth the same text set by code gives
// 1.5.
TEST_F(NumIOField, CommaReadsAsPointButCannotBeTypedInDotMode) {
  edit.SetInputFormat(itFloat);
  edit.SetDecPlaceSep(dsDot);
  edit.SetRangeHigh(100);
  QTest::keyClicks(&edit, "1,5");  // the comma refused, and the 5 after it
  EXPECT_EQ(edit.text(), "1");
  EXPECT_TRUE(edit.Refusing());
  EXPECT_FALSE(edit.styleSheet().isEmpty());
  // Return after a refusal does not take the 1 that is left. It restores the text taken before,
  // which is empty here, and reports no change.
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(changes, 0);
  edit.SetDecPlaceSep(dsBoth);
  edit.setText("1,5");
  EXPECT_DOUBLE_EQ(edit.Value(), 1.5);
}

// Every field takes a point or a comma unless told otherwise; an integer field refuses both where
// they are typed, with the note, and refuses what is typed after them.
TEST_F(NumIOField, OneDecimalCommaRuleAndIntegersRefuseSeparators) {
  EXPECT_EQ(edit.DecPlaceSep(), dsBoth);
  edit.SetInputFormat(itExp);
  edit.SetRangeLow(-1e38);
  edit.SetRangeHigh(1e38);
  QTest::keyClicks(&edit, "2,75");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(edit.Value(), 2.75);
  edit.SetInputFormat(itInt);
  edit.SetRangeLow(1);
  edit.SetRangeHigh(500);
  // The written 100 is what Return falls back to. With everything selected, the 2 replaces it,
  // then the point and the 5 are refused. Return gives 100 again, although 2 lies within 1..500.
  edit.SetValue(100);
  edit.selectAll();
  QTest::keyClicks(&edit, "2.5");
  EXPECT_EQ(edit.text(), "2");
  QTest::keyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(edit.text(), "100");
  EXPECT_DOUBLE_EQ(edit.Value(), 100);
}

// An exponent without digits is a step on the way to a number, so it must be held. Until digits
// follow it is left out of the value: 2e- reads as 2.
TEST_F(NumIOField, OpenExponentsPassWhileTyping) {
  edit.SetInputFormat(itExp);
  edit.SetRangeHigh(100);
  QTest::keyClicks(&edit, "2e-");
  EXPECT_EQ(edit.text(), "2e-");
  EXPECT_DOUBLE_EQ(edit.Value(), 2);
}

// No format is set, so this is the field's starting format. The prefix picks the base: $ff is
// 15*16+15 = 255, %101 is 4+1 = 5 and &17 is 8+7 = 15.
TEST_F(NumIOField, DynamicPrefixes) {
  edit.SetRangeHigh(1000);
  for (const auto &[text, value] : {std::pair{"$ff", 255.0}, {"%101", 5.0}, {"&17", 15.0}}) {
    edit.setText(text);
    EXPECT_EQ(edit.text(), text);
    EXPECT_DOUBLE_EQ(edit.Value(), value);
  }
  // Text set by code that is no number is turned down whole, so the last text of the loop stays.
  edit.setText("12abc");
  EXPECT_EQ(edit.text(), "&17");
}

// A low limit of 200 above the high limit of 127 swaps the two, giving 127..200. The 5 now lies
// outside, but a range change neither rewrites the text nor fires OnChange.
TEST_F(NumIOField, RangeChangeReordersAndRechecks) {
  edit.SetInputFormat(itInt);
  edit.SetRangeHigh(127);
  edit.setText("5");
  edit.SetRangeLow(200);
  EXPECT_EQ(edit.RangeLow(), 127);
  EXPECT_EQ(edit.RangeHigh(), 200);
  EXPECT_EQ(edit.text(), "5");  // kept, in the warning colours
  EXPECT_FALSE(edit.styleSheet().isEmpty());
  EXPECT_EQ(changes, 0);
}

TEST_F(NumIOField, WrittenValuesAreNotCheckedAndStayAsFallback) {
  edit.SetInputFormat(itInt);
  edit.SetValue(3.7);
  EXPECT_EQ(edit.text(), "4");
  EXPECT_EQ(changes, 0);
  edit.SetRangeHigh(10);
  edit.SetValue(4);
  // The x is refused in an integer field, so the written 4 stays.
  QTest::keyClick(&edit, Qt::Key_End);
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "4");
  edit.SetInputFormat(itHex);
  edit.SetValue(3.7);
  EXPECT_EQ(edit.text(), "00000004");
}

// Three decimals may be typed, and the commit rounds 3.149 to the two of the format. The keypad's
// Enter commits just as Return does, and a request for 12 decimals is cut to 8.
TEST_F(NumIOField, FixedPointTextIsReformatted) {
  edit.SetInputFormat(itFixPoint);
  edit.SetRangeHigh(100);
  edit.setText("3.14");
  QTest::keyClick(&edit, Qt::Key_End);
  QTest::keyClicks(&edit, "9");
  EXPECT_EQ(edit.text(), "3.149");
  QTest::keyClick(&edit, Qt::Key_Enter);
  EXPECT_EQ(edit.text(), "3.15");
  edit.SetFixPointDecPlaces(12);
  EXPECT_EQ(edit.FixPointDecPlaces(), 8);
}

// The parameter strips' maker gives the range asked for, whatever its signs.
TEST(NumField, MakerSetsTheRangeAskedFor) {
  QWidget parent;
  // The signs matter because limits swap when crossed. Starting from 0..0, low 1 would give 0..1
  // and high 500 then 0..500; setting high first would spoil -5..-1 in the same way.
  for (const auto &[low, high] : {std::pair{1.0, 500.0}, {0.05, 0.7}, {-5.0, -1.0}, {-2.0, 3.0}}) {
    TNumIO *field = NewNumField(&parent, "NIO", itFloat, low, high);
    EXPECT_EQ(field->RangeLow(), low) << low << ".." << high;
    EXPECT_EQ(field->RangeHigh(), high) << low << ".." << high;
  }
}

TEST_F(NumIOField, AssignCopiesFormatAndRange) {
  TNumIO other;
  other.SetInputFormat(itHex);
  other.SetRangeHigh(50);
  other.SetBeep(true);
  edit.Assign(other);
  EXPECT_EQ(edit.InputFormat(), itHex);
  EXPECT_EQ(edit.RangeHigh(), 50);
  EXPECT_TRUE(edit.Beep());
}

}  // namespace

namespace {

// The regression window's x field: a scientific number between two other fields.
class NumIOSelectAll : public testing::TestWithParam<bool> {
 protected:
  // The creation order sets the Tab order, so before must be made first. Qt gives the keyboard
  // focus only within the active window, hence the activation after show.
  NumIOSelectAll() {
    before = new QLineEdit(&top);
    edit = new TNumIO(&top);
    edit->move(0, 30);
    edit->SetInputFormat(itExp);
    edit->SetRangeLow(-1e38);
    edit->SetRangeHigh(1e38);
    edit->setText(" 0.00000E+00");
    top.show();
    QApplication::setActiveWindow(&top);
  }
  QWidget top;
  QLineEdit *before;
  TNumIO *edit;
};

// true: a double click, false: Tab from the field before; keys at a person's pace.
TEST_P(NumIOSelectAll, TypedNumberReplacesTheWholeText) {
  if (GetParam()) {
    // The double click must select the whole text, not just the word under the pointer, or the
    // typed digits would land among the old ones.
    QTest::mouseDClick(edit, Qt::LeftButton, {}, edit->rect().center(), 150);
  } else {
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab, {}, 150);
  }
  QTest::keyClicks(edit, "2.5", {}, 150);
  EXPECT_EQ(edit->text(), "2.5");
  EXPECT_EQ(edit->Number(), 2.5);
}

INSTANTIATE_TEST_SUITE_P(Ways, NumIOSelectAll, testing::Bool(),
                         [](const auto &info) { return info.param ? "DoubleClick" : "Tab"; });

// Number is empty where the text holds no number. Name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct NumberRow {
  const char *Name;
  const char *Text;
  std::optional<double> Number;
};

class NumIONumber : public testing::TestWithParam<NumberRow> {};

// Blanks pass the typing check as 0, yet they are no number for a caller that computes with it.
TEST_P(NumIONumber, HoldsANumberOnlyForANumberText) {
  TNumIO edit;
  edit.SetInputFormat(itExp);
  edit.SetDecPlaceSep(dsBoth);
  edit.SetRangeLow(-1e38);
  edit.SetRangeHigh(1e38);
  edit.setText(GetParam().Text);
  // The field can turn a text down, so the test stops here rather than judge a text that was never
  // held.
  ASSERT_EQ(edit.text(), GetParam().Text);
  EXPECT_EQ(edit.Number(), GetParam().Number);
  // Value gives 0 both for blanks and for a real zero; only Number tells them apart.
  EXPECT_EQ(edit.Value(), GetParam().Number.value_or(0.0));
}

INSTANTIATE_TEST_SUITE_P(Texts, NumIONumber,
                         testing::Values(NumberRow{"Blanks", "   ", std::nullopt},
                                         NumberRow{"Zero", " 0.00000E+00", 0.0},
                                         NumberRow{"CommaAsPoint", "1,5", 1.5},
                                         NumberRow{"OpenExponent", "2e-", 2.0}),
                         [](const auto &info) { return std::string(info.param.Name); });

}  // namespace
