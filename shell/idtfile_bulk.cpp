// The generations of the native data file, and its bulk lists (values, class numbers, cell
// states, names) coded in blocks of records on the work pool, straight from and into a table.
#include "datatable/tablefill.h"
#include "foundation/processors.h"
#include "matrix/workpool.h"
#include "shell/idtfile_internal.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

using namespace IdtLayout;

namespace {

constexpr TGeneration Generations[] = {
    {1, IdtRecordSizeGen1, 6, 483, 2900, false, 20, 260, false},
    {2, IdtRecordSize, 9, 483, 2900, false, 20, 260, false},
    {3, IdtRecordSize, 9, 1475, 11800, true, 20, 560, false},
    {4, IdtRecordSize, 9, 1475, 11800, true, 50, 230, true},
    {5, IdtRecordSize, 9, 1475, 11800, true, 50, 230, true},
};

// Records coded by one job: about 750 KB, a few hundred jobs for a large file.
constexpr int64_t RecordsPerJob = 64;

int PoolThreads() {
  return std::clamp(UsableProcessorCount(), 1, 8);
}

// Where the records of a job lie: each list, its first record in the whole run and the sizes.
class TBulkPlan {
 public:
  TBulkPlan(const TGeneration &g, const TDataTable &t)
      : Gen(g), Cols(t.NrOfColumns()), Lists(BulkLists(g, t.NrOfColumns(), t.NrOfRows())) {
    int64_t first = 0;
    for (const TBulkList &l : Lists) {
      FFirst.push_back(first);
      first += l.Records();
    }
    Records = first;
  }
  int64_t Jobs() const { return (Records + RecordsPerJob - 1) / RecordsPerJob; }
  int64_t FirstOf(int64_t job) const { return job * RecordsPerJob; }
  int64_t CountOf(int64_t job) const {
    return std::min(RecordsPerJob, Records - job * RecordsPerJob);
  }
  // The list of record k of the run and the record's index within that list.
  const TBulkList &ListOf(int64_t k, int64_t &inList) const {
    size_t i = FFirst.size() - 1;
    while (FFirst[i] > k || Lists[i].Records() == 0) --i;
    inList = k - FFirst[i];
    return Lists[i];
  }

  const TGeneration &Gen;
  const int Cols;
  const std::vector<TBulkList> Lists;
  int64_t Records = 0;

 private:
  std::vector<int64_t> FFirst;
};

// f(i, column, row) for the n cells from file index first on (columns and rows from 0).
template <typename F>
void ForCells(int cols, int64_t first, int n, F &&f) {
  TCellCursor at{cols, int(first % cols), int(first / cols)};
  for (int i = 0; i < n; ++i, at.Next()) f(i, at.C, at.R);
}

// The items of the list's record j: the first one's index and their number.
std::pair<int64_t, int> ItemsOf(const TBulkList &l, int64_t j) {
  const int64_t first = j * l.PerRecord;
  return {first, int(std::min<int64_t>(l.PerRecord, l.Count - first))};
}

// Record payload p of the list's record j into the table.
void DecodeRecord(const TBulkPlan &plan, const TBulkList &l, int64_t j, const uint8_t *p,
                  TDataTable &t, const std::vector<double *> &values,
                  const std::vector<uint8_t *> &states) {
  const auto [first, n] = ItemsOf(l, j);
  if (l.Type == rtValues)
    ForCells(plan.Cols, first, n,
             [&](int i, int c, int r) { values[c][r] = GetDouble(p + 8 * i); });
  else if (l.Type == rtStates)
    ForCells(plan.Cols, first, n, [&](int i, int c, int r) { states[c][r] = p[i]; });
  else if (l.Type == rtClasses)
    std::copy(p, p + n, TTableFill::RowAttribs(t) + first);
  else {
    // The names are as wide as the file's records (see ReadBulkLists): no record moves.
    TNameColumn &names = l.Type == rtColNames ? TTableFill::ColNames(t) : TTableFill::RowNames(t);
    for (int i = 0; i < n; ++i) {
      const uint8_t *s = p + (plan.Gen.NameMax + 1) * i;
      names.Store(size_t(first + i), s + 1, std::min<int>(s[0], plan.Gen.NameMax));
    }
  }
}

// The list's record j into the zeroed payload p.
void EncodeRecord(const TBulkPlan &plan, const TBulkList &l, int64_t j, uint8_t *p,
                  const TDataTable &t, const std::vector<const double *> &values,
                  const std::vector<const uint8_t *> &states) {
  const auto [first, n] = ItemsOf(l, j);
  if (l.Type == rtValues)
    ForCells(plan.Cols, first, n,
             [&](int i, int c, int r) { qToLittleEndian<double>(values[c][r], p + 8 * i); });
  else if (l.Type == rtStates)
    ForCells(plan.Cols, first, n, [&](int i, int c, int r) { p[i] = states[c][r]; });
  else if (l.Type == rtClasses)
    for (int i = 0; i < n; ++i) p[i] = uint8_t(TTableFill::RowAttribs(t)[first + i]);
  else {
    const TNameColumn &names =
        l.Type == rtColNames ? TTableFill::ColNames(t) : TTableFill::RowNames(t);
    for (int i = 0; i < n; ++i) {
      uint8_t *s = p + (DTNameLength + 1) * i;
      s[0] = uint8_t(names.Len(size_t(first + i)));
      std::memcpy(s + 1, names.Bytes(size_t(first + i)), size_t(s[0]));
    }
  }
}

// Every byte of Size at Offset, or false.
bool ReadAt(int fd, char *buf, int64_t size, int64_t offset) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, buf, size_t(size), offset);
    if (got <= 0) {
      if (got < 0 && errno == EINTR) continue;
      return false;
    }
    buf += got;
    size -= got;
    offset += got;
  }
  return true;
}

bool WriteAt(int fd, const char *buf, int64_t size, int64_t offset, int &error) {
  while (size > 0) {
    const ssize_t put = ::pwrite(fd, buf, size_t(size), offset);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = put < 0 ? errno : ENOSPC;
      return false;
    }
    buf += put;
    size -= put;
    offset += put;
  }
  return true;
}

// Runs job 0..n-1 on the pool, or here when there is one. The progress is the reader's own, in
// bytes: the pool's calls of the progress hook would show another count.
bool RunJobs(int64_t n, const std::function<void(int)> &job) {
  if (n <= 1) {
    for (int i = 0; i < n; ++i) job(i);
    return true;
  }
  const TQuietCalcProgress quiet;
  return TWorkPool(int(n), job).Run(std::min<int>(PoolThreads(), int(n)), false);
}

}  // namespace

const TGeneration &IdtLayout::GenerationOf(int version) {
  if (version <= 2312) return Generations[0];
  if (version <= 2591) return Generations[1];
  if (version <= 2599) return Generations[2];
  if (version <= 3492) return Generations[3];
  return Generations[4];
}

std::vector<TBulkList> IdtLayout::BulkLists(const TGeneration &g, int cols, int rows) {
  const int64_t cells = int64_t(cols) * rows;
  std::vector<TBulkList> lists = {{rtValues, cells, g.ValuesPerRecord},
                                  {rtClasses, rows, g.ClassesPerRecord}};
  if (g.CellStates) lists.push_back({rtStates, cells, BytesPerRecord});
  lists.push_back({rtColNames, cols, g.NamesPerRecord});
  lists.push_back({rtRowNames, rows, g.NamesPerRecord});
  return lists;
}

int64_t IdtLayout::BulkRecords(const std::vector<TBulkList> &lists) {
  int64_t n = 0;
  for (const TBulkList &l : lists) n += l.Records();
  return n;
}

TBulkRead IdtLayout::ReadBulkLists(int fd, int64_t start, int64_t fileSize, const TGeneration &g,
                                   TDataTable &t, const TReadProgressEvent &Progress) {
  const TBulkPlan plan(g, t);
  if (start + plan.Records * g.RecordSize > fileSize) return brOther;
  TTableFill::ColNames(t).Widen(g.NameMax);
  TTableFill::RowNames(t).Widen(g.NameMax);
  std::vector<double *> values;
  std::vector<uint8_t *> states;
  for (int c = 1; c <= t.NrOfColumns(); ++c) {
    values.push_back(TTableFill::Values(t, c));
    states.push_back(TTableFill::States(t, c));
  }
  std::atomic<bool> other{false}, stopped{false};
  std::mutex reporting;
  int64_t done = 0, nextReport = 0;
  const int64_t reportStep = std::max<int64_t>(fileSize / 200, 1);
  const bool ok = RunJobs(plan.Jobs(), [&](int job) {
    if (other || stopped) return;
    const int64_t k0 = plan.FirstOf(job), n = plan.CountOf(job);
    const auto buf = std::make_unique_for_overwrite<char[]>(size_t(n * g.RecordSize));
    if (!ReadAt(fd, buf.get(), n * g.RecordSize, start + k0 * g.RecordSize)) {
      other = true;
      return;
    }
    for (int64_t k = 0; k < n; ++k) {
      const auto *p = reinterpret_cast<const uint8_t *>(buf.get()) + k * g.RecordSize;
      int64_t j = 0;
      const TBulkList &l = plan.ListOf(k0 + k, j);
      if (p[0] != l.Type) {
        other = true;
        return;
      }
      DecodeRecord(plan, l, j, p + 1, t, values, states);
    }
    if (!Progress) return;
    const std::lock_guard lock(reporting);
    done += n * g.RecordSize;
    if (start + done < nextReport) return;
    nextReport = start + done + reportStep;
    if (!Progress(start + done, fileSize)) stopped = true;
  });
  if (stopped) return brAborted;
  return ok && !other ? brRead : brOther;
}

bool IdtLayout::WriteBulkLists(int fd, int64_t start, const TDataTable &t, QString &Error) {
  const TBulkPlan plan(GenerationOf(IdtVersion), t);
  std::vector<const double *> values;
  std::vector<const uint8_t *> states;
  for (int c = 1; c <= t.NrOfColumns(); ++c) {
    values.push_back(TTableFill::Values(t, c));
    states.push_back(TTableFill::States(t, c));
  }
  std::atomic<int> failed{0};
  const bool ok = RunJobs(plan.Jobs(), [&](int job) {
    if (failed) return;
    const int64_t k0 = plan.FirstOf(job), n = plan.CountOf(job);
    const size_t bytes = size_t(n * IdtRecordSize);
    const auto buf = std::make_unique_for_overwrite<char[]>(bytes);
    std::memset(buf.get(), 0, bytes);
    for (int64_t k = 0; k < n; ++k) {
      auto *p = reinterpret_cast<uint8_t *>(buf.get()) + k * IdtRecordSize;
      int64_t j = 0;
      const TBulkList &l = plan.ListOf(k0 + k, j);
      p[0] = l.Type;
      EncodeRecord(plan, l, j, p + 1, t, values, states);
    }
    int error = 0;
    if (!WriteAt(fd, buf.get(), int64_t(bytes), start + k0 * IdtRecordSize, error)) failed = error;
    // The disk starts on the block now, so that the sync before the rename waits for little.
    ::sync_file_range(fd, start + k0 * IdtRecordSize, int64_t(bytes), SYNC_FILE_RANGE_WRITE);
  });
  if (ok && !failed) return true;
  Error = QString::fromLocal8Bit(std::strerror(failed ? failed.load() : EIO));
  return false;
}
