// The value texts of the debugger's watch list: an object variable's properties through the
// renderer of its class, every other variable with the engine's own text.
#pragma once

#include "scripting/editor/watchrenderers.h"

class TPSScriptDebugger;

// The text of one watch expression in the paused (or running) script of Dbg.
QString WatchValueText(TPSScriptDebugger &Dbg, const QString &Expr);
