// TMatrixCore: events, the column and row ranges, and the XML files around each class's element.
#include "matrix/matrixcore.h"

#include "foundation/safesave.h"
#include "matrix/matrixxmlparts.h"
#include "matrix/rangeclamp.h"

#include <QFile>

// Fires the matrix events and frames the XML element that each derived class reads and writes
// itself. Streams and open text files are wrapped as sources for the virtual ReadXMLElement, and
// loading by name opens the file and takes the text file path. Saving by name goes through a
// temporary file.
void TMatrixCore::Changed() {
  if (OnChange) OnChange(this);
}

void TMatrixCore::Resized() {
  if (OnResize) OnResize(this);
}

int TMatrixCore::MakeValidColRange(int &LowCol, int &HighCol) const {
  return ClampRangeToCount(LowCol, HighCol, FNCol, false);
}

int TMatrixCore::MakeValidRowRange(int &LowRow, int &HighRow) const {
  return ClampRangeToCount(LowRow, HighRow, FNRow, true);
}

bool TMatrixCore::WriteToOpenXMLFile(QFile &F, bool CreateHeader, const QString &DataID) const {
  return WriteToXMLStream(F, CreateHeader, DataID);
}

bool TMatrixCore::SaveAsXMLFile(const QString &FName, const QString &DataID) const {
  return SaveThroughTemporary(
      FName, [&](QIODevice &file) { return WriteToXMLStream(file, true, DataID); });
}

bool TMatrixCore::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  TStreamXML src(InStream);
  return ReadXMLElement(src, DataID);
}

bool TMatrixCore::ReadFromOpenXMLFile(TTextFile &F, const QString &DataID) {
  TTextXML src(F);
  return ReadXMLElement(src, DataID);
}

bool TMatrixCore::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  TTextFile file;
  if (!file.Open(FName)) {
    // ReadXMLElement does not run in this case, so the reason has to be recorded here for
    // LastReadFailure.
    FReadFailure = FileNotOpened();
    return false;
  }
  return ReadFromOpenXMLFile(file, DataID);
}
