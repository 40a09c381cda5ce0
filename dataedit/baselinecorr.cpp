// Preview and application of the baseline correction on the spectra of a table.
#include "dataedit/baselinecorr.h"

#include "dataedit/signalcharts.h"
#include "datatable/datatable.h"
#include "foundation/processors.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// Estimates baselines for spectra stored as table columns or rows, edits the pivots that guide the
// estimate, and writes the corrected spectra back. ApplyBaseLineCorrection reads spectra with
// ReadSpectrum, lets TBaseLinePool run SpectrumBaseLine on worker threads, and stores the
// differences in input order. Pivots, First and Last count from 1, while arrays count from 0; NaN
// stands for an empty cell between reading and writing.
TIntArray SpreadPivots(int First, int Last) {
  TIntArray pivots(10);
  // First 1 and Last 100 give steps of 11: 1, 12, 23 and so on up to 100, both ends included.
  for (int k = 0; k < 10; ++k) pivots[k] = RoundEven(First + k * (Last - First) / 9.0);
  return pivots;
}

namespace {

// In Mode 0 spectrum s is a column and its points i are rows; in other modes the two swap. CellRow
// is the counterpart.
int CellCol(int Mode, int s, int i) {
  return Mode == 0 ? s : i;
}
int CellRow(int Mode, int s, int i) {
  return Mode == 0 ? i : s;
}

}  // namespace

TDoubleArray ReadSpectrum(const TDataTable &Table, int Mode, int s) {
  TDoubleArray x(DataVectorLength(Mode, Table));
  for (int i = 0; i < int(x.size()); ++i)
    x[i] = Table.IsEmpty(CellCol(Mode, s, i + 1), CellRow(Mode, s, i + 1))
               ? std::nan("")
               : GetDataVectorElem(Mode, s, i + 1, Table);
  return x;
}

std::optional<TCellPos> FirstEmptyOfSpectra(const TDataTable &Table,
                                            const std::vector<int> &Spectra, const TBLSettings &S) {
  for (int s : Spectra) {
    // Only the cells from First to Last count; gaps outside the range are ignored.
    const std::optional<TCellPos> gap = S.Mode == 0 ? FirstEmptyCell(Table, s, S.First, s, S.Last)
                                                    : FirstEmptyCell(Table, S.First, s, S.Last, s);
    if (gap) return gap;
  }
  return std::nullopt;
}

int SpectrumBaseLine(const TDoubleArray &Spectrum, const TBLSettings &S, TDoubleArray &BaseLine) {
  TIntArray pivots = S.Pivots;
  std::sort(pivots.begin(), pivots.end());
  // The estimator takes 0-based positions: pivots 30, 1, 100 arrive as 0, 29, 99. Sorting and
  // shifting work on a copy, so the settings keep their own order.
  for (int &p : pivots) --p;
  BaseLine.assign(Spectrum.size(), 0.0);
  const int lo = std::max(S.First, 1), hi = std::min(S.Last, int(Spectrum.size()));
  for (int i = lo; i <= hi; ++i)
    if (std::isnan(Spectrum[i - 1])) return blEmptyCellInRange;
  const int result = EstimateBaseLineOfSignal(Spectrum, S.First - 1, S.Last - 1, S.CorrType,
                                              S.Stiffness, S.Asymmetry, S.NbHood, S.PolyOrder,
                                              S.NIter, S.Smoothing, S.NegPeaks, pivots, BaseLine);
  // A failed estimate may leave partial values, so the baseline goes back to zeros and subtracting
  // it changes nothing.
  if (result != blOK) BaseLine.assign(Spectrum.size(), 0.0);
  return result;
}

TDoubleArray PivotHeights(const TDoubleArray &Spectrum, const TIntArray &SortedPivots, int NbHood) {
  TDoubleArray heights;
  const int high = int(Spectrum.size()) - 1;
  // A pivot outside the spectrum gets height 0.0 rather than being skipped, so heights and pivots
  // keep matching indexes.
  for (int p : SortedPivots)
    heights.push_back(p >= 1 && p - 1 <= high ? MovingAverageAt(Spectrum, p - 1, NbHood, 0, high)
                                              : 0.0);
  return heights;
}

int NearestPivot(const TIntArray &Pivots, double x) {
  // Stays -1 when there are no pivots. The strict comparison below gives a tie to the earlier
  // entry: for pivots 10 and 20, x = 15 picks 10.
  int best = -1;
  for (int k = 0; k < int(Pivots.size()); ++k)
    if (best < 0 || std::abs(Pivots[k] - x) < std::abs(Pivots[best] - x)) best = k;
  return best;
}

int MovePivot(TIntArray &Pivots, double x, int First, int Last) {
  // Sorting first makes index 0 and the last index the end pivots, which the test below relies on.
  std::sort(Pivots.begin(), Pivots.end());
  const int k = NearestPivot(Pivots, x);
  // The end pivots stay fixed, and an empty list (k = -1) stops here too. With 1, 20, 40, 100, x =
  // 5 is nearest to 1 and is refused, while x = 28 moves 20 to 28 and returns 1.
  if (k <= 0 || k >= int(Pivots.size()) - 1) return -1;
  for (int j = 0; j < int(Pivots.size()); ++j)
    if (j != k && Pivots[j] == x) return -1;
  Pivots[k] = std::min(std::max(RoundEven(x), First), Last);
  const int value = Pivots[k];
  std::stable_sort(Pivots.begin(), Pivots.end());
  return int(std::find(Pivots.begin(), Pivots.end(), value) - Pivots.begin());
}

void InsertPivot(TIntArray &Pivots, double x, int First, int Last) {
  Pivots.push_back(std::min(std::max(RoundEven(x), First), Last));
  std::sort(Pivots.begin(), Pivots.end());
}

bool DeletePivot(TIntArray &Pivots, double x) {
  std::sort(Pivots.begin(), Pivots.end());
  const int k = NearestPivot(Pivots, x);
  // The ends cannot be deleted: from 1, 50, 100 a call with x = 60 removes 50, and the next call
  // returns false.
  if (k <= 0 || k >= int(Pivots.size()) - 1) return false;
  Pivots.erase(Pivots.begin() + k);
  return true;
}

void ReducePivots(TIntArray &Pivots) {
  std::sort(Pivots.begin(), Pivots.end());
  // Keeps the two lowest and the highest: 1, 12, 23, 100 becomes 1, 12, 100.
  if (Pivots.size() > 3) Pivots = {Pivots[0], Pivots[1], Pivots.back()};
}

void PrepareBaseLineSlot(TDataTable &Slot, const TDataTable &Source, int Mode, int NSpectra) {
  TTableUpdate once(Slot);
  const int length = DataVectorLength(Mode, Source);
  if (Mode == 0) {
    // At least one column and one row remain, even with no spectra or no points.
    Slot.Resize(std::max(NSpectra, 1), std::max(length, 1));
    Slot.Clear();
    for (int r = 1; r <= length; ++r) Slot.SetRowName(r, Source.RowName(r));
  } else {
    Slot.Resize(std::max(length, 1), std::max(NSpectra, 1));
    Slot.Clear();
    for (int c = 1; c <= length; ++c) Slot.SetColName(c, Source.ColName(c));
  }
}

namespace {

// Estimates baselines on worker threads while the caller reads the spectra and writes the
// results in order: the table is touched only by the caller.
class TBaseLinePool {
 public:
  TBaseLinePool(const TBLSettings &S, int Threads) : FSettings(S) {
    for (int i = 0; i < Threads; ++i) FWorkers.emplace_back([this] { Work(); });
  }
  ~TBaseLinePool() {
    {
      std::lock_guard lock(FMutex);
      // Workers leave at their next check without emptying the queue, so a cancelled run waits
      // only for estimates already under way.
      FStop = true;
    }
    FWake.notify_all();
  }
  void Submit(int Ix, TDoubleArray Spectrum) {
    {
      std::lock_guard lock(FMutex);
      FQueue.push_back({Ix, std::move(Spectrum), {}});
    }
    FWake.notify_one();
  }
  // The spectrum and baseline of job Ix, once estimated.
  std::pair<TDoubleArray, TDoubleArray> Take(int Ix) {
    std::unique_lock lock(FMutex);
    FDone.wait(lock, [&] { return FResults.count(Ix) > 0; });
    // Extracting removes the result, so finished spectra do not pile up. Each Ix can therefore be
    // taken once, and only after Submit, or the wait never ends.
    auto node = FResults.extract(Ix);
    return {std::move(node.mapped().Spectrum), std::move(node.mapped().BaseLine)};
  }

 private:
  struct TJob {
    int Ix;
    TDoubleArray Spectrum, BaseLine;
  };
  void Work() {
    for (;;) {
      TJob job;
      {
        std::unique_lock lock(FMutex);
        FWake.wait(lock, [&] { return FStop || !FQueue.empty(); });
        if (FStop) return;
        job = std::move(FQueue.front());
        FQueue.pop_front();
      }
      // Runs outside the lock, so that estimates proceed in parallel. The status is not kept; a
      // failed job carries a zero baseline.
      SpectrumBaseLine(job.Spectrum, FSettings, job.BaseLine);
      {
        std::lock_guard lock(FMutex);
        FResults.emplace(job.Ix, std::move(job));
      }
      FDone.notify_all();
    }
  }
  // A constant copy, which all workers read without locking.
  const TBLSettings FSettings;
  std::mutex FMutex;
  std::condition_variable FWake, FDone;
  std::deque<TJob> FQueue;
  std::map<int, TJob> FResults;
  bool FStop = false;
  std::vector<std::jthread> FWorkers;  // last: joined before the rest goes
};

}  // namespace

int ApplyBaseLineCorrection(TDataTable &Source, const std::vector<int> &Spectra,
                            const TBLSettings &S, TBLWriteMode WriteMode, TDataTable *Slot,
                            const TBLProgress &Progress, int Threads) {
  const int n = int(Spectra.size());
  if (WriteMode == blwClipboard && !Slot) return 0;
  TTableUpdate once(Source);
  std::optional<TTableUpdate> slotOnce;
  if (Slot) slotOnce.emplace(*Slot);
  // Taken before the table grows; afterwards the count would include the new vectors. With 5
  // spectra present, the first new one is number 6.
  const int firstNew = DataVectorCount(S.Mode, Source) + 1;
  if (WriteMode == blwAppend) {
    if (S.Mode == 0)
      Source.SetNrOfColumns(Source.NrOfColumns() + n);
    else
      Source.SetNrOfRows(Source.NrOfRows() + n);
  }
  TDataTable &target = WriteMode == blwClipboard ? *Slot : Source;
  if (Threads <= 0) Threads = UsableProcessorCount();
  // No more threads than spectra, but at least one when the list is empty.
  Threads = std::min(Threads, std::max(n, 1));
  TBaseLinePool pool(S, Threads);
  // Up to two spectra per thread wait read ahead of the one written.
  const int ahead = 2 * Threads;
  int submitted = 0, done = 0;
  for (int j = 0; j < n; ++j) {
    // Returning false stops before spectrum j; those already written stay and are counted in the
    // result.
    if (Progress && !Progress(j, n)) break;
    // With 4 threads ahead is 8: the first pass submits spectra 0 to 8, and each later pass adds
    // one. This keeps workers busy without holding the whole table in memory.
    for (; submitted < n && submitted <= j + ahead; ++submitted)
      pool.Submit(submitted, ReadSpectrum(Source, S.Mode, Spectra[submitted]));
    // Waits for job j even if later ones finished earlier, which keeps the output in the order of
    // Spectra.
    const auto [x, baseLine] = pool.Take(j);
    const int vector = WriteMode == blwOverwrite ? Spectra[j]
                       : WriteMode == blwAppend  ? firstNew + j
                                                 : j + 1;
    // A new column or row says which spectrum it corrects.
    if (WriteMode != blwOverwrite) {
      const QString name =
          QStringLiteral("BLC (%1)")
              .arg(S.Mode == 0 ? Source.ColName(Spectra[j]) : Source.RowName(Spectra[j]));
      S.Mode == 0 ? target.SetColName(vector, name) : target.SetRowName(vector, name);
    }
    for (int i = 1; i <= int(x.size()); ++i) {
      const bool gap = std::isnan(x[i - 1]);
      const int c = CellCol(S.Mode, vector, i), r = CellRow(S.Mode, vector, i);
      target.SetElem(c, r, gap ? 0.0 : x[i - 1] - baseLine[i - 1]);
      // A gap is stored as 0.0 and flagged empty, so NaN never reaches the table; the OR keeps the
      // cell's other state bits.
      if (gap) target.SetCellState(c, r, target.CellState(c, r) | csEmpty);
    }
    ++done;
  }
  return done;
}
