// The rule for sizes that files declare: the budget, the bytes a source vouches for, the cell
// cap and overflow.
#include "foundation/declaredsize.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(SizeProduct, OverflowAndNegativeFactorsGiveMinusOne) {
  EXPECT_EQ(SizeProduct({3, 4, 5}), 60);
  EXPECT_EQ(SizeProduct({0, std::numeric_limits<int64_t>::max()}), 0);
  EXPECT_EQ(SizeProduct({65536, 65536, 65536, 65536}), -1);
  EXPECT_EQ(SizeProduct({2, -1}), -1);
}

TEST(DeclaredStorage, CountsCellsAndTheVectorsInsideVectors) {
  // columns of rows: 3 inner vectors and 12 doubles
  EXPECT_EQ(TDeclaredStorage().Arrays({3, 4}, 8).Bytes(), 3 * NestedArrayBytes + 12 * 8);
  // x, then y per x, then z per (x, y)
  EXPECT_EQ(TDeclaredStorage().Arrays({2, 3, 4}, 8).Bytes(), (2 + 6) * NestedArrayBytes + 24 * 8);
  // columns without rows still cost their vectors
  EXPECT_EQ(TDeclaredStorage().Arrays({1000, 0}, 8).Bytes(), 1000 * NestedArrayBytes);
  EXPECT_EQ(TDeclaredStorage().Arrays({5}, 8).Records(2, 100).Bytes(), 240);
  EXPECT_EQ(TDeclaredStorage().Arrays({-1, 5}, 8).Bytes(), -1);
  EXPECT_EQ(TDeclaredStorage().Records(std::numeric_limits<int64_t>::max(), 2).Bytes(), -1);
}

struct TFitCase {
  const char *Name;
  int64_t Cells;
  int64_t SourceBytes;
  bool Fits;
};

class DeclaredStorageFits : public testing::TestWithParam<TFitCase> {};

TEST_P(DeclaredStorageFits, FollowsTheBudgetAndTheSourceLength) {
  const TFitCase &c = GetParam();
  EXPECT_EQ(TDeclaredStorage().Arrays({c.Cells}, 1).FitsSource(c.SourceBytes), c.Fits);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeclaredStorageFits,
    testing::Values(TFitCase{"EmptySourceWithinBudget", DeclaredStorageBudget, 0, true},
                    TFitCase{"EmptySourceBeyondBudget", DeclaredStorageBudget + 1, 0, false},
                    TFitCase{"VouchedBySource", DeclaredStoragePerByte * 2000000, 2000000, true},
                    TFitCase{"AByteBeyondTheVouched", DeclaredStoragePerByte * 2000000 + 1, 2000000,
                             false},
                    TFitCase{"BeyondTheCellCap", MaxCellsFromFile + 1,
                             std::numeric_limits<int64_t>::max(), false}),
    [](const testing::TestParamInfo<TFitCase> &info) { return std::string(info.param.Name); });

TEST(BytesLeft, FromThePositionToTheEnd) {
  QBuffer buffer;
  buffer.setData(QByteArray(100, 'x'));
  buffer.open(QIODevice::ReadOnly);
  buffer.seek(30);
  EXPECT_EQ(BytesLeft(buffer), 70);
}

}  // namespace
