// Recording and comparing the three checksums of the current data table.
#include "shell/datachecksums.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"
#include "shell/currentdataset.h"

#include <cstdint>
#include <thread>

namespace {

// The numeric checksum of a table without data is empty.
QString ValuesChecksum(const TDataTable &t) {
  if (t.NrOfColumns() == 0 || t.NrOfRows() == 0) return {};
  return t.NumericData()->CRCofData();
}

struct TExport {
  QString Kind;
  TDataChecksums Sums;
};
TExport LastExport;

}  // namespace

TDataChecksums DataChecksumsOf(const TDataTable &Table) {
  TDataChecksums sums;
  const auto names = [&] { sums.Names = Table.CRCofNamesAndAttributes(); };
  const auto states = [&] { sums.States = Table.CRCofCellStates(); };
  if (int64_t(Table.NrOfColumns()) * Table.NrOfRows() < 1'000'000) {
    names();
    states();
    sums.Values = ValuesChecksum(Table);
    return sums;
  }
  // The names and the states take a thread each beside the values, which use the work pool.
  std::thread namesThread(names), statesThread(states);
  sums.Values = ValuesChecksum(Table);
  namesThread.join();
  statesThread.join();
  return sums;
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
  LastExport = {};
}

bool DataChangedSinceSave() {
  return DataChecksumsOf(CurrentDataTable()) != RecordedDataChecksums();
}

void NoteDataExported(const QString &Kind) {
  LastExport = {Kind, DataChecksumsOf(CurrentDataTable())};
}

QString KindOfUnchangedExport() {
  if (LastExport.Kind.isEmpty() || DataChecksumsOf(CurrentDataTable()) != LastExport.Sums)
    return {};
  return LastExport.Kind;
}
