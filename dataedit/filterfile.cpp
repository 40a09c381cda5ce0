// Filter coefficient files.
#include "dataedit/filterfile.h"

#include "datatable/datatable.h"
#include "foundation/filesys.h"

QString StoreFilterFile(TDataTable &Coeffs, const QString &FName) {
  Coeffs.SetComment(FilterFileTitle);
  return Coeffs.ExportAsASC(FName, 8);
}

// The title and column count are checked from the header alone, so an unsuitable file is turned
// away before its cells are read.
bool LoadFilterFile(const QString &FName, TDataTable &Coeffs) {
  QString title;
  int cols = 0, rows = 0;
  bool clInf = false, namFeat = false, namObj = false, nominal = false;
  if (ReadHeaderOfASC(FName, title, cols, rows, clInf, namFeat, namObj, nominal) != ascOK ||
      title != FilterFileTitle || cols < 1 || cols > 2)
    return false;
  // Cells go into a local table first, so a failed import leaves Coeffs untouched.
  TDataTable read;
  if (read.ImportASC(FName) != ascOK) return false;
  Coeffs.TakeContentsOf(read);
  return true;
}
