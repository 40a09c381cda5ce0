// The panel reduction of dsytrd("U"), column after column from the last, with every product
// shared by a team of threads that meets at a barrier four times per column.
#include "statistics/tridiagonalreduction.h"

#include "statistics/jobteam.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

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
// Tiles of a block column that one job of the matrix-vector product takes.
constexpr int RunTiles = 4;

// Tiles Count (0 for the one on the diagonal) from row chunk First of block column Column.
struct TTileJob {
  int Column, First, Count;
};

int Chunks(int m) {
  return (m + Chunk - 1) / Chunk;
}

// The sixteen lane sums of a dot product (element i in lane i mod 16), added up in one order.
double AddLanes(const TLanes s[4], const double *tail) {
  double lane[16];
  std::memcpy(lane, s, sizeof lane);
  for (int k = 0; k < 16; ++k) lane[k] += tail[k];
  double t[4];
  for (int k = 0; k < 4; ++k) t[k] = (lane[k] + lane[4 + k]) + (lane[8 + k] + lane[12 + k]);
  return (t[0] + t[1]) + (t[2] + t[3]);
}

// The dot product of a and b in sixteen lanes (element i in lane i mod 16), so that the
// additions do not wait for each other.
__attribute__((target_clones("avx2", "default"))) double Dot(const double *a, const double *b,
                                                             int len) {
  TLanes s[4] = {};
  int i = 0;
  for (; i + 16 <= len; i += 16)
    for (int k = 0; k < 4; ++k) {
      TLanes x, y;
      std::memcpy(&x, a + i + 4 * k, sizeof x);
      std::memcpy(&y, b + i + 4 * k, sizeof y);
      s[k] += x * y;
    }
  double tail[16] = {};
  for (int k = 0; i + k < len; ++k) tail[k] = a[i + k] * b[i + k];
  return AddLanes(s, tail);
}

// Columns x[0 .. Width-1] (Width 1 to 4) of rows 0 .. Rows-1 (a multiple of 4) of a, at their
// first element: p[r] += sum of a(r, c) x[c] in column order, and dots[c] = a(:, c)' v in four
// lanes (row r in lane r mod 4), added up as (0 + 1) + (2 + 3). The four columns go together
// so that p and v are read once for them; one at a time gives the same bits.
[[gnu::always_inline]] inline void ColumnGroup(const double *a, int ld, int Width, int Rows,
                                               const double *v, const double *x, double *p,
                                               double *dots) {
  TLanes s[4] = {}, xs[4];
  for (int c = 0; c < Width; ++c) xs[c] = TLanes{x[c], x[c], x[c], x[c]};
  for (int r = 0; r < Rows; r += 4) {
    TLanes vr, pr;
    std::memcpy(&vr, v + r, sizeof vr);
    std::memcpy(&pr, p + r, sizeof pr);
    for (int c = 0; c < Width; ++c) {
      TLanes ac;
      std::memcpy(&ac, a + size_t(c) * ld + r, sizeof ac);
      pr += ac * xs[c];
      s[c] += ac * vr;
    }
    std::memcpy(p + r, &pr, sizeof pr);
  }
  for (int c = 0; c < Width; ++c) dots[c] = (s[c][0] + s[c][1]) + (s[c][2] + s[c][3]);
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
      ColumnGroup(a + size_t(c) * ld + t * Chunk, ld, std::min(4, Cols - c), Chunk,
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
    if (g > 0) ColumnGroup(a + size_t(g) * ld, ld, width, g, v, v + g, above, below + g);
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

// x -= V c1 + W c2 over Cols columns of V and W (leading dimension ld), V's first.
__attribute__((target_clones("avx2", "default"))) void SubtractPanel(
    double *x, int len, const double *V, const double *c1, const double *W, const double *c2,
    int Cols, int ld) {
  for (const auto &[m, c] : {std::pair{V, c1}, std::pair{W, c2}})
    for (int q = 0; q < Cols; ++q) {
      const double *col = m + size_t(q) * ld, f = c[q];
      for (int r = 0; r < len; ++r) x[r] -= col[r] * f;
    }
}

// Column j of a (0-based) is reduced by the reflector of rows 0 .. j-1. The panel's columns
// k0 .. k1-1 keep their reflectors in a (V) and the matching columns of W, and the matrix left of
// the panel is brought up to date by V W' + W V' once the panel is done. The leading thread runs
// the steps and the scalar work between them; the team shares each step's jobs.
class TReduction {
 public:
  TReduction(TDoubleArray &a, int n, TDoubleArray &d, TDoubleArray &e, TDoubleArray &tau,
             int Helpers)
      : FA(a.data()), FN(n), FD(d.data()), FE(e.data()), FTau(tau.data()), FTeam(Helpers),
        FBlocks(Chunks(n)), FW(size_t(n) * PanelWidth), FV(size_t(n)),
        FPartials(size_t(FBlocks) * FBlocks * 2 * Chunk), FNormSums(size_t(FBlocks)),
        FDotSums(size_t(FBlocks)) {
    FTiles.reserve(size_t(FBlocks) * (FBlocks + 1));
  }

  void Run() {
    for (int k1 = FN; k1 > 0; k1 -= PanelWidth) {
      const int k0 = std::max(0, k1 - PanelWidth);
      ReducePanel(k0, k1);
      if (k0 > 0) UpdateLeft(k0, k1);
    }
    for (int j = 1; j < FN; ++j) At(j - 1, j) = FE[j - 1];
  }

 private:
  double &At(int r, int c) { return FA[size_t(c) * FN + r]; }
  double *Col(int c) { return FA + size_t(c) * FN; }
  double *WCol(int q) { return FW.data() + size_t(q) * FN; }
  double *RowPart(int br, int bc) { return &FPartials[(size_t(br) * FBlocks + bc) * Chunk]; }
  double *ColPart(int bc, int br) {
    return &FPartials[(size_t(FBlocks + bc) * FBlocks + br) * Chunk];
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
      FTeam.Share(Chunks(j + 1), [&](int c) {
        if (done > 0) FinishWRows(q + 1, j + 1, c);
        UpdateColumn(j, q, done, wTop, c);
      });
      if (j == 0) {
        FD[0] = At(0, 0);
        return;
      }
      FTauNow = MakeReflector(j);
      ListTileJobs(j);
      FTeam.Share(int(FTiles.size()) + 2 * done, [&](int i) { SymvJob(i, j, q, done); });
      FTeam.Share(Chunks(j), [&](int b) { FormW(j, q, done, b); });
    }
    FinishW(0, k0);
    FTeam.Share(Chunks(k0), [&](int c) { FinishWRows(0, k0, c); });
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

  // Job i: a run of tiles, or after them the products W' v and V' v of the panel's columns
  // reduced before.
  void SymvJob(int i, int j, int q, int done) {
    const int tiles = int(FTiles.size());
    if (i >= tiles) {
      const int k = (i - tiles) / 2;
      if ((i - tiles) % 2 == 0)
        FWv[k] = Dot(WCol(q + 1 + k), FV.data(), j);
      else
        FVv[k] = Dot(Col(j + 1 + k), FV.data(), j);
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
    for (int r = c * Chunk, r1 = std::min(r + Chunk, m); r < r1; ++r) w[r] += FAlpha * FV[size_t(r)];
  }

  // The upper triangle of the rows and columns 0 .. k0-1 minus V W' + W V' of the panel k0 .. k1-1,
  // one block column of chunks per job, the widest first.
  void UpdateLeft(int k0, int k1) {
    const int blocks = Chunks(k0), width = k1 - k0;
    const double minus = -1.0, one = 1.0;
    FTeam.Share(blocks, [&](int i) {
      const int bc = blocks - 1 - i, c0 = bc * Chunk, cols = std::min(Chunk, k0 - c0),
                rows = c0 + cols;
      dgemm_("N", "T", &rows, &cols, &width, &minus, Col(k0), &FN, WCol(0) + c0, &FN, &one, Col(c0),
             &FN, 1, 1);
      dgemm_("N", "T", &rows, &cols, &width, &minus, WCol(0), &FN, Col(k0) + c0, &FN, &one,
             Col(c0), &FN, 1, 1);
    });
  }

  double *const FA;
  const int FN;
  double *const FD, *const FE, *const FTau;
  TJobTeam FTeam;
  const int FBlocks;
  std::vector<double> FW, FV, FPartials, FNormSums, FDotSums;
  std::vector<TTileJob> FTiles;
  double FWv[PanelWidth] = {}, FVv[PanelWidth] = {};
  double FTauNow = 0.0, FAlpha = 0.0;
};

}  // namespace

bool TridiagonaliseOnThreads(TDoubleArray &a, int n, TDoubleArray &d, TDoubleArray &e,
                             TDoubleArray &tau, int NThreads) {
  TReduction reduction(a, n, d, e, tau, std::max(0, NThreads - 1));
  reduction.Run();
  return true;
}
