// The random forest model file (.rdfm), then the loaded model applied to a row of its inputs.
#include "fuzzharness.h"

#include "datatable/datatable.h"
#include "statistics/rndforest.h"

#include <cmath>

VARELO_FUZZ_TARGET(rdfm) {
  const QString path = InputFile(input, QStringLiteral(".rdfm"));
  TRndForest forest;
  // A non-zero start value sends a load that delivers no result down the refusal branch, so Apply
  // is reached only after a reported success.
  int result = -2;
  CheckedRead("TRndForest::LoadFromDisk", [&] { result = forest.LoadFromDisk(path); });
  if (result != 0) {
    if (!forest.ModelFPath().isEmpty())
      BreakContract("TRndForest::LoadFromDisk: a refused file became the model's file");
    return;
  }
  const int inputs = forest.TrnDataX()->NrOfColumns();
  // The row below is sized by the training table's columns, so the forest must expect the same
  // number: a forest of 5 inputs given a row of 4 would lack one.
  if (forest.Forest().NVars != inputs)
    BreakContract("TRndForest::LoadFromDisk: the forest takes other inputs than the model names");
  const TDoubleArray row(size_t(inputs), 0.5);
  double y = 0;
  CheckedRead("TRndForest::Apply", [&] { y = forest.Apply(row); });
  if (std::isnan(y)) BreakContract("TRndForest::Apply: no number");
}
