// The tests' own encoder of the native data file.
#include "idtbuilder.h"

#include <QtEndian>

#include <cstring>

// Assembles a native data file in memory as a run of fixed-size records, each a type byte followed
// by a payload that starts out as zeros. Records land in bytes in the order of the calls, and the
// Layout given to the constructor sets the record size and the width of the names.
const Layout Gen1{"Gen1", 1000, 7841, 6, 483, 2900, false, 20, 260, false};
const Layout Gen2{"Gen2", 2400, 11801, 9, 483, 2900, false, 20, 260, false};
const Layout Gen3{"Gen3", 2595, 11801, 9, 1475, 11800, true, 20, 560, false};
const Layout Gen4{"Gen4", 3000, 11801, 9, 1475, 11800, true, 50, 230, true};
const Layout Gen5{"Gen5", 5200, 11801, 9, 1475, 11800, true, 50, 230, true};

// The returned pointer leads into bytes, so it must not be used after another record is appended.
uint8_t *Builder::Record(uint8_t type) {
  bytes.append(QByteArray(L.recordSize, '\0'));
  uint8_t *r = reinterpret_cast<uint8_t *>(bytes.data()) + bytes.size() - L.recordSize;
  r[0] = type;
  return r;
}

void Builder::Int(uint8_t *p, int v) {
  qToLittleEndian<int32_t>(v, p);
}

void Builder::Dbl(uint8_t *p, double v) {
  qToLittleEndian<double>(v, p);
}

void Builder::Str(uint8_t *p, const QByteArray &s) {
  p[0] = uint8_t(s.size());
  std::memcpy(p + 1, s.constData(), s.size());
}

void Builder::Header(int rows, int cols, int version, const QByteArray &shortComment,
                     int commentLength, const QByteArray &signature) {
  uint8_t *h = Record(0);
  Int(h + 1, rows);
  Int(h + 5, cols);
  for (int i = 0; i < 128; ++i) Int(h + 9 + 4 * i, 0x010203 * i);
  qToLittleEndian<uint16_t>(version, h + 521);
  Str(h + 523, shortComment);
  for (int i = 0; i < 128; ++i) h[779 + i] = uint8_t(i + 3);
  Str(h + 907, signature);
  Int(h + 924, commentLength);
}

uint8_t *Builder::Charts(int focus) {
  uint8_t *c = Record(1);
  Int(c + 1, focus);
  return c;
}

void Builder::Names(uint8_t type, const QList<QByteArray> &names) {
  // One byte more for the length: with nameMax 50 a slot takes 51 bytes, and 230 slots fill 11730
  // of the 11800 payload bytes.
  const int size = L.nameMax + 1;
  List(type, names.size(), L.namesPerRecord,
       [&](uint8_t *r, int i, int k) { Str(r + size * i, names[k]); });
}

void Builder::Scales(const QList<uint8_t> &scales) {
  const int count = int(scales.size());
  // Rounds up to whole records: 6 scales give 11800 items, the last 11794 of them 3, while an
  // empty list gives no record.
  List(9, (count + 11799) / 11800 * 11800, 11800,
       [&](uint8_t *r, int i, int k) { r[i] = k < count ? scales[k] : 3; });
}

void Builder::NominalIDs(const QList<int> &columns) {
  List(10, int(columns.size()) * 151, 620, [&](uint8_t *r, int i, int k) {
    uint8_t *e = r + 19 * i;
    // Item 152, for example, is value 1 of the second column in the list.
    const int col = columns[k / 151];
    Int(e, col);
    Int(e + 4, k % 151);
    if (k % 151 == 1) Str(e + 8, "id" + QByteArray::number(col));
  });
}

// The padding looks like text, so the real length has to be passed to Header as commentLength.
void Builder::Comment(const QByteArray &text) {
  const int count = int(text.size());
  List(11, (count + 11799) / 11800 * 11800, 11800,
       [&](uint8_t *r, int i, int k) { r[i] = k < count ? uint8_t(text[k]) : ' '; });
}
