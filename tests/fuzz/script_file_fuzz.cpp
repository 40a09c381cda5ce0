// Script files: the text of an .iscr or .py file in its encoding, its header tags, and the matrix
// text files scripts read.
#include "fuzzharness.h"

#include "scripting/editor/scriptfiles.h"
#include "scripting/host/scriptheader.h"
#include "scripting/library/matrixtextfile.h"

VARELO_FUZZ_TARGET(script_file) {
  const QString path = InputFile(input, QStringLiteral(".iscr"));
  QString text;
  TScriptEncoding encoding{};
  QString error;
  CheckedRead("ReadScriptFile", [&] { ReadScriptFile(path, text, encoding, error); });
  for (const int language : {0, 1}) {
    TScriptMetaTags tags;
    CheckedRead("ReadScriptFileMetaTags",
                [&] { ReadScriptFileMetaTags(path, ScrMetaAnal, language, tags); });
  }
}

VARELO_FUZZ_TARGET(script_matrix_text) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  TDouble2DArray matrix{{1.5, 2.5}};
  QString comment = QStringLiteral("kept");
  int result = 0;
  CheckedRead("LoadMatrixTextFile", [&] { result = LoadMatrixTextFile(path, matrix, comment); });
  if (result != 0 && (comment != u"kept" || matrix != TDouble2DArray{{1.5, 2.5}}))
    BreakContract("LoadMatrixTextFile: the reader failed but changed its target");
}
