// The sparse matrix text file of TIntMatrix, read into a dense and into a sparse matrix.
#include "fuzzsubjects.h"

#include "matrix/intmatrix.h"

VARELO_FUZZ_TARGET(intmatrix_sparse) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  for (const bool sparse : {false, true}) {
    TIntMatrix m;
    FillSample(m);
    if (sparse) m.ArrayToSparse(16);
    CheckedRead("TIntMatrix::LoadSparseMat", [&] { m.LoadSparseMat(path); });
  }
}
