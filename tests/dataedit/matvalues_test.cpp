// Stored MAT values as arrays of doubles: the one-copy path for native doubles and the converting
// path give the same numbers at any alignment and in either byte order.
#include "dataedit/matvalues.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The bytes of values in the given order, placed shift bytes into an 8-aligned buffer.
template <class T>
const char *Stored(const std::vector<T> &values, bool swap, int shift, std::vector<double> &buf) {
  buf.assign(values.size() + 2, 0.0);
  char *p = reinterpret_cast<char *>(buf.data()) + shift;
  for (size_t i = 0; i < values.size(); ++i) {
    char *v = p + i * sizeof(T);
    std::memcpy(v, &values[i], sizeof(T));
    if (swap) std::reverse(v, v + sizeof(T));
  }
  return p;
}

TEST(MatValueArray, MatchesTheStoredValuesAtAnyAlignmentAndOrder) {
  const std::vector<double> doubles = {1.5, -0.0, 1e300, -2.25, 7};
  const std::vector<int16_t> shorts = {-32768, -1, 0, 1, 32767};
  for (const bool swap : {false, true})
    for (const int shift : {0, 1, 4}) {
      SCOPED_TRACE(testing::Message() << "swap " << swap << " shift " << shift);
      std::vector<double> buf;
      const TDoubleArray d = MatValueArray(Stored(doubles, swap, shift, buf), 5, mnkDouble, swap);
      ASSERT_EQ(d.size(), 5u);
      for (size_t i = 0; i < d.size(); ++i)
        EXPECT_EQ(std::memcmp(&d[i], &doubles[i], sizeof(double)), 0) << i;
      const TDoubleArray s = MatValueArray(Stored(shorts, swap, shift, buf), 5, mnkInt16, swap);
      EXPECT_EQ(s, (TDoubleArray{-32768, -1, 0, 1, 32767}));
    }
  EXPECT_TRUE(MatValueArray(nullptr, 0, mnkDouble, false).empty());
}

}  // namespace
