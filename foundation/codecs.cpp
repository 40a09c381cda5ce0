// Base64 encoding goes through QByteArray::toBase64 a line at a time; the decoders follow the
// program's own rules for bad input, which the library's decoders do not share.
#include "foundation/codecs.h"

#include "foundation/errors.h"

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// 45 bytes give 60 characters. As 45 is a multiple of 3, only the last line can carry "=" padding.
constexpr int Base64LineBytes = 45;
// A multiple of 4, so no group is split between runs. A run is accepted or rejected as a whole.
constexpr int Base64RunChars = 88;
constexpr int Ascii85LineGroups = 12;
// Also a multiple of 4, so in EncodeAscii85 only the final chunk can end in a short group.
constexpr qint64 ReadChunk = 4096;
constexpr uint8_t NoValue = 127;

// Up to max bytes; fewer only at the end of the input.
QByteArray ReadBytes(QIODevice &in, qint64 max, const char *routine) {
  QByteArray data(max, Qt::Uninitialized);
  qint64 total = 0;
  // A device may deliver less than requested, so reading goes on until max is reached. Callers
  // rely on this when they take a short block as the end of the input.
  while (total < max) {
    const qint64 got = in.read(data.data() + total, max - total);
    if (got < 0)
      throw EQKTDStructError(
          RoutineErrorMessage(routine, QStringLiteral("cannot read the stream")));
    if (got == 0 && !in.waitForReadyRead(-1)) break;
    total += got;
  }
  data.truncate(total);
  return data;
}

void WriteBytes(QIODevice &out, const QByteArray &data, const char *routine) {
  // A partial write counts as a failure too.
  if (!data.isEmpty() && out.write(data) != data.size())
    throw EQKTDStructError(RoutineErrorMessage(routine, QStringLiteral("cannot write the stream")));
}

// Values of the characters 2B..7A hex; NoValue for those outside the alphabet.
constexpr std::array<uint8_t, 0x50> Base64Values = [] {
  constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<uint8_t, 0x50> t{};
  t.fill(NoValue);
  for (int v = 0; v < 64; ++v) t[size_t(alphabet[v] - 0x2B)] = uint8_t(v);
  return t;
}();

bool InBase64Range(char c) {
  return uint8_t(c) >= 0x2B && uint8_t(c) <= 0x7A;
}

uint8_t Base64Value(char c) {
  // The caller must have checked InBase64Range; other characters would index outside the table.
  return Base64Values[size_t(uint8_t(c) - 0x2B)];
}

// Decodes one group of up to four characters (all in range); a missing character counts as "=".
void DecodeBase64Group(const char *g, int n, QByteArray &out) {
  if (n < 2) return;
  const uint8_t p = Base64Value(g[0]), q = Base64Value(g[1]);
  const uint8_t r = n > 2 ? Base64Value(g[2]) : 0, s = n > 3 ? Base64Value(g[3]) : 0;
  // Four 6-bit values become three bytes: "TWFu" has the values 19, 22, 5 and 46 and gives 77, 97
  // and 110, the text "Man".
  out += char((p << 2) | (q >> 4));
  if (n < 3 || g[2] == '=') return;
  out += char(((q << 4) | (r >> 2)) & 0xFF);
  if (n < 4 || g[3] == '=') return;
  out += char(((r << 6) | s) & 0xFF);
}

// Decodes a run; false (nothing appended) when a character lies outside the table's range.
bool DecodeBase64Run(const QByteArray &run, QByteArray &out) {
  // Bytes are collected separately, so a run rejected halfway leaves out unchanged.
  QByteArray bytes;
  for (qsizetype i = 0; i < run.size(); i += 4) {
    const int n = int(std::min<qsizetype>(4, run.size() - i));
    for (int k = 0; k < n; ++k)
      if (!InBase64Range(run[i + k])) return false;
    DecodeBase64Group(run.constData() + i, n, bytes);
  }
  out += bytes;
  return true;
}

// v as exactly digits base-85 characters, most significant first.
void AppendBase85(uint32_t v, int digits, QByteArray &out) {
  char d[5];
  // Digits are taken from the least significant end, so the array is filled backwards; 33 moves
  // them to the characters from "!" on.
  for (int i = digits - 1; i >= 0; --i, v /= 85) d[i] = char(v % 85 + 33);
  out.append(d, digits);
}

// Reads characters of the Ascii85 text one at a time, skipping CR and LF.
class TAscii85Reader {
 public:
  explicit TAscii85Reader(QIODevice &in) : FIn(in) {}
  bool Next(char &c) {
    do {
      // The buffer is refilled only when used up, and an empty refill means the end of the input.
      if (FPos >= FBuf.size()) {
        FBuf = ReadBytes(FIn, ReadChunk, "DecodeAscii85");
        FPos = 0;
        if (FBuf.isEmpty()) return false;
      }
      c = FBuf[FPos++];
    } while (c == '\r' || c == '\n');
    return true;
  }

 private:
  QIODevice &FIn;
  QByteArray FBuf;
  qsizetype FPos = 0;
};

// Accumulates one group; false when an intermediate value leaves the unsigned 32-bit range.
bool Ascii85GroupValue(const char *g, int m, uint32_t &value, int &result) {
  int64_t v = 0;
  for (int i = 0; i < m; ++i) {
    const uint8_t c = uint8_t(g[i]);
    // An unexpected character is only noted in result, -2 for a "z" inside a group and -1
    // otherwise; the accumulation goes on.
    if (c < '!' || c > 'u') result = c == 'z' ? -2 : -1;
    v = v * 85 + c;
    if (v > 0xFFFFFFFFll) return false;
    v -= 33;
    if (v < 0) return false;
  }
  value = uint32_t(v);
  return true;
}

}  // namespace

void EncodeBase64(QIODevice &InStream, QIODevice &OutStream, bool InsertCLRF) {
  while (true) {
    const QByteArray block = ReadBytes(InStream, Base64LineBytes, "EncodeBase64");
    if (block.isEmpty()) return;
    QByteArray line = block.toBase64();
    if (InsertCLRF) line += "\r\n";
    WriteBytes(OutStream, line, "EncodeBase64");
    // A short block is the last one. Input whose length is a multiple of 45 ends through the empty
    // block above instead.
    if (block.size() < Base64LineBytes) return;
  }
}

int DecodeBase64(QIODevice &InStream, QIODevice &OutStream) {
  QByteArray run, bytes;
  bool more = true;
  while (more) {
    const QByteArray chunk = ReadBytes(InStream, ReadChunk, "DecodeBase64");
    more = !chunk.isEmpty();
    for (char c : chunk) {
      if (c == '\r' || c == '\n') continue;
      // The run survives from one chunk to the next, so groups may straddle the read boundary.
      run += c;
      if (run.size() < Base64RunChars) continue;
      if (!DecodeBase64Run(run, bytes)) {
        // What was decoded before the bad run is still written; nothing of the run itself is.
        WriteBytes(OutStream, bytes, "DecodeBase64");
        return -1;
      }
      run.clear();
    }
    // The empty chunk at the end triggers decoding of the remaining characters, fewer than 88 and
    // possibly none.
    if (!more && !DecodeBase64Run(run, bytes)) {
      WriteBytes(OutStream, bytes, "DecodeBase64");
      return -1;
    }
    WriteBytes(OutStream, bytes, "DecodeBase64");
    bytes.clear();
  }
  return 0;
}

void EncodeAscii85(QIODevice &InStream, QIODevice &OutStream, bool InsertCRLF) {
  int groups = 0;
  QByteArray out;
  for (bool more = true; more;) {
    const QByteArray chunk = ReadBytes(InStream, ReadChunk, "EncodeAscii85");
    more = chunk.size() == ReadChunk;
    for (qsizetype i = 0; i < chunk.size(); i += 4) {
      const int n = int(std::min<qsizetype>(4, chunk.size() - i));
      uint32_t v = 0;
      for (int k = 0; k < n; ++k) v = (v << 8) | uint8_t(chunk[i + k]);
      // Only a full group of zeros is shortened; a single zero byte at the end is written as "!!".
      if (n == 4 && v == 0) {
        out += 'z';
        continue;
      }
      // A short last group is encoded as a plain number, not shifted up to 32 bits: the byte 65
      // becomes "!b". DecodeAscii85 reads it back the same way.
      AppendBase85(v, n + 1, out);
      // Groups written as "z" are not counted, so lines containing them hold more than 12 groups.
      if (++groups == Ascii85LineGroups) {
        groups = 0;
        if (InsertCRLF) out += "\r\n";
      }
    }
    WriteBytes(OutStream, out, "EncodeAscii85");
    out.clear();
  }
  WriteBytes(OutStream, QByteArrayLiteral("~>"), "EncodeAscii85");
}

int DecodeAscii85(QIODevice &InStream, QIODevice &OutStream) {
  TAscii85Reader reader(InStream);
  QByteArray out;
  int result = 0;
  char g[5];
  bool finished = false;
  while (!finished && reader.Next(g[0])) {
    // The "z" shorthand is recognised only where a group starts.
    if (g[0] == 'z') {
      out.append(4, '\0');
      continue;
    }
    int m = 1;
    while (m < 5 && reader.Next(g[m])) ++m;
    for (int i = 0; i < m; ++i)
      if (g[i] == '~') {
        // Shortening m ends the loop and drops "~" and what follows it: "!b~>" leaves the two
        // characters "!b".
        m = i;
        finished = true;
      }
    uint32_t v = 0;
    if (!Ascii85GroupValue(g, m, v, result)) {
      // The group is dropped and decoding continues with the next one. A later good group does not
      // clear the code.
      result = -3;
      continue;
    }
    // m characters yield m - 1 bytes, highest first: five use the shifts 24, 16, 8 and 0, two only
    // the shift 0, and one or none give nothing.
    for (int j = 0; j < m - 1; ++j) out += char(v >> (8 * (m - 2 - j)));
    if (out.size() >= ReadChunk) {
      WriteBytes(OutStream, out, "DecodeAscii85");
      out.clear();
    }
  }
  WriteBytes(OutStream, out, "DecodeAscii85");
  return result;
}
