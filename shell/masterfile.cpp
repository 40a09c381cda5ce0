// The held file of the matrix clipboard's master page.
#include "shell/masterfile.h"

#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/datachecksums.h"
#include "shell/idtfile.h"

#include <QFile>

namespace {

struct THeldFile {
  std::unique_ptr<QFile> File;
  bool AcceptNewer = false;
  TDataChecksums Read;
};

std::unique_ptr<THeldFile> Held;

}  // namespace

void HoldMasterFile(std::unique_ptr<QFile> File, bool AcceptNewer) {
  Held =
      std::make_unique<THeldFile>(THeldFile{std::move(File), AcceptNewer, RecordedDataChecksums()});
}

bool MasterFilePending() {
  return Held != nullptr;
}

void DropMasterFile() {
  Held.reset();
}

bool ReadMasterFile(TDataTable &Master, QString &Error) {
  if (!Held) return true;
  const std::unique_ptr<THeldFile> held = std::move(Held);
  TDataTable read;
  TIdtExtras extras;
  int version = 0;
  bool cut = false;
  TReadFailure failure;
  const TIdtResult result = ReadOpenIdtFile(*held->File, read, extras, version, held->AcceptNewer,
                                            MaxDataCells, cut, &failure);
  const bool same = (result == idtOk || (result == idtTooNew && held->AcceptNewer)) &&
                    DataChecksumsOf(read) == held->Read;
  if (!same) {
    Error = held->File->fileName();
    read.Resize(0, 0);
  }
  Master.TakeContentsOf(read);
  return same;
}
