// The question before a VrloPascal script's first FTP connection of a run to a host: the script's
// name, the host; true allows that host for the rest of the run. Unset: no one can be asked, and
// the connection is refused.
#pragma once

#include <QString>

#include <functional>

inline std::function<bool(const QString &ScriptFileName, const QString &Host)> AskFtpForScript;
