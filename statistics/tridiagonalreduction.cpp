// The panel reduction of dsytrd("U"), column after column from the last, with every product
// shared by a team of threads that meets at a barrier four times per column.
#include "statistics/tridiagonalreduction.h"

#include "foundation/calcprogress.h"
#include "matrix/workpool.h"
#include "statistics/teambarrier.h"

#include <algorithm>
#include <atomic>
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

// Returns the dot product of col and v (len elements) and adds col * x to p, element by element.
// The dot product has sixteen lanes, so the additions do not wait for each other.
template <bool Axpy>
inline double DotAxpy(const double *col, const double *v, int len, double x, double *p) {
  TLanes s[4] = {};
  const TLanes xs = {x, x, x, x};
  int r = 0;
  for (; r + 16 <= len; r += 16)
    for (int k = 0; k < 4; ++k) {
      TLanes a, b;
      std::memcpy(&a, col + r + 4 * k, sizeof a);
      std::memcpy(&b, v + r + 4 * k, sizeof b);
      s[k] += a * b;
      if constexpr (Axpy) {
        std::memcpy(&b, p + r + 4 * k, sizeof b);
        b += a * xs;
        std::memcpy(p + r + 4 * k, &b, sizeof b);
      }
    }
  double tail[16] = {};
  for (int k = 0; r + k < len; ++k) {
    tail[k] = col[r + k] * v[r + k];
    if constexpr (Axpy) p[r + k] += col[r + k] * x;
  }
  return AddLanes(s, tail);
}

__attribute__((target_clones("avx2", "default"))) double Dot(const double *a, const double *b,
                                                             int len) {
  return DotAxpy<false>(a, b, len, 0.0, nullptr);
}

// A tile of rows r0 .. r0 + Rows - 1 and columns c0 .. c0 + Cols - 1 above the diagonal (a at its
// first element): ToRows = tile * v(columns), column by column; ToCols = tile' * v(rows).
__attribute__((target_clones("avx2", "default"))) void TileProducts(
    const double *a, int ld, int Rows, int Cols, const double *vRows, const double *vCols,
    double *ToRows, double *ToCols) {
  std::fill_n(ToRows, Rows, 0.0);
  for (int c = 0; c < Cols; ++c)
    ToCols[c] = DotAxpy<true>(a + size_t(c) * ld, vRows, Rows, vCols[c], ToRows);
}

// A tile on the diagonal of Size rows, its upper triangle read: Out = tile * v.
__attribute__((target_clones("avx2", "default"))) void DiagonalTileProduct(const double *a, int ld,
                                                                           int Size,
                                                                           const double *v,
                                                                           double *Out) {
  double above[Chunk], below[Chunk];
  std::fill_n(above, Size, 0.0);
  for (int c = 0; c < Size; ++c) {
    const double *col = a + size_t(c) * ld;
    below[c] = DotAxpy<true>(col, v, c, v[c], above);
    above[c] += col[c] * v[c];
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

// The state the team shares. Column j of a (0-based) is reduced by the reflector of rows 0 .. j-1;
// the panel's columns k0 .. k1-1 keep their reflectors in a (V) and the matching columns of W,
// and the matrix left of the panel is brought up to date by V W' + W V' once the panel is done.
class TReduction {
 public:
  TReduction(TDoubleArray &a, int n, TDoubleArray &d, TDoubleArray &e, TDoubleArray &tau,
             int Members)
      : FA(a.data()), FN(n), FD(d.data()), FE(e.data()), FTau(tau.data()), FMembers(Members),
        FBarrier(Members), FBlocks(Chunks(n)), FW(size_t(n) * PanelWidth), FV(size_t(n)),
        FPartials(size_t(FBlocks) * FBlocks * 2 * Chunk), FNormSums(size_t(FBlocks)),
        FDotSums(size_t(FBlocks)) {}

  void Run(int p) {
    int phase = 0;
    for (int k1 = FN; k1 > 0; k1 -= PanelWidth) {
      const int k0 = std::max(0, k1 - PanelWidth);
      ReducePanel(p, k0, k1, phase);
      if (k0 == 0) break;
      FBarrier.Wait();
      UpdateLeft(k0, k1, phase++);
      FBarrier.Wait();
    }
  }

 private:
  double &At(int r, int c) { return FA[size_t(c) * FN + r]; }
  double *Col(int c) { return FA + size_t(c) * FN; }
  double *WCol(int q) { return FW.data() + size_t(q) * FN; }
  double *RowPart(int br, int bc) { return &FPartials[(size_t(br) * FBlocks + bc) * Chunk]; }
  double *ColPart(int bc, int br) {
    return &FPartials[(size_t(FBlocks + bc) * FBlocks + br) * Chunk];
  }

  // Member p's rows of 0 .. m-1: whole chunks, as the same members own them in every phase of a
  // column and of the next one.
  std::pair<int, int> OwnChunks(int p, int m) const {
    const int n = Chunks(m);
    return {n * p / FMembers, n * (p + 1) / FMembers};
  }

  static double SumOf(const std::vector<double> &Sums, int Count) {
    double s = 0.0;
    for (int c = 0; c < Count; ++c) s += Sums[size_t(c)];
    return s;
  }

  // Job indices of a phase shared at run time; the counter of the next phase is reset meanwhile.
  template <class Job>
  void Share(int Jobs, int phase, Job job) {
    if (phase >= 0) FNext[(phase + 1) & 1].store(0);
    std::atomic<int> &next = FNext[phase & 1];
    for (int i = next.fetch_add(1); i < Jobs; i = next.fetch_add(1)) job(i);
  }

  void ReducePanel(int p, int k0, int k1, int &phase) {
    double tauLast = 0.0, wTop = 0.0;
    for (int j = k1 - 1; j >= k0; --j) {
      const int q = j - k0, done = k1 - 1 - j;
      if (done > 0) wTop = FinishW(p, q + 1, j + 1, tauLast);
      UpdateColumn(p, j, q, done, wTop);
      FBarrier.Wait();
      if (j == 0) {
        if (p == 0) FD[0] = At(0, 0);
        return;
      }
      const double tau = MakeReflector(p, j);
      FBarrier.Wait();
      if (p == 0) At(j - 1, j) = 1.0;
      Share(Chunks(j) + 2 * done, phase++, [&](int i) { SymvJob(i, j, q, done); });
      FBarrier.Wait();
      FormW(p, j, q, done, tau);
      FBarrier.Wait();
      tauLast = tau;
    }
    FinishW(p, 0, k0, tauLast);
  }

  // Column j, rows 0 .. j, brought up to date with the panel's columns reduced before it, and the
  // chunk sums of squares of its rows 0 .. j-2, the reflector's vector.
  void UpdateColumn(int p, int j, int q, int done, double wTop) {
    double wj[PanelWidth], vj[PanelWidth];
    for (int k = 0; k < done; ++k) {
      wj[k] = k == 0 ? wTop : WCol(q + 1 + k)[j];
      vj[k] = At(j, j + 1 + k);
    }
    const auto [c0, c1] = OwnChunks(p, j + 1);
    for (int c = c0; c < c1; ++c) {
      const int r0 = c * Chunk, r1 = std::min(r0 + Chunk, j + 1);
      if (done > 0)
        SubtractPanel(Col(j) + r0, r1 - r0, Col(j + 1) + r0, wj, WCol(q + 1) + r0, vj, done, FN);
      const int x1 = std::min(r1, j - 1);
      if (r0 < x1) FNormSums[size_t(c)] = Dot(Col(j) + r0, Col(j) + r0, x1 - r0);
    }
  }

  // dlarfg's reflector for column j, computed alike by every member; each scales its own rows of
  // the vector. Returns tau.
  double MakeReflector(int p, int j) {
    const double alpha = At(j - 1, j), norm = std::sqrt(SumOf(FNormSums, Chunks(j - 1)));
    double beta = alpha, tau = 0.0, scale = 1.0;
    if (norm != 0.0) {
      beta = -std::copysign(std::hypot(alpha, norm), alpha);
      tau = (beta - alpha) / beta;
      scale = 1.0 / (alpha - beta);
    }
    const auto [c0, c1] = OwnChunks(p, j + 1);
    for (int r = c0 * Chunk, r1 = std::min(c1 * Chunk, j - 1); r < r1; ++r)
      FV[size_t(r)] = At(r, j) *= scale;
    if (p == 0) {
      FV[size_t(j - 1)] = 1.0;
      FD[j] = At(j, j);
      FE[j - 1] = beta;
      FTau[j - 1] = tau;
    }
    return tau;
  }

  // Job i of y = A v (A the rows and columns 0 .. j-1, v the reflector's vector): the block
  // columns of chunks, the widest first, and after them the products W' v and V' v of the panel's
  // columns reduced before.
  void SymvJob(int i, int j, int q, int done) {
    const int blocks = Chunks(j);
    if (i >= blocks) {
      const int k = (i - blocks) / 2, col = q + 1 + k;
      if ((i - blocks) % 2 == 0)
        FWv[k] = Dot(WCol(col), FV.data(), j);
      else
        FVv[k] = Dot(Col(j + 1 + k), FV.data(), j);
      return;
    }
    const int bc = blocks - 1 - i, c0 = bc * Chunk, cols = std::min(Chunk, j - c0);
    for (int br = 0; br < bc; ++br)
      TileProducts(Col(c0) + br * Chunk, FN, Chunk, cols, FV.data() + br * Chunk, FV.data() + c0,
                   RowPart(br, bc), ColPart(bc, br));
    DiagonalTileProduct(Col(c0) + c0, FN, cols, FV.data() + c0, RowPart(bc, bc));
  }

  // w = tau (A v - V W' v - W V' v) on the member's rows, with the chunk sums of w' v.
  void FormW(int p, int j, int q, int done, double tau) {
    const int blocks = Chunks(j);
    const auto [c0, c1] = OwnChunks(p, j);
    double *w = WCol(q);
    for (int b = c0; b < c1; ++b) {
      const int r0 = b * Chunk, len = std::min(Chunk, j - r0);
      double t[Chunk];
      for (int r = 0; r < len; ++r) {
        double y = 0.0;
        for (int bc = b; bc < blocks; ++bc) y += RowPart(b, bc)[r];
        for (int br = 0; br < b; ++br) y += ColPart(b, br)[r];
        t[r] = y;
      }
      if (done > 0) SubtractPanel(t, len, Col(j + 1) + r0, FWv, WCol(q + 1) + r0, FVv, done, FN);
      for (int r = 0; r < len; ++r) w[r0 + r] = tau * t[r];
      FDotSums[size_t(b)] = Dot(w + r0, FV.data() + r0, len);
      if (r0 + len == j) FWTop = w[j - 1];
    }
  }

  // w += alpha v with alpha = -tau/2 w' v, on the member's rows 0 .. m-1 of W's column q. Returns
  // w's element m - 1, the one every member needs next.
  double FinishW(int p, int q, int m, double tau) {
    const double alpha = -0.5 * tau * SumOf(FDotSums, Chunks(m));
    const auto [c0, c1] = OwnChunks(p, m);
    double *w = WCol(q);
    for (int r = c0 * Chunk, r1 = std::min(c1 * Chunk, m); r < r1; ++r) w[r] += alpha * FV[size_t(r)];
    return FWTop + alpha;
  }

  // The upper triangle of the rows and columns 0 .. k0-1 minus V W' + W V' of the panel k0 .. k1-1,
  // one block column of chunks per job, the widest first.
  void UpdateLeft(int k0, int k1, int phase) {
    const int blocks = Chunks(k0), width = k1 - k0;
    const double minus = -1.0, one = 1.0;
    Share(blocks, phase, [&](int i) {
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
  const int FMembers;
  TTeamBarrier FBarrier;
  const int FBlocks;
  std::vector<double> FW, FV, FPartials, FNormSums, FDotSums;
  double FWv[PanelWidth] = {}, FVv[PanelWidth] = {};
  double FWTop = 0.0;
  std::atomic<int> FNext[2] = {0, 0};
};

}  // namespace

bool TridiagonaliseOnThreads(TDoubleArray &a, int n, TDoubleArray &d, TDoubleArray &e,
                             TDoubleArray &tau, int NThreads) {
  const int members = std::max(1, NThreads);
  TReduction reduction(a, n, d, e, tau, members);
  TQuietCalcProgress quiet;
  // Each member runs on a thread of its own: none can end before all have met at the barrier.
  TWorkPool pool(members, [&](int p) { reduction.Run(p); });
  if (!pool.Run(members, false)) return false;
  for (int j = 1; j < n; ++j) a[size_t(j) * n + j - 1] = e[size_t(j - 1)];
  return true;
}
