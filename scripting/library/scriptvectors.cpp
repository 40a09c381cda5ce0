// Script arrays to and from vectors and matrices.
#include "scripting/library/scriptvectors.h"

#include "matrix/intvector.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

std::unique_ptr<TVector> VectorOf(const TDoubleArray &Data) {
  auto v = std::make_unique<TVector>();
  v->Resize(int(Data.size()));
  v->CopyFrom(Data, 0, 0, 1);
  return v;
}

std::unique_ptr<TIntVector> IntVectorOf(const TIntArray &Data) {
  auto v = std::make_unique<TIntVector>();
  v->Resize(int(Data.size()));
  v->CopyFrom(Data, 0, 0, 1);
  return v;
}

std::unique_ptr<TMatrix> MatrixOf(const TDouble2DArray &Data) {
  auto m = std::make_unique<TMatrix>();
  // The first column alone fixes the row count: {{1,2},{3,4,5}} gives two rows and drops the 5,
  // while {{1,2},{3}} leaves row 2 of column 2 unset by the loop.
  const int rows = Data.empty() ? 0 : int(Data[0].size());
  m->Resize(int(Data.size()), rows);
  for (size_t c = 0; c < Data.size(); ++c) {
    const int n = std::min(rows, int(Data[c].size()));
    for (int r = 0; r < n; ++r) m->SetVal(int(c) + 1, r + 1, Data[c][size_t(r)]);
  }
  return m;
}

TDoubleArray ArrayOf(const TVector &Vec) {
  // Values() is used as a plain pointer range, so the elements must lie contiguously with element
  // 1 first.
  return TDoubleArray(Vec.Values(), Vec.Values() + Vec.NrOfElem());
}
