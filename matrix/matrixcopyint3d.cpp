// TMatrix copies of a block of a TIntMatrix or of one layer of a TMat3D.
#include "matrix/intmatrix.h"
#include "matrix/mat3d.h"
#include "matrix/matrix.h"
#include "matrix/rangeclamp.h"

#include <algorithm>
#include <cstdint>

namespace {
// Source cell (c, r) := get(c, r) goes to (DestCol + c - ColLo, DestRow + r - RowLo) where that
// lies inside m; the source bounds are clamped into srcCols x srcRows. OnChange once.
template <class Get>
void CopyCellsInto(TMatrix &m, int srcCols, int srcRows, int ColLo, int RowLo, int ColHi, int RowHi,
                   int DestCol, int DestRow, Get &&get) {
  if (srcCols < 1 || srcRows < 1) return;
  ClampSourceBounds(ColLo, ColHi, srcCols);
  ClampSourceBounds(RowLo, RowHi, srcRows);
  for (int c = ColLo; c <= ColHi; ++c) {
    const int64_t dc = int64_t(DestCol) + (c - ColLo);
    if (dc < 1 || dc > m.NrOfColumns()) continue;
    for (int r = RowLo; r <= RowHi; ++r) {
      const int64_t dr = int64_t(DestRow) + (r - RowLo);
      if (dr >= 1 && dr <= m.NrOfRows()) m.Mat[dc - 1][dr - 1] = get(c, r);
    }
  }
  m.Changed();
}
}  // namespace

void TMatrix::CopyFrom(const TIntMatrix *MatSource, int SourceColLo, int SourceRowLo,
                       int SourceColHi, int SourceRowHi, int DestCol, int DestRow) {
  if (!MatSource) return;
  CopyCellsInto(*this, MatSource->NrOfColumns(), MatSource->NrOfRows(), SourceColLo, SourceRowLo,
                SourceColHi, SourceRowHi, DestCol, DestRow,
                [&](int c, int r) { return double(MatSource->GetVal(c, r)); });
}

void TMatrix::CopyFrom(const TMat3D *MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                       int SourceRowHi, int SourceLayer, int DestCol, int DestRow) {
  if (!MatSource) return;
  const int layer = std::clamp(SourceLayer, 1, MatSource->NrOfLayers());
  CopyCellsInto(*this, MatSource->NrOfColumns(), MatSource->NrOfRows(), SourceColLo, SourceRowLo,
                SourceColHi, SourceRowHi, DestCol, DestRow,
                [&](int c, int r) { return MatSource->GetVal(c, r, layer); });
}
