// Writing a whole file so that a failed save leaves the previous file as it was.
#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Calls Write on a temporary file in the target's folder and renames it over FName when Write
// answers true; false (the target untouched) when the file cannot be made, Write fails or the
// rename fails.
bool SaveThroughTemporary(const QString &FName, const std::function<bool(QIODevice &)> &Write);
// The same; ErrorText receives the system's message of a failure, the empty text on success.
bool SaveThroughTemporary(const QString &FName, const std::function<bool(QIODevice &)> &Write,
                          QString &ErrorText);
