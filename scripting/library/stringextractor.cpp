// The text extractor for scripts.
#include "scripting/library/stringextractor.h"

#include "foundation/assocarray.h"
#include "statistics/textextractor.h"

#include "foundation/errors.h"

int StringExtractor(const QString &InString, const QStringList &Commands, TAssocArray &Output) {
  TExtractor extractor;
  extractor.SetSourceString(InString);
  extractor.SetExtractionCommands(Commands.join(u'\n'));
  extractor.SetEmitToAssocArray(true);
  // Emptied before the run and filled only after a successful one, so entries emitted ahead of an
  // early stop never reach the caller.
  Output.Clear();
  bool ok = false;
  try {
    ok = extractor.Execute();
  } catch (const EQKTError &) {
    ok = false;
  }
  if (!ok) return -1;
  // Entries of Emission are numbered from 1, so NumEntries() itself is a valid index.
  for (int i = 1; i <= extractor.Emission.NumEntries(); ++i)
    Output.Add(extractor.Emission.GetKeys(i), extractor.Emission.GetValues(i));
  return 0;
}
