// Script files on disk: a byte-order mark says UTF-8 or UTF-16, anything else is Windows-1252.
// A text is written back the way it was read, except that a text with characters the code page
// lacks is written as UTF-8 with a mark, so that nothing is lost.
#pragma once

#include <QString>

enum TScriptEncoding { seWin1252, seUtf8Bom, seUtf16LE, seUtf16BE };

// Reads FileName into Text (line breaks as they are in the file); false with the system's
// message in ErrorText when the file cannot be read (Text and Encoding unchanged).
bool ReadScriptFile(const QString &FileName, QString &Text, TScriptEncoding &Encoding,
                    QString &ErrorText);

// The encoding Text is written in when it was read in Encoding.
TScriptEncoding EncodingForSave(const QString &Text, TScriptEncoding Encoding);

// Writes Text through a temporary file (the old file stays whole on failure) in
// EncodingForSave(Text, Encoding), which Encoding receives; false with the message otherwise.
bool WriteScriptFile(const QString &FileName, const QString &Text, TScriptEncoding &Encoding,
                     QString &ErrorText);
