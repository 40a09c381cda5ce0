// Long changes of the data matrix: the work runs on a copy of the current table on a worker
// thread while the busy flag is set, the grid's painting is suppressed and the progress window
// is shown; the copy takes the table's place on the user-interface thread only when the work
// succeeded, so a failure (too little memory, for instance) leaves the data matrix unchanged.
#pragma once

#include <QString>

#include <functional>

class TDataTable;

// False, after the message, while a calculation runs: data commands refuse meanwhile.
bool RefusedWhileBusy();
// False, the table unchanged, when the work raised (its message is shown) or a calculation
// runs. The caller broadcasts afterwards.
bool ChangeDataOnWorker(const std::function<void(TDataTable &Copy)> &Work);
// Work on a worker thread in the same busy state (the data matrix is left alone); its error
// text, empty when it succeeded.
QString RunOnWorker(const std::function<void()> &Work);

class TNTabEd;

// While it lives, the data editor's grid does not repaint (for bulk changes that end with one
// announcement).
class TPausedDataGrid {
 public:
  TPausedDataGrid();
  ~TPausedDataGrid();
  TPausedDataGrid(const TPausedDataGrid &) = delete;
  TPausedDataGrid &operator=(const TPausedDataGrid &) = delete;

 private:
  TNTabEd *FGrid;
};
