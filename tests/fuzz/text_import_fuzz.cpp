// The text imports: the extraction run over a data file (with the filter read from the same
// bytes, and with a filter that takes every line), and the simple import's listing and preview.
#include "fuzzharness.h"

#include "dataedit/importfilter.h"
#include "dataedit/simpletextimport.h"
#include "dataedit/textextraction.h"
#include "datatable/datatable.h"

VARELO_FUZZ_TARGET(text_extraction) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  TExtractionRun run;
  run.TextFile = path;
  run.Filter.VarNames = {QStringLiteral("x")};
  TDataTable preview;
  CheckedRead("RunTextExtraction", [&] { RunTextExtraction(run, preview); });
  TImportFilter filter;
  bool read = false;
  CheckedRead("ReadImportFilter", [&] { read = ReadImportFilter(path, filter); });
  if (!read) return;
  run.Filter = filter;
  CheckedRead("RunTextExtraction", [&] { RunTextExtraction(run, preview); });
}

VARELO_FUZZ_TARGET(simple_text_import) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  QStringList lines;
  bool abbreviated = false;
  CheckedRead("ListedLinesOfFile", [&] { ListedLinesOfFile(path, lines, abbreviated); });
  if (lines.size() > MaxListedLines) BreakContract("ListedLinesOfFile: more lines than listed");
  const QString aux = path + QStringLiteral(".aux");
  for (int separator = 0; separator <= 5; ++separator) {
    TDataTable preview;
    CheckedRead("BuildSimplePreview",
                [&] { BuildSimplePreview(path, aux, {2}, separator, separator % 4, preview); });
  }
}
