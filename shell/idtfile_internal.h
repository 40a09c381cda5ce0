// What the reader and the writer of the native data file share: record types, header offsets,
// the byte helpers and the chart block codec.
#pragma once

#include "shell/idtfile.h"

#include "foundation/codepage1252.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace IdtLayout {

enum TRecType : uint8_t {
  rtHeader = 0,
  rtCharts = 1,
  rtValues = 2,
  rtClasses = 3,
  rtColNames = 4,
  rtRowNames = 5,
  rtStates = 8,
  rtScales = 9,
  rtNominal = 10,
  rtComment = 11
};

inline constexpr int HdrRows = 1, HdrCols = 5, HdrColors = 9, HdrVersion = 521,
                     HdrShortComment = 523, HdrSymbols = 779, HdrSignature = 907,
                     HdrCommentLength = 924, HdrSize = 928;
inline constexpr int NominalEntrySize = 19, NominalPerRecord = 620;
// Bytes of a record's payload in the generations that have cell states and the later lists.
inline constexpr int BytesPerRecord = IdtRecordSize - 1;

// The column and row (from 0) of the cells of a file, which follow each other row by row: one
// step per cell instead of a division.
struct TCellCursor {
  int Cols, C = 0, R = 0;
  void Next() {
    if (++C == Cols) {
      C = 0;
      ++R;
    }
  }
};

inline int32_t GetInt(const uint8_t *p) {
  return qFromLittleEndian<int32_t>(p);
}
inline double GetDouble(const uint8_t *p) {
  return qFromLittleEndian<double>(p);
}
inline QString GetShortString(const uint8_t *p, int max) {
  const int len = std::min<int>(p[0], max);
  return DecodeWin1252(QByteArrayView(p + 1, len));
}

// The block of one chart slot as a file of generation Gen stores it; Cols and Rows are those
// of the table (older generations derive the data range from them).
TIdtChartBlock DecodeChart(const uint8_t *p, int Gen, int Cols, int Rows);

}  // namespace IdtLayout
