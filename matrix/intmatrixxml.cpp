// TIntMatrix as an XML element and in the binary record file of format 2.
#include "matrix/intmatrix.h"

#include "foundation/matrixbinfile.h"
#include "foundation/safesave.h"
#include "matrix/matbinparts.h"
#include "matrix/matrixxmlparts.h"

#include <QFile>
#include <QFileInfo>

bool TIntMatrix::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                                  const QString &DataID) const {
  TZeroCellQuota zeros(DeclaredCells(sizeof(int), FNCol, FNRow), MinXMLCellBytes);
  return WriteMatrixXML(OutStream, CreateHeader, QStringLiteral("TIntMatrix"), 2,
                        DataID.isEmpty() ? FDataID : DataID,
                        {{"numcols", FNCol}, {"numrows", FNRow}}, FNRow,
                        [this, &zeros](int64_t r, QByteArray &lines) {
                          QByteArray value;
                          for (int c = 1; c <= FNCol; ++c) {
                            const int v = GetVal(c, int(r) + 1);
                            if (v == 0 && !zeros.Take()) continue;
                            value.clear();
                            AppendDecimal(value, v);
                            AppendXMLCell(lines, c, int(r) + 1, 0, value);
                          }
                        });
}

bool TIntMatrix::WriteToOpenXMLFile(QFile &F, bool CreateHeader, const QString &DataID) const {
  return WriteToXMLStream(F, CreateHeader, DataID);
}

bool TIntMatrix::SaveAsXMLFile(const QString &FName, const QString &DataID) const {
  return SaveThroughTemporary(
      FName, [&](QIODevice &file) { return WriteToXMLStream(file, true, DataID); });
}

template <class Source>
bool TIntMatrix::ReadXML(Source &src, const QString &DataID) {
  return ReadMatrix2DXMLElement(src, DataID, *this, FDataID, FirstCell, FAuxCol, FAuxRow,
                                FReadFailure, [this](int c, int r, const QString &content) {
                                  int pos = 1;
                                  SetVal(c, r, ScanIntAt(content, pos));
                                });
}

bool TIntMatrix::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  TStreamXML src{InStream};
  return ReadXML(src, DataID);
}

bool TIntMatrix::ReadFromOpenXMLFile(TTextFile &F, const QString &DataID) {
  TTextXML src{F};
  return ReadXML(src, DataID);
}

bool TIntMatrix::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  TTextFile file;
  if (!file.Open(FName)) {
    FReadFailure = XMLNotOpened();
    return false;
  }
  return ReadFromOpenXMLFile(file, DataID);
}

bool TIntMatrix::SaveBinary(const QString &FName) {
  TMatBinHeader header;
  header.NrColumns = FNCol;
  header.NrRows = FNRow;
  header.DataID = FDataID;
  header.Format = 2;
  return SaveMatBinFile(FName, header, [this](QIODevice &file) {
    TCellProgress progress(OnPercentDone, this, int64_t(FNCol) * FNRow);
    TIntArray column(static_cast<size_t>(std::max(FNRow, 0)));
    for (int c = 1; c <= FNCol; ++c) {
      for (int r = 1; r <= FNRow; ++r) column[r - 1] = GetVal(c, r);
      const bool ok = progress.Run(
          FNRow, [&](int64_t at, int64_t len) { return WriteInts(file, column.data() + at, len); });
      if (!ok) return false;
    }
    return true;
  });
}

int TIntMatrix::LoadBinary(const QString &FName) {
  QFile file;
  TMatBinHeader header;
  const int opened = OpenMatBinFile(file, FName, 2, false, header, FReadFailure);
  if (opened != mbrOK) return opened;
  return LoadMatBinColumns<int32_t>(file, header, *this, FDataID, !OnChange && !FIsSparse,
                                    FReadFailure);
}

bool TIntMatrix::ReadBinaryHeader(const QString &FName, int &NrColumns, int &NrRows,
                                  QString &DataID, int &Format) const {
  QFile file;
  TMatBinHeader header;
  if (!ReadMatBinHeaderOf(file, FName, header)) return false;
  NrColumns = header.NrColumns;
  NrRows = header.NrRows;
  DataID = header.DataID;
  Format = header.Format;
  return header.NrLayers == 0 && header.NrTimeSlots == 0 && header.Format == 2;
}
