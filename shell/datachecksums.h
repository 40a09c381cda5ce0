// Checksums of the current data set recorded at the last load or save, to tell whether the
// data changed since.
#pragma once

#include <QString>

// Data, names and attributes, cell states; empty at program start.
inline QString DataChecksumValues;
inline QString DataChecksumNames;
inline QString DataChecksumStates;

class TDataTable;

// The three of a table.
struct TDataChecksums {
  QString Values, Names, States;
  bool operator==(const TDataChecksums &) const = default;
};
TDataChecksums DataChecksumsOf(const TDataTable &Table);
// The three recorded ones.
TDataChecksums RecordedDataChecksums();

void StoreDataChecksums();
// Records Sums, taken of the current data set.
void StoreDataChecksums(const TDataChecksums &Sums);
// True when a checksum differs from its recorded text.
bool DataChangedSinceSave();
