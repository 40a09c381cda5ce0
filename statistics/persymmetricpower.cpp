// Products of commuting persymmetric matrices on half their elements, shared by the work pool.
#include "statistics/persymmetricpower.h"

#include "foundation/calcprogress.h"
#include "foundation/processors.h"
#include "matrix/workpool.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// A tile of C summed in registers: each row of B is read once for its rows. Written with
// vectors of four lanes (two per tile row) so that the sums stay in the sixteen registers of
// AVX2; the compiler's own vectors of a wider tile spilled them.
using TLanes = double __attribute__((vector_size(32)));
constexpr int BlockRows = 6, TileColumns = 8;
// Blocks of rows a job takes: their rows of A and a panel of B stay in the core's cache.
constexpr int JobBlocks = 4;
// Below this size the products run in the calling thread.
constexpr int ParallelSize = 96;

// The last column of every row holding a non-zero element (-1 for a zero row): the powers of a
// Hessenberg matrix end their rows early until they fill up.
std::vector<int> LastNonZero(const TSquare &b, int m) {
  std::vector<int> last(size_t(m), -1);
  for (int k = 0; k < m; ++k) {
    const double *row = b.data() + size_t(k) * m;
    for (int j = m - 1; j >= 0; --j)
      if (row[j] != 0) {
        last[size_t(k)] = j;
        break;
      }
  }
  return last;
}

// One tile of rows i0 .. i0 + BlockRows - 1 and columns j0 .. j0 + TileColumns - 1 of C = A·B,
// summed over k in kBegin .. kEnd - 1 in ascending order in registers; panel holds the tile's
// columns of B, row after row.
__attribute__((target_clones("avx2", "default"))) void ProductTile(
    const double *__restrict a, const double *__restrict panel, int m, int i0, int j0, int kBegin,
    int kEnd, double *__restrict c) {
  TLanes acc[BlockRows][2] = {};
  for (int k = kBegin; k < kEnd; ++k) {
    const double *bk = panel + size_t(k) * TileColumns;
    TLanes b0, b1;
    std::memcpy(&b0, bk, sizeof b0);
    std::memcpy(&b1, bk + 4, sizeof b1);
    for (int r = 0; r < BlockRows; ++r) {
      const double ark = a[size_t(i0 + r) * m + k];
      const TLanes av = {ark, ark, ark, ark};
      acc[r][0] += av * b0;
      acc[r][1] += av * b1;
    }
  }
  for (int r = 0; r < BlockRows; ++r) {
    double *cr = c + size_t(i0 + r) * m + j0;
    std::memcpy(cr, &acc[r][0], sizeof acc[r][0]);
    std::memcpy(cr + 4, &acc[r][1], sizeof acc[r][1]);
  }
}

// B cut into panels of TileColumns columns (the last one filled up with zeros), each stored row
// after row, so that a tile reads its columns of B as one stream; with the first row each whole
// panel's tiles start from (the rows before it hold only zeros in its columns).
struct TPanels {
  std::vector<double> Values;
  std::vector<int> KBegin;
  const double *Panel(int t, int m) const {
    return Values.data() + size_t(t) * m * TileColumns;
  }
};

// Runs job(0) .. job(count - 1): in the calling thread for a small m, else shared by the work
// pool; false when CalcAbort stopped them (watched where asked).
bool RunJobs(int m, int count, const std::function<void(int)> &job, bool watchAbort) {
  if (m < ParallelSize) {
    if (watchAbort && CalcAbort.load()) return false;
    for (int j = 0; j < count; ++j) job(j);
    return true;
  }
  TWorkPool pool(count, job);
  const int cores = UsableProcessorCount();
  return pool.Run(std::min(cores, count), watchAbort);
}

TPanels PackPanels(const TSquare &b, const std::vector<int> &last, int m) {
  TPanels p;
  const int panels = (m + TileColumns - 1) / TileColumns;
  p.Values.resize(size_t(panels) * m * TileColumns);
  RunJobs(
      m, panels,
      [&](int t) {
        const int columns = std::min(TileColumns, m - t * TileColumns);
        double *panel = p.Values.data() + size_t(t) * m * TileColumns;
        for (int k = 0; k < m; ++k, panel += TileColumns) {
          std::memcpy(panel, b.data() + size_t(k) * m + size_t(t) * TileColumns,
                      sizeof(double) * columns);
          std::fill(panel + columns, panel + TileColumns, 0.0);
        }
      },
      false);
  int kBegin = 0;
  for (int t = 0; t < m / TileColumns; ++t) {
    while (kBegin < m && last[size_t(kBegin)] < t * TileColumns) ++kBegin;
    p.KBegin.push_back(kBegin);
  }
  return p;
}

// The whole tiles of row i0's block on and above the anti-diagonal: its width is m - i0.
int WholeTiles(int m, int i0, int rows) {
  return rows == BlockRows ? (m - i0) / TileColumns : 0;
}

// Rows i0 .. i0 + rows - 1 of C = A·B in the columns past the block's whole tiles up to
// m - 1 - i0, in plain loops: each element sums its terms over k in ascending order (a zero term
// changes no sum). They are read from the panels, one after the other.
void RemainderColumns(const double *a, const TPanels &panels, const int *last, int m, int i0,
                      int rows, double *c) {
  const int width = m - i0;
  for (int t = WholeTiles(m, i0, rows); t * TileColumns < width; ++t) {
    const int j0 = t * TileColumns, j1 = std::min(width, j0 + TileColumns);
    const double *panel = panels.Panel(t, m);
    for (int r = 0; r < rows; ++r)
      std::fill(c + size_t(i0 + r) * m + j0, c + size_t(i0 + r) * m + j1, 0.0);
    for (int k = 0; k < m; ++k) {
      const int end = std::min(j1, last[k] + 1);
      const double *bk = panel + size_t(k) * TileColumns - j0;
      for (int r = 0; r < rows; ++r) {
        const double aik = a[size_t(i0 + r) * m + k];
        if (aik == 0) continue;
        double *ci = c + size_t(i0 + r) * m;
        for (int j = j0; j < end; ++j) ci[j] += aik * bk[j];
      }
    }
  }
}

// The elements of rows i0 .. i0 + rows - 1 of C = A·B on and above the anti-diagonal of row i0
// (the later rows' extra elements are mirrored over afterwards), for the blocks of BlockRows rows
// from first to last: panel after panel, so that a panel of B serves every block of the job while
// it stays in the cache.
void ProductBlocks(const double *a, const TPanels &panels, const int *last, int m, int first,
                   int end, double *c) {
  const int tiles = WholeTiles(m, first * BlockRows, std::min(BlockRows, m - first * BlockRows));
  for (int t = 0; t < tiles; ++t)
    for (int block = first; block < end; ++block) {
      const int i0 = block * BlockRows;
      if (t < WholeTiles(m, i0, std::min(BlockRows, m - i0)))
        ProductTile(a, panels.Panel(t, m), m, i0, t * TileColumns, panels.KBegin[size_t(t)], m,
                    c);
    }
  for (int block = first; block < end; ++block) {
    const int i0 = block * BlockRows;
    RemainderColumns(a, panels, last, m, i0, std::min(BlockRows, m - i0), c);
  }
}

// The elements below the anti-diagonal from their mirror images above it, in squares of
// MirrorBlock rows and columns, so that the columns read stay in the cache; a job takes a band
// of rows (it reads only elements above the anti-diagonal, which no job writes).
constexpr int MirrorBlock = 32;
void MirrorAntiDiagonal(TSquare &c, int m) {
  RunJobs(
      m, (m + MirrorBlock - 1) / MirrorBlock,
      [&](int band) {
        const int i0 = band * MirrorBlock, i1 = std::min(m, i0 + MirrorBlock);
        for (int j0 = std::max(0, m - i1); j0 < m; j0 += MirrorBlock)
          for (int i = i0; i < i1; ++i)
            for (int j = std::max(j0, m - i); j < std::min(m, j0 + MirrorBlock); ++j)
              c[size_t(i) * m + j] = c[size_t(m - 1 - j) * m + (m - 1 - i)];
      },
      false);
}

// The progress steps of a block of rows: their multiply-adds in millions.
double JobSteps(int m, int i0) {
  return std::min(BlockRows, m - i0) * double(m - i0) * m * 1e-6;
}

// C = A·B; false, C unfinished, when CalcAbort was set. A job takes JobBlocks blocks of rows;
// every element of C is written by a tile, a remainder or the mirror.
bool Product(const TSquare &a, const TSquare &b, int m, TSquare &c) {
  c.resize(a.size());
  const std::vector<int> last = LastNonZero(b, m);
  const TPanels panels = PackPanels(b, last, m);
  const int blocks = (m + BlockRows - 1) / BlockRows, jobs = (blocks + JobBlocks - 1) / JobBlocks;
  const auto job = [&](int j) {
    const int first = j * JobBlocks, end = std::min(blocks, first + JobBlocks);
    ProductBlocks(a.data(), panels, last.data(), m, first, end, c.data());
    double steps = 0;
    for (int block = first; block < end; ++block) steps += JobSteps(m, block * BlockRows);
    CalcProgressCount.fetch_add(steps, std::memory_order_relaxed);
  };
  if (!RunJobs(m, jobs, job, true)) return false;
  MirrorAntiDiagonal(c, m);
  return true;
}

// The products of the power of n: a square each halving and one more factor for each odd n.
int ProductCount(int n) {
  return n <= 1 ? 0 : ProductCount(n / 2) + 1 + n % 2;
}

}  // namespace

double PersymmetricPowerSteps(int m, int n) {
  double steps = 0;
  for (int i0 = 0; i0 < m; i0 += BlockRows) steps += JobSteps(m, i0);
  return steps * ProductCount(n);
}

TSquare PersymmetricPower(const TSquare &H, int m, int n, int &e) {
  if (n == 1) {
    e = 0;
    return H;
  }
  int half = 0;
  const TSquare v = PersymmetricPower(H, m, n / 2, half);
  TSquare w;
  if (v.empty() || !Product(v, v, m, w)) return {};
  e = 2 * half;
  // W·H rather than H·W (they commute): the rows of H end one past the diagonal.
  if (TSquare x; n % 2 == 1) {
    if (!Product(w, H, m, x)) return {};
    w = std::move(x);
  }
  const size_t centre = size_t(m / 2) * m + m / 2;
  if (w[centre] > 1e140) {
    for (double &x : w) x *= 1e-140;
    e += 140;
  }
  return w;
}
