// Contingency tables and association measures.
#include "statistics/contingency.h"

#include "foundation/spreadsums.h"

#include "statistics/continuousdistributions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Turns tables of counts, bin counts and paired values into association measures, several of them
// with p values. The table functions check the shape first, and those for tables with margins then
// read the totals from the last row and column instead of adding up the cells again. Statistics go
// to the upper tails of the chi-square or t distribution, while the exact 2x2 probabilities come
// from sums of log factorials. That table of logarithms is the only state kept between calls.
constexpr int kMaxFactorial = 1000;

// The table is filled once, on the first call, and then only read. k is not checked here: it must
// lie in 0..kMaxFactorial, which Check2x2 ensures for the 2x2 functions.
double LnFactorial(int k) {
  static const std::array<double, kMaxFactorial + 1> table = [] {
    std::array<double, kMaxFactorial + 1> t{};
    for (int i = 1; i <= kMaxFactorial; ++i) t[i] = t[i - 1] + std::log(static_cast<double>(i));
    return t;
  }();
  return table[k];
}

// A table of equal-length rows with at least the given size.
bool IsRectangular(const TInt2DArray &t, size_t rows, size_t cols) {
  // The row count is tested first, so t[0] exists when it is read; this needs rows of at least 1.
  if (t.size() < rows || t[0].size() < cols) return false;
  return std::all_of(t.begin(), t.end(),
                     [&](const TIntArray &r) { return r.size() == t[0].size(); });
}

// 0, -1 not 2x2, -3 a negative cell, -2 more than kMaxFactorial objects.
int Check2x2(const TInt2DArray &t) {
  if (t.size() != 2 || t[0].size() != 2 || t[1].size() != 2) return -1;
  if (t[0][0] < 0 || t[0][1] < 0 || t[1][0] < 0 || t[1][1] < 0) return -3;
  // The first cell is widened so that the sum cannot overflow an int. As no cell is negative by
  // now, a total within the limit also keeps each margin within the range of LnFactorial.
  if (int64_t(t[0][0]) + t[0][1] + t[1][0] + t[1][1] > kMaxFactorial) return -2;
  return 0;
}

// Hypergeometric probability of the table with its margins fixed, formed in logarithms because
// factorials above 170! exceed a double. For 1, 1, 1, 1 it is 2!^4 / 4! = 16/24 = 2/3.
double Prob2x2(int a, int b, int c, int d) {
  return std::exp(LnFactorial(a + b) + LnFactorial(c + d) + LnFactorial(a + c) +
                  LnFactorial(b + d) - LnFactorial(a) - LnFactorial(b) - LnFactorial(c) -
                  LnFactorial(d) - LnFactorial(a + b + c + d));
}

// Number of pairs among n objects: 5 gives 10, while 0 and 1 give 0. The double parameter keeps
// the product from overflowing an int.
double Pairs(double n) {
  return n * (n - 1.0) / 2.0;
}

// ModalSums adds to these fields and does not reset them, so each direction of a table needs a
// fresh object.
struct TModalSums {
  double sumOfMax = 0, maxTotal = 0;
};

// Over the lines 0..count-1 of a table with margins (cell(line, k), k = 0..len-1, and the margin
// cell(line, len)): the sum of each line's largest cell and the largest margin. False when a
// margin differs from the sum of its line.
template <class Cell>
bool ModalSums(size_t count, size_t len, Cell &&cell, TModalSums &out) {
  for (size_t i = 0; i < count; ++i) {
    int64_t s = 0, mx = 0;
    for (size_t k = 0; k < len; ++k) s += cell(i, k), mx = std::max<int64_t>(mx, cell(i, k));
    if (s != cell(i, len)) return false;
    out.sumOfMax += mx;
    out.maxTotal = std::max<double>(out.maxTotal, cell(i, len));
  }
  return true;
}

}  // namespace

int Chi2OfContTab(const TInt2DArray &ContTab, double &chisq, double &p) {
  chisq = p = 0.0;
  if (!IsRectangular(ContTab, 3, 3)) return -1;
  const size_t R = ContTab.size() - 1, C = ContTab[0].size() - 1;
  const double N = ContTab[R][C];
  double sum = 0.0;
  for (size_t i = 0; i < R; ++i)
    for (size_t j = 0; j < C; ++j) {
      // Dividing before multiplying keeps the product out of int arithmetic. A row total of 30, a
      // column total of 40 and N = 100 give E = 12.
      const double E = N > 0 ? (ContTab[i][C] / N) * ContTab[R][j] : 0.0;
      if (E <= 0) continue;
      const double d = ContTab[i][j] - E;
      sum += d * d / E;
    }
  chisq = sum;
  const int df = ContTabDegreesOfFreedom(ContTab);
  p = df > 0 ? Chi2DistriUpperTail(chisq, df) : 1.0;
  return 0;
}

int ContTabDegreesOfFreedom(const TInt2DArray &ContTab) {
  if (!IsRectangular(ContTab, 3, 3)) return 0;
  const size_t R = ContTab.size() - 1, C = ContTab[0].size() - 1;
  int rows = 0, cols = 0;
  for (size_t i = 0; i < R; ++i) rows += ContTab[i][C] > 0;
  for (size_t j = 0; j < C; ++j) cols += ContTab[R][j] > 0;
  // Row totals 10, 0, 5 and column totals 8, 7 give (2 - 1)(2 - 1) = 1. Without the clamps an
  // all-zero table would give (-1)(-1) = 1 instead of 0.
  return std::max(0, rows - 1) * std::max(0, cols - 1);
}

int Chi2OfContTabYates(const TInt2DArray &ContTab, double &chisq, double &p) {
  chisq = p = 0.0;
  if (ContTab.size() != 3 || !IsRectangular(ContTab, 3, 3) || ContTab[0].size() != 3) return -1;
  // Held as doubles, so that the products of cells and of margins below do not overflow an int.
  const double a = ContTab[0][0], b = ContTab[0][1], c = ContTab[1][0], d = ContTab[1][1];
  const double R1 = ContTab[0][2], R2 = ContTab[1][2], C1 = ContTab[2][0], C2 = ContTab[2][1];
  const double N = ContTab[2][2];
  // The correction stops at zero: it never turns a small difference into a larger one.
  const double dev = std::max(0.0, std::fabs(a * d - b * c) - N / 2.0);
  // For cells 10, 5, 3, 12 dev is |120 - 15| - 15 = 90, and 90 * 90 * 30 / (15 * 15 * 13 * 17)
  // gives about 4.89.
  chisq = dev * dev * N;
  const double prod = R1 * R2 * C1 * C2;
  if (prod == 0) return -2;
  chisq /= prod;
  p = Chi2DistriUpperTail(chisq, 1);
  return 0;
}

int Prob2x2Contingency(const TInt2DArray &FreqTab, double &Prob) {
  Prob = 0.0;
  const int rc = Check2x2(FreqTab);
  if (rc != 0) return rc;
  Prob = Prob2x2(FreqTab[0][0], FreqTab[0][1], FreqTab[1][0], FreqTab[1][1]);
  return 0;
}

// With the margins fixed, one cell determines the whole table, so the sums run over the values of
// a single cell. Cells 3, 1, 1, 3 give probabilities 1/70, 16/70, 36/70, 16/70, 1/70 for x = 0..4;
// with xObs = 3 the low sum is 69/70, the high sum 17/70 and the two-sided sum 34/70.
int FisherExactTest(const TInt2DArray &FreqTab, double &ProbLow, double &ProbHigh,
                    double &Prob2Tail) {
  ProbLow = ProbHigh = Prob2Tail = 0.0;
  const int rc = Check2x2(FreqTab);
  if (rc != 0) return rc;
  const int a = FreqTab[0][0], b = FreqTab[0][1], c = FreqTab[1][0], d = FreqTab[1][1];
  const int R1 = a + b, R2 = c + d, C1 = a + c, C2 = b + d;
  // The enumerated cell must lie on the smallest margin: then x can run from 0 to that margin
  // without making another cell negative, which would index LnFactorial below 0. The cell is a for
  // C1 or R1, b for C2 and c for R2.
  enum { mC1, mC2, mR1, mR2 } which = mC1;
  int margin = C1;
  if (C2 < margin) which = mC2, margin = C2;
  if (R1 < std::min(C1, C2)) which = mR1, margin = R1;
  if (R2 < std::min({C1, C2, R1})) which = mR2, margin = R2;
  const int xObs = which == mC2 ? b : which == mR2 ? c : a;
  const double p0 = Prob2x2(a, b, c, d);
  for (int x = 0; x <= margin; ++x) {
    double px;
    switch (which) {
      case mC2:
        px = Prob2x2(R1 - x, x, C1 - R1 + x, C2 - x);
        break;
      case mR2:
        px = Prob2x2(C1 - x, C2 - R2 + x, x, R2 - x);
        break;
      default:
        px = Prob2x2(x, R1 - x, C1 - x, R2 - C1 + x);
        break;
    }
    // The observed table counts in both tails, so ProbLow and ProbHigh add up to about 1 + p0.
    if (x <= xObs) ProbLow += px;
    if (x >= xObs) ProbHigh += px;
    if (px <= p0 * (1.0 + 1e-7)) Prob2Tail += px;
  }
  return 0;
}

// Compares the pairs grouped together in both partitions (S) with the number expected by chance
// (E), scaled by the mean of the two pair counts A and B. Cells 2, 1 and 0, 3 give S = 4, A = 7, B
// = 6, E = 42/15 = 2.8 and (4 - 2.8) / 3.7 = 0.32.
double AdjustedRandIx(const TInt2DArray &ContTab) {
  if (!IsRectangular(ContTab, 2, 2)) return 0.0;
  const size_t R = ContTab.size() - 1, C = ContTab[0].size() - 1;
  double S = 0, A = 0, B = 0;
  for (size_t i = 0; i < R; ++i)
    for (size_t j = 0; j < C; ++j) S += Pairs(ContTab[i][j]);
  for (size_t j = 0; j < C; ++j) A += Pairs(ContTab[R][j]);
  for (size_t i = 0; i < R; ++i) B += Pairs(ContTab[i][C]);
  const double E = A * B / Pairs(ContTab[R][C]);
  const double den = (A + B) / 2.0 - E;
  return den == 0 ? 1.0 : (S - E) / den;
}

int GoodmanLambda(const TInt2DArray &ContTab, double &LambdaRow, double &LambdaCol) {
  LambdaRow = LambdaCol = 0.0;
  if (!IsRectangular(ContTab, 2, 2)) return -1;
  const size_t R = ContTab.size() - 1, C = ContTab[0].size() - 1;
  TModalSums rows, cols;
  // The second call swaps the indices, so the same helper scans the columns as lines. Both must
  // succeed before a lambda is formed.
  if (!ModalSums(
          R, C, [&](size_t i, size_t j) { return ContTab[i][j]; }, rows) ||
      !ModalSums(
          C, R, [&](size_t j, size_t i) { return ContTab[i][j]; }, cols))
    return -1;
  const double N = ContTab[R][C];
  // Rows 30, 10 and 5, 55 have largest cells summing to 85 and a largest column total of 65, so
  // LambdaRow = (85 - 65) / (100 - 65) = 0.57.
  if (N != cols.maxTotal) LambdaRow = (rows.sumOfMax - cols.maxTotal) / (N - cols.maxTotal);
  if (N != rows.maxTotal) LambdaCol = (cols.sumOfMax - rows.maxTotal) / (N - rows.maxTotal);
  return 0;
}

int PerformChi2DistComp(const TIntArray &CountObserved, const TIntArray &CountExpected,
                        double &Chi2, double &p, int &df, int &nObs, int &nExp) {
  if (CountObserved.empty() || CountExpected.empty()) return -2;
  if (CountObserved.size() != CountExpected.size()) return -1;
  int64_t so = 0, se = 0;
  for (size_t i = 0; i < CountObserved.size(); ++i) so += CountObserved[i], se += CountExpected[i];
  if (so == 0 || se == 0) return -3;
  nObs = static_cast<int>(so);
  nExp = static_cast<int>(se);
  // The weights bring samples of different size to a common scale. Sums of 50 and 200 give wo = 2
  // and we = 0.5, so a bin of 10 against 40 contributes 20 - 20 = 0.
  const double wo = std::sqrt(double(se) / double(so)), we = std::sqrt(double(so) / double(se));
  Chi2 = 0.0;
  // Starts at -1 because close adds 1 per pooled group, leaving the number of groups less one.
  df = -1;
  double o = 0, e = 0;
  bool open = false;
  auto close = [&] {
    if (e > 0) {
      const double dv = wo * o - we * e;
      Chi2 += dv * dv / e;
    }
    ++df;
    o = e = 0;
    open = false;
  };
  const size_t n = CountObserved.size();
  for (size_t i = 0; i < n; ++i) {
    o += CountObserved[i];
    e += CountExpected[i];
    open = true;
    // A bin with no expected count joins the group before it, and the last bin is left to the
    // final close. Expected counts 3, 4, 0, 5, 2 form the groups 3 + 4 + 0 and 5 + 2, so df = 1.
    if (e >= 6 && i + 1 < n && CountExpected[i + 1] != 0) close();
  }
  if (open) close();
  p = Chi2DistriUpperTail(Chi2, df);
  return 0;
}

int PearsonCorrCoeff(const TDoubleArray &Data1, const TDoubleArray &Data2, double &CorrCoeff) {
  CorrCoeff = 0.0;
  if (Data1.size() != Data2.size()) return -2;
  const size_t n = Data1.size();
  if (n < 3) return -1;
  CorrCoeff = PairSpreadSums([&](auto visit) {
                for (size_t i = 0; i < n; ++i) visit(Data1[i], Data2[i]);
              }).Correlation();
  return 0;
}

int CorrTest(const TDoubleArray &Data1, const TDoubleArray &Data2, double RefCorr, double &rxy,
             double &pValue) {
  double t;
  return CorrTest(Data1, Data2, RefCorr, rxy, t, pValue);
}

int CorrTest(const TDoubleArray &Data1, const TDoubleArray &Data2, double RefCorr, double &rxy,
             double &tStatistic, double &pValue) {
  pValue = tStatistic = 0.0;
  const int rc = PearsonCorrCoeff(Data1, Data2, rxy);
  if (rc != 0) return rc;
  // Tested after the correlation is computed, so rxy is already set when -3 is returned.
  if (RefCorr < -1 || RefCorr > 1) return -3;
  const int n = static_cast<int>(Data1.size());
  // Equal values take this branch even at |r| = 1, giving t = 0 instead of an infinite statistic.
  if (rxy * rxy < 1 || rxy == RefCorr) {
    double t = 0.0;
    if (rxy != RefCorr) {
      const double den = std::sqrt((1 - rxy * rxy) * (1 - RefCorr * RefCorr));
      // With n = 27, r = 0.6 and RefCorr = 0, t = 5 * 0.6 / 0.8 = 3.75. A RefCorr of 1 or -1 makes
      // den 0, and t is then taken as infinite.
      t = den > 0 ? std::sqrt(n - 2.0) * (rxy - RefCorr) / den
                  : std::numeric_limits<double>::infinity();
    }
    tStatistic = t;
    pValue = tDistriUpperTail(std::fabs(t), n - 2);
  } else {
    // pValue keeps the 0 set at the start.
    tStatistic = std::copysign(std::numeric_limits<double>::infinity(), rxy - RefCorr);
  }
  return 0;
}

double CalcMCC(int64_t TP, int64_t FP, int64_t TN, int64_t FN) {
  // The cast of the first factor carries the whole product in long double, since four margins
  // multiplied as integers could overflow.
  const long double D = std::sqrt(static_cast<long double>(TP + FP) * (TP + FN) * (FP + TN) *
                                  static_cast<long double>(TN + FN));
  // Written as a negation so that a NaN root also returns 0.
  if (!(D > 0)) return 0.0;
  return static_cast<double>(
      (static_cast<long double>(TP) * TN - static_cast<long double>(FP) * FN) / D);
}
