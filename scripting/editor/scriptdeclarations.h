// The declaration texts of the script API as completion, hints and help use them.
#pragma once

#include "scripting/editor/completionlists.h"

// Every head of both function lists (sorted, with their marks), the items and the members that
// the providers of the script API table declare.
TScriptDeclarationSet ScriptDeclarationSet();
