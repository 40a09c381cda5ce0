/*
 * Checks a bounded stack of named two-dimensional arrays through its return codes. Push answers
 * with the new number of entries, Pop and CloneArray with 0, and a refused call with -1. Entries
 * are addressed from 1, the oldest first, so 0 can stand for "not found" in FindByName. Pop
 * removes the newest entry, while CloneArray only reads one.
 */
#include "foundation/arraystack.h"

#include <gtest/gtest.h>

namespace {

// The cell value encodes its position, so a misplaced cell shows: Table(3, 4, 0)[2][3] is 23.
TDouble2DArray Table(int rows, int cols, double base) {
  TDouble2DArray a(size_t(rows), TDoubleArray(size_t(cols), 0.0));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) a[r][c] = base + 10 * r + c;
  return a;
}

}  // namespace

TEST(ArrayStack, FullStackRefusesAndPopsInReverse) {
  T2DArrayStack s;
  EXPECT_EQ(s.MaxSize(), 20);
  s.SetMaxSize(2);
  EXPECT_EQ(s.Push(Table(1, 1, 1), QStringLiteral("one")), 1);
  EXPECT_EQ(s.Push(Table(1, 1, 2), QStringLiteral("two")), 2);
  EXPECT_EQ(s.Push(Table(1, 1, 3)), -1);
  EXPECT_EQ(s.NumEntries(), 2);
  TDouble2DArray a;
  QString name;
  EXPECT_EQ(s.Pop(a, name), 0);
  EXPECT_EQ(a, Table(1, 1, 2));
  EXPECT_EQ(name, QStringLiteral("two"));
  EXPECT_EQ(s.Pop(a), 0);
  EXPECT_EQ(a, Table(1, 1, 1));
  // A failed Pop also empties both outputs, so nothing of the previous Pop is left in them.
  EXPECT_EQ(s.Pop(a, name), -1);
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(name.isEmpty());
}

TEST(ArrayStack, MaxSizeOutsideItsRangeChangesNothingInsideEmpties) {
  T2DArrayStack s;
  s.Push(Table(2, 2, 0));
  for (int bad : {0, 1000, -3}) {
    s.SetMaxSize(bad);
    EXPECT_EQ(s.MaxSize(), 20);
    EXPECT_EQ(s.NumEntries(), 1);
  }
  // Setting a valid size empties the stack even when it equals the current one, 20; the refused
  // sizes above kept the entry.
  s.SetMaxSize(20);
  EXPECT_EQ(s.NumEntries(), 0);
  s.Push(Table(2, 2, 0));
  s.Clear();
  TDouble2DArray a;
  EXPECT_EQ(s.Pop(a), -1);
}

TEST(ArrayStack, EntriesAreCopiesBothWays) {
  T2DArrayStack s;
  TDouble2DArray src = Table(3, 4, 0);
  ASSERT_EQ(s.Push(src), 1);
  src[0][0] = 99;
  TDouble2DArray popped;
  ASSERT_EQ(s.CloneArray(1, popped), 0);
  EXPECT_EQ(popped, Table(3, 4, 0));
  popped[1][1] = -1;
  TDouble2DArray again;
  s.CloneArray(1, again);
  EXPECT_EQ(again, Table(3, 4, 0));
  EXPECT_EQ(s.NumEntries(), 1);
}

TEST(ArrayStack, BadIndicesGiveEmptyAnswers) {
  T2DArrayStack s;
  s.Push(Table(1, 2, 0), QStringLiteral("a"));
  TDouble2DArray a = Table(1, 1, 5);
  EXPECT_EQ(s.CloneArray(0, a), -1);
  EXPECT_TRUE(a.empty());
  // Filled again because the failed call above emptied it; otherwise the next check would prove
  // nothing.
  a = Table(1, 1, 5);
  EXPECT_EQ(s.CloneArray(2, a), -1);
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(s.ArrayName(2).isEmpty());
  // Index 2 does not exist, and the call must leave entry 1 alone.
  s.SetArrayName(2, QStringLiteral("x"));
  s.SetArrayName(1, QStringLiteral("renamed"));
  EXPECT_EQ(s.ArrayName(1), QStringLiteral("renamed"));
}

TEST(ArrayStack, FindByNameIgnoresCaseAndFindsTheOldest) {
  T2DArrayStack s;
  s.Push(Table(1, 1, 0), QStringLiteral("Alpha"));
  s.Push(Table(1, 1, 0), QStringLiteral("ALPHA"));
  EXPECT_EQ(s.FindByName(QStringLiteral("alpha")), 1);
  EXPECT_EQ(s.FindByName(QStringLiteral("beta")), 0);
}

TEST(ArrayStack, RowsTakeTheLengthOfTheFirst) {
  T2DArrayStack s;
  s.Push(TDouble2DArray{{1, 2, 3}, {4}, {5, 6, 7, 8}});
  s.Push(TDouble2DArray{});
  TDouble2DArray a;
  s.Pop(a);
  EXPECT_TRUE(a.empty());
  s.Pop(a);
  // The first row has 3 cells, so {4} is padded with zeros and {5, 6, 7, 8} loses its 8.
  EXPECT_EQ(a, (TDouble2DArray{{1, 2, 3}, {4, 0, 0}, {5, 6, 7}}));
}
