// TMatrixCore: what the program's matrices (TMatrix, TIntMatrix, TMat3D, TMat4D) share: the
// column and row counts, the data ID, the change, resize and progress events, the XML file
// routines around each class's own element, and the record of the last failed read.
#pragma once

#include "foundation/basetypes.h"
#include "matrix/fileresults.h"

#include <QObject>
#include <QString>

class QFile;
class QIODevice;
class TTextFile;
struct TMatrixXMLSource;

class TMatrixCore : public QObject {
 public:
  TNotifyEvent OnChange;
  TNotifyEvent OnResize;
  TOnPercentDoneEvent OnPercentDone;

  int NrOfColumns() const { return FNCol; }
  int NrOfRows() const { return FNRow; }
  const QString &DataID() const { return FDataID; }
  void SetDataID(const QString &Value) { FDataID = Value; }

  void Changed();
  void Resized();

  // (0, 0) selects all; other bounds are clamped and put in order. -1 when a bound was clamped;
  // only the row form also counts an exchange of reversed bounds.
  int MakeValidColRange(int &LowCol, int &HighCol) const;
  int MakeValidRowRange(int &LowRow, int &HighRow) const;

  // ---- XML files (matrixcore.cpp; each class writes and reads its own element) ----
  // The element "matrix" of the class; CreateHeader adds the declaration, an empty DataID takes
  // the matrix's. False when a write fails.
  virtual bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                                const QString &DataID) const = 0;
  bool WriteToOpenXMLFile(QFile &F, bool CreateHeader, const QString &DataID) const;
  // With the declaration, through a temporary file: a failed save keeps the previous file.
  bool SaveAsXMLFile(const QString &FName, const QString &DataID) const;
  // The next element of the class's dimension with the id (any when DataID is empty; compared
  // without case) from the current position; DataID() becomes its id in lower case. The size
  // applies with the first cell, cells not listed keep their values. False when no element is
  // found (nothing changes), or on an unknown tag, a size the rest of the file cannot hold or the
  // end of the input before "</matrix>" (cells read so far stay). OnChange and OnResize fire once
  // an element was found. Never throws.
  bool ReadFromXMLStream(QIODevice &InStream, const QString &DataID);
  bool ReadFromOpenXMLFile(TTextFile &F, const QString &DataID);
  bool LoadFromXMLFile(const QString &FName, const QString &DataID);

  // Where the last read of a file or stream failed and why; empty after a success.
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

 protected:
  explicit TMatrixCore(QObject *owner) : QObject(owner) {}
  // Reads the element from src as ReadFromXMLStream describes.
  virtual bool ReadXMLElement(TMatrixXMLSource &src, const QString &DataID) = 0;

  int FNCol = 1;
  int FNRow = 1;
  QString FDataID;
  // XML reading state: the announced counts, applied at the first cell element.
  int FAuxCol = 0;
  int FAuxRow = 0;
  bool FirstCell = false;
  TReadFailure FReadFailure;
};
