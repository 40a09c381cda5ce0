// The panel reduction of dsytrd("U"), column after column from the last: the calling thread runs
// each column's three steps and the scalar work between them, a team of helpers shares the
// steps' jobs.
#include "statistics/tridiagonalreduction.h"

#include "statistics/blasthreads.h"
#include "statistics/jobteam.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

extern "C" void dsytrd_(const char *uplo, const int *n, double *a, const int *lda, double *d,
                        double *e, double *tau, double *work, const int *lwork, int *info, size_t);
extern "C" void dgemm_(const char *transa, const char *transb, const int *m, const int *n,
                       const int *k, const double *alpha, const double *a, const int *lda,
                       const double *b, const int *ldb, const double *beta, double *c,
                       const int *ldc, size_t, size_t);

namespace {

using TLanes = double __attribute__((vector_size(32)));

// Rows and columns are cut into chunks at fixed places, multiples of Chunk from the first: no sum
// depends on how the chunks are shared among the threads.
constexpr int Chunk = 64;
// Columns reduced before the rest of the matrix is brought up to date in one product.
constexpr int PanelWidth = 32;
// The steps of each column that work on its rows alone (O(rows x panel width)) are shared from
// this many rows on; below it they take less time than sharing them would cost.
constexpr int ShareRowsFrom = 1024;
// Tiles of a block column that one job of the matrix-vector product takes.
constexpr int RunTiles = 32;

// Tiles Count (0 for the one on the diagonal) from row chunk First of block column Column.
struct TTileJob {
  int Column, First, Count;
};

int Chunks(int m) {
  return (m + Chunk - 1) / Chunk;
}

// Columns x[0 .. Width-1] (Width 1 to 4) of rows 0 .. Rows-1 of a, at their first element:
// with Axpy p[r] += sum of a(r, c) x[c] in column order, and dots[c] = a(:, c)' v in four lanes
// (row r in lane r mod 4), added up as (0 + 1) + (2 + 3). The four columns go together so that
// p and v are read once for them; one at a time gives the same bits.
template <bool Axpy, int Width>
[[gnu::always_inline]] inline void ColumnGroupOf(const double *a, int ld, int Rows, const double *v,
                                                 const double *x, double *p, double *dots) {
  const TLanes zero = {0.0, 0.0, 0.0, 0.0};
  TLanes s[Width], xs[Width];
  for (int c = 0; c < Width; ++c) {
    s[c] = zero;
    xs[c] = Axpy ? zero + x[c] : zero;
  }
  int r = 0;
  for (; r + 4 <= Rows; r += 4) {
    TLanes vr, pr;
    std::memcpy(&vr, v + r, sizeof vr);
    if constexpr (Axpy) std::memcpy(&pr, p + r, sizeof pr);
    for (int c = 0; c < Width; ++c) {
      TLanes ac;
      std::memcpy(&ac, a + size_t(c) * ld + r, sizeof ac);
      if constexpr (Axpy) pr += ac * xs[c];
      s[c] += ac * vr;
    }
    if constexpr (Axpy) std::memcpy(p + r, &pr, sizeof pr);
  }
  for (int c = 0; c < Width; ++c) {
    const double *col = a + size_t(c) * ld;
    for (int k = r; k < Rows; ++k) {
      if constexpr (Axpy) p[k] += col[k] * x[c];
      s[c][k - r] += col[k] * v[k];
    }
    dots[c] = (s[c][0] + s[c][1]) + (s[c][2] + s[c][3]);
  }
}

template <bool Axpy>
[[gnu::always_inline]] inline void ColumnGroup(const double *a, int ld, int Width, int Rows,
                                               const double *v, const double *x, double *p,
                                               double *dots) {
  switch (Width) {
    case 4:
      return ColumnGroupOf<Axpy, 4>(a, ld, Rows, v, x, p, dots);
    case 3:
      return ColumnGroupOf<Axpy, 3>(a, ld, Rows, v, x, p, dots);
    case 2:
      return ColumnGroupOf<Axpy, 2>(a, ld, Rows, v, x, p, dots);
    default:
      return ColumnGroupOf<Axpy, 1>(a, ld, Rows, v, x, p, dots);
  }
}

// out[c] = a(:, c)' v for the Cols columns of a (Rows rows, leading dimension ld).
__attribute__((target_clones("avx2", "default"))) void Dots(const double *a, int ld, int Cols,
                                                            int Rows, const double *v,
                                                            double *out) {
  for (int c = 0; c < Cols; c += 4)
    ColumnGroup<false>(a + size_t(c) * ld, ld, std::min(4, Cols - c), Rows, v, nullptr, nullptr,
                       out + c);
}

double Dot(const double *a, const double *b, int len) {
  double dot;
  Dots(a, len, 1, len, b, &dot);
  return dot;
}

// Tiles chunks of Chunk rows above the diagonal in the columns c0 .. c0 + Cols - 1 (a at the
// first tile's first element, v the reflector's vector from row 0 of the first tile): ToRows[t]
// = tile t * v(columns), ToCols[t] = tile t' * v(rows of tile t). Each group of four columns is
// read down all the tiles in one stream.
__attribute__((target_clones("avx2", "default"))) void TileProducts(
    const double *a, int ld, int Tiles, int Cols, const double *vRows, const double *vCols,
    double *ToRows, int RowStride, double *ToCols, int ColStride) {
  for (int t = 0; t < Tiles; ++t) std::fill_n(ToRows + size_t(t) * RowStride, Chunk, 0.0);
  for (int c = 0; c < Cols; c += 4)
    for (int t = 0; t < Tiles; ++t)
      ColumnGroup<true>(a + size_t(c) * ld + t * Chunk, ld, std::min(4, Cols - c), Chunk,
                        vRows + t * Chunk, vCols + c, ToRows + size_t(t) * RowStride,
                        ToCols + size_t(t) * ColStride + c);
}

// A tile on the diagonal of Size rows, its upper triangle read: Out = tile * v. Each group of
// four columns takes the rows above the group by ColumnGroup and its own triangle one by one.
__attribute__((target_clones("avx2", "default"))) void DiagonalTileProduct(const double *a, int ld,
                                                                           int Size,
                                                                           const double *v,
                                                                           double *Out) {
  double above[Chunk], below[Chunk];
  std::fill_n(above, Size, 0.0);
  for (int g = 0; g < Size; g += 4) {
    const int width = std::min(4, Size - g);
    std::fill_n(below + g, width, 0.0);
    if (g > 0) ColumnGroup<true>(a + size_t(g) * ld, ld, width, g, v, v + g, above, below + g);
    for (int c = g; c < g + width; ++c) {
      const double *col = a + size_t(c) * ld;
      for (int r = g; r < c; ++r) {
        above[r] += col[r] * v[c];
        below[c] += col[r] * v[r];
      }
      above[c] += col[c] * v[c];
    }
  }
  for (int r = 0; r < Size; ++r) Out[r] = above[r] + below[r];
}

// x -= V c1 + W c2 over Cols columns of V and W (leading dimension ld), V's first, each element
// column after column; sixteen elements of x stay in registers meanwhile.
__attribute__((target_clones("avx2", "default"))) void SubtractPanel(
    double *x, int len, const double *V, const double *c1, const double *W, const double *c2,
    int Cols, int ld) {
  const std::pair<const double *, const double *> parts[2] = {{V, c1}, {W, c2}};
  int r = 0;
  for (; r + 16 <= len; r += 16) {
    TLanes t[4];
    std::memcpy(t, x + r, sizeof t);
    for (const auto &[m, c] : parts)
      for (int q = 0; q < Cols; ++q) {
        const double *col = m + size_t(q) * ld + r;
        const TLanes f = {c[q], c[q], c[q], c[q]};
        for (int k = 0; k < 4; ++k) {
          TLanes a;
          std::memcpy(&a, col + 4 * k, sizeof a);
          t[k] -= a * f;
        }
      }
    std::memcpy(x + r, t, sizeof t);
  }
  for (; r < len; ++r)
    for (const auto &[m, c] : parts)
      for (int q = 0; q < Cols; ++q) x[r] -= m[size_t(q) * ld + r] * c[q];
}

// Column j of a (0-based) is reduced by the reflector of rows 0 .. j-1. The panel's columns
// k0 .. k1-1 keep their reflectors in a (V) and the matching columns of W, and the matrix left of
// the panel is brought up to date by V W' + W V' once the panel is done. The leading thread runs
// the steps and the scalar work between them; the team shares each step's jobs.
class TReduction {
 public:
  // Shared is false when dsytrd reduces all columns: the team's work space is then left out.
  TReduction(TDoubleArray &a, int n, TDoubleArray &d, TDoubleArray &e, TDoubleArray &tau,
             int Helpers, bool Shared)
      : FA(a.data()),
        FN(n),
        FD(d.data()),
        FE(e.data()),
        FTau(tau.data()),
        FTeam(Helpers),
        FBlocks(Chunks(n)) {
    if (!Shared) return;
    FW.resize(size_t(n) * PanelWidth);
    FV.resize(size_t(n));
    FPartials.resize(size_t(FBlocks) * FBlocks * 2 * Chunk);
    FNormSums.resize(size_t(FBlocks));
    FDotSums.resize(size_t(FBlocks));
    FLeft.resize(size_t(n) * 2 * PanelWidth);
    FRight.resize(FLeft.size());
    FTiles.reserve(size_t(FBlocks) * (FBlocks + 1));
  }

  // False when dsytrd fails.
  bool Run(int SerialBelow) {
    for (int k1 = FN; k1 > 0; k1 -= PanelWidth) {
      if (k1 < SerialBelow) {
        if (!ReduceSerially(k1)) return false;
        break;
      }
      const int k0 = std::max(0, k1 - PanelWidth);
      ReducePanel(k0, k1);
      if (k0 > 0) UpdateLeft(k0, k1);
    }
    for (int j = 1; j < FN; ++j) At(j - 1, j) = FE[j - 1];
    return true;
  }

 private:
  double &At(int r, int c) { return FA[size_t(c) * FN + r]; }
  double *Col(int c) { return FA + size_t(c) * FN; }
  double *WCol(int q) { return FW.data() + size_t(q) * FN; }
  double *RowPart(int br, int bc) { return &FPartials[(size_t(br) * FBlocks + bc) * Chunk]; }
  double *ColPart(int bc, int br) {
    return &FPartials[(size_t(FBlocks + bc) * FBlocks + br) * Chunk];
  }

  // dsytrd on the leading rows and columns 0 .. m-1, the rest reduced: their reduction does not
  // depend on the columns right of them any more.
  bool ReduceSerially(int m) {
    int info = 0, lwork = -1;
    double size = 0.0;
    dsytrd_("U", &m, FA, &FN, FD, FE, FTau, &size, &lwork, &info, 1);
    if (info != 0) return false;
    lwork = static_cast<int>(size);
    std::vector<double> work(size_t(std::max(1, lwork)));
    dsytrd_("U", &m, FA, &FN, FD, FE, FTau, work.data(), &lwork, &info, 1);
    return info == 0;
  }

  static double SumOf(const std::vector<double> &Sums, int Count) {
    double s = 0.0;
    for (int c = 0; c < Count; ++c) s += Sums[size_t(c)];
    return s;
  }

  void ReducePanel(int k0, int k1) {
    for (int j = k1 - 1; j >= k0; --j) {
      const int q = j - k0, done = k1 - 1 - j;
      const double wTop = done > 0 ? FinishW(q + 1, j + 1) : 0.0;
      const bool alone = j < ShareRowsFrom;
      FTeam.Share(
          Chunks(j + 1),
          [&](int c) {
            if (done > 0) FinishWRows(q + 1, j + 1, c);
            UpdateColumn(j, q, done, wTop, c);
          },
          alone);
      if (j == 0) {
        FD[0] = At(0, 0);
        return;
      }
      FTauNow = MakeReflector(j);
      ListTileJobs(j);
      FTeam.Share(int(FTiles.size()) + 2 * Groups(done), [&](int i) { SymvJob(i, j, q, done); });
      FTeam.Share(
          Chunks(j), [&](int b) { FormW(j, q, done, b); }, alone);
    }
    FinishW(0, k0);
    FTeam.Share(
        Chunks(k0),
        [&](int c) {
          FinishWRows(0, k0, c);
          PackRows(k0, k1 - k0, c);
        },
        k0 < ShareRowsFrom);
  }

  // Chunk c of [V W] and [W V] (rows 0 .. k0-1), the two sides of the update left of the panel
  // in one product.
  void PackRows(int k0, int width, int c) {
    const int r0 = c * Chunk, len = std::min(Chunk, k0 - r0);
    for (int q = 0; q < width; ++q) {
      const double *v = Col(k0 + q) + r0, *w = WCol(q) + r0;
      std::copy_n(v, len, FLeft.data() + size_t(q) * FN + r0);
      std::copy_n(w, len, FLeft.data() + size_t(width + q) * FN + r0);
      std::copy_n(w, len, FRight.data() + size_t(q) * FN + r0);
      std::copy_n(v, len, FRight.data() + size_t(width + q) * FN + r0);
    }
  }

  // Chunk c of column j, rows 0 .. j, brought up to date with the panel's columns reduced before
  // it, and its sum of squares of the rows 0 .. j-2, the reflector's vector.
  void UpdateColumn(int j, int q, int done, double wTop, int c) {
    const int r0 = c * Chunk, r1 = std::min(r0 + Chunk, j + 1);
    if (done > 0) {
      double wj[PanelWidth], vj[PanelWidth];
      for (int k = 0; k < done; ++k) {
        wj[k] = k == 0 ? wTop : WCol(q + 1 + k)[j];
        vj[k] = At(j, j + 1 + k);
      }
      SubtractPanel(Col(j) + r0, r1 - r0, Col(j + 1) + r0, wj, WCol(q + 1) + r0, vj, done, FN);
    }
    const int x1 = std::min(r1, j - 1);
    if (r0 < x1) FNormSums[size_t(c)] = Dot(Col(j) + r0, Col(j) + r0, x1 - r0);
  }

  // dlarfg's reflector for column j: its vector replaces rows 0 .. j-2, and v (with its 1 in
  // row j-1) goes to FV. Returns tau.
  double MakeReflector(int j) {
    const double alpha = At(j - 1, j), norm = std::sqrt(SumOf(FNormSums, Chunks(j - 1)));
    double beta = alpha, tau = 0.0, scale = 1.0;
    if (norm != 0.0) {
      beta = -std::copysign(std::hypot(alpha, norm), alpha);
      tau = (beta - alpha) / beta;
      scale = 1.0 / (alpha - beta);
    }
    double *col = Col(j);
    for (int r = 0; r < j - 1; ++r) FV[size_t(r)] = col[r] *= scale;
    FV[size_t(j - 1)] = col[j - 1] = 1.0;
    FD[j] = col[j];
    FE[j - 1] = beta;
    FTau[j - 1] = tau;
    return tau;
  }

  // The jobs of y = A v (A the rows and columns 0 .. j-1, v the reflector's vector): runs of up
  // to RunTiles tiles of a block column of chunks, the block columns from the widest, each with
  // its tile on the diagonal.
  void ListTileJobs(int j) {
    FTiles.clear();
    for (int bc = Chunks(j) - 1; bc >= 0; --bc) {
      for (int t = 0; t < bc; t += RunTiles) FTiles.push_back({bc, t, std::min(RunTiles, bc - t)});
      FTiles.push_back({bc, bc, 0});
    }
  }

  static int Groups(int Columns) { return (Columns + 3) / 4; }

  // Job i: a run of tiles, or after them the products W' v and V' v of the panel's columns
  // reduced before, four columns a job.
  void SymvJob(int i, int j, int q, int done) {
    const int tiles = int(FTiles.size());
    if (i >= tiles) {
      const int g = (i - tiles) / 2, k = 4 * g, cols = std::min(4, done - k);
      if ((i - tiles) % 2 == 0)
        Dots(WCol(q + 1 + k), FN, cols, j, FV.data(), FWv + k);
      else
        Dots(Col(j + 1 + k), FN, cols, j, FV.data(), FVv + k);
      return;
    }
    const TTileJob &job = FTiles[size_t(i)];
    const int c0 = job.Column * Chunk, cols = std::min(Chunk, j - c0);
    if (job.Count == 0) {
      DiagonalTileProduct(Col(c0) + c0, FN, cols, FV.data() + c0, RowPart(job.Column, job.Column));
      return;
    }
    const int r0 = job.First * Chunk;
    TileProducts(Col(c0) + r0, FN, job.Count, cols, FV.data() + r0, FV.data() + c0,
                 RowPart(job.First, job.Column), FBlocks * Chunk, ColPart(job.Column, job.First),
                 Chunk);
  }

  // Chunk b of w = tau (A v - V W' v - W V' v), and its part of w' v.
  void FormW(int j, int q, int done, int b) {
    const int blocks = Chunks(j), r0 = b * Chunk, len = std::min(Chunk, j - r0);
    double t[Chunk];
    for (int r = 0; r < len; ++r) {
      double y = 0.0;
      for (int bc = b; bc < blocks; ++bc) y += RowPart(b, bc)[r];
      for (int br = 0; br < b; ++br) y += ColPart(b, br)[r];
      t[r] = y;
    }
    if (done > 0) SubtractPanel(t, len, Col(j + 1) + r0, FWv, WCol(q + 1) + r0, FVv, done, FN);
    double *w = WCol(q) + r0;
    for (int r = 0; r < len; ++r) w[r] = FTauNow * t[r];
    FDotSums[size_t(b)] = Dot(w, FV.data() + r0, len);
  }

  // alpha = -tau/2 w' v for W's column q, of m rows, and w's element m - 1 after w += alpha v,
  // which the next column's update needs before the team has made it.
  double FinishW(int q, int m) {
    FAlpha = -0.5 * FTauNow * SumOf(FDotSums, Chunks(m));
    return WCol(q)[m - 1] + FAlpha;
  }

  void FinishWRows(int q, int m, int c) {
    double *w = WCol(q);
    for (int r = c * Chunk, r1 = std::min(r + Chunk, m); r < r1; ++r)
      w[r] += FAlpha * FV[size_t(r)];
  }

  // The upper triangle of the rows and columns 0 .. k0-1 minus V W' + W V' of the panel k0 .. k1-1,
  // one block column of chunks per job, the widest first.
  void UpdateLeft(int k0, int k1) {
    const int blocks = Chunks(k0), depth = 2 * (k1 - k0);
    const double minus = -1.0, one = 1.0;
    FTeam.Share(blocks, [&](int i) {
      const int bc = blocks - 1 - i, c0 = bc * Chunk, cols = std::min(Chunk, k0 - c0),
                rows = c0 + cols;
      dgemm_("N", "T", &rows, &cols, &depth, &minus, FLeft.data(), &FN, FRight.data() + c0, &FN,
             &one, Col(c0), &FN, 1, 1);
    });
  }

  double *const FA;
  const int FN;
  double *const FD, *const FE, *const FTau;
  TJobTeam FTeam;
  const int FBlocks;
  std::vector<double> FW, FV, FPartials, FNormSums, FDotSums, FLeft, FRight;
  std::vector<TTileJob> FTiles;
  double FWv[PanelWidth] = {}, FVv[PanelWidth] = {};
  double FTauNow = 0.0, FAlpha = 0.0;
};

}  // namespace

bool TridiagonaliseOnThreads(TDoubleArray &a, int n, TDoubleArray &d, TDoubleArray &e,
                             TDoubleArray &tau, int NThreads, int SerialBelow) {
  KeepBlasInCallingThread();
  const bool shared = n >= SerialBelow;
  TReduction reduction(a, n, d, e, tau, shared ? std::max(0, NThreads - 1) : 0, shared);
  return reduction.Run(SerialBelow);
}
