// Lines of a text device read a block at a time, so that a short line costs a short buffer.
#pragma once

#include <QByteArray>
#include <QIODevice>

// The next line of Device without its LF or CR LF; false at the end. A line longer than
// MaxBytes keeps its first MaxBytes bytes, the rest up to its end is passed over.
bool ReadCappedLine(QIODevice &Device, qint64 MaxBytes, QByteArray &Line);
