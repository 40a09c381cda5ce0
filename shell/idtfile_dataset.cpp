// The current data set through the native data file.
#include "shell/idtfile_dataset.h"

#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/datachecksums.h"
#include "shell/idtfile.h"

#include <QFileInfo>

int LoadVrloFile(const QString &FileName, int &Version, bool AcceptNewer, bool *RowsCut) {
  TDataTable scratch;
  TIdtExtras extras;
  bool cut = false;
  const int result =
      ReadIdtFile(FileName, scratch, extras, Version, AcceptNewer, MaxDataCells, cut);
  if (RowsCut) *RowsCut = cut;
  if (result != idtOk && !(result == idtTooNew && AcceptNewer)) return result;
  ReplaceCurrentDataTable(scratch);
  ClassColors = extras.ClassColors;
  ClassSymbols = extras.ClassSymbols;
  CurrentDataComment = extras.Comment.isEmpty() ? extras.ShortComment : extras.Comment;
  CurrentFocusedChart = extras.FocusedChart;
  CurrentCharts = extras.Charts;
  RevertFileName = QFileInfo(FileName).absoluteFilePath();
  CurrentDataFile = FileName;
  return result;
}

bool SaveVrloFile(const QString &FileName, QString *Error) {
  TIdtExtras extras;
  extras.ClassColors = ClassColors;
  extras.ClassSymbols = ClassSymbols;
  extras.Comment = CurrentDataComment;
  extras.FocusedChart = CurrentFocusedChart;
  extras.Charts = CurrentCharts;
  QString error;
  if (!WriteIdtFile(FileName, CurrentDataTable(), extras, error)) {
    if (Error) *Error = error;
    return false;
  }
  StoreDataChecksums();
  return true;
}
