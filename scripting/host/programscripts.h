// The program's one script run driver with its two memos' texts, and its entries in the shell's
// script service.
#pragma once

#include "scripting/host/scriptrun.h"

// The compiler messages and the script output of the program's runs (the script editor shows
// them) and the run driver writing to them.
TScriptOutput &ProgramCompilerLines();
TScriptOutput &ProgramScriptOutput();
TScriptRunner &ProgramScriptRunner();

// Adds the host's API rows and fills the script service (run silently, running, abort). Called
// once in main() before the program body starts.
void RegisterScriptingServices();
