// TMat3D as an XML element (dim 3) and in the binary record file with a layer count.
#include "matrix/mat3d.h"

#include "foundation/declaredsize.h"
#include "foundation/matrixbinfile.h"
#include "foundation/platformtext.h"
#include "matrix/matbinparts.h"
#include "matrix/matrixxmlparts.h"

#include <QFile>

#include <cmath>

// Moves the cells of a TMat3D to and from an XML element and a binary record file. Mat has the
// column index outermost, while both forms run through a layer row by row, so the writers and the
// binary loader step across the columns for each row. Shared helpers handle headers and framing
// and call lambdas for the cells. Both readers compare the declared counts with the source before
// calling Resize, so counts that do not fit are refused before storage is requested. XML cells
// arrive one by one through SetVal; binary rows go straight into Mat with one closing Changed().
bool TMat3D::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                              const QString &DataID) const {
  TZeroCellQuota zeros(DeclaredCells(sizeof(double), FNCol, FNRow, FNumZ), MinXMLCellBytes);
  return WriteMatrixXML(
      OutStream, CreateHeader, QStringLiteral("TMat3D"), 3, DataID.isEmpty() ? FDataID : DataID,
      {{"numcols", FNCol}, {"numrows", FNRow}, {"numplanes", FNumZ}}, int64_t(FNumZ) * FNRow,
      [this, &zeros](int64_t step, QByteArray &lines) {
        // A step is one row of one layer. With 3 rows, step 7 gives z = 2 and y = 1, which is
        // written as layer 3, row 2.
        const int z = int(step / FNRow), y = int(step % FNRow);
        for (int x = 0; x < FNCol; ++x) {
          const double v = Mat[x][y][z];
          if ((v == 0 && !zeros.Take()) || std::isnan(v)) continue;
          AppendXMLCell(lines, x + 1, y + 1, z + 1, FloatToStrGeneral(v).toLatin1());
        }
      });
}

bool TMat3D::ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) {
  return ReadMatrixXMLElement(
      src, DataID, 3, *this, FDataID, FirstCell, FReadFailure,
      [this](int tag, int n) {
        // The counts wait in the FAux fields until all three can be checked together; the array
        // keeps its old size until then.
        if (tag == tgNumCols) FAuxCol = n;
        if (tag == tgNumRows) FAuxRow = n;
        if (tag == tgNumPlanes) FAuxNz = n;
      },
      [&] {
        if (!DeclaredCellsFit(src, FAuxCol, FAuxRow, FAuxNz)) return false;
        Resize(FAuxCol, FAuxRow, FAuxNz);
        return true;
      },
      [this](const QString &lower, const QString &content) {
        int pos = 1;
        // Indices outside the new size are dropped by SetVal, so a cell with a bad index cannot
        // write past Mat.
        SetVal(IntAfter(lower, QStringLiteral("ix=\""), 0),
               IntAfter(lower, QStringLiteral("iy=\""), 0),
               IntAfter(lower, QStringLiteral("iz=\""), 0),
               ScanNumberAt(content, true, dsDot, pos));
      });
}

bool TMat3D::SaveBinary(const QString &FName) {
  TMatBinHeader header;
  header.NrColumns = FNCol;
  header.NrRows = FNRow;
  header.NrLayers = FNumZ;
  header.DataID = FDataID;
  header.Format = 1;
  return SaveMatBinFile(FName, header, [this](QIODevice &file) {
    TCellProgress progress(OnPercentDone, this, int64_t(FNCol) * FNRow * FNumZ);
    // One buffer serves every row: the cells of a row lie in different column vectors of Mat and
    // must be made contiguous before writing.
    TDoubleArray row(static_cast<size_t>(FNCol));
    for (int z = 0; z < FNumZ; ++z)
      for (int y = 0; y < FNRow; ++y) {
        for (int x = 0; x < FNCol; ++x) row[x] = Mat[x][y][z];
        const bool ok = progress.Run(FNCol, [&](int64_t at, int64_t len) {
          return WriteDoubles(file, row.data() + at, len);
        });
        if (!ok) return false;
      }
    return true;
  });
}

int TMat3D::LoadBinary(const QString &FName) {
  QFile file;
  TMatBinHeader header;
  const int opened = OpenMatBinFile(file, FName, 1, true, header, FReadFailure);
  if (opened != mbrOK) return opened;
  const int64_t cells = SizeProduct({header.NrColumns, header.NrRows, header.NrLayers});
  // These checks come before Resize, so a refused file leaves the array as it was.
  if (header.NrColumns < 1 || header.NrRows < 1 || header.NrLayers < 1 ||
      !MatBinHoldsCells(cells, 8, file.size()) ||
      !TDeclaredStorage()
           .Arrays({header.NrColumns, header.NrRows, header.NrLayers}, 8)
           .FitsSource(file.size())) {
    FReadFailure = MatBinCountFailure(header, 8, file.size());
    return mbrBadSize;
  }
  try {
    // A false result only means that the size already matches, since the counts were checked
    // above; lack of storage arrives as the exception.
    Resize(header.NrColumns, header.NrRows, header.NrLayers);
  } catch (const EQKTMatrixError &) {
    FReadFailure = MatBinCountFailure(header, 8, file.size());
    return mbrBadSize;
  }
  FDataID = header.DataID;
  TCellProgress progress(OnPercentDone, this, cells);
  TDoubleArray row(static_cast<size_t>(FNCol));
  int result = mbrOK;
  for (int z = 0; z < FNumZ && result == mbrOK; ++z)
    for (int y = 0; y < FNRow && result == mbrOK; ++y) {
      if (!ReadDoubles(file, row.data(), FNCol)) {
        FReadFailure = MatBinEndFailure(file.size());
        result = mbrBadSize;
      }
      progress.Run(FNCol, [&](int64_t at, int64_t len) {
        // After a short read the result is no longer mbrOK, so the incomplete row is not stored.
        for (int64_t x = at; x < at + len && result == mbrOK; ++x) Mat[x][y][z] = row[size_t(x)];
        return true;
      });
    }
  // Also needed after an early end, because the size and the earlier rows have already changed.
  Changed();
  return result;
}

bool TMat3D::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, int &NrLayers,
                              int &NrTimeSlots, QString &DataID, int &Format) const {
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return false;
  // The outputs are filled for any header that reads, even if the answer below is false because of
  // its format or counts.
  TakeMatBinHeader(header, NrColumns, NrRows, NrLayers, NrTimeSlots, DataID, Format);
  return header.NrLayers > 0 && header.NrTimeSlots == 0 && header.Format == 1;
}
