// Program-wide run state and the script output.
#include "scripting/library/scriptstate.h"

#include "platform/pascal/psscript.h"

namespace {
// Not owned: SetScriptOutput stores the bare pointer, so a sink has to be unset here before it is
// destroyed, or the next ScriptOut writes through a dangling pointer.
TScriptTextSink *Output = nullptr;
}  // namespace

void SetScriptOutput(TScriptTextSink *sink) {
  Output = sink;
}

TScriptTextSink *ScriptOutput() {
  return Output;
}

void ScriptOut(const QString &text) {
  if (Output) Output->Append(text);
}

void StopActiveScript() {
  if (ActiveScript) ActiveScript->Stop();
}

TPsNative DiscardedNative(const QString &Name) {
  return [Name](TPsCall &c) {
    ScriptOut(Name +
              QStringLiteral(" ***** ERROR: Function discarded, see help for replacement *****"));
    ScriptAbortFlag = true;
    StopActiveScript();
    // A call may come without a result slot, so -99 is set only where there is one.
    if (c.Result) c.SetInt(-99);
  };
}

QString DeprecationLine(const QString &Name) {
  return Name +
         QStringLiteral(":  ***** WARNING: Function deprecated, see help for replacement *****");
}
