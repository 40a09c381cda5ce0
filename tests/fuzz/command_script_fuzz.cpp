// Command scripts (.isc) run over a small data table with a host that reaches no window, and the
// Davedor hints read from the same file.
#include "fuzzsubjects.h"

#include "datatable/datatable.h"
#include "shell/cmdscript.h"
#include "tests/common/windowlesscommandhost.h"

namespace {
// Every window is missing: the commands that need one fail as unknown commands.
using TNoWindows = TWindowlessCommandHost<false>;
}  // namespace

VARELO_FUZZ_TARGET(command_script) {
  const QString path = InputFile(input, QStringLiteral(".isc"));
  TDataTable table;
  FillSample(table);
  TNoWindows host;
  TCommandScript script(table, host);
  // A script may rightly ask for a table of the most cells; here a small one shows the bound.
  script.MaxCells = 100'000;
  int lines = 0;
  QString error;
  int result = 0;
  CheckedRead("TCommandScript::Execute", [&] { result = script.Execute(path, lines, error); });
  if (table.NrOfColumns() * int64_t(table.NrOfRows()) > script.MaxCells)
    BreakContract("TCommandScript::Execute: the table grew beyond the cells allowed");
  if (result != 0 && error.isEmpty())
    BreakContract("TCommandScript::Execute: a failure without its text");
  CheckedRead("ReadDavedorHints", [&] { ReadDavedorHints(path); });
}
