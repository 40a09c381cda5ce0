// The user script buttons built from a script folder of 10^4 scripts of 200 lines each (every
// hundredth a button script) in 20 subfolders, through the script host's header reader. The
// program does this at every start: the target is below 1 s.
#include "scripting/host/programscripts.h"
#include "shell/userscriptbuttons.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Scripts = 10'000;

QByteArray ScriptText(int i) {
  QByteArray text = "{\n#author bench\n#caption script " + QByteArray::number(i) + "\n";
  if (i % 100 == 0) text += "#installbtn " + QByteArray::number(i / 100 % 12) + " icon.bmp hint\n";
  text += "}\nprogram p" + QByteArray::number(i) + ";\nvar x: double;\nbegin\n";
  for (int line = 0; line < 200; ++line) text += "  x := x + " + QByteArray::number(line) + ";\n";
  return text + "end.\n";
}

void BM_UserScriptButtonsFromTenThousandScripts(benchmark::State &state) {
  RegisterScriptingServices();
  QTemporaryDir dir;
  for (int i = 0; i < Scripts; ++i) {
    const QString folder = dir.path() + QStringLiteral("/group%1/").arg(i % 20);
    QDir().mkpath(folder);
    QFile f(folder + QStringLiteral("s%1").arg(i) + (i % 2 ? ".py" : ".iscr"));
    f.open(QIODevice::WriteOnly);
    f.write(i % 2 ? "##installbtn 0 x.bmp not a button\n" + ScriptText(i) : ScriptText(i));
  }
  size_t buttons = 0;
  for (auto _ : state) {
    buttons = UserScriptButtonRows(dir.path(), ScriptService().ReadScriptFileMetaTags).size();
    benchmark::DoNotOptimize(buttons);
  }
  state.counters["buttons"] = double(buttons);
}
BENCHMARK(BM_UserScriptButtonsFromTenThousandScripts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
