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
  const int opened = OpenMatBinFile(file, FName, 1, false, header);
  if (opened != 0) return opened;
  const int64_t cells = int64_t(header.NrColumns) * header.NrRows;
  if (header.NrColumns < 1 || header.NrRows < 1 || !MatBinHoldsCells(cells, 8, file.size()))
    return -3;
  try {
    Resize(header.NrColumns, header.NrRows);
  } catch (const EQKTMatrixError &) {
    return -3;
  }
  FDataID = header.DataID;
  TCellProgress progress(OnPercentDone, this, cells);
  TDoubleArray buffer(static_cast<size_t>(FNRow));
  for (int c = 0; c < FNCol; ++c) {
    if (!ReadDoubles(file, buffer.data(), FNRow)) return -3;
    progress.Run(FNRow, [&](int64_t at, int64_t len) {
      if (!OnChange) {
        std::copy_n(buffer.begin() + at, len, Mat[c].begin() + at);
      } else {
        for (int64_t r = at; r < at + len; ++r) SetVal(c + 1, int(r) + 1, buffer[size_t(r)]);
      }
      return true;
    });
  }
  return 0;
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
