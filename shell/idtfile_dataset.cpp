// The current data set through the native data file.
#include "shell/idtfile_dataset.h"

#include "datatable/datatable.h"
#include "shell/chartblocks.h"
#include "shell/commdata.h"
#include "shell/csvchoices.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/idtfile.h"

#include <QFile>
#include <QFileInfo>

#include <new>

// Moves the current data set between the program's shared state and a native data file. Loading
// pins and opens the file, reads it into a scratch table and extras, and replaces the shared
// table, colours, comment and charts only after that. Saving gathers the same state, with the
// charts taken from the open windows, and records charts and checksums once the write has
// succeeded.
TIdtResult LoadVrloFile(const QString &FileName, int &Version, bool AcceptNewer, bool *RowsCut,
                        TReadFailure *Failure, const TReadRunner &RunRead, TReadFile *Read) {
  TReadFailure scratchFailure;
  TReadFailure &failure = Failure ? *Failure : scratchFailure;
  if (RowsCut) *RowsCut = false;
  TDataTable scratch;
  TIdtExtras extras;
  bool cut = false;
  TIdtResult result = idtMissing;
  Version = 0;
  TPinnedRead pinned(FileName);
  if (!pinned.Ok()) {
    failure = BinaryReadFailure(-1, pinned.Error());
    return pinned.Missing() ? idtMissing : idtRefused;
  }
  std::unique_ptr<QFile> file = OpenIdtFile(pinned.Path(), result, failure);
  if (!file) return result;
  const auto read = [&](const TReadProgressEvent &Progress) {
    result = ReadOpenIdtFile(*file, scratch, extras, Version, AcceptNewer, MaxDataCells, cut,
                             &failure, Progress);
  };
  if (RunRead)
    RunRead(read);
  else
    read({});
  // With AcceptNewer, idtTooNew comes from a complete read; without it, the header check gave it
  // before any cell was read.
  if (result != idtOk && !(result == idtTooNew && AcceptNewer)) return result;
  try {
    // This step can throw, so it precedes the assignments below: colours and charts never change
    // without their table.
    ReplaceCurrentDataTable(scratch);
  } catch (const EQKTError &e) {
    failure = BinaryReadFailure(-1, "the data set cannot be taken over: " + e.Message());
    return idtDamaged;
  } catch (const std::bad_alloc &) {
    failure = BinaryReadFailure(-1, QStringLiteral("not enough memory to take the data set over"));
    return idtDamaged;
  }
  if (RowsCut) *RowsCut = cut;
  ClassColors = extras.ClassColors;
  ClassSymbols = extras.ClassSymbols;
  // Generations without a comment list leave Comment empty, so the header's short one serves.
  CurrentDataComment = extras.Comment.isEmpty() ? extras.ShortComment : extras.Comment;
  CurrentFocusedChart = extras.FocusedChart;
  CurrentCharts = extras.Charts;
  RevertFileName = QFileInfo(FileName).absoluteFilePath();
  CSVRevert = {};
  CurrentDataFile = FileName;
  if (Read) *Read = {std::move(file), pinned.Pin()};
  return result;
}

bool SaveVrloFile(const QString &FileName, QString *Error) {
  TIdtExtras extras;
  extras.ClassColors = ClassColors;
  extras.ClassSymbols = ClassSymbols;
  extras.Comment = CurrentDataComment;
  extras.FocusedChart = CurrentFocusedChart;
  extras.Charts = ChartBlocksOfOpenWindows();
  // If the focus is 3 but block 3 is unused, 0 is written.
  if (!extras.Charts[extras.FocusedChart].Used) extras.FocusedChart = 0;
  QString error;
  TDataChecksums written;
  const TDataTable &table = CurrentDataTable();
  // The checksums wait in a local, so a failed write leaves the stored ones alone.
  if (!WriteIdtFile(FileName, table, extras, error, [&] { written = DataChecksumsOf(table); })) {
    if (Error) *Error = error;
    return false;
  }
  CurrentCharts = extras.Charts;
  CurrentFocusedChart = extras.FocusedChart;
  StoreDataChecksums(written);
  return true;
}
