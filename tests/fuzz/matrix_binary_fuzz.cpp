// The binary record file of the matrices: TMatrix (doubles), TIntMatrix (integers), TMat3D
// (layers), TMat4D (layers and time slots, loaded, streamed to an event and read by layer) and
// the plain table of LoadMatrixBin.
#include "fuzzsubjects.h"

#include "foundation/openarrays_files.h"
#include "matrix/intmatrix.h"
#include "matrix/mat3d.h"
#include "matrix/mat4d.h"
#include "matrix/matrix.h"

namespace {
void ReadMat4D(const QString &path) {
  for (const std::pair<int, int> &range : {std::pair(0, 0), std::pair(2, 3)}) {
    const int start = range.first, end = range.second;
    ReadContainer<TMat4D>("TMat4D::LoadBinary",
                          [&](TMat4D &m) { return m.LoadBinary(path, start, end) == 0; });
    ReadContainer<TMat4D>("TMat4D::LoadBinaryNoFmtCheck",
                          [&](TMat4D &m) { return m.LoadBinaryNoFmtCheck(path, start, end) == 0; });
    // The array itself is never touched, whatever the result.
    TMat4D m;
    FillSample(m);
    const QByteArray before = Snapshot(m);
    int64_t cells = 0;
    m.OnReadElement = [&cells](QObject *, int, int, int, int, double) { ++cells; };
    CheckedRead("TMat4D::ReadBinary", [&] { m.ReadBinary(path, start, end); });
    ExpectUnchanged(before, Snapshot(m), "TMat4D::ReadBinary");
  }
  // A read error leaves the rows read so far.
  TMat4D m;
  FillSample(m);
  CheckedRead("TMat4D::ReadLayer", [&] { m.ReadLayer(path, 2, 1); });
}

void ReadPlainTable(const QString &path) {
  for (const bool check : {true, false}) {
    TDouble2DArray table(2, TDoubleArray(3, 1.5));
    const TDouble2DArray before = table;
    QString id = QStringLiteral("before");
    int result = 0;
    CheckedRead("LoadMatrixBin", [&] { result = LoadMatrixBin(path, table, id, check); });
    if (result != 0 && (table != before || id != QStringLiteral("before")))
      BreakContract("LoadMatrixBin: the reader failed but changed its target");
  }
}
}  // namespace

VARELO_FUZZ_TARGET(matrix_binary) {
  const QString path = InputFile(input, QStringLiteral(".bin"));
  ReadContainer<TMatrix>("TMatrix::LoadBinary",
                         [&](TMatrix &m) { return m.LoadBinary(path) == 0; });
  ReadContainer<TIntMatrix>("TIntMatrix::LoadBinary",
                            [&](TIntMatrix &m) { return m.LoadBinary(path) == 0; });
  ReadContainer<TMat3D>("TMat3D::LoadBinary", [&](TMat3D &m) { return m.LoadBinary(path) == 0; });
  ReadMat4D(path);
  ReadPlainTable(path);
}
