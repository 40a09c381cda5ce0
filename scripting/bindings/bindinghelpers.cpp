// Shared pieces of the class tables.
#include "scripting/bindings/bindinghelpers.h"

#include "scripting/library/writerule.h"

// Carries data between script arguments and native code: real values go into an existing script
// array, and file names pass through ScriptFileName.
void WriteElementsInPlace(const TPsCall &c, int i, const TDoubleArray &values) {
  TPsValue &a = c.Arg(i);
  if (!a.B) return;
  // With 5 elements and 3 values, the last two elements keep their contents.
  const size_t n = std::min(a.B->Items.size(), values.size());
  for (size_t k = 0; k < n; ++k) a.B->Items[k] = TPsValue::Real(values[k]);
}

QString ReadFileArg(const TPsCall &c, int i) {
  return ScriptFileName(c.Str(i));
}
