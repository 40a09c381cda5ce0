// TMat3D as an XML element (dim 3) and in the binary record file with a layer count.
#include "matrix/mat3d.h"

#include "foundation/declaredsize.h"
#include "foundation/matrixbinfile.h"
#include "foundation/platformtext.h"
#include "foundation/safesave.h"
#include "matrix/matbinparts.h"
#include "matrix/matrixxmlparts.h"

#include <QFile>

#include <cmath>

bool TMat3D::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                              const QString &DataID) const {
  TZeroCellQuota zeros(DeclaredCells(sizeof(double), FNumX, FNumY, FNumZ), MinXMLCellBytes);
  return WriteMatrixXML(
      OutStream, CreateHeader, QStringLiteral("TMat3D"), 3, DataID.isEmpty() ? FDataID : DataID,
      {{"numcols", FNumX}, {"numrows", FNumY}, {"numplanes", FNumZ}}, int64_t(FNumZ) * FNumY,
      [this, &zeros](int64_t step, QByteArray &lines) {
        const int z = int(step / FNumY), y = int(step % FNumY);
        for (int x = 0; x < FNumX; ++x) {
          const double v = Mat[x][y][z];
          if ((v == 0 && !zeros.Take()) || std::isnan(v)) continue;
          AppendXMLCell(lines, x + 1, y + 1, z + 1, FloatToStrGeneral(v).toLatin1());
        }
      });
}

bool TMat3D::WriteToOpenXMLFile(QFile &F, bool CreateHeader, const QString &DataID) const {
  return WriteToXMLStream(F, CreateHeader, DataID);
}

bool TMat3D::SaveAsXMLFile(const QString &FName, const QString &DataID) const {
  return SaveThroughTemporary(
      FName, [&](QIODevice &file) { return WriteToXMLStream(file, true, DataID); });
}

template <class Source>
bool TMat3D::ReadXML(Source &src, const QString &DataID) {
  return ReadMatrixXMLElement(
      src, DataID, 3, *this, FDataID, FirstCell, FReadFailure,
      [this](int tag, int n) {
        if (tag == tgNumCols) FAuxNx = n;
        if (tag == tgNumRows) FAuxNy = n;
        if (tag == tgNumPlanes) FAuxNz = n;
      },
      [&] {
        if (!DeclaredCellsFit(src, FAuxNx, FAuxNy, FAuxNz)) return false;
        Resize(FAuxNx, FAuxNy, FAuxNz);
        return true;
      },
      [this](const QString &lower, const QString &content) {
        int pos = 1;
        SetVal(IntAfter(lower, QStringLiteral("ix=\""), 0),
               IntAfter(lower, QStringLiteral("iy=\""), 0),
               IntAfter(lower, QStringLiteral("iz=\""), 0),
               ScanNumberAt(content, true, dsDot, pos));
      });
}

bool TMat3D::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  TStreamXML src{InStream};
  return ReadXML(src, DataID);
}

bool TMat3D::ReadFromOpenXMLFile(TTextFile &F, const QString &DataID) {
  TTextXML src{F};
  return ReadXML(src, DataID);
}

bool TMat3D::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  TTextFile file;
  if (!file.Open(FName)) {
    FReadFailure = XMLNotOpened();
    return false;
  }
  return ReadFromOpenXMLFile(file, DataID);
}

bool TMat3D::SaveBinary(const QString &FName) {
  TMatBinHeader header;
  header.NrColumns = FNumX;
  header.NrRows = FNumY;
  header.NrLayers = FNumZ;
  header.DataID = FDataID;
  header.Format = 1;
  return SaveMatBinFile(FName, header, [this](QIODevice &file) {
    TCellProgress progress(OnPercentDone, this, int64_t(FNumX) * FNumY * FNumZ);
    TDoubleArray row(static_cast<size_t>(FNumX));
    for (int z = 0; z < FNumZ; ++z)
      for (int y = 0; y < FNumY; ++y) {
        for (int x = 0; x < FNumX; ++x) row[x] = Mat[x][y][z];
        const bool ok = progress.Run(FNumX, [&](int64_t at, int64_t len) {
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
  if (header.NrColumns < 1 || header.NrRows < 1 || header.NrLayers < 1 ||
      !MatBinHoldsCells(cells, 8, file.size()) ||
      !TDeclaredStorage()
           .Arrays({header.NrColumns, header.NrRows, header.NrLayers}, 8)
           .FitsSource(file.size())) {
    FReadFailure = MatBinCountFailure(header, 8, file.size());
    return mbrBadSize;
  }
  try {
    Resize(header.NrColumns, header.NrRows, header.NrLayers);
  } catch (const EQKTMatrixError &) {
    FReadFailure = MatBinCountFailure(header, 8, file.size());
    return mbrBadSize;
  }
  FDataID = header.DataID;
  TCellProgress progress(OnPercentDone, this, cells);
  TDoubleArray row(static_cast<size_t>(FNumX));
  int result = mbrOK;
  for (int z = 0; z < FNumZ && result == mbrOK; ++z)
    for (int y = 0; y < FNumY && result == mbrOK; ++y) {
      if (!ReadDoubles(file, row.data(), FNumX)) {
        FReadFailure = MatBinEndFailure(file.size());
        result = mbrBadSize;
      }
      progress.Run(FNumX, [&](int64_t at, int64_t len) {
        for (int64_t x = at; x < at + len && result == mbrOK; ++x) Mat[x][y][z] = row[size_t(x)];
        return true;
      });
    }
  Changed();
  return result;
}

bool TMat3D::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows, int &NrLayers,
                              int &NrTimeSlots, QString &DataID, int &Format) const {
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return false;
  TakeMatBinHeader(header, NrColumns, NrRows, NrLayers, NrTimeSlots, DataID, Format);
  return header.NrLayers > 0 && header.NrTimeSlots == 0 && header.Format == 1;
}
