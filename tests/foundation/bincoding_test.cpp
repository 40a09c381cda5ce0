/*
 * Checks the conversions between a bit number and its 32-bit value at both ends of the range, and
 * the swap helpers.
 */
#include "foundation/bincoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

TEST(BinCoding, DecodeAndEncode) {
  EXPECT_EQ(DecodeBin(0), 1);
  EXPECT_EQ(DecodeBin(3), 8);
  EXPECT_EQ(DecodeBin(30), 1 << 30);
  EXPECT_EQ(DecodeBin(31), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(DecodeBin(32), 0);
  EXPECT_EQ(DecodeBin(-1), 0);
  EXPECT_EQ(EncodeBin(12), 2);
  EXPECT_EQ(EncodeBin(1), 0);
  // Zero has no set bit and gives 31, the same answer as for the lowest int32_t.
  EXPECT_EQ(EncodeBin(0), 31);
  // All bits are set here; the lowest one decides, as with 12 (binary 1100), which gives 2.
  EXPECT_EQ(EncodeBin(-1), 0);
  EXPECT_EQ(EncodeBin(std::numeric_limits<int32_t>::min()), 31);
  for (int ix = 0; ix <= 31; ++ix) EXPECT_EQ(EncodeBin(DecodeBin(ix)), ix);
}

TEST(Swaps, ExchangeValues) {
  char a[] = "abcdef", b[] = "uvwxyz";
  SwapBytes(a, b, 3);
  EXPECT_STREQ(a, "uvwdef");
  EXPECT_STREQ(b, "abcxyz");
  SwapBytes(a, b, 0);
  EXPECT_STREQ(a, "uvwdef");
  int32_t i = 1, j = 2;
  SwapInts(i, j);
  EXPECT_EQ(i, 2);
  double x = 1.5, y = -2;
  SwapDoubles(x, y);
  EXPECT_EQ(x, -2);
  SwapExtendeds(x, y);
  EXPECT_EQ(y, -2);
  int64_t p = int64_t{1} << 40, q = -3;
  SwapInt64s(p, q);
  EXPECT_EQ(p, -3);
  EXPECT_EQ(q, int64_t{1} << 40);
}
