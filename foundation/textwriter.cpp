// TTextWriter: lines gather in a buffer that goes to the device a megabyte at a time.
#include "foundation/textwriter.h"

#include "foundation/codepage1252.h"
#include "foundation/safesave.h"

#include <QIODevice>

namespace {
// Gathers encoded text and passes it to a device once at least 1048576 bytes have collected. The
// first failed write sets FFailed, after which further output is discarded, so callers need to
// check only Finish.
constexpr qsizetype FlushSize = 1 << 20;
}

void TTextWriter::Write(const QString &text) {
  FBuffer += EncodeWin1252(text);
  if (FBuffer.size() >= FlushSize) Flush();
}

void TTextWriter::WriteLn(const QString &text) {
  FBuffer += EncodeWin1252(text);
  FBuffer += "\r\n";
  if (FBuffer.size() >= FlushSize) Flush();
}

void TTextWriter::Flush() {
  if (!FFailed && FOut.write(FBuffer) != FBuffer.size()) FFailed = true;
  FBuffer.clear();
}

bool TTextWriter::Finish() {
  Flush();
  return !FFailed;
}

bool SaveTextFile(const QString &FName, const std::function<void(TTextWriter &)> &Write) {
  return SaveThroughTemporary(FName, [&](QIODevice &f) {
    TTextWriter out(f);
    Write(out);
    // The writer has no destructor that flushes, so without this call the buffered rest would be
    // lost.
    return out.Finish();
  });
}
