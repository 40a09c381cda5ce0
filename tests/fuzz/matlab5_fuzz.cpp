// Level-5 MAT files (either byte order, compressed elements included) read into a workspace.
#include "fuzzharness.h"

#include "dataedit/matlab5workspace.h"

#include <QFile>

VARELO_FUZZ_TARGET(matlab5) {
  QFile f(InputFile(input, QStringLiteral(".mat")));
  if (!f.open(QIODevice::ReadOnly)) return;
  TMatlab5Workspace workspace;
  workspace.Add2DMat(QStringLiteral("kept"), TDouble2DArray(2, TDoubleArray(3, 1.5)));
  int result = 0;
  CheckedRead("TMatlab5Workspace::LoadMATFile", [&] {
    TMatlab5MatrixInfoArray catalogue;
    result = workspace.LoadMATFile(f, &catalogue);
  });
  // On failure nothing changes.
  TDouble2DArray kept;
  if (result != 0 && (workspace.NrOf2DMats() != 1 || workspace.CopyTo2DMat(1, kept) != 0 ||
                      kept != TDouble2DArray(2, TDoubleArray(3, 1.5))))
    BreakContract("TMatlab5Workspace::LoadMATFile: the reader failed but changed its target");
}
