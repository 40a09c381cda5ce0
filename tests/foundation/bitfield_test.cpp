/*
 * Exercises a bit set whose Size is its highest index, not its number of bits. The tests cover
 * single-bit access, resizing, random filling and picking, logical combination, listing, copying
 * and hashing. Hashes serve as the equality check: a set reached by inversion, filling or
 * combination is compared with one built bit by bit. The random tests first seed the shared
 * generator, so their draws do not depend on the tests that ran before.
 */
#include "foundation/bitfield.h"

#include "foundation/random.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TSHACode HashOfSet(int size, std::initializer_list<int> bits) {
  TBitFld b;
  b.SetSize(size);
  for (int ix : bits) b.SetBit(ix, true);
  return b.Hash();
}

}  // namespace

TEST(BitFld, IndicesRunFromZeroToSizeInclusive) {
  TBitFld b;
  EXPECT_EQ(b.Size(), 1000);
  b.SetBit(0, true);
  // Size 1000 means 1001 bits, 0 to 1000. Writes outside that range are ignored and reads there
  // give false.
  b.SetBit(1000, true);
  b.SetBit(1001, true);
  b.SetBit(-1, true);
  EXPECT_TRUE(b.Bit(0));
  EXPECT_TRUE(b.GetBit(1000));
  EXPECT_FALSE(b.GetBit(1001));
  EXPECT_FALSE(b.GetBit(-1));
  EXPECT_EQ(b.CountTrueBits(), 2);
  b.ToggleBit(0);
  b.ToggleBit(1001);
  EXPECT_EQ(b.CountTrueBits(), 1);
  EXPECT_EQ(b.FirstTrueBit(), 1000);
  // The smallest set still holds bit 0; a negative size below is stored as 0.
  b.SetSize(0);
  EXPECT_EQ(b.CountTrueBits(), 0);
  b.SetBit(0, true);
  EXPECT_EQ(b.CountTrueBits(), 1);
  b.SetSize(-1);
  EXPECT_EQ(b.Size(), 0);
}

TEST(BitFld, ShrinkingDropsTheBitsAboveTheNewSize) {
  TBitFld b;
  b.SetSize(20);
  b.SetBit(5, true);
  b.SetBit(7, true);
  b.SetSize(5);
  // Growing back must show bit 7 as cleared, not bring its old value back.
  b.SetSize(20);
  EXPECT_TRUE(b.GetBit(5));
  EXPECT_FALSE(b.GetBit(7));
}

TEST(BitFld, RandomFillSetsExactlyTheLimitedCount) {
  SetRandSeed(7);
  struct TCase {
    int size, nbits, expected;
  };
  // The count is limited to 0 up to size + 1: asking for 500 at size 100 sets 101 bits, and 10 at
  // size 9 sets them all.
  for (const TCase c : {TCase{100, 0, 0}, TCase{100, -4, 0}, TCase{100, 10, 10}, TCase{100, 50, 50},
                        TCase{100, 51, 51}, TCase{100, 90, 90}, TCase{100, 500, 101},
                        TCase{9, 10, 10}, TCase{0, 1, 1}}) {
    TBitFld b;
    b.SetSize(c.size);
    b.RandomFill(c.nbits);
    EXPECT_EQ(b.CountTrueBits(), c.expected) << c.size << " " << c.nbits;
  }
  TBitFld b;
  b.SetSize(200);
  // A double argument is a percentage of Size, limited to 0 to 100. With size 200, 150.0 sets 200
  // of the 201 bits and 12.5 sets 25.
  b.RandomFill(150.0);
  EXPECT_EQ(b.CountTrueBits(), 200);
  b.RandomFill(-5.0);
  EXPECT_EQ(b.CountTrueBits(), 0);
  b.RandomFill(12.5);
  EXPECT_EQ(b.CountTrueBits(), 25);
}

TEST(BitFld, RandomFillReachesBothEnds) {
  SetRandSeed(11);
  TBitFld b;
  b.SetSize(4);
  bool first = false, last = false;
  for (int i = 0; i < 200; ++i) {
    b.RandomFill(1);
    first |= b.GetBit(0);
    last |= b.GetBit(4);
  }
  EXPECT_TRUE(first);
  EXPECT_TRUE(last);
}

TEST(BitFld, EqualSetsHashEqually) {
  TBitFld inverted;
  inverted.SetSize(9);
  inverted.Invert();
  EXPECT_EQ(inverted.CountTrueBits(), 10);
  // Ten bits do not fill whole bytes, so leftovers past index 9 could make equal sets hash
  // differently.
  EXPECT_EQ(inverted.Hash(), HashOfSet(9, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  TBitFld dense;
  dense.SetSize(9);
  dense.RandomFill(10);
  EXPECT_EQ(dense.Hash(), inverted.Hash());

  TBitFld combined, other;
  combined.SetSize(9);
  other.SetSize(9);
  combined.CombineWith(&other, loORNot);
  EXPECT_EQ(combined.Hash(), inverted.Hash());
  // Growing would bring to light any bits that the negated operation had set past index 9.
  combined.SetSize(20);
  EXPECT_EQ(combined.CountTrueBits(), 10);

  EXPECT_NE(HashOfSet(9, {1}), HashOfSet(9, {2}));
}

TEST(BitFld, SelectRandomBitChoosesOnlyWantedBits) {
  SetRandSeed(3);
  TBitFld b;
  b.SetSize(30);
  EXPECT_EQ(b.SelectRandomBit(true), -1);
  b.SetBit(17, true);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(b.SelectRandomBit(true), 17);
  b.Invert();
  EXPECT_EQ(b.SelectRandomBit(false), 17);
  b.SetBit(30, false);
  std::vector<int> seen(31);
  // Only bits 17 and 30 are clear, so 3000 draws should give about 1500 each; the limit of 1300
  // leaves room for chance.
  for (int i = 0; i < 3000; ++i) ++seen[size_t(b.SelectRandomBit(false))];
  EXPECT_GT(seen[17], 1300);
  EXPECT_GT(seen[30], 1300);
  EXPECT_EQ(seen[17] + seen[30], 3000);
}

TEST(BitFld, CombineWithEachOperation) {
  struct TCase {
    TLogicOp op;
    std::vector<int> expected;
  };
  // With a = {1, 2} and b = {2, 3} in 0 to 5, "not b" is {0, 1, 4, 5}. loORNot joins a to it and
  // gives {0, 1, 2, 4, 5}; loXORNot drops the shared 1 and gives {0, 2, 4, 5}.
  for (const TCase &c :
       {TCase{loAND, {2}}, TCase{loOR, {1, 2, 3}}, TCase{loXOR, {1, 3}}, TCase{loANDNot, {1}},
        TCase{loORNot, {0, 1, 2, 4, 5}}, TCase{loXORNot, {0, 2, 4, 5}}}) {
    TBitFld a, b;
    a.SetSize(5);
    b.SetSize(5);
    a.SetBit(1, true);
    a.SetBit(2, true);
    b.SetBit(2, true);
    b.SetBit(3, true);
    a.CombineWith(&b, c.op);
    TIntArray bits;
    a.MakeListOfBits(bits, true);
    EXPECT_EQ(bits, TIntArray(c.expected.begin(), c.expected.end()))
        << LogicOpNames[c.op].toStdString();
  }
  TBitFld a, b;
  a.SetSize(10);
  b.SetSize(11);
  b.SetBit(3, true);
  // Sets of different size are not combined, and neither is a null operand: a stays empty.
  a.CombineWith(&b, loOR);
  a.CombineWith(nullptr, loOR);
  EXPECT_EQ(a.CountTrueBits(), 0);
}

TEST(BitFld, ListsAndFirstBit) {
  TBitFld b;
  b.SetSize(3);
  b.SetBit(1, true);
  b.SetBit(2, true);
  // The old entries must be replaced, not added to.
  TIntArray list{9, 9, 9, 9, 9};
  b.MakeListOfBits(list, false);
  EXPECT_EQ(list, (TIntArray{0, 3}));
  b.Clear();
  b.MakeListOfBits(list, true);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(b.FirstTrueBit(), -1);
  b.SetSize(16);
  b.SetBit(16, true);
  EXPECT_EQ(b.FirstTrueBit(), 16);
  b.SetBit(9, true);
  EXPECT_EQ(b.FirstTrueBit(), 9);
}

TEST(BitFld, CopiesTakeSizeAndBits) {
  TBitFld a, b, c;
  a.SetSize(12);
  a.SetBit(12, true);
  b.Clone(&a);
  EXPECT_EQ(b.Size(), 12);
  EXPECT_TRUE(b.GetBit(12));
  // A null source leaves the target as it was.
  b.Clone(nullptr);
  EXPECT_EQ(b.Size(), 12);
  a.AssignTo(&c);
  EXPECT_EQ(c.Hash(), a.Hash());
  // A QObject of an unrelated class is refused with an exception in both directions.
  QBuffer notABitField;
  EXPECT_THROW(c.Assign(&notABitField), std::invalid_argument);
  EXPECT_THROW(c.AssignTo(&notABitField), std::invalid_argument);
  EXPECT_EQ(LogicOpNames[loXORNot], QStringLiteral("XORNOT"));
}
