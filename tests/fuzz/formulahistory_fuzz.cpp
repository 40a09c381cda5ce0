// The formula history file of the work directory.
#include "fuzzharness.h"

#include "shell/formulahistory.h"

VARELO_FUZZ_TARGET(formulahistory) {
  const QString path = InputFile(input, QStringLiteral(".fmh"));
  CheckedRead("LoadFormulaHistory", [&] { LoadFormulaHistory(path); });
}
