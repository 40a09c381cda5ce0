// The program-wide current data table.
#include "shell/currentdataset.h"

#include "datatable/datatable.h"

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void ReleaseCurrentDataSet() {
  Current.reset();
}
