// TMat4D as an XML element (dim 4, cells with ix, iy, il and it).
#include "matrix/mat4d.h"

#include "foundation/matrixbinfile.h"
#include "foundation/platformtext.h"
#include "matrix/matrixxmlparts.h"


#include <cmath>

namespace {
// Each text after the first closes the quote that the one before it opened, so the order of the
// parts matters. The value is added without escaping and must be plain number text.
void AppendXMLCell4D(QByteArray &lines, int x, int y, int l, int t, const QByteArray &value) {
  const std::pair<const char *, int> parts[4] = {
      {"<cell ix=\"", x}, {"\" iy=\"", y}, {"\" il=\"", l}, {"\" it=\"", t}};
  for (const auto &[text, n] : parts) {
    lines += text;
    AppendDecimal(lines, n);
  }
  lines += "\">";
  lines += value;
  lines += "</cell>\r\n";
}
}  // namespace

bool TMat4D::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                              const QString &DataID) const {
  // One quota serves the whole write: the row callback holds it by reference, so zeros taken in
  // earlier rows count against later ones.
  TZeroCellQuota zeros(DeclaredCells(sizeof(double), FNumT, FNumZ, FNRow, FNCol), MinXMLCellBytes);
  return WriteMatrixXML(
      OutStream, CreateHeader, QStringLiteral("TMat4D"), 4, DataID.isEmpty() ? FDataID : DataID,
      {{"numcols", FNCol}, {"numrows", FNRow}, {"numplanes", FNumZ}, {"numtimeslots", FNumT}},
      int64_t(Mat.size()) * FNumZ * FNRow,
      [this, &zeros](int64_t step, QByteArray &lines) {
        // A step is one row, with rows running fastest, then layers, then time slots. For 10 rows
        // and 3 layers, step 47 gives y = 7, l = 1 and t = 1, written 1-based as 8, 2 and 2.
        const int y = int(step % FNRow), l = int(step / FNRow % FNumZ),
                  t = int(step / FNRow / FNumZ);
        for (int x = 0; x < FNCol; ++x) {
          const double v = Mat[t][l][y][x];
          // A zero is written only while the quota grants it, and a NaN is never written; other
          // values always get a cell.
          if ((v == 0 && !zeros.Take()) || std::isnan(v)) continue;
          AppendXMLCell4D(lines, x + 1, y + 1, l + 1, t + 1, FloatToStrGeneral(v).toLatin1());
        }
      },
      "1.0");
}

bool TMat4D::ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) {
  return ReadMatrixXMLElement(
      src, DataID, 4, *this, FDataID, FirstCell, FReadFailure,
      [this](int tag, int n) {
        // The sizes are only collected here, since Resize needs all four together.
        if (tag == tgNumCols) FAuxCol = n;
        if (tag == tgNumRows) FAuxRow = n;
        if (tag == tgNumPlanes) FAuxNz = n;
        if (tag == tgNumTimeSlots) FAuxNt = n;
      },
      [&] {
        // The declared size is checked against the source before Resize, so that a refused size
        // leads to no allocation.
        if (!DeclaredCellsFit(src, FAuxNt, FAuxNz, FAuxRow, FAuxCol)) return false;
        Resize(FAuxCol, FAuxRow, FAuxNz, FAuxNt);
        return true;
      },
      [this](const QString &lower, const QString &content) {
        int pos = 1;
        SetVal(IntAfter(lower, QStringLiteral("ix=\""), 0),
               IntAfter(lower, QStringLiteral("iy=\""), 0),
               IntAfter(lower, QStringLiteral("il=\""), 0),
               IntAfter(lower, QStringLiteral("it=\""), 0),
               ScanNumberAt(content, true, dsDot, pos));
      });
}
