// The .idt load into the current data set: the file read, then the table and the extras taken
// over only when the whole file read.
#include "fuzzsubjects.h"

#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/currentdataset.h"
#include "shell/idtfile_dataset.h"

VARELO_FUZZ_TARGET(idt_takeover) {
  const QString path = InputFile(input, QStringLiteral(".idt"));
  for (const bool newer : {false, true}) {
    FillSample(CurrentDataTable());
    CurrentDataFile = QStringLiteral("before.idt");
    const QByteArray before = Snapshot(CurrentDataTable());
    int version = 0;
    bool cut = false;
    TIdtResult result = idtOk;
    CheckedRead("LoadVrloFile", [&] { result = LoadVrloFile(path, version, newer, &cut); });
    const bool taken = result == idtOk || (result == idtTooNew && newer);
    if (taken) continue;
    ExpectUnchanged(before, Snapshot(CurrentDataTable()), "LoadVrloFile");
    if (CurrentDataFile != u"before.idt")
      BreakContract("LoadVrloFile: a refused file became the current data file");
  }
}
