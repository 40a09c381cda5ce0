// The load-and-apply service behind the main window's command that applies a stored RBF network.
#pragma once

#include "shell/rbfapply.h"

// Reads a ".rbb" file into Model: its input names and the network's first output.
bool LoadRbfModel(const QString &FileName, TRbfModel &Model, QString &ErrorText);

// Registers LoadRbfModel under RbfModelService.
void RegisterRbfModelService();
