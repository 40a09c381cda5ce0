// The codes, header and catalogue records of level-5 MAT files, and the result codes of the
// workspace's reader and writer.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <cstdint>
#include <vector>

enum TMatlab5ArrayType : int {
  mtl5atUndefined,
  mtl5atCellArray,
  mtl5atStructure,
  mtl5atObject,
  mtl5atCharacterArray,
  mtl5atSparseArray,
  mtl5atDouble,
  mtl5atSingle,
  mtl5atInt8,
  mtl5atUInt8,
  mtl5atInt16,
  mtl5atUInt16,
  mtl5atInt32,
  mtl5atUInt32,
  mtl5atInt64,
  mtl5atUInt64,
  mtl5atFunction,
  mtl5atOpaque,
  mtl5atObjectFromMatrix
};

enum TMatlab5DatFormat : int {
  mtl5dtUndefined,
  mtl5dtInt8,
  mtl5dtUInt8,
  mtl5dtInt16,
  mtl5dtUInt16,
  mtl5dtInt32,
  mtl5dtUInt32,
  mtl5dtSinlge,
  mtl5dtReserved1,
  mtl5dtDouble,
  mtl5dtReserved2,
  mtl5dtReserved3,
  mtl5dtInt64,
  mtl5dtUInt64,
  mtl5dtMatrix,
  mtl5dtCompressed,
  mtl5dtUTF8,
  mtl5dtUTF16,
  mtl5dtUTF32
};

struct TMatlab5Header {
  QString DescriptiveText;  // the 116 header bytes, one character each
  uint16_t Version = 0;
  bool ByteSwapping = false;  // the file was written big-endian
};

// One array element met while reading, nested ones included, in file order.
struct TMatlab5MatrixInfo {
  int32_t NrOfDims = 0;
  TIntArray SizeOfDim;
  bool Imaginary = false;
  bool Global = false;
  bool Logical = false;
  TMatlab5ArrayType ClassType = mtl5atUndefined;
  QString MatrixName;           // the name, or the composed name of a nested array (s.a, c{2})
  int64_t Offset = 0;           // file position of the element's tag
  int32_t SubElementLevel = 1;  // 1 for top-level arrays, one more per level of nesting
};
using TMatlab5MatrixInfoArray = std::vector<TMatlab5MatrixInfo>;

// LoadMATFile.
enum TML5LoadResult : int {
  ml5OK = 0,
  ml5NotLevel5 =
      -1,          // the name, the magic text or the byte-order mark is not one of a level-5 file
  ml5Damaged = -2  // truncated, counts beyond the data, a bad compressed element
};

// SaveMATFile.
enum TML5SaveResult : int {
  ml5sOK = 0,
  ml5sEmpty = -1,      // no array to write; no file is made
  ml5sNotWritten = -2  // the file could not be written; a previous file stays
};
