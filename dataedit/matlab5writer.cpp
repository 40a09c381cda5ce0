// Writing a workspace as an uncompressed level-5 MAT file, little-endian, through a temporary file.
#include "dataedit/matlab5workspace.h"

#include "foundation/platformtext.h"
#include "foundation/safesave.h"
#include "foundation/stringutils.h"
#include "foundation/tokenizers.h"

#include <QDateTime>
#include <QIODevice>

#include <cstring>

namespace {

// Streams a workspace to a device as a header followed by one element per array: 2-D, 3-D, 4-D,
// then character arrays. SaveMATFile refuses an empty workspace and hands SaveThroughTemporary a
// callback that does the writing. Each array goes through PutArray, which works out the byte count
// first because it precedes the data, and on through TMatWriter, which gathers small values and
// remembers a failed write. Values are copied as they lie in memory, so the byte-order mark in the
// header presumes a little-endian host.
constexpr int BufferSize = 8192;

// Rounds up to a multiple of 8 by adding 7 and clearing the low three bits: 13 becomes 20, then
// 16, while 0 and 16 stay.
int64_t Padded(int64_t n) {
  return (n + 7) & ~int64_t(7);
}

// The name a nested array is written under: the part after the last ".", braces as "_".
QByteArray WrittenName(const QString &name) {
  TOpenStringArray parts;
  Tokenize(name, QStringLiteral("."), parts);
  // A name that yields no parts is used whole. Otherwise s.a{2} gives a{2}, which is written as
  // a_2_.
  const QString last = parts.empty() ? name : parts.back();
  const QString plain =
      ReplaceAllSubstr(ReplaceAllSubstr(last, QStringLiteral("{"), QStringLiteral("_"), false),
                       QStringLiteral("}"), QStringLiteral("_"), false);
  return plain.toLatin1();
}

// Bytes through one buffer of 8192 bytes; larger runs are written as they stand.
class TMatWriter {
 public:
  explicit TMatWriter(QIODevice &out) : FOut(out) {}
  template <class T>
  void Put(T value) {
    PutBytes(&value, sizeof value);
  }
  void PutBytes(const void *p, int64_t n) {
    const char *c = static_cast<const char *>(p);
    // A column goes to the file in one write, not in thousands of buffer loads.
    if (n >= BufferSize && FOk) {
      // Bytes already gathered must reach the device before this run, or the file order would
      // change.
      Flush();
      if (FOut.write(c, n) != n) FOk = false;
      return;
    }
    // With 8000 bytes waiting, a run of 500 is split: 192 fill the buffer, it is flushed, and 308
    // start the next load. After a failure the rest is dropped.
    while (n > 0 && FOk) {
      const int64_t take = std::min<int64_t>(n, BufferSize - FUsed);
      std::memcpy(FBuffer + FUsed, c, size_t(take));
      FUsed += int(take);
      c += take;
      n -= take;
      if (FUsed == BufferSize) Flush();
    }
  }
  // The argument is the length of the data just written, not the number of zeros: 13 adds 3.
  void Pad(int64_t n) {
    static const char zeros[8] = {};
    PutBytes(zeros, Padded(n) - n);
  }
  void Tag(uint32_t type, uint32_t count) {
    Put(type);
    Put(count);
  }
  // Must be called at the end, since no destructor flushes and the last partial load would be
  // lost.
  bool Finish() {
    Flush();
    return FOk;
  }

 private:
  void Flush() {
    // A short write counts as a failure, and FOk is never set back to true.
    if (FUsed > 0 && FOut.write(FBuffer, FUsed) != FUsed) FOk = false;
    FUsed = 0;
  }
  QIODevice &FOut;
  char FBuffer[BufferSize];
  int FUsed = 0;
  bool FOk = true;
};

// One array element: class, dimensions (rows first), name, then the data of dataBytes bytes
// that putData writes; false when the element is too large for its 32-bit byte count.
template <class PutData>
bool PutArray(TMatWriter &w, uint32_t cls, const TIntArray &dims, const QByteArray &name,
              uint32_t dataType, int64_t dataBytes, PutData putData) {
  const int64_t dimBytes = 4 * int64_t(dims.size());
  // Counts everything after the element's own tag. For 2 rows by 3 columns of doubles named "a" it
  // is 16 + 8 + 8 + 8 + 8 + 8 + 48 = 104.
  const int64_t size = 16 + 8 + Padded(dimBytes) + 8 + Padded(name.size()) + 8 + Padded(dataBytes);
  // Tested before the first byte goes out, so a refused array leaves no partial element.
  if (size > int64_t(UINT32_MAX) || dataBytes > int64_t(UINT32_MAX)) return false;
  // The literal types 14, 6, 5 and 1 equal mtl5dtMatrix, mtl5dtUInt32, mtl5dtInt32 and mtl5dtInt8.
  w.Tag(14, uint32_t(size));
  w.Tag(6, 8);
  w.Put(cls);
  w.Put(uint32_t(0));
  w.Tag(5, uint32_t(dimBytes));
  for (int32_t d : dims) w.Put(d);
  w.Pad(dimBytes);
  w.Tag(1, uint32_t(name.size()));
  w.PutBytes(name.constData(), name.size());
  w.Pad(name.size());
  w.Tag(dataType, uint32_t(dataBytes));
  // Must write exactly dataBytes bytes, because the count is already out and the padding is
  // derived from it.
  putData();
  w.Pad(dataBytes);
  return true;
}

// The descriptive text names the platform that wrote the file: ours is Linux.
QByteArray HeaderBytes(TDateTime Created) {
  QByteArray text = (QStringLiteral("MATLAB 5.0 MAT-file, Platform: Linux, Created on: ") +
                     FormatDateTimeText(QStringLiteral("ddd mmm dd hh:nn:ss yyyy"), Created))
                        .toLatin1()
                        .left(116);
  // The cut to 116 above keeps this fill count from going negative; 116 + 8 + 4 bytes make the
  // 128-byte header.
  text.append(QByteArray(116 - text.size(), ' '));
  text.append(QByteArray(8, '\0'));
  // The length is given explicitly because the literal begins with a zero byte, which would
  // otherwise end the string.
  text.append(QByteArray("\x00\x01IM", 4));
  return text;
}

}  // namespace

int TMatlab5Workspace::SaveMATFile(const QString &FileName) const {
  const QDateTime now = QDateTime::currentDateTime();
  // The local clock values are relabelled as UTC, not converted: 14:30 local becomes 14:30 UTC.
  return SaveMATFile(FileName, QDateTimeToDateTime(QDateTime(now.date(), now.time(), Qt::UTC)));
}

int TMatlab5Workspace::SaveMATFile(const QString &FileName, TDateTime Created) const {
  if (NrOf2DMats() + NrOf3DMats() + NrOf4DMats() + NrOfCharArrays() == 0) return ml5sEmpty;
  const auto write = [&](QIODevice &out) {
    TMatWriter w(out);
    const QByteArray header = HeaderBytes(Created);
    w.PutBytes(header.constData(), header.size());
    // Once false, it stops all the remaining loops and makes the callback report failure.
    bool fits = true;
    for (size_t i = 0; i < FNumeric2DMatrix.size() && fits; ++i) {
      const TDouble2DArray &a = FNumeric2DMatrix[i];
      // The row count of the first column is used for all of them, which relies on rectangular
      // storage.
      const int32_t cols = int32_t(a.size()), rows = int32_t(a[0].size());
      fits = PutArray(w, mtl5atDouble, {rows, cols}, WrittenName(FNameOf2DMatrix[i]), mtl5dtDouble,
                      int64_t(rows) * cols * 8, [&] {
                        for (const TDoubleArray &column : a)
                          w.PutBytes(column.data(), int64_t(rows) * 8);
                      });
    }
    for (size_t i = 0; i < FNumeric3DMatrix.size() && fits; ++i) {
      const TDouble3DArray &a = FNumeric3DMatrix[i];
      const int32_t cols = int32_t(a.size()), rows = int32_t(a[0].size()),
                    layers = int32_t(a[0][0].size());
      fits = PutArray(w, mtl5atDouble, {rows, cols, layers}, WrittenName(FNameOf3DMatrix[i]),
                      mtl5dtDouble, int64_t(rows) * cols * layers * 8, [&] {
                        // The file wants rows varying fastest, but in memory the layer index does,
                        // so values are fetched singly.
                        for (int32_t l = 0; l < layers; ++l)
                          for (int32_t c = 0; c < cols; ++c)
                            for (int32_t r = 0; r < rows; ++r) w.Put(a[c][r][l]);
                      });
    }
    for (size_t i = 0; i < FNumeric4DMatrix.size() && fits; ++i) {
      const TDouble4DArray &a = FNumeric4DMatrix[i];
      const int32_t cols = int32_t(a.size()), rows = int32_t(a[0].size()),
                    layers = int32_t(a[0][0].size()), times = int32_t(a[0][0][0].size());
      fits = PutArray(w, mtl5atDouble, {rows, cols, layers, times}, WrittenName(FNameOf4DMatrix[i]),
                      mtl5dtDouble, int64_t(rows) * cols * layers * times * 8, [&] {
                        for (int32_t t = 0; t < times; ++t)
                          for (int32_t l = 0; l < layers; ++l)
                            for (int32_t c = 0; c < cols; ++c)
                              for (int32_t r = 0; r < rows; ++r) w.Put(a[c][r][l][t]);
                      });
    }
    for (size_t i = 0; i < FCharacterArray.size() && fits; ++i) {
      const QString &text = FCharacterArray[i];
      // Stored as one row of UTF-16 units, two bytes each; a character outside the basic plane
      // takes two columns.
      fits = PutArray(w, mtl5atCharacterArray, {1, int32_t(text.size())},
                      WrittenName(FNameOfCharacterArray[i]), mtl5dtUTF16, int64_t(text.size()) * 2,
                      [&] {
                        for (QChar c : text) w.Put(uint16_t(c.unicode()));
                      });
    }
    return w.Finish() && fits;
  };
  return SaveThroughTemporary(FileName, write) ? ml5sOK : ml5sNotWritten;
}
