// TIntMatrix arithmetic, statistics, sorts and fingerprint: the rules' edge cases, overflow and
// the sparse branches.
#include "matrix/intmatrix.h"

#include "foundation/errors.h"
#include "foundation/intoverflow.h"
#include "intmatrixfixture.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Written as a difference because 2147483648 is no int literal: the minus sign would be applied to
// a value of a wider type.
constexpr int IntMin = -2147483647 - 1;

// Mat is indexed by column first, so one inner array is one column. Writing to Mat directly
// bypasses the matrix, which must then be told to take its extents anew.
void SetIntColumn(TIntMatrix &m, std::initializer_list<int> values) {
  m.Mat.assign(1, TIntArray(values));
  m.SetMatExtentsAfterExternalMatChange();
}
}  // namespace

TEST(IntMatrixStats, SumsAndTrace) {
  TIntMatrix m;
  SetIntRows(m, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(m.Sum(0, 0, 0, 0), 21);
  // The bounds are left, top, right, bottom: columns 2 to 3 of rows 1 to 2 give 2 + 3 + 5 + 6 =
  // 16.
  EXPECT_EQ(m.Sum(2, 1, 3, 2), 16);
  EXPECT_EQ(m.Trace(), 0);  // 3 x 2
  SetIntRows(m, {{2147483647, 1}});
  EXPECT_THROW(m.Sum(0, 0, 0, 0), EIntOverflow);
  SetIntRows(m, {{1, 2}, {3, 4}});
  EXPECT_EQ(m.Trace(), 5);

  auto s = Sparse(1);
  s->SetVal(2, 2, 3);
  s->SetVal(3, 1, 4);
  s->SetVal(1, 3, 5);
  // Columns 1 to 2 and rows 1 to 3 take in the 3 and the 5. The 4 in column 3 stays out.
  EXPECT_EQ(s->Sum(1, 1, 2, 3), 8);
  EXPECT_EQ(s->Trace(), 3);
  // The extent of a sparse matrix follows its elements. Column 4 makes it 4 x 3, no longer square,
  // and the trace of a matrix that is not square is 0.
  s->SetVal(4, 1, 1);  // element bounds now 4 x 3
  EXPECT_EQ(s->Trace(), 0);
}

TEST(IntMatrixStats, ExtremesAreExact) {
  TIntMatrix m;
  // With nothing but the smallest int in the block, a maximum search that starts at -2147483647
  // and only moves upwards would return its start value.
  SetIntColumn(m, {IntMin, IntMin});
  int lo, hi;
  m.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, IntMin);
  EXPECT_EQ(hi, IntMin);
  auto s = Sparse(1);
  s->SetVal(3, 3, 5);
  s->MinMax(0, 0, 0, 0, lo, hi);
  // Only stored elements count: the minimum is 5, although the other cells of the 3 x 3 extent
  // read as 0.
  EXPECT_EQ(lo, 5);
  EXPECT_EQ(hi, 5);
  s->MinMax(1, 1, 2, 2, lo, hi);  // no element in the block
  // Without any element the start values come back, so lo is greater than hi. A caller can
  // recognise an empty block by that.
  EXPECT_EQ(lo, 2147483647);
  EXPECT_EQ(hi, -2147483647);
}

TEST(IntMatrixStats, MeanVarianceAndMoments) {
  TIntMatrix m;
  double mean, var;
  SetIntColumn(m, {1, 3});
  m.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(mean, 2);
  // The squared deviations add up to 2, and the variance expected for two values is 1, not the 2
  // that a divisor of n - 1 would give. From three values on the divisor is n - 1, as the next two
  // cases show.
  EXPECT_EQ(var, 1);
  SetIntColumn(m, {1, 2, 3});
  m.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_EQ(var, 1);
  SetIntColumn(m, {1, 2, 4, 9});
  m.MeanVar(0, 0, 0, 0, mean, var);
  EXPECT_DOUBLE_EQ(var, 38.0 / 3);
  double S, K;
  m.SkewKurt(0, 0, 0, 0, S, K);
  // Deviations -3, -2, 0, 5 with s = sqrt(38/3).
  const double sd = std::sqrt(38.0 / 3);
  // The third and fourth powers are divided by n = 4, while s comes from the variance with n - 1 =
  // 3. The two divisors must not be unified: S is 90 / 4 / s^3 and K is 722 / 4 / s^4 - 3.
  EXPECT_NEAR(S, (-27 - 8 + 125) / 4.0 / (sd * sd * sd), 1e-12);
  EXPECT_NEAR(K, (81 + 16 + 625) / 4.0 / (sd * sd * sd * sd) - 3, 1e-12);
  SetIntColumn(m, {1, 2, 3});
  // The usual sample kurtosis has n - 3 in a divisor, which is 0 for three values. The expected
  // answer is K = 0 rather than a division by zero.
  m.SkewKurtSample(0, 0, 0, 0, S, K);
  EXPECT_EQ(S, 0);
  EXPECT_EQ(K, 0);

  auto s = Sparse(1);
  s->SetVal(2, 1, 4);  // 2 x 1: cells 0 and 4
  s->MeanVar(0, 0, 0, 0, mean, var);
  // Unlike MinMax, the mean counts cells without an element as zeros: (0 + 4) / 2 = 2.
  EXPECT_EQ(mean, 2);
}

TEST(IntMatrixStats, MeansOfLines) {
  TIntMatrix m;
  SetIntRows(m, {{1, 2, 3}, {4, 5, 7}});
  TVector v;
  // dimX gives one mean per column, as in (1 + 4) / 2 = 2.5, and dimY one per row, as in (4 + 5 +
  // 7) / 3.
  m.MeanVec(dimX, &v);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{2.5, 3.5, 5}));
  m.MeanVec(dimY, &v);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{2, 16.0 / 3}));
  EXPECT_DOUBLE_EQ(m.GeometricMean(0, 0, 0, 0), std::pow(840.0, 1.0 / 6));
  // Two cells of row 1, 1 and 2: the count 2 divided by the sum of the reciprocals, 1 + 0.5.
  EXPECT_DOUBLE_EQ(m.HarmonicMean(1, 1, 2, 1), 2 / 1.5);
}

TEST(IntMatrixStats, MeanDomainErrors) {
  TIntMatrix m;
  m.setObjectName("IM");
  SetIntColumn(m, {0, 4});
  // A zero simply makes the geometric mean 0, and only a negative value is an error. The harmonic
  // mean must refuse the zero, as it needs its reciprocal.
  EXPECT_EQ(m.GeometricMean(0, 0, 0, 0), 0);
  SetIntColumn(m, {-1, 4});
  try {
    m.GeometricMean(0, 0, 0, 0);
    FAIL();
  } catch (const EQKTMatrixError &e) {
    EXPECT_EQ(e.Message(), "Component \"IM\": negative argument passed to GeometricMean");
  }
  SetIntColumn(m, {0, 4});
  EXPECT_THROW(m.HarmonicMean(0, 0, 0, 0), EQKTMatrixError);
}

struct TQuartileCase {
  const char *Name;
  std::vector<int> Values;
  double Q1, Q2, Q3;
};

class IntMatrixQuartiles : public testing::TestWithParam<TQuartileCase> {};

TEST_P(IntMatrixQuartiles, FollowTheRule) {
  const TQuartileCase &t = GetParam();
  TIntMatrix m;
  m.Mat.assign(1, t.Values);
  m.SetMatExtentsAfterExternalMatChange();
  double q1, q2, q3;
  EXPECT_TRUE(m.Quartiles(0, 0, 0, 0, q1, q2, q3));
  EXPECT_DOUBLE_EQ(q1, t.Q1);
  EXPECT_DOUBLE_EQ(q2, t.Q2);
  EXPECT_DOUBLE_EQ(q3, t.Q3);
}

// The quartiles lie at positions p (n + 1) of the sorted values, interpolated and held within 1 to
// n. For four values Q1 is at 1.25 and Q3 at 3.75. For two, 0.75 and 2.25 are moved to 1 and 2.
// The last case needs floating point, since the distance between the two values does not fit an
// int.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntMatrixQuartiles,
    testing::Values(TQuartileCase{"Single", {7}, 7, 7, 7},
                    TQuartileCase{"Four", {4, 2, 3, 1}, 1.25, 2.5, 3.75},
                    TQuartileCase{"Two", {2, 1}, 1, 1.5, 2},
                    TQuartileCase{"Extremes", {IntMin, 2147483647}, IntMin, -0.5, 2147483647}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(IntMatrixStats, PercentileSelectsTheRank) {
  TIntMatrix m;
  SetIntColumn(m, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  // The result is a value of the block, never a mean of two: 50 % of 10 values is index 5 counted
  // from zero, hence 6 and not 5.5. Percentages below 0 give the smallest value, and 100 must not
  // run past the last one.
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0), 6);
  EXPECT_EQ(m.Percentile(-5, 0, 0, 0, 0), 1);
  EXPECT_EQ(m.Percentile(100, 0, 0, 0, 0), 10);
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0), 6);
  // With 5 as the last argument the result is not fixed, so only its range is checked. With 0 it
  // is the exact one.
  const double p = m.Percentile(50, 0, 0, 0, 0, 5);
  EXPECT_GE(p, 1);
  EXPECT_LE(p, 10);
}

TEST(IntMatrixStats, CellwiseArithmetic) {
  TIntMatrix a, b, r;
  SetIntRows(a, {{1, 2}, {3, 4}});
  SetIntRows(b, {{10, 20}, {30, 40}});
  EXPECT_TRUE(a.Add(&b));
  EXPECT_EQ(a.GetVal(2, 2), 44);
  EXPECT_TRUE(a.Subtract(&b));
  EXPECT_EQ(a.GetVal(2, 2), 4);
  a.SMult(3);
  a.SAdd(-1);
  EXPECT_EQ(a.GetVal(1, 1), 2);
  EXPECT_TRUE(a.EMult(&b, &r));
  // After times 3 and minus 1, cell (2, 1) of a is 2 * 3 - 1 = 5, and 5 * 20 = 100.
  EXPECT_EQ(r.GetVal(2, 1), 100);
  TIntMatrix big;
  SetIntRows(big, {{2147483647, 0}, {0, 0}});
  EXPECT_THROW(big.Add(&b), EIntOverflow);
  EXPECT_EQ(big.GetVal(1, 1), 2147483647);  // nothing changed
  EXPECT_THROW(big.SMult(2), EIntOverflow);

  auto s = Sparse(1);
  // A sparse operand may be smaller than the target: its extent is 2 x 1 and b has 2 x 2 cells. An
  // element in column 3 lies outside b, and the addition is refused.
  s->SetVal(2, 1, 5);
  EXPECT_TRUE(b.Add(s.get()));
  EXPECT_EQ(b.GetVal(2, 1), 25);
  s->SetVal(3, 1, 1);
  EXPECT_FALSE(b.Add(s.get()));
  EXPECT_FALSE(s->Add(&b));
}

TEST(IntMatrixStats, Products) {
  TIntMatrix a, b, r;
  SetIntRows(a, {{1, 2}, {3, 4}, {5, 6}});  // 2 columns, 3 rows
  SetIntRows(b, {{1, 0, 2}, {0, 1, 3}});    // 3 columns, 2 rows
  EXPECT_TRUE(a.Multiply(&b, &r));
  EXPECT_EQ(r.NrOfColumns(), 3);
  EXPECT_EQ(r.NrOfRows(), 3);
  EXPECT_EQ(r.GetVal(3, 3), 5 * 2 + 6 * 3);
  TIntMatrix untouched;
  // Two columns do not match three rows. The refusal leaves the result matrix at its initial size.
  EXPECT_FALSE(a.Multiply(&a, &untouched));
  EXPECT_EQ(untouched.NrOfColumns(), 1);
  EXPECT_TRUE(a.MultiplyTransposed(&a, &r));  // a a'
  EXPECT_EQ(r.GetVal(2, 3), 3 * 5 + 4 * 6);
  EXPECT_TRUE(a.TransposeAndMultiply(&a, &r));  // a' a
  EXPECT_EQ(r.NrOfColumns(), 2);
  EXPECT_EQ(r.GetVal(2, 1), 1 * 2 + 3 * 4 + 5 * 6);
  TIntVector x, y;
  // Multiply needs one entry of x per column and yields one per row. TransposeAndMultiply is the
  // reverse: three entries in, two out, here the column sums 9 and 12.
  SetValues(x, {1, -1});
  EXPECT_TRUE(a.Multiply(&x, &y));
  EXPECT_EQ(ValuesOf(y), (std::vector<double>{-1, -1, -1}));
  SetValues(x, {1, 1, 1});
  EXPECT_TRUE(a.TransposeAndMultiply(&x, &y));
  EXPECT_EQ(ValuesOf(y), (std::vector<double>{9, 12}));
  // 65536 squared is 2^32, which does not fit an int.
  SetIntRows(a, {{65536, 0}, {0, 1}});
  EXPECT_THROW(a.Multiply(&a, &r), EIntOverflow);
}

TEST(IntMatrixStats, EdgeVectorsCountIndexesFromZero) {
  TIntMatrix m;
  SetIntRows(m, {{1, 5, 3}, {4, 2, 6}});
  TVector v;
  EXPECT_EQ(m.EdgeVector(orHoriz, eopMax, TIntArray(), &v), 0);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{4, 5, 6}));
  // Indexes here count from 0, so 5 is beyond the two rows. Besides returning -2, the call fills
  // the vector with -1.7E308, one entry per column.
  EXPECT_EQ(m.EdgeVector(orHoriz, eopMax, TIntArray{5}, &v), -2);
  EXPECT_EQ(ValuesOf(v), (std::vector<double>(3, -1.7E308)));
  EXPECT_EQ(m.EdgeVector(orVert, eopMean, TIntArray{0}, &v), 0);
  // Only column 0 is taken, but the divisor remains the full count of 3 columns: 1 / 3 and 4 / 3.
  EXPECT_EQ(ValuesOf(v), (std::vector<double>{1.0 / 3, 4.0 / 3}));
}

TEST(IntMatrixStats, SortRowsByAColumn) {
  TIntMatrix m;
  SetIntRows(m, {{3, 30}, {1, 10}, {2, 20}});
  std::vector<int> exchanges;
  m.OnSortExchange = [&](QObject *, uint8_t what, int i, int j, int, int) {
    // Packs the three numbers into one. Row indexes stay below 10, so dividing by 100 gives back
    // the kind of exchange, which is 2 for rows.
    exchanges.push_back(what * 100 + i * 10 + j);
  };
  TEventLog log;
  log.Watch(m);
  m.SortRows(1, true, 0, 0, 0, 0);
  EXPECT_EQ(m.Mat[0], (TIntArray{1, 2, 3}));
  EXPECT_EQ(m.Mat[1], (TIntArray{10, 20, 30}));
  EXPECT_FALSE(exchanges.empty());
  EXPECT_EQ(exchanges.front() / 100, 2);
  // However many exchanges the sort makes, it fires one change event, and none if the rows are
  // already in order.
  EXPECT_EQ(log.events, "C");
  log.events.clear();
  m.SortRows(1, true, 0, 2, 0, 2);
  EXPECT_EQ(log.events, "");
  m.SortCols(1, false, 0, 0, 0, 0);
  EXPECT_EQ(m.Mat[0], (TIntArray{10, 20, 30}));
}

TEST(IntMatrixStats, FingerprintHasOneRegisterPerByte) {
  TIntMatrix m;
  // Four registers of eight hex digits, one per byte of an int, lowest byte first. The value shown
  // is the CRC-32 of a single zero byte. An empty sparse matrix feeds no byte at all, so its
  // registers stay 0.
  EXPECT_EQ(m.CRCofData(), "D202EF8DD202EF8DD202EF8DD202EF8D");
  m.SetVal(1, 1, 0x100);  // only byte 1 differs
  const QString crc = m.CRCofData();
  EXPECT_EQ(crc.left(8), "D202EF8D");
  EXPECT_NE(crc.mid(8, 8), "D202EF8D");
  EXPECT_EQ(crc.right(16), "D202EF8DD202EF8D");
  auto s = Sparse(1);
  EXPECT_EQ(s->CRCofData(), QString(32, '0'));
}
