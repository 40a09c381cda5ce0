// Header record layout: four int32 counts, a 256-byte short string, the int32 format, zeros.
#include "foundation/matrixbinfile.h"

#include "foundation/codepage1252.h"
#include "foundation/safesave.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "cells are copied as stored in memory");

namespace {

constexpr int IdOffset = 16;
constexpr int FormatOffset = 272;

QByteArray HeaderRecord(const TMatBinHeader &h) {
  QByteArray rec(MatBinRecordSize, '\0');
  char *p = rec.data();
  qToLittleEndian<int32_t>(h.NrColumns, p);
  qToLittleEndian<int32_t>(h.NrRows, p + 4);
  qToLittleEndian<int32_t>(h.NrLayers, p + 8);
  qToLittleEndian<int32_t>(h.NrTimeSlots, p + 12);
  const QByteArray id = EncodeWin1252(QStringView(h.DataID).left(255));
  p[IdOffset] = char(uint8_t(id.size()));
  std::memcpy(p + IdOffset + 1, id.constData(), size_t(id.size()));
  qToLittleEndian<int32_t>(h.Format, p + FormatOffset);
  return rec;
}

}  // namespace

bool ReadMatBinHeader(QIODevice &file, TMatBinHeader &header) {
  const QByteArray rec = file.read(MatBinRecordSize);
  if (rec.size() != MatBinRecordSize) return false;
  const char *p = rec.constData();
  header.NrColumns = qFromLittleEndian<int32_t>(p);
  header.NrRows = qFromLittleEndian<int32_t>(p + 4);
  header.NrLayers = qFromLittleEndian<int32_t>(p + 8);
  header.NrTimeSlots = qFromLittleEndian<int32_t>(p + 12);
  const int len = uint8_t(p[IdOffset]);
  header.DataID = DecodeWin1252(QByteArrayView(p + IdOffset + 1, len));
  header.Format = qFromLittleEndian<int32_t>(p + FormatOffset);
  return true;
}

bool MatBinHoldsCells(int64_t count, int cellSize, int64_t fileSize) {
  return count >= 0 && count <= MaxCellsFromFile && fileSize - MatBinRecordSize >= count * cellSize;
}

bool SaveMatBinFile(const QString &FName, const TMatBinHeader &header,
                    const std::function<bool(QIODevice &)> &writeCells) {
  return SaveThroughTemporary(FName, [&](QIODevice &file) {
    const QByteArray rec = HeaderRecord(header);
    if (file.write(rec) != rec.size() || !writeCells(file)) return false;
    // the last record is whole; a data part without cells still has its one record
    const qint64 partial = (file.pos() - MatBinRecordSize) % MatBinRecordSize;
    const qint64 fill = file.pos() == MatBinRecordSize ? MatBinRecordSize
                        : partial == 0                 ? 0
                                                       : MatBinRecordSize - partial;
    return file.write(QByteArray(fill, '\0')) == fill;
  });
}

namespace {
template <class T>
bool ReadCells(QIODevice &file, T *dest, int64_t count) {
  const qint64 bytes = count * qint64(sizeof(T));
  return file.read(reinterpret_cast<char *>(dest), bytes) == bytes;
}

template <class T>
bool WriteCells(QIODevice &file, const T *src, int64_t count) {
  const qint64 bytes = count * qint64(sizeof(T));
  return file.write(reinterpret_cast<const char *>(src), bytes) == bytes;
}
}  // namespace

bool ReadDoubles(QIODevice &file, double *dest, int64_t count) {
  return ReadCells(file, dest, count);
}

bool WriteDoubles(QIODevice &file, const double *src, int64_t count) {
  return WriteCells(file, src, count);
}

bool ReadInts(QIODevice &file, int32_t *dest, int64_t count) {
  return ReadCells(file, dest, count);
}

bool WriteInts(QIODevice &file, const int32_t *src, int64_t count) {
  return WriteCells(file, src, count);
}
