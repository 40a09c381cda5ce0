// The classes of the analysis windows and their helpers in the script language, the mains that
// declare and register them in the fixed class order, and the rows they add to the script API.
#pragma once

#include "scripting/bindings/classbinding.h"

#include <vector>

// The class tables, each in the file of its class (declared here as they join).

// The tables in their compile-time order.
std::vector<const TClassBinding *> WindowClasses();
// Compile-time main (the host types and constants are registered before it).
void SIRegister_vrloextender(TPSPascalCompiler &c);
// Run-time main.
void RIRegister_vrloextender(TPSRuntimeClassImporter &x);

// Adds the window classes, their variables, the host functions for windows, progress and
// selection dialogs and the watch renderers of these classes (once per program; later calls do
// nothing).
void RegisterWindowBindings();
