// The program-wide current data table.
#include "shell/currentdataset.h"

#include "datatable/datatable.h"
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
