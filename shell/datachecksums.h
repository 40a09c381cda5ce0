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

// Recording the checksums forgets the last export.
void StoreDataChecksums();
// Records Sums, taken of the current data set.
void StoreDataChecksums(const TDataChecksums &Sums);
// True when a checksum differs from its recorded text.
bool DataChangedSinceSave();

// A save in another format than the native one (Kind: "CSV", "ASC", ...) leaves the data changed,
// as such a file does not keep all the native file keeps; the kind and the checksums of the data
// saved are kept to tell the user so.
void NoteDataExported(const QString &Kind);
// The kind of the last export when the data are still those it wrote and no load or native save
// came since; empty otherwise.
QString KindOfUnchangedExport();
