// Arguments and results of natives beyond the engine's accessors.
#include "scripting/library/scriptargs.h"

#include "platform/pascal/psclasses.h"

// A call without an engine (null c.Exec) takes the same path as an argument that yields no stream:
// both leave device null and raise, so the reference handed back has a device behind it.
QIODevice &StreamArg(const TPsCall &c, int i) {
  QIODevice *device = c.Exec ? PsStreamOf(*c.Exec, c.Object(i)) : nullptr;
  if (!device)
    throw EPsScriptError(QStringLiteral("EAccessViolation"),
                         QStringLiteral("The stream has not been created"));
  return *device;
}

QStringList *StringListArg(const TPsCall &c, int i) {
  return c.Exec ? PsStringListOf(*c.Exec, c.Object(i)) : nullptr;
}

void SetVarArg(const TPsCall &c, int i, const TPsValue &Value) {
  PsAssign(c.Arg(i), Value);
}

TPsValue StaticByteArray(const uint8_t *bytes, int n) {
  TPsValue r;
  r.K = vkBlock;
  r.B = std::make_shared<TPsBlock>();
  r.B->ByValue = true;
  // The source bytes are unsigned, so 0xFF arrives in the script as 255 and not as -1.
  for (int k = 0; k < n; ++k) r.B->Items.push_back(TPsValue::Int(bytes[k]));
  return r;
}
