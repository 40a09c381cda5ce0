// Debug runs that read watch expressions where they stop.
#pragma once

#include "scripting/editor/watcheval.h"
#include "scripting/host/scriptrun.h"

#include <QStringList>

#include <functional>

#include <map>

// Runs Source under the debugger with a breakpoint at each line of Stops; at the first stop at a
// line its expressions' texts go to Texts[line], after AtStop (when given) saw the line. The
// run's result.
inline int DebugWatches(TScriptRunner &Runner, const QString &Source,
                        const std::map<int, QStringList> &Stops, std::map<int, QStringList> &Texts,
                        const std::function<void(int Row)> &AtStop = nullptr) {
  TPSScriptDebugger &d = Runner.DebugEngine();
  d.ClearBreakPoints();
  for (const auto &[row, exprs] : Stops) d.SetBreakPoint(QStringLiteral("test.iscr"), row);
  d.OnIdle = [&](TPSScriptDebugger &e) {
    auto it = Stops.find(e.Row());
    if (it != Stops.end() && !Texts.count(e.Row())) {
      if (AtStop) AtStop(e.Row());
      for (const QString &x : it->second) Texts[e.Row()] << WatchValueText(e, x);
    }
    e.Resume();
  };
  const int r =
      Runner.CompileAndDebugScript(QStringLiteral("test.iscr"), Source.split(u'\n'), false);
  d.OnIdle = nullptr;
  return r;
}
