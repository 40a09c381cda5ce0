// Program settings a script may change: "name=value" items separated by ";".
#pragma once

#include <QString>

// closeonescape and openwinautodropdown take "true" or "false", defwinsize "width,height",
// desktopcolor a colour in decimal or after "$" in hexadecimal; meanspecradius is accepted without
// effect. With MakePermanent the settings are also written to the program's registry key.
// 0; the last failure decides otherwise: -1 an unknown name, -2 a value not of its form (that
// setting unchanged), -4 an item without "=" (skipped); -3 for 100 or more items (all applied).
int SetSystemParams(bool MakePermanent, const QString &Parameters);
