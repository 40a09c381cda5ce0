// Binning and counting of the distribution displays.
#include "exploration/plotcalc.h"

#include "datatable/datatable.h"
#include "exploration/normalquantile.h"
#include "exploration/plotparams.h"
#include "foundation/numerics.h"
#include "foundation/spreadsums.h"
#include "statistics/continuousdistributions.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Calls Visit(value, row, column) for every counting cell of the block, column by column: the
// cell holds a number and, in marked mode, carries mark A or B.
template <class F>
void ForCountingCells(const TDataTable &Table, const TPlotBlock &b, bool Marked, F &&Visit) {
  // The bounds are used as they come, so the caller must limit them to the table; a block with its
  // low bound above the high one visits nothing.
  for (int c = b.LowX; c <= b.HighX; ++c)
    for (int r = b.LowY; r <= b.HighY; ++r) {
      const uint8_t st = Table.CellState(c, r);
      if (st & csNotNumber) continue;
      if (Marked && !(st & MarkedDataMask)) continue;
      Visit(Table.Elem(c, r), r, c);
    }
}

// The start common to the three computations: the block, the count and extremes of the cells
// holding numbers and (when asked) their mean and variance; equal extremes are widened by 1.
struct TBlockSummary {
  // The block actually summarised; the counting that follows must use it instead of the caller's
  // block so that both cover the same cells.
  TPlotBlock Block;
  int Count = 0;
  double Min = 0, Max = 0;
};

TBlockSummary SummarizeBlock(const TDataTable &Table, TPlotBlock Block, bool Marked, bool WithMean,
                             THistoData &Out) {
  TBlockSummary s;
  const int C = Table.NrOfColumns(), R = Table.NrOfRows();
  if (Marked) {
    // Marked mode ignores the requested block and takes marked cells from the whole table.
    Block = {1, 1, C, R};
    s.Count = Table.MinMaxOfMarkedCells(1, 1, C, R, MarkedDataMask, s.Min, s.Max);
    if (WithMean)
      Table.MeanStdDevOfMarkedCells(1, 1, C, R, MarkedDataMask, Out.HistoMean, Out.HistoStdDev,
                                    &Out.HistoVari);
  } else {
    // Bounds are only clipped, not swapped, so a block wholly outside the table becomes empty.
    Block.LowX = std::max(Block.LowX, 1);
    Block.LowY = std::max(Block.LowY, 1);
    Block.HighX = std::min(Block.HighX, C);
    Block.HighY = std::min(Block.HighY, R);
    s.Count =
        Table.MinMaxOfValidCells(Block.LowX, Block.LowY, Block.HighX, Block.HighY, s.Min, s.Max);
    if (WithMean)
      Table.MeanStdDevOfNumCells(Block.LowX, Block.LowY, Block.HighX, Block.HighY, Out.HistoMean,
                                 Out.HistoStdDev, &Out.HistoVari);
  }
  s.Block = Block;
  if (s.Min == s.Max) {
    // By 1, or where 1 is lost in the value's rounding, by 2^-40 of its binary magnitude (a power
    // of two, so both ends and the bins stay exact); 0 and infinities by 1.
    const double step = std::max(1.0, std::ldexp(1.0, BinaryExponent(s.Min) - 40));
    // A column holding only 5 gets the range 4 to 6, which keeps the bin width above 0.
    s.Min -= step;
    s.Max += step;
  }
  return s;
}

// rnd(x) within 0..Limit; Limit for a NaN x (the span of infinite extremes).
int RndWithin(double x, int Limit) {
  // The comparison comes before the rounding so that a huge x never reaches the conversion to int.
  return x < Limit ? Rnd(std::max(x, 0.0)) : Limit;
}

// The result indexes the class slots of a bin directly, so it must stay within 0..127.
int ClassOfRow(const TDataTable &Table, int Row) {
  return std::clamp(Table.RowAttrib(Row), 0, HistoClasses - 1);
}

// floor((Value - Left) / Width) limited to Lo..Hi; Under and Over tell which end took it.
int BinOf(double Value, double Left, double Width, int Lo, int Hi, bool &Under, bool &Over) {
  // The flags are only set, never cleared, so one pair can gather the result of a whole run; the
  // caller resets them first. With Left 0.5 and Width 1, the value 3.2 falls in bin 2.
  const double b = std::floor((Value - Left) / Width);
  // A value that is not a number counts below the first bin.
  if (!(b >= Lo)) {
    Under = true;
    return Lo;
  }
  if (b > Hi) {
    Over = true;
    return Hi;
  }
  return int(b);
}

// NumBins is the index of the last bin, so bins 0..NumBins are in use. With a fixed count of 5
// over a range of 10 the width is 2, the minimum falls in bin 0 and the maximum in bin 5.
void SetBins(const TDataTable &Table, const TPlotParams &P, const TBlockSummary &s,
             THistoData &Out) {
  const double range = s.Max - s.Min;
  const int fixedCount = std::clamp(P.HistNumCh, 1, MaxHistoBin);
  // Without data the extremes mean nothing, so unit bins starting at 0 are set.
  if (s.Count == 0) {
    Out.NumBins = fixedCount;
    Out.BinWidth = 1;
    Out.LeftHist = 0;
    return;
  }
  switch (P.HistBinMode) {
    case hbmFixBinNum:
      Out.NumBins = fixedCount;
      Out.BinWidth = range / fixedCount;
      break;
    case hbmExact: {
      // A width that is not positive (possible from a script) counts as 1, as from the registry.
      const double dist = P.HistDist > 0 ? P.HistDist : 1;
      Out.BinWidth = dist;
      // The left edge lies on the grid of anchor plus multiples of the width. Rounding can put it
      // above the minimum, and the next line then steps back: minimum 3.7, anchor 0 and width 1
      // give 4, then 3.
      Out.LeftHist = std::nearbyint((s.Min - P.HistAnchor) / dist) * dist + P.HistAnchor;
      if (Out.LeftHist > s.Min) Out.LeftHist -= dist;
      Out.NumBins = RndWithin(range / dist, MaxHistoBin - 1) + 1;
      // Returning here skips the half-bin shift below, which would move the edges off the grid.
      return;
    }
    default:
      if (P.DataRange == hrColumn && Table.IsCategorial(P.DispIx[1])) {
        // Width 1 with the half-bin shift centres each whole number in its bin: values 1 to 4 give
        // NumBins 3 and a left edge of 0.5.
        Out.NumBins = RndWithin(range, 128);
        Out.BinWidth = 1;
      } else {
        // The count follows the square root of the number of values: 100 values give 11.
        Out.NumBins = std::min(Rnd(std::sqrt(double(s.Count))) + 1, MaxHistoBin);
        Out.BinWidth = range / Out.NumBins;
      }
  }
  // Half a width to the left centres bin 0 on the minimum and bin NumBins on the maximum, so
  // neither extreme lies on a bin edge.
  Out.LeftHist = s.Min - Out.BinWidth / 2;
}

}  // namespace

// A block beyond the table shrinks to its nearest border instead of becoming empty. Columns 7 to 3
// in a table of five are limited to 5 and 3, then swapped to 3..5.
TPlotBlock NormalizedBlock(const TPlotBlock &Block, const TDataTable &Table) {
  const int C = Table.NrOfColumns(), R = Table.NrOfRows();
  TPlotBlock b;
  b.LowX = std::min(std::max(Block.LowX, 1), C);
  b.HighX = std::min(std::max(Block.HighX, 1), C);
  b.LowY = std::min(std::max(Block.LowY, 1), R);
  b.HighY = std::min(std::max(Block.HighY, 1), R);
  if (b.HighX < b.LowX) std::swap(b.LowX, b.HighX);
  if (b.HighY < b.LowY) std::swap(b.LowY, b.HighY);
  return b;
}

// The buffers get their full size once; the computations then index them without resizing.
THistoData::THistoData() : CumuFq(CumuFqRawValues, 0.0), Histo(HistoBinSlots) {
  ParetoHist.SetNrOfColumns(2);
  ParetoHist.SetNrOfRows(ParetoRows);
  ResetPareto();
}

int THistoData::HistoBinCount(int b) const {
  if (b < 0 || b >= HistoBinSlots) return 0;
  int n = 0;
  for (const int v : Histo[b]) n += v;
  return n;
}

void THistoData::ClearHisto() {
  for (auto &bin : Histo) bin.fill(0);
}

// CalcParetoHisto sorts the table in place, so the ordinal values must be put back in order before
// the next count uses the row as the value.
void THistoData::ResetPareto() {
  for (int k = 1; k <= ParetoRows; ++k) {
    ParetoHist.Mat[0][k - 1] = 0;
    ParetoHist.Mat[1][k - 1] = k - 1;
  }
}

void CalcHistogram(const TDataTable &Table, const TPlotParams &Params, TPlotBlock Block,
                   bool PlotMarkedData, THistoData &Out) {
  const TBlockSummary s = SummarizeBlock(Table, Block, PlotMarkedData, true, Out);
  SetBins(Table, Params, s, Out);
  Out.ClearHisto();
  Out.HistoMax = 0;
  // BinOf only sets these flags, so results of an earlier run must be cleared before counting.
  Out.HistoUFL = Out.HistoOFL = false;
  Out.NData = 0;
  std::vector<int> totals(HistoBinSlots, 0);
  ForCountingCells(Table, s.Block, PlotMarkedData, [&](double v, int r, int) {
    ++Out.NData;
    // NumBins is at most 1001, so the bin always fits the 1002 slots.
    const int b = BinOf(v, Out.LeftHist, Out.BinWidth, 0, Out.NumBins, Out.HistoUFL, Out.HistoOFL);
    ++Out.Histo[b][ClassOfRow(Table, r)];
    ++totals[b];
  });
  // The maximum is taken over whole bins, all classes together, not over single class counts.
  Out.HistoMax = *std::max_element(totals.begin(), totals.end());
  // Bins 0..NumBins span NumBins + 1 widths, hence the right end.
  Out.Zoom = TZoomRequest{Out.LeftHist, 0, Out.LeftHist + (Out.NumBins + 1) * Out.BinWidth,
                          double(Out.HistoMax), 0.05};
}

void CalcParetoHisto(const TDataTable &Table, const TPlotParams &Params, TPlotBlock Block,
                     bool PlotMarkedData, THistoData &Out) {
  const TBlockSummary s = SummarizeBlock(Table, Block, PlotMarkedData, false, Out);
  const TPlotBlock &b = s.Block;
  Out.ParetoColumn = 0;
  if (PlotMarkedData) {
    int marked = 0;
    // The search stops at the second marked column, since one more than one is enough to rule out
    // the chart.
    for (int c = 1; c <= Table.NrOfColumns() && marked < 2; ++c) {
      if (!Table.IfColHasCellState(c, MarkedDataMask)) continue;
      ++marked;
      if (Table.MScaleType(c) == stNominal) Out.ParetoColumn = c;
    }
    // One marked nominal column gives 0, one of another scale 1, two or more 2. Without marks the
    // state is also 0, and the count below finds nothing.
    Out.ParetoState = marked == 1 && Out.ParetoColumn > 0 ? 0 : marked;
  } else if (b.LowX == b.HighX) {
    const bool nominal = Table.MScaleType(b.LowX) == stNominal;
    Out.ParetoState = nominal ? 0 : 1;
    if (nominal) Out.ParetoColumn = b.LowX;
  } else {
    Out.ParetoState = 2;
  }
  Out.BinWidth = 1;
  Out.NumBins = ParetoRows;
  if (Out.ParetoState == 0 && s.Count > 0)
    Out.NumBins = RndWithin(s.Max - s.Min, ParetoRows - 1) + 1;
  Out.ResetPareto();
  Out.HistoMax = 0;
  Out.HistoUFL = Out.HistoOFL = false;
  Out.NData = 0;
  Out.Zoom.reset();
  Out.ParetoLayer1.reset();
  Out.ParetoLayer2.reset();
  // The results are already reset at this point, so a refused chart leaves no counts or ranges of
  // an earlier one.
  if (Out.ParetoState > 0) return;
  auto &counts = Out.ParetoHist.Mat[0];
  ForCountingCells(Table, b, PlotMarkedData, [&](double v, int, int) {
    ++Out.NData;
    // The left edge of -1 shifts values to 1-based rows: value 0 goes to row 1 and 3 to row 4.
    // Values outside 0..255 are counted in the end rows and set a flag.
    const int k = BinOf(v, -Out.BinWidth, Out.BinWidth, 1, ParetoRows, Out.HistoUFL, Out.HistoOFL);
    Out.HistoMax = std::max(Out.HistoMax, ++counts[k - 1]);
  });
  // Only after all counting may the rows be sorted, because counts are addressed by value until
  // then; column 2 keeps each count's value.
  Out.ParetoHist.SortRows(1, false, 1, 1, 2, ParetoRows);
  const double xHi = Out.NumBins * Out.BinWidth + 1;
  Out.ParetoLayer1 = TZoomRequest{0, 0, xHi, 1.1 * Out.HistoMax, 0};
  Out.ParetoLayer2 = TZoomRequest{0, 0, xHi, 105, 0};
}

void CalcCumuFq(const TDataTable &Table, const TPlotParams &Params, TPlotBlock Block,
                bool PlotMarkedData, THistoData &Out) {
  const TBlockSummary s = SummarizeBlock(Table, Block, PlotMarkedData, true, Out);
  std::fill(Out.CumuFq.begin(), Out.CumuFq.end(), 0.0);
  Out.ClearHisto();
  Out.HistoMax = 0;
  Out.NData = 0;
  if (s.Count == 0) {
    Out.BinWidth = 1;
    Out.LeftHist = 0;
  } else {
    // This width puts the minimum in bin 0 and the maximum in bin 1001, so all 1002 slots are
    // used.
    Out.BinWidth = (s.Max - s.Min) / CumuFqRawValues;
    Out.LeftHist = s.Min - Out.BinWidth / 2;
    bool under = false, over = false;
    ForCountingCells(Table, s.Block, PlotMarkedData, [&](double v, int, int) {
      ++Out.NData;
      // Beyond 1001 values only the fine bins are complete; the raw list then holds just the first
      // 1001 visited and stays unsorted.
      if (Out.NData <= CumuFqRawValues) Out.CumuFq[Out.NData - 1] = v;
      const int b = BinOf(v, Out.LeftHist, Out.BinWidth, 0, MaxHistoBin, under, over);
      Out.HistoMax = std::max(Out.HistoMax, ++Out.Histo[b][0]);
    });
    if (Out.NData <= CumuFqRawValues) std::sort(Out.CumuFq.begin(), Out.CumuFq.begin() + Out.NData);
  }
  Out.Zoom = TZoomRequest{Out.LeftHist, 0, Out.LeftHist + 1002 * Out.BinWidth, 1, 0.05};
}

TNProbResult CalcNProbPlot(const TDataTable &Table, const TPlotBlock &Block, bool PlotMarkedData) {
  TNProbResult res;
  TPlotBlock b = Block;
  b.LowX = std::max(b.LowX, 1);
  b.LowY = std::max(b.LowY, 1);
  b.HighX = std::min(b.HighX, Table.NrOfColumns());
  b.HighY = std::min(b.HighY, Table.NrOfRows());
  // Sorted as (value, visiting order): equal values keep the order of their cells.
  struct TKey {
    double Value;
    int Seq;
  };
  std::vector<TKey> keys;
  std::vector<std::pair<int, int>> cells;
  ForCountingCells(Table, b, PlotMarkedData, [&](double v, int r, int c) {
    // Seq is also the index into cells, so a point finds its column and row again after the sort.
    keys.push_back({v, int(keys.size())});
    cells.push_back({c, r});
  });
  const int n = int(keys.size());
  // The front and back of the points are read below, which needs at least one.
  if (n == 0) return res;
  std::sort(keys.begin(), keys.end(), [](const TKey &x, const TKey &y) {
    return x.Value < y.Value || (x.Value == y.Value && x.Seq < y.Seq);
  });
  res.Points.resize(n);
  for (int i = 0; i < n; ++i) {
    TNProbPoint &p = res.Points[i];
    p.Value = keys[i].Value;
    // The half step keeps the probability strictly between 0 and 1: four values get 0.125, 0.375,
    // 0.625 and 0.875.
    p.Z = NormalQuantileAS241((i + 0.5) / n);
    std::tie(p.Col, p.Row) = cells[keys[i].Seq];
  }
  // The line z = k x + d by least squares over the pairs (value, z), and its r².
  const TSpreadSums s = PairSpreadSums([&](auto visit) {
    for (const TNProbPoint &p : res.Points) visit(p.Value, p.Z);
  });
  res.Mean = s.MeanX;
  // The sample deviation; 1 below three values, as the matrix statistics give it.
  res.StdDev = StdDevOrOne(s);
  res.Lowest = res.Points.front().Value;
  res.Highest = res.Points.back().Value;
  // Without spread in both directions slope and correlation are undefined; the fit fields then
  // keep their defaults.
  if (n > 2 && s.Uxx > 0 && s.Uyy > 0) {
    res.Slope = s.Slope();
    res.Intercept = s.MeanY - res.Slope * s.MeanX;
    const double r = s.Correlation();
    res.FitQuality = r * r;
    res.FitValid = true;
  }
  return res;
}

// The probability is that of the highest point, and by symmetry the lowest lies equally far below
// 0. One value gives quantile 0 and a half height of 0.5.
double NProbRangeHalfHeight(int n) {
  return n > 0 ? nDistriQuantile((n - 0.5) / n) + 0.5 : 0.5;
}
