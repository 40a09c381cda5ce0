// VrloPascal script files (.iscr) read as the editor reads them and compiled against the
// program's script API; compiled only, never run.
#include "fuzzharness.h"

#include "platform/pascal/psscript.h"
#include "scripting/editor/scriptfiles.h"
#include "scripting/host/hostapi.h"
#include "scripting/library/scriptapi.h"

#include <memory>

namespace {
// One engine for the whole run: the API's declaration texts are parsed at its first compile.
TPSScript &Engine() {
  static const std::unique_ptr<TPSScript> engine = [] {
    AddScriptHostApi();
    auto e = std::make_unique<TPSScript>();
    AttachScriptApi(*e);
    e->KeepRegistration = true;
    e->OnUnknownDirective = [](TPSScript &, const QString &) { return false; };
    return e;
  }();
  return *engine;
}
}  // namespace

VARELO_FUZZ_TARGET(pascal_script) {
  const QString path = InputFile(input, QStringLiteral(".iscr"));
  QString text, error;
  TScriptEncoding encoding{};
  if (!ReadScriptFile(path, text, encoding, error)) return;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  TPSScript &engine = Engine();
  engine.Script = text.split(u'\n');
  bool compiled = false;
  CheckedRead("TPSScript::Compile", [&] { compiled = engine.Compile(); });
  if (!compiled && engine.CompilerMessageCount() == 0)
    BreakContract("TPSScript::Compile: a failure without a message");
}
