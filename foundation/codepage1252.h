// Windows-1252, the 8-bit code page of every text file the program reads or writes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>

// Every byte has a character: the five bytes that Windows-1252 leaves undefined map to the
// control characters of the same code, so reading and writing bytes loses nothing.
QChar Win1252ToChar(uint8_t b);

// The byte of a character; characters outside the code page become "?".
uint8_t CharToWin1252(QChar c);

QString DecodeWin1252(QByteArrayView bytes);
QByteArray EncodeWin1252(QStringView text);
