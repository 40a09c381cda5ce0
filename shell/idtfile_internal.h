// What the reader and the writer of the native data file share: record types, header offsets,
// the byte helpers and the chart block codec.
#pragma once

#include "shell/idtfile.h"

#include "foundation/codepage1252.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Layout facts that differ between generations.
struct TGeneration {
  int Number;
  int RecordSize;
  int ChartBlocks;
  int ValuesPerRecord;
  int ClassesPerRecord;
  bool CellStates;
  int NameMax;
  int NamesPerRecord;
  bool Extras;  // scales, nominal identifiers, comment
};

// The generation of a version of 511 and above; the newest one for any version above 3492.
const TGeneration &GenerationOf(int Version);

// The lists that the program writes right after the chart record, in their order: values, class
// numbers, cell states (in the generations that have them), column names and row names. They
// hold nearly the whole file, and every record of them is coded on its own, so they are read and
// written in blocks of records on threads.
struct TBulkList {
  uint8_t Type;
  int64_t Count;  // items
  int PerRecord;
  int64_t Records() const { return (Count + PerRecord - 1) / PerRecord; }
};
std::vector<TBulkList> BulkLists(const TGeneration &Gen, int Cols, int Rows);
int64_t BulkRecords(const std::vector<TBulkList> &Lists);

enum TBulkRead { brRead, brOther, brAborted };
// Reads the bulk lists of T's size from the records at Start of the open file Fd on, straight into
// T. brOther when one of those records is missing, unreadable or of another type than the lists'
// order makes it: the file is then read record by record, and T's cells may hold part of it.
// Progress (when set) hears the file offset reached and FileSize; false from it gives brAborted.
// T's names are first widened to the file's records, to be filled on threads in place; narrowing
// them again (TTableFill::FitNames) is the caller's.
TBulkRead ReadBulkLists(int Fd, int64_t Start, int64_t FileSize, const TGeneration &Gen,
                        TDataTable &T, const TReadProgressEvent &Progress);
// Writes the bulk lists of T in the newest generation at Start of the open file Fd on; false with
// Error when a write fails.
bool WriteBulkLists(int Fd, int64_t Start, const TDataTable &T, QString &Error);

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
