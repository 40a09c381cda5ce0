// The windows of the regression folder, registered in the shell's window registry at start.
#pragma once

// Registers "TFrmMLR" with its launch hook.
void RegisterRegressionWindows();
