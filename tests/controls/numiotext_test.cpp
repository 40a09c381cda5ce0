// Number texts of the numeric inputs: reading, writing and checking per input format.
#include "controls/numiotext.h"

#include "foundation/decimalseparator.h"

#include <gtest/gtest.h>

namespace {

// A text, the format it is read in and the number expected from it.
struct TReadCase {
  const char *text;
  TInFormat format;
  double value;
};

class NumIO2Read : public testing::TestWithParam<TReadCase> {};

// Reading never fails: a text without a usable number gives 0, so a caller that must tell such a
// text from a zero has to check it first.
TEST_P(NumIO2Read, BufferReadsAsNumber) {
  const TReadCase &c = GetParam();
  EXPECT_DOUBLE_EQ(NumIO2TextValue(QString::fromUtf8(c.text), c.format), c.value) << c.text;
}

// Hex, octal and binary texts are read as signed 32-bit patterns: FFFFFFFF is -1, and octal
// 20000000000 is 2*8^10 = 2^31, which reads as -2147483648. Decimal integers do not wrap. In
// exponent form an open exponent is ignored, 1e5000 is held at 1.7e308 and 1e-5000 becomes 0. The
// formats differ on unfit characters: 12abc in itExp gives 12, but 1.5 in itInt gives 0, not 1.
INSTANTIATE_TEST_SUITE_P(
    Formats, NumIO2Read,
    testing::Values(TReadCase{"", itFloat, 0}, TReadCase{"", itHex, 0}, TReadCase{"", itDynamic, 0},
                    TReadCase{"-", itFloat, 0}, TReadCase{"abc", itExp, 0},
                    TReadCase{"1.5e", itExp, 1.5}, TReadCase{"1.5e-", itExp, 1.5},
                    TReadCase{"1e5000", itExp, 1.7e308}, TReadCase{"1e-5000", itExp, 0},
                    TReadCase{"12abc", itExp, 12}, TReadCase{"1,5", itFloat, 1.5},
                    TReadCase{"1.5", itFixPoint, 1.5}, TReadCase{"$1F", itDynamic, 31},
                    TReadCase{"%101", itDynamic, 5}, TReadCase{"&17", itDynamic, 15},
                    TReadCase{"2.5e1", itDynamic, 25}, TReadCase{"FFFFFFFF", itHex, -1},
                    TReadCase{"$ff", itHex, 255}, TReadCase{"37777777777", itOct, -1},
                    TReadCase{"20000000000", itOct, -2147483648.0},
                    TReadCase{"11111111111111111111111111111111", itBin, -1},
                    TReadCase{"-12", itInt, -12}, TReadCase{"+7", itInt, 7},
                    TReadCase{"1.5", itInt, 0},
                    // Beyond 32 bits an integer text keeps its own value and sign.
                    TReadCase{"-99999999999", itInt, -99999999999.0},
                    TReadCase{"5000000000", itInt, 5000000000.0}));

// A number, the format it is written in and the exact text expected, with its padding.
struct TWriteCase {
  double value;
  TInFormat format;
  const char *text;
};

class NumIO2Write : public testing::TestWithParam<TWriteCase> {};

// Writes the number, compares the text, and reads it back where the format loses no more than the
// fraction.
TEST_P(NumIO2Write, NumberBecomesBufferThatReadsBack) {
  const TWriteCase &c = GetParam();
  // The 6 is the number of digits in exponent form, as in 1.50000, and the 2 the number of
  // decimals, as in 3.14.
  const QString text = NumIO2ValueText(c.value, c.format, 6, 2);
  EXPECT_EQ(text, QString::fromUtf8(c.text));
  // These three formats round to a limited number of digits, so 3.14159 comes back as 3.14 and
  // cannot be compared with its source. The others write whole numbers that must read back
  // exactly.
  const bool exact = c.format != itFloat && c.format != itFixPoint && c.format != itExp;
  if (exact) {
    // nearbyint rounds halves to the even neighbour, as the writer does: 2.5 gives 2 and 3.5 gives
    // 4.
    EXPECT_DOUBLE_EQ(NumIO2TextValue(text, c.format), std::nearbyint(c.value));
  }
}

// The base formats are padded to the full 32 bits: 8 hex, 11 octal or 32 binary digits. Negative
// numbers appear in two's complement, so -1 is FFFFFFFF and -2 ends in a single 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, NumIO2Write,
    testing::Values(TWriteCase{0, itFloat, "0.00"}, TWriteCase{3.14159, itFixPoint, "3.14"},
                    TWriteCase{1.5, itExp, " 1.50000E+00"}, TWriteCase{25.4, itDynamic, "25"},
                    TWriteCase{2.5, itInt, "2"}, TWriteCase{3.5, itInt, "4"},
                    TWriteCase{255, itHex, "000000FF"}, TWriteCase{-1, itHex, "FFFFFFFF"},
                    TWriteCase{8, itOct, "00000000010"}, TWriteCase{-1, itOct, "37777777777"},
                    TWriteCase{-2, itBin, "11111111111111111111111111111110"},
                    TWriteCase{5, itBin, "00000000000000000000000000000101"}));

// The exponent needs three digits here, and the text must not turn into overflow stars. The values
// have few digits, so the six of the format lose nothing and the number read back can be compared
// with the source.
TEST(NumIO2Write, ThreeDigitExponentsTakeAFormThatReadsBack) {
  for (const double v : {1e100, -2.5e-150, 1.7e308}) {
    const QString text = NumIO2ValueText(v, itExp, 6, 2);
    EXPECT_FALSE(text.contains(u'*')) << text.toStdString();
    EXPECT_DOUBLE_EQ(NumIO2TextValue(text, itExp), v) << text.toStdString();
  }
}

// The mode says which decimal separators count: 1 is the point, 2 the comma and 3 both.
struct TCheckCase {
  const char *text;
  TInFormat format;
  int mode;
  bool valid;
};

class NumIO2Check : public testing::TestWithParam<TCheckCase> {};

// The final 2 is the number of decimals that a fixed-point text with a separator must have.
TEST_P(NumIO2Check, AcceptsWhatTheFormatAllows) {
  const TCheckCase &c = GetParam();
  EXPECT_EQ(NumIO2CheckValidity(QString::fromUtf8(c.text), c.format, c.mode, 2), c.valid) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, NumIO2Check,
    testing::Values(
        TCheckCase{"12abc", itExp, 3, true}, TCheckCase{"1.5E", itExp, 3, true},
        TCheckCase{"E5", itExp, 3, false}, TCheckCase{"-", itExp, 3, false},
        TCheckCase{"1e4201", itExp, 3, false}, TCheckCase{"-", itFloat, 3, true},
        TCheckCase{".", itFloat, 3, true}, TCheckCase{"1.", itFloat, 3, true},
        TCheckCase{"-.5", itFloat, 3, true}, TCheckCase{"1e5", itFloat, 3, false},
        TCheckCase{" 1", itFloat, 3, false}, TCheckCase{"1.2.3", itFloat, 3, false},
        TCheckCase{"1A", itFloat, 3, false}, TCheckCase{"1,5", itFloat, 3, true},
        TCheckCase{"1,5", itFloat, 1, false}, TCheckCase{"1.5", itFloat, 2, false},
        TCheckCase{"3.14", itFixPoint, 3, true}, TCheckCase{"12.00", itFixPoint, 3, true},
        TCheckCase{"3.1", itFixPoint, 3, false}, TCheckCase{"3.141", itFixPoint, 3, false},
        TCheckCase{"3", itFixPoint, 3, false}, TCheckCase{"31", itFixPoint, 3, true},
        TCheckCase{"-3", itFixPoint, 3, true}, TCheckCase{"-99", itInt, 3, true},
        TCheckCase{"2147483647", itInt, 3, true}, TCheckCase{"-2147483648", itInt, 3, true},
        TCheckCase{"2147483648", itInt, 3, false}, TCheckCase{"-99999999999", itInt, 3, false},
        TCheckCase{"1-", itInt, 3, false}, TCheckCase{"A", itHex, 3, true},
        TCheckCase{"ff", itHex, 3, true}, TCheckCase{"$ff", itHex, 3, false},
        TCheckCase{"", itHex, 3, false}, TCheckCase{"8", itOct, 3, false},
        TCheckCase{"102", itBin, 3, false}, TCheckCase{"$", itDynamic, 3, false},
        TCheckCase{"$1F", itDynamic, 3, true}, TCheckCase{"%12", itDynamic, 3, false},
        TCheckCase{"&17", itDynamic, 3, true}, TCheckCase{"1F", itDynamic, 3, true},
        TCheckCase{"", itDynamic, 3, false}));

// The separator is a setting of the whole program, so dsSystem has to follow each change at once
// while dsBoth ignores it. The comma comes first so that the point is in force when the test ends.
TEST(NumIOSeparator, SystemModeFollowsTheProgramSetting) {
  SetDecimalSeparator(u',');
  EXPECT_EQ(SeparatorMode(dsSystem), 2);
  EXPECT_EQ(SeparatorChar(dsSystem), QChar(u','));
  SetDecimalSeparator(u'.');
  EXPECT_EQ(SeparatorMode(dsSystem), 1);
  EXPECT_EQ(SeparatorMode(dsBoth), 3);
}

// What the check should answer, and the number it should hand back when the text passes.
struct TEditCheckCase {
  const char *text;
  TInFormat format;
  int mode;
  bool passes;
  double number;
};

class NumIOCheck : public testing::TestWithParam<TEditCheckCase> {};

TEST_P(NumIOCheck, WholeTextMustBeANumber) {
  const TEditCheckCase &c = GetParam();
  // The start value of -1 is none of the expected numbers, so a check that passes a text without
  // storing its number is noticed. After a refusal the number is not looked at.
  double number = -1;
  EXPECT_EQ(NumIOTextCheck(QString::fromUtf8(c.text), c.format, c.mode, number), c.passes)
      << c.text;
  if (c.passes) {
    EXPECT_DOUBLE_EQ(number, c.number) << c.text;
  }
}

// Unlike NumIO2CheckValidity, this check takes no trailing rest, so 12abc fails, but it accepts
// the matching prefix in a base format: $FF is 255, and &777 is 7*64+7*8+7 = 511. Leading blanks
// are skipped and blanks alone count as 0, while an empty text fails. An integer beyond 32 bits
// fails as well.
INSTANTIATE_TEST_SUITE_P(
    Formats, NumIOCheck,
    testing::Values(
        TEditCheckCase{"", itInt, 1, false, 0}, TEditCheckCase{"   ", itInt, 1, true, 0},
        TEditCheckCase{"  12", itInt, 1, true, 12}, TEditCheckCase{"1 2", itInt, 1, false, 0},
        TEditCheckCase{"128", itInt, 1, true, 128},
        TEditCheckCase{"99999999999", itInt, 1, false, 0},
        TEditCheckCase{"1,", itFloat, 1, false, 0}, TEditCheckCase{"1.5", itFloat, 1, true, 1.5},
        TEditCheckCase{"1e5", itFloat, 1, false, 0}, TEditCheckCase{"2e", itExp, 1, true, 2},
        TEditCheckCase{"2e-", itExp, 1, true, 2}, TEditCheckCase{"2E+3", itExp, 1, true, 2000},
        TEditCheckCase{"$ff", itDynamic, 1, true, 255},
        TEditCheckCase{"%101", itDynamic, 1, true, 5},
        TEditCheckCase{"&17", itDynamic, 1, true, 15},
        TEditCheckCase{"12abc", itDynamic, 1, false, 0},
        TEditCheckCase{"1.5", itDynamic, 1, true, 1.5}, TEditCheckCase{"FF", itHex, 1, true, 255},
        TEditCheckCase{"$FF", itHex, 1, true, 255}, TEditCheckCase{"FG", itHex, 1, false, 0},
        TEditCheckCase{"&777", itOct, 1, true, 511}, TEditCheckCase{"%11", itBin, 1, true, 3}));

// The same layout as TWriteCase, for the writer with a single digit setting.
struct TEditWriteCase {
  double value;
  TInFormat format;
  const char *text;
};

class NumIOWrite : public testing::TestWithParam<TEditWriteCase> {};

// The 3 sets the decimals of fixed point only, as in 2.500; itFloat writes eight whatever it says.
TEST_P(NumIOWrite, ValueBecomesText) {
  const TEditWriteCase &c = GetParam();
  EXPECT_EQ(NumIOValueText(c.value, c.format, 3), QString::fromUtf8(c.text));
}

// Here itDynamic writes exponent form, where NumIO2ValueText writes a whole number. An exponent
// too long for two digits gets four, so 1e100 ends in E+0100. In binary, 300 is 256+32+8+4.
INSTANTIATE_TEST_SUITE_P(
    Formats, NumIOWrite,
    testing::Values(TEditWriteCase{3.7, itInt, "4"}, TEditWriteCase{3.7, itHex, "00000004"},
                    TEditWriteCase{2.5, itFloat, "2.50000000"},
                    TEditWriteCase{2.5, itFixPoint, "2.500"},
                    TEditWriteCase{1.5, itDynamic, " 1.50000E+00"},
                    TEditWriteCase{1e100, itExp, " 1.00000E+0100"},
                    TEditWriteCase{-1, itOct, "37777777777"},
                    TEditWriteCase{300, itBin, "00000000000000000000000100101100"}));

TEST(NumIORadix, DigitTextsKeepTheLow32Bits) {
  // Four bits make one digit and eight digits are written, so bit 32 drops out and only the lowest
  // 1 is left.
  EXPECT_EQ(RadixText(0x1'0000'0001LL, 4, 8), "00000001");
  // Too few digits cut from the left: 7 is binary 111, and one digit keeps the last 1.
  EXPECT_EQ(RadixText(7, 1, 1), "1");
  EXPECT_EQ(RoundToInt64(2.5), 2);
  EXPECT_EQ(RoundToInt64(-3.5), -4);
  // A number too large for the type stops at its maximum, since converting it directly would be
  // undefined.
  EXPECT_EQ(RoundToInt64(1e30), std::numeric_limits<int64_t>::max());
  int pos = 1;
  // Positions count from 1. The blank is skipped, 1 and 7 give 8+7 = 15, and the scan stops at the
  // 8, which is no octal digit, leaving pos at 4.
  EXPECT_EQ(ScanOctAt(" 178", pos), 15);
  EXPECT_EQ(pos, 4);
}

// The number a field takes from a committed text, in the range 0..99.999 with two decimals.
struct TTakeCase {
  const char *name;
  const char *text;
  TInFormat format;
  // The two flags are separate: text that is no number is not clamped, and its value is 0.
  bool number, clamped;
  double value;
};

class NumTake : public testing::TestWithParam<TTakeCase> {};

TEST_P(NumTake, NumberLimitedSoThatItStaysInTheRangeOnceWritten) {
  const TTakeCase &c = GetParam();
  // The upper limit has three decimals but only two are written, so 99.999 would appear as 100.00,
  // outside the range. The largest value that stays inside once written is 99.99.
  const TNumTaken taken = TakeNumber(QString::fromUtf8(c.text), c.format, 3, 0, 99.999, 2);
  EXPECT_EQ(taken.IsNumber, c.number);
  EXPECT_EQ(taken.Clamped, c.clamped);
  EXPECT_DOUBLE_EQ(taken.Value, c.value);
}

// 99.998 lies inside the range but would be written as 100.00, so it is clamped too. 3.456 would
// become 3.46, still inside, and keeps all its digits. An integer beyond 32 bits counts as a
// number here and is limited, where NumIOTextCheck refuses it.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumTake,
    testing::Values(TTakeCase{"Inside", "3.5", itFixPoint, true, false, 3.5},
                    TTakeCase{"MoreDecimalsInside", "3.456", itFixPoint, true, false, 3.456},
                    TTakeCase{"Above", "350", itFloat, true, true, 99.99},
                    TTakeCase{"RoundsPastTheLimit", "99.998", itFixPoint, true, true, 99.99},
                    TTakeCase{"Below", "-2", itInt, true, true, 0},
                    TTakeCase{"IntBeyond32Bits", "99999999999", itInt, true, true, 99.99},
                    TTakeCase{"SignAlone", "-", itFloat, false, false, 0},
                    TTakeCase{"PointAlone", ".", itFloat, false, false, 0},
                    TTakeCase{"Empty", "", itInt, false, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The flag says whether the text may stand in the field while the user is still typing.
struct TTypingTextCase {
  const char *name;
  const char *text;
  TInFormat format;
  bool held;
};

class NumTyping : public testing::TestWithParam<TTypingTextCase> {};

// Looser than the checks above, because each number passes through unfinished texts; refusing an
// empty text or a lone sign would make it impossible to enter.
TEST_P(NumTyping, HoldsWhatOneMoreDigitMakesANumber) {
  const TTypingTextCase &c = GetParam();
  EXPECT_EQ(NumTypingText(QString::fromUtf8(c.text), c.format, 3), c.held) << c.text;
}

// A text fails only when no further key can mend it: a second point, an exponent in fixed point, a
// point in an integer or a sign in hex. Size and decimals do not matter here, so a 15-digit
// integer and nine decimals are held until they are taken.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumTyping,
    testing::Values(TTypingTextCase{"Empty", "", itFixPoint, true},
                    TTypingTextCase{"Sign", "-", itFixPoint, true},
                    TTypingTextCase{"OpenPoint", "12.", itFloat, true},
                    TTypingTextCase{"ManyDecimals", "0.123456789", itFixPoint, true},
                    TTypingTextCase{"SecondPoint", "1.2.", itFloat, false},
                    TTypingTextCase{"OpenExponent", "2e-", itExp, true},
                    TTypingTextCase{"ExponentInFixPoint", "2e", itFixPoint, false},
                    TTypingTextCase{"LongInt", "123456789012345", itInt, true},
                    TTypingTextCase{"PointInInt", "1.", itInt, false},
                    TTypingTextCase{"HexPrefixInDynamic", "$", itDynamic, true},
                    TTypingTextCase{"SignInHex", "-", itHex, false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
