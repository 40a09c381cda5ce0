// TTextFile: the file is read in blocks; each byte is decoded through the Windows-1252 table.
#include "foundation/textfile.h"

#include "foundation/codepage1252.h"

namespace {
// Serves a file by character or by line out of blocks of 65536 bytes. FPos is the next unread byte
// of FBuffer, and the reading methods call Available first, which loads the next block once FPos
// has reached the end.
constexpr qint64 BlockSize = 1 << 16;
}

bool TTextFile::Open(const QString &FileName) {
  Close();
  FFile.setFileName(FileName);
  return FFile.open(QIODevice::ReadOnly);
}

void TTextFile::Reset() {
  FFile.seek(0);
  // The old block must go together with the seek, or its remaining bytes would be served first.
  FBuffer.clear();
  FPos = 0;
}

bool TTextFile::Available() {
  if (FPos < FBuffer.size()) return true;
  if (!FFile.isOpen()) return false;
  FBuffer = FFile.read(BlockSize);
  FPos = 0;
  return !FBuffer.isEmpty();
}

bool TTextFile::ReadChar(QChar &c) {
  if (!Available()) return false;
  c = Win1252ToChar(uint8_t(FBuffer[FPos++]));
  return true;
}

bool TTextFile::PeekChar(QChar &c) {
  if (!Available()) return false;
  c = Win1252ToChar(uint8_t(FBuffer[FPos]));
  return true;
}

QString TTextFile::ReadLine() {
  QByteArray line;
  while (Available()) {
    const qsizetype lf = FBuffer.indexOf('\n', FPos);
    const qsizetype end = lf < 0 ? FBuffer.size() : lf;
    line.append(FBuffer.constData() + FPos, end - FPos);
    FPos = lf < 0 ? end : lf + 1;
    if (lf >= 0) break;
  }
  // Tested on the joined line, not on the block, so a CR LF pair split between two blocks is still
  // removed.
  if (line.endsWith('\r')) line.chop(1);
  return DecodeWin1252(line);
}
