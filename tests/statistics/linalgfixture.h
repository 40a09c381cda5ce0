// Reads the numpy reference matrices of linalg.txt and compares matrices in the tests.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <string>

// The block of that name of a fixture file in the block format of linalg.txt; empty when absent.
TDouble2DArray FixtureBlock(const QString &fileName, const std::string &name);

// The block of that name as [column][row]; empty when absent.
TDouble2DArray LinalgBlock(const std::string &name);
// The first column of a block.
TDoubleArray LinalgVector(const std::string &name);

// Largest |a - b| over all elements; infinity when the shapes differ.
double MaxDifference(const TDouble2DArray &a, const TDouble2DArray &b);
// The same with each column of a allowed to be the negated column of b.
double MaxDifferenceUpToSign(const TDouble2DArray &a, const TDouble2DArray &b);
