// Reading and writing the formula ring.
#include "shell/formulahistory.h"

#include "foundation/codepage1252.h"
#include "foundation/textfile.h"
#include "shell/commdata.h"

#include <QSaveFile>

void LoadFormulaHistory(const QString &FileName) {
  for (QString &entry : FormulaHistory) entry.clear();
  FormulaHistoryIndex = 1;
  TTextFile file;
  if (!file.Open(FileName)) return;
  int ix = 0;
  while (!file.Eof()) {
    ix = ix % FormulaHistorySize + 1;
    FormulaHistory[ix] = file.ReadLine();
  }
  if (ix > 0) FormulaHistoryIndex = ix;
}

bool SaveFormulaHistory(const QString &FileName) {
  QSaveFile file(FileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (int k = 1; k <= FormulaHistorySize; ++k) {
    // With the index at 3, k = 1 reads entry 4 and k = 16 reads entry 3, the newest.
    const QString &entry = FormulaHistory[(FormulaHistoryIndex + k - 1) % FormulaHistorySize + 1];
    if (!entry.isEmpty()) file.write(EncodeWin1252(entry) + "\r\n");
  }
  // A write that failed in the loop shows up here: QSaveFile then refuses the commit and the
  // earlier file stays as it was.
  return file.commit();
}
