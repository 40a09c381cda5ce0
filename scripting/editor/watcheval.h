// The value texts of the debugger's watch list: an object variable's properties through the
// renderer of its class, every other variable with the engine's own text.
#pragma once

#include "scripting/editor/watchrenderers.h"

class TPSScriptDebugger;

// Classes bound in libraries above the editor (the analysis windows, for one) bring their own
// renderer; the class name as the engine knows it, in any case.
void RegisterWatchRenderer(const QString &ClassName, TWatchRenderer Render);

// The text of one watch expression in the paused (or running) script of Dbg.
QString WatchValueText(TPSScriptDebugger &Dbg, const QString &Expr);
