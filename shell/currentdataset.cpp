// The program-wide current data table.
#include "shell/currentdataset.h"

#include "datatable/datatable.h"

#include <QScopeGuard>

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
  // The grid paints again even when the copy runs out of memory.
  const auto bulkEnd = qScopeGuard([] {
    if (OnBulkChange) OnBulkChange(false);
  });
  CurrentDataTable().Clone(&Source);
}

void ReleaseCurrentDataSet() {
  Current.reset();
}
