// TMatrix in the binary file of 4096-byte records, with progress reports.
#include "matrix/matrix.h"

#include "foundation/errors.h"
#include "foundation/matrixbinfile.h"
#include "matrix/matbinparts.h"


#include <algorithm>
#include <cmath>

// Connects the matrix to the shared routines for the binary file, with double as the cell type.
bool TMatrix::SaveBinary(const QString &FName) {
  // The callback returns the matrix's own column, so its buffer parameter stays unused and no cell
  // is copied here.
  return SaveMatBinColumns<double>(FName, *this, 1,
                                   [this](int c, TDoubleArray &) { return Mat[c].data(); });
}

int TMatrix::LoadBinary(const QString &FName) {
  return LoadMatBinColumns<double>(FName, 1, *this, FDataID, !OnChange, FReadFailure);
}

bool TMatrix::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, QString &DataID,
                               int &Format) const {
  return ReadMatBinHeader2D(FName, 1, NrColumns, NrRows, DataID, Format);
}
