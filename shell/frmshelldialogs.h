// The shell's own shared dialogs in the window registry: the variable and object selection
// dialogs and the data-file browser, each built once when the program starts.
#pragma once

void RegisterShellDialogs();
