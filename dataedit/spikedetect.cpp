// The sliding-window Grubbs test of the spike detection.
#include "dataedit/spikedetect.h"

#include "datatable/datatable.h"
#include "foundation/spreadsums.h"
#include "matrix/workpool.h"
#include "statistics/outliertests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>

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

// Cells of the signals whose spikes are found at once (a few signals of a long table, many rows),
// and of a thread's job among them.
constexpr int64_t CellsPerBatch = int64_t(1) << 25, CellsPerJob = int64_t(1) << 16;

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

// The spikes of signals First .. First + Count - 1, each found on its own, the signals shared
// among threads in groups of about CellsPerJob cells.
std::vector<std::vector<int>> SpikesOfSignals(const TSignalAccess &Signal, int First, int Count,
                                              int Width, double Critical, bool RelImportance) {
  std::vector<std::vector<int>> spikes(static_cast<size_t>(Count));
  const int group = int(std::clamp<int64_t>(CellsPerJob / std::max(Signal.Length(), 1), 1, Count));
  const int jobs = (Count + group - 1) / group;
  std::vector<std::exception_ptr> failed(static_cast<size_t>(jobs));
  RunQuietJobs(jobs, PassThreads(int64_t(Count) * Signal.Length(), jobs), [&](int j) {
    try {
      for (int i = j * group; i < std::min(Count, (j + 1) * group); ++i)
        spikes[size_t(i)] = SpikesOfSignal(Signal.Read(First + i), Width, Critical, RelImportance);
    } catch (...) {
      failed[size_t(j)] = std::current_exception();
    }
  });
  for (const std::exception_ptr &e : failed)
    if (e) std::rethrow_exception(e);
  return spikes;
}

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
  const int64_t windows = std::max(length - Settings.Width + 1, 0);
  const int batch = int(std::clamp<int64_t>(CellsPerBatch / std::max(length, 1), 1,
                                            std::max(count, 1)));
  int64_t done = 0;
  int found = 0;
  for (int first = 1; first <= count; first += batch) {
    const int n = std::min(batch, count - first + 1);
    const std::vector<std::vector<int>> spikes =
        SpikesOfSignals(signal, first, n, Settings.Width, critical, Settings.RelImportance);
    for (int k = 0; k < n; ++k) {
      const int v = first + k;
      // Each spike found on the signal as read, each removed from it as it then stands.
      TDoubleArray x = Settings.RemoveSpikes && !spikes[k].empty() ? signal.Read(v) : TDoubleArray();
      for (int i : spikes[k]) {
        const int c = signal.Col(v, i + 1), r = signal.Row(v, i + 1);
        Table.SetCellState(c, r, Table.CellState(c, r) | csMarkA);
        if (!Settings.RemoveSpikes) continue;
        x[i] = (x[i - 1] + x[i + 1]) / 2;
        Table.SetElem(c, r, x[i]);
      }
      found += int(spikes[k].size());
    }
    done += n * windows;
    if (Progress && !Progress(done, int64_t(count) * windows)) return -2;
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
