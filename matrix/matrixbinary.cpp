// TMatrix in the binary file of 4096-byte records, with progress reports.
#include "matrix/matrix.h"

#include "foundation/errors.h"
#include "foundation/matrixbinfile.h"
#include "matrix/matbinparts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

bool TMatrix::SaveBinary(const QString &FName) {
  TMatBinHeader header;
  header.NrColumns = FNCol;
  header.NrRows = FNRow;
  header.DataID = FDataID;
  header.Format = 1;
  return SaveMatBinFile(FName, header, [this](QIODevice &file) {
    TCellProgress progress(OnPercentDone, this, int64_t(FNCol) * FNRow);
    for (int c = 0; c < FNCol; ++c) {
      const double *col = Mat[c].data();
      const bool ok = progress.Run(
          FNRow, [&](int64_t at, int64_t len) { return WriteDoubles(file, col + at, len); });
      if (!ok) return false;
    }
    return true;
  });
}

int TMatrix::LoadBinary(const QString &FName) {
  QFile file;
  TMatBinHeader header;
  const int opened = OpenMatBinFile(file, FName, 1, false, header, FReadFailure);
  if (opened != mbrOK) return opened;
  return LoadMatBinColumns<double>(file, header, *this, FDataID, !OnChange, FReadFailure);
}

bool TMatrix::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, QString &DataID,
                               int &Format) const {
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return false;
  NrColumns = header.NrColumns;
  NrRows = header.NrRows;
  DataID = header.DataID;
  Format = header.Format;
  return header.NrLayers == 0 && header.NrTimeSlots == 0 && header.Format == 1;
}
