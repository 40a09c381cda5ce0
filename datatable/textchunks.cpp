/*
 * Hands a text to a callback in runs of whole lines, from memory in one go or from a file through
 * one reused buffer. ForEach chooses the source and sets Size() and Stopped() afresh, so both
 * describe the latest pass. In a file pass, a read is cut after its last line feed and the rest is
 * carried to the front of the buffer for the next read. A final line without a line feed goes out
 * at the end of the file.
 */
#include "datatable/textchunks.h"

#include <algorithm>
#include <cstring>
#include <utility>

TTextChunks::TTextChunks(QFile &File, qint64 Start, int ChunkBytes)
    : FFile(&File), FStart(Start), FChunkBytes(std::max(ChunkBytes, 1)) {}

TTextChunks::TTextChunks(QByteArray Whole) : FWhole(std::move(Whole)) {}

bool TTextChunks::ForEach(const TChunk &Chunk) {
  FStopped = false;
  if (FFile) return ForEachInFile(Chunk);
  FSize = FWhole.size();
  if (FWhole.isEmpty()) return true;
  FStopped = !Chunk(FWhole.constData(), FWhole.constData() + FWhole.size(), 0);
  return !FStopped;
}

// The buffer holds the unfinished last line of a read in front of the next read; a line longer
// than the buffer doubles it.
bool TTextChunks::ForEachInFile(const TChunk &Chunk) {
  FSize = std::max<int64_t>(FFile->size() - FStart, 0);
  if (!FFile->seek(FStart)) return false;
  if (FBuffer.size() < size_t(FChunkBytes)) FBuffer.resize(size_t(FChunkBytes));
  const auto deliver = [&](size_t n, int64_t offset) {
    FStopped = !Chunk(FBuffer.data(), FBuffer.data() + n, offset);
    return !FStopped;
  };
  size_t kept = 0;
  int64_t offset = 0;
  for (;;) {
    if (kept == FBuffer.size()) FBuffer.resize(2 * FBuffer.size());
    const qint64 got = FFile->read(FBuffer.data() + kept, qint64(FBuffer.size() - kept));
    if (got < 0) return false;
    const size_t n = kept + size_t(got);
    if (got == 0) return n == 0 || deliver(n, offset);
    // Only the new bytes are searched, as the kept ones hold no line feed.
    const char *lf = static_cast<const char *>(memrchr(FBuffer.data() + kept, '\n', size_t(got)));
    if (!lf) {
      kept = n;
      continue;
    }
    const size_t whole = size_t(lf - FBuffer.data()) + 1;
    if (!deliver(whole, offset)) return false;
    offset += int64_t(whole);
    kept = n - whole;
    std::memmove(FBuffer.data(), FBuffer.data() + whole, kept);
  }
}
