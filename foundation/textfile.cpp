// TTextFile: QFile buffers the reads; each byte is decoded through the Windows-1252 table.
#include "foundation/textfile.h"

#include "foundation/codepage1252.h"

bool TTextFile::Open(const QString &FileName) {
  FFile.close();
  FFile.setFileName(FileName);
  return FFile.open(QIODevice::ReadOnly);
}

bool TTextFile::ReadChar(QChar &c) {
  char b = 0;
  if (!FFile.getChar(&b)) return false;
  c = Win1252ToChar(uint8_t(b));
  return true;
}

bool TTextFile::PeekChar(QChar &c) {
  char b = 0;
  if (FFile.peek(&b, 1) != 1) return false;
  c = Win1252ToChar(uint8_t(b));
  return true;
}

QString TTextFile::ReadLine() {
  QByteArray line = FFile.readLine();
  if (line.endsWith('\n')) line.chop(1);
  if (line.endsWith('\r')) line.chop(1);
  return DecodeWin1252(line);
}
