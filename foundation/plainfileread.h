// Reading a file that must be a plain file of bounded size, without stalling on whatever else
// stands at its name: a pipe would block the reader until its other end writes, a device such as
// /dev/zero never ends.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

enum TPlainFileRead : int { prOk, prNotOpened, prNoPlainFile, prTooLarge, prReadFailed, prStopped };

// Opens Name without blocking (and without following a link at its last part when NoLink), makes
// sure the opened file is a plain one, and hands its bytes to Sink block by block; Sink returns
// false to stop. More than MaxBytes, also when the file grows while it is read, gives prTooLarge.
TPlainFileRead ReadPlainFile(const QString &Name, int64_t MaxBytes,
                             const std::function<bool(const char *Data, int64_t Size)> &Sink,
                             bool NoLink = false);
