// The binary matrix file of 4096-byte records shared by the matrix classes and the open-array
// routines: a header record (sizes, data ID, cell format), then the cells, column by column,
// little-endian, the last record filled up with zeros.
#pragma once

#include "foundation/readfailure.h"

#include <QString>

#include <cstdint>
#include <functional>

class QIODevice;

inline constexpr int MatBinRecordSize = 4096;
// Cell counts from files above this are refused before anything is allocated (2 GiB of doubles).
inline constexpr int64_t MaxCellsFromFile = int64_t(1) << 28;

struct TMatBinHeader {
  int32_t NrColumns = 0;
  int32_t NrRows = 0;
  int32_t NrLayers = 0;
  int32_t NrTimeSlots = 0;
  // Stored as a short string of at most 255 Windows-1252 characters.
  QString DataID;
  // 1 doubles, 2 32-bit integers.
  int32_t Format = 1;
};

// Byte offsets of the header fields, where failure records point.
inline constexpr int MatBinColumnsAt = 0;
inline constexpr int MatBinRowsAt = 4;
inline constexpr int MatBinLayersAt = 8;
inline constexpr int MatBinTimeSlotsAt = 12;
inline constexpr int MatBinFormatAt = 272;

// False when fewer than 4096 bytes could be read.
bool ReadMatBinHeader(QIODevice &file, TMatBinHeader &header);

// Failure records of the readers: a file shorter than its header; a header with time slots, or
// with layers where none belong (Layered false) or none where they must be (Layered true);
// another cell format than Format; counts not above 0 or more cells of cellSize bytes than the
// file holds; a file that ends at byte at inside the cells.
TReadFailure MatBinShortHeader(int64_t fileSize);
TReadFailure MatBinDimensionFailure(const TMatBinHeader &header, bool Layered);
TReadFailure MatBinFormatFailure(const TMatBinHeader &header, int Format);
TReadFailure MatBinCountFailure(const TMatBinHeader &header, int cellSize, int64_t fileSize);
TReadFailure MatBinEndFailure(int64_t at);

// Writes the header record at the device's current position; false when it could not be written.
bool WriteMatBinHeader(QIODevice &file, const TMatBinHeader &header);

// True when count cells of cellSize bytes are a sane amount and follow the header in a file of
// fileSize bytes (the last record may be cut short behind the last cell).
bool MatBinHoldsCells(int64_t count, int cellSize, int64_t fileSize);

// Writes the header record, lets writeCells write the cells, fills the last record with zeros and
// puts the file in place; the previous file stays when anything fails (false).
bool SaveMatBinFile(const QString &FName, const TMatBinHeader &header,
                    const std::function<bool(QIODevice &)> &writeCells);

// Reads count little-endian doubles; false on short data.
bool ReadDoubles(QIODevice &file, double *dest, int64_t count);
bool WriteDoubles(QIODevice &file, const double *src, int64_t count);
// The same for little-endian 32-bit integers.
bool ReadInts(QIODevice &file, int32_t *dest, int64_t count);
bool WriteInts(QIODevice &file, const int32_t *src, int64_t count);
