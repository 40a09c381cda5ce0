// TMatrix as an XML element: the writer and the line-then-tag reader.
#include "matrix/matrix.h"

#include "foundation/matrixbinfile.h"
#include "foundation/platformtext.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"
#include "foundation/suitexml.h"
#include "foundation/textfile.h"
#include "foundation/xmltags.h"
#include "matrix/fileparts.h"
#include "matrix/matrixxmlparts.h"


#include <charconv>
#include <cmath>
#include <exception>

bool TMatrix::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                               const QString &DataID) const {
  // The reader refuses counts whose storage the rest of the source cannot vouch for, so this quota
  // of written zeros is sized from that storage and the shortest cell line.
  TZeroCellQuota zeros(DeclaredCells(sizeof(double), FNCol, FNRow), MinXMLCellBytes);
  return WriteMatrixXML(
      OutStream, CreateHeader, QStringLiteral("TMatrix"), 2, DataID.isEmpty() ? FDataID : DataID,
      {{"numcols", FNCol}, {"numrows", FNRow}}, FNRow,
      [this, &zeros](int64_t r, QByteArray &lines) {
        for (int c = 0; c < FNCol; ++c) {
          const double v = Mat[c][r];
          // Zeros are left out once the quota is used up, NaN cells in every case; a nonzero value
          // never reaches Take() and so uses up no quota.
          if ((v == 0 && !zeros.Take()) || std::isnan(v)) continue;
          AppendXMLCell(lines, c + 1, int(r) + 1, 0, FloatToStrGeneral(v).toLatin1());
        }
      });
}

// Storage is resized at the first cell, so the counts must come before it; an element without
// cells returns true with the old size kept.
bool TMatrix::ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) {
  return ReadMatrix2DXMLElement(src, DataID, *this, FDataID, FirstCell, FAuxCol, FAuxRow,
                                FReadFailure, [this](int c, int r, const QString &content) {
                                  int pos = 1;
                                  SetVal(c, r, ScanNumberAt(content, true, dsDot, pos));
                                });
}
