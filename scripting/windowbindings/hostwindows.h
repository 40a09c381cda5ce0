// The host functions for windows, progress and selection dialogs.
#pragma once

#include "scripting/library/scriptapi.h"

#include <vector>

std::vector<TScriptHead> HostWindowHeads();
