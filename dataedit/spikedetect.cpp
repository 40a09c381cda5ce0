// The sliding-window Grubbs test of the spike detection.
#include "dataedit/spikedetect.h"

#include "datatable/datatable.h"
#include "foundation/spreadsums.h"
#include "statistics/outliertests.h"

#include <array>
#include <cmath>

double SpikeAlphaOfLevel(int Item) {
  static constexpr std::array<double, 5> levels = {0.10, 0.05, 0.01, 0.005, 0.001};
  return levels[std::min(std::max(Item, 0), 4)];
}

std::vector<int> SpikesOfSignal(const TDoubleArray &x, int Width, double Critical,
                                bool RelImportance) {
  std::vector<int> spikes;
  const int n = Width, half = Width / 2, len = int(x.size());
  for (int j = 0; j + n <= len; ++j) {
    const TSpreadSums sums = ArraySpreadSums(x.data() + j, n);
    if (std::isnan(sums.MeanX)) continue;  // the window holds an empty cell
    double m = sums.MeanX;
    const double s = std::sqrt(sums.VarianceX());
    const double centre = x[j + half];
    if (RelImportance) m = (n * m - centre) / (n - 1);
    if (s > 0 && std::abs(centre - m) / s > Critical) spikes.push_back(j + half);
  }
  return spikes;
}

namespace {

// One signal of Table: a column (RowWise false) or a row.
struct TSignalAccess {
  const TDataTable &T;
  bool RowWise;
  int Count() const { return RowWise ? T.NrOfRows() : T.NrOfColumns(); }
  int Length() const { return RowWise ? T.NrOfColumns() : T.NrOfRows(); }
  // NaN for a cell without a number.
  TDoubleArray Read(int v) const {
    TDoubleArray x(Length());
    for (int i = 1; i <= Length(); ++i) x[i - 1] = T.NumberOrNaN(Col(v, i), Row(v, i));
    return x;
  }
  int Col(int v, int i) const { return RowWise ? i : v; }
  int Row(int v, int i) const { return RowWise ? v : i; }
};

}  // namespace

int DetectSpikes(TDataTable &Table, const TSpikeSettings &Settings,
                 const TSpikeProgress &Progress) {
  if (Settings.Width < 3 || Settings.Width > 15 || !(Settings.Alpha > 0 && Settings.Alpha < 1))
    return -1;
  const double critical = GrubbsCriticalValues(Settings.Width, Settings.Alpha, true);
  TTableUpdate update(Table);
  Table.UnmarkAllCells();
  const TSignalAccess signal{Table, Settings.RowWise};
  const int count = signal.Count(), length = signal.Length();
  const int64_t total = int64_t(count) * std::max(length - Settings.Width + 1, 0);
  int64_t done = 0;
  int found = 0;
  for (int v = 1; v <= count; ++v) {
    TDoubleArray x = signal.Read(v);
    const std::vector<int> spikes =
        SpikesOfSignal(x, Settings.Width, critical, Settings.RelImportance);
    for (int i : spikes) {
      const int c = signal.Col(v, i + 1), r = signal.Row(v, i + 1);
      Table.SetCellState(c, r, Table.CellState(c, r) | csMarkA);
      if (!Settings.RemoveSpikes) continue;
      x[i] = (x[i - 1] + x[i + 1]) / 2;
      Table.SetElem(c, r, x[i]);
    }
    found += int(spikes.size());
    done += std::max(length - Settings.Width + 1, 0);
    if (Progress && !Progress(done, total)) return -2;
  }
  return found;
}

int64_t UntestedSpikeWindows(const TDataTable &Table, const TSpikeSettings &Settings) {
  const TSignalAccess signal{Table, Settings.RowWise};
  const int n = Settings.Width, length = signal.Length();
  int64_t untested = 0;
  for (int v = 1; v <= signal.Count(); ++v) {
    int gaps = 0;  // empty cells in the window ending at i
    for (int i = 1; i <= length; ++i) {
      gaps += Table.IsNumber(signal.Col(v, i), signal.Row(v, i)) ? 0 : 1;
      if (i > n) gaps -= Table.IsNumber(signal.Col(v, i - n), signal.Row(v, i - n)) ? 0 : 1;
      if (i >= n && gaps > 0) ++untested;
    }
  }
  return untested;
}
