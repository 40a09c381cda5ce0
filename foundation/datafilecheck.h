// The refusals every data loader makes before its reader looks at a file's contents, so that an
// empty file or a binary file under a text name changes nothing and says why.
#pragma once

#include <QByteArrayView>
#include <QString>

// Why the bytes of a text data file cannot be data: "the file is empty", or "the file holds
// binary data (NUL bytes)" (UTF-16 and UTF-32 text, known by its byte-order mark, holds them by
// right). Empty when they may be read.
QString TextDataRefusal(QByteArrayView Data);

// The same for a file, from its first bytes, and before that the reason it cannot be read:
// "the file does not exist", "... is a folder", or the system's reason.
QString TextFileRefusal(const QString &FName);
