// The k-means window's calculations.
#include "learning/kmeanscalc.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "statistics/clustering.h"

#include <cmath>
#include <cstdlib>
#include <utility>

std::unique_ptr<TMatrix> KMeansData(const TDataTable &Data, const std::vector<int> &Columns,
                                    bool Standardize,
                                    const std::function<void(int Percent)> &Progress) {
  auto m = std::make_unique<TMatrix>();
  const int nv = int(Columns.size()), n = Data.NrOfRows();
  m->SetNrOfColumns(nv);
  m->SetNrOfRows(n);
  for (int v = 1; v <= nv; ++v) {
    for (int r = 1; r <= n; ++r) m->SetElem(v, r, Data.Elem(Columns[size_t(v - 1)], r));
    if (Progress) Progress(v * 100 / nv);
  }
  if (Standardize) m->StandardizeColumns(nullptr, nullptr);
  return m;
}

int KMeansSeed() {
  return std::abs(Random(1'000'000));
}

TKMeansResult KMeansRun(const TMatrix &Data, int K, int Seed) {
  TMatrix centers;
  TIntVector members, sizes;
  TKMeansResult r;
  r.Seed = Seed;
  r.SumSq = kMeansClusteringSeeded(&Data, K, Seed, &centers, &members, &sizes);
  r.Centers.assign(centers.NrOfRows(), TDoubleArray(centers.NrOfColumns()));
  for (int c = 1; c <= centers.NrOfRows(); ++c)
    for (int v = 1; v <= centers.NrOfColumns(); ++v) r.Centers[c - 1][v - 1] = centers.Elem(v, c);
  for (int i = 1; i <= members.NrOfElem(); ++i) r.Members.push_back(members.Elem(i));
  for (int i = 1; i <= sizes.NrOfElem(); ++i) r.Sizes.push_back(sizes.Elem(i));
  return r;
}

TKMeansResult KMeansOptimize(const TMatrix &Data, int K, int Repeats,
                             const std::function<bool()> &Abort,
                             const std::function<void(int Percent)> &Progress) {
  const int firstSeed = KMeansSeed();
  TKMeansResult best;
  int tries = 0;
  for (int i = 1; i < Repeats && !(Abort && Abort()); ++i) {
    TKMeansResult r = KMeansRun(Data, K, KMeansSeed());
    if (tries++ == 0 || r.SumSq < best.SumSq) best = std::move(r);
    if (Progress) Progress((i + 1) * 100 / (Repeats + 1));
  }
  if (tries == 0) best = KMeansRun(Data, K, firstSeed);
  best.Tries = tries;
  return best;
}

TDouble2DArray KMeansDistanceTable(const TMatrix &Data, const TKMeansResult &R) {
  const int k = int(R.Centers.size()), nv = Data.NrOfColumns(), n = Data.NrOfRows();
  TDouble2DArray d(k, TDoubleArray(k, 0.0));
  const auto dist = [nv](auto &&a, auto &&b) {
    double s = 0;
    for (int v = 0; v < nv; ++v) s += (a(v) - b(v)) * (a(v) - b(v));
    return std::sqrt(s);
  };
  for (int r = 1; r <= n && r <= int(R.Members.size()); ++r) {
    const int c = R.Members[size_t(r - 1)] - 1;
    if (c < 0 || c >= k) continue;
    d[c][c] +=
        dist([&](int v) { return Data.Elem(v + 1, r); }, [&](int v) { return R.Centers[c][v]; });
  }
  for (int a = 0; a < k; ++a) {
    if (n > 0) d[a][a] /= n;
    for (int b = a + 1; b < k; ++b)
      d[a][b] = d[b][a] =
          dist([&](int v) { return R.Centers[a][v]; }, [&](int v) { return R.Centers[b][v]; });
  }
  return d;
}
