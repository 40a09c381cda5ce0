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

// The four counts take bytes 0 to 15. The length byte is at 16 and the text at 17 to 271, which
// puts the format at 272.
constexpr int IdOffset = 16;

QByteArray HeaderRecord(const TMatBinHeader &h) {
  // Starting from zeros pads a short ID and everything behind the format, so only the used bytes
  // need writing.
  QByteArray rec(MatBinRecordSize, '\0');
  char *p = rec.data();
  qToLittleEndian<int32_t>(h.NrColumns, p);
  qToLittleEndian<int32_t>(h.NrRows, p + 4);
  qToLittleEndian<int32_t>(h.NrLayers, p + 8);
  qToLittleEndian<int32_t>(h.NrTimeSlots, p + 12);
  // The cut to 255 keeps the length within its single byte and the text clear of the format field.
  const QByteArray id = EncodeWin1252(QStringView(h.DataID).left(255));
  p[IdOffset] = char(uint8_t(id.size()));
  std::memcpy(p + IdOffset + 1, id.constData(), size_t(id.size()));
  qToLittleEndian<int32_t>(h.Format, p + MatBinFormatAt);
  return rec;
}

}  // namespace

bool ReadMatBinHeader(QIODevice &file, TMatBinHeader &header) {
  const QByteArray rec = file.read(MatBinRecordSize);
  // A short record returns before header is assigned, so the caller's values survive a failure.
  if (rec.size() != MatBinRecordSize) return false;
  const char *p = rec.constData();
  header.NrColumns = qFromLittleEndian<int32_t>(p);
  header.NrRows = qFromLittleEndian<int32_t>(p + 4);
  header.NrLayers = qFromLittleEndian<int32_t>(p + 8);
  header.NrTimeSlots = qFromLittleEndian<int32_t>(p + 12);
  // Plain char may be signed: without the cast a length of 200 would be read as -56. The largest
  // length, 255, still ends inside the record.
  const int len = uint8_t(p[IdOffset]);
  header.DataID = DecodeWin1252(QByteArrayView(p + IdOffset + 1, len));
  header.Format = qFromLittleEndian<int32_t>(p + MatBinFormatAt);
  return true;
}

TReadFailure MatBinShortHeader(int64_t fileSize) {
  return BinaryReadFailure(fileSize,
                           QStringLiteral("the file has %1 bytes, less than its header of %2 bytes")
                               .arg(fileSize)
                               .arg(MatBinRecordSize));
}

// This only words the failure and does not test for one: with no time slots it always blames the
// layers, so the caller must have found the mismatch first.
TReadFailure MatBinDimensionFailure(const TMatBinHeader &header, bool Layered) {
  if (header.NrTimeSlots != 0)
    return BinaryReadFailure(
        MatBinTimeSlotsAt,
        QStringLiteral("the header holds %1 time slots, expected none").arg(header.NrTimeSlots));
  return BinaryReadFailure(
      MatBinLayersAt,
      Layered ? QStringLiteral("the header holds no layers, expected some")
              : QStringLiteral("the header holds %1 layers, expected none").arg(header.NrLayers));
}

// Known format codes are spelled out, others appear as the bare number.
TReadFailure MatBinFormatFailure(const TMatBinHeader &header, int Format) {
  const auto name = [](int f) {
    return f == 1   ? QStringLiteral("1 (doubles)")
           : f == 2 ? QStringLiteral("2 (32-bit integers)")
                    : QString::number(f);
  };
  return BinaryReadFailure(
      MatBinFormatAt,
      QStringLiteral("the cell format is %1, expected %2").arg(name(header.Format), name(Format)));
}

// Layers and time slots are named only when they are not 0, so a plain matrix gets a short
// message. The record points at the column count, the start of the counts.
TReadFailure MatBinCountFailure(const TMatBinHeader &header, int cellSize, int64_t fileSize) {
  QString counts = QStringLiteral("%1 columns, %2 rows").arg(header.NrColumns).arg(header.NrRows);
  if (header.NrLayers != 0) counts += QStringLiteral(", %1 layers").arg(header.NrLayers);
  if (header.NrTimeSlots != 0) counts += QStringLiteral(", %1 time slots").arg(header.NrTimeSlots);
  return BinaryReadFailure(
      MatBinColumnsAt,
      QStringLiteral("the header announces %1 (cells of %2 bytes), which the %3 bytes of the "
                     "file cannot hold")
          .arg(counts)
          .arg(cellSize)
          .arg(fileSize));
}

TReadFailure MatBinEndFailure(int64_t at) {
  return BinaryReadFailure(at, QStringLiteral("the file ends inside the cells"));
}

bool WriteMatBinHeader(QIODevice &file, const TMatBinHeader &header) {
  const QByteArray rec = HeaderRecord(header);
  return file.write(rec) == rec.size();
}

bool MatBinHoldsCells(int64_t count, int cellSize, int64_t fileSize) {
  // The upper limit is tested before the product is formed, so a huge count from a header cannot
  // overflow it. For 1000 doubles the file needs 4096 + 8000 = 12096 bytes; the padding up to
  // 12288 is not required.
  return count >= 0 && count <= MaxCellsFromFile && fileSize - MatBinRecordSize >= count * cellSize;
}

bool SaveMatBinFile(const QString &FName, const TMatBinHeader &header,
                    const std::function<bool(QIODevice &)> &writeCells) {
  return SaveThroughTemporary(FName, [&](QIODevice &file) {
    if (!WriteMatBinHeader(file, header) || !writeCells(file)) return false;
    // the last record is whole; a data part without cells still has its one record
    const qint64 partial = (file.pos() - MatBinRecordSize) % MatBinRecordSize;
    // The amount follows from the device position, so writeCells must leave it just behind the
    // last cell. 1000 doubles end at 12096, partial is 8000 % 4096 = 3904, and 192 zeros complete
    // the record at 12288.
    const qint64 fill = file.pos() == MatBinRecordSize ? MatBinRecordSize
                        : partial == 0                 ? 0
                                                       : MatBinRecordSize - partial;
    return file.write(QByteArray(fill, '\0')) == fill;
  });
}

namespace {
// The bytes go straight into dest, which must have room for count elements. On short data the part
// that was read may already be in dest when false is returned.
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
