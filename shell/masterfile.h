// The master page of the matrix clipboard after a data file was loaded: the file itself, held
// open, stands in for the copy of the data set until the page is needed, so that a large data
// set is not held twice. Saving under the same name writes a new file and renames it over the
// old one, which the held file keeps as it was.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QFile;
class TDataTable;
struct TCSVImportChoice;

// Reads the held file, open at its start, into Table as the load read it; false when it failed.
using TMasterFileReader = std::function<bool(QFile &File, TDataTable &Table)>;
// The readers of the native file read with AcceptNewer, of an ASC file and of a CSV file read
// with Choice.
TMasterFileReader NativeMasterReader(bool AcceptNewer);
TMasterFileReader ASCMasterReader();
TMasterFileReader CSVMasterReader(const TCSVImportChoice &Choice);

// Holds File, open at its start, from which the current data set was just read (Name names it in
// messages), and the reader that reads it so again, together with the checksums of the data set
// as read (the recorded ones, StoreDataChecksums).
void HoldMasterFile(std::unique_ptr<QFile> File, TMasterFileReader Read, const QString &Name);
// Whether the master page still waits for the held file.
bool MasterFilePending();
// Forgets the held file: the master page got other contents.
void DropMasterFile();
// Reads the held file into Master and forgets it. False with Error when it cannot be read or no
// longer holds the data set read from it, as when another program wrote into it; Master is then
// left empty.
bool ReadMasterFile(TDataTable &Master, QString &Error);
