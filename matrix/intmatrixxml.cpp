// TIntMatrix as an XML element and in the binary record file of format 2.
#include "matrix/intmatrix.h"

#include "foundation/matrixbinfile.h"
#include "matrix/matbinparts.h"
#include "matrix/matrixxmlparts.h"


// Writes one XML cell per value, row by row, reading through GetVal so that sparse matrices work
// too. An empty DataID falls back to the matrix's own.
bool TIntMatrix::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                                  const QString &DataID) const {
  // One quota serves the whole matrix: the row callback holds it by reference, so zeros granted in
  // one row are gone for the next.
  TZeroCellQuota zeros(DeclaredCells(sizeof(int), FNCol, FNRow), MinXMLCellBytes);
  return WriteMatrixXML(OutStream, CreateHeader, QStringLiteral("TIntMatrix"), 2,
                        DataID.isEmpty() ? FDataID : DataID,
                        {{"numcols", FNCol}, {"numrows", FNRow}}, FNRow,
                        [this, &zeros](int64_t r, QByteArray &lines) {
                          QByteArray value;
                          for (int c = 1; c <= FNCol; ++c) {
                            const int v = GetVal(c, int(r) + 1);
                            // Zeros are written only while the quota grants them; other values are
                            // always written.
                            if (v == 0 && !zeros.Take()) continue;
                            // The same byte array serves the whole row, so it must be emptied
                            // before each number is appended.
                            value.clear();
                            AppendDecimal(value, v);
                            AppendXMLCell(lines, c, int(r) + 1, 0, value);
                          }
                        });
}

// The shared reader handles the element and passes each cell's text to the lambda, which scans an
// integer from position 1.
bool TIntMatrix::ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) {
  return ReadMatrix2DXMLElement(src, DataID, *this, FDataID, FirstCell, FAuxCol, FAuxRow,
                                FReadFailure, [this](int c, int r, const QString &content) {
                                  int pos = 1;
                                  SetVal(c, r, ScanIntAt(content, pos));
                                });
}

bool TIntMatrix::SaveBinary(const QString &FName) {
  // Through GetVal, so that a sparse matrix writes its whole nominal size.
  return SaveMatBinColumns<int32_t>(FName, *this, 2, [this](int c, TIntArray &column) {
    // The max keeps a negative row count from turning into a huge size_t. The index c counts from
    // 0 while GetVal counts from 1, hence c + 1.
    column.resize(static_cast<size_t>(std::max(FNRow, 0)));
    for (int r = 1; r <= FNRow; ++r) column[r - 1] = GetVal(c + 1, r);
    return column.data();
  });
}

// The flag passed after FDataID is true only for a dense matrix without an OnChange handler. The 2
// matches the format number used by SaveBinary and ReadBinaryHeader.
int TIntMatrix::LoadBinary(const QString &FName) {
  return LoadMatBinColumns<int32_t>(FName, 2, *this, FDataID, !OnChange && !FIsSparse,
                                    FReadFailure);
}

bool TIntMatrix::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows,
                                  QString &DataID, int &Format) const {
  return ReadMatBinHeader2D(FName, 2, NrColumns, NrRows, DataID, Format);
}
