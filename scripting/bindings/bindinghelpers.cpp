// Shared pieces of the class tables.
#include "scripting/bindings/bindinghelpers.h"

#include "scripting/library/writerule.h"

void WriteElementsInPlace(const TPsCall &c, int i, const TDoubleArray &values) {
  TPsValue &a = c.Arg(i);
  if (!a.B) return;
  const size_t n = std::min(a.B->Items.size(), values.size());
  for (size_t k = 0; k < n; ++k) a.B->Items[k] = TPsValue::Real(values[k]);
}

QIODevice &StreamArg(const TPsCall &c, int i) {
  QIODevice *d = PsStreamOf(*c.Exec, c.Arg(i).P);
  if (!d)
    throw EPsScriptError(QStringLiteral("EAccessViolation"),
                         QStringLiteral("The stream has not been created"));
  return *d;
}

QString WriteFileArg(const TPsCall &c, int i) {
  return CheckScriptWrite(c.Str(i));
}

QString ReadFileArg(const TPsCall &c, int i) {
  return ScriptFileName(c.Str(i));
}
