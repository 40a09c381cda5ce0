// The program-wide current data table.
#include "shell/currentdataset.h"

#include "datatable/datatable.h"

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
  CurrentDataTable().TakeContentsOf(Loaded);
}

void ReleaseCurrentDataSet() {
  Current.reset();
}
