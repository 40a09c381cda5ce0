// The registry rule of scripts: under HKEY_CURRENT_USER a script reaches the program's own key
// and its subkeys only, and the values of the own key that decide what the program trusts or
// runs (update key, address and switch, the folders, the default and start-up scripts, the
// templates of new scripts) are read-only to it. The other roots hold nothing on this platform
// and stay open.
#pragma once

#include "platform/registry.h"

#include <QString>

// Each raises the script error of a failed registry access (ERegistryException) naming the key
// or value when the call is not allowed; nothing has been touched then.
void CheckScriptRegistryRead(HKEY RootKey, const QString &Key);
void CheckScriptRegistryWrite(HKEY RootKey, const QString &Key, const QString &ValueName);
// Deleting the own key or a key above it is refused, since that would drop the read-only values.
void CheckScriptRegistryDelete(HKEY RootKey, const QString &Key);
