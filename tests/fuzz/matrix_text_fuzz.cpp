// Text block files of TMatrix and TIntMatrix, and TMatrix's table of numbers.
#include "fuzzsubjects.h"

#include "matrix/intmatrix.h"
#include "matrix/matrix.h"

// Writes the input to one .txt file and reads it six times, three for each value of adjust. The
// extra true argument turns on auto-detection, which is tried for TMatrix only; a separate label
// tells its reports apart.
VARELO_FUZZ_TARGET(matrix_text) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  for (const bool adjust : {true, false}) {
    ReadContainer<TMatrix>("TMatrix::LoadFromFile",
                           [&](TMatrix &m) { return m.LoadFromFile(path, adjust); });
    ReadContainer<TMatrix>("TMatrix::LoadFromFile auto-detected",
                           [&](TMatrix &m) { return m.LoadFromFile(path, adjust, true); });
    ReadContainer<TIntMatrix>("TIntMatrix::LoadFromFile",
                              [&](TIntMatrix &m) { return m.LoadFromFile(path, adjust); });
  }
}
