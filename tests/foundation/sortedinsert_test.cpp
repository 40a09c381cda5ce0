/*
 * Checks insertion into sorted lists and integer arrays that keep their length. Elements from the
 * insert position on move up by one and the last one drops out. FindInsertPos returns the position
 * used, or -1 with the list unchanged when the value has no place or is a refused duplicate.
 */
#include "foundation/sortedinsert.h"

#include <gtest/gtest.h>

#include <vector>

struct InsertCase {
  const char *name;
  std::vector<double> list;
  bool ascending;
  double value;
  bool allowDuplicates;
  int expectedPos;
  std::vector<double> expectedList;
};

// googletest finds this overload by argument lookup and shows the case name in messages instead of
// the raw bytes of the struct.
void PrintTo(const InsertCase &c, std::ostream *os) {
  *os << c.name;
}

class FindInsertPosTest : public testing::TestWithParam<InsertCase> {};

TEST_P(FindInsertPosTest, InsertsOrRefuses) {
  const InsertCase &c = GetParam();
  std::vector<double> list = c.list;
  EXPECT_EQ(FindInsertPos(list, c.ascending, c.value, c.allowDuplicates), c.expectedPos);
  EXPECT_EQ(list, c.expectedList);
}

// Putting 2 into {1, 3, 5} gives position 1: 3 moves up and 5 is lost. A value equal to the last
// element still gets its position, but one beyond it gives -1, as the list never grows. That is
// also why an empty list takes nothing. An allowed duplicate goes in at the position of its equal.
INSTANTIATE_TEST_SUITE_P(
    Lists, FindInsertPosTest,
    testing::Values(InsertCase{"AscMiddle", {1, 3, 5}, true, 2, true, 1, {1, 2, 3}},
                    InsertCase{"AscFront", {1, 3, 5}, true, 0, true, 0, {0, 1, 3}},
                    InsertCase{"AscAtLast", {1, 3, 5}, true, 5, true, 2, {1, 3, 5}},
                    InsertCase{"AscBeyond", {1, 3, 5}, true, 6, true, -1, {1, 3, 5}},
                    InsertCase{"AscDuplicateRefused", {1, 3, 5}, true, 3, false, -1, {1, 3, 5}},
                    InsertCase{"AscDuplicateAllowed", {1, 3, 5}, true, 3, true, 1, {1, 3, 3}},
                    InsertCase{"DescMiddle", {9, 5, 1}, false, 6, true, 1, {9, 6, 5}},
                    InsertCase{"DescBeyond", {9, 5, 1}, false, 0, true, -1, {9, 5, 1}},
                    InsertCase{"DescDuplicateRefused", {9, 5, 1}, false, 9, false, -1, {9, 5, 1}},
                    InsertCase{"Single", {4}, true, 2, true, 0, {2}},
                    InsertCase{"Empty", {}, true, 2, true, -1, {}}),
    [](const testing::TestParamInfo<InsertCase> &info) { return std::string(info.param.name); });

TEST(InsertIntoIntArray, ShiftsUpAndDropsTheLast) {
  std::vector<int32_t> v{1, 2, 3, 4};
  InsertIntoIntArray(v, 9, 1);
  EXPECT_EQ(v, (std::vector<int32_t>{1, 9, 2, 3}));
  InsertIntoIntArray(v, 7, 3);
  // At the last position nothing is left to shift, so 7 simply replaces 3.
  EXPECT_EQ(v, (std::vector<int32_t>{1, 9, 2, 7}));
  // 4 equals the size and is already outside, so there is no appending; both indexes leave the
  // array as it is.
  for (int outside : {4, -1}) {
    InsertIntoIntArray(v, 5, outside);
    EXPECT_EQ(v, (std::vector<int32_t>{1, 9, 2, 7})) << outside;
  }
}
