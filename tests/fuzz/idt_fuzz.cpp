// The native data file (.idt) of every generation.
#include "fuzzharness.h"

#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/idtfile.h"

// Reads the input into a fresh table and fresh extras four times: with newer off and on, each
// under the caps MaxDataCells and 7. Only the contract of CheckedRead is checked.
VARELO_FUZZ_TARGET(idt) {
  const QString path = InputFile(input, QStringLiteral(".idt"));
  for (const bool newer : {false, true})
    for (const int64_t cap : {MaxDataCells, int64_t(7)}) {
      TDataTable table;
      TIdtExtras extras;
      int version = 0;
      bool cut = false;
      CheckedRead("ReadIdtFile",
                  [&] { ReadIdtFile(path, table, extras, version, newer, cap, cut); });
    }
}
