// Stream blocks of TMatrix and TVector (doubles and 10-byte reals) and of TIntMatrix.
#include "fuzzsubjects.h"

#include "matrix/intmatrix.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <QBuffer>

// Feeds the fuzz input straight from memory to the stream readers, ten reads in all: for both
// values of adjust, TMatrix and TVector at each real width, and TIntMatrix, which takes no width,
// once. The stream helper opens a new QBuffer for every read, so each starts at byte 0 whatever
// the last one consumed.
VARELO_FUZZ_TARGET(matrix_stream) {
  const auto stream = [&input](auto &&read) {
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
  };
  for (const bool adjust : {true, false}) {
    for (const TRealWidth width : {rwDouble, rwExtended80}) {
      ReadContainer<TMatrix>("TMatrix::LoadFromStream", [&](TMatrix &m) {
        return stream([&](QBuffer &b) { return m.LoadFromStream(&b, adjust, width); });
      });
      ReadContainer<TVector>("TVector::LoadFromStream", [&](TVector &v) {
        return stream([&](QBuffer &b) { return v.LoadFromStream(&b, adjust, width); });
      });
    }
    ReadContainer<TIntMatrix>("TIntMatrix::LoadFromStream", [&](TIntMatrix &m) {
      return stream([&](QBuffer &b) { return m.LoadFromStream(&b, adjust); });
    });
  }
}
