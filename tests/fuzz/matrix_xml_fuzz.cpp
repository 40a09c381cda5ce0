// The matrix XML element of every dimension: TMatrix and TIntMatrix (2), TMat3D (3), TMat4D (4),
// from a file and from a stream.
#include "fuzzsubjects.h"

#include "matrix/intmatrix.h"
#include "matrix/mat3d.h"
#include "matrix/mat4d.h"
#include "matrix/matrix.h"

#include <QBuffer>

namespace {
template <class M>
void ReadBoth(const char *name, const QString &path, const QByteArray &input) {
  for (const QString &id : {QString(), QStringLiteral("a")}) {
    ReadContainer<M>(std::string(name) + "::LoadFromXMLFile",
                     [&](M &m) { return m.LoadFromXMLFile(path, id); });
    ReadContainer<M>(std::string(name) + "::ReadFromXMLStream", [&](M &m) {
      QBuffer buffer;
      buffer.setData(input);
      buffer.open(QIODevice::ReadOnly);
      return m.ReadFromXMLStream(buffer, id);
    });
  }
}
}  // namespace

VARELO_FUZZ_TARGET(matrix_xml) {
  const QString path = InputFile(input, QStringLiteral(".xml"));
  ReadBoth<TMatrix>("TMatrix", path, input);
  ReadBoth<TIntMatrix>("TIntMatrix", path, input);
  ReadBoth<TMat3D>("TMat3D", path, input);
  ReadBoth<TMat4D>("TMat4D", path, input);
}
