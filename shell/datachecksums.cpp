// Recording and comparing the three checksums of the current data table.
#include "shell/datachecksums.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "shell/currentdataset.h"

namespace {

// The numeric checksum of a table without data is empty.
QString ValuesChecksum(const TDataTable &t) {
  if (t.NrOfColumns() == 0 || t.NrOfRows() == 0) return {};
  return t.NumericData()->CRCofData();
}

}  // namespace

TDataChecksums DataChecksumsOf(const TDataTable &Table) {
  return {ValuesChecksum(Table), Table.CRCofNamesAndAttributes(), Table.CRCofCellStates()};
}

TDataChecksums RecordedDataChecksums() {
  return {DataChecksumValues, DataChecksumNames, DataChecksumStates};
}

void StoreDataChecksums() {
  StoreDataChecksums(DataChecksumsOf(CurrentDataTable()));
}

void StoreDataChecksums(const TDataChecksums &Sums) {
  DataChecksumValues = Sums.Values;
  DataChecksumNames = Sums.Names;
  DataChecksumStates = Sums.States;
}

bool DataChangedSinceSave() {
  const TDataTable &t = CurrentDataTable();
  return ValuesChecksum(t) != DataChecksumValues ||
         t.CRCofNamesAndAttributes() != DataChecksumNames ||
         t.CRCofCellStates() != DataChecksumStates;
}
