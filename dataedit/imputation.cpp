// The four imputation rules on one line, and their application to the data table.
#include "dataedit/imputation.h"

#include "datatable/datatable.h"
#include "foundation/randomdraws.h"
#include "matrix/matrix.h"

#include <algorithm>
#include <cmath>

namespace {

// Fills the empty positions lo..hi (1-based) from the line through (x1, y1) and (x2, y2).
struct TLineFiller {
  // V and E refer to the caller's arrays, so each fill is visible at once to the rule that is
  // running and to the caller.
  TDoubleArray &V;
  std::vector<char> &E;
  double A;
  const std::function<double()> &Gauss;

  double &At(int q) { return V[size_t(q - 1)]; }
  bool Empty(int q) const { return E[size_t(q - 1)] != 0; }
  // Clearing the flag makes the position count as held for the steps that come after it.
  void Fill(int q, double base) {
    At(q) = base + A * Gauss();
    E[size_t(q - 1)] = 0;
  }
  // Also extrapolates when lo..hi lies outside x1..x2, but x1 and x2 must differ. Through (2, 10)
  // and (5, 16), position 3 gets 10 + 1 * 6 / 3 = 12.
  void Bridge(int lo, int hi, int x1, double y1, int x2, double y2) {
    for (int q = lo; q <= hi; ++q) Fill(q, y1 + (q - x1) * (y2 - y1) / (x2 - x1));
  }
};

void MeanFill(TLineFiller &f, int L) {
  double sum = 0;
  int n = 0;
  for (int q = 1; q <= L; ++q)
    if (!f.Empty(q)) {
      sum += f.At(q);
      ++n;
    }
  // Taken before the first fill, so noise does not enter the mean. ImputeLine's test for two held
  // values keeps n above 0.
  const double mean = sum / n;
  for (int q = 1; q <= L; ++q)
    if (f.Empty(q)) f.Fill(q, mean);
}

// Step +1: down (right); step -1: up (left). Only values held before are propagated.
void Propagate(TLineFiller &f, int L, int step) {
  // stop lies one position beyond the last one in the direction of travel: L + 1 going down, 0
  // going up.
  const int start = step > 0 ? 1 : L, stop = step > 0 ? L + 1 : 0;
  int first = start;
  while (first != stop && f.Empty(first)) first += step;
  if (first == stop) return;
  double v = f.At(first);
  // Positions ahead of the first held value have nothing to inherit and take that value backwards.
  for (int q = start; q != first; q += step) f.Fill(q, v);
  for (int q = first + step; q != stop; q += step) {
    // v changes at held values and not at filled ones, so noise does not add up along a gap.
    if (f.Empty(q))
      f.Fill(q, v);
    else
      v = f.At(q);
  }
}

// Bridges the inner gaps first, then extrapolates the two ends. With L = 5 and values at 2 and 4,
// position 3 is bridged from 2 and 4, then 1 is extrapolated from 2 and 3, and 5 from 3 and 4.
void Interpolate(TLineFiller &f, int L) {
  int p = 1;
  while (p <= L && f.Empty(p)) ++p;
  while (p <= L) {
    while (p < L && !f.Empty(p)) ++p;
    // p stands on the first empty position of a gap, or on L, so x1 is the last held position
    // before it.
    const int x1 = p - 1;
    for (++p; p < L && f.Empty(p); ++p) {
    }
    // The gap reaches the end of the line, or there was none left; a gap at the end is left to the
    // extrapolation below.
    if (p > L || f.Empty(p) || x1 < 1) break;
    f.Bridge(x1 + 1, p - 1, x1, f.At(x1), p, f.At(p));
    ++p;
  }
  // Inner gaps are filled by now, so f1 and f2 are neighbours, and f2 may be a bridged value that
  // carries noise.
  if (f.Empty(1)) {
    int f1 = 1;
    while (f.Empty(f1)) ++f1;
    int f2 = f1 + 1;
    while (f2 <= L && f.Empty(f2)) ++f2;
    if (f2 <= L) f.Bridge(1, f1 - 1, f1, f.At(f1), f2, f.At(f2));
  }
  if (f.Empty(L)) {
    int l1 = L;
    while (f.Empty(l1)) --l1;
    int l0 = l1 - 1;
    while (l0 >= 1 && f.Empty(l0)) --l0;
    if (l0 >= 1) f.Bridge(l1 + 1, L, l0, f.At(l0), l1, f.At(l1));
  }
}

}  // namespace

void ImputeLine(TDoubleArray &Values, std::vector<char> &Empty, TImputeMethod Method,
                double Amplitude, const std::function<double()> &Gauss) {
  const int L = int(Values.size());
  int held = 0;
  for (const char e : Empty) held += e == 0;
  // Returning here draws no random number, so such a line does not shift the noise of the lines
  // after it.
  if (held < 2) return;
  TLineFiller f{Values, Empty, Amplitude, Gauss};
  switch (Method) {
    case imMeanFill:
      MeanFill(f, L);
      break;
    case imPropagateDown:
      Propagate(f, L, 1);
      break;
    case imPropagateUp:
      Propagate(f, L, -1);
      break;
    case imLinear:
      Interpolate(f, L);
      break;
  }
}

TLineCounts CountLine(const TDataTable &Table, bool Rowwise, int Line) {
  TLineCounts n;
  const int cols = Table.NrOfColumns(), rows = Table.NrOfRows();
  if (Rowwise) {
    n.Positions = cols;
    n.Empty = Table.CountEmptyCells(1, Line, cols, Line);
    n.Imputed = Table.CountImputedCells(1, Line, cols, Line);
  } else {
    n.Positions = rows;
    n.Empty = Table.CountEmptyCells(Line, 1, Line, rows);
    n.Imputed = Table.CountImputedCells(Line, 1, Line, rows);
  }
  return n;
}

TIntArray ImputeTable(TDataTable &Table, const TIntArray &Lines, const TImputeOptions &Options) {
  const int cols = Table.NrOfColumns(), rows = Table.NrOfRows();
  const bool rw = Options.Rowwise;
  const int L = rw ? cols : rows;
  TIntArray skipped;
  TTableUpdate once(Table);
  TDoubleArray values(size_t(std::max(L, 0)));
  std::vector<char> empty(values.size()), before;
  const std::function<double()> gauss = [] { return RandomGauss(); };
  for (const int line : Lines) {
    // A line number outside the table is ignored and does not appear among the skipped lines.
    if (line < 1 || line > (rw ? rows : cols)) continue;
    const auto col = [&](int q) { return rw ? q : line; };
    const auto row = [&](int q) { return rw ? line : q; };
    int held = 0;
    for (int q = 1; q <= L; ++q) {
      values[size_t(q - 1)] = Table.Elem(col(q), row(q));
      empty[size_t(q - 1)] = Table.IsEmpty(col(q), row(q));
      held += !empty[size_t(q - 1)];
    }
    // Tested ahead of ImputeLine, which would return silently, so that the line can be reported.
    if (held < 2) {
      skipped.push_back(line);
      continue;
    }
    double amplitude = 0;
    const TMScaleType scale = Table.MScaleType(line);
    // The scale belongs to a column, so it decides about noise column-wise; a row crosses columns
    // and is not tested.
    if (Options.Noise > 0 && (rw || scale == stInterval || scale == stRatio)) {
      double mean = 0, var = 0;
      if (rw)
        Table.MeanVarOfNumCells(1, line, cols, line, mean, var);
      else
        Table.MeanVarOfNumCells(line, 1, line, rows, mean, var);
      // Noise 0.1 on a line with variance 4 gives an amplitude of 0.2.
      amplitude = Options.Noise * std::sqrt(var);
    }
    // ImputeLine clears the flags it fills; the copy tells filled cells from those that held a
    // value all along.
    before = empty;
    ImputeLine(values, empty, Options.Method, amplitude, gauss);
    for (int q = 1; q <= L; ++q) {
      if (!before[size_t(q - 1)] || empty[size_t(q - 1)]) continue;
      // Held cells are not written back. The value goes straight into the matrix, columns first
      // and from 0, and ChangedData below reports the change once for all lines.
      Table.NumericData()->Mat[size_t(col(q) - 1)][size_t(row(q) - 1)] = values[size_t(q - 1)];
      // The other state bits of the cell, such as marks, are kept.
      Table.SetCellState(col(q), row(q),
                         uint8_t((Table.CellState(col(q), row(q)) & ~csEmpty) | csImputed));
    }
  }
  Table.ChangedData();
  return skipped;
}

QString CategorialTargets(const TDataTable &Table, bool Rowwise, const TIntArray &Lines) {
  QStringList items;
  const auto add = [&](int c) {
    items << u'"' + Table.ColName(c) + QStringLiteral("\" (#") + QString::number(c) + u')';
  };
  if (!Rowwise) {
    for (const int c : Lines)
      if (Table.IsCategorial(c)) add(c);
  } else {
    // The columns form the outer loop and the break ends the search at the first empty cell, so a
    // column is named once however many rows it would be filled in.
    for (const int c : Table.ListOfCategorialVars())
      for (const int r : Lines)
        if (Table.IsEmpty(c, r)) {
          add(c);
          break;
        }
  }
  return items.join(QStringLiteral(", "));
}

void TImputationBackup::Take(const TDataTable &Table) {
  FCols = Table.NrOfColumns();
  FRows = Table.NrOfRows();
  // Cell (c, r) has the index r - 1 + FRows * (c - 1); with 10 rows, column 2, row 3 is at 12.
  // Undo relies on the same layout.
  FEmpty.assign(size_t(FCols) * size_t(FRows), false);
  for (int c = 1; c <= FCols; ++c)
    for (int r = 1; r <= FRows; ++r)
      if (Table.IsEmpty(c, r)) FEmpty[size_t(r - 1) + size_t(FRows) * size_t(c - 1)] = true;
}

bool TImputationBackup::Fits(const TDataTable &Table) const {
  return Table.NrOfColumns() == FCols && Table.NrOfRows() == FRows;
}

// Works from the recorded cells and not from the imputed bit, so cells imputed before the backup
// stay imputed. The backup itself is unchanged and needs Clear to be dropped.
bool TImputationBackup::Undo(TDataTable &Table) const {
  if (!Fits(Table)) return false;
  TTableUpdate once(Table);
  for (int c = 1; c <= FCols; ++c)
    for (int r = 1; r <= FRows; ++r)
      if (FEmpty[size_t(r - 1) + size_t(FRows) * size_t(c - 1)])
        Table.SetCellState(c, r,
                           uint8_t((Table.CellState(c, r) & ~(csImputed | csEmpty)) | csEmpty));
  return true;
}

void TImputationBackup::Clear() {
  FEmpty.clear();
  // Zero columns is what makes IsTaken false.
  FCols = FRows = 0;
}

// Goes by the imputed bit alone and needs no backup, so it covers the cells of earlier imputations
// too.
void ResetImputedCells(TDataTable &Table) {
  TTableUpdate once(Table);
  for (int c = 1; c <= Table.NrOfColumns(); ++c)
    for (int r = 1; r <= Table.NrOfRows(); ++r)
      if (Table.IsImputed(c, r))
        Table.SetCellState(c, r,
                           uint8_t((Table.CellState(c, r) & ~(csImputed | csEmpty)) | csEmpty));
}
