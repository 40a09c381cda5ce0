// The text file of a palette (TColorArray).
#include "fuzzharness.h"

#include "foundation/palette.h"

VARELO_FUZZ_TARGET(palette) {
  const QString path = InputFile(input, QStringLiteral(".pal"));
  for (const bool adjust : {true, false}) {
    TColorArray p;
    CheckedRead("TColorArray::LoadFromFile", [&] { p.LoadFromFile(path, adjust); });
  }
}
