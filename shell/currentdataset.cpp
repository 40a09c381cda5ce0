// The program-wide current data table.
#include "shell/currentdataset.h"

#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/freedmemory.h"

#include <memory>

namespace {
std::unique_ptr<TDataTable> Current;
}

TDataTable &CurrentDataTable() {
  if (!Current) {
    Current = std::make_unique<TDataTable>();
    Current->setObjectName(QStringLiteral("DContainer"));
  }
  return *Current;
}

void ReplaceCurrentDataTable(TDataTable &Loaded) {
  TDataTable &current = CurrentDataTable();
  try {
    current.TakeContentsOf(Loaded);
  } catch (...) {
    // A handler that cannot follow the new data set gets the previous one back; the exchange
    // itself cannot fail, only the announcements can.
    current.TakeContentsOf(Loaded);
    throw;
  }
  {
    TDataTable previous;
    previous.TakeContentsOf(Loaded);
  }
  ReturnFreedMemory();
}

void ReleaseCurrentDataSet() {
  Current.reset();
}

bool ApplyCellCap(TDataTable &Data) {
  const int64_t cells = int64_t(Data.NrOfColumns()) * Data.NrOfRows();
  if (cells <= MaxDataCells || Data.NrOfColumns() == 0) return false;
  Data.SetNrOfRows(int(MaxDataCells / Data.NrOfColumns()));
  return true;
}
