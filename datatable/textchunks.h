// A text passed over in pieces of whole lines: read from a file a few MB at a time into one
// buffer, so that a file of hundreds of MB costs no new memory of its size (new memory is slow to
// map on many machines), or held in memory.
#pragma once

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <functional>
#include <vector>

class TTextChunks {
 public:
  // Chunk(b, e, offset) gets whole lines with their line feeds (the last line may lack its own) and
  // the offset of b in the text; returning false stops the pass.
  using TChunk = std::function<bool(const char *b, const char *e, int64_t offset)>;

  // The bytes of File from Start on; the file stays open while the chunks live.
  TTextChunks(QFile &File, qint64 Start, int ChunkBytes = DefaultChunkBytes);
  // A text in memory, passed over as one chunk.
  explicit TTextChunks(QByteArray Whole);

  // The length of the text when the pass began (a file can change meanwhile).
  int64_t Size() const { return FSize; }
  // One pass over the whole text; false when a read failed or Chunk stopped it (Stopped() tells).
  bool ForEach(const TChunk &Chunk);
  bool Stopped() const { return FStopped; }

  static constexpr int DefaultChunkBytes = 4 << 20;

 private:
  bool ForEachInFile(const TChunk &Chunk);

  QFile *FFile = nullptr;
  qint64 FStart = 0;
  int FChunkBytes = DefaultChunkBytes;
  QByteArray FWhole;
  int64_t FSize = 0;
  bool FStopped = false;
  std::vector<char> FBuffer;
};
