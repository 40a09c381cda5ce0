// Level-4 MAT files: the matrix headers, the count of matrices and the reading of one matrix.
// Both byte orders are read; VAX and Cray numbers are refused.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <cstdint>
#include <vector>

class QFile;
struct TReadFailure;

enum TMatlab4NumFormat : int {
  mtl4nfLittleEndian = 0,
  mtl4nfBigEndian = 1,
  mtl4nfVAXDFloat = 2,
  mtl4nfVAXGFloat = 3,
  mtl4nfCray = 4
};
enum TMatlab4DatFormat : int {
  mtl4dfDouble = 0,
  mtl4dfSingle = 1,
  mtl4dfInt32 = 2,
  mtl4dfInt16 = 3,
  mtl4dfUInt16 = 4,
  mtl4dfUInt8 = 5
};
enum TMatlab4MatrixType : int {
  mtl4mtFullMatrix = 0,
  mtl4mtTextMatrix = 1,
  mtl4mtSparseMatrix = 2
};

// The result codes of the level-4 readers.
enum TML4Result : int {
  ml4OK = 0,
  ml4BadHeader = -1,  // the type code is not a level-4 one
  ml4Damaged = -2     // VAX or Cray numbers, bad counts, a matrix reaching beyond the file
};

struct TMatlab4MatrixInfo {
  TMatlab4NumFormat NumericFormat = mtl4nfLittleEndian;  // the byte order the values are read in
  TMatlab4DatFormat DataFormat = mtl4dfDouble;
  TMatlab4MatrixType MatrixType = mtl4mtFullMatrix;
  int64_t Offset = 0;  // file position of the matrix header
  int32_t NrOfRows = 0;
  int32_t NrOfColumns = 0;
  bool Imaginary = false;
  int32_t NameLength = 0;  // the name's bytes with the terminating zero
  int64_t DataSize = 0;    // NameLength + the bytes of the real part
  QString MatrixName;
};
using TMatlab4MatrixInfoArray = std::vector<TMatlab4MatrixInfo>;

// Element size in bytes of a precision digit.
int ML4ElementSize(TMatlab4DatFormat Format);

// True when the file name holds ".mat" exactly once (case-sensitive) and one of the first four
// bytes is zero.
bool IsML4File(QFile &IFile);

// A TML4Result. Reads the header at Offset into Info (unchanged on failure) and leaves the stream
// at Offset + 20, the start of the name. failure (when given) receives the place and the reason
// of a failure, or is cleared.
int GetML4MatrixInfo(QFile &IFile, int64_t Offset, TMatlab4MatrixInfo &Info,
                     TReadFailure *failure = nullptr);

// The number of matrices, or the code of the first header (Offsets unchanged then). Offsets
// receives each header's position; an imaginary part is skipped; a later header that does not
// read ends the count before it.
int CountML4Matrices(QFile &IFile, std::vector<int64_t> &Offsets, TReadFailure *failure = nullptr);

// A TML4Result. Reads the real part of the matrix at Offset into DataArr [column][row] and its
// name into MName; both unchanged on failure.
int LoadML4Matrix(QFile &IFile, int64_t Offset, TDouble2DArray &DataArr, QString &MName,
                  TReadFailure *failure = nullptr);
