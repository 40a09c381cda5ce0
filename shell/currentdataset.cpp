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

void ReplaceCurrentDataTable(const TDataTable &Source) {
  if (OnBulkChange) OnBulkChange(true);
  CurrentDataTable().Clone(&Source);
  if (OnBulkChange) OnBulkChange(false);
}

void ReleaseCurrentDataSet() {
  Current.reset();
}
