// The coefficient file (.plsm) of a PLS model.
#include "fuzzharness.h"

#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "statistics/plsmodel.h"

namespace {
QByteArray Model(const TPLSModel &m) {
  QByteArray bytes;
  for (const TMatrix *x : {m.XMat(), m.YMat(), m.RegCoeff()}) {
    bytes += QByteArray::number(x->NrOfColumns()) + 'x' + QByteArray::number(x->NrOfRows()) + ':';
    for (int c = 1; c <= x->NrOfColumns(); ++c)
      for (int r = 1; r <= x->NrOfRows(); ++r) bytes += QByteArray::number(x->GetVal(c, r)) + ' ';
  }
  for (int i = 1; i <= m.ClassifThreshold()->NrOfElem(); ++i)
    bytes += QByteArray::number(m.ClassifThreshold()->GetVal(i)) + ' ';
  return bytes;
}
}  // namespace

VARELO_FUZZ_TARGET(plsm) {
  const QString path = InputFile(input, QStringLiteral(".plsm"));
  TPLSModel model;
  TMatrix x;
  x.Resize(2, 3);
  x.Fill(1.5);
  model.SetXMat(&x);
  const QByteArray before = Model(model);
  int result = 0;
  QString comment;
  CheckedRead("TPLSModel::LoadModelCoefficients",
              [&] { result = model.LoadModelCoefficients(path, comment); });
  // Factors and the kind of model are reset first, the rest changes only on success.
  if (result != 0) ExpectUnchanged(before, Model(model), "TPLSModel::LoadModelCoefficients");
}
