// The question before a VrloPascal script sends a file it did not write in its run: its name,
// the file's name; true allows uploads for the rest of the run. Unset: no one can be asked, and
// such an upload is refused.
#pragma once

#include <QString>

#include <functional>

inline std::function<bool(const QString &ScriptFileName, const QString &File)> AskUploadForScript;
