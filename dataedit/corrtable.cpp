// The correlation table: computation, indications and report.
#include "dataedit/corrtable.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "foundation/formatting.h"
#include "foundation/processors.h"
#include "foundation/stringutils.h"
#include "matrix/matrix.h"
#include "statistics/continuousdistributions.h"
#include "statistics/curvefit.h"
#include "statistics/testsupport.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

// The width of a value of the report.
constexpr int CorrReportCell = 10;

// One column's mid-ranks over all rows, when every cell holds a number.
struct TRankedColumn {
  // Stays false for a column with gaps, and Ranks then stays empty, so PairRankCorr checks it
  // before reading the ranks.
  bool Full = false;
  TDoubleArray Ranks;
  // The value MidRanks returned for this column; SpearmanOfRanks needs it together with the ranks.
  double Ties = 0;
};

TDoubleArray ColumnValues(const TDataTable &Data, int c) {
  TDoubleArray v(size_t(Data.NrOfRows()));
  for (int r = 1; r <= Data.NrOfRows(); ++r) v[size_t(r - 1)] = Data.Elem(c, r);
  return v;
}

bool ColumnFull(const TDataTable &Data, int c) {
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (!Data.IsNumber(c, r)) return false;
  return true;
}

// Spearman's rho of columns i and j over the rows where both hold numbers.
double PairRankCorr(const TDataTable &Data, const std::vector<TRankedColumn> &ranked, int i,
                    int j) {
  const TRankedColumn &a = ranked[size_t(i - 1)], &b = ranked[size_t(j - 1)];
  // Ranks over all rows fit a pair when neither column has a gap. A row dropped for one column
  // shifts the ranks of the other: 5, 7, 9 rank 1, 2, 3, but without the first row 7 and 9 rank 1
  // and 2. Such pairs are therefore ranked afresh below.
  if (a.Full && b.Full)
    return SpearmanOfRanks(a.Ranks.data(), b.Ranks.data(), Data.NrOfRows(), a.Ties, b.Ties);
  TDoubleArray x, y, rx, ry;
  for (int r = 1; r <= Data.NrOfRows(); ++r)
    if (Data.IsNumber(i, r) && Data.IsNumber(j, r)) {
      x.push_back(Data.Elem(i, r));
      y.push_back(Data.Elem(j, r));
    }
  // Fewer than three shared rows give 0 here; two full columns do not pass this test.
  if (x.size() < 3) return 0;
  const double tx = testsupport::MidRanks(x, rx), ty = testsupport::MidRanks(y, ry);
  return SpearmanOfRanks(rx.data(), ry.data(), int(x.size()), tx, ty);
}

// Calls Work(k) for k = 1..n on the machine's threads, in any order.
template <class Work>
void Parallel(int n, Work work) {
  // The lower bound keeps one worker even if the count came back as 0.
  const int threads = std::clamp<int>(UsableProcessorCount(), 1, 16);
  std::atomic<int> next{1};
  const auto run = [&] {
    // The shared counter gives every k to one thread, and a thread that finishes early fetches the
    // next k, so uneven work spreads itself. An abort is seen between items: one already started
    // runs to its end.
    for (int k = next++; k <= n && !CalcAbort; k = next++) work(k);
  };
  std::vector<std::thread> pool;
  // Counting starts at 1 because the calling thread works too; n = 1 starts no extra thread.
  for (int t = 1; t < std::min(threads, n); ++t) pool.emplace_back(run);
  run();
  // The threads use next and work of this call by reference, so they must end before it returns.
  // The join also lets a following Parallel call read what this one wrote.
  for (std::thread &t : pool) t.join();
}

bool RankCorrelationTable(const TDataTable &Data, TMatrix &Out) {
  const int n = Data.NrOfColumns();
  std::vector<TRankedColumn> ranked(size_t(std::max(n, 0)));
  // This pass must be complete before the pairs are computed, since they read the ranks of two
  // columns. Each worker writes just the element of its own column, so no lock is needed.
  Parallel(n, [&](int c) {
    TRankedColumn &col = ranked[size_t(c - 1)];
    col.Full = ColumnFull(Data, c);
    if (col.Full) col.Ties = testsupport::MidRanks(ColumnValues(Data, c), col.Ranks);
  });
  // Row i of the lower triangle: its pairs (j < i) and the diagonal; the long rows first.
  Parallel(n, [&](int k) {
    // With n = 5, k = 1 takes row 5 with four pairs and k = 5 takes row 1 with none, so the
    // threads finish at about the same time.
    const int i = n + 1 - k;
    for (int j = 1; j < i; ++j) {
      const double rho = PairRankCorr(Data, ranked, i, j);
      // A pair belongs to the row of its larger index, so the element and its mirror are written
      // by one thread.
      Out.Mat[size_t(j - 1)][size_t(i - 1)] = rho;
      Out.Mat[size_t(i - 1)][size_t(j - 1)] = rho;
    }
    Out.Mat[size_t(i - 1)][size_t(i - 1)] = 1;
    // Relaxed order is enough, as the counter does not announce other data to its reader.
    CalcProgressCount.fetch_add(1.0, std::memory_order_relaxed);
  });
  // After an abort Out may be partly filled, with the untouched elements as CalcCorrelationTable
  // cleared them.
  return !CalcAbort;
}

// The kinds in which CorrCellKind replaces the number of an ordinal variable by a word; rank
// correlation and scatter are not among them.
bool CovarianceKind(int Mode) {
  return Mode == cmCorr || Mode == cmCovar || Mode == cmDeter;
}

// Goes down each column from the diagonal: (1,1), (1,2), (1,3), (2,2), (2,3), (3,3) for three
// columns. IndicateExtremes depends on this order for equal values.
void VisitLowerTriangle(const TDataTable &Tab, const std::function<void(int c, int r)> &Visit) {
  const int n = Tab.NrOfColumns();
  for (int c = 1; c <= n; ++c)
    for (int r = c; r <= Tab.NrOfRows(); ++r) Visit(c, r);
}

// Adds the mark to the bits already set, so the callers remove old marks first; otherwise a cell
// could keep both.
void SetMark(TDataTable &Tab, int c, int r, bool Negative) {
  Tab.SetCellState(c, r, Tab.CellState(c, r) | (Negative ? csMarkB : csMarkA));
}

}  // namespace

bool CalcCorrelationTable(TDataTable &Data, int Mode, TMatrix &Out) {
  const int n = Data.NrOfColumns();
  // Out gets at least one element, even for a table without columns, which counts as success.
  Out.ResizeAndClear(std::max(n, 1), std::max(n, 1));
  if (n < 1) return true;
  if (Mode == cmRankCorr) return RankCorrelationTable(Data, Out);
  return Data.CalcCovar(&Out, 1, n, 1, Data.NrOfRows(), Mode);
}

void FillCorrelationTable(TDataTable &Tab, const TMatrix &Values, const TDataTable &Data) {
  const int n = Data.NrOfColumns();
  TTableUpdate once(Tab);
  Tab.Resize(n, n);
  // Tab may have been filled before; the loop sets states above the diagonal and relies on 0
  // elsewhere.
  Tab.SetAllCellStates(0);
  for (int c = 1; c <= n; ++c) {
    Tab.SetColName(c, Data.ColName(c));
    Tab.SetRowName(c, Data.ColName(c));
    for (int r = 1; r <= n; ++r) {
      Tab.NumericData()->Mat[size_t(c - 1)][size_t(r - 1)] =
          c > r ? 0 : Values.Mat[size_t(c - 1)][size_t(r - 1)];
      if (c > r) Tab.SetCellState(c, r, csEmpty);
    }
  }
  Tab.ChangedData();
}

TCorrCellKind CorrCellKind(const TDataTable &Data, int Mode, int Col, int Row) {
  const auto is = [&](TMScaleType t) {
    return Data.MScaleType(Col) == t || Data.MScaleType(Row) == t;
  };
  // One variable of the pair is enough, and the nominal test comes first so that a nominal and an
  // ordinal variable give ccNominal.
  if (is(stNominal)) return ccNominal;
  if (CovarianceKind(Mode) && is(stOrdinal)) return ccOrdinal;
  return ccNumber;
}

void IndicateBeyondThreshold(TDataTable &Tab, double Threshold) {
  TTableUpdate once(Tab);
  Tab.UnmarkAllCells();
  VisitLowerTriangle(Tab, [&](int c, int r) {
    const double v = Tab.Elem(c, r);
    // With a threshold of 0.5, -0.5 gets B, 0.5 gets A and 0.3 stays unmarked. At a threshold of 0
    // a value of 0 gets B, because this test comes first.
    if (v <= -Threshold)
      SetMark(Tab, c, r, true);
    else if (v >= Threshold)
      SetMark(Tab, c, r, false);
  });
}

TInt2DArray NumberPairCounts(const TDataTable &Data) {
  const int n = Data.NrOfColumns(), m = Data.NrOfRows();
  const size_t cols = size_t(std::max(n, 0));
  // A column with gaps as a bit per row (set: a number), so a pair counts by word.
  const size_t words = (size_t(std::max(m, 0)) + 63) / 64;
  // An empty vector stands for a column without gaps; the pair loop tells the two cases apart by
  // it.
  std::vector<std::vector<uint64_t>> numbers(cols);
  TIntArray count(cols, 0);
  for (int c = 1; c <= n; ++c) {
    std::vector<uint64_t> bits(words, 0);
    for (int r = 1; r <= m; ++r)
      if (Data.IsNumber(c, r)) {
        // Row 65 becomes bit 0 of word 1.
        bits[size_t(r - 1) / 64] |= uint64_t(1) << ((r - 1) % 64);
        ++count[size_t(c - 1)];
      }
    if (count[size_t(c - 1)] < m) numbers[size_t(c - 1)] = std::move(bits);
  }
  TInt2DArray pairs(cols, TIntArray(cols, 0));
  for (size_t i = 0; i < cols; ++i)
    for (size_t j = 0; j <= i; ++j) {
      // If one column is full, the shared rows are the other's numbers, which is the smaller
      // count: 100 and 90 give 90. On the diagonal it is the column's own count. Two columns with
      // gaps need the bits, as their gaps may lie in different rows.
      int both = std::min(count[i], count[j]);
      if (!numbers[i].empty() && !numbers[j].empty() && i != j) {
        both = 0;
        for (size_t w = 0; w < words; ++w) both += std::popcount(numbers[i][w] & numbers[j][w]);
      }
      pairs[i][j] = pairs[j][i] = both;
    }
  return pairs;
}

void IndicateSignificant(TDataTable &Tab, double Level, const TInt2DArray &Pairs) {
  TTableUpdate once(Tab);
  Tab.UnmarkAllCells();
  // Many cells share a pair count, so each quantile is computed once per call.
  std::map<int, double> tcrit;  // by degrees of freedom
  VisitLowerTriangle(Tab, [&](int c, int r) {
    const size_t i = size_t(r - 1), j = size_t(c - 1);
    // A cell outside Pairs counts as having no pairs and stays unmarked.
    const int n = i < Pairs.size() && j < Pairs[i].size() ? Pairs[i][j] : 0;
    if (n < 3) return;
    auto t = tcrit.find(n - 2);
    // Level is split over both tails: 5 percent looks up 0.025. That quantile is negative, hence
    // the absolute value.
    if (t == tcrit.end())
      t = tcrit.emplace(n - 2, std::fabs(tDistriQuantile(Level / 200, n - 2))).first;
    const double v = Tab.Elem(c, r), rest = 1 - v * v;
    // A coefficient of 1 or -1 would divide by zero and is marked straight away, the diagonal
    // included. Otherwise r = 0.5 from 18 pairs gives t = 0.5 / sqrt(0.75) * 4 = 2.31, above the
    // 2.12 of 16 degrees at 5 percent, and is marked.
    if (rest <= 0 || t->second < std::fabs(v) / std::sqrt(rest) * std::sqrt(double(n - 2)))
      SetMark(Tab, c, r, v < 0);
  });
}

bool IndicateExtremes(TDataTable &Tab, const TDataTable &Data, int Mode, double &Minimum,
                      double &Maximum) {
  TTableUpdate once(Tab);
  Tab.UnmarkAllCells();
  Maximum = -1.7e308, Minimum = 1.7e308;
  int maxC = 1, maxR = 1, minC = 0, minR = 0;
  bool any = false;
  const bool diagonal = Mode == cmScatter || Mode == cmCovar;
  VisitLowerTriangle(Tab, [&](int c, int r) {
    // In the correlation kinds the ones of the diagonal would otherwise win the maximum.
    if ((c == r && !diagonal) || CorrCellKind(Data, Mode, c, r) != ccNumber) return;
    any = true;
    const double v = Tab.Elem(c, r);
    // The strict comparisons leave the mark with the first of equal values. A single cell taking
    // part is both largest and smallest and gets both marks.
    if (v > Maximum) Maximum = v, maxC = c, maxR = r;
    if (v < Minimum) Minimum = v, minC = c, minR = r;
  });
  SetMark(Tab, maxC, maxR, false);
  if (minC > 0) SetMark(Tab, minC, minR, true);
  return any;
}

int CorrColumnDecimals(const TDataTable &Tab, int Col) {
  // 0 means that no usable number was found yet, which works because zeros are skipped.
  double least = 0;
  for (int r = 1; r <= Tab.NrOfRows(); ++r) {
    const double a = std::fabs(Tab.Elem(Col, r));
    // an infinite value has no digits to count
    if (Tab.IsNumber(Col, r) && a > 0 && std::isfinite(a) && (least == 0 || a < least)) least = a;
  }
  if (least == 0) return 4;
  // The floor of the logarithm is the place of the leading digit: 0.0123 gives -2 and so
  // ReportDigits + 1 decimals, 25 gives 1 and so ReportDigits - 2.
  const int d = ReportDigits - 1 - int(std::floor(std::log10(least)));
  return d <= 4 ? 4 : (d <= 8 ? d : -1);
}

QStringList CorrTableReport(const TDataTable &Tab, const TDataTable &Data, int Mode,
                            const TCorrReportTexts &Texts) {
  const int n = Tab.NrOfColumns();
  const QString rule(72, u'=');
  QStringList lines;
  // Caption and stamp fill 42 + 30 characters, the width of the rule.
  lines << rule << LeftString(Texts.Caption, 42) + RightString(Texts.Stamp, 30) << rule << QString()
        << Texts.FileLabel + QStringLiteral(": ") + Texts.FileName << QString();
  // Cells of 10 characters hold four significant digits of any value, the exponent form too.
  QString heading(12, u' ');
  for (int c = 1; c <= n; ++c) heading += CenterString(Tab.ColName(c), CorrReportCell) + u' ';
  // Eleven characters per column and eleven for the row name; the cap takes effect from 23
  // columns, where the sum is 264.
  const QString dashes(std::min((CorrReportCell + 1) * n + 11, 255), u'-');
  lines << heading << dashes;
  for (int r = 1; r <= Tab.NrOfRows(); ++r) {
    QString line = LeftString(Tab.RowName(r), 10) + u' ';
    // Stops at the diagonal, as the cells beyond it are empty.
    for (int c = 1; c <= std::min(r, n); ++c) {
      switch (CorrCellKind(Data, Mode, c, r)) {
        case ccOrdinal:
          line += CenterString(Texts.Ordinal, CorrReportCell) + u' ';
          break;
        case ccNominal:
          line += CenterString(Texts.Nominal, CorrReportCell) + u' ';
          break;
        default:
          line += ReportColumnNumber(Tab.Elem(c, r), CorrReportCell, 3) + u' ';
      }
    }
    lines << line;
  }
  lines << dashes << heading;
  return lines;
}
