// Registration of the learning windows in the shell's window registry.
#pragma once

void RegisterLearningWindows();
