// The value model of the numeric input: settings that reformat, typing with the online check,
// the fixed-point overwrite, spin steps over pivots and the gauge.
#include "controls/numio2model.h"

#include <gtest/gtest.h>

namespace {

// Exercises the value model without a widget: text goes in through SetText, SetValue or ApplyKey,
// stays in a buffer as typed, and Commit takes it, limits it to the range or gives the previous
// number back. Value and OutOfRange read that buffer, so a reformatted or half-typed text decides
// what they return. SpinTarget and GaugeTarget compute a destination and leave the value alone.
// This helper empties the buffer first, so that the typed characters are all the text there is,
// and sends them one by one because a refused key affects those after it.
TNumIO2Model Typed(TInFormat format, const QString &keys) {
  TNumIO2Model m;
  m.SetInputFormat(format);
  m.SetText(QString());
  for (const QChar c : keys) m.ApplyKey(ekChar, c);
  return m;
}

TEST(NumIO2Model, SettingsReformatTheBuffer) {
  TNumIO2Model m;
  m.SetValue(0);
  EXPECT_EQ(m.Text(), "0.00");
  m.SetValue(2.5);
  m.SetInputFormat(itInt);
  // The buffer is the value: writing 2.5 as an integer leaves 2, and the later formats start from
  // that 2, not from 2.5.
  EXPECT_EQ(m.Text(), "2");
  m.SetInputFormat(itHex);
  EXPECT_EQ(m.Text(), "00000002");
  m.SetInputFormat(itFloat);
  // The setting has a lower end of 2 after these two calls and an upper end of 15 for the 20
  // below.
  m.SetFixPointDecPlaces(0);
  m.SetFixPointDecPlaces(-3);
  EXPECT_EQ(m.FixPointDecPlaces(), 2);
  m.SetFixPointDecPlaces(20);
  EXPECT_EQ(m.FixPointDecPlaces(), 15);
  m.SetSignificantDigits(3);
  m.SetInputFormat(itExp);
  // Three significant digits give 2.00, and a positive number has a space in front in this format.
  EXPECT_EQ(m.Text(), " 2.00E+00");
}

TEST(NumIO2Model, RangeEndsNeverCross) {
  TNumIO2Model m;
  m.SetRangeHigh(3);
  m.SetRangeLow(5);
  // The end set last wins and moves the other: low 5 lifts high from 3 to 5, then high 1 pulls low
  // down to 1.
  EXPECT_EQ(m.RangeHigh(), 5);
  m.SetRangeHigh(1);
  EXPECT_EQ(m.RangeLow(), 1);
  EXPECT_EQ(m.RangeHigh(), 1);
}

TEST(NumIO2Model, OutOfRangeReadsTheBuffer) {
  TNumIO2Model m;
  m.SetRangeLow(1);
  m.SetRangeHigh(10);
  m.SetValue(0.5);
  EXPECT_TRUE(m.OutOfRange());
  m.SetValue(10);
  // The ends belong to the range, so 10 in 1 to 10 is inside.
  EXPECT_FALSE(m.OutOfRange());
  m.SetInputFormat(itInt);
  m.SetValue(5e9);  // beyond 32 bits: shown in warning colours, not read as the largest Integer
  EXPECT_TRUE(m.OutOfRange());
  EXPECT_DOUBLE_EQ(m.Value(), 5e9);
}

TEST(NumIO2Model, TextIsTakenOnlyWhenValid) {
  TNumIO2Model m;
  m.SetInputFormat(itHex);
  // The $ prefix belongs to itDynamic; in itHex the text is bare digits, and a refused SetText
  // returns false. An empty text is accepted.
  EXPECT_FALSE(m.SetText("$ff"));
  EXPECT_TRUE(m.SetText("ff"));
  EXPECT_DOUBLE_EQ(m.Value(), 255);
  EXPECT_TRUE(m.SetText(""));
  EXPECT_EQ(m.Text(), "");
}

TEST(NumIO2Model, DecimalSeparatorChangeConvertsTheBuffer) {
  TNumIO2Model m;
  m.SetValue(1.5);
  m.SetDecPlaceSep(dsComma);
  EXPECT_EQ(m.Text(), "1,50");
  m.SetDecPlaceSep(dsDot);
  EXPECT_EQ(m.Text(), "1.50");
  m.SetDecPlaceSep(dsBoth);
  // dsBoth accepts either separator, so there is nothing to convert and the point stays.
  EXPECT_EQ(m.Text(), "1.50");
}

// After a refused key the field refuses until the person edits, moves the caret or selects;
// committing while it refuses gives the text taken before back, and so does Escape.
TEST(NumIO2Model, ARefusedKeyIsNeverDroppedWhileTheRestIsKept) {
  TNumIO2Model m;
  m.SetInputFormat(itInt);
  m.SetRangeLow(1);
  m.SetRangeHigh(500);
  m.SetValue(100);
  m.SelectAll();
  // The 2 replaces the selected 100, the point is refused, and the 5 is dropped with it. Taking
  // "25" would be a number nobody typed.
  for (const QChar c : QString("2.5")) m.ApplyKey(ekChar, c);
  EXPECT_EQ(m.Text(), "2");
  EXPECT_TRUE(m.Refusing());
  const TNumCommitOutcome refused = m.Commit();
  EXPECT_TRUE(refused.Refused);
  EXPECT_FALSE(refused.Changed);
  EXPECT_EQ(m.Text(), "100");
  EXPECT_FALSE(m.Refusing());

  for (const QChar c : QString("3.")) m.ApplyKey(ekChar, c);
  // The text is "3" here, as the point was refused. Backspace removes the 3 and also ends the
  // refusing, so the 7 starts a new number.
  m.ApplyKey(ekBackspace);  // the person reacts: typing goes on
  EXPECT_FALSE(m.Refusing());
  m.ApplyKey(ekChar, "7");
  EXPECT_EQ(m.Text(), "7");
  EXPECT_TRUE(m.Editing());
  EXPECT_TRUE(m.Restore());
  EXPECT_EQ(m.Text(), "100");
  EXPECT_FALSE(m.Editing());
  // With no edit open there is nothing to give back, so Restore returns false; the widget can tell
  // from this whether Escape was used.
  EXPECT_FALSE(m.Restore());

  m.ApplyKey(ekChar, ",");  // typed over the whole text: refused, the text stays
  EXPECT_EQ(m.Text(), "100");
  EXPECT_TRUE(m.Warning());
  EXPECT_TRUE(m.Commit().Refused);
}

struct TTypingCase {
  const char *name;
  TInFormat format;
  const char *keys;
  const char *buffer;
  const char *refused;  // the key refused first, after which every key is refused
};

class NumIO2Typing : public testing::TestWithParam<TTypingCase> {};

TEST_P(NumIO2Typing, TypingKeepsWhatCanBecomeANumber) {
  const TTypingCase &c = GetParam();
  const TNumIO2Model m = Typed(c.format, c.keys);
  EXPECT_EQ(m.Text(), c.buffer);
  EXPECT_EQ(m.RefusedText(), c.refused);
  // Rows without a refused key make no claim about Warning, because a text can warn for other
  // reasons, as the emptied field does in DeletingTheWholeSelectionLeavesItEmptyUntilTaken.
  if (*c.refused) EXPECT_TRUE(m.Warning());
}

// Buffer is what is left after all keys. For "1.2.3" the second point is refused and the 3 after
// it is dropped, leaving "1.2"; for "-" the lone sign stays, since a number may still follow.
INSTANTIATE_TEST_SUITE_P(
    Keys, NumIO2Typing,
    testing::Values(TTypingCase{"FloatRefusesLetters", itFloat, "1A2", "1", "A"},
                    TTypingCase{"FloatSignAlone", itFloat, "-", "-", ""},
                    TTypingCase{"FloatSecondPoint", itFloat, "1.2.3", "1.2", "."},
                    TTypingCase{"FloatComma", itFloat, "2,75", "2,75", ""},
                    TTypingCase{"IntRefusesPoint", itInt, "2.5", "2", "."},
                    TTypingCase{"IntRefusesComma", itInt, "0,4", "0", ","},
                    TTypingCase{"IntRefusesExponent", itInt, "1E3", "1", "E"},
                    TTypingCase{"HexTakesLetters", itHex, "1AF", "1AF", ""},
                    TTypingCase{"HexRefusesSign", itHex, "-1", "", "-"},
                    TTypingCase{"DynamicDollarFirst", itDynamic, "$1F", "$1F", ""},
                    TTypingCase{"DynamicLetterAfterDecimal", itDynamic, "1F", "1", "F"},
                    TTypingCase{"IntOutside32Bits", itInt, "21474836470", "21474836470", ""},
                    TTypingCase{"NegativeIntOutside32Bits", itInt, "-21474836480", "-21474836480",
                                ""},
                    TTypingCase{"FixPointAnyDecimals", itFixPoint, "3.5", "3.5", ""},
                    TTypingCase{"FixPointRefusesExponent", itFixPoint, "3e5", "3", "e"},
                    TTypingCase{"ExpWithExponent", itExp, "1.5E-3", "1.5E-3", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NumIO2Model, RefusedKeyReportsAndKeepsTheCaret) {
  TNumIO2Model m = Typed(itFloat, "12");
  const TNumEditOutcome refused = m.ApplyKey(ekChar, "x");
  EXPECT_TRUE(refused.Rejected);
  EXPECT_FALSE(refused.Changed);
  // A refused key leaves the caret behind "12"; the arrow then moves it to 1 without counting as a
  // change of the text.
  EXPECT_EQ(m.CaretPos(), 2);
  const TNumEditOutcome moved = m.ApplyKey(ekLeft);
  EXPECT_FALSE(moved.Changed);
  EXPECT_EQ(m.CaretPos(), 1);
}

TEST(NumIO2Model, DynamicPrefixTypedInFront) {
  TNumIO2Model m = Typed(itDynamic, "1");
  m.ApplyKey(ekHome);
  // In front of the 1 the prefix is allowed and turns the text into hexadecimal, so the F that
  // "1F" alone refuses can follow: $1F is 31.
  EXPECT_TRUE(m.ApplyKey(ekChar, "$").Changed);
  m.ApplyKey(ekEnd);
  m.ApplyKey(ekChar, "F");
  EXPECT_EQ(m.Text(), "$1F");
  EXPECT_DOUBLE_EQ(m.Value(), 31);
}

TEST(NumIO2Model, DeletingTheWholeSelectionLeavesItEmptyUntilTaken) {
  TNumIO2Model m;
  m.SetValue(12.5);
  m.SelectAll();
  EXPECT_EQ(m.SelectedText(), "12.50");
  // Changed from ApplyKey is about the text in the buffer, while Changed from Commit is about the
  // number taken. Emptying the field sets the first, and giving 12.50 back leaves the second
  // false.
  EXPECT_TRUE(m.ApplyKey(ekBackspace).Changed);
  EXPECT_EQ(m.Text(), "");
  EXPECT_EQ(m.CaretPos(), 0);
  EXPECT_TRUE(m.Warning());
  const TNumCommitOutcome taken = m.Commit();
  EXPECT_TRUE(taken.Refused);
  EXPECT_FALSE(taken.Changed);
  EXPECT_EQ(m.Text(), "12.50");
}

TEST(NumIO2Model, BackspaceDeleteAndPaste) {
  TNumIO2Model m = Typed(itFloat, "123");
  // The caret goes from 3 to 2, so Backspace removes the 2 and Delete then removes the 3 behind
  // the caret. A further Delete at the end of the text reports no change.
  m.ApplyKey(ekLeft);
  m.ApplyKey(ekBackspace);
  EXPECT_EQ(m.Text(), "13");
  m.ApplyKey(ekDelete);
  EXPECT_EQ(m.Text(), "1");
  EXPECT_FALSE(m.ApplyKey(ekDelete).Changed);
  m.ApplyKey(ekEnd);
  EXPECT_TRUE(m.ApplyKey(ekPaste, ".25").Changed);
  EXPECT_EQ(m.Text(), "1.25");
  EXPECT_EQ(m.CaretPos(), 4);
  EXPECT_TRUE(m.ApplyKey(ekPaste, "x").Rejected);
}

TEST(NumIO2Model, FixedPointTextIsHeldAsTypedAndWrittenWhenTaken) {
  TNumIO2Model m;
  m.SetInputFormat(itFixPoint);
  ASSERT_TRUE(m.SetText("12.50"));
  m.ApplyKey(ekEnd);
  m.ApplyKey(ekLeft);
  // From the end, position 5, two steps lead to position 3, just behind the point. The 7 is
  // inserted there and pushes the 50 on, giving three decimals until Commit writes two.
  m.ApplyKey(ekLeft);
  EXPECT_FALSE(m.HasSelection());
  m.ApplyKey(ekChar, "7");
  EXPECT_EQ(m.Text(), "12.750");
  EXPECT_DOUBLE_EQ(m.Value(), 12.75);
  EXPECT_TRUE(m.Commit().Changed);
  EXPECT_EQ(m.Text(), "12.75");
}

// A field whose range only colours takes a far number as typed, and still refuses no number.
TEST(NumIO2Model, RangeThatOnlyColoursDoesNotLimit) {
  TNumIO2Model m;
  m.SetRangeHigh(100);
  m.SetLimitOnCommit(false);
  m.SetValue(50);
  // The range ends at 100, yet 350 is kept because limiting is off. The lone sign is no number, so
  // the second round gives 350.00 back. Each text goes in as one ApplyKey call.
  for (const auto &[keys, shown] : {std::pair{"350", "350.00"}, {"-", "350.00"}}) {
    m.SelectAll();
    m.ApplyKey(ekChar, QString::fromLatin1(keys));
    m.Commit();
    EXPECT_EQ(m.Text(), shown) << keys;
  }
  EXPECT_TRUE(m.OutOfRange());
}

// Committing the text typed over the whole selection of a field holding 5 in the range 1..100.
struct TCommitCase {
  const char *name;
  TInFormat format;
  const char *keys;
  const char *shown;
  double value;
  // Clamped says the number was moved to an end of the range, refused that no number was read and
  // the old one came back. In these rows a clamped number is also a change, a refused one is not.
  bool changed, clamped, refused;
};

class NumIO2Commit : public testing::TestWithParam<TCommitCase> {};

TEST_P(NumIO2Commit, TakesTheNumberWithinTheRange) {
  const TCommitCase &c = GetParam();
  TNumIO2Model m;
  m.SetInputFormat(c.format);
  m.SetRangeLow(1);
  m.SetRangeHigh(100);
  m.SetValue(5);
  // The selection makes the first key replace the 5; without it the keys would join the old text.
  m.SelectAll();
  for (const QChar k : QString::fromLatin1(c.keys)) m.ApplyKey(ekChar, k);
  const TNumCommitOutcome taken = m.Commit();
  EXPECT_EQ(m.Text(), c.shown);
  EXPECT_DOUBLE_EQ(m.Value(), c.value);
  EXPECT_EQ(taken.Changed, c.changed);
  EXPECT_EQ(taken.Clamped, c.clamped);
  EXPECT_EQ(taken.Refused, c.refused);
  EXPECT_FALSE(m.Warning());
  EXPECT_EQ(m.SelectedText(), m.Text());  // the next number typed replaces it
}

// An open exponent is read without it, so "2e" is 2. Typing 5 over 5 is taken but is no change.
// 3000000000 exceeds 32 bits and still has to end at 100, not wrap to a negative number.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumIO2Commit,
    testing::Values(
        TCommitCase{"FixPointWithFewerDecimals", itFixPoint, "3.5", "3.50", 3.5, true, false,
                    false},
        TCommitCase{"FixPointCommaSeparator", itFixPoint, "7,25", "7.25", 7.25, true, false, false},
        TCommitCase{"FloatAboveTheRange", itFloat, "350", "100.00", 100, true, true, false},
        TCommitCase{"IntBelowTheRange", itInt, "-2", "1", 1, true, true, false},
        TCommitCase{"IntBeyond32Bits", itInt, "3000000000", "100", 100, true, true, false},
        TCommitCase{"SignAloneIsRefused", itFloat, "-", "5.00", 5, false, false, true},
        TCommitCase{"SameNumberAgain", itInt, "5", "5", 5, false, false, false},
        TCommitCase{"ExpWithOpenExponent", itExp, "2e", " 2.00000E+00", 2, true, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

struct TSpinCase {
  double value;
  bool up;
  double target;
};

class NumIO2SpinPivots : public testing::TestWithParam<TSpinCase> {};

TEST_P(NumIO2SpinPivots, StepsToTheNeighbouringPivot) {
  TNumIO2Model m;
  m.ButtonPivots = {1, 2, 5, 10};
  m.SetRangeHigh(3);  // pivots are not limited by the range
  m.SetValue(GetParam().value);
  EXPECT_DOUBLE_EQ(m.SpinTarget(GetParam().up), GetParam().target);
}

// Between pivots the step goes to the nearest one on that side: 3 goes up to 5 or down to 2. At
// the ends it stays, and from 12, beyond the last pivot, even a step up leads to 10.
INSTANTIATE_TEST_SUITE_P(Pivots, NumIO2SpinPivots,
                         testing::Values(TSpinCase{2, true, 5}, TSpinCase{2, false, 1},
                                         TSpinCase{3, false, 2}, TSpinCase{3, true, 5},
                                         TSpinCase{1, false, 1}, TSpinCase{10, true, 10},
                                         TSpinCase{12, true, 10}, TSpinCase{7, false, 5}));

TEST(NumIO2Model, SpinWithoutPivotsStaysInRange) {
  TNumIO2Model m;
  m.SetRangeHigh(10);
  m.SetButIncrem(4);
  m.SetValue(8);
  // 8 + 4 = 12 is cut to the upper end 10, and below 1 - 4 = -3 is cut to 0.
  EXPECT_DOUBLE_EQ(m.SpinTarget(true), 10);
  m.SetValue(1);
  EXPECT_DOUBLE_EQ(m.SpinTarget(false), 0);
  // Still counted from 1, although the call before returned 0: SpinTarget does not store its
  // result.
  EXPECT_DOUBLE_EQ(m.SpinTarget(true), 5);
}

TEST(NumIO2Model, GaugeSnapsAndFills) {
  TNumIO2Model m;
  m.SetRangeHigh(100);
  EXPECT_DOUBLE_EQ(m.GaugeTarget(0.25), 25);
  // A fraction beyond the gauge, as from a drag past its end, is limited to the range.
  EXPECT_DOUBLE_EQ(m.GaugeTarget(1.5), 100);
  m.ButtonPivots = {10, 40, 90};
  // A quarter of 0 to 100 is 25, which is 15 away from both 10 and 40.
  EXPECT_DOUBLE_EQ(m.GaugeTarget(0.25), 10);  // first of equally near pivots
  m.SetValue(50);
  EXPECT_DOUBLE_EQ(m.GaugeFraction(), 0.5);
  m.SetRangeLow(100);
  // Both ends are now 100, so the span is zero and the fraction cannot come from a division; the
  // gauge counts as full.
  EXPECT_DOUBLE_EQ(m.GaugeFraction(), 1.0);
}

}  // namespace
