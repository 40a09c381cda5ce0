// List files of TVector: "lo hi" and a value a line, or just numbers a line.
#include "fuzzsubjects.h"

#include "matrix/vector.h"

VARELO_FUZZ_TARGET(vector_list) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  for (const bool adjust : {true, false}) {
    ReadContainer<TVector>("TVector::LoadFromFile",
                           [&](TVector &v) { return v.LoadFromFile(path, adjust); });
    ReadContainer<TVector>("TVector::LoadFromFile auto-detected",
                           [&](TVector &v) { return v.LoadFromFile(path, adjust, true); });
  }
}
