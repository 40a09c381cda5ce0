// TTextSaver: lines gather in a buffer that goes to the temporary file a megabyte at a time.
#include "foundation/textsaver.h"

#include "foundation/codepage1252.h"

namespace {
constexpr qsizetype FlushSize = 1 << 20;
}

TTextSaver::TTextSaver(const QString &FileName) : FFile(FileName) {
  FOpen = FFile.open(QIODevice::WriteOnly);
}

void TTextSaver::Write(const QString &text) {
  FBuffer += EncodeWin1252(text);
  if (FBuffer.size() >= FlushSize) Flush();
}

void TTextSaver::WriteLn(const QString &text) {
  FBuffer += EncodeWin1252(text);
  FBuffer += "\r\n";
  if (FBuffer.size() >= FlushSize) Flush();
}

void TTextSaver::Flush() {
  if (FOpen && !FFailed && FFile.write(FBuffer) != FBuffer.size()) FFailed = true;
  FBuffer.clear();
}

bool TTextSaver::Commit() {
  if (!FOpen) return false;
  Flush();
  if (FFailed) {
    FFile.cancelWriting();
    FFile.commit();
    return false;
  }
  return FFile.commit();
}
