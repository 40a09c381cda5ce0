// The text file of TFeatureMatrix.
#include "fuzzharness.h"

#include "foundation/featurematrix.h"

// Loads the input into a fresh TFeatureMatrix, with only the contract of CheckedRead checked.
VARELO_FUZZ_TARGET(featurematrix) {
  const QString path = InputFile(input, QStringLiteral(".txt"));
  TFeatureMatrix f;
  CheckedRead("TFeatureMatrix::Load", [&] { f.Load(path); });
}
