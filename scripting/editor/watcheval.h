// The value texts of the debugger's watch list: an object variable's properties through the
// renderer of its class, every other variable with the engine's own text.
#pragma once

#include "scripting/editor/watchrenderers.h"

class TPSScriptDebugger;

// Adds (or replaces) the renderer of a class named in upper case, for classes that live above
// this library (the chart book).
void RegisterWatchRenderer(const QString &ClassName, TWatchRenderer Renderer);

// The text of one watch expression in the paused (or running) script of Dbg.
QString WatchValueText(TPSScriptDebugger &Dbg, const QString &Expr);
