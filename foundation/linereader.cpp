// Lines of a text device read a block at a time.
#include "foundation/linereader.h"

#include <algorithm>

bool ReadCappedLine(QIODevice &Device, qint64 MaxBytes, QByteArray &Line) {
  if (Device.atEnd()) return false;
  Line.clear();
  // readLine with a size reserves that size for every line; a block on the stack is reused.
  char block[4096];
  bool cut = false;
  for (;;) {
    const qint64 n = Device.readLine(block, qint64(sizeof block));
    if (n <= 0) break;
    const qint64 room = MaxBytes - Line.size();
    if (n > room) cut = true;
    if (room > 0) Line.append(block, qsizetype(std::min(n, room)));
    if (block[n - 1] == '\n') break;
  }
  if (cut) return true;
  if (Line.endsWith('\n')) Line.chop(1);
  if (Line.endsWith('\r')) Line.chop(1);
  return true;
}
