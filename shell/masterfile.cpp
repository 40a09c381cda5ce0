// The held file of the matrix clipboard's master page.
#include "shell/masterfile.h"

#include "datatable/csvimport.h"
#include "datatable/datatable.h"
#include "foundation/ascresult.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/idtfile.h"

#include <QFile>

namespace {

// Keeps at most one open data file in place of a second copy of the data set. HoldMasterFile
// replaces whatever was held and stores the reader with the recorded checksums; ReadMasterFile
// later runs that reader, compares the checksums and gives the file up. Readers that need a path
// get the descriptor's, so a rename does not lead them to another file.
struct THeldFile {
  std::unique_ptr<QFile> File;
  TMasterFileReader Read;
  TDataChecksums Checksums;
  QString Name;
};

std::unique_ptr<THeldFile> Held;

// The open file by its descriptor: the same file whatever became of its name since.
QString DescriptorPath(const QFile &File) {
  return QStringLiteral("/proc/self/fd/%1").arg(File.handle());
}

}  // namespace

TMasterFileReader NativeMasterReader(bool AcceptNewer) {
  return [AcceptNewer](QFile &File, TDataTable &Table) {
    TIdtExtras extras;
    int version = 0;
    bool cut = false;
    TReadFailure failure;
    const TIdtResult result =
        ReadOpenIdtFile(File, Table, extras, version, AcceptNewer, MaxDataCells, cut, &failure);
    return result == idtOk || (result == idtTooNew && AcceptNewer);
  };
}

TMasterFileReader ASCMasterReader() {
  return [](QFile &File, TDataTable &Table) {
    bool cut = false;
    return Table.ImportASC(DescriptorPath(File), MaxDataCells, cut) == ascOK;
  };
}

TMasterFileReader CSVMasterReader(const TCSVImportChoice &Choice) {
  return [Choice](QFile &File, TDataTable &Table) {
    if (!CSVImportReadTheFile(ImportFromCSVWithProgress(Table, DescriptorPath(File), Choice, {})))
      return false;
    // The other readers pass MaxDataCells into the read; here the cap is applied afterwards, still
    // before ReadMasterFile compares checksums.
    ApplyCellCap(Table);
    return true;
  };
}

void HoldMasterFile(std::unique_ptr<QFile> File, TMasterFileReader Read, const QString &Name) {
  Held = std::make_unique<THeldFile>(
      THeldFile{std::move(File), std::move(Read), RecordedDataChecksums(), Name});
}

bool MasterFilePending() {
  return Held != nullptr;
}

void DropMasterFile() {
  Held.reset();
}

bool ReadMasterFile(TDataTable &Master, QString &Error) {
  if (!Held) return true;
  // Taken out of Held first, so the page no longer counts as pending even when the read fails.
  const std::unique_ptr<THeldFile> held = std::move(Held);
  TDataTable read;
  const bool same = held->Read(*held->File, read) && DataChecksumsOf(read) == held->Checksums;
  if (!same) {
    Error = held->Name;
    // Emptied because Master takes over this table in either case.
    read.Resize(0, 0);
  }
  Master.TakeContentsOf(read);
  return same;
}
